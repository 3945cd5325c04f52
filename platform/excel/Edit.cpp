// Sorting the rows of a range and copying formats from one range to another:
// both take the formats cells have at that moment along with them.
#include "platform/excel/Resolver.h"
#include "platform/excel/SheetData.h"
#include "platform/excel/Workbook.h"

#include <QCollator>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace zav::excel {

namespace {

// Runs of one format along a row: first column, last column, style.
struct Run
{
    int firstCol;
    int lastCol;
    int style;
    friend bool operator==(const Run&, const Run&) = default;
};
using Runs = std::vector<Run>;

// The formats of every row of an area, as they stand now.
std::vector<Runs> rowFormats(const SheetData& d, StyleTable& styles, const Area& area)
{
    // One entry for each row of the area, indexed from its first row. The rows of a band share
    // their formats, so the runs are built once and copied to each.
    std::vector<Runs> rows(static_cast<size_t>(area.rowCount()));
    Resolver resolver(d, styles);
    resolver.forEachBand(area, [&](int first, int last, const std::vector<Segment>& segments) {
        Runs runs;
        for (const Segment& s : segments) {
            const int style = s.style;
            // Neighbouring segments of one style are joined, so that rows with the same look
            // compare equal in placeFormats however they were segmented.
            if (!runs.empty() && runs.back().style == style)
                runs.back().lastCol = s.lastCol;
            else
                runs.push_back({s.firstCol, s.lastCol, style});
        }
        for (int r = first; r <= last; ++r)
            rows[size_t(r - area.firstRow)] = runs;
    });
    return rows;
}

// Sets whole formats on rows, one call per block of rows with the same runs.
void placeFormats(SheetData& d, int firstRow, const std::vector<const Runs*>& rows, int colShift)
{
    // Index of the first op added for the current block of rows; the ops from there to the end of
    // d.ops belong to that block.
    size_t start = d.ops.size();
    const Runs* previous = nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = firstRow + int(i);
        const Runs* runs = rows[i];
        // A null entry leaves the row as it is. It also ends the block, since stretching the ops
        // across this row would format it too.
        if (!runs) {
            previous = nullptr;
            continue;
        }
        // The same runs as the row above: the ops already added are stretched down by one row
        // instead of adding new ones.
        if (previous && *previous == *runs) {
            for (size_t k = start; k < d.ops.size(); ++k)
                d.ops[k].area.lastRow = row;
            continue;
        }
        start = d.ops.size();
        for (const Run& run : *runs)
            d.addOp({row, run.firstCol + colShift, row, run.lastCol + colShift}, Prop::Snapshot, run.style);
        previous = runs;
    }
}

// Sort classes as Excel orders them: numbers, texts, booleans, empty last.
enum class Rank { Number = 0, Text = 1, Boolean = 2, Empty = 3 };

// What one row is sorted by, read from its cell in the key column. A default key ranks as empty.
struct Key
{
    Rank rank = Rank::Empty;
    double number = 0;
    QString text;
};

Key keyOf(const SheetData& d, const Cell* cell)
{
    Key key;
    if (!cell)
        return key;
    switch (cell->kind) {
    case ValueKind::Empty:
        break;
    case ValueKind::Number:
    case ValueKind::FormulaNumber:
        key.rank = Rank::Number;
        key.number = cell->number;
        break;
    case ValueKind::Boolean:
        key.rank = Rank::Boolean;
        key.number = cell->number;
        break;
    case ValueKind::Text:
    case ValueKind::FormulaText:
        // Text place 0 is the empty text, so a cell holding it sorts last together with the
        // missing cells.
        key.rank = cell->text == 0 ? Rank::Empty : Rank::Text;
        key.text = d.texts.text(cell->text);
        break;
    }
    return key;
}

bool isText(const Cell* cell)
{
    return cell && cell->hasText() && cell->text != 0;
}

