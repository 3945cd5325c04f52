#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include <memory>

namespace zav::ui {

// Rows that stay as their source holds them (a query's values as read) and
// become cell texts only when a cell is asked for, so that a large load
// costs no text per cell that is never shown.
class GridRowSource
{
public:
    virtual ~GridRowSource() = default;
    virtual int rowCount() const = 0;
    // The text of a cell; column is the grid's.
    virtual QString cell(int row, int column) const = 0;
};

// One column of a grid, combo or drop-down, as its form designs it.
struct GridColumn
{
    QString name;     // the key callers address the column by (case-insensitive)
    QString caption;  // header text
    int widthTwips = 1440;
    bool hidden = false;
    bool checkBox = false;  // "True" or a number other than 0 shows checked
    bool locked = false;    // never edited, whatever the grid allows
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The column's own colours as designed; invalid: the grid's. A cell's
    // style set paints over the back colour.
    QColor backColor = QColor();
    QColor textColor = QColor();
    // Not empty: a value must be given; the header marks the caption as the
    // forms mark a required box and its tool tip says when.
    QString required = QString();
};

// Rows of texts for the data controls, filled the way the program's list rows
// come: one TAB-separated text per row, the id first. A row is kept as the
// text it came in and its cells are cut out when asked for, so a large fill
// costs one shared list and no per-cell storage. A row with fewer fields than
// there are columns reads "" in the missing cells.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit GridModel(QObject* parent = nullptr);

    // Columns. Setting them keeps the rows.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }
    const GridColumn& column(int index) const { return columns_.at(index); }
    int columnIndex(const QString& name) const;  // -1 when no column has the name
    int columnIndex(QLatin1StringView name) const;
    QString columnName(int index) const;
    void setColumnCaption(int index, const QString& caption);
    void setColumnLocked(int index, bool locked);
    void setColumnCheckBox(int index, bool checkBox);
    void setColumnAlignment(int index, Qt::Alignment alignment);
    void setColumnHidden(int index, bool hidden);  // the design flag; views apply it
    void setColumnWidthTwips(int index, int twips);  // the design width

    // Rows.
    void addItem(const QString& row);
    void addItems(const QStringList& rows);  // one insertion for all
    void setRows(QStringList rows);          // replaces all rows with one reset
    // Replaces all rows with those of a source (one reset). Reads go to the
    // source; the first change of a row turns every row into its text.
    void setSource(std::unique_ptr<GridRowSource> source);
    void removeItem(int row);
    void removeAll();
    int count() const { return source_ ? source_->rowCount() : static_cast<int>(rows_.size()); }
    QString rowText(int row) const;
    const QStringList& rowTexts() const;

    // The rows as they were filled (addItem, addItems, setRows), before any
    // cell was set through setCell or a view, so that a saver can write only
    // the rows and cells the user changed. Another user may have changed the
    // stored rows since; writing back the rest would undo that.
    const QStringList& loadedRowTexts() const { return loaded_; }
    QString loadedCell(int row, const QString& columnName) const;
    bool rowChanged(int row) const;
    bool cellChanged(int row, const QString& columnName) const;

    // Cells; out-of-range rows and unknown columns read "". setCell turns TAB
    // characters into blanks, which would otherwise split the cell, and gives
    // false for a row or column that does not exist.
    QString cell(int row, int column) const;
    QString cell(int row, const QString& columnName) const;
    QString cell(int row, QLatin1StringView columnName) const;
    // The cells of one row at the given columns, in their order, read in
    // one pass over the row: what cell() gives for each.
    QStringList rowCells(int row, const QList<int>& columns) const;
    bool setCell(int row, int column, const QString& text);
    bool setCell(int row, const QString& columnName, const QString& text);
    // A cell stored by other means meanwhile (a file installed for the row):
    // set as shown and as loaded, so that it counts as no edit of the user.
    bool setStoredCell(int row, const QString& columnName, const QString& text);

    // The first row from `from` on whose cell equals `key`; numbers are also
    // equal when their values are ("7" and "7.0"). -1 when none.
    int findRow(int column, const QString& key, int from = 0) const;

    // A check of what a view is about to store in a cell (optional): false
    // keeps the cell as it was.
    using EditCheck = std::function<bool(int row, int column, const QString& text)>;
    void setEditCheck(EditCheck check) { editCheck_ = std::move(check); }

    // Editing from views: the grid-wide switch (on by default, as in the grid
    // suite; DataCombo and DataDropDown switch it off); locked columns never
    // edit.
    void setAllowUpdate(bool allow);
    bool allowUpdate() const { return allowUpdate_; }
    bool isEditable(int column) const;

    // Style sets, as the grid suite names its cell colours: a name and a back
    // colour. Defining a name again replaces its colour. The styler gives a
    // cell the name of its style set ("" for none) whenever the cell is
    // drawn, as the suite's row-loaded event does; a name not defined colours
    // nothing.
    using CellStyler = std::function<QString(const GridModel& model, int row, int column)>;
    void setStyleSet(const QString& name, const QColor& backColor);
    QColor styleSetColor(const QString& name) const;  // invalid when not defined
    void setCellStyler(CellStyler styler);
    // The cell's style set ("" for none) and its back colour: the style set's,
    // else the column's (invalid for none).
    QString cellStyleSet(int row, int column) const;
    QColor cellBackColor(int row, int column) const;

    // The column the rows are sorted by, whose caption the header shows
    // after an arrow of the order (-1: none).
    void setSortArrow(int column, Qt::SortOrder order);
    int sortArrowColumn() const { return sortColumn_; }
    Qt::SortOrder sortArrowOrder() const { return sortOrder_; }

    static bool isCheckedText(QStringView text);
    static QString checkText(bool checked) { return checked ? QStringLiteral("-1") : QStringLiteral("0"); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A cell changed through a view (typing, a check box, a drop-down); not
    // emitted for setCell.
    void cellEdited(int row, int column);

private:
    void columnChanged(int index);
    QString text(int row, int column) const;
    // Turns the source's rows into row texts and drops the source.
    void materialize() const;

    QList<GridColumn> columns_;
    mutable QStringList rows_;
    mutable QStringList loaded_;  // rows_ as filled; implicitly shared until a cell changes
    mutable std::unique_ptr<GridRowSource> source_;
    // Cells set while the rows come from their source, by editKey.
    mutable QHash<qint64, QString> sourceEdits_;
    static qint64 editKey(int row, int column) { return qint64(row) << 16 | column; }
    bool allowUpdate_ = false;
    QHash<QString, QColor> styleSets_;
    CellStyler styler_;
    EditCheck editCheck_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace zav::ui
