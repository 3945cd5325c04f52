#pragma once

#include "core/RegisterLoader.h"
#include "platform/ui/GridModel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A register grid described once: its columns (the name that grid layouts
// and sort texts store, caption, width, visibility, the ORDER BY texts of a
// header click, whether the text search reads it, how its cell is read from
// the register's query), its key column, its default display order and the
// SQL its sort texts may name. The grid's columns, the header-click sort
// texts, the loader's ORDER BY and the grid's rows come from it. Each
// register owns its description; core knows none.
namespace zav {

// The sort text of the loaders' own order.
inline const QString kDefaultSortOrder = QStringLiteral("DEFAULT");

struct RegisterColumn
{
    QString name;
    QString caption;
    int widthTwips = 3200;
    bool hidden = false;
    bool centred = false;
    // The sort texts a header click stores, ascending and descending; empty:
    // the column does not sort.
    QString sortAscending;
    QString sortDescending;
    bool searched = false;  // the panel's text search reads it
    bool rightAligned = false;
    bool checkBox = false;  // "True" or a non-zero number shows ticked
    // The column's own back and text colours; invalid: the grid's.
    QColor backColor = QColor();
    QColor textColor = QColor();
    // The column's cell reader for an opened query (it looks its fields up
    // once); none: the cell reads "".
    std::function<RowCell(const db::Recordset& rs)> cell = {};

    // Sorts on `key` both ways, `then` (another key with its direction)
    // deciding between equal keys unless empty; a column without a key does
    // not sort.
    void setSortKey(const QString& key, const QString& then = QString());
};

// A row of a register's table of columns: name, caption, width in twips,
// hidden, centred, and the sort key of a header click ("" = none), which the
// register's tie-break key follows unless `alone`.
struct ColumnDesign
{
    const char* name;
    const char* caption;
    int width;
    bool hidden = false;
    bool centred = false;
    const char* sortKey = "";
    bool alone = false;
};

// The column of a design, its sort key followed by `then` unless alone.
RegisterColumn DesignedColumn(const ColumnDesign& design, const QString& then = QString());

// A sort held as column and direction; column -1 is the loader's own order
// ("DEFAULT").
struct RegisterSort
{
    int column = -1;
    bool descending = false;
    bool operator==(const RegisterSort&) const = default;
};

struct RegisterDescription
{
    QList<RegisterColumn> columns;
    QString keyColumn;          // the id a reload chooses again
    QStringList displayOrder;   // left to right without a stored layout; the others follow
    QString layoutName;         // the per-user stored layout
    // The names a sort text may hold and the SQL they sort by; a sort text
    // naming anything else loads in the default order.
    QList<SortColumn> sortColumns;

    int columnIndex(const QString& name) const;  // -1 when none (case-insensitive)
    QStringList columnNames() const;
    QStringList searchedColumns() const;
    QList<ui::GridColumn> gridColumns() const;

    // The sort a stored text stands for: the column whose ascending or
    // descending text it is (exactly, ignoring case); -1 for "DEFAULT", ""
    // and any other text.
    RegisterSort readSort(const QString& sortText) const;
    // The text stored for a sort; "DEFAULT" for the loader's own order.
    QString sortText(const RegisterSort& sort) const;
    // A header click: the column's ascending sort when the current text is
    // exactly its descending one or "DEFAULT", else its descending one (so
    // a first click after another column's order sorts descending);
    // "DEFAULT" for a column that does not sort.
    QString clickedSortText(const QString& currentText, int columnIndex) const;
    // The column a sort text orders by, with its direction in `order`; -1
    // for "DEFAULT" and texts no column's header sorts by.
    int sortedColumn(const QString& sortText, Qt::SortOrder& order) const;
    // The ORDER BY list of a sort text (BuildOrderBy over sortColumns).
    QString orderBy(const QString& sortText, const QString& defaultOrder, const db::SqlDialect& dialect) const;
    // The cells of the query's rows, one per column in column order.
    QList<RowCell> rowCells(const db::Recordset& rs) const;
};

// Makes the query's rows the rows of a grid with the description's columns
// (their text made only for the cells shown) and gives the row of keyID as
// FillGridRows does.
int FillGridRows(ui::GridModel& model, std::unique_ptr<db::Recordset> rs, const RegisterDescription& description,
                 qint64 keyID);

}  // namespace zav
