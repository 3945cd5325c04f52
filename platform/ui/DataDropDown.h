#pragma once

#include "platform/ui/GridModel.h"

#include <QObject>
#include <functional>

class QComboBox;
class QWidget;

namespace zav::ui {

// An in-cell list for a DataGrid column (DataGrid::setColumnDropDown). Its
// rows have named columns; choosing a row writes the row's data column into
// the grid cell, while the list shows the display column (and the other
// visible columns beside it). Without settings the data column is the first
// column and the display column the first visible one.
class DataDropDown : public QObject
{
    Q_OBJECT

public:
    explicit DataDropDown(const QString& objectName = QString(), QObject* parent = nullptr);

    GridModel* model() const { return model_; }

    void setColumns(const QList<GridColumn>& columns);
    int columnCount() const { return model_->columnCount(); }
    QString columnName(int index) const { return model_->columnName(index); }
    int columnIndex(const QString& name) const { return model_->columnIndex(name); }

    void setDataColumn(const QString& name);
    void setDisplayColumn(const QString& name);
    int dataColumn() const;     // index
    int displayColumn() const;  // index

    void addItem(const QString& row) { model_->addItem(row); }
    void addItems(const QStringList& rows) { model_->addItems(rows); }
    void setRows(QStringList rows) { model_->setRows(std::move(rows)); }
    void removeAll() { model_->removeAll(); }
    int rowCount() const { return model_->count(); }
    QString cellText(int row, const QString& columnName) const { return model_->cell(row, columnName); }

    // The row whose data column holds the value; -1 when none does.
    int findValue(const QString& value) const;

    // The current row, as the program or the last choice in a cell left it
    // (-1 for none). A cell's list opens on it when it holds the cell's value.
    int currentRow() const { return current_ >= 0 && current_ < rowCount() ? current_ : -1; }
    void setCurrentRow(int row) { current_ = row; }
    // A row chosen in a cell was stored there: it becomes the current row
    // and rowChosen (the close-up) follows.
    void noteChosen(int row);

    // Runs before a cell's list opens; true keeps it closed (the guard has
    // answered the user, as an empty list does by saying where it is set up).
    void setOpenGuard(std::function<bool()> guard) { openGuard_ = std::move(guard); }
    bool openGuarded() const { return openGuard_ && openGuard_(); }

    // The editor the grid's delegate shows in a cell, and its value handling.
    // `picked` runs when the user picks a row from the open list.
    QComboBox* createEditor(QWidget* parent, std::function<void()> picked = {}) const;
    void setEditorValue(QComboBox* editor, const QString& cellValue) const;
    // The data column of the chosen row; false when no row is chosen.
    bool editorValue(QComboBox* editor, QString* value) const;

signals:
    void rowChosen(int row);

private:
    GridModel* model_;
    int current_ = -1;
    std::function<bool()> openGuard_;
    QString dataColumn_;
    QString displayColumn_;
};

}  // namespace zav::ui
