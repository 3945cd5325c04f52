#pragma once

#include <QDialog>

class QPushButton;
class QTabWidget;
class QWidget;

namespace zav {

namespace ui {
class DataDropDown;
class DataGrid;
}  // namespace ui

class ConfigGridEditor;
class ConfigTabState;

// Shows frmZAVConfigActions ("ZAV - Configure Corrective Actions") modally.
void ShowConfigActions(QWidget* parent = nullptr);

// The action types of corrective actions: every type but the management
// review ones, active or not, edited in a grid and written back by Save.
// Every control carries its form name as objectName.
class frmZAVConfigActions : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVConfigActions(QWidget* parent = nullptr);
    ~frmZAVConfigActions() override;

    // True while the grid is being loaded or saved.
    bool gbInitForm() const;

    // Fills the grid from the table and leaves the dialog unchanged (Save
    // and Cancel disabled).
    void LoadConfigActionsGrids();

    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

private:
    void cellChanged(int row, int column);
    bool saveTab(int tab);

    ConfigTabState* state_ = nullptr;
    QTabWidget* sstabConfigActions_ = nullptr;
    ui::DataGrid* ssgrdActionsTypeList_ = nullptr;
    ConfigGridEditor* editor_ = nullptr;
    ui::DataDropDown* ssddActionArisingFrom_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

}  // namespace zav
