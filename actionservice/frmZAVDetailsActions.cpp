/*
 * Lets a user raise, edit, assign, answer, close and mail one action. ShowActionDetails passes the
 * action, module and parent through globals, and load fills the controls from them by way of
 * loadExisting or setupNew, under a Loading guard that keeps the event handlers quiet. Saving runs
 * from the cycle's callbacks through saveNew or saveExisting into SaveAction, which writes against
 * the row as it was read. held_ keeps the action as last read, so the steps after a save can
 * compare old and new before it is read again. The new key returns to the caller in
 * gCurrentActionID.
 */
#include "actionservice/frmZAVDetailsActions.h"

#include "actionservice/ActionDetailsRules.h"
#include "actionservice/ActionParents.h"
#include "actionservice/ActionsFilter.h"
#include "core/ConfigStores.h"
#include "core/DetailsDialogCycle.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "lists/ConfigState.h"
#include "lists/DetailsParts.h"
#include "lists/EmptyListGuide.h"
#include "lists/ListControl.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DetailsInputs.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WidgetHelpers.h"
#include "shell/ShellRegistry.h"
#include "users/NameCompletion.h"
#include "users/UserAccounts.h"
#include "users/UserNotice.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zav {

namespace {

// Zero-based page positions in sstabAction_; moving or inserting a page means changing these as
// well.
constexpr int kTabRequest = 0;
constexpr int kTabAssign = 2;
constexpr int kTabResponse = 3;

// The review layout loses the reference row and the parent details.
constexpr int kReviewHeightCut = 1195;

// The order is also the index in cboPriorityLevel_: Low 0, Medium 1, High 2, Critical 3.
// MapPriority's result and ActionByFromPriority work with that index, while the save uses the
// text.
const QString kPriorities[] = {QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High"),
                               QStringLiteral("Critical")};

// Reads a whole number from a parent item's column text. It goes through double, so "12.0" gives
// 12 and "7.9" gives 7; empty or other text gives 0, which the list fillers receive as no id.
int numberIn(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? static_cast<int>(value) : 0;
}

// A column of the parent item; "" without a parent module.
QString parentDetail(std::optional<ZavModule> module, int id, const QString& column)
{
    return module ? ActionParentDetail(*module, id, column) : QString();
}

// Tabs separate the columns of a list row, so a tab inside a text would push the rest of the row
// one column along.
QString cell(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' '));
}

// Fills a parent list (id, reference, details) or the meetings list (id,
// type, name) and chooses the item with the id, else the first one.
void fillRows(ui::DataCombo& target, const QList<ParentItemRow>& items, int selectID, bool meetings)
{
    QStringList rows;
    int position = -1;
    for (const ParentItemRow& item : items) {
        // The first match wins. With ids 5, 8, 9 and selectID 8 the position is 1; with selectID 7
        // it stays -1 and row 0 is chosen below. loadExisting relies on that fallback to notice
        // that a parent is not listed.
        if (position < 0 && item.id == selectID)
            position = int(rows.size());
        // Each row is id, text, text. Meetings carry their type in details and their name in
        // reference, so the two are swapped to put the type first.
        rows << QString::number(item.id) + QLatin1Char('\t') + cell(meetings ? item.details : item.reference) +
                    QLatin1Char('\t') + cell(meetings ? item.reference : item.details);
    }
    ListControl list(target);
    list.beginFill();
    list.endFill(rows, position < 0 ? 0 : position);
}

// The priority guide, matched by name without regard to case.
QPixmap priorityPicture()
{
    // An empty path would make QDir read the current working directory.
    if (gGraphicsRecordsPath.isEmpty())
        return {};
    const QDir folder(gGraphicsRecordsPath);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(QStringLiteral("ZAVPriorities.jpg"), Qt::CaseInsensitive) == 0)
            return QPixmap(folder.filePath(name));
    }
    return {};
}

}  // namespace

// The globals must be set before the dialog is constructed, because its constructor already loads
// from them. The result is the action's id: for a new action 0 until it is saved and the new key
// afterwards, for an existing one the id passed in, whether or not anything was saved.
int ShowActionDetails(QWidget* parent, int actionID, int moduleNo, int parentID)
{
    gCurrentActionID = actionID;
    gActionModuleNo = moduleNo;
    gActionParentID = parentID;
    frmZAVDetailsActions dialog(parent);
    // A dialog that refused its module while loading has already called done, but exec would still
    // show it.
    if (!dialog.unloaded())
        dialog.exec();
    return gCurrentActionID;
}

