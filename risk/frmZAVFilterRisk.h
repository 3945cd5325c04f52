#pragma once

#include "platform/ui/WidgetForward.h"
#include "risk/RiskFilterInputs.h"

#include <QDialog>
#include <QString>

#include <array>

namespace zav {

// Shows frmZAVFilterRisk modally on gRiskFilter. The caller reloads its
// grids afterwards, however the dialog was closed.
void ShowRiskFilter(QWidget* parent = nullptr);

// The risk and opportunity filter dialog. It edits its inputs only; Run
// stores them into gRiskFilter, the preferences and the other filters'
// defaults and closes; the close box closes without storing. Every control
// carries its form name as objectName ("chkFilter(5)" for box 5).
class frmZAVFilterRisk : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVFilterRisk(QWidget* parent = nullptr);
    ~frmZAVFilterRisk() override;

    // The values the inputs show now.
    RiskFilterInputs inputs() const;

    void cmdReset_Click();
    void cmdRun_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildWhatPage();
    QWidget* buildImpactPage();
    QWidget* buildWherePage();
    QWidget* buildStatusPage();
    void connectInputs();
    void load();
    void showInputs(const RiskFilterInputs& in);
    void showBoxes(const RiskFilterInputs& in);
    void nameLevelBoxes();
    void hovered(QObject* box);

    // A user's change: the inputs after it go through the rule and the boxes
    // show the result.
    template <typename Rule>
    void follow(Rule rule);

    // True while the program sets the controls: their change signals then
    // follow no rule.
    bool loading_ = false;

    QTabWidget* sstabRO_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdReset_ = nullptr;
    QPushButton* cmdRun_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    std::array<QCheckBox*, kRiskCriterionBoxes> chkFilter_{};
    std::array<QCheckBox*, 8> chkStatus_{};       // 1-7
    std::array<QCheckBox*, 6> chkLikelihood_{};   // 1-5
    std::array<QCheckBox*, 6> chkConsequence_{};  // 1-5
    std::array<QCheckBox*, 5> chkResidualRisk_{};
    std::array<QCheckBox*, 5> chkImpactRisk_{};
    QLabel* lblStatus_ = nullptr;
    QLabel* lblLikelihood_ = nullptr;
    QLabel* lblConsequence_ = nullptr;
    QLabel* lblResidualRiskLevel_ = nullptr;
    QLabel* lblImpactRiskLevel_ = nullptr;
    QCheckBox* chkNextReviewDue_ = nullptr;
    QLineEdit* txtReviewDays_ = nullptr;
    QLineEdit* txtReference_ = nullptr;
    QLineEdit* txtRaisedBy_ = nullptr;
    QLineEdit* txtAssignedTo_ = nullptr;
    QLineEdit* txtClosedBy_ = nullptr;
    QLineEdit* txtProjectNo_ = nullptr;
    QLineEdit* txtProjectName_ = nullptr;
    QLineEdit* txtClientName_ = nullptr;
    ui::DataCombo* sscboType_ = nullptr;
    ui::DataCombo* sscboClassification_ = nullptr;
    ui::DataCombo* sscboCriteria_ = nullptr;
    ui::DataCombo* sscboQADocument_ = nullptr;
    ui::DataCombo* sscboLocation_ = nullptr;
    ui::DataCombo* sscboDepartment_ = nullptr;
    ui::DataCombo* sscboSystem_ = nullptr;
    ui::DatePicker* dtpRaisedFrom_ = nullptr;
    ui::DatePicker* dtpRaisedTo_ = nullptr;
    ui::DatePicker* dtpTargetFrom_ = nullptr;
    ui::DatePicker* dtpTargetTo_ = nullptr;
    ui::DatePicker* dtpClosedFrom_ = nullptr;
    ui::DatePicker* dtpClosedTo_ = nullptr;
};

}  // namespace zav
