/*
 * Keeps a workbook in memory and lets callers fill it: values go into cells, while formats are
 * recorded as an ordered list of operations over areas. A Workbook owns its Worksheets and a
 * Worksheet owns one SheetData; Range, Font, Interior, Border and the conditional format classes
 * are light handles that write into that SheetData. Callers count sheets, rows and columns from 1,
 * the stored data counts from 0, and the Workbook, Worksheet and Range methods convert between the
 * two. Texts, formulas and links are stored once in lists of the sheet, and cells refer to them by
 * index. Bad input ends in fail(), and checkAlive() stops changes to a sheet that was deleted or
 * whose workbook was closed.
 */
#include "platform/excel/Workbook.h"

#include "platform/excel/SheetData.h"
#include "platform/excel/Values.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cmath>

namespace zav::excel {

// ---------------------------------------------------------------------------
// SheetData

Cell* SheetData::find(int row, int col)
{
    // Rows exist only up to the last one touched, so a row past the end simply has no cell.
    // Looking up never creates anything; touch() does that.
    if (row < 0 || row >= int(rows.size()))
        return nullptr;
    RowCells& cells = rows[size_t(row)];
    // The cells of a row are kept sorted by column, with at most one per column. That is what
    // makes the binary search valid here and in touch().
    const auto it = std::lower_bound(cells.begin(), cells.end(), col,
                                     [](const Cell& c, int column) { return c.col < column; });
    return it != cells.end() && it->col == col ? &*it : nullptr;
}

const Cell* SheetData::find(int row, int col) const
{
    // The cast only shares the lookup: the non-const version changes nothing either.
    return const_cast<SheetData*>(this)->find(row, col);
}

// Finds the cell or creates it at its sorted place. The row must not be negative. The returned
// reference holds only until the next touch(), because adding a cell can move the others of the
// row, and adding rows can move the rows.
Cell& SheetData::touch(int row, int col)
{
    // Rows in between come into being empty: touching row 9 of an empty sheet gives ten rows, of
    // which only the last gets a cell.
    if (row >= int(rows.size()))
        rows.resize(size_t(row) + 1);
    RowCells& cells = rows[size_t(row)];
    // A report's rows are mostly alike: a new row takes room for as many
    // cells as the widest one so far, instead of growing one cell at a time.
    if (cells.capacity() == 0)
        cells.reserve(widestRow);
    // Cells mostly arrive left to right.
    if (cells.empty() || cells.back().col < col) {
        // The width is noted only when the row has used up its room, so the usual append costs one
        // comparison. A row with room for 5 cells that takes a sixth raises the mark to at least
        // 6, and the next new row reserves that much at once.
        if (cells.size() == cells.capacity())
            widestRow = std::max(widestRow, cells.size() + 1);
        cells.emplace_back();
        cells.back().col = col;
        return cells.back();
    }
    const auto it = std::lower_bound(cells.begin(), cells.end(), col,
                                     [](const Cell& c, int column) { return c.col < column; });
    // An existing cell comes back with its old contents; a caller that wants a fresh value clears
    // it first.
    if (it != cells.end() && it->col == col)
        return *it;
    Cell cell;
    cell.col = col;
    widestRow = std::max(widestRow, cells.size() + 1);
    return *cells.insert(it, std::move(cell));
}

// Appends without looking at earlier operations. Border edges come through here directly, since
// addOrExtendOp() knows nothing of edges.
void SheetData::addOp(const Area& area, Prop prop, std::int32_t value, double number, std::uint8_t edge)
{
    StyleOp op;
    op.area = area;
    op.prop = prop;
    op.value = value;
    op.number = number;
    op.edge = edge;
    ops.push_back(op);
}

// Records a format, but lengthens an earlier operation when the new area continues it directly
// below in the same columns. Bold set on B1, then B2, then B3 leaves one operation over rows 0 to
// 2 instead of three, which keeps the list short for sheets formatted cell by cell.
void SheetData::addOrExtendOp(const Area& area, Prop prop, std::int32_t value, double number)
{
    // A few calls back are enough for the cell-by-cell formats of one row.
    constexpr size_t kLookBack = 8;
    const size_t n = ops.size();
    for (size_t back = 1; back <= std::min(n, kLookBack); ++back) {
        // Counts back from the newest operation. To be extended it must set the same property to
        // the same value, have no edge, cover the same columns and end in the row just above the
        // new area.
        StyleOp& earlier = ops[n - back];
        if (earlier.prop != prop || earlier.value != value || earlier.number != number || earlier.edge != 0
            || earlier.area.firstCol != area.firstCol || earlier.area.lastCol != area.lastCol
            || earlier.area.lastRow + 1 != area.firstRow)
            continue;
        bool untouched = true;
        // Extending puts the new area at the earlier operation's place in the list. If a later
        // operation covers part of that area, the new format would slip in before it instead of
        // after it, so the order would change.
        for (size_t k = n - back + 1; k < n && untouched; ++k)
            untouched = !ops[k].area.intersects(area);
        if (!untouched)
            continue;
        earlier.area.lastRow = area.lastRow;
        return;
    }
    addOp(area, prop, value, number);
}

namespace {

// An index outside the palette fails instead of falling back to some colour. The automatic colour
// has its own marker value, which Interior::setColorIndex() tests for.
Rgb colorFromIndex(int colorIndex)
{
    if (colorIndex == xlAutomatic)
        return kAutomaticColor;
    const auto color = paletteColor(colorIndex);
    if (!color)
        fail(QStringLiteral("Colour index %1 is not in the palette.").arg(colorIndex));
    return *color;
}

Rgb colorFromLong(qint64 excelColor)
{
    return fromExcelColor(excelColor);
}

void checkTint(double tint)
{
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(tint >= -1 && tint <= 1))
        fail(QStringLiteral("A tint lies between -1 and 1."));
}

// Calls f(row, col) for the cells of the areas; of whole rows or columns only
// the cells that exist.
template <class F>
void forEachCell(SheetData& d, const Areas& areas, F f)
{
    for (const Area& area : areas) {
        // Walking a whole column by coordinates would visit every row of the sheet, so here the
        // stored cells are walked instead. The callback must not add or remove cells, as that
        // would upset the loop over the row.
        if (area.spansAllRows() || area.spansAllColumns()) {
            for (int r = area.firstRow; r <= area.lastRow && r < int(d.rows.size()); ++r)
                for (const Cell& c : d.rows[size_t(r)])
                    if (c.col >= area.firstCol && c.col <= area.lastCol)
                        f(r, c.col);
            continue;
        }
        // A bounded block is walked by coordinates, so the callback is also called where no cell
        // exists and has to look it up itself.
        for (int r = area.firstRow; r <= area.lastRow; ++r)
            for (int c = area.firstCol; c <= area.lastCol; ++c)
                f(r, c);
    }
}

// Resets the value of a cell, its formula and its implied format. The link is not part of the
// value and stays; callers that want it gone set it to -1 themselves.
void clearValue(Cell& cell)
{
    cell.number = 0;
    cell.kind = ValueKind::Empty;
    cell.implied = Implied::None;
    cell.quotePrefix = false;
    cell.formula = -1;
}

bool plainPathChar(char16_t c)
{
    // Letters, digits and the marks that a URL carries unencoded, plus the backslash and the
    // space, which plainLinkAddress() rewrites itself.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'
        || c == u'_' || c == u'~' || c == u'/' || c == u'\\' || c == u' ';
}

// A local absolute path of plain characters, or an http(s) address already in
// the file's form, without the URL classes, which took much of the time of a
// sheet of links: what the general way below gives, or "" to take that way.
QString plainLinkAddress(const QString& address)
{
    const qsizetype n = address.size();
    if (n >= 2 && (address.at(0) == u'/' || address.at(0) == u'\\') && address.at(1) != u'/' && address.at(1) != u'\\') {
        for (const QChar ch : address)
            if (!plainPathChar(ch.unicode()))
                return QString();
        QString url = QStringLiteral("file://") + address;
        url.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (url.contains(QLatin1Char(' ')))
            url.replace(QLatin1Char(' '), QLatin1String("%20"));
        return url;
    }
    // A trailing space is left to the general way, which trims it. Reading the last character is
    // in range because the prefix test has already passed.
    for (const QLatin1String web : {QLatin1String("https://"), QLatin1String("http://")})
        if (address.startsWith(web) && !address.at(n - 1).isSpace())
            return address;
    return QString();
}

QString linkAddress(const QString& address)
{
    if (QString plain = plainLinkAddress(address); !plain.isEmpty())
        return plain;
    const QString text = address.trimmed();
    // The pattern asks for at least two characters before the colon, so a drive letter such as
    // "C:" is not taken for a scheme.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch m = scheme.match(text);
    if (m.hasMatch()) {
        // Only the scheme is lowered; the rest, from the colon on, keeps its case: "Mailto:Sales"
        // becomes "mailto:Sales".
        const QString name = m.captured(1).toLower();
        // Excel takes "Mailto:"; the file keeps the scheme in lower case.
        return name + text.mid(m.capturedLength(1));
    }
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + text;
    // A local path, with '/' as the separator.
    QString path = address;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Rooted paths that the fast way turned down arrive here: those with two leading slashes or
    // with characters that need encoding.
    if (path.startsWith(QLatin1Char('/')))
        return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
    // A relative path stays relative. The slash is exempt from the encoding so that the folders
    // stay separate: "my files/a.txt" becomes "my%20files/a.txt".
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

// The longest address the file format holds, and the most links a sheet holds.
constexpr int kMaxLinkLength = 2079;
constexpr int kMaxLinks = 65530;

}  // namespace

// ---------------------------------------------------------------------------
// Workbook

Workbook::Workbook()
{
    // A workbook starts with one active sheet, and Worksheet::remove() refuses to take the last
    // one, so the active sheet pointer is never null.
    sheets_.push_back(std::unique_ptr<Worksheet>(new Worksheet(this, QStringLiteral("Sheet1"))));
    active_ = sheets_.front().get();
}

Workbook::~Workbook() = default;

int Workbook::sheetCount() const
{
    return int(sheets_.size());
}

// Counts from 1, unlike indexOf(), which counts from 0.
Worksheet& Workbook::sheet(int index)
{
    if (index < 1 || index > int(sheets_.size()))
        fail(QStringLiteral("There is no sheet %1.").arg(index));
    return *sheets_[size_t(index - 1)];
}

// Names are compared without regard to case. Deleted sheets have left this list, so their names
// are free again.
Worksheet* Workbook::findSheet(const QString& name)
{
    for (const auto& sheet : sheets_)
        if (sheet->d->name.compare(name, Qt::CaseInsensitive) == 0)
            return sheet.get();
    return nullptr;
}

Worksheet& Workbook::sheet(const QString& name)
{
    Worksheet* found = findSheet(name);
    if (!found)
        fail(QStringLiteral("There is no sheet named \"%1\".").arg(name));
    return *found;
}

Worksheet& Workbook::addSheet()
{
    QString name;
    // The counter only moves forward, and names already taken, for instance by setName(), are
    // skipped.
    do
        name = QStringLiteral("Sheet%1").arg(nextSheetNumber_++);
    while (findSheet(name));
    // The new sheet goes in front of the active one and becomes active itself: with the second of
    // three sheets active, it takes second place and the old one moves to third. References to the
    // other sheets stay valid, as only the owning pointers move.
    const int at = indexOf(active_);
    auto sheet = std::unique_ptr<Worksheet>(new Worksheet(this, name));
    Worksheet* added = sheet.get();
    sheets_.insert(sheets_.begin() + at, std::move(sheet));
    active_ = added;
    return *added;
}

Worksheet& Workbook::activeSheet()
{
    return *active_;
}

// Compares by identity, not by name; -1 means that the sheet is not, or no longer, in the
// workbook.
int Workbook::indexOf(const Worksheet* sheet) const
{
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].get() == sheet)
            return int(i);
    return -1;
}

