// Writing a workbook through libxlsxwriter, which takes every cell once with
// one complete format: the formats set on areas are resolved here, cell by
// cell, into shared formats.
#include "platform/excel/Resolver.h"
#include "platform/excel/SheetData.h"
#include "platform/excel/Values.h"
#include "platform/excel/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <limits>
#include <pugixml.hpp>
#include <set>
#include <xlsxwriter.h>
#include <zip.h>

namespace zav::excel {

namespace {

// Writes the workbook model out as one .xlsx file and moves it into place when it is complete.
// Workbook::saveAs and Workbook::close both go through Workbook::write, which creates a temporary
// file through HeldFolder, runs a SheetWriter for each sheet and closes the libxlsxwriter
// workbook. A FormatCache shared by the sheets turns style ids into library formats, and RowFeed
// slips row options and merged blanks into the walk over the cells, because rows must reach the
// library in increasing order. After the library has closed the file, its zip parts are patched
// for quote prefixes and picture corners, then the result is read back and renamed over the
// target. Picture corners are worked out before a sheet is written, since a releasing write lets
// go of the row heights they depend on.
lxw_color_t lxwColor(Rgb rgb)
{
    // libxlsxwriter takes 0 as "no colour"; black has a value of its own.
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

// Folds the model's separate line style and weight into the single border style the file knows.
// The weight counts for continuous, dash, dash-dot and dash-dot-dot lines; dotted, double and
// slanted lines have one form whatever their weight. A dash of medium weight becomes
// LXW_BORDER_MEDIUM_DASHED, a thin one LXW_BORDER_DASHED.
std::uint8_t lxwBorder(const BorderLine& line)
{
    // The file format has no thick dashed styles, so thick and medium share the medium ones.
    const bool heavy = line.weight == int(BorderWeight::Medium) || line.weight == int(BorderWeight::Thick);
    switch (LineStyle(line.lineStyle)) {
    case LineStyle::None:
        return LXW_BORDER_NONE;
    case LineStyle::Continuous:
        switch (BorderWeight(line.weight)) {
        case BorderWeight::Hairline:
            return LXW_BORDER_HAIR;
        case BorderWeight::Medium:
            return LXW_BORDER_MEDIUM;
        case BorderWeight::Thick:
            return LXW_BORDER_THICK;
        // Thin leaves the inner switch for the return below it, and so does a stored weight that
        // matches no case.
        case BorderWeight::Thin:
            break;
        }
        return LXW_BORDER_THIN;
    case LineStyle::Dash:
        return heavy ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case LineStyle::Dot:
        return LXW_BORDER_DOTTED;
    case LineStyle::DashDot:
        return heavy ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case LineStyle::DashDotDot:
        return heavy ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case LineStyle::Double:
        return LXW_BORDER_DOUBLE;
    case LineStyle::SlantDashDot:
        return LXW_BORDER_SLANT_DASH_DOT;
    }
    // Reached when the stored integer is none of the listed styles: the cast from int does not
    // check it, so the line falls back to thin.
    return LXW_BORDER_THIN;
}

// LXW_ALIGN_NONE is 0, and make() tests for that and then sets no alignment, which leaves General
// to the library's default.
std::uint8_t lxwHAlign(int align)
{
    switch (HAlign(align)) {
    case HAlign::General:
        return LXW_ALIGN_NONE;
    case HAlign::Left:
        return LXW_ALIGN_LEFT;
    case HAlign::Center:
        return LXW_ALIGN_CENTER;
    case HAlign::Right:
        return LXW_ALIGN_RIGHT;
    case HAlign::Fill:
        return LXW_ALIGN_FILL;
    case HAlign::Justify:
        return LXW_ALIGN_JUSTIFY;
    case HAlign::CenterAcrossSelection:
        return LXW_ALIGN_CENTER_ACROSS;
    case HAlign::Distributed:
        return LXW_ALIGN_DISTRIBUTED;
    }
    return LXW_ALIGN_NONE;
}

// Horizontal and vertical values come from one libxlsxwriter enumeration, and format_set_align
// tells from the value which of the two it sets. Bottom therefore has to give 0 here, so that
// make() skips the call.
std::uint8_t lxwVAlign(int align)
{
    switch (VAlign(align)) {
    case VAlign::Top:
        return LXW_ALIGN_VERTICAL_TOP;
    case VAlign::Center:
        return LXW_ALIGN_VERTICAL_CENTER;
    case VAlign::Bottom:
        return LXW_ALIGN_NONE;  // Excel's default
    case VAlign::Justify:
        return LXW_ALIGN_VERTICAL_JUSTIFY;
    case VAlign::Distributed:
        return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    }
    return LXW_ALIGN_NONE;
}

std::uint8_t lxwUnderline(int underline)
{
    switch (Underline(underline)) {
    case Underline::None:
        return LXW_UNDERLINE_NONE;
    case Underline::Single:
        return LXW_UNDERLINE_SINGLE;
    case Underline::Double:
        return LXW_UNDERLINE_DOUBLE;
    case Underline::SingleAccounting:
        return LXW_UNDERLINE_SINGLE_ACCOUNTING;
    case Underline::DoubleAccounting:
        return LXW_UNDERLINE_DOUBLE_ACCOUNTING;
    }
    return LXW_UNDERLINE_NONE;
}

}  // namespace

// One libxlsxwriter format per distinct resolved style, made on first use.
// Not in the anonymous namespace: SheetWriter, a friend of the model's, holds
// one.
class FormatCache
{
public:
    // The formats handed out belong to the lxw_workbook and are freed with it, so no pointer from
    // this cache may be used after workbook_close or lxw_workbook_free.
    FormatCache(lxw_workbook* workbook, StyleTable& styles) : workbook_(workbook), styles_(styles) {}

    // Style ids index the vector directly, so they must not be negative. A null slot means the
    // format has not been made yet.
    lxw_format* format(int styleId)
    {
        if (styleId < int(formats_.size()) && formats_[size_t(styleId)])
            return formats_[size_t(styleId)];
        // Grows just far enough for this id: asking an empty cache for style 5 gives six slots, of
        // which 0 to 4 stay null until they are asked for.
        if (styleId >= int(formats_.size()))
            formats_.resize(size_t(styleId) + 1, nullptr);
        return formats_[size_t(styleId)] = make(styleId, false);
    }

    // The same format with the quote prefix, which libxlsxwriter does not
    // write; it is added to the file's styles afterwards.
    lxw_format* quoted(int styleId)
    {
        const auto it = quoted_.find(styleId);
        if (it != quoted_.end())
            return it->second;
        lxw_format* f = make(styleId, true);
        // The xf index is the format's position in the cellXfs list of the styles part, which is
        // how addQuotePrefixes finds it again. make() has already fixed the number, so this call
        // just reads it.
        quotedXfs_.insert(lxw_format_get_xf_index(f));
        return quoted_[styleId] = f;
    }

    // The style with a number format a value brings along.
    int withNumberFormat(int styleId, Implied implied)
    {
        // Style id and implied format share one key, the implied value in the low eight bits, so
        // those values must stay below 256. Style 3 with an implied value of 2 gives 3 * 256 + 2 =
        // 770.
        const quint64 key = (quint64(styleId) << 8) | quint64(implied);
        const auto it = implied_.find(key);
        if (it != implied_.end())
            return it->second;
        // Works on a copy, so the cell's original style keeps its missing number format. The
        // result is a style id and not a format, so the caller can still choose between format()
        // and quoted().
        ResolvedStyle style = styles_.style(styleId);
        style.numberFormat = styles_.numberFormatId(impliedFormat(implied));
        return implied_[key] = styles_.intern(style);
    }

