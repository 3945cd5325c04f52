/*
 * Turns one table of column designs into what a register grid needs: its columns, its sort texts
 * and its row readers. A design becomes a column whose two sort texts are composed once; from then
 * on a sort travels as one of those texts, and the methods find its column by comparing whole
 * texts, not by parsing them. Results that run per column keep the order of the column list, so an
 * index means the same column throughout. Filling a grid binds the readers to the opened query and
 * then hands both to the loader.
 */
#include "core/RegisterDescription.h"

#include "platform/db/Recordset.h"

namespace zav {

namespace {

bool isDefaultText(const QString& text)
{
    // Blank text counts as the default order, as does "default" in any case.
    const QString t = text.trimmed();
    return t.isEmpty() || t.compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) == 0;
}

}  // namespace

RegisterColumn DesignedColumn(const ColumnDesign& design, const QString& then)
{
    RegisterColumn c;
    c.name = QLatin1String(design.name);
    c.caption = QLatin1String(design.caption);
    c.widthTwips = design.width;
    c.hidden = design.hidden;
    c.centred = design.centred;
    // A design marked alone drops the tie-break, which suits a key that needs no second one.
    c.setSortKey(QLatin1String(design.sortKey), design.alone ? QString() : then);
    return c;
}

void RegisterColumn::setSortKey(const QString& key, const QString& then)
{
    // Returns without clearing, so texts set by an earlier call stay.
    if (key.isEmpty())
        return;
    // Key "DateRaised" with then "SIRID DESC" gives "DateRaised, SIRID DESC" and "DateRaised DESC,
    // SIRID DESC": the tie-break keeps its own direction both ways. The key must be a single term,
    // since DESC would bind only to the last of several.
    const QString tail = then.isEmpty() ? QString() : QStringLiteral(", ") + then;
    sortAscending = key + tail;
    sortDescending = key + QStringLiteral(" DESC") + tail;
}

int RegisterDescription::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList RegisterDescription::columnNames() const
{
    QStringList names;
    names.reserve(columns.size());
    for (const RegisterColumn& c : columns)
        names << c.name;
    return names;
}

QStringList RegisterDescription::searchedColumns() const
{
    QStringList names;
    for (const RegisterColumn& c : columns)
        if (c.searched)
            names << c.name;
    return names;
}

QList<ui::GridColumn> RegisterDescription::gridColumns() const
{
    QList<ui::GridColumn> grid;
    grid.reserve(columns.size());
    for (const RegisterColumn& c : columns) {
        ui::GridColumn g;
        g.name = c.name;
        g.caption = c.caption;
        g.widthTwips = c.widthTwips;
        g.hidden = c.hidden;
        // Centred wins when a column is also marked right-aligned; with neither, the grid column's
        // default alignment stands.
        if (c.centred)
            g.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        else if (c.rightAligned)
            g.alignment = Qt::AlignRight | Qt::AlignVCenter;
        g.checkBox = c.checkBox;
        g.backColor = c.backColor;
        g.textColor = c.textColor;
        grid << g;
    }
    return grid;
}

RegisterSort RegisterDescription::readSort(const QString& sortText) const
{
    if (isDefaultText(sortText))
        return {};
    const QString text = sortText.trimmed();
    // The first match wins, so of two columns with the same sort texts the earlier one is
    // reported.
    for (int i = 0; i < columns.size(); ++i) {
        const RegisterColumn& c = columns[i];
        if (c.sortAscending.isEmpty())
            continue;
        if (c.sortDescending.compare(text, Qt::CaseInsensitive) == 0)
            return {i, true};
        if (c.sortAscending.compare(text, Qt::CaseInsensitive) == 0)
            return {i, false};
    }
    return {};
}

QString RegisterDescription::sortText(const RegisterSort& sort) const
{
    // Covers the -1 of a default RegisterSort as well as an index beyond the columns.
    if (sort.column < 0 || sort.column >= columns.size() || columns[sort.column].sortAscending.isEmpty())
        return QStringLiteral("DEFAULT");
    const RegisterColumn& c = columns[sort.column];
    return sort.descending ? c.sortDescending : c.sortAscending;
}

QString RegisterDescription::clickedSortText(const QString& currentText, int columnIndex) const
{
    if (columnIndex < 0 || columnIndex >= columns.size() || columns[columnIndex].sortAscending.isEmpty())
        return QStringLiteral("DEFAULT");
    // Compared exactly, as the stored texts were written.
    const RegisterColumn& c = columns[columnIndex];
    // From "DEFAULT" the clicks on one column give ascending, descending, ascending and so on. An
    // empty text or "default" in lower case is not taken as the default here and gives descending.
    if (currentText == c.sortDescending || currentText == QLatin1String("DEFAULT"))
        return c.sortAscending;
    return c.sortDescending;
}

int RegisterDescription::sortedColumn(const QString& sortText, Qt::SortOrder& order) const
{
    for (int c = 0; c < columns.size(); ++c) {
        // Without this skip an empty sort text would equal the empty text of a column that does
        // not sort. On a result of -1 the caller's order is left as it was.
        if (columns[c].sortAscending.isEmpty())
            continue;
        if (sortText == columns[c].sortAscending) {
            order = Qt::AscendingOrder;
            return c;
        }
        if (sortText == columns[c].sortDescending) {
            order = Qt::DescendingOrder;
            return c;
        }
    }
    return -1;
}

QString RegisterDescription::orderBy(const QString& sortText, const QString& defaultOrder,
                                     const db::SqlDialect& dialect) const
{
    // Only names listed in sortColumns can be sorted by, so a new sort key needs its entry there
    // too.
    return BuildOrderBy(sortText, sortColumns, defaultOrder, dialect);
}

QList<RowCell> RegisterDescription::rowCells(const db::Recordset& rs) const
{
    QList<RowCell> cells;
    cells.reserve(columns.size());
    // A column without a reader still gets an empty entry; leaving it out would shift the cells
    // after it to the wrong columns.
    for (const RegisterColumn& c : columns)
        cells << (c.cell ? c.cell(rs) : RowCell());
    return cells;
}

int FillGridRows(ui::GridModel& model, std::unique_ptr<db::Recordset> rs, const RegisterDescription& description,
                 qint64 keyID)
{
    // The readers are made in a statement of their own because the next call moves rs away, and
    // the order in which arguments are evaluated is not fixed. Moving the pointer leaves the
    // recordset at its address. A null rs gives no readers, and an unknown key column is passed on
    // as -1.
    QList<RowCell> cells = rs ? description.rowCells(*rs) : QList<RowCell>();
    return FillGridRows(model, std::move(rs), std::move(cells), description.columnIndex(description.keyColumn), keyID);
}

}  // namespace zav