// The order matters: build creates the controls, startCycle the cycle, and load uses both.
frmZAVDetailsActions::frmZAVDetailsActions(QWidget* parent)
    : DetailsDialog(parent, "frmZAVDetailsActions", QStringLiteral("ZAV - New Corrective Action"))
{
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    build();
    // The save callback asks about the dates first, so a refusal stops before anything is written.
    // newAction_ is read at each save, so the save after a successful first one updates the row
    // instead of adding another.
    startCycle(QStringLiteral("ZAV - Update Action"),
               {.saveRule = [this] { return saveRuleHolds(); },
                .save = [this] { return actionByAccepted() && (newAction_ ? saveNew() : saveExisting()); },
                .close = [this] { closeDialog(); },
                .blankRequiredField =
                    [this] { return ActionBlankRequiredField(txtActionTitle_->text(), txtDetails_->toPlainText()); }});
    load();
}

// ---------------------------------------------------------------- loading

void frmZAVDetailsActions::load()
{
    // While this object lives cycle_->loading() holds and the pick handlers return at once;
    // otherwise filling a list would start further fills and mark the action as edited.
    DetailsDialogCycle::Loading loading(*cycle_);

    const QPixmap picture = priorityPicture();
    if (picture.isNull())
        imgPriority_->clear();
    else
        imgPriority_->setPixmap(picture);

    for (const QString& priority : kPriorities)
        cboPriorityLevel_->addItem(priority);

    // The ids in these rows are arising choices, not module numbers: ModuleOfArisingChoice and
    // ArisingChoiceOfModule translate between the two. A review action has the single choice 1,
    // the others 2 to 4.
    if (ModuleFromNo(gActionModuleNo) == ZavModule::LeadershipAndCommitment) {
        sscboActionArisingFrom_->setRows({QStringLiteral("1\tManagement Review")});
        applyReviewLayout();
    } else {
        sscboActionArisingFrom_->setRows({QStringLiteral("2\tNCR or Improvement"),
                                          QStringLiteral("3\tAccident, Incident or Hazard"),
                                          QStringLiteral("4\tRisk or Opportunity")});
    }
    // Only a new action opened without a parent module may choose one.
    sscboActionArisingFrom_->setEnabled(gActionModuleNo == -1);

    if (gCurrentActionID != 0)
        loadExisting();
    else
        setupNew();
    // loadExisting refused the module, so there is nothing more to set up.
    if (unloaded_)
        return;

    // Reset after the fill, so that a reply loaded from the row does not count as one typed by the
    // user.
    noticeOffered_ = false;
    replyEdited_ = false;

    jobFinder_->showWhenVaultJobs();
}

// Used when a save was refused because another user had changed the row. It reads the action
// again, with its StoredRow, so the next save is compared with the newer values; what the user had
// typed is replaced by them.
void frmZAVDetailsActions::reloadExisting()
{
    {
        // The inner block ends the loading state before the unsaved mark is cleared.
        DetailsDialogCycle::Loading loading(*cycle_);
        loadExisting();
    }
    replyEdited_ = false;
    cycle_->setUnsavedChanges(false);
}

void frmZAVDetailsActions::applyReviewLayout()
{
    lblSystem_->setText(QStringLiteral("Meeting:"));
    sscboZAVSystem_->hide();
    sscboMeetings_->show();
    for (QWidget* w : std::initializer_list<QWidget*>{lblReference_, sscboSIRList_, sscboIHList_, sscboRiskList_,
                                                      chkShowAll_, txtRefDetails_})
        w->hide();
    // The height left is 7785 - 1195 = 6590 twips, about 439 pixels at 96 dpi.
    resize(width(), ui::twipsToPixels(7785 - kReviewHeightCut, logicalDpiX()));
}

