#pragma once

#include "lists/ConfigDialogBase.h"

namespace zav {

class ConfigGridEditor;

// Shows frmZAVConfigSIR ("ZAV - Configure NCRs & Improvements") modally.
void ShowConfigSIR(QWidget* parent = nullptr);

// The lists that classify improvement requests: types, scopes and
// classifications, one grid per tab, every entry active or not, edited in
// place and written back by Save. The statuses have a tab of their own that
// is never offered: they are fixed. Every control carries its form name as
// objectName.
class frmZAVConfigSIR : public ConfigDialogBase
{
    Q_OBJECT

public:
    // The tabs, by index; the index is also the tab's changed flag in
    // gConfigTabDirty.
    enum Tab : int { kTypesTab = 0, kScopesTab = 1, kClassificationsTab = 2, kStatusTab = 3, kTabCount = 4 };

    explicit frmZAVConfigSIR(QWidget* parent = nullptr);
    ~frmZAVConfigSIR() override;

    // Fills the three grids and the types drop-down from the tables and
    // leaves the dialog unchanged (Save and Cancel disabled).
    void LoadConfigSIRGrids();

    void cmdSave_Click() override;
    void cmdCancel_Click() override;
    void cmdHelp_Click() override;

    // The help topic of a tab: 740 types, 750 scopes, 760 classifications,
    // 0 (none) for any other.
    static int HelpContextOf(int tab);

private:
    // One grid of the dialog with its editor: keys filtered on every grid,
    // a new-row line on the lists that are edited.
    ConfigGridEditor* makeGrid(ui::DataGrid*& grid, const char* name, const QList<ui::GridColumn>& columns,
                               bool edited);
    void cellChanged(ui::DataGrid* grid, int row);
    bool saveTab(int tab);
    void fillTypes();
    void fillScopes();
    void fillClassifications();

    QTabWidget* sstabConfigSIR_ = nullptr;
    ui::DataGrid* ssgrdSIRTypeList_ = nullptr;
    ui::DataGrid* ssgrdSIRScopeList_ = nullptr;
    ui::DataGrid* ssgrdSIRClassificationList_ = nullptr;
    ui::DataGrid* ssgrdSIRStatusList_ = nullptr;
    ui::DataDropDown* ssddSIRType_ = nullptr;
    ConfigGridEditor* typesEditor_ = nullptr;
    ConfigGridEditor* scopesEditor_ = nullptr;
    ConfigGridEditor* classificationsEditor_ = nullptr;
    ConfigGridEditor* statusEditor_ = nullptr;
};

}  // namespace zav