bool isNumber(const Cell* cell)
{
    return cell && (cell->kind == ValueKind::Number || cell->kind == ValueKind::FormulaNumber);
}

// xlGuess: the first row is taken for a heading when it holds only texts and
// the row below holds a number or date under one of them.
bool looksLikeHeading(const SheetData& d, const Area& area)
{
    if (area.rowCount() < 2)
        return false;
    bool anyText = false;
    bool numberBelowText = false;
    for (int c = area.firstCol; c <= area.lastCol; ++c) {
        const Cell* top = d.find(area.firstRow, c);
        // Blank cells neither make nor spoil a heading; any other cell that is no text rules it
        // out at once.
        if (!top || top->kind == ValueKind::Empty)
            continue;
        if (!isText(top))
            return false;
        anyText = true;
        if (isNumber(d.find(area.firstRow + 1, c)))
            numberBelowText = true;
    }
    return anyText && numberBelowText;
}

// Cuts an area that spans all rows or all columns down to what the sheet stores, so that sorting
// "C:C" on a sheet with 40 stored rows handles 40 rows and not 1048576. Other areas come back
// unchanged.
Area usedPart(const SheetData& d, Area area)
{
    // An empty sheet would give -1 here; the first row is the lower limit, so the area keeps at
    // least one row.
    if (area.spansAllRows())
        area.lastRow = std::max(area.firstRow, int(d.rows.size()) - 1);
    if (area.spansAllColumns()) {
        int last = area.firstCol;
        // The cells of a row are kept in column order, so the last one gives the row's width.
        for (int r = area.firstRow; r <= area.lastRow && r < int(d.rows.size()); ++r)
            if (!d.rows[size_t(r)].empty())
                last = std::max(last, d.rows[size_t(r)].back().col);
        area.lastCol = last;
    }
    return area;
}

