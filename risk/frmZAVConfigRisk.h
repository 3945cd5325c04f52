#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zav {

namespace ui {
class DataDropDown;
class DataGrid;
}  // namespace ui

class ConfigGridEditor;
class ConfigTabState;

// Shows frmZAVConfigRisk ("ZAV - Configure Risk & Opportunity") modally.
void ShowConfigRisk(QWidget* parent = nullptr);

// The risk module's configuration: the impact criteria, the risk and reward
// matrices, classifications, control levels and treatments, one tab each.
// Every control carries its form name as objectName.
class frmZAVConfigRisk : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVConfigRisk(QWidget* parent = nullptr);
    ~frmZAVConfigRisk() override;

    bool gbInitForm() const;
    // True while "Reward" is chosen on the matrix tab.
    bool showsRewards() const;

    void LoadRiskConfigGrids();
    // Five levels of the risk names for a non-zero flag, else of the
    // opportunity names.
    void FillRiskRewardLevelList(int riskNames);

    void optRO_Click(int index);
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

private:
    void listCellChanged(ui::DataGrid* grid, int row);
    void levelChosen(int row, int column);
    void setMatrixCaptions();
    bool saveTab(int tab);

    ConfigTabState* state_ = nullptr;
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
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

}  // namespace zav
