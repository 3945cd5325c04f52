#pragma once

#include "actionservice/ActionRequestEmail.h"
#include "actionservice/ActionsRegister.h"
#include "core/DetailsDialog.h"
#include "platform/ui/WidgetForward.h"

namespace zav {

class JobFinder;
class NamePair;

// Sets gCurrentActionID to the action (0 = a new one), gActionModuleNo to
// the module of its parent item (-1: none) and gActionParentID to that
// item (see ActionsRegister.h), and shows frmZAVDetailsActions modally;
// returns when it has closed with the id gCurrentActionID then holds (a
// created action's, or still 0 when a new one was never saved).
int ShowActionDetails(QWidget* parent, int actionID, int moduleNo, int parentID);

// The one dialog in which every action is raised, read, assigned, answered
// and closed. It loads itself when it is made, from the three caller values
// above and the current user; every control carries its form name as its
// objectName.
class frmZAVDetailsActions : public DetailsDialog
{
    Q_OBJECT

public:
    explicit frmZAVDetailsActions(QWidget* parent = nullptr);

    // True when the loading refused the action (an existing action of an
    // unknown module) and the dialog closed itself; it is then not shown.
    bool unloaded() const { return unloaded_; }
    // A new action until its first successful save.
    bool isNewAction() const { return newAction_; }
    const ActionRecord& heldRecord() const { return held_; }

    // The commands (Save and Close: DetailsDialog).
    void cmdSend_Click();
    void cmdHelp_Click();
    // The vault job search; without one nothing happens.
    void imgFindJob_Click();
    // The risk-system warning when tmrRiskMessage fires.
    void tmrRiskMessage_Timer();

    // Writes the shown action: 0 adds it, else updates that row. False when
    // nothing was written.
    bool SaveAction(int actionID);
    void LockActionControlsByStatus();

    // What the request e-mail reads from the controls.
    ActionRequestInputs requestInputs() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void load();
    void loadExisting();
    // Shows the action again as it is stored now, after another user changed
    // it since it was loaded.
    void reloadExisting();
    void setupNew();
    void applyReviewLayout();

    // List fills.
    void fillSystems(std::optional<ZavModule> module, const QString& selectName);
    void fillActionTypes(std::optional<ZavModule> module, const QString& selectName, bool addBlank);
    void fillLocations(int selectID, const QString& selectName);
    void fillDepartments(int selectID, const QString& selectName);
    void fillJobs(const QString& selectNumber);
    void fillMeetings(int selectID);
    // Shows the module's parent list (hiding the others), fills it and shows
    // the chosen item's details; the chosen id, 0 for none.
    int fillParentList(ZavModule module, bool includeClosed, int selectID);
    void showParentDetails();
    void setParentDefaults(std::optional<ZavModule> module, int parentID);
    // The parent list of a corrective action's module; nullptr for any other.
    ui::DataCombo* parentList(std::optional<ZavModule> module) const;
    ui::DataCombo* currentParentList() const;
    int chosenParentID() const;

    // Events.
    void arisingFromPicked();
    void parentPicked();
    void showAllClicked();
    void priorityPicked();
    void jobPicked();
    void closedClicked();
    bool filterKey(QObject* watched, QKeyEvent* key);
    void afterKey(QObject* watched, QKeyEvent* key);

    bool saveRuleHolds() const;
    // An Action By date before the Raised On date is stored only when the
    // user says so.
    bool actionByAccepted() const;
    bool saveNew();
    bool saveExisting();
    void offerRequestEmail(const QString& question);
    void closeDialog();

    ActionRecord held_;
    bool newAction_ = true;
    bool unloaded_ = false;
    bool noticeOffered_ = false;
    bool replyEdited_ = false;
    bool changedMeanwhile_ = false;  // the last save met a newer change
    QVariantMap shownRow_;           // the row as the window shows it after its last save
    std::optional<ZavModule> parentModule_;  // the module whose parent list is shown

    QGroupBox* fraAction_ = nullptr;
    QLineEdit* txtActionTitle_ = nullptr;
    ui::DatePicker* dtpRaisedOn_ = nullptr;
    ui::DataCombo* sscboActionArisingFrom_ = nullptr;
    QLabel* lblSystem_ = nullptr;
    ui::DataCombo* sscboZAVSystem_ = nullptr;
    ui::DataCombo* sscboMeetings_ = nullptr;
    QLabel* lblReference_ = nullptr;
    ui::DataCombo* sscboSIRList_ = nullptr;
    ui::DataCombo* sscboIHList_ = nullptr;
    ui::DataCombo* sscboRiskList_ = nullptr;
    QCheckBox* chkShowAll_ = nullptr;
    QPlainTextEdit* txtRefDetails_ = nullptr;
    QTabWidget* sstabAction_ = nullptr;
    QPlainTextEdit* txtDetails_ = nullptr;
    ui::DataCombo* sscboLocation_ = nullptr;
    ui::DataCombo* sscboDepartment_ = nullptr;
    ui::DataCombo* sscboJobList_ = nullptr;
    JobFinder* jobFinder_ = nullptr;
    ui::DataCombo* sscboActionType_ = nullptr;
    QComboBox* cboPriorityLevel_ = nullptr;
    QLabel* imgPriority_ = nullptr;
    QLineEdit* txtIssuedTo_ = nullptr;
    NamePair* issuedTo_ = nullptr;
    QLineEdit* txtDepartment_ = nullptr;
    ui::DatePicker* dtpActionBy_ = nullptr;
    QLineEdit* txtEmailContact_ = nullptr;
    QPushButton* cmdSend_ = nullptr;
    QPlainTextEdit* txtActionReply_ = nullptr;
    QCheckBox* chkActionClosed_ = nullptr;
    ui::DatePicker* dtpClosedOn_ = nullptr;
    QTimer* tmrRiskMessage_ = nullptr;

    // Key kind of the last key pressed in Action Required, for the edit it
    // makes: 0 none, 1 a character, 2 Delete or Backspace.
    int detailsKey_ = 0;
};

}  // namespace zav
