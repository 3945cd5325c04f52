#pragma once

#include "platform/ui/GridModel.h"

#include <QHash>
#include <QPointer>
#include <QTableView>

namespace zav::ui {

class DataDropDown;

// The program's data grid: a table over a GridModel of TAB-separated rows,
// addressed by column name. Widths are in twips, converted at the grid's
// logical DPI (pixels = twips * dpi / 1440, rounded; back the same way; a
// width set in twips reads back exactly while its pixel width is unchanged).
// Rows are selected whole; the header never sorts, it only reports clicks
// (headClick) so that the program can reload in its own order.
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DataGrid(const QString& objectName = QString(), QWidget* parent = nullptr);

    GridModel* gridModel() const { return model_; }

    // Columns, in design order: the column index is the place in this list.
    // Setting the columns resets their order, widths and hidden flags to the
    // design; rows are kept.
    void setColumns(const QList<GridColumn>& columns);
    int columnCount() const { return model_->columnCount(); }
    int columnIndex(const QString& name) const { return model_->columnIndex(name); }
    QString columnName(int column) const { return model_->columnName(column); }
    void setColumnCaption(const QString& name, const QString& caption);

    using QTableView::isColumnHidden;
    using QTableView::setColumnHidden;
    void setColumnHidden(const QString& name, bool hidden);
    bool isColumnHidden(const QString& name) const;

    int columnWidthTwips(int column) const;
    void setColumnWidthTwips(int column, int twips);

    // Display positions (0 = leftmost) against column indexes.
    int columnAtPosition(int position) const;  // -1 when out of range
    int columnPosition(int column) const;      // -1 when out of range
    void moveColumn(int column, int position);

    // Editing: the grid-wide switch and the per-column lock.
    void setAllowUpdate(bool allow) { model_->setAllowUpdate(allow); }
    bool allowUpdate() const { return model_->allowUpdate(); }
    void setColumnLocked(const QString& name, bool locked);
    bool isColumnLocked(const QString& name) const;

    // An in-cell list for a column (nullptr removes it). The grid does not
    // own the drop-down.
    void setColumnDropDown(const QString& name, DataDropDown* dropDown);
    DataDropDown* columnDropDown(int column) const;

    // Rows.
    void addItem(const QString& row) { model_->addItem(row); }
    void addItems(const QStringList& rows) { model_->addItems(rows); }
    void setRows(QStringList rows) { model_->setRows(std::move(rows)); }
    void removeAll() { model_->removeAll(); }
    int rowCount() const { return model_->count(); }
    QString rowText(int row) const { return model_->rowText(row); }
    QString cell(int row, const QString& columnName) const { return model_->cell(row, columnName); }
    QString cell(int row, int column) const { return model_->cell(row, column); }
    bool setCell(int row, const QString& columnName, const QString& text) { return model_->setCell(row, columnName, text); }
    bool setCell(int row, int column, const QString& text) { return model_->setCell(row, column, text); }

    // The current row (-1 when none). Setting it leaves the selection alone.
    int currentRow() const;
    void setCurrentRow(int row);

    // Selection of whole rows. clearSelection() is QAbstractItemView's.
    void addSelectedRow(int row);
    QList<int> selectedRows() const;  // ascending
    void setMultiSelect(bool multi);

    // The arrow in the header of the column the rows are sorted by (-1: no
    // arrow). The grid itself never sorts.
    void setSortArrow(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int sortArrowColumn() const { return model_->sortArrowColumn(); }
    Qt::SortOrder sortArrowOrder() const { return model_->sortArrowOrder(); }

    // Scrolling: the row shown at the top (-1 when the grid has no rows), and
    // the number of whole rows that fit.
    int firstVisibleRow() const;
    void setFirstVisibleRow(int row);
    int visibleRowCount() const;
    int defaultRowHeight() const;

    // Makes the row whose column holds the key the only selected and the
    // current row and scrolls it into view. False (nothing changed) when no row
    // holds the key.
    bool reselectByKey(const QString& columnName, const QString& keyText);
    // Scrolls the row into view without moving sideways.
    void ensureRowVisible(int row);

    // The column order and widths as ":<index>-<width>:..." (display order,
    // widths in twips), and the reverse. Applying: an empty text changes
    // nothing; at most as many entries as there are columns are read; entries
    // naming a column the grid lacks (or naming one a second time, or not
    // of the form index-width) are skipped; the named columns take the first
    // positions in entry order with the entry's width, the others follow in
    // their previous order with their widths unchanged.
    QString layoutText() const;
    void applyLayoutText(const QString& text);

    // At its first showing the grid's window grows, as far as its screen
    // allows, until every shown column is in view: for a grid whose columns
    // must all be seen to be filled in.
    void setWidensWindowToColumns(bool widen) { widenWindow_ = widen; }

signals:
    void headClick(int column);
    void rowDoubleClicked(int row);
    void currentRowChanged(int row, int previousRow);
    void cellEdited(int row, int column);

protected:
    // A grid filled while it was still small (before its window was laid
    // out) may have scrolled sideways to its current cell: the first showing
    // starts at the left.
    void showEvent(QShowEvent* event) override;

private:
    int shownColumnForScrolling() const;
    void widenWindowToColumns();

    GridModel* model_;
    bool shownOnce_ = false;
    bool widenWindow_ = false;
    QList<int> widthTwips_;  // last width set in twips, per column index
    QHash<QString, QPointer<DataDropDown>> dropDowns_;  // by lower-case column name
};

}  // namespace zav::ui