// A formula's relative references moved by rows and columns; a reference
// pushed off the sheet becomes #REF!.
QString shiftFormula(const QString& formula, int rows, int cols)
{
    if (rows == 0 && cols == 0)
        return formula;
    // The letters and digits must stand alone: the checks on both sides keep the pattern from
    // matching inside a longer name or on a function such as LOG10(.
    static const QRegularExpression ref(
        QStringLiteral("(?<![A-Za-z0-9_.$!])(\\$?)([A-Za-z]{1,3})(\\$?)(\\d{1,7})(?![A-Za-z0-9_(])"));
    QString out;
    qsizetype i = 0;
    while (i < formula.size()) {
        if (formula.at(i) == QLatin1Char('"')) {
            // A text inside the formula, with "" for a quote.
            qsizetype j = i + 1;
            while (j < formula.size()) {
                if (formula.at(j) == QLatin1Char('"')) {
                    if (j + 1 < formula.size() && formula.at(j + 1) == QLatin1Char('"')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Texts are copied untouched, quotes included, so "A1" inside quotes is not taken for
            // a reference. Without a closing quote, the rest of the formula is copied and the loop
            // ends.
            out += formula.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        qsizetype next = formula.indexOf(QLatin1Char('"'), i);
        if (next < 0)
            next = formula.size();
        const QString part = formula.mid(i, next - i);
        qsizetype done = 0;
        QRegularExpressionMatchIterator it = ref.globalMatch(part);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            int col = columnNumber(m.captured(2));
            int row = m.captured(4).toInt() - 1;
            // Letters past the last column, as in XFE1, are no reference. As done stays where it
            // is, they are copied along with the text that follows.
            if (col < 0)
                continue;
            out += part.mid(done, m.capturedStart() - done);
            // A part marked with '$' is absolute and stays. Moved by two rows and one column, A1
            // becomes B3, $A1 becomes $A3 and $A$1 is unchanged.
            if (m.captured(1).isEmpty())
                col += cols;
            if (m.captured(3).isEmpty())
                row += rows;
            if (col < 0 || col >= kMaxColumns || row < 0 || row >= kMaxRows)
                out += QStringLiteral("#REF!");
            else
                out += m.captured(1) + columnName(col) + m.captured(3) + QString::number(row + 1);
            done = m.capturedEnd();
        }
        out += part.mid(done);
        i = next;
    }
    return out;
}

}  // namespace

// Sorts by working out a new order of the rows from the key column, then moving first the formats
// and then the cells into that order. All refusals come before the first change, so a failed call
// leaves the sheet as it was.
void Range::sort(const Range& key, SortOrder order, SortHeader header, bool matchCase) const
{
    sheet_->checkAlive();
    if (key.sheet_ != sheet_)
        fail(QStringLiteral("The sort key lies on another sheet."));
    if (areas_.size() != 1 || key.areas_.size() != 1)
        fail(QStringLiteral("Only one block of cells is sorted at a time."));
    SheetData& d = *sheet_->d;
    Area area = usedPart(d, areas_.front());
    const Area& keyArea = key.areas_.front();
    // Only the column of the key counts; its rows are not looked at.
    if (keyArea.firstCol != keyArea.lastCol || keyArea.firstCol < area.firstCol || keyArea.firstCol > area.lastCol)
        fail(QStringLiteral("The sort key is one column of the sorted block."));
    for (const Area& m : d.merges)
        if (m.intersects(area))
            fail(QStringLiteral("Merged cells cannot be sorted."));
    const bool hasHeading = header == SortHeader::Yes || (header == SortHeader::Guess && looksLikeHeading(d, area));
    // The heading leaves the area here, so keys, formats and cells below all start at the first
    // data row.
    if (hasHeading)
        ++area.firstRow;
    const int count = area.rowCount();
    if (count < 2)
        return;
    const int keyCol = keyArea.firstCol;

    std::vector<Key> keys(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        keys[size_t(i)] = keyOf(d, d.find(area.firstRow + i, keyCol));
    QCollator collator;
    collator.setCaseSensitivity(matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    collator.setNumericMode(false);
    const bool descending = order == SortOrder::Descending;
    // perm[i] is the old offset of the row that ends up at offset i. Keys 30, 10, 20 in ascending
    // order give perm = 1, 2, 0.
    std::vector<int> perm(static_cast<size_t>(count));
    std::iota(perm.begin(), perm.end(), 0);
    // The sort is stable and equal keys compare as equal in both directions, so rows with the same
    // key keep their order when descending too.
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        const Key& x = keys[size_t(a)];
        const Key& y = keys[size_t(b)];
        // Empty keys stay last in either order.
        if ((x.rank == Rank::Empty) != (y.rank == Rank::Empty))
            return y.rank == Rank::Empty;
        // Descending turns the classes round as well: booleans, texts, numbers, then the empty
        // ones.
        if (x.rank != y.rank)
            return descending ? x.rank > y.rank : x.rank < y.rank;
        int cmp = 0;
        if (x.rank == Rank::Text)
            cmp = collator.compare(x.text, y.text);
        else if (x.number != y.number)
            cmp = x.number < y.number ? -1 : 1;
        return descending ? cmp > 0 : cmp < 0;
    });
    bool moved = false;
    for (int i = 0; i < count; ++i)
        moved = moved || perm[size_t(i)] != i;
    // Rows already in order leave the sheet without new format ops.
    if (!moved)
        return;

    // The formats move first, as they stand before the cells move.
    StyleTable& styles = sheet_->workbook().styles();
    // A complete copy, needed because the ops added below would change what the resolver finds for
    // rows still to be read. It must outlive placed, which points into it.
    const std::vector<Runs> formats = rowFormats(d, styles, area);
    std::vector<const Runs*> placed(size_t(count), nullptr);
    // Only rows whose new formats differ from those already there get an entry; the others stay
    // null and cost no op.
    for (int i = 0; i < count; ++i)
        if (!(formats[size_t(perm[size_t(i)])] == formats[size_t(i)]))
            placed[size_t(i)] = &formats[size_t(perm[size_t(i)])];
    placeFormats(d, area.firstRow, placed, 0);

    // Then the cells of the block, row by row.
    d.texts.useAll(area.lastRow);
    // All cells are lifted out before any is put back, since a row may be needed again after its
    // place has been filled. They keep pointing at the same stored texts; the useAll call above
    // keeps the text blocks from being released before the last sorted row, as a text may now be
    // used further down.
    std::vector<std::vector<Cell>> taken(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int r = area.firstRow + i;
        if (r >= int(d.rows.size()))
            continue;
        RowCells& cells = d.rows[size_t(r)];
        // The searches rely on the column order within a row. They pick out the cells from
        // firstCol to lastCol; cells on either side of the block stay in their row.
        auto from = std::lower_bound(cells.begin(), cells.end(), area.firstCol,
                                     [](const Cell& c, int col) { return c.col < col; });
        auto to = std::lower_bound(from, cells.end(), area.lastCol + 1,
                                   [](const Cell& c, int col) { return c.col < col; });
        std::move(from, to, std::back_inserter(taken[size_t(i)]));
        cells.erase(from, to);
    }
    for (int i = 0; i < count; ++i) {
        std::vector<Cell>& source = taken[size_t(perm[size_t(i)])];
        if (source.empty())
            continue;
        const int r = area.firstRow + i;
        if (r >= int(d.rows.size()))
            d.rows.resize(size_t(r) + 1);
        RowCells& cells = d.rows[size_t(r)];
        // The block's own cells are gone, so this is the gap between the cells left and right of
        // it. Inserting there keeps the row in column order, which find and later searches need.
        auto at = std::lower_bound(cells.begin(), cells.end(), area.firstCol,
                                   [](const Cell& c, int col) { return c.col < col; });
        cells.insert(at, std::make_move_iterator(source.begin()), std::make_move_iterator(source.end()));
    }
}

void Range::copyFormatsTo(const Range& target) const
{
    sheet_->checkAlive();
    target.sheet_->checkAlive();
    if (target.sheet_ != sheet_)
        fail(QStringLiteral("Formats are copied within one sheet."));
    if (areas_.size() != 1)
        fail(QStringLiteral("Formats are copied from one block of cells."));
    SheetData& d = *sheet_->d;
    const Area source = areas_.front();
    // Only the first block of the target is used.
    const Area& anchor = target.areas_.front();
    // The target repeats the source as often as it holds it whole.
    int across = 1;
    int down = 1;
    // A source of 2 by 3 cells fills a target of 6 by 3 three times downwards. A target of 5 by 3
    // is no whole multiple, so it gets one copy at its top left cell, as does a single target
    // cell.
    if (anchor.rowCount() % source.rowCount() == 0 && anchor.columnCount() % source.columnCount() == 0) {
        down = anchor.rowCount() / source.rowCount();
        across = anchor.columnCount() / source.columnCount();
    }
    // Checked before anything changes. A copy may reach beyond the target when the source is
    // larger, so the source's size decides here.
    if (anchor.firstRow + down * source.rowCount() > kMaxRows
        || anchor.firstCol + across * source.columnCount() > kMaxColumns)
        fail(QStringLiteral("The formats do not fit on the sheet there."));

    StyleTable& styles = sheet_->workbook().styles();
    std::vector<Area> tiles;
    for (int i = 0; i < down; ++i)
        for (int j = 0; j < across; ++j)
            tiles.push_back({anchor.firstRow + i * source.rowCount(), anchor.firstCol + j * source.columnCount(),
                             anchor.firstRow + (i + 1) * source.rowCount() - 1,
                             anchor.firstCol + (j + 1) * source.columnCount() - 1});

    // Cell formats, in blocks of rows with the same runs.
    std::vector<std::pair<Area, int>> blocks;  // source block and style
    Resolver resolver(d, styles);
    // The source is read in full before the first op is added, so a target overlapping the source
    // does not pick up formats just placed.
    resolver.forEachBand(source, [&](int first, int last, const std::vector<Segment>& segments) {
        for (const Segment& s : segments) {
            const int style = s.style;
            // Joins segments side by side only within one band; the first row tells whether the
            // last block belongs to this band.
            if (!blocks.empty() && blocks.back().second == style && blocks.back().first.firstRow == first
                && blocks.back().first.lastCol + 1 == s.firstCol)
                blocks.back().first.lastCol = s.lastCol;
            else
                blocks.push_back({Area{first, s.firstCol, last, s.lastCol}, style});
        }
    });
    for (const Area& tile : tiles) {
        const int dr = tile.firstRow - source.firstRow;
        const int dc = tile.firstCol - source.firstCol;
        for (const auto& [block, style] : blocks)
            d.addOp({block.firstRow + dr, block.firstCol + dc, block.lastRow + dr, block.lastCol + dc},
                    Prop::Snapshot, style);
    }

    // Conditional formats: the target's own give way to the source's.
    const std::vector<Rule> before = d.rules;
    // The rules were saved in before, because this step may also cut pieces out of the source when
    // the two overlap.
    for (const Area& tile : tiles) {
        for (Rule& rule : d.rules) {
            // Read afresh for each tile, so the formula shifts of several tiles add up correctly.
            const Area origin = rule.areas.isEmpty() ? Area{} : rule.areas.front();
            QList<Area> rest;
            for (const Area& a : rule.areas)
                rest << subtractArea(a, tile);
            rule.areas = rest;
            // Formulas follow the first cell of the range that remains.
            if (!rest.isEmpty()) {
                // A rule on A1:A10 that loses A1:A4 now starts at A5, so dr = 4 and a formula A1>5
                // becomes A5>5. If the first cell stays, both shifts are 0 and the formulas do not
                // change.
                const int dr = rest.front().firstRow - origin.firstRow;
                const int dc = rest.front().firstCol - origin.firstCol;
                rule.formula1 = shiftFormula(rule.formula1, dr, dc);
                rule.formula2 = shiftFormula(rule.formula2, dr, dc);
            }
        }
    }
    std::erase_if(d.rules, [](const Rule& r) { return r.areas.isEmpty(); });
    for (const Rule& rule : before) {
        QList<Area> inside;
        // Only the part of the rule inside the source is carried over, clipped to it.
        for (const Area& a : rule.areas)
            if (a.intersects(source))
                inside << Area{std::max(a.firstRow, source.firstRow), std::max(a.firstCol, source.firstCol),
                               std::min(a.lastRow, source.lastRow), std::min(a.lastCol, source.lastCol)};
        if (inside.isEmpty())
            continue;
        const Area& origin = rule.areas.front();
        // Each tile gets a rule of its own with a new id, added after the rules that remain. The
        // loop runs over before, so the growing d.rules does not disturb it.
        for (const Area& tile : tiles) {
            const int dr = tile.firstRow - source.firstRow;
            const int dc = tile.firstCol - source.firstCol;
            Rule copy = rule;
            copy.id = d.nextRuleId++;
            copy.areas.clear();
            for (const Area& a : inside)
                copy.areas << Area{a.firstRow + dr, a.firstCol + dc, a.lastRow + dr, a.lastCol + dc};
            // Formulas are relative to the first cell of their range.
            const int fr = inside.front().firstRow - origin.firstRow + dr;
            // Both the clipping and the move count. A rule on A1:A10 with A1>5, copied from A3:A4
            // to C3:C4, has fr = 2 + 0 and fc = 0 + 2, giving C3>5.
            const int fc = inside.front().firstCol - origin.firstCol + dc;
            copy.formula1 = shiftFormula(rule.formula1, fr, fc);
            copy.formula2 = shiftFormula(rule.formula2, fr, fc);
            d.rules.push_back(copy);
        }
    }
}

}  // namespace zav::excel
