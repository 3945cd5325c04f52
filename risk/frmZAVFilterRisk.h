#pragma once

#include "core/FilterForm.h"
#include "lists/FilterDialogParts.h"
#include "platform/ui/WidgetForward.h"
#include "risk/RiskFilterInputs.h"

#include <QString>

namespace zav {

// Shows frmZAVFilterRisk modally on gRiskFilter. The caller reloads its
// grids afterwards, however the dialog was closed.
void ShowRiskFilter(QWidget* parent = nullptr);

// The risk and opportunity filter dialog. It edits its inputs only; Run
// stores them into gRiskFilter, the preferences and the other filters'
// defaults and closes; the close box closes without storing. Every control
// carries its form name as objectName ("chkFilter(5)" for box 5).
class frmZAVFilterRisk : public FilterForm<RiskFilterInputs>
{
    Q_OBJECT

public:
    explicit frmZAVFilterRisk(QWidget* parent = nullptr);
    ~frmZAVFilterRisk() override;

    void cmdReset_Click();
    void cmdRun_Click();
    void cmdHelp_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QList<FilterCriterion> whatRows();
    QList<FilterCriterion> impactRows();
    QList<FilterCriterion> statusRows();
    void declareFields();
    void connectInputs();
    void load();
    void readLists(RiskFilterInputs& in) const override;
    void nameLevelBoxes();

    FilterBoxRow* statusRow_ = nullptr;       // 1-7
    FilterBoxRow* likelihoodRow_ = nullptr;   // 1-5
    FilterBoxRow* consequenceRow_ = nullptr;  // 1-5
    FilterBoxRow* residualRow_ = nullptr;     // 0-4
    FilterBoxRow* impactRow_ = nullptr;       // 0-4
    QCheckBox* chkNextReviewDue_ = nullptr;
    QLineEdit* txtReviewDays_ = nullptr;
    WhereInputs where_;  // the "By Where" inputs
    QLineEdit* txtReference_ = nullptr;
    QLineEdit* txtRaisedBy_ = nullptr;
    QLineEdit* txtAssignedTo_ = nullptr;
    QLineEdit* txtClosedBy_ = nullptr;
    ui::DataCombo* sscboType_ = nullptr;
    ui::DataCombo* sscboClassification_ = nullptr;
    ui::DataCombo* sscboCriteria_ = nullptr;
    ui::DataCombo* sscboQADocument_ = nullptr;
    ui::DataCombo* sscboSystem_ = nullptr;
    ui::DatePicker* dtpRaisedFrom_ = nullptr;
    ui::DatePicker* dtpRaisedTo_ = nullptr;
    ui::DatePicker* dtpTargetFrom_ = nullptr;
    ui::DatePicker* dtpTargetTo_ = nullptr;
    ui::DatePicker* dtpClosedFrom_ = nullptr;
    ui::DatePicker* dtpClosedTo_ = nullptr;
};

}  // namespace zav
