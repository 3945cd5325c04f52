#pragma once

#include "lists/ConfigDialogBase.h"
#include "platform/ui/WidgetForward.h"

namespace zav {

class ConfigGridEditor;

// Shows frmZAVConfigHSE ("ZAV - Configure Accidents, Incidents & Hazards")
// modally.
void ShowConfigHSE(QWidget* parent = nullptr);

// The incident reference lists: the types of one management system, the
// ranked severities of one system, and the level-1 classifications of every
// system, each on its tab; Save writes every changed tab. Every control
// carries its form name as objectName.
class frmZAVConfigHSE : public ConfigDialogBase
{
    Q_OBJECT

public:
    explicit frmZAVConfigHSE(QWidget* parent = nullptr);
    ~frmZAVConfigHSE() override;

    // Fills every grid for the systems chosen and leaves the dialog
    // unchanged (Save and Cancel disabled).
    void LoadConfigHSEGrids();

    void cmdSave_Click() override;
    void cmdCancel_Click() override;
    void cmdHelp_Click() override;
    // cmdSeverity(0) moves the current severity up, cmdSeverity(1) down.
    void cmdSeverity_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadTypes();
    void loadSeverities();
    void loadClassifications(int selectID);
    void loadTypeDropDown(int row);
    void cellChanged(ui::DataGrid* grid, const QString& idColumn, int row, int column);
    bool saveTab(int tab);
    void endEdits();
    int systemOf(const ui::DataCombo* combo) const;

    QTabWidget* sstabConfigAIH_ = nullptr;
    ui::DataCombo* sscboSystem_ = nullptr;
    ui::DataGrid* ssgrdHSETypes_ = nullptr;
    ui::DataCombo* sscboSystem1_ = nullptr;
    ui::DataGrid* ssgrdHSESeverities_ = nullptr;
    ui::DataGrid* ssgrdHSEClassifications1_ = nullptr;
    ui::DataDropDown* ssddZAVSystem_ = nullptr;
    ui::DataDropDown* ssddHSEType_ = nullptr;
    ConfigGridEditor* typesEditor_ = nullptr;
    ConfigGridEditor* severitiesEditor_ = nullptr;
    ConfigGridEditor* classificationsEditor_ = nullptr;
    QPushButton* cmdSeverity_[2] = {nullptr, nullptr};
};

}  // namespace zav