// Reads the record first, then fills each list with the stored value selected, then sets the
// boxes, and only at the end locks controls. The locking reads the closed box and the assignee
// box, so it cannot come earlier.
void frmZAVDetailsActions::loadExisting()
{
    newAction_ = false;
    GetActionDetails(gCurrentActionID, held_);
    const std::optional<ZavModule> module = ModuleFromNo(gActionModuleNo);
    const bool review = module == ZavModule::LeadershipAndCommitment;
    const QDate today = sys::today();

    if (review) {
        setWindowTitle(QStringLiteral("ZAV - Edit Review Action"));
        fillLocations(held_.LocationID, QString());
        fillDepartments(held_.DepartmentID, QString());
        fillActionTypes(ZavModule::LeadershipAndCommitment, held_.ActionType, true);
        sscboActionArisingFrom_->selectId(1);
        // An action without a meeting id shows its stored reference as a single row with id 0 and
        // an empty type. The list is disabled, so no meeting can be picked for it.
        if (held_.MeetingID < 1) {
            sscboMeetings_->setRows({QStringLiteral("0\t\t") + cell(held_.MeetingReference)});
            sscboMeetings_->setCurrentRow(0);
            sscboMeetings_->setEnabled(false);
        } else {
            fillMeetings(held_.MeetingID);
        }
        fillJobs(held_.ProjectNumber);
    } else {
        setWindowTitle(QStringLiteral("ZAV - Edit Corrective Action"));
        // Only modules 3, 4 and 6 have a parent list. For another number the dialog is marked
        // unloaded, and ShowActionDetails then does not run it.
        if (!parentList(module)) {
            ui::msgBox(QStringLiteral("The requested ZAV Module %1 is invalid.").arg(gActionModuleNo), ui::Buttons::OKOnly,
                       ui::Icon::Exclamation, QStringLiteral("ZAV - Edit Action"));
            unloaded_ = true;
            done(QDialog::Rejected);
            return;
        }
        // The return value is the id really selected. If parent 12 is closed and the open items
        // are 5 and 9, the first row is chosen and 5 comes back, which differs from 12 and leads
        // to the second fill.
        const int chosen = fillParentList(*module, false, gActionParentID);
        if (chosen != gActionParentID) {
            // The parent is closed (or gone): list the closed items too.
            fillParentList(*module, true, gActionParentID);
            chkShowAll_->setChecked(true);
        }
        fillSystems(module, held_.SystemName);
        fillActionTypes(module, held_.ActionType, true);
        sscboActionArisingFrom_->selectId(ArisingChoiceOfModule(module));
        // Only starts the timer; the hint about the system choice follows from
        // tmrRiskMessage_Timer.
        if (module == ZavModule::RiskAndOpportunity)
            tmrRiskMessage_->start();
        fillLocations(held_.LocationID, QString());
        fillDepartments(held_.DepartmentID, QString());
        fillJobs(held_.ProjectNumber);
    }

    txtActionTitle_->setText(held_.ActionTitle);
    const QDate raised = sys::dateFromShortDate(held_.DateRaised);
    dtpRaisedOn_->setDate(raised.isValid() ? raised : today);
    txtDetails_->setPlainText(held_.ActionDescription);
    // MapPriority's result serves as the list index; text that is no number would read as 0, Low.
    cboPriorityLevel_->setCurrentIndex(MapPriority(held_.Priority).toInt());
    txtIssuedTo_->setText(held_.ByWho);
    txtDepartment_->setText(held_.ByDepartment);
    txtEmailContact_->setText(held_.ByWhoEmail);
    txtActionReply_->setPlainText(held_.ActionReply);

    const QDate byWhen = sys::dateFromShortDate(held_.ByWhen);
    // Without a stored date a review action gets 14 days from today, any other action a date that
    // follows its priority. The priority must therefore be selected before this point.
    if (byWhen.isValid())
        dtpActionBy_->setDate(byWhen);
    else if (review)
        dtpActionBy_->setDate(today.addDays(14));
    else
        dtpActionBy_->setDate(ActionByFromPriority(cboPriorityLevel_->currentIndex(), today));

    const QDate closedOn = sys::dateFromShortDate(held_.DateClosed);
    // The picker always holds a date, so today stands in when none is stored and hiding the picker
    // shows that the action has no closing date.
    dtpClosedOn_->setDate(closedOn.isValid() ? closedOn : today);
    dtpClosedOn_->setVisible(closedOn.isValid());
    if (held_.Closed) {
        chkActionClosed_->setChecked(true);
        dtpClosedOn_->show();
        cmdSend_->setEnabled(false);
        if (review)
            sscboMeetings_->setEnabled(false);
    }

    // Must run before the access level is applied: for an open, assigned action it makes the title
    // and details writable and enables the priority, which the block for ordinary users takes
    // back.
    LockActionControlsByStatus();

    const int level = gCurrentUser.ZAVAccessLevel;
    // An ordinary user only answers the action: everything but the response is hidden or locked
    // here. The reply box is left alone, so it stays writable unless the closed status has locked
    // it.
    if (level == kLevelUser) {
        sstabAction_->setTabVisible(kTabAssign, false);
        sstabAction_->setCurrentIndex(kTabResponse);
        txtActionTitle_->setReadOnly(true);
        txtDetails_->setReadOnly(true);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 sscboZAVSystem_, sscboMeetings_, sscboSIRList_, sscboIHList_, sscboRiskList_, sscboActionType_,
                 cboPriorityLevel_, dtpRaisedOn_, dtpClosedOn_, sscboLocation_, sscboDepartment_, sscboJobList_,
                 chkActionClosed_})
            w->setEnabled(false);
    } else if (review) {
        // An assignee who has not replied yet starts on the response page. The name must match
        // exactly, including case.
        if (txtIssuedTo_->text() == gCurrentUser.UserName && txtActionReply_->toPlainText().isEmpty()) {
            dtpRaisedOn_->setEnabled(false);
            dtpActionBy_->setEnabled(true);
            sstabAction_->setCurrentIndex(kTabResponse);
        }
    } else if (level == kLevelAdministrator) {
        chkShowAll_->show();
    }
}