    // Makes a new format on each call, without a cache. Just the parts the rule sets are put on
    // it, so that the cell's own look remains for the rest.
    lxw_format* conditional(const Rule& rule)
    {
        lxw_format* f = workbook_add_format(workbook_);
        // A tint without a colour still needs something to work on: automatic text is tinted from
        // black here, and an automatic fill from white below.
        if (rule.fontColor != kAutomaticColor || rule.fontTint != 0) {
            const Rgb base = rule.fontColor == kAutomaticColor ? 0x000000 : rule.fontColor;
            format_set_font_color(f, lxwColor(applyTintAndShade(base, rule.fontTint)));
        }
        if (rule.fillColor != kAutomaticColor || rule.fillTint != 0) {
            const Rgb base = rule.fillColor == kAutomaticColor ? 0xFFFFFF : rule.fillColor;
            format_set_bg_color(f, lxwColor(applyTintAndShade(base, rule.fillTint)));
        }
        return f;
    }

    // Holds plain numbers and no format pointers, so Workbook::write can still read it after
    // workbook_close has freed the formats.
    const std::set<int>& quotedXfs() const { return quotedXfs_; }

private:
    // Starts from the library's default format and sets what differs from it, so the plain style
    // adds no properties. Both format() and quoted() come here, once per style id each.
    lxw_format* make(int styleId, bool quote)
    {
        const ResolvedStyle& s = styles_.style(styleId);
        lxw_format* f = workbook_add_format(workbook_);
        // Number format id 0 stands for none set; writeValue tests for the same 0 before it lets a
        // date bring its own format.
        if (s.numberFormat != 0)
            format_set_num_format(f, styles_.numberFormat(s.numberFormat).toUtf8().constData());
        // 11 points is libxlsxwriter's default font size, so that size needs no call.
        if (s.fontSize != 11)
            format_set_font_size(f, s.fontSize);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        if (s.underline != int(Underline::None))
            format_set_underline(f, lxwUnderline(s.underline));
        const Rgb font = s.shownFontColor();
        if (font != kAutomaticColor)
            format_set_font_color(f, lxwColor(font));
        if (s.solidFill) {
            // For a solid pattern with no foreground colour, libxlsxwriter writes the background
            // colour as the one Excel paints with.
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxwColor(s.shownFillColor()));
        }
        if (const std::uint8_t h = lxwHAlign(s.hAlign))
            format_set_align(f, h);
        if (const std::uint8_t v = lxwVAlign(s.vAlign))
            format_set_align(f, v);
        if (s.wrap)
            format_set_text_wrap(f);
        // Sets one side's style and colour through the two setters passed in. A side without a
        // line returns early, so a colour stored for it does not reach the file, and an automatic
        // colour is left to the library.
        const auto side = [&](Edge edge, void (*setStyle)(lxw_format*, std::uint8_t),
                              void (*setColor)(lxw_format*, lxw_color_t)) {
            const BorderLine& line = s.edges[edge];
            if (line.lineStyle == int(LineStyle::None))
                return;
            setStyle(f, lxwBorder(line));
            if (line.color != kAutomaticColor)
                setColor(f, lxwColor(line.color));
        };
        side(EdgeLeftSide, format_set_left, format_set_left_color);
        side(EdgeRightSide, format_set_right, format_set_right_color);
        side(EdgeTopSide, format_set_top, format_set_top_color);
        side(EdgeBottomSide, format_set_bottom, format_set_bottom_color);
        // The file holds one diagonal line style for both directions.
        const BorderLine& down = s.edges[EdgeDiagDown];
        const BorderLine& up = s.edges[EdgeDiagUp];
        const bool hasDown = down.lineStyle != int(LineStyle::None);
        const bool hasUp = up.lineStyle != int(LineStyle::None);
        if (hasDown || hasUp) {
            // When both diagonals are set, the falling one supplies style and colour for the two:
            // a red thin line down and a blue thick line up come out as two red thin lines.
            const BorderLine& line = hasDown ? down : up;
            format_set_diag_type(f, hasDown && hasUp ? LXW_DIAGONAL_BORDER_UP_DOWN
                                    : hasDown        ? LXW_DIAGONAL_BORDER_DOWN
                                                     : LXW_DIAGONAL_BORDER_UP);
            format_set_diag_border(f, lxwBorder(line));
            if (line.color != kAutomaticColor)
                format_set_diag_color(f, lxwColor(line.color));
        }
        // A field libxlsxwriter compares but does not write keeps a quoted
        // format apart from the plain one of the same look.
        if (quote)
            f->text_justlast = 1;
        // Numbered now, so that the numbers follow the order of making.
        lxw_format_get_xf_index(f);
        return f;
    }

