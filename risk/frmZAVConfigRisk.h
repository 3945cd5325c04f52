#pragma once

#include "lists/ConfigDialogBase.h"
#include "platform/ui/WidgetForward.h"

namespace zav {

class ConfigGridEditor;

// Shows frmZAVConfigRisk ("ZAV - Configure Risk & Opportunity") modally.
void ShowConfigRisk(QWidget* parent = nullptr);

// The risk module's configuration: the impact criteria, the risk and reward
// matrices, classifications, control levels and treatments, one tab each.
// Every control carries its form name as objectName.
class frmZAVConfigRisk : public ConfigDialogBase
{
    Q_OBJECT

public:
    explicit frmZAVConfigRisk(QWidget* parent = nullptr);
    ~frmZAVConfigRisk() override;

    // True while "Reward" is chosen on the matrix tab.
    bool showsRewards() const;

    void LoadRiskConfigGrids();
    // Five levels of the risk names for a non-zero flag, else of the
    // opportunity names.
    void FillRiskRewardLevelList(int riskNames);

    void optRO_Click(int index);
    void cmdSave_Click() override;
    void cmdCancel_Click() override;
    void cmdHelp_Click() override;

private:
    void listCellChanged(ui::DataGrid* grid, int row);
    void levelChosen(int row, int column);
    void setMatrixCaptions();
    bool saveTab(int tab);

    QTabWidget* sstabConfigRisk_ = nullptr;
    ui::DataGrid* ssgrdCriteria_ = nullptr;
    ui::DataGrid* ssgrdROMatrix_ = nullptr;
    ui::DataGrid* ssgrdClassifications_ = nullptr;
    ui::DataGrid* ssgrdControlLevels_ = nullptr;
    ui::DataGrid* ssgrdTreatments_ = nullptr;
    ConfigGridEditor* editors_[5] = {};  // by tab; none for the matrix
    ui::DataDropDown* ssddRiskRewardLevels_ = nullptr;
    QGroupBox* fraMatrix_ = nullptr;
    QRadioButton* optRO_[2] = {nullptr, nullptr};
};

}  // namespace zav
