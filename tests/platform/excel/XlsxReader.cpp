/*
 * Unpacks a whole .xlsx package into memory and answers queries about its sheets and styles from
 * that copy. The constructor fills entries_, then derives the sheet list, defined names and shared
 * strings from it, and sets open_ last. sheet() and style() parse their XML again on each call and
 * return plain structs by value, so a result does not depend on the book. Links between parts go
 * from an id through relations() to resolvePath(), which yields a key of entries_. Lookups that
 * find nothing give empty or default values instead of errors, so check isOpen() first.
 */
#include "XlsxReader.h"

#include <QFile>
#include <QRegularExpression>
#include <pugixml.hpp>
#include <zip.h>

namespace zavtest {

namespace {

// Characters the file keeps as _xHHHH_.
QString unescape(QString text)
{
    // Static, so the pattern is compiled once. "a_x000D_b" becomes a, a carriage return, b.
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QRegularExpressionMatch m;
    qsizetype from = 0;
    while ((m = escape.match(text, from)).hasMatch()) {
        const QChar ch(char16_t(m.captured(1).toUShort(nullptr, 16)));
        text.replace(m.capturedStart(), m.capturedLength(), ch);
        // Goes on behind the character just put in, so that it cannot become the start of another
        // escape. "_x005F_x000D_" therefore ends as the literal text "_x000D_", not as a carriage
        // return.
        from = m.capturedStart() + 1;
    }
    return text;
}

bool load(pugi::xml_document& doc, const QByteArray& xml)
{
    // An empty buffer has no document element and fails here, which is how a part absent from the
    // package shows up, since entry() returns no bytes for it.
    return bool(doc.load_buffer(xml.constData(), size_t(xml.size())));
}

QString attr(pugi::xml_node node, const char* name)
{
    // pugixml answers for a missing node or attribute with "", so callers can chain child() calls
    // without testing each step.
    return QString::fromUtf8(node.attribute(name).value());
}

QString colorOf(pugi::xml_node color)
{
    // Only an explicit rgb value is reported. A colour given in another way, such as by theme,
    // reads as "" just like an absent one. Upper case gives the tests one spelling to compare.
    if (!color)
        return {};
    if (color.attribute("rgb"))
        return attr(color, "rgb").toUpper();
    return {};
}

// The relationships of a part: id -> target.
QMap<QString, QString> relations(const QByteArray& xml)
{
    QMap<QString, QString> map;
    pugi::xml_document doc;
    // A part without relationships often has no .rels entry, so a failed load means an empty map,
    // and later lookups give an empty target.
    if (!load(doc, xml))
        return map;
    for (pugi::xml_node r : doc.child("Relationships").children("Relationship"))
        map.insert(attr(r, "Id"), attr(r, "Target"));
    return map;
}

QString folderOf(const QString& part)
{
    // Keeps the closing slash: "xl/workbook.xml" gives "xl/". Without a slash lastIndexOf() is -1,
    // so left(0) gives "".
    return part.left(part.lastIndexOf(QLatin1Char('/')) + 1);
}

QString relsOf(const QString& part)
{
    // "xl/worksheets/sheet1.xml" gives "xl/worksheets/_rels/sheet1.xml.rels".
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(part.lastIndexOf(QLatin1Char('/')) + 1)
           + QStringLiteral(".rels");
}

QString resolvePath(const QString& base, QString target)
{
    // A leading slash counts from the package root. The keys of entries_ have no such slash, so it
    // is dropped.
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    // The folder ends in a slash, and the empty piece behind it must be skipped or ".." would
    // remove that instead of a folder. From "xl/drawings/drawing1.xml", "../media/image1.png"
    // drops "drawings" and gives "xl/media/image1.png".
    QStringList parts = folderOf(base).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& piece : target.split(QLatin1Char('/'))) {
        if (piece == QLatin1String(".."))
            parts.removeLast();
        else if (piece != QLatin1String("."))
            parts << piece;
    }
    return parts.join(QLatin1Char('/'));
}

}  // namespace

// One entry can cover a range: with min 2 and max 4, column(3) finds it and column(5) gives null.
// The pointer leads into columns, so keep the XSheet in a variable and its columns unchanged while
// using it.
const XColumn* XSheet::column(int oneBased) const
{
    for (const XColumn& c : columns)
        if (oneBased >= c.min && oneBased <= c.max)
            return &c;
    return nullptr;
}