    lxw_workbook* workbook_;
    StyleTable& styles_;
    // Indexed by style id; null where no format has been made.
    std::vector<lxw_format*> formats_;
    std::unordered_map<int, lxw_format*> quoted_;
    // Key as built in withNumberFormat, value the id of the style with the number format added.
    std::unordered_map<quint64, int> implied_;
    std::set<int> quotedXfs_;
};

namespace {

// A value outside the enumeration is treated as Equal.
std::uint8_t criteria(ConditionOperator op)
{
    switch (op) {
    case ConditionOperator::Between:
        return LXW_CONDITIONAL_CRITERIA_BETWEEN;
    case ConditionOperator::NotBetween:
        return LXW_CONDITIONAL_CRITERIA_NOT_BETWEEN;
    case ConditionOperator::Equal:
        return LXW_CONDITIONAL_CRITERIA_EQUAL_TO;
    case ConditionOperator::NotEqual:
        return LXW_CONDITIONAL_CRITERIA_NOT_EQUAL_TO;
    case ConditionOperator::Greater:
        return LXW_CONDITIONAL_CRITERIA_GREATER_THAN;
    case ConditionOperator::Less:
        return LXW_CONDITIONAL_CRITERIA_LESS_THAN;
    case ConditionOperator::GreaterEqual:
        return LXW_CONDITIONAL_CRITERIA_GREATER_THAN_OR_EQUAL_TO;
    case ConditionOperator::LessEqual:
        return LXW_CONDITIONAL_CRITERIA_LESS_THAN_OR_EQUAL_TO;
    }
    return LXW_CONDITIONAL_CRITERIA_EQUAL_TO;
}

QString lxwMessage(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

// What worksheet_set_row_opt needs for one row. The row is 0-based, the height is in points, and a
// null format means the row has no format of its own.
struct RowOption
{
    int row;
    double height;
    lxw_format* format;
    bool hidden;
};

// An empty cell inside a merged block. It carries a style id, which becomes a library format when
// RowFeed writes the cell.
struct MergedBlank
{
    int row;
    int col;
    int style;
};

// Hands libxlsxwriter the rows' options and the merged blocks' blank cells
// as the cell walk reaches their rows, and those of the rows it does not
// reach in between and after, so that no row is started twice.
class RowFeed
{
public:
    // Both lists must be sorted by row. The options are held by reference and have to outlive the
    // feed, while the blanks are moved in.
    RowFeed(lxw_worksheet* ws, const std::vector<RowOption>& options, std::vector<MergedBlank> blanks,
            FormatCache& formats)
        : ws_(ws), options_(options), blanks_(std::move(blanks)), formats_(formats)
    {
    }

    // Before the cells of `row`, rows in increasing order.
    void start(int row)
    {
        // Earlier rows first: once this row has been started, constant-memory mode accepts nothing
        // more for the rows above it.
        passTo(row);
        if (option_ < options_.size() && options_[option_].row == row)
            setRow(options_[option_++]);
    }
    // After the cells of `row`.
    void end(int row)
    {
        // Takes the blanks from the current position on, so rows must be ended in increasing
        // order; a blank whose row has been passed would hold up the ones behind it.
        for (; blank_ < blanks_.size() && blanks_[blank_].row == row; ++blank_)
            writeBlank(blanks_[blank_]);
    }
    // No real row reaches this number, so the remaining options and blanks are all handed over.
    void finish() { passTo(std::numeric_limits<int>::max()); }

private:
    // The rows before `row` that have options or blanks.
    void passTo(int row)
    {
        // Merges the two sorted lists row by row; a list that has run out counts as `row` and so
        // cannot win. With options at rows 2 and 5, a blank at row 3 and passTo(5), it sets row 2,
        // writes the blank in row 3 and stops, leaving the option of row 5 to start().
        for (;;) {
            const int nextOption = option_ < options_.size() ? options_[option_].row : row;
            const int nextBlank = blank_ < blanks_.size() ? blanks_[blank_].row : row;
            const int next = std::min(nextOption, nextBlank);
            if (next >= row)
                return;
            if (nextOption == next)
                setRow(options_[option_++]);
            // Also covers a row that has both an option and blanks: the option has just been set,
            // and its blanks follow before the loop moves to a later row.
            end(next);
        }
    }
    void setRow(const RowOption& o)
    {
        // Value-initialised, so the outline level and the collapsed flag stay 0; rows get just the
        // hidden flag.
        lxw_row_col_options options{};
        options.hidden = o.hidden ? 1 : 0;
        worksheet_set_row_opt(ws_, lxw_row_t(o.row), o.height, o.format, &options);
    }
    void writeBlank(const MergedBlank& b)
    {
        worksheet_write_blank(ws_, lxw_row_t(b.row), lxw_col_t(b.col), formats_.format(b.style));
    }

    lxw_worksheet* ws_;
    const std::vector<RowOption>& options_;
    std::vector<MergedBlank> blanks_;
    FormatCache& formats_;
    size_t option_ = 0;
    size_t blank_ = 0;
};

}  // namespace

// Writes one worksheet.
class SheetWriter
{
public:
    // With `release`, each row's cells are let go of once written, and the
    // sheet's texts once the cells are written.
    SheetWriter(Worksheet& sheet, lxw_worksheet* ws, FormatCache& formats, StyleTable& styles, bool release)
        : d(*sheet.d), ws_(ws), formats_(formats), styles_(styles), resolver_(d, styles),
          release_(release ? sheet.d.get() : nullptr)
    {
    }

    // libxlsxwriter runs in its constant-memory mode: each row goes to the
    // file once the next one is started, so everything is handed over in
    // row order, and what names a range (merges, the filter) before the
    // range's rows are passed.
    void write()
    {
        writeColumns();
        const std::vector<RowOption> rows = rowOptions();
        // rowOptions() has copied the heights it needs, and Workbook::write has worked out the
        // picture corners from them before this sheet's writer was started.
        if (release_)
            release_->rowHeights = {};
        // With an empty text and no format, libxlsxwriter records the merge but writes no cell, so
        // no row is started here. The block's cells come later, in row order, from writeCells and
        // the feed's blanks.
        for (const Area& m : d.merges)
            worksheet_merge_range(ws_, lxw_row_t(m.firstRow), lxw_col_t(m.firstCol), lxw_row_t(m.lastRow),
                                  lxw_col_t(m.lastCol), "", nullptr);
        if (d.autoFilter)
            worksheet_autofilter(ws_, lxw_row_t(d.autoFilter->firstRow), lxw_col_t(d.autoFilter->firstCol),
                                 lxw_row_t(d.autoFilter->lastRow), lxw_col_t(d.autoFilter->lastCol));
        // Found before the cells are written, which may let go of them.
        RowFeed feed(ws_, rows, mergedBlanks(), formats_);
        writeCells(feed);
        feed.finish();
        // Has to wait for the feed's last row, because writeValue reads texts and links to the
        // end. The steps below use the selection, rules, pictures and page setup, none of which
        // are released.
        if (release_) {
            release_->rows = {};
            release_->texts = {};
            release_->links = {};
        }
        if (d.freeze)
            worksheet_freeze_panes(ws_, lxw_row_t(d.freeze->first), lxw_col_t(d.freeze->second));
        worksheet_set_selection(ws_, lxw_row_t(d.selection.firstRow), lxw_col_t(d.selection.firstCol),
                                lxw_row_t(d.selection.lastRow), lxw_col_t(d.selection.lastCol));
        writeConditionalFormats();
        writePictures();
        writePageSetup();
    }

private:
    // Column widths, outline and the formats set on whole columns.
    void writeColumns()
    {
        // Indices into ops in the order of the calls, because a later format has to win over an
        // earlier one.
        std::vector<int> columnOps;
        for (size_t i = 0; i < d.ops.size(); ++i)
            if (d.ops[i].area.spansAllRows())
                columnOps.push_back(int(i));
        // Cuts the sheet into column runs inside which nothing changes; each bound is the first
        // column of a run. A format on columns 2 to 4 and a width on column 3 give the bounds 0,
        // 2, 3, 4, 5 and kMaxColumns, so the runs are 0-1, 2, 3, 4 and the rest.
        std::set<int> bounds{0, kMaxColumns};
        for (int op : columnOps) {
            bounds.insert(d.ops[size_t(op)].area.firstCol);
            bounds.insert(d.ops[size_t(op)].area.lastCol + 1);
        }
        for (const auto& [col, info] : d.columns) {
            bounds.insert(col);
            bounds.insert(col + 1);
        }
        for (auto it = bounds.begin(); std::next(it) != bounds.end(); ++it) {
            const int first = *it;
            const int last = *std::next(it) - 1;
            ResolvedStyle style;
            for (int op : columnOps) {
                const Area& a = d.ops[size_t(op)].area;
                // The bounds include both ends of every such area, so an area covers a run wholly
                // or not at all and no partial overlap has to be handled.
                if (a.firstCol <= first && a.lastCol >= last)
                    styles_.apply(style, d.ops[size_t(op)]);
            }
            const int styleId = styles_.intern(style);
            const auto info = d.columns.find(first);
            // A column with information of its own has bounds on both sides and so forms a run of
            // one, which makes looking up the run's first column enough.
            const bool hasInfo = info != d.columns.end() && first == last;
            // Style id 0 is the plain style; a run with that style and no column information keeps
            // the library's defaults.
            if (styleId == 0 && !hasInfo)
                continue;
            lxw_row_col_options options{};
            double width = LXW_DEF_COL_WIDTH;
            if (hasInfo) {
                const ColumnInfo& c = info->second;
                // A negative width means none was set, so the default stays. A width of 0 is
                // passed on and hides the column, as a collapsed outline does.
                if (c.width >= 0)
                    width = c.width;
                options.hidden = (c.width == 0 || c.outlineHidden) ? 1 : 0;
                options.level = std::uint8_t(c.level);
                options.collapsed = c.collapsed ? 1 : 0;
            }
            worksheet_set_column_opt(ws_, lxw_col_t(first), lxw_col_t(last), width,
                                     styleId ? formats_.format(styleId) : nullptr, &options);
        }
    }

