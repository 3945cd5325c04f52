#pragma once

#include "lists/ConfigDialogBase.h"

namespace zav {

class ConfigGridEditor;

// Shows frmZAVConfigActions ("ZAV - Configure Corrective Actions") modally.
void ShowConfigActions(QWidget* parent = nullptr);

// The action types of corrective actions: every type but the management
// review ones, active or not, edited in a grid and written back by Save.
// Every control carries its form name as objectName.
class frmZAVConfigActions : public ConfigDialogBase
{
    Q_OBJECT

public:
    explicit frmZAVConfigActions(QWidget* parent = nullptr);
    ~frmZAVConfigActions() override;

    // Fills the grid from the table and leaves the dialog unchanged (Save
    // and Cancel disabled).
    void LoadConfigActionsGrids();

    void cmdSave_Click() override;
    void cmdCancel_Click() override;
    void cmdHelp_Click() override;

private:
    void cellChanged(int row, int column);
    bool saveTab(int tab);

    QTabWidget* sstabConfigActions_ = nullptr;
    ui::DataGrid* ssgrdActionsTypeList_ = nullptr;
    ConfigGridEditor* editor_ = nullptr;
    ui::DataDropDown* ssddActionArisingFrom_ = nullptr;
};

}  // namespace zav