XlsxBook::XlsxBook(const QString& path)
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    // open_ is still false here, so isOpen() tells the caller of the failure.
    if (!zip)
        return;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // An entry that cannot be described or opened is left out and later looks the same as one
        // the package does not have.
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0)
            continue;
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!f)
            continue;
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        entries_.insert(QString::fromUtf8(st.name), data);
    }
    // The bytes are copied by now, so the parsing below needs no open archive.
    zip_close(zip);

    pugi::xml_document workbook;
    if (!load(workbook, entry(QStringLiteral("xl/workbook.xml"))))
        return;
    const auto rels = relations(entry(QStringLiteral("xl/_rels/workbook.xml.rels")));
    for (pugi::xml_node s : workbook.child("workbook").child("sheets").children("sheet")) {
        // Names and parts grow in step. sheet() finds the index in one list and uses it in the
        // other.
        sheetNames_ << attr(s, "name");
        sheetParts_ << resolvePath(QStringLiteral("xl/workbook.xml"), rels.value(attr(s, "r:id")));
    }
    activeTab_ = workbook.child("workbook").child("bookViews").child("workbookView").attribute("activeTab").as_int();
    // The key starts with the zero-based sheet index, as in "2|_xlnm.Print_Area" for the third
    // sheet. A name for the whole workbook has no localSheetId, so its key starts with the bar.
    for (pugi::xml_node n : workbook.child("workbook").child("definedNames").children("definedName"))
        definedNames_.insert(attr(n, "localSheetId") + QLatin1Char('|') + attr(n, "name"),
                             QString::fromUtf8(n.text().get()));

    pugi::xml_document sst;
    // A workbook without text cells may have no string table, so a failed load here does not keep
    // the book from opening.
    if (load(sst, entry(QStringLiteral("xl/sharedStrings.xml"))))
        for (pugi::xml_node si : sst.child("sst").children("si")) {
            QString text;
            // Formatted text is split into runs with a t element each. The search at any depth
            // joins "Hello " and "World" into one string.
            for (const pugi::xpath_node& t : si.select_nodes(".//t"))
                text += QString::fromUtf8(t.node().text().get());
            // Cells refer to strings by position, so an empty si must add an entry too.
            sharedStrings_ << unescape(text);
        }
    open_ = true;
}

QByteArray XlsxBook::entry(const QString& name) const
{
    return entries_.value(name);
}

int XlsxBook::styleCount() const
{
    pugi::xml_document doc;
    if (!load(doc, entry(QStringLiteral("xl/styles.xml"))))
        return 0;
    // Counts the cell formats, so the indexes style() can find run from 0 to this count minus 1.
    return int(std::distance(doc.child("styleSheet").child("cellXfs").children("xf").begin(),
                             doc.child("styleSheet").child("cellXfs").children("xf").end()));
}

XStyle XlsxBook::style(int index) const
{
    XStyle style;
    pugi::xml_document doc;
    if (!load(doc, entry(QStringLiteral("xl/styles.xml"))))
        return style;
    const pugi::xml_node sheet = doc.child("styleSheet");
    pugi::xml_node xf;
    int i = 0;
    for (pugi::xml_node x : sheet.child("cellXfs").children("xf"))
        if (i++ == index) {
            xf = x;
            break;
        }
    // An index out of range, negative ones included, returns the defaults of XStyle, where
    // numberFormat is "" and not "General".
    if (!xf)
        return style;
    // Font, fill and border ids are zero-based positions in their lists. Past the end comes a null
    // node, whose fields read as empty or 0, font size included.
    const auto nth = [](pugi::xml_node parent, const char* name, int n) {
        int k = 0;
        for (pugi::xml_node c : parent.children(name))
            if (k++ == n)
                return c;
        return pugi::xml_node();
    };
    const int numFmtId = xf.attribute("numFmtId").as_int();
    style.numberFormat = QStringLiteral("General");
    for (pugi::xml_node f : sheet.child("numFmts").children("numFmt"))
        if (f.attribute("numFmtId").as_int() == numFmtId)
            style.numberFormat = attr(f, "formatCode");
    // Built-in formats have fixed ids and are normally not listed in numFmts, so their codes are
    // spelled out here. They come after the search and win over it. An id neither listed nor
    // handled here stays "General".
    if (numFmtId == 9)
        style.numberFormat = QStringLiteral("0%");
    if (numFmtId == 10)
        style.numberFormat = QStringLiteral("0.00%");
    if (numFmtId == 3)
        style.numberFormat = QStringLiteral("#,##0");
    if (numFmtId == 4)
        style.numberFormat = QStringLiteral("#,##0.00");
    const pugi::xml_node font = nth(sheet.child("fonts"), "font", xf.attribute("fontId").as_int());
    style.fontSize = font.child("sz").attribute("val").as_double();
    style.bold = bool(font.child("b"));
    style.italic = bool(font.child("i"));
    // A u element without val means a single underline.
    if (font.child("u"))
        style.underline = font.child("u").attribute("val") ? attr(font.child("u"), "val") : QStringLiteral("single");
    style.fontColor = colorOf(font.child("color"));
    const pugi::xml_node fill = nth(sheet.child("fills"), "fill", xf.attribute("fillId").as_int());
    const QString pattern = attr(fill.child("patternFill"), "patternType");
    style.pattern = pattern == QLatin1String("none") ? QString() : pattern;
    // In a cell's solid fill the visible colour is the foreground one. The conditional formats in
    // sheet() read bgColor instead.
    style.fillColor = colorOf(fill.child("patternFill").child("fgColor"));
    const pugi::xml_node border = nth(sheet.child("borders"), "border", xf.attribute("borderId").as_int());
    style.left = attr(border.child("left"), "style");
    style.right = attr(border.child("right"), "style");
    style.top = attr(border.child("top"), "style");
    style.bottom = attr(border.child("bottom"), "style");
    style.diagonal = attr(border.child("diagonal"), "style");
    style.leftColor = colorOf(border.child("left").child("color"));
    style.rightColor = colorOf(border.child("right").child("color"));
    style.topColor = colorOf(border.child("top").child("color"));
    style.bottomColor = colorOf(border.child("bottom").child("color"));
    style.diagonalUp = border.attribute("diagonalUp").as_bool();
    style.diagonalDown = border.attribute("diagonalDown").as_bool();
    const pugi::xml_node align = xf.child("alignment");
    style.hAlign = attr(align, "horizontal");
    style.vAlign = attr(align, "vertical");
    style.wrap = align.attribute("wrapText").as_bool();
    style.quotePrefix = xf.attribute("quotePrefix").as_bool();
    return style;
}

