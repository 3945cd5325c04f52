#pragma once

#include "actionservice/ActionsFilterInputs.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace zav {

namespace ui {
class DataCombo;
class DatePicker;
}  // namespace ui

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
class frmZAVFilterActions : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVFilterActions(bool reviewMode, QWidget* parent = nullptr);
    ~frmZAVFilterActions() override;

    bool reviewMode() const { return reviewMode_; }
    ActionsFilter& record() const;

    // The values the inputs show now.
    ActionsFilterInputs inputs() const;

    void cmdActionsReset_Click();
    void cmdActionsRun_Click();
    void cmdHelp_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildWhatPage();
    QWidget* buildWherePage();
    QWidget* buildStatusPage();
    void load();
    void showInputs(const ActionsFilterInputs& in);
    void showBoxes(const ActionsFilterInputs& in);
    void selectLocationNamed(const QString& name);
    void placeWhatBlock();

    // A user's change: the inputs after it go through the rule and the boxes
    // show the result.
    template <typename Rule>
    void follow(Rule rule);

    void textChanged(int box, const QString& text);
    void listPicked(int box, ui::DataCombo* list);
    void priorityHovered(int index);

    bool reviewMode_ = false;
    bool loading_ = false;

    QTabWidget* SSTab1_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdActionsReset_ = nullptr;
    QPushButton* cmdActionsRun_ = nullptr;
    std::array<QCheckBox*, kCriterionBoxes> chkFilter_{};
    std::array<QCheckBox*, 4> chkActionPriority_{};
    QLabel* lblPriorityLevel_ = nullptr;
    QWidget* whatBlock_ = nullptr;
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