    // Row heights and the formats set on whole rows, in row order.
    std::vector<RowOption> rowOptions()
    {
        // A default height of 0 asks the library to hide the rows that are not used; a negative
        // one means no default was set.
        if (d.defaultRowHeight >= 0)
            worksheet_set_default_row(ws_, d.defaultRowHeight, d.defaultRowHeight == 0 ? LXW_TRUE : LXW_FALSE);
        std::vector<RowOption> options;
        std::map<int, int> rowStyles;  // first row of a band -> style, for bands with row formats
        std::vector<std::pair<int, int>> bands;
        std::vector<int> rowOps;
        for (size_t i = 0; i < d.ops.size(); ++i)
            if (d.ops[i].area.spansAllColumns())
                rowOps.push_back(int(i));
        if (!rowOps.empty()) {
            // Unlike the column bounds, these hold just the ends of the row formats, so the rows
            // before the first and after the last are not visited. One area already gives two
            // bounds, so std::next is valid in the loop.
            std::set<int> bounds;
            for (int op : rowOps) {
                bounds.insert(d.ops[size_t(op)].area.firstRow);
                bounds.insert(d.ops[size_t(op)].area.lastRow + 1);
            }
            for (auto it = bounds.begin(); std::next(it) != bounds.end(); ++it) {
                const int first = *it;
                const int last = *std::next(it) - 1;
                ResolvedStyle style;
                // Tells a real band from a gap. Formats on rows 0-1 and on row 5 give the bounds
                // 0, 2, 5 and 6; rows 2-4 lie between two bounds but no format covers them, so
                // they make no band.
                bool any = false;
                for (int op : rowOps) {
                    const Area& a = d.ops[size_t(op)].area;
                    if (a.firstRow <= first && a.lastRow >= last) {
                        styles_.apply(style, d.ops[size_t(op)]);
                        any = true;
                    }
                }
                if (any) {
                    bands.emplace_back(first, last);
                    rowStyles[first] = styles_.intern(style);
                }
            }
        }
        const double defaultHeight = d.defaultRowHeight >= 0 ? d.defaultRowHeight : LXW_DEF_ROW_HEIGHT;
        // Adds one row with its own height, or the default when it has none, since
        // worksheet_set_row_opt wants a height even for a row that just carries a format.
        const auto add = [&](int row, lxw_format* format) {
            const auto h = d.rowHeights.find(row);
            RowOption option{row, defaultHeight, format, false};
            if (h != d.rowHeights.end()) {
                option.height = h->second;
                option.hidden = option.height == 0;
            }
            options.push_back(option);
        };
        // Merges the rows with heights and the rows in bands into one list in row order, each row
        // once, as RowFeed requires. Heights on rows 1, 4 and 9 with a band of rows 3-5 give 1, 3,
        // 4, 5, 9.
        auto height = d.rowHeights.begin();
        for (const auto& [first, last] : bands) {
            for (; height != d.rowHeights.end() && height->first < first; ++height)
                add(height->first, nullptr);
            lxw_format* format = formats_.format(rowStyles[first]);
            for (int r = first; r <= last; ++r)
                add(r, format);
            // add() has already looked up the heights inside the band, so they are stepped over
            // here; otherwise those rows would be listed a second time.
            while (height != d.rowHeights.end() && height->first <= last)
                ++height;
        }
        for (; height != d.rowHeights.end(); ++height)
            add(height->first, nullptr);
        return options;
    }

    // Writes one cell with its complete format. The style id is settled first, then the choice
    // between plain and quoted format, then the link, then the value.
    void writeValue(int row, const Cell& cell, int styleId)
    {
        // A number format set on the cell wins; the implied one fills the gap so that a date does
        // not show as its bare serial number.
        if (cell.implied != Implied::None && styles_.style(styleId).numberFormat == 0)
            styleId = formats_.withNumberFormat(styleId, cell.implied);
        lxw_format* format =
            cell.quotePrefix && cell.kind == ValueKind::Text ? formats_.quoted(styleId) : formats_.format(styleId);
        const lxw_row_t r = lxw_row_t(row);
        const lxw_col_t c = lxw_col_t(cell.col);
        // The link call puts a text in the cell itself, so a text cell is finished when it
        // succeeds. For the other kinds the switch below writes the value over that text in the
        // same row, while the link stays recorded for the cell. With no text to pass, null makes
        // the library show the address.
        if (cell.link >= 0) {
            const char* url = d.texts.at(d.links[size_t(cell.link)]);
            const bool shown = cell.kind == ValueKind::Text && cell.text != 0;
            const lxw_error error =
                worksheet_write_url_opt(ws_, r, c, url, format, shown ? d.texts.at(cell.text) : nullptr, nullptr);
            // A link the file cannot hold is left out; the value stays.
            if (error == LXW_NO_ERROR && cell.kind == ValueKind::Text)
                return;
        }
        switch (cell.kind) {
        case ValueKind::Empty:
            worksheet_write_blank(ws_, r, c, format);
            break;
        case ValueKind::Text:
            worksheet_write_string(ws_, r, c, d.texts.at(cell.text), format);
            break;
        case ValueKind::Number:
            worksheet_write_number(ws_, r, c, cell.number, format);
            break;
        case ValueKind::Boolean:
            worksheet_write_boolean(ws_, r, c, cell.number != 0, format);
            break;
        // The formula goes into the file together with the result held in the model, so a reader
        // that does not recalculate still shows a value.
        case ValueKind::FormulaNumber:
            worksheet_write_formula_num(ws_, r, c, d.formulas[cell.formula].toUtf8().constData(), format,
                                        cell.number);
            break;
        case ValueKind::FormulaText:
            worksheet_write_formula_str(ws_, r, c, d.formulas[cell.formula].toUtf8().constData(), format,
                                        d.texts.at(cell.text));
            break;
        }
    }