XSheet XlsxBook::sheet(const QString& name) const
{
    XSheet sheet;
    const qsizetype at = sheetNames_.indexOf(name);
    // An unknown sheet gives an empty name. If the sheet is known but its part cannot be parsed,
    // the name is set and the rest stays default.
    if (at < 0)
        return sheet;
    sheet.name = name;
    const QString part = sheetParts_[at];
    pugi::xml_document doc;
    if (!load(doc, entry(part)))
        return sheet;
    const pugi::xml_node ws = doc.child("worksheet");
    for (pugi::xml_node row : ws.child("sheetData").children("row")) {
        XRow r;
        // A height without customHeight was worked out by the writing program and is reported as
        // 0, not set.
        r.height = row.attribute("customHeight").as_bool() ? row.attribute("ht").as_double() : 0;
        r.hidden = row.attribute("hidden").as_bool();
        // Style 0 is a real format, so -1 has to mean that the row has none.
        if (row.attribute("customFormat").as_bool())
            r.style = row.attribute("s").as_int();
        sheet.rows.insert(row.attribute("r").as_int(), r);
        for (pugi::xml_node c : row.children("c")) {
            XCell cell;
            cell.exists = true;
            cell.type = attr(c, "t");
            cell.styleIndex = c.attribute("s").as_int();
            cell.formula = QString::fromUtf8(c.child("f").text().get());
            const QString v = QString::fromUtf8(c.child("v").text().get());
            // The v of such a cell is an index: "3" picks the fourth shared string. value() gives
            // "" for an index out of range.
            if (cell.type == QLatin1String("s"))
                cell.value = sharedStrings_.value(v.toInt());
            else if (cell.type == QLatin1String("inlineStr"))
                cell.value = unescape(QString::fromUtf8(c.child("is").child("t").text().get()));
            else
                cell.value = v;
            sheet.cells.insert(attr(c, "r"), cell);
        }
    }
    for (pugi::xml_node col : ws.child("cols").children("col")) {
        XColumn c;
        c.min = col.attribute("min").as_int();
        c.max = col.attribute("max").as_int();
        c.width = col.attribute("width").as_double();
        c.hidden = col.attribute("hidden").as_bool();
        c.outlineLevel = col.attribute("outlineLevel").as_int();
        c.collapsed = col.attribute("collapsed").as_bool();
        c.style = col.attribute("style").as_int();
        sheet.columns.push_back(c);
    }
    for (pugi::xml_node m : ws.child("mergeCells").children("mergeCell"))
        sheet.merges << attr(m, "ref");
    sheet.autoFilter = attr(ws.child("autoFilter"), "ref");
    const pugi::xml_node view = ws.child("sheetViews").child("sheetView");
    if (attr(view.child("pane"), "state") == QLatin1String("frozen"))
        sheet.paneTopLeft = attr(view.child("pane"), "topLeftCell");
    // A sheet with panes can have one selection per pane. The last one listed wins.
    for (pugi::xml_node s : view.children("selection"))
        sheet.activeCell = attr(s, "activeCell");
    const pugi::xml_node page = ws.child("pageSetup");
    sheet.orientation = attr(page, "orientation");
    sheet.paperSize = page.attribute("paperSize").as_int(0);
    sheet.fitToWidth = page.attribute("fitToWidth").as_int(1);
    sheet.fitToHeight = page.attribute("fitToHeight").as_int(1);
    sheet.fitToPage = ws.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool();
    // The same zero-based index the constructor put in front of the bar, so the first sheet asks
    // for "0|_xlnm.Print_Area".
    const QString sheetIndex = QString::number(at);
    sheet.printArea = definedNames_.value(sheetIndex + QStringLiteral("|_xlnm.Print_Area"));
    sheet.printTitles = definedNames_.value(sheetIndex + QStringLiteral("|_xlnm.Print_Titles"));

    pugi::xml_document styles;
    load(styles, entry(QStringLiteral("xl/styles.xml")));
    // The nodes are handles into styles, which must stay alive until the rules are read. If it
    // failed to load, the list is empty and the rule colours stay "".
    std::vector<pugi::xml_node> dxfs;
    for (pugi::xml_node dxf : styles.child("styleSheet").child("dxfs").children("dxf"))
        dxfs.push_back(dxf);
    for (pugi::xml_node cf : ws.children("conditionalFormatting"))
        for (pugi::xml_node rule : cf.children("cfRule")) {
            XRule r;
            r.sqref = attr(cf, "sqref");
            r.type = attr(rule, "type");
            r.op = attr(rule, "operator");
            r.priority = rule.attribute("priority").as_int();
            r.stopIfTrue = rule.attribute("stopIfTrue").as_bool();
            for (pugi::xml_node f : rule.children("formula"))
                r.formulas << QString::fromUtf8(f.text().get());
            // -1 tells a rule without a format from one that uses format 0.
            const int dxfId = rule.attribute("dxfId").as_int(-1);
            if (dxfId >= 0 && dxfId < int(dxfs.size())) {
                r.fontColor = colorOf(dxfs[size_t(dxfId)].child("font").child("color"));
                const pugi::xml_node pf = dxfs[size_t(dxfId)].child("fill").child("patternFill");
                // Differential formats keep the colour of a solid fill in bgColor, unlike the cell
                // fills in style().
                r.fillColor = colorOf(pf.child("bgColor"));
            }
            sheet.rules.push_back(r);
        }

    // Ids hold only within their own part, so the sheet and its drawing each need their own map.
    // The same id may name different targets in the two.
    const auto rels = relations(entry(relsOf(part)));
    // A link to a place inside the workbook has no r:id, so it is listed with an empty target.
    for (pugi::xml_node h : ws.child("hyperlinks").children("hyperlink"))
        sheet.hyperlinks.insert(attr(h, "ref"), rels.value(attr(h, "r:id")));
    const pugi::xml_node drawing = ws.child("drawing");
    if (drawing) {
        const QString drawingPart = resolvePath(part, rels.value(attr(drawing, "r:id")));
        const auto drawingRels = relations(entry(relsOf(drawingPart)));
        pugi::xml_document d;
        // pugixml does not resolve namespaces, so the prefixes are matched as written. An anchor
        // without xdr:to leaves the bottom-right cell at 0.
        if (load(d, entry(drawingPart)))
            for (pugi::xml_node anchor : d.child("xdr:wsDr").children()) {
                XPicture p;
                const pugi::xml_node from = anchor.child("xdr:from");
                p.col = from.child("xdr:col").text().as_int();
                p.row = from.child("xdr:row").text().as_int();
                p.colOff = from.child("xdr:colOff").text().as_llong();
                p.rowOff = from.child("xdr:rowOff").text().as_llong();
                const pugi::xml_node to = anchor.child("xdr:to");
                p.toCol = to.child("xdr:col").text().as_int();
                p.toRow = to.child("xdr:row").text().as_int();
                p.toColOff = to.child("xdr:colOff").text().as_llong();
                p.toRowOff = to.child("xdr:rowOff").text().as_llong();
                const pugi::xml_node ext = anchor.child("xdr:pic").child("xdr:spPr").child("a:xfrm").child("a:ext");
                p.cx = ext.attribute("cx").as_llong();
                p.cy = ext.attribute("cy").as_llong();
                const QString embed = attr(anchor.child("xdr:pic").child("xdr:blipFill").child("a:blip"), "r:embed");
                p.media = resolvePath(drawingPart, drawingRels.value(embed));
                sheet.pictures.push_back(p);
            }
    }
    return sheet;
}

}  // namespace zavtest