// Prepares an action that has no row yet. A review action takes its location, department and job
// from remembered settings, a corrective action takes them from its parent item.
void frmZAVDetailsActions::setupNew()
{
    newAction_ = true;
    held_ = ActionRecord();
    setWindowTitle(QStringLiteral("ZAV - New Corrective Action"));
    const QDate today = sys::today();

    const std::optional<ZavModule> given = ModuleFromNo(gActionModuleNo);
    if (given == ZavModule::LeadershipAndCommitment) {
        setWindowTitle(QStringLiteral("ZAV - New Review Action"));
        fillMeetings(gActionParentID);
        // saveNew stores these two settings after a successful save, and jobPicked stores the job
        // number, so the next review action starts with the last values used.
        fillLocations(0, GetRegSetting(QStringLiteral("CreateLocation")));
        fillDepartments(0, GetRegSetting(QStringLiteral("CreateDepartment")));
        fillJobs(GetRegSetting(QStringLiteral("ProjectNo")));
        fillActionTypes(ZavModule::LeadershipAndCommitment, gReviewActionsFilter.ActionType, true);
        sscboActionArisingFrom_->selectId(1);
    } else if (gActionModuleNo == -1 || parentList(given)) {
        // Without a module given the action arises from an improvement request.
        const ZavModule module = given.value_or(ZavModule::NonConformanceAndImprovement);
        // Replaces -1 by a real module, which the save and the request email read later. load has
        // already used the -1 to enable the arising-from list, so this must not happen before
        // that.
        gActionModuleNo = ModuleNo(module);
        const int chosen = fillParentList(module, false, gActionParentID);
        // Uses the item really selected, which is the first in the list when the given parent is 0
        // or not listed.
        setParentDefaults(module, chosen);
        fillSystems(module, ActionParentDetail(module, gActionParentID, QStringLiteral("SystemName")));
        fillActionTypes(module, gCorrectiveActionsFilter.ActionType, true);
        sscboActionArisingFrom_->selectId(ArisingChoiceOfModule(module));
        if (module == ZavModule::RiskAndOpportunity)
            tmrRiskMessage_->start();
    }
    // An unknown module fills nothing: the action has nowhere to go.

    cboPriorityLevel_->setCurrentIndex(2);
    txtIssuedTo_->clear();
    txtEmailContact_->clear();
    dtpRaisedOn_->setDate(today);
    dtpActionBy_->setDate(today.addDays(14));
    // Only a starting value for the hidden picker; the date appears once the action is closed.
    dtpClosedOn_->setDate(today.addDays(14));
    dtpClosedOn_->hide();

    // Assigning and answering need a stored action. saveNew shows the assign page again after the
    // first save.
    sstabAction_->setTabVisible(kTabAssign, false);
    sstabAction_->setTabVisible(kTabResponse, false);
    sstabAction_->setCurrentIndex(kTabRequest);
    if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
        dtpClosedOn_->setEnabled(false);
        chkActionClosed_->setEnabled(false);
    }
    cmdSend_->setEnabled(false);
}

// ---------------------------------------------------------------- lists

void frmZAVDetailsActions::fillSystems(std::optional<ZavModule> module, const QString& selectName)
{
    // An optional without a value equals no module, so both flags are then false.
    const bool incident = module == ZavModule::AccidentIncidentAndHazard;
    const bool risk = module == ZavModule::RiskAndOpportunity;
    GetCertifiedSystems(*sscboZAVSystem_, 0, selectName, false, true, incident, false, risk);
}

void frmZAVDetailsActions::fillActionTypes(std::optional<ZavModule> module, const QString& selectName, bool addBlank)
{
    GetActionTypes(*sscboActionType_, ActionTypeGroupOfModule(module), selectName, addBlank, true, false);
}

// Callers select either by id with an empty name, as for a stored action, or by name with id 0, as
// for a remembered setting.
void frmZAVDetailsActions::fillLocations(int selectID, const QString& selectName)
{
    GetLocations(*sscboLocation_, selectID, selectName, false, true, true);
}

void frmZAVDetailsActions::fillDepartments(int selectID, const QString& selectName)
{
    GetDepartments(*sscboDepartment_, selectID, selectName, true, true);
}

void frmZAVDetailsActions::fillJobs(const QString& selectNumber)
{
    GetProjects(*sscboJobList_, 0, selectNumber, true, true);
}

void frmZAVDetailsActions::fillMeetings(int selectID)
{
    fillRows(*sscboMeetings_, ActionParentList(ZavModule::LeadershipAndCommitment, false), selectID, true);
}

