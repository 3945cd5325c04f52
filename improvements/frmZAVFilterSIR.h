#pragma once

#include "core/FilterForm.h"
#include "lists/FilterDialogParts.h"
#include "improvements/SIRFilterInputs.h"
#include "platform/ui/WidgetForward.h"

#include <QString>

namespace zav {

// Shows frmZAVFilterSIR modally on gSIRFilter. The caller reloads the
// register grid afterwards, however the dialog was closed.
void ShowSIRFilter(QWidget* parent = nullptr);

// The improvement-request filter dialog. It edits its inputs only; Run
// stores them into gSIRFilter, the preferences and the other filters'
// defaults and closes; the close box closes without storing. Every control
// carries its form name as objectName ("chkFilter(5)" for box 5).
class frmZAVFilterSIR : public FilterForm<SIRFilterInputs>
{
    Q_OBJECT

public:
    explicit frmZAVFilterSIR(QWidget* parent = nullptr);
    ~frmZAVFilterSIR() override;

    void cmdReset_Click();
    void cmdRun_Click();
    void cmdHelp_Click();

private:
    void build();
    QList<FilterCriterion> whatRows();
    QList<FilterCriterion> statusRows();
    void declareFields();
    void connectInputs();
    void load();
    void readLists(SIRFilterInputs& in) const override;
    void fillClassifications(const QString& selectName);

    FilterBoxRow* statusRow_ = nullptr;
    FilterBoxRow* levelRow_ = nullptr;
    QCheckBox* chkOverdue_ = nullptr;
    WhereInputs where_;  // the "By Where" inputs
    QLineEdit* txtReference_ = nullptr;
    QLineEdit* txtRaisedBy_ = nullptr;
    QLineEdit* txtADIReference_ = nullptr;
    QLineEdit* txtIssuedTo_ = nullptr;
    QLineEdit* txtIssuedCompany_ = nullptr;
    ui::DataCombo* sscboScope_ = nullptr;
    ui::DataCombo* sscboSystem_ = nullptr;
    ui::DataCombo* sscboType_ = nullptr;
    ui::DataCombo* sscboClassification_ = nullptr;
    ui::DataCombo* sscboQADocument_ = nullptr;
    ui::DatePicker* dtpRaisedFrom_ = nullptr;
    ui::DatePicker* dtpRaisedTo_ = nullptr;
    ui::DatePicker* dtpIssuedFrom_ = nullptr;
    ui::DatePicker* dtpIssuedTo_ = nullptr;
    ui::DatePicker* dtpRespondFrom_ = nullptr;
    ui::DatePicker* dtpRespondTo_ = nullptr;
};

}  // namespace zav