    void writeCells(RowFeed& feed)
    {
        static const RowCells kNoCells;
        const int usedRows = int(d.rows.size());
        // The resolver splits the sheet into bands of rows that share the same column segments, so
        // formats are resolved once per band and not once per cell.
        resolver_.forEachBand(Area{0, 0, kMaxRows - 1, kMaxColumns - 1}, [&](int first, int last,
                                                                             const std::vector<Segment>& segs) {
            // Segments whose format differs from what an empty cell there
            // would show need a record in every cell.
            std::vector<const Segment*> filled;
            for (const Segment& s : segs)
                if (s.style != s.fallback)
                    filled.push_back(&s);
            // With nothing to fill, the band ends for this loop at the last row that holds cells:
            // with 20 used rows, a band running to the bottom of the sheet stops at row 19. A band
            // that starts below that is not entered, and its row options come from the feed.
            const int end = filled.empty() ? std::min(last, usedRows - 1) : last;
            for (int r = first; r <= end; ++r) {
                feed.start(r);
                const RowCells& cells = r < usedRows ? d.rows[size_t(r)] : kNoCells;
                // Cells and segments both run in column order, so the segment index just moves
                // forward and one pass over the row is enough.
                size_t si = 0;
                for (const Cell& cell : cells) {
                    while (segs[si].lastCol < cell.col)
                        ++si;
                    const Segment& seg = segs[si];
                    // The row's or column's format already shows the right look for this empty
                    // cell, so it needs no record in the file.
                    if (cell.kind == ValueKind::Empty && cell.link < 0
                        && seg.style == seg.fallback)
                        continue;
                    writeValue(r, cell, seg.style);
                }
                // Second pass for the columns of filled segments that have no cell; those that
                // have one were written above. With a segment over columns 2-5 and cells at 3 and
                // 9, it writes blanks at 2, 4 and 5.
                size_t ci = 0;
                for (const Segment* seg : filled) {
                    lxw_format* format = formats_.format(seg->style);
                    for (int c = seg->firstCol; c <= seg->lastCol; ++c) {
                        while (ci < cells.size() && cells[ci].col < c)
                            ++ci;
                        if (ci < cells.size() && cells[ci].col == c)
                            continue;
                        worksheet_write_blank(ws_, lxw_row_t(r), lxw_col_t(c), format);
                    }
                }
                feed.end(r);
                // The row is written: its room goes to the rows that follow
                // instead of to fresh pages.
                if (release_ && r < usedRows) {
                    // Swapping with a temporary hands the row's storage over to be freed at the
                    // end of the statement, whereas clearing could keep its capacity. `cells`
                    // refers to this same row, so it must not be read after this point.
                    RowCells().swap(release_->rows[size_t(r)]);
                    release_->texts.releaseThrough(r);
                }
            }
        });
    }

    // Every cell of a merged block carries its format (a border along the
    // block's edge sits on its outer cells): the empty ones are written
    // blank after the row's cells, in row order.
    std::vector<MergedBlank> mergedBlanks()
    {
        std::vector<MergedBlank> blanks;
        for (const Area& m : d.merges) {
            // Resolved for the merged block alone, and without the fallback test of writeCells: an
            // empty cell of the block gets its record even where the row or column format would
            // show the same.
            resolver_.forEachBand(m, [&](int first, int last, const std::vector<Segment>& segs) {
                for (int r = first; r <= last; ++r)
                    for (const Segment& seg : segs)
                        for (int c = seg.firstCol; c <= seg.lastCol; ++c) {
                            const Cell* cell = d.find(r, c);
                            if (!cell || cell->kind == ValueKind::Empty)
                                blanks.push_back({r, c, seg.style});
                        }
            });
        }
        // The blanks were collected block by block, but RowFeed needs them by row. Empty blocks
        // A1:B2 and D1:D2 give the rows 0, 0, 1, 1, 0, 1, which become 0, 0, 0, 1, 1, 1.
        std::stable_sort(blanks.begin(), blanks.end(),
                         [](const MergedBlank& a, const MergedBlank& b) { return a.row < b.row; });
        return blanks;
    }

    // The library numbers priorities in the order of these calls, so the order of d.rules decides
    // which rule comes first.
    void writeConditionalFormats()
    {
        for (const Rule& rule : d.rules) {
            if (rule.areas.isEmpty())
                continue;
            // cf holds bare pointers into f1, f2 and multi, so these byte arrays must live until
            // the library call below has returned.
            const QByteArray f1 = rule.formula1.toUtf8();
            const QByteArray f2 = rule.formula2.toUtf8();
            QStringList refs;
            // Builds the space-separated list the file uses for several blocks; a block A1:B3 and
            // a single cell D5 become "A1:B3 D5".
            for (const Area& area : rule.areas)
                refs << (area.rowCount() == 1 && area.columnCount() == 1
                             ? cellName(area.firstRow, area.firstCol)
                             : cellName(area.firstRow, area.firstCol) + QLatin1Char(':')
                                   + cellName(area.lastRow, area.lastCol));
            const QByteArray multi = refs.join(QLatin1Char(' ')).toUtf8();
            lxw_conditional_format cf{};
            if (rule.type == ConditionType::Expression) {
                cf.type = LXW_CONDITIONAL_TYPE_FORMULA;
                cf.value_string = const_cast<char*>(f1.constData());
            } else {
                cf.type = LXW_CONDITIONAL_TYPE_CELL;
                cf.criteria = criteria(rule.op);
                // The two range operators take both formulas as minimum and maximum; the others
                // use the first formula and ignore the second.
                if (rule.op == ConditionOperator::Between || rule.op == ConditionOperator::NotBetween) {
                    cf.min_value_string = const_cast<char*>(f1.constData());
                    cf.max_value_string = const_cast<char*>(f2.constData());
                } else {
                    cf.value_string = const_cast<char*>(f1.constData());
                }
            }
            cf.format = formats_.conditional(rule);
            cf.stop_if_true = rule.stopIfTrue ? 1 : 0;
            // For several blocks this list names the cells the rule applies to; the first block is
            // still passed as the call's own range.
            if (rule.areas.size() > 1)
                cf.multi_range = const_cast<char*>(multi.constData());
            const Area& a = rule.areas.front();
            const lxw_error error = worksheet_conditional_format_range(
                ws_, lxw_row_t(a.firstRow), lxw_col_t(a.firstCol), lxw_row_t(a.lastRow), lxw_col_t(a.lastCol), &cf);
            // A rule that cannot be written ends the whole save, unlike a link, which is left out.
            // The exception passes through Workbook::write, which frees the library's workbook.
            if (error != LXW_NO_ERROR)
                fail(QStringLiteral("The conditional format on %1 cannot be written: %2")
                         .arg(areasName(rule.areas), lxwMessage(error)));
        }
    }

    // The position given here is provisional, because placePictures later replaces both corners.
    // Pictures must be inserted in the order of d.pictures, since pictureAnchors lists the corners
    // in that order and they are matched by position.
    void writePictures()
    {
        for (const Picture& p : d.pictures) {
            lxw_image_options options{};
            // Points to pixels at 96 per inch.
            options.x_offset = std::int32_t(std::lround(p.leftPoints * 96.0 / 72.0));
            options.y_offset = std::int32_t(std::lround(p.topPoints * 96.0 / 72.0));
            options.x_scale = p.scale;
            options.y_scale = p.scale;
            const QByteArray name = p.name.toUtf8();
            options.description = const_cast<char*>(name.constData());
            const lxw_error error = worksheet_insert_image_buffer_opt(
                ws_, lxw_row_t(p.row), lxw_col_t(p.col), reinterpret_cast<const unsigned char*>(p.png.constData()),
                size_t(p.png.size()), &options);
            if (error != LXW_NO_ERROR)
                fail(QStringLiteral("The picture %1 cannot be written: %2").arg(p.name, lxwMessage(error)));
        }
    }

    void writePageSetup()
    {
        const PageSetup& page = d.page;
        if (page.printArea) {
            const Area& a = *page.printArea;
            worksheet_print_area(ws_, lxw_row_t(a.firstRow), lxw_col_t(a.firstCol), lxw_row_t(a.lastRow),
                                 lxw_col_t(a.lastCol));
        }
        worksheet_set_paper(ws_, 9);  // A4
        if (page.landscape)
            worksheet_set_landscape(ws_);
        if (page.pagesWide > 0)
            worksheet_fit_to_pages(ws_, std::uint16_t(page.pagesWide), 0);
        if (page.titleRows)
            worksheet_repeat_rows(ws_, lxw_row_t(page.titleRows->first), lxw_row_t(page.titleRows->second));
    }