// Null means that the module has no parent list, which is so for review actions and for no module
// at all. Callers use it as their test for a usable corrective-action module.
ui::DataCombo* frmZAVDetailsActions::parentList(std::optional<ZavModule> module) const
{
    if (module == ZavModule::RiskAndOpportunity)
        return sscboRiskList_;
    if (module == ZavModule::NonConformanceAndImprovement)
        return sscboSIRList_;
    if (module == ZavModule::AccidentIncidentAndHazard)
        return sscboIHList_;
    return nullptr;
}

ui::DataCombo* frmZAVDetailsActions::currentParentList() const
{
    // Goes by parentModule_, which fillParentList sets, and not by gActionModuleNo.
    return parentList(parentModule_);
}

int frmZAVDetailsActions::chosenParentID() const
{
    const ui::DataCombo* list = currentParentList();
    return list ? ui::chosenId(list) : 0;
}

// Makes the module's list the current one, fills it and returns the id it ended up selecting,
// which need not be selectID: the first item is taken when that one is not listed. The result is 0
// for a module without a list.
int frmZAVDetailsActions::fillParentList(ZavModule module, bool includeClosed, int selectID)
{
    ui::DataCombo* target = parentList(module);
    if (!target)
        return 0;
    // Must be set before showParentDetails and chosenParentID below, since both find their list
    // through it.
    parentModule_ = module;
    const bool review = ModuleFromNo(gActionModuleNo) == ZavModule::LeadershipAndCommitment;
    // At most one list is visible, and none in the review layout.
    for (ui::DataCombo* list : {sscboSIRList_, sscboIHList_, sscboRiskList_})
        list->setVisible(list == target && !review);

    fillRows(*target, ActionParentList(module, includeClosed), selectID, false);
    showParentDetails();
    return chosenParentID();
}

void frmZAVDetailsActions::showParentDetails()
{
    const ui::DataCombo* list = currentParentList();
    if (!list || list->currentRow() < 0) {
        txtRefDetails_->clear();
        return;
    }
    // The columns are in the order fillRows writes them: 0 id, 1 reference, 2 details.
    txtRefDetails_->setPlainText(list->cellText(list->currentRow(), list->columnNames().value(2)));
}

// Selects the location, department and job of the parent item, replacing what was selected before.
// A column that is empty reads as id 0.
void frmZAVDetailsActions::setParentDefaults(std::optional<ZavModule> module, int parentID)
{
    fillLocations(numberIn(parentDetail(module, parentID, QStringLiteral("fLocationID"))), QString());
    fillDepartments(numberIn(parentDetail(module, parentID, QStringLiteral("fDepartmentID"))), QString());
    fillJobs(parentDetail(module, parentID, QStringLiteral("ProjectNumber")));
}

// ---------------------------------------------------------------- events

void frmZAVDetailsActions::arisingFromPicked()
{
    if (cycle_->loading())
        return;
    const std::optional<ZavModule> module = ModuleOfArisingChoice(ui::chosenId(sscboActionArisingFrom_));
    // The review choice has no parent list and ends here, with the module unchanged.
    if (!module || !parentList(module))
        return;
    fillParentList(*module, chkShowAll_->isChecked(), gActionParentID);
    gActionModuleNo = ModuleNo(*module);
    // A risk action starts with the system Quality; for the other modules the system comes from
    // the parent item.
    if (module == ZavModule::RiskAndOpportunity) {
        fillSystems(module, QStringLiteral("Quality"));
        fillActionTypes(module, held_.ActionType, false);
        tmrRiskMessage_->start();
    } else {
        fillSystems(module, ActionParentDetail(*module, gActionParentID, QStringLiteral("SystemName")));
        fillActionTypes(module, gCorrectiveActionsFilter.ActionType, true);
    }
}

void frmZAVDetailsActions::parentPicked()
{
    if (cycle_->loading())
        return;
    showParentDetails();
    // Read after the pick, so the system, location, department and job below follow the newly
    // chosen item.
    const int id = chosenParentID();
    fillSystems(parentModule_, parentDetail(parentModule_, id, QStringLiteral("SystemName")));
    setParentDefaults(parentModule_, id);
    cycle_->edited(DetailsDialogCycle::Trigger::EnableOnly);
}

void frmZAVDetailsActions::showAllClicked()
{
    if (cycle_->loading())
        return;
    const std::optional<ZavModule> module = ModuleOfArisingChoice(ui::chosenId(sscboActionArisingFrom_));
    if (!parentList(module))
        return;
    // Selects the item the window was opened for, or the first one when it is not in the list, and
    // not an item picked since.
    fillParentList(*module, chkShowAll_->isChecked(), gActionParentID);
}

