#pragma once

#include "actionservice/ActionsFilterInputs.h"
#include "core/FilterForm.h"

#include <QString>

namespace zav {

// Shows frmZAVFilterActions modally: reviewMode (the dashboard's Tag is
// "Meeting") edits gReviewActionsFilter, otherwise gCorrectiveActionsFilter.
// The caller reloads its grid afterwards, however the dialog was closed.
void ShowActionsFilter(QWidget* parent, bool reviewMode);

// The mode the dashboard's Tag asks for: review only for "Meeting" exactly.
bool IsReviewActionsFilterTag(const QString& tag);

// The actions filter dialog. It edits the inputs only; Run stores them into
// the mode's record, the preferences and the other filters' defaults and
// closes; the close box closes without storing. Every control carries its
// form name as objectName ("chkFilter(5)" for box 5 of the array).
class frmZAVFilterActions : public FilterForm<ActionsFilterInputs>
{
    Q_OBJECT

public:
    explicit frmZAVFilterActions(bool reviewMode, QWidget* parent = nullptr);
    ~frmZAVFilterActions() override;

    bool reviewMode() const { return reviewMode_; }
    ActionsFilter& record() const;

    void cmdActionsReset_Click();
    void cmdActionsRun_Click();
    void cmdHelp_Click();

private:
    void build();
    QList<FilterCriterion> whatRows();
    QList<FilterCriterion> whereRows();
    QList<FilterCriterion> statusRows();
    void declareFields();
    void connectInputs();
    void load();
    void readLists(ActionsFilterInputs& in) const override;

    bool reviewMode_ = false;

    FilterBoxRow* priorityRow_ = nullptr;
    QLineEdit* txtActionTitle_ = nullptr;
    QLineEdit* txtReference_ = nullptr;
    ui::DataCombo* sscboActionType_ = nullptr;
    ui::DataCombo* sscboLocation_ = nullptr;
    ui::DataCombo* sscboDepartment_ = nullptr;
    QLineEdit* txtProjectNo_ = nullptr;
    QLineEdit* txtActionProjectName_ = nullptr;
    QLineEdit* txtActionAssignedTo_ = nullptr;
    QLineEdit* txtActionDepartment_ = nullptr;
    ui::DatePicker* dtpActionRaisedFrom_ = nullptr;
    ui::DatePicker* dtpActionRaisedTo_ = nullptr;
    ui::DatePicker* dtpActionActionedFrom_ = nullptr;
    ui::DatePicker* dtpActionActionedTo_ = nullptr;
    ui::DatePicker* dtpActionClosedFrom_ = nullptr;
    ui::DatePicker* dtpActionClosedTo_ = nullptr;
    QCheckBox* chkShowOverdue_ = nullptr;
    QCheckBox* chkShowClosed_ = nullptr;
};

}  // namespace zav