    // Refers to the same SheetData as release_, so whatever is released through that pointer is
    // gone for this reference too.
    const SheetData& d;
    lxw_worksheet* ws_;
    FormatCache& formats_;
    StyleTable& styles_;
    Resolver resolver_;
    // Null when the model has to survive the write, as in saveAs.
    SheetData* release_;
};

namespace {

// Marks the quoted formats in the written file's styles.
void addQuotePrefixes(const QString& path, const std::set<int>& xfs)
{
    int zipError = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), 0, &zipError);
    if (!zip)
        fail(QStringLiteral("The workbook just written cannot be reopened."));
    // Ends the archive either by writing the change or by dropping it. A failed zip_close leaves
    // the archive open, so it still has to be discarded.
    const auto close = [&](bool keep) {
        if (keep) {
            if (zip_close(zip) != 0) {
                zip_discard(zip);
                fail(QStringLiteral("The workbook's formats cannot be completed."));
            }
        } else {
            zip_discard(zip);
        }
    };
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip, "xl/styles.xml", 0, &stat) != 0) {
        // The archive is let go of before fail() throws, since no destructor here would do it.
        close(false);
        fail(QStringLiteral("The workbook just written has no formats."));
    }
    QByteArray xml(qsizetype(stat.size), Qt::Uninitialized);
    zip_file_t* file = zip_fopen(zip, "xl/styles.xml", 0);
    const bool read = file && zip_fread(file, xml.data(), stat.size) == zip_int64_t(stat.size);
    if (file)
        zip_fclose(file);
    pugi::xml_document doc;
    // parse_declaration keeps the XML declaration of the part, which pugixml otherwise drops, so
    // it is written back with its attributes. A short read counts as a failure just like XML that
    // does not parse.
    if (!read || !doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_declaration)) {
        close(false);
        fail(QStringLiteral("The workbook's formats cannot be read back."));
    }
    // Counts the xf elements of cellXfs from 0, the numbering quoted() recorded; with 3 in the
    // set, the fourth xf gets the attribute.
    int index = 0;
    for (pugi::xml_node xf : doc.child("styleSheet").child("cellXfs").children("xf")) {
        if (xfs.count(index++))
            xf.append_attribute("quotePrefix") = "1";
    }
    struct Writer : pugi::xml_writer
    {
        QByteArray out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
    } writer;
    doc.save(writer, "", pugi::format_raw);
    // libzip frees the copy once the archive is closed.
    void* copy = malloc(size_t(writer.out.size()));
    memcpy(copy, writer.out.constData(), size_t(writer.out.size()));
    zip_source_t* source = zip_source_buffer(zip, copy, zip_uint64_t(writer.out.size()), 1);
    // Until the replacement succeeds the memory is still ours. A source that was created owns the
    // copy and frees it along with itself; without a source the copy has to be freed directly.
    if (!source || zip_file_replace(zip, zip_uint64_t(stat.index), source, ZIP_FL_ENC_UTF_8) != 0) {
        if (source)
            zip_source_free(source);
        else
            free(copy);
        close(false);
        fail(QStringLiteral("The workbook's formats cannot be completed."));
    }
    close(true);
}

// A picture's corners as cells and offsets from them (EMU).
struct PictureAnchor
{
    int fromCol = 0, fromRow = 0, toCol = 0, toRow = 0;
    long long fromColOff = 0, fromRowOff = 0, toColOff = 0, toRowOff = 0;
};

// Where each picture of the sheet lies on the rows and columns as they
// will show. libxlsxwriter places pictures when the workbook closes, by
// the heights of the rows it still holds; in constant-memory mode it holds
// none and takes every row at the default height, so that a logo in a 60-
// point row 1 would stretch down over the title below it.
std::vector<PictureAnchor> pictureAnchors(const SheetData& d)
{
    const double defaultRow = d.defaultRowHeight >= 0 ? d.defaultRowHeight : LXW_DEF_ROW_HEIGHT;
    // Pixels as libxlsxwriter and Excel count them.
    const auto rowPixels = [&](int row) {
        const auto it = d.rowHeights.find(row);
        // A pixel is 0.75 points and fractions are cut off: a 60-point row counts 80 pixels, one
        // of 12.8 points 17.
        return double(int((it != d.rowHeights.end() ? it->second : defaultRow) / 0.75));
    };
    const auto columnPixels = [&](int col) {
        double width = LXW_DEF_COL_WIDTH;
        if (const auto it = d.columns.find(col); it != d.columns.end()) {
            // Hidden columns have no width, so settle() steps over them; a negative width falls
            // through to the default.
            if (it->second.width == 0 || it->second.outlineHidden)
                return 0.0;
            if (it->second.width > 0)
                width = it->second.width;
        }
        // From one character up, a column is seven pixels a character plus five of padding: the
        // default 8.43 gives 59 + 5 = 64. Below one character the width scales by 12, so 0.5 gives
        // 6.
        return width < 1 ? double(int(width * 12 + 0.5)) : double(int(width * 7 + 0.5) + 5);
    };
    // Moves (cell, offset) on until the offset lies inside the cell; a run
    // of hidden cells is stepped over.
    const auto settle = [](int& cell, double& offset, const auto& size, int limit) {
        // An offset equal to the cell's size moves on to the start of the next cell. An offset of
        // 100 over columns 64 pixels wide ends as 36 in the next column. The walk stops at the
        // sheet's last cell, whatever offset is left.
        while (cell < limit - 1 && offset >= size(cell)) {
            offset -= size(cell);
            ++cell;
        }
    };
    // The resolution insertPicture gave every picture.
    const double scaleOf96 = 96.0 / (std::lround(96 / 0.0254) * 0.0254);
    std::vector<PictureAnchor> anchors;
    for (const Picture& p : d.pictures) {
        PictureAnchor a;
        a.fromCol = p.col;
        a.fromRow = p.row;
        // Rounded to whole pixels in the same way as the offsets in writePictures.
        double x = std::lround(p.leftPoints * 96.0 / 72.0);
        double y = std::lround(p.topPoints * 96.0 / 72.0);
        settle(a.fromCol, x, columnPixels, kMaxColumns);
        settle(a.fromRow, y, rowPixels, kMaxRows);
        // The far corner is searched from the settled near one, so its distance is the remaining
        // offset plus the picture's size. A picture 100 pixels wide that starts 10 pixels into a
        // 64-pixel column ends about 46 pixels into the next.
        a.toCol = a.fromCol;
        a.toRow = a.fromRow;
        // scaleOf96 corrects for the resolution being stored in whole pixels per metre: 96 per
        // inch becomes 3780 per metre, or 96.012 per inch, so the picture shows very slightly
        // smaller than its pixel count.
        double right = x + p.width * p.scale * scaleOf96;
        double bottom = y + p.height * p.scale * scaleOf96;
        settle(a.toCol, right, columnPixels, kMaxColumns);
        settle(a.toRow, bottom, rowPixels, kMaxRows);
        // One pixel at 96 per inch is 914400 / 96 = 9525 EMU.
        a.fromColOff = std::llround(x * 9525);
        a.fromRowOff = std::llround(y * 9525);
        a.toColOff = std::llround(right * 9525);
        a.toRowOff = std::llround(bottom * 9525);
        anchors.push_back(a);
    }
    return anchors;
}