void frmZAVDetailsActions::priorityPicked()
{
    if (cycle_->loading())
        return;
    // The date follows the priority only while nobody is assigned; once there is an assignee, a
    // new priority leaves the agreed date alone.
    if (txtIssuedTo_->text().isEmpty())
        dtpActionBy_->setDate(ActionByFromPriority(cboPriorityLevel_->currentIndex(), sys::today()));
    cycle_->edited(DetailsDialogCycle::Trigger::Rule);
}

void frmZAVDetailsActions::jobPicked()
{
    if (cycle_->loading())
        return;
    const int row = sscboJobList_->currentRow();
    // Remembered at the pick, not at the save. New review actions start with this job, and
    // resetting an actions filter takes its job number from the same setting.
    if (row >= 0)
        SaveRegSetting(sscboJobList_->cellText(row, QStringLiteral("ProjectNo")), QStringLiteral("ProjectNo"));
    cycle_->edited(DetailsDialogCycle::Trigger::Rule);
}

void frmZAVDetailsActions::closedClicked()
{
    if (cycle_->loading())
        return;
    if (txtActionReply_->toPlainText().isEmpty()) {
        // No action is closed without a reply.
        chkActionClosed_->setChecked(false);
        dtpClosedOn_->hide();
        dtpClosedOn_->setEnabled(false);
        return;
    }
    // A read-only reply box means the action is locked, and then the closing date stays hidden and
    // disabled.
    const bool on = chkActionClosed_->isChecked() && !txtActionReply_->isReadOnly();
    dtpClosedOn_->setVisible(on);
    dtpClosedOn_->setEnabled(on);
    cycle_->setUnsavedChanges(true);
}

// Ordinary users start in the box they are expected to fill: the title of a new action, the reply
// of an existing one.
void frmZAVDetailsActions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
        if (newAction_)
            txtActionTitle_->setFocus();
        else
            txtActionReply_->setFocus();
    }
}

void frmZAVDetailsActions::tmrRiskMessage_Timer()
{
    // Stopped before the box opens, because the box runs its own event loop in which a repeating
    // timer would fire again.
    tmrRiskMessage_->stop();
    // Id 0 is the Not Applicable entry. The row is tested as well, so that a list with nothing
    // selected does not bring up the hint.
    if (sscboZAVSystem_->currentRow() >= 0 && sscboZAVSystem_->currentId() == 0)
        ui::msgBox(QStringLiteral("Only select ZAV System Not Applicable if this action is not related to Quality, Safety or "
                                  "Environmental and you do not want it to appear in the Corrective Actions Register."),
                   ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("ZAV - Risk Action"));
}

void frmZAVDetailsActions::imgFindJob_Click()
{
    jobFinder_->click();
}

// ---------------------------------------------------------------- locking

void frmZAVDetailsActions::LockActionControlsByStatus()
{
    // Administrators are never locked out by the status.
    if (gCurrentUser.ZAVAccessLevel == kLevelAdministrator)
        return;
    if (chkActionClosed_->isChecked()) {
        txtActionTitle_->setReadOnly(true);
        txtDetails_->setReadOnly(true);
        for (QWidget* w : std::initializer_list<QWidget*>{sscboSIRList_, dtpRaisedOn_, sscboLocation_, sscboDepartment_,
                                                          sscboJobList_, sscboZAVSystem_, sscboActionType_,
                                                          cboPriorityLevel_, dtpActionBy_, dtpClosedOn_, chkActionClosed_})
            w->setEnabled(false);
        for (QLineEdit* box : {txtIssuedTo_, txtDepartment_, txtEmailContact_})
            box->setReadOnly(true);
        txtActionReply_->setReadOnly(true);
    } else if (!txtIssuedTo_->text().isEmpty()) {
        txtActionTitle_->setReadOnly(false);
        txtDetails_->setReadOnly(false);
        for (QWidget* w : std::initializer_list<QWidget*>{sscboSIRList_, dtpRaisedOn_, sscboLocation_, sscboDepartment_,
                                                          sscboJobList_})
            w->setEnabled(false);
        cboPriorityLevel_->setEnabled(true);
        for (QLineEdit* box : {txtIssuedTo_, txtDepartment_, txtEmailContact_})
            box->setEnabled(true);
    }
}

// ---------------------------------------------------------------- saving

bool frmZAVDetailsActions::saveRuleHolds() const
{
    return ActionSaveRuleHolds(txtActionTitle_->text(), txtDetails_->toPlainText());
}

