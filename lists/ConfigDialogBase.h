#pragma once

#include "lists/ConfigButtonBar.h"
#include "platform/ui/GridModel.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QTabWidget;

namespace zav {

namespace ui {
class DataDropDown;
class DataGrid;
}  // namespace ui

class ConfigGridEditor;
class ConfigTabState;
class GridSaveRefusal;

// What a register's configuration dialog is made of beside its own lists:
// the frame (form name, title, fixed size in twips), the button bar with
// Save and Cancel following the changed tabs, and Close asking "Save
// changes?". The dialog starts initialising; it builds its tabs, calls
// finishLayout and loads its lists.
class ConfigDialogBase : public QDialog
{
    Q_OBJECT

public:
    ~ConfigDialogBase() override;

    // True while the form loads and while its lists are being (re)loaded.
    bool gbInitForm() const;

    virtual void cmdSave_Click() = 0;
    virtual void cmdCancel_Click() = 0;
    void cmdClose_Click();
    virtual void cmdHelp_Click() = 0;

protected:
    ConfigDialogBase(const char* formName, const QString& title, int widthTwips, int heightTwips,
                     QWidget* parent);

    // The tab control above the button bar; the tab state watches it.
    void finishLayout(QTabWidget* tabs);

    ConfigTabState* state_ = nullptr;
    ConfigButtonBar bar_;
};

// The column pieces of the configuration grids: a hidden key, a text column
// (widths in twips) and the Active tick box.
ui::GridColumn ConfigKeyColumn(const QString& name);
ui::GridColumn ConfigTextColumn(const QString& name, const QString& caption, int width, bool locked = false);
ui::GridColumn ConfigActiveColumn(int width = 705);
inline const QString kConfigActive = QStringLiteral("Active");

// A tab page: its content in a frame with the caption.
QWidget* ConfigListPage(const QString& caption, QWidget* content);

// The drop-down of a grid column: a hidden key column and the column shown,
// which is also the value the grid takes.
ui::DataDropDown* MakeConfigDropDown(const QString& name, const QString& keyColumn, const QString& shownColumn,
                                     int width, QWidget* parent);

// A row just typed in gets the key 0 and Active ticked; false for a row
// that already had a key.
bool StampNewConfigRow(ui::DataGrid& grid, int row, const QString& keyColumn);

// After the user chose in the drop-down of `column`: the chosen entry's "ID"
// goes into `keyColumn` of the row.
void CopyDropDownKey(ui::DataGrid& grid, const ui::DataDropDown& dropDown, int row, int column,
                     const QString& shownColumn, const QString& keyColumn);

// After a grid's save was refused (the refusal taken right before it):
// refused for another user's change, `reload` reads the list again and what
// else the user typed is put on it again, still to save; refused for his own
// values, the grid stays as typed. The new-row line is back either way.
void ShowRefusedConfigGrid(ConfigGridEditor& editor, const GridSaveRefusal& refusal,
                           const std::function<void()>& reload);

}  // namespace zav