// Sets the pictures' corners in the written file's drawings: anchors[i]
// are those of the i-th sheet, in the order its pictures were inserted.
void placePictures(const QString& path, const std::vector<std::vector<PictureAnchor>>& anchors)
{
    int zipError = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), 0, &zipError);
    if (!zip)
        fail(QStringLiteral("The workbook just written cannot be reopened."));
    // Reads and parses one part of the archive; a part that is absent, short or malformed gives
    // false. `index` receives the part's place in the archive for callers that mean to replace it.
    const auto read = [zip](const QString& name, pugi::xml_document& doc, zip_uint64_t* index) {
        const QByteArray entry = name.toUtf8();
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(zip, entry.constData(), 0, &stat) != 0)
            return false;
        QByteArray xml(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(zip, stat.index, 0);
        const bool whole = file && zip_fread(file, xml.data(), stat.size) == zip_int64_t(stat.size);
        if (file)
            zip_fclose(file);
        if (index)
            *index = stat.index;
        return whole && doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_declaration);
    };
    // Throws after dropping the archive, so the code behind a call of it does not run on with a
    // half-read part.
    const auto give_up = [zip] {
        zip_discard(zip);
        fail(QStringLiteral("The workbook's pictures cannot be placed."));
    };
    for (size_t sheet = 0; sheet < anchors.size(); ++sheet) {
        if (anchors[sheet].empty())
            continue;
        pugi::xml_document rels;
        if (!read(QStringLiteral("xl/worksheets/_rels/sheet%1.xml.rels").arg(sheet + 1), rels, nullptr))
            give_up();
        QString target;
        // The drawing has to be looked up through the sheet's relationships, because drawings are
        // numbered apart from sheets: when just the third sheet has a picture, its drawing is
        // drawing1.xml.
        for (pugi::xml_node r : rels.child("Relationships").children("Relationship"))
            if (QString::fromUtf8(r.attribute("Type").value()).endsWith(QLatin1String("/drawing")))
                target = QString::fromUtf8(r.attribute("Target").value());
        if (!target.startsWith(QLatin1String("../drawings/")))
            give_up();
        pugi::xml_document drawing;
        zip_uint64_t index = 0;
        // Cutting the leading "../" and putting "xl/" in front turns the target, which is relative
        // to the worksheets folder, into the entry's name: "../drawings/drawing1.xml" becomes
        // "xl/drawings/drawing1.xml".
        if (!read(QStringLiteral("xl/") + target.mid(3), drawing, &index))
            give_up();
        size_t k = 0;
        for (pugi::xml_node anchor : drawing.child("xdr:wsDr").children("xdr:twoCellAnchor")) {
            if (k >= anchors[sheet].size())
                break;
            // Pairs anchors and pictures by position alone, which relies on the library writing
            // them in the order they were inserted.
            const PictureAnchor& a = anchors[sheet][k++];
            const auto set = [](pugi::xml_node corner, long long col, long long colOff, long long row, long long rowOff) {
                corner.child("xdr:col").text().set(col);
                corner.child("xdr:colOff").text().set(colOff);
                corner.child("xdr:row").text().set(row);
                corner.child("xdr:rowOff").text().set(rowOff);
            };
            set(anchor.child("xdr:from"), a.fromCol, a.fromColOff, a.fromRow, a.fromRowOff);
            set(anchor.child("xdr:to"), a.toCol, a.toColOff, a.toRow, a.toRowOff);
        }
        struct Writer : pugi::xml_writer
        {
            QByteArray out;
            void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
        } writer;
        drawing.save(writer, "", pugi::format_raw);
        // libzip frees the copy once the archive is closed.
        void* copy = malloc(size_t(writer.out.size()));
        memcpy(copy, writer.out.constData(), size_t(writer.out.size()));
        zip_source_t* source = zip_source_buffer(zip, copy, zip_uint64_t(writer.out.size()), 1);
        if (!source || zip_file_replace(zip, index, source, ZIP_FL_ENC_UTF_8) != 0) {
            if (source)
                zip_source_free(source);
            else
                free(copy);
            give_up();
        }
    }
    // The replaced drawings of all sheets are written here in one go; until then the file on disk
    // is unchanged.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        fail(QStringLiteral("The workbook's pictures cannot be placed."));
    }
}

}  // namespace

void Workbook::saveAs(const QString& path)
{
    write(path, false);
}

void Workbook::close(const QString& path)
{
    // Tested here because write() lets a releasing call through even when closed_ is set.
    if (closed_)
        fail(QStringLiteral("The workbook has been closed."));
    // Closed whatever happens: the cells may be gone half-way.
    closed_ = true;
    write(path, true);
}