// Asks before saving an Action By date that lies before the Raised On date. Raised on the 10th and
// due on the 9th brings the question; due on the 10th passes without one. No is the default
// button, and it makes the save callback stop before anything is written.
bool frmZAVDetailsActions::actionByAccepted() const
{
    const QDate raisedOn = dtpRaisedOn_->date();
    const QDate actionBy = dtpActionBy_->date();
    // The date is stored with an assignee only.
    if (txtIssuedTo_->text().trimmed().isEmpty() || !raisedOn.isValid() || !actionBy.isValid() || actionBy >= raisedOn)
        return true;
    const QString question = QStringLiteral("The Action By date %1 is before the Raised On date %2.\r\n"
                                            "Save the action with these dates?")
                                 .arg(sys::toShortDate(sys::isoDate(actionBy)), sys::toShortDate(sys::isoDate(raisedOn)));
    return ui::msgBox(question, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("ZAV - Update Action"),
                      ui::DefaultButton::Second) == ui::Answer::Yes;
}

bool frmZAVDetailsActions::SaveAction(int actionID)
{
    // Stays 0 for a review action, whose parent is the meeting passed on separately as meetingID.
    int chosen = 0;
    QString reference;
    if (const ui::DataCombo* list = currentParentList(); list && ModuleFromNo(gActionModuleNo) != ZavModule::LeadershipAndCommitment) {
        chosen = chosenParentID();
        if (list->currentRow() >= 0)
            reference = list->cellText(list->currentRow(), list->columnNames().value(1));
    }
    if (ActionMoveNeedsQuestion(actionID, chosen, gActionParentID)) {
        const ui::Answer answer = ui::msgBox(
            QStringLiteral("You have changed the reference item for this Action.\r\n"
                           "Do you want this Action to now appear under '%1'")
                .arg(reference),
            ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("ZAV - Change Reference Item"));
        // A parent id of 0 or below writes no parent column, so the action stays under its old
        // item while the other changes are still saved.
        if (answer == ui::Answer::No)
            chosen = -1;
    }

    // Written back to the box, so that the stored name and the name in the request email are the
    // same.
    txtIssuedTo_->setText(ReplaceTabs(txtIssuedTo_->text(), QStringLiteral(" ")));

    ShownActionValues shown;
    shown.moduleNo = gActionModuleNo;
    shown.raisedOn = dtpRaisedOn_->date();
    shown.systemID = sscboZAVSystem_->currentId();
    shown.locationID = sscboLocation_->currentId();
    shown.departmentID = sscboDepartment_->currentId();
    shown.jobID = sscboJobList_->currentId();
    shown.meetingID = sscboMeetings_->currentId();
    shown.parentID = chosen;
    shown.title = txtActionTitle_->text();
    shown.details = txtDetails_->toPlainText();
    shown.actionTypeID = sscboActionType_->currentId();
    shown.reply = txtActionReply_->toPlainText();
    shown.assignee = txtIssuedTo_->text();
    shown.assigneeFrom = txtDepartment_->text();
    shown.emailContact = txtEmailContact_->text();
    shown.actionBy = dtpActionBy_->date();
    shown.priority = cboPriorityLevel_->currentText();
    shown.closed = chkActionClosed_->isChecked();
    shown.closedOn = dtpClosedOn_->date();

    // An update needs the row as this window read it: columns are compared with it and written
    // only where they differ. A new action has no such row.
    ActionRowRead read{actionID > 0 ? held_.StoredRow : QVariantMap()};
    const int written = SaveActionRow(actionID, PickActionValues(shown), gCurrentUser.UserID, read);
    // Taken over before the failure return, because saveExisting uses it to tell a change by
    // another user from other failures.
    changedMeanwhile_ = read.changedMeanwhile;
    if (written < 1)
        return false;
    // Kept for saveExisting, which puts it into held_ as the basis of the next save.
    if (actionID > 0)
        shownRow_ = read.row;
    // Publishes the new key, which saveNew tests and ShowActionDetails returns.
    if (actionID < 1)
        gCurrentActionID = written;
    return true;
}

// Collects the request email's data from the controls and not from held_. The callers save first,
// so the email matches what was stored.
ActionRequestInputs frmZAVDetailsActions::requestInputs() const
{
    ActionRequestInputs in;
    in.moduleNo = gActionModuleNo;
    in.assigneeName = txtIssuedTo_->text();
    in.assigneeAddress = txtEmailContact_->text();
    in.closed = chkActionClosed_->isChecked();
    in.title = txtActionTitle_->text();
    in.priority = cboPriorityLevel_->currentText();
    in.actionBy = sys::isoDate(dtpActionBy_->date());
    in.raisedOn = sys::isoDate(dtpRaisedOn_->date());
    in.details = txtDetails_->toPlainText();
    in.meeting = sscboMeetings_->text();
    if (const ui::DataCombo* list = currentParentList(); list && ModuleFromNo(gActionModuleNo) != ZavModule::LeadershipAndCommitment) {
        in.parentList = parentModule_;
        const int row = list->currentRow();
        // Without a selected row the parent fields stay empty.
        if (row >= 0) {
            in.parentID = chosenParentID();
            const QStringList names = list->columnNames();
            in.parentReference = list->cellText(row, names.value(1));
            in.parentDetails = list->cellText(row, names.value(2));
        }
    }
    in.jobText = sscboJobList_->text();
    const int jobRow = sscboJobList_->currentRow();
    in.jobProject = jobRow >= 0 ? sscboJobList_->cellText(jobRow, QStringLiteral("Project")) : QString();
    return in;
}