// ---------------------------------------------------------------------------
// Worksheet

Worksheet::Worksheet(Workbook* workbook, QString name) : workbook_(workbook), d(std::make_unique<SheetData>())
{
    d->name = std::move(name);
}

// Defaulted here, where SheetData is a complete type, as the owning pointer needs that to destroy
// it.
Worksheet::~Worksheet() = default;

// Guards the methods that change a sheet. It can be called on a deleted sheet because the workbook
// keeps such sheets alive. name(), isDeleted(), lastRow() and value() by row and column do not
// call it, so they still answer after a deletion.
void Worksheet::checkAlive() const
{
    if (d->deleted)
        fail(QStringLiteral("The sheet \"%1\" has been deleted.").arg(d->name));
    if (workbook_->closed_)
        fail(QStringLiteral("The workbook has been closed."));
}

QString Worksheet::name() const
{
    return d->name;
}

bool Worksheet::isDeleted() const
{
    return d->deleted;
}

void Worksheet::setName(const QString& name)
{
    checkAlive();
    static const QRegularExpression forbidden(QStringLiteral("[:\\\\/?*\\[\\]]"));
    if (name.isEmpty() || name.size() > 31)
        fail(QStringLiteral("A sheet name has 1 to 31 characters."));
    if (name.contains(forbidden))
        fail(QStringLiteral("A sheet name cannot hold : \\ / ? * [ or ]."));
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        fail(QStringLiteral("A sheet name cannot begin or end with an apostrophe."));
    if (name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        fail(QStringLiteral("\"History\" is a reserved sheet name."));
    // The lookup ignores case, so it finds this very sheet when only the case of its name changes.
    // Letting that through allows "data" to become "Data".
    Worksheet* other = workbook_->findSheet(name);
    if (other && other != this)
        fail(QStringLiteral("Another sheet is named \"%1\".").arg(name));
    d->name = name;
}

Range Worksheet::range(const QString& address)
{
    checkAlive();
    // Mostly one block, read without splitting the address.
    if (!address.contains(QLatin1Char(','))) {
        if (const auto area = parseArea(address))
            return Range(this, *area);
        fail(QStringLiteral("\"%1\" is no cell address.").arg(address));
    }
    // Several blocks separated by commas make one Range with several areas; one unreadable block
    // refuses the whole address.
    const auto areas = parseAreas(address);
    if (!areas)
        fail(QStringLiteral("\"%1\" is no cell address.").arg(address));
    return Range(this, Areas(*areas));
}

// Takes "5" as well as "5:8"; a single number is doubled to "5:5" so that the area parser reads it
// as a whole row.
Range Worksheet::rows(const QString& address)
{
    checkAlive();
    QString text = address.trimmed();
    if (!text.contains(QLatin1Char(':')))
        text = text + QLatin1Char(':') + text;
    const auto area = parseArea(text);
    // A block such as "A1:B2" parses well but does not reach across all columns, so it is refused
    // here.
    if (!area || !area->spansAllColumns())
        fail(QStringLiteral("\"%1\" is no row address.").arg(address));
    return Range(this, {*area});
}

// The counterpart of rows(): "C" is read as "C:C", and the result must reach over all rows.
Range Worksheet::columns(const QString& address)
{
    checkAlive();
    QString text = address.trimmed();
    if (!text.contains(QLatin1Char(':')))
        text = text + QLatin1Char(':') + text;
    const auto area = parseArea(text);
    if (!area || !area->spansAllRows())
        fail(QStringLiteral("\"%1\" is no column address.").arg(address));
    return Range(this, {*area});
}

Range Worksheet::cell(int row, int column)
{
    return cells(row, column, row, column);
}

// Takes two opposite corners in any order, counted from 1.
Range Worksheet::cells(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    checkAlive();
    const auto inSheet = [](int row, int col) { return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxColumns; };
    if (!inSheet(firstRow, firstColumn) || !inSheet(lastRow, lastColumn))
        fail(QStringLiteral("Row %1, column %2 lies outside the sheet.").arg(firstRow).arg(firstColumn));
    // Sorted and shifted to count from 0, both ends included: corners (5, 3) and (2, 1) give rows
    // 1 to 4 and columns 0 to 2.
    return Range(this, {Area{std::min(firstRow, lastRow) - 1, std::min(firstColumn, lastColumn) - 1,
                             std::max(firstRow, lastRow) - 1, std::max(firstColumn, lastColumn) - 1}});
}

void Worksheet::activate()
{
    checkAlive();
    workbook_->active_ = this;
}

void Worksheet::remove()
{
    checkAlive();
    Workbook& book = *workbook_;
    if (book.sheets_.size() <= 1)
        fail(QStringLiteral("A workbook must keep at least one sheet."));
    // The position is taken before the sheet moves out of the list, since indexOf() compares
    // pointers and would not find it afterwards.
    const int at = book.indexOf(this);
    d->deleted = true;
    // Kept alive, so that a caller's reference to it stays valid.
    book.deleted_.push_back(std::move(book.sheets_[size_t(at)]));
    book.sheets_.erase(book.sheets_.begin() + at);
    // The sheet that moved into the freed place becomes active, or the new last one if the end was
    // removed: taking the third of three gives min(2, 1) = 1, the second sheet.
    if (book.active_ == this)
        book.active_ = book.sheets_[size_t(std::min(at, int(book.sheets_.size()) - 1))].get();
}

void Worksheet::freezePanes(const QString& cellAddress)
{
    checkAlive();
    const auto area = parseArea(cellAddress);
    if (!area)
        fail(QStringLiteral("\"%1\" is no cell address.").arg(cellAddress));
    // At A1 there is nothing above or to the left to hold still, so the freeze is lifted.
    // Otherwise the position counted from 0 is also the number of rows and columns held: B3 is
    // stored as (2, 1), two rows and one column.
    if (area->firstRow == 0 && area->firstCol == 0)
        d->freeze.reset();
    else
        d->freeze = std::make_pair(area->firstRow, area->firstCol);
}

void Worksheet::showOutlineLevels(int rowLevels, int columnLevels)
{
    checkAlive();
    if (rowLevels < 0 || rowLevels > 8 || columnLevels < 0 || columnLevels > 8)
        fail(QStringLiteral("Outline levels run from 1 to 8."));
    // Zero means that the caller leaves the columns as they are.
    if (columnLevels == 0)
        return;
    // Columns grouped deeper than the level shown are hidden; the column
    // after each hidden run carries the collapsed button.
    int runEnd = -1;
    for (auto& [col, info] : d->columns) {
        // An ungrouped column has level 0 and group() adds 1 for each nesting. Showing 2 levels
        // keeps level 1 visible and hides level 2 and deeper; showing 8 hides nothing, as groups
        // go seven deep at most.
        info.outlineHidden = info.level >= columnLevels;
        // Marks of an earlier call are wiped in this first pass, before the second pass sets new
        // ones.
        info.collapsed = false;
    }
    for (auto it = d->columns.begin(); it != d->columns.end(); ++it) {
        if (!it->second.outlineHidden)
            continue;
        // A run ends where the next entry is missing, is not the adjacent column or is visible.
        // The map holds only columns that were given something, so a gap in the keys ends a run as
        // well.
        auto next = std::next(it);
        if (next == d->columns.end() || next->first != it->first + 1 || !next->second.outlineHidden)
            runEnd = it->first;
        else
            continue;
        // With columns 2 to 4 hidden, column 5 gets the mark. It may have no entry yet and is then
        // added, which a map allows during the walk. A run that ends at the last column of the
        // sheet has no column after it to mark.
        if (runEnd + 1 < kMaxColumns)
            d->columns[runEnd + 1].collapsed = true;
    }
}

void Worksheet::insertPicture(const QString& file, const QString& cellAddress, double leftPoints, double topPoints,
                              double maxHeightPoints)
{
    checkAlive();
    const auto area = parseArea(cellAddress);
    if (!area)
        fail(QStringLiteral("\"%1\" is no cell address.").arg(cellAddress));
    QImageReader reader(file);
    // Applies the orientation stored in the file, as the converted PNG holds only the pixels.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        fail(QStringLiteral("The picture \"%1\" cannot be read: %2").arg(file, reader.errorString()));
    // The resolution a file gives (or Qt's 72 per inch for one that gives
    // none) would make Excel show the picture larger or smaller than its
    // pixels: every picture is taken at 96 per inch, 3 points for 4 pixels.
    const int dotsPerMetre = int(std::lround(96 / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    Picture picture;
    // The limit only ever shrinks a picture, and zero or less means no limit. A height of 400
    // pixels is 300 points, so a limit of 150 gives a scale of 0.5.
    const double heightPoints = image.height() * 0.75;
    if (maxHeightPoints > 0 && heightPoints > maxHeightPoints)
        picture.scale = maxHeightPoints / heightPoints;
    // The buffer writes straight into the picture's own bytes. Whatever the source format was, a
    // PNG is stored.
    QBuffer buffer(&picture.png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        fail(QStringLiteral("The picture \"%1\" cannot be converted.").arg(file));
    // Only the last suffix is replaced, to match the converted data: "logo.v2.jpg" becomes
    // "logo.v2.png".
    picture.name = QFileInfo(file).completeBaseName() + QStringLiteral(".png");
    picture.row = area->firstRow;
    picture.col = area->firstCol;
    // The size in pixels before scaling; the scale is kept beside it.
    picture.width = image.width();
    picture.height = image.height();
    picture.leftPoints = leftPoints;
    picture.topPoints = topPoints;
    d->pictures.push_back(std::move(picture));
}

void Worksheet::setPrintArea(const QString& address)
{
    checkAlive();
    const auto area = parseArea(address);
    if (!area)
        fail(QStringLiteral("\"%1\" is no range address.").arg(address));
    d->page.printArea = *area;
}

void Worksheet::setLandscape(bool landscape)
{
    checkAlive();
    d->page.landscape = landscape;
}

void Worksheet::fitToPagesWide(int pages)
{
    checkAlive();
    if (pages < 0 || pages > 255)
        fail(QStringLiteral("A sheet is fitted to 1 to 255 pages across."));
    d->page.pagesWide = pages;
}

// Takes the column counted from 1 and returns the width it shows, so a column hidden by the
// outline counts as 0 whatever width it was given.
double Worksheet::columnWidthPoints(int column) const
{
    checkAlive();
    // Excel's default column, 8.43 characters of the default font.
    double width = 8.43;
    const auto it = d->columns.find(column - 1);
    if (it != d->columns.end()) {
        if (it->second.outlineHidden)
            return 0;
        // A negative width marks an entry made for another reason, such as grouping, without a
        // width of its own; the default then holds.
        if (it->second.width >= 0)
            width = it->second.width;
    }
    if (width <= 0)
        return 0;
    // A character of the default font is 7 pixels, with 5 of padding; a
    // pixel is three quarters of a point.
    const double pixels = width < 1 ? width * 12 : std::floor(width * 7 + 5);
    return pixels * 0.75;
}

void Worksheet::setPrintTitleRows(const QString& address)
{
    // rows() checks the sheet and the address and gives exactly one area, so taking the front is
    // enough.
    const Area area = rows(address).areas().front();
    d->page.titleRows = std::make_pair(area.firstRow, area.lastRow);
}

// Reads one cell, counted from 1. A place without a cell gives the default value, the same as one
// never written.
CellValue Worksheet::value(int row, int column) const
{
    CellValue value;
    const Cell* cell = d->find(row - 1, column - 1);
    if (!cell)
        return value;
    value.quotePrefix = cell->quotePrefix;
    value.isDate = cell->implied == Implied::Date || cell->implied == Implied::DateTime;
    // The cell holds an index into the links, and each link holds the id of its address in the
    // shared texts; -1 means no link.
    if (cell->link >= 0)
        value.hyperlink = d->texts.text(d->links[size_t(cell->link)]);
    if (!cell->hasText())
        value.number = cell->number;
    switch (cell->kind) {
    case ValueKind::Empty:
        break;
    case ValueKind::Text:
        value.kind = CellValue::Kind::Text;
        value.text = d->texts.text(cell->text);
        break;
    case ValueKind::Number:
        value.kind = CellValue::Kind::Number;
        break;
    case ValueKind::Boolean:
        value.kind = CellValue::Kind::Boolean;
        break;
    // Both kinds are reported as a formula, together with its result and the formula text found
    // through the cell's index.
    case ValueKind::FormulaNumber:
    case ValueKind::FormulaText:
        value.kind = CellValue::Kind::Formula;
        value.text = d->texts.text(cell->text);
        value.formula = d->formulas[cell->formula];
        break;
    }
    return value;
}

int Worksheet::lastRow() const
{
    // Walks up from the last stored row. Cells that exist but are empty, for instance after
    // clearContents(), do not count, nor does a cell that has only a link. A sheet without values
    // gives 0.
    for (int r = int(d->rows.size()) - 1; r >= 0; --r)
        for (const Cell& c : d->rows[size_t(r)])
            if (c.kind != ValueKind::Empty)
                return r + 1;
    return 0;
}

// ---------------------------------------------------------------------------
// Range: values

Worksheet& Range::worksheet() const
{
    return *sheet_;
}

namespace {

template <class F>
void setEachCell(SheetData& d, const Areas& areas, F set)
{
    // All areas are checked before the first cell is written, so a refused range leaves no cell
    // half done.
    for (const Area& area : areas)
        if (area.spansAllRows() || area.spansAllColumns())
            fail(QStringLiteral("A value goes into cells, not whole rows or columns."));
    for (const Area& area : areas)
        for (int r = area.firstRow; r <= area.lastRow; ++r)
            for (int c = area.firstCol; c <= area.lastCol; ++c) {
                Cell& cell = d.touch(r, c);
                // Clearing first means that the callback sets only the fields its kind needs, and
                // nothing of the old value, formula or implied format is left behind. An existing
                // link stays.
                clearValue(cell);
                set(cell);
            }
}

// The cells of the areas keep the text.
void useText(SheetData& d, std::uint32_t where, const Areas& areas)
{
    // The shared texts are told the lowest row on the sheet where the text occurs, taken over all
    // areas: blocks ending in rows 4 and 9 report 9.
    int last = 0;
    for (const Area& area : areas)
        last = std::max(last, area.lastRow);
    d.texts.use(where, last);
}

// A date or date-time as its serial number, shown in the date format it implies.
// `shown` names the value in the failure only, so it is made only then.
template <class Shown>
void setDateSerial(SheetData& d, const Areas& areas, std::optional<double> serial, Implied implied,
                   const Shown& shown)
{
    // No serial number means that Excel cannot hold the date; this stops the call before any cell
    // is touched.
    if (!serial)
        fail(QStringLiteral("A cell cannot hold the date %1.").arg(shown()));
    setEachCell(d, areas, [&](Cell& cell) {
        cell.kind = ValueKind::Number;
        cell.number = *serial;
        cell.implied = implied;
    });
}

}  // namespace

void Range::setText(const QString& text)
{
    sheet_->checkAlive();
    SheetData& d = *sheet_->d;
    // The text is added once and every cell of the range refers to it by id.
    const std::uint32_t fitted = d.texts.add(fitCellText(text));
    setEachCell(d, areas_, [&](Cell& cell) {
        // With id 0 the cell stays as setEachCell() cleared it, of kind Empty. setQuotedText() has
        // no such test and makes a text cell in any case.
        if (fitted == 0)
            return;
        cell.kind = ValueKind::Text;
        cell.setText(fitted);
    });
    useText(d, fitted, areas_);
}

void Range::setQuotedText(const QString& text)
{
    sheet_->checkAlive();
    SheetData& d = *sheet_->d;
    const std::uint32_t fitted = d.texts.add(fitCellText(text));
    setEachCell(d, areas_, [&](Cell& cell) {
        cell.kind = ValueKind::Text;
        cell.setText(fitted);
        // The mark is set after the clearing done by setEachCell(), which would have removed it.
        cell.quotePrefix = true;
    });
    useText(d, fitted, areas_);
}

void Range::setNumber(double value)
{
    sheet_->checkAlive();
    // Infinity and NaN are refused here, whereas setFormula() stores 0 for such a result.
    if (!std::isfinite(value))
        fail(QStringLiteral("A cell cannot hold that number."));
    setEachCell(*sheet_->d, areas_, [&](Cell& cell) {
        cell.kind = ValueKind::Number;
        cell.number = value;
    });
}

void Range::setBoolean(bool value)
{
    sheet_->checkAlive();
    setEachCell(*sheet_->d, areas_, [&](Cell& cell) {
        cell.kind = ValueKind::Boolean;
        // A boolean is kept in the number field as 1 or 0; the kind tells it apart from a number.
        cell.number = value ? 1 : 0;
    });
}

void Range::setDate(const QDate& date)
{
    sheet_->checkAlive();
    setDateSerial(*sheet_->d, areas_, dateSerial(date), Implied::Date, [&] { return date.toString(Qt::ISODate); });
}

void Range::setDateTime(const QDateTime& dateTime)
{
    sheet_->checkAlive();
    setDateSerial(*sheet_->d, areas_, dateTimeSerial(dateTime), Implied::DateTime,
                  [&] { return dateTime.toString(Qt::ISODate); });
}

void Range::setTyped(const QString& text)
{
    sheet_->checkAlive();
    // Parsed once, so every cell of the range gets the same kind, value and implied format.
    const TypedValue typed = parseTyped(text);
    SheetData& d = *sheet_->d;
    const std::uint32_t typedText = d.texts.add(typed.text);
    setEachCell(d, areas_, [&](Cell& cell) {
        // The kind has to be set first: hasText() is asked next, about the new value and not the
        // cleared one.
        cell.kind = typed.kind;
        if (cell.hasText())
            cell.setText(typedText);
        else
            cell.number = typed.number;
        cell.implied = typed.implied;
        cell.quotePrefix = typed.quotePrefix;
    });
    useText(d, typedText, areas_);
}

void Range::setFormula(const QString& formula, double result)
{
    sheet_->checkAlive();
    // A lone "=" is refused as well, hence the length test.
    if (!formula.startsWith(QLatin1Char('=')) || formula.size() < 2)
        fail(QStringLiteral("\"%1\" is no formula.").arg(formula));
    SheetData& d = *sheet_->d;
    // Taken before the append, so it is the place the formula is about to get. All cells of the
    // range share this index and with it the same formula text.
    const int index = int(d.formulas.size());
    d.formulas << formula;
    setEachCell(d, areas_, [&](Cell& cell) {
        cell.kind = ValueKind::FormulaNumber;
        // The result is what the cell shows for its formula; one that is not finite is stored as
        // 0, and the formula itself is kept.
        cell.number = std::isfinite(result) ? result : 0;
        cell.formula = index;
    });
}

void Range::setFormula(const QString& formula, const QString& result)
{
    sheet_->checkAlive();
    if (!formula.startsWith(QLatin1Char('=')) || formula.size() < 2)
        fail(QStringLiteral("\"%1\" is no formula.").arg(formula));
    SheetData& d = *sheet_->d;
    const int index = int(d.formulas.size());
    d.formulas << formula;
    // The result is cut to the length a cell can hold; the formula is stored as given.
    const std::uint32_t fitted = d.texts.add(fitCellText(result));
    setEachCell(d, areas_, [&](Cell& cell) {
        cell.kind = ValueKind::FormulaText;
        cell.setText(fitted);
        cell.formula = index;
    });
    useText(d, fitted, areas_);
}

void Range::clearContents()
{
    sheet_->checkAlive();
    SheetData& d = *sheet_->d;
    forEachCell(d, areas_, [&](int r, int c) {
        // Looks cells up without creating them, so clearing a large block adds nothing to the
        // sheet. Formats are kept apart from the cells and stay.
        if (Cell* cell = d.find(r, c)) {
            clearValue(*cell);
            // Only the reference is dropped. The entry stays in the list of links, as removing it
            // would shift the indexes that other cells hold.
            cell->link = -1;
        }
    });
}

CellValue Range::value() const
{
    sheet_->checkAlive();
    const Area& first = areas_.front();
    // Speaks for the whole range with the top left cell of its first area.
    return sheet_->value(first.firstRow + 1, first.firstCol + 1);
}

// Links only the top left cell of the first area. Returns false when the address is blank or too
// long or the sheet has its full number of links; the cell still gets its text then, but no link
// and no link colours.
bool Range::addHyperlink(const QString& address, const QString& textToDisplay)
{
    sheet_->checkAlive();
    SheetData& d = *sheet_->d;
    const Area& first = areas_.front();
    const int row = first.firstRow;
    const int col = first.firstCol;
    const QString url = linkAddress(address);
    const bool fits = !address.trimmed().isEmpty() && url.size() <= kMaxLinkLength && int(d.links.size()) < kMaxLinks;
    Cell& cell = d.touch(row, col);
    // A display text replaces the old value. Without one, a cell that already has a value keeps
    // it, and an empty cell shows the address as given, not the encoded form.
    if (!textToDisplay.isEmpty()) {
        clearValue(cell);
        cell.kind = ValueKind::Text;
        cell.setText(d.texts.add(fitCellText(textToDisplay)));
    } else if (cell.kind == ValueKind::Empty && !address.isEmpty()) {
        cell.kind = ValueKind::Text;
        cell.setText(d.texts.add(fitCellText(address)));
    }
    if (cell.hasText())
        d.texts.use(cell.text, row);
    if (!fits)
        return false;
    // A second link on the same cell takes a new entry, and the cell points to the latest one.
    cell.link = int(d.links.size());
    d.links.push_back(d.texts.add(url));
    d.texts.use(d.links.back(), row);
    // The cell takes the Hyperlink style: blue and underlined.
    const Area at = Area::cell(row, col);
    // Both calls can extend the operations of the link in the row above, so a column of links made
    // from top to bottom, with no other formats in between, needs two operations and not two per
    // link.
    d.addOrExtendOp(at, Prop::FontColor, std::int32_t(0x0563C1));
    d.addOrExtendOp(at, Prop::Underline, int(Underline::Single));
    return true;
}

// ---------------------------------------------------------------------------
// Range: formats

void Range::setProp(Prop prop, std::int32_t value, double number) const
{
    sheet_->checkAlive();
    // The format is recorded for the area and no cells are created, so formatting a whole column
    // costs no more than formatting one cell.
    for (const Area& area : areas_)
        sheet_->d->addOrExtendOp(area, prop, value, number);
}

Font Range::font() const
{
    sheet_->checkAlive();
    return Font(*this);
}

Interior Range::interior() const
{
    sheet_->checkAlive();
    return Interior(*this);
}

Border Range::borders(BorderIndex index) const
{
    sheet_->checkAlive();
    return Border(*this, {index});
}

// The four outer edges and the two inner sets of lines; the diagonals are left out and have to be
// asked for by index.
Border Range::borders() const
{
    sheet_->checkAlive();
    return Border(*this, {BorderIndex::EdgeLeft, BorderIndex::EdgeTop, BorderIndex::EdgeBottom,
                          BorderIndex::EdgeRight, BorderIndex::InsideVertical, BorderIndex::InsideHorizontal});
}

void Range::setNumberFormat(const QString& format)
{
    // The format code becomes an id of the workbook's styles, so operations can compare and store
    // a plain integer.
    setProp(Prop::NumberFormat, sheet_->workbook().styles().numberFormatId(format));
}

void Range::setHorizontalAlignment(HAlign align)
{
    setProp(Prop::HAlign, int(align));
}

void Range::setVerticalAlignment(VAlign align)
{
    setProp(Prop::VAlign, int(align));
}

void Range::setWrapText(bool on)
{
    setProp(Prop::Wrap, on ? 1 : 0);
}

void Range::setMergeCells(bool on)
{
    sheet_->checkAlive();
    SheetData& d = *sheet_->d;
    // Checked for all areas before the first merge changes, so that a refusal leaves the old
    // merges in place.
    if (on)
        for (const Area& area : areas_)
            if (area.spansAllRows() || area.spansAllColumns())
                fail(QStringLiteral("Whole rows or columns cannot be merged."));
    for (const Area& area : areas_) {
        // Merging over merged cells takes their place; unmerging frees them.
        std::erase_if(d.merges, [&](const Area& m) { return m.intersects(area); });
        // Unmerging ends here, and so does merging a single cell, which has nothing to join;
        // merges overlapping the area are gone by now in both cases.
        if (!on || (area.rowCount() == 1 && area.columnCount() == 1))
            continue;
        // Only the top left cell keeps its value and link, as a merged block shows just that one.
        // The loop stops at the last stored row, since nothing lies below it to clear.
        for (int r = area.firstRow; r <= area.lastRow && r < int(d.rows.size()); ++r)
            for (Cell& cell : d.rows[size_t(r)])
                if (cell.col >= area.firstCol && cell.col <= area.lastCol
                    && !(r == area.firstRow && cell.col == area.firstCol)) {
                    clearValue(cell);
                    cell.link = -1;
                }
        d.merges.push_back(area);
    }
}

void Range::setColumnWidth(double width)
{
    sheet_->checkAlive();
    // The negated form refuses NaN too. A negative width must not get in, as columnWidthPoints()
    // reads it as "none set".
    if (!(width >= 0 && width <= 255))
        fail(QStringLiteral("A column width lies between 0 and 255."));
    for (const Area& area : areas_)
        for (int c = area.firstCol; c <= area.lastCol; ++c)
            sheet_->d->columns[c].width = width;
}

void Range::setRowHeight(double height)
{
    sheet_->checkAlive();
    if (!(height >= 0 && height <= 409))
        fail(QStringLiteral("A row height lies between 0 and 409 points."));
    SheetData& d = *sheet_->d;
    for (const Area& area : areas_) {
        // A height for all rows becomes the sheet's default. The heights of single rows are
        // dropped, or they would still stand out against it.
        if (area.spansAllRows()) {
            d.defaultRowHeight = height;
            d.rowHeights.clear();
            continue;
        }
        for (int r = area.firstRow; r <= area.lastRow; ++r)
            d.rowHeights[r] = height;
    }
}

void Range::group()
{
    sheet_->checkAlive();
    for (const Area& area : areas_) {
        // A range covering the whole sheet reaches over all rows too, so it needs the second test
        // to be refused.
        if (!area.spansAllRows() || area.spansAllColumns())
            fail(QStringLiteral("Only whole columns are grouped."));
        for (int c = area.firstCol; c <= area.lastCol; ++c) {
            ColumnInfo& info = sheet_->d->columns[c];
            if (info.level >= 7)
                fail(QStringLiteral("Columns are grouped at most seven levels deep."));
            // Grouping again nests one level deeper: C:F and then D:E gives the levels 1, 2, 2, 1.
            ++info.level;
        }
    }
}

void Range::autoFilter()
{
    sheet_->checkAlive();
    if (areas_.size() != 1)
        fail(QStringLiteral("A filter covers one block of cells."));
    Area area = areas_.front();
    // A filter on whole columns is cut down to the rows in use: with 20 stored rows it ends at row
    // 19, counted from 0. On an empty sheet it covers just its first row.
    if (area.spansAllRows())
        area.lastRow = std::max(area.firstRow, int(sheet_->d->rows.size()) - 1);
    sheet_->d->autoFilter = area;
}

void Range::select()
{
    sheet_->checkAlive();
    sheet_->d->selection = areas_.front();
}

// ---------------------------------------------------------------------------
// Font, Interior, Border

Font::Font(const Range& range) : range_(range) {}

void Font::setSize(double points)
{
    if (!(points >= 1 && points <= 409))
        fail(QStringLiteral("A font size lies between 1 and 409 points."));
    // Sizes and tints may be fractions, so they travel in the number field and the integer stays
    // 0.
    range_.setProp(Prop::FontSize, 0, points);
}

void Font::setBold(bool on)
{
    range_.setProp(Prop::Bold, on ? 1 : 0);
}

void Font::setItalic(bool on)
{
    range_.setProp(Prop::Italic, on ? 1 : 0);
}

void Font::setUnderline(Underline underline)
{
    range_.setProp(Prop::Underline, int(underline));
}

void Font::setColor(qint64 excelColor)
{
    range_.setProp(Prop::FontColor, std::int32_t(colorFromLong(excelColor)));
}

void Font::setColorIndex(int colorIndex)
{
    range_.setProp(Prop::FontColor, std::int32_t(colorFromIndex(colorIndex)));
}

void Font::setTintAndShade(double tint)
{
    checkTint(tint);
    range_.setProp(Prop::FontTint, 0, tint);
}

void Font::setFontStyle(const QString& style)
{
    // Extra spaces and case do not matter, and the order of the words does not either.
    const QString s = style.simplified().toLower();
    const bool bold = s.contains(QLatin1String("bold"));
    const bool italic = s.contains(QLatin1String("italic")) || s.contains(QLatin1String("oblique"));
    if (!bold && !italic && s != QLatin1String("regular") && s != QLatin1String("normal"))
        fail(QStringLiteral("\"%1\" is no font style.").arg(style));
    // Both properties are set each time, because a style name describes the whole style: "Bold"
    // also turns italic off, and "Regular" turns both off.
    range_.setProp(Prop::Bold, bold ? 1 : 0);
    range_.setProp(Prop::Italic, italic ? 1 : 0);
}

Interior::Interior(const Range& range) : range_(range) {}

void Interior::setPattern(Pattern pattern)
{
    range_.setProp(Prop::FillPattern, int(pattern));
}

void Interior::setPatternColorIndex(int colorIndex)
{
    if (colorIndex != xlAutomatic && colorIndex != xlNone)
        colorFromIndex(colorIndex);
    range_.worksheet().checkAlive();
}

void Interior::setColor(qint64 excelColor)
{
    range_.setProp(Prop::FillColor, std::int32_t(colorFromLong(excelColor)));
}

void Interior::setColorIndex(int colorIndex)
{
    // No fill is an operation of its own, not the absence of one, so that it can take back a fill
    // set earlier.
    if (colorIndex == xlNone) {
        range_.setProp(Prop::FillNone, 0);
        return;
    }
    const Rgb color = colorFromIndex(colorIndex);
    // The automatic colour means no fill here, whereas for a font it is passed on as a colour.
    if (color == kAutomaticColor)
        range_.setProp(Prop::FillNone, 0);
    else
        range_.setProp(Prop::FillColor, std::int32_t(color));
}

void Interior::setTintAndShade(double tint)
{
    checkTint(tint);
    range_.setProp(Prop::FillTint, 0, tint);
}

void Interior::setPatternTintAndShade(double tint)
{
    checkTint(tint);
    range_.worksheet().checkAlive();
}

Border::Border(const Range& range, QList<BorderIndex> indexes) : range_(range), indexes_(std::move(indexes)) {}

namespace {

// The cell edges one of Excel's border indexes sets on an area.
void addBorderOps(SheetData& d, const Area& a, BorderIndex index, Prop prop, std::int32_t value)
{
    // Each edge is a separate operation on a strip of cells, so a border set for one edge leaves
    // the other edges alone.
    const auto add = [&](const Area& area, Edge edge) { d.addOp(area, prop, value, 0, std::uint8_t(edge)); };
    switch (index) {
    case BorderIndex::DiagonalDown:
        add(a, EdgeDiagDown);
        break;
    case BorderIndex::DiagonalUp:
        add(a, EdgeDiagUp);
        break;
    case BorderIndex::EdgeLeft:
        // The outer edges touch only the cells along that side of the area: one column for left
        // and right, one row for top and bottom.
        add({a.firstRow, a.firstCol, a.lastRow, a.firstCol}, EdgeLeftSide);
        break;
    case BorderIndex::EdgeRight:
        add({a.firstRow, a.lastCol, a.lastRow, a.lastCol}, EdgeRightSide);
        break;
    case BorderIndex::EdgeTop:
        add({a.firstRow, a.firstCol, a.firstRow, a.lastCol}, EdgeTopSide);
        break;
    case BorderIndex::EdgeBottom:
        add({a.lastRow, a.firstCol, a.lastRow, a.lastCol}, EdgeBottomSide);
        break;
    case BorderIndex::InsideVertical:
        // A line between two columns belongs to both neighbours, so it is set on both: for columns
        // 0 to 3, the right side of 0 to 2 and the left side of 1 to 3. A single column has no
        // inner lines, and the strips would come out empty.
        if (a.lastCol > a.firstCol) {
            add({a.firstRow, a.firstCol, a.lastRow, a.lastCol - 1}, EdgeRightSide);
            add({a.firstRow, a.firstCol + 1, a.lastRow, a.lastCol}, EdgeLeftSide);
        }
        break;
    case BorderIndex::InsideHorizontal:
        // The same between rows: for rows 0 to 2, the bottom of 0 and 1 and the top of 1 and 2.
        if (a.lastRow > a.firstRow) {
            add({a.firstRow, a.firstCol, a.lastRow - 1, a.lastCol}, EdgeBottomSide);
            add({a.firstRow + 1, a.firstCol, a.lastRow, a.lastCol}, EdgeTopSide);
        }
        break;
    }
}

}  // namespace

void Border::setLineStyle(LineStyle style)
{
    range_.worksheet().checkAlive();
    // Every area gets its own outline and inner lines; areas of one range are not joined, even
    // where they touch.
    for (const Area& area : range_.areas())
        for (BorderIndex index : indexes_)
            addBorderOps(*range_.worksheet().d, area, index, Prop::BorderLineStyle, int(style));
}

void Border::setWeight(BorderWeight weight)
{
    range_.worksheet().checkAlive();
    for (const Area& area : range_.areas())
        for (BorderIndex index : indexes_)
            addBorderOps(*range_.worksheet().d, area, index, Prop::BorderWeight, int(weight));
}

void Border::setColor(qint64 excelColor)
{
    range_.worksheet().checkAlive();
    const Rgb color = colorFromLong(excelColor);
    for (const Area& area : range_.areas())
        for (BorderIndex index : indexes_)
            addBorderOps(*range_.worksheet().d, area, index, Prop::BorderColor, std::int32_t(color));
}

void Border::setColorIndex(int colorIndex)
{
    range_.worksheet().checkAlive();
    const Rgb color = colorFromIndex(colorIndex);
    for (const Area& area : range_.areas())
        for (BorderIndex index : indexes_)
            addBorderOps(*range_.worksheet().d, area, index, Prop::BorderColor, std::int32_t(color));
}

// ---------------------------------------------------------------------------
// Conditional formats

Rule& FormatCondition::rule() const
{
    // Looks the rule up by its id each time, because adding rules can move them in memory and
    // setFirstPriority() changes their positions. The reference is good only until the list
    // changes again.
    sheet_->checkAlive();
    for (Rule& r : sheet_->d->rules)
        if (r.id == id_)
            return r;
    fail(QStringLiteral("The conditional format no longer exists."));
}

ConditionType FormatCondition::type() const
{
    return rule().type;
}

ConditionOperator FormatCondition::conditionOperator() const
{
    return rule().op;
}

QString FormatCondition::formula1() const
{
    return rule().formula1;
}

int FormatCondition::priority() const
{
    const Rule& r = rule();
    const auto& rules = sheet_->d->rules;
    // Priority is not stored: it is the rule's position in the list, counted from 1. The reference
    // from rule() points into that list, so the pointer difference gives the position.
    return int(&r - rules.data()) + 1;
}

void FormatCondition::setFontColor(qint64 excelColor)
{
    Rule& r = rule();
    r.fontColor = colorFromLong(excelColor);
    // A tint belongs to the colour it was set for, so a new colour starts without one. Set the
    // tint after the colour, or it is lost.
    r.fontTint = 0;
}

void FormatCondition::setFontTintAndShade(double tint)
{
    checkTint(tint);
    rule().fontTint = tint;
}

void FormatCondition::setInteriorPatternColorIndex(int colorIndex)
{
    if (colorIndex != xlAutomatic && colorIndex != xlNone)
        colorFromIndex(colorIndex);
    rule();
}

void FormatCondition::setInteriorColor(qint64 excelColor)
{
    Rule& r = rule();
    r.fillColor = colorFromLong(excelColor);
    // As with the font colour, a new fill colour discards the earlier tint.
    r.fillTint = 0;
}

void FormatCondition::setInteriorTintAndShade(double tint)
{
    checkTint(tint);
    rule().fillTint = tint;
}

void FormatCondition::setStopIfTrue(bool on)
{
    rule().stopIfTrue = on;
}

void FormatCondition::setFirstPriority()
{
    Rule& r = rule();
    auto& rules = sheet_->d->rules;
    const auto at = rules.begin() + (&r - rules.data());
    // Moves this rule to the front and the ones before it back by one, keeping their order: a, b,
    // c, d with c chosen becomes c, a, b, d. After this the reference r names whichever rule now
    // stands at the old place.
    std::rotate(rules.begin(), at, at + 1);
}

FormatConditions::FormatConditions(const Range& range) : range_(range) {}

FormatConditions Range::formatConditions() const
{
    sheet_->checkAlive();
    return FormatConditions(*this);
}

FormatCondition FormatConditions::add(ConditionType type, ConditionOperator op, const QString& formula1,
                                      const QString& formula2)
{
    Worksheet& sheet = range_.worksheet();
    sheet.checkAlive();
    if (formula1.trimmed().isEmpty())
        fail(QStringLiteral("A conditional format needs a formula."));
    // Only the two between operators compare with a pair of values; for the rest the second
    // formula may be empty.
    if (type == ConditionType::CellValue && (op == ConditionOperator::Between || op == ConditionOperator::NotBetween)
        && formula2.trimmed().isEmpty())
        fail(QStringLiteral("A between condition needs two formulas."));
    Rule rule;
    // Ids count up and are not given out again, so a handle cannot come to mean a different rule.
    rule.id = sheet.d->nextRuleId++;
    rule.areas = range_.areas();
    rule.type = type;
    rule.op = op;
    rule.formula1 = formula1;
    rule.formula2 = formula2;
    // Appended at the end, so a new rule has the lowest priority until setFirstPriority() moves
    // it.
    sheet.d->rules.push_back(rule);
    return FormatCondition(&sheet, rule.id);
}

FormatCondition FormatConditions::addExpression(const QString& formula)
{
    // The operator only fills the argument: add() looks at it for cell value conditions alone.
    return add(ConditionType::Expression, ConditionOperator::Equal, formula);
}

namespace {
bool touches(const Rule& rule, const QList<Area>& areas)
{
    // One shared cell between any two areas is enough; the rule need not have been made for this
    // range.
    for (const Area& a : rule.areas)
        for (const Area& b : areas)
            if (a.intersects(b))
                return true;
    return false;
}
}  // namespace

int FormatConditions::count() const
{
    Worksheet& sheet = range_.worksheet();
    sheet.checkAlive();
    int n = 0;
    // Counts rules of the sheet that overlap the range, including those added through other
    // ranges.
    for (const Rule& rule : sheet.d->rules)
        if (touches(rule, range_.areas()))
            ++n;
    return n;
}

FormatCondition FormatConditions::item(int n) const
{
    Worksheet& sheet = range_.worksheet();
    sheet.checkAlive();
    int i = 0;
    for (const Rule& rule : sheet.d->rules)
        if (touches(rule, range_.areas()) && ++i == n)
            return FormatCondition(&sheet, rule.id);
    fail(QStringLiteral("The range has no conditional format %1.").arg(n));
}

}  // namespace zav::excel