namespace {

// The number after `key` (as in `<dimension ref="A1:K20000"` or `<row r="7"`)
// at `at` in the text: the row of the reference's last cell; -1 when the
// text there is not complete.
qint64 rowAfter(const QByteArray& text, qsizetype at)
{
    // The text at `at` has to be the attribute's value just after its opening quote. Without a
    // closing quote the value was cut off by the end of the data read so far.
    const qsizetype quote = text.indexOf('"', at);
    if (quote < 0)
        return -1;
    QByteArray ref = text.mid(at, quote - at);
    // Keeps the part after the colon, or the whole value when there is none: "A1:K20000" leaves
    // "K20000", whose five trailing digits give 20000, and "7" gives 7.
    ref = ref.mid(ref.lastIndexOf(':') + 1);
    qsizetype digits = 0;
    while (digits < ref.size() && std::isdigit(uchar(ref.at(ref.size() - 1 - digits))))
        ++digits;
    return digits > 0 ? ref.right(digits).toLongLong() : -1;
}

// Why the workbook just written is not whole, "" when it is: its zip
// directory and every part's checksum are sound (each part read to its
// end), and each sheet's rows run whole to the last row its dimension names
// and end as a sheet ends. libxlsxwriter does not report a failed write of
// the temporary data a sheet's rows go through, so the file itself is read
// back; the sheets are scanned, not parsed, so that a large report pays
// little for it.
QString workbookFault(const QString& path)
{
    int zipError = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    if (!zip)
        return QStringLiteral("its contents are incomplete");
    QString fault;
    std::vector<char> buffer(1 << 16);
    const zip_int64_t entries = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < entries && fault.isEmpty(); ++i) {
        const QString name = QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0));
        // The relationship parts lie under the same folder but end in .rels, so they are not taken
        // for sheets.
        const bool sheet = name.startsWith(QLatin1String("xl/worksheets/")) && name.endsWith(QLatin1String(".xml"));
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!file) {
            fault = QStringLiteral("its part %1 cannot be read").arg(name);
            break;
        }
        // The start (for the dimension), the last row begun and the end.
        QByteArray head;
        QByteArray tail;
        QByteArray beforeEnd;  // what stands before the end of the rows
        bool ended = false;
        qint64 lastRow = 0;
        for (;;) {
            // Each part is read to its end, even one that is not a sheet, because libzip compares
            // the checksum when the end is reached and reports a mismatch as a negative count.
            const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
            if (n < 0) {
                fault = QStringLiteral("its part %1 is damaged").arg(name);
                break;
            }
            if (n == 0)
                break;
            if (!sheet)
                continue;
            // Wraps the buffer without copying, so the chunk is good until the next read; head and
            // seen take copies of what they need.
            const QByteArray chunk = QByteArray::fromRawData(buffer.data(), qsizetype(n));
            if (head.size() < 4096)
                head += chunk.left(4096 - head.size());
            // A row's start may lie across two reads: the end of the one
            // before goes with this one.
            const QByteArray seen = tail + chunk;
            const qsizetype row = seen.lastIndexOf("<row r=\"");
            if (row >= 0) {
                // 8 is the length of the searched text, which puts the position on the number. A
                // number cut off by the end of the chunk gives -1 and leaves lastRow alone; the 64
                // bytes kept in tail bring it back with the next read.
                const qint64 r = rowAfter(seen, row + 8);
                if (r > 0)
                    lastRow = r;
            }
            const qsizetype dataEnd = seen.indexOf("</sheetData>");
            if (dataEnd >= 0 && !ended) {
                ended = true;
                // Sixteen bytes are enough to recognise each of the endings tested below, the
                // longest being "<sheetData>" with eleven.
                beforeEnd = seen.left(dataEnd).right(16);
            }
            tail = seen.right(64);
        }
        zip_fclose(file);
        if (!fault.isEmpty() || !sheet)
            continue;
        const qsizetype dimension = head.indexOf("<dimension ref=\"");
        const qint64 dimensionRow = dimension >= 0 ? rowAfter(head, dimension + 16) : -1;
        // With rows, the row data must close straight after a finished row, either "</row>" or a
        // row without cells ending in "/>". Without rows, the element is either self-closing, so
        // that no end tag was seen, or opened and closed at once.
        const bool rowsWhole = lastRow > 0 ? ended && (beforeEnd.endsWith("</row>") || beforeEnd.endsWith("/>"))
                                           : !ended || beforeEnd.endsWith("<sheetData>");
        // A dimension of A1:K20000 whose last row found is 19990 is reported as cut short. A sheet
        // without rows may name row 1 at most, and a dimension that cannot be read counts as a
        // fault.
        if (!tail.trimmed().endsWith("</worksheet>") || !rowsWhole || dimensionRow < 0
            || (lastRow > 0 ? lastRow != dimensionRow : dimensionRow > 1))
            fault = QStringLiteral("its sheet %1 is cut short").arg(name);
    }
    zip_discard(zip);
    return fault;
}

// A folder held open while a workbook is written into it: the temporary
// file is reached through the folder itself, so that it is written, checked
// and removed where it is even when the folder is moved meanwhile.
class HeldFolder
{
public:
    explicit HeldFolder(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    // A name still set means the file was not moved to its target, so each failure in
    // Workbook::write removes the temporary file by unwinding. The unlink needs the descriptor and
    // so comes before the close.
    ~HeldFolder()
    {
        if (!name_.isEmpty())
            ::unlinkat(fd_, QFile::encodeName(name_).constData(), 0);
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor and remove the same file a second time.
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    bool valid() const { return fd_ >= 0; }
    // A new hidden file in the folder; "" with errno set when none can be made.
    bool makeTemporary()
    {
        // A name already taken leads to another random one, up to 16 times; other errors end the
        // search at once, with errno left for the caller's message.
        for (int attempt = 0; attempt < 16; ++attempt) {
            const QString name = QStringLiteral(".zavora-%1.xlsx")
                                     .arg(QString::number(QRandomGenerator::global()->generate64(), 36));
            const int fd = ::openat(fd_, QFile::encodeName(name).constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            // The file is created to claim the name, O_EXCL making sure it is a new one; the
            // library opens it again by path.
            if (fd >= 0) {
                ::close(fd);
                name_ = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }
    // The temporary file's path through the held folder.
    QString path() const { return QStringLiteral("/proc/self/fd/%1/%2").arg(fd_).arg(name_); }
    // The temporary file renamed to the target; it is then no longer removed.
    bool moveTo(const QString& target)
    {
        if (::renameat(fd_, QFile::encodeName(name_).constData(), AT_FDCWD, QFile::encodeName(target).constData())
            != 0)
            return false;
        // With the name cleared the destructor has nothing left to remove.
        name_.clear();
        return true;
    }

private:
    int fd_;
    QString name_;
};

}  // namespace

void Workbook::write(const QString& path, bool release)
{
    // close() sets closed_ before it calls with `release`, so that call must pass; a plain save of
    // a closed workbook is refused.
    if (closed_ && !release)
        fail(QStringLiteral("The workbook has been closed."));
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        fail(QStringLiteral("The folder \"%1\" does not exist.").arg(folder));
    // Written beside the target and renamed over it when complete and
    // checked whole.
    HeldFolder held(folder);
    if (!held.valid() || !held.makeTemporary())
        fail(QStringLiteral("The folder \"%1\" cannot be written: %2")
                 .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    // Resolves through the descriptor that `held` keeps open, so the path is good in this process
    // and for as long as that object lives.
    const QString temp = held.path();

    const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    // In this mode the rows go through temporary files in tmpdir, not in the target's folder, so
    // both places need room for a large report.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(temp).constData(), &options);
    if (!book)
        fail(QStringLiteral("The workbook cannot be started."));
    // One cache for the whole book, so that a style used on several sheets becomes one format.
    FormatCache formats(book, styles_);
    std::vector<std::vector<PictureAnchor>> anchors;
    bool pictures = false;
    try {
        for (const auto& sheet : sheets_) {
            // Found before the rows' heights may be let go.
            anchors.push_back(pictureAnchors(*sheet->d));
            pictures = pictures || !anchors.back().empty();
            lxw_worksheet* ws = workbook_add_worksheet(book, sheet->d->name.toUtf8().constData());
            if (!ws)
                fail(QStringLiteral("The sheet \"%1\" cannot be added.").arg(sheet->d->name));
            SheetWriter(*sheet, ws, formats, styles_, release).write();
            if (sheet.get() == active_)
                worksheet_activate(ws);
        }
    } catch (...) {
        // Frees the book without finishing the file; the temporary file goes when `held` is
        // destroyed.
        lxw_workbook_free(book);
        throw;
    }
    // Frees the book whether or not it succeeds, so the error path below must not free it again.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        fail(QStringLiteral("The workbook \"%1\" cannot be written: %2").arg(path, lxwMessage(error)));
    // Skipped when no quoted text was written, which saves reopening and rewriting the archive.
    if (!formats.quotedXfs().empty())
        addQuotePrefixes(temp, formats.quotedXfs());
    if (pictures)
        placePictures(temp, anchors);
    // Checked after both patches, so that the test covers the file as it will be moved.
    const QString fault = workbookFault(temp);
    if (!fault.isEmpty())
        fail(QStringLiteral("The workbook \"%1\" could not be written whole (%2): the disk or the temporary folder "
                            "may be full.")
                 .arg(path, fault));
    // The last step: up to here a workbook already at the target is untouched, and an earlier
    // failure leaves it as it was.
    if (!held.moveTo(path))
        fail(QStringLiteral("The workbook \"%1\" cannot be written: %2")
                 .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

}  // namespace zav::excel