void frmZAVDetailsActions::offerRequestEmail(const QString& question)
{
    if (ui::msgBox(question, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("ZAV - Send Action")) ==
        ui::Answer::Yes)
        SendActionRequestEmail(requestInputs(), this);
}

bool frmZAVDetailsActions::saveNew()
{
    // The outcome is judged by gCurrentActionID, which SaveAction sets only after a successful
    // insert and which is otherwise still below 1.
    SaveAction(0);
    if (gCurrentActionID < 1) {
        ui::msgBox(QStringLiteral("Sorry, Action could not be created."), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Raise New Action"));
        return false;
    }
    // Reads the stored row back, so that held_ has the id and the StoredRow that the next save of
    // this window needs.
    GetActionDetails(gCurrentActionID, held_);
    // The email is offered only while there is no reply and an address to send to.
    if (txtActionReply_->toPlainText().isEmpty() && !noticeOffered_ && !txtEmailContact_->text().isEmpty())
        offerRequestEmail(QStringLiteral("Create a notification email to the recipient?"));
    UpdateActionAlerts(true, gCurrentActionID, held_.Priority, QString(), held_.Closed);

    newAction_ = false;
    // The dialog stays open on the stored action, which is no longer new.
    setWindowTitle(ModuleFromNo(gActionModuleNo) == ZavModule::LeadershipAndCommitment
                       ? QStringLiteral("ZAV - Edit Review Action")
                       : QStringLiteral("ZAV - Edit Corrective Action"));
    // For an ordinary user raising the action is the whole task, so the window closes here, before
    // the assign page is shown or the settings are stored.
    if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
        closeDialog();
        return true;
    }
    cycle_->setUnsavedChanges(false);
    sstabAction_->setTabVisible(kTabAssign, true);
    SaveRegSetting(sscboLocation_->text().trimmed(), QStringLiteral("CreateLocation"));
    SaveRegSetting(sscboDepartment_->text().trimmed(), QStringLiteral("CreateDepartment"));
    return true;
}

bool frmZAVDetailsActions::saveExisting()
{
    cycle_->setUnsavedChanges(false);
    if (!SaveAction(held_.ActionID)) {
        if (changedMeanwhile_) {
            // The box has said so; the user sees the newer values and may
            // make his change again on them.
            reloadExisting();
            return false;
        }
        // Nothing was stored: what was typed is still to be saved.
        cycle_->setUnsavedChanges(true);
        return false;
    }

    if (txtActionReply_->toPlainText().isEmpty() && !noticeOffered_) {
        if (!txtEmailContact_->text().isEmpty())
            offerRequestEmail(QStringLiteral("Create notification email?"));
        // Set even when there was no address, so later saves in this window do not ask again.
        noticeOffered_ = true;
    }

    const bool closed = chkActionClosed_->isChecked();
    // held_ still has the priority from before the save. For a change from Medium to High it gives
    // Medium here; after the re-read below both would be High and no change would show.
    UpdateActionAlerts(false, held_.ActionID, cboPriorityLevel_->currentText(), held_.Priority, closed);
    // The issuer is told about a reply only if it was edited in this window, the action stays open
    // and the issuer is not the person saving.
    if (!closed && replyEdited_ && held_.IssuedBy != gCurrentUser.UserID) {
        const ActionResponseNotice notice = BuildActionResponseNotice(held_, ModuleFromNo(gActionModuleNo));
        EmailUserNotice(held_.IssuedBy, notice.subject, notice.body);
    }

    GetActionDetails(gCurrentActionID, held_);
    // What another user changed meanwhile in what this window shows but did
    // not change stays his until the window reads the row again.
    held_.StoredRow = shownRow_;
    // The edited reply has been dealt with, so the next save sends no second notice unless the
    // reply changes again.
    replyEdited_ = false;
    return true;
}

void frmZAVDetailsActions::closeDialog()
{
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------- commands

void frmZAVDetailsActions::cmdSend_Click()
{
    // If the save is refused or fails, no email is made, so a request does not go out for values
    // that were not stored.
    if (!cycle_->saveIfUnsaved())
        return;
    SendActionRequestEmail(requestInputs(), this);
}

void frmZAVDetailsActions::cmdHelp_Click()
{
    ShowHelpContext(ActionHelpContext(newAction_, sstabAction_->currentIndex()));
}

}  // namespace zav
