/*
 * Edits one risk or opportunity, from raising it to closing it. Form_Load() prepares a new item
 * when gCurrentRiskID is 0 and otherwise calls LoadRiskDetails(), which fills the boxes from one
 * record and keeps a snapshot of them. Saving passes shownValues(), that snapshot and the row as
 * read to the store, so untouched choices can be told from changed ones. Picking a status can save
 * by itself, ask for a closing date, turn to another page and change the locks. Program changes
 * run under a Loading guard of the dialog cycle to keep them apart from the user's edits.
 */
#include "risk/frmZAVDetailsRisk.h"

#include "actionservice/ActionDetailsRules.h"
#include "actionservice/ActionsRegister.h"
#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "core/DetailsDialogCycle.h"
#include "core/FileOps.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/ModuleNumbers.h"
#include "core/Names.h"
#include "core/RecordsLocation.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "lists/ConfigState.h"
#include "lists/DetailsParts.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DetailsInputs.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WidgetHelpers.h"
#include "risk/RiskDetailsRules.h"
#include "risk/RiskImpacts.h"
#include "risk/RiskLists.h"
#include "users/NameCompletion.h"
#include "users/UserAccounts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

namespace zav {

namespace {

// The position is the residual id: LoadRiskDetails() uses ResidualRiskID directly as the combo
// index, so id 3 shows "Major". Changing the order would relabel stored items.
const QString kResidualLevels[] = {QStringLiteral("Insignificant"), QStringLiteral("Minor"),
                                   QStringLiteral("Moderate"), QStringLiteral("Major"),
                                   QStringLiteral("Catastrophic")};

using ui::named;
using ui::gridColumn;
using ui::namedCombo;
using ui::requiredMark;
using ui::chosenId;
using ui::plainTextCrLf;
using ui::setPlainTextCrLf;
using ui::typedCharCode;
using ui::isDeleteKey;

}  // namespace

int ShowRiskDetails(QWidget* parent, int riskID)
{
    return ShowDetailsDialog<frmZAVDetailsRisk>(parent, gCurrentRiskID, riskID);
}

// The order matters: build() makes the widgets, startCycle() hooks the save rule, save and reload
// to them, and Form_Load() needs both, since it opens a Loading guard on the cycle.
frmZAVDetailsRisk::frmZAVDetailsRisk(QWidget* parent)
    : DetailsDialog(parent, "frmZAVDetailsRisk", QStringLiteral("ZAV - New Risk/Opportunity"))
{
    build();
    startCycle(QStringLiteral("ZAV - Update Risk/Opportunity"),
               {.saveRule = [this] { return saveRule(); },
                .save = [this] { return saveCommand(); },
                .reload =
                    [this] {
                        // Besides reading the item again, the reload forgets a pending closing
                        // date, which a later save would otherwise store.
                        LoadRiskDetails();
                        cmdCancel_->setEnabled(false);
                        mdClosedOn = QDate();
                        tracking_->rearm();
                    },
                .recordName =
                    [this] { return QStringLiteral("the risk/opportunity ") + txtReference_->text().trimmed(); }});
    Form_Load();
}

// ---------------------------------------------------------------- opening

void frmZAVDetailsRisk::Form_Load()
{
    // Holds for the whole method, so that filling lists and boxes does not count as unsaved
    // changes.
    DetailsDialogCycle::Loading loadingNow(*cycle_);
    for (const QString& level : kResidualLevels)
        cboResidualRisk_->addItem(level);
    // The job list drops down with the job's own text first.
    ui::showColumnFirst(sscboJobList_, QStringLiteral("Project"));
    // Starts as notified, which suppresses the email question. LoadRiskDetails() clears it only
    // for an item in status 4 to 6 that has nobody assigned.
    mbAssigneeNotified = true;

    if (gCurrentRiskID != 0) {
        setWindowTitle(QStringLiteral("ZAV - Edit Risk/Opportunity"));
        LoadRiskDetails();
        Label14_->hide();
    } else {
        setWindowTitle(QStringLiteral("ZAV - New Risk/Opportunity"));
        mRiskItem = RiskItemRecord();
        GetROStatusList(*sscboStatus_, 1);
        GetROTypes(*sscboType_, false, true);
        GetROLikelihoods(*sscboLikelihood_, false, QStringLiteral("Possible"));
        GetROClassifications(*sscboClassification_, true, true);
        GetROControlLevels(*sscboControl_, false, true);
        GetROControlImpacts(*sscboControlImpact_);
        GetROTreatments(*sscboTreatment_, false, true);
        // These lists start on their first row; an empty list gets -1, which means no selection.
        for (ui::DataCombo* list : {sscboControl_, sscboControlImpact_, sscboTreatment_})
            list->setCurrentRow(list->rowCount() > 0 ? 0 : -1);
        // Location, department and project start from remembered settings. saveCommand() writes
        // the first two after an item has been created.
        GetLocations(*sscboLocation_, 0, GetRegSetting(QStringLiteral("CreateLocation")), false, true, true);
        GetDepartments(*sscboDepartment_, 0, GetRegSetting(QStringLiteral("CreateDepartment")), true, true);
        GetProjects(*sscboJobList_, 0, GetRegSetting(QStringLiteral("ProjectNo")), true, true);

        txtReference_->clear();
        dtpRaisedOn_->setDate(sys::today());
        // The shared Guest account names no person, so the raiser stays blank; saveRule() then
        // holds until a name is typed.
        if (gCurrentUser.UserName != QLatin1String("Guest"))
            txtRaisedBy_->setText(gCurrentUser.UserName);
        for (QLineEdit* box : {txtAssignedTo_, txtPosition_, txtEmailContact_})
            box->clear();
        dtpNextReview_->setDate(ui::kNoDate);
        dtpClosedOn_->setDate(ui::kNoDate);
        // Index 2 is "Moderate" in kResidualLevels.
        cboResidualRisk_->setCurrentIndex(2);

        // A new item shows only the pages that raising needs. Its status is fixed too, because
        // statusPicked() acts only on an item that has an id.
        for (int page : {kRiskPageEvaluate, kRiskPageTreat, kRiskPageMonitor})
            sstabRisk_->setTabVisible(page, false);
        sscboStatus_->setEnabled(false);
        if (gCurrentUser.ZAVAccessLevel == kLevelUser)
            txtReference_->setReadOnly(true);
        cmdSend_->setEnabled(false);
        sstabRisk_->setCurrentIndex(kRiskPageIdentify);
    }

    jobFinder_->showWhenVaultJobs();
    // Only closeChosen() sets a closing date, so an item just opened carries none into its next
    // save, whatever the picker shows.
    mdClosedOn = QDate();
    tracking_->rearm();
}

// Makes the list stand on the stored id, in three steps: keep the current row if it already
// matches, select the id if it is listed, else add a row for it. With zeroIsNone an id of 0 takes
// the first row instead of adding one.
void frmZAVDetailsRisk::keepStored(ui::DataCombo* list, int id, const QString& name, bool zeroIsNone)
{
    // The item keeps a choice its list no longer offers (an inactive or no
    // longer granted entry, a job without a number): shown and saved as it is.
    if (chosenId(list) == id && list->currentRow() >= 0)
        return;
    if (list->selectId(id))
        return;
    if (id == 0 && zeroIsNone) {
        if (list->rowCount() > 0)
            list->setCurrentRow(0);
        return;
    }
    // A row is the id, a tab and the name, so id 12 named "Legacy" is added as "12", tab,
    // "Legacy". The new row is last, hence rowCount() - 1.
    list->addItem(QString::number(id) + QLatin1Char('\t') + name);
    list->setCurrentRow(list->rowCount() - 1);
}

// Fills the dialog from the stored row: first the lists, then the stored choices they lack, then
// the plain boxes. The snapshot is taken after these, and the locks and the page follow from the
// status at the end.
void frmZAVDetailsRisk::LoadRiskDetails()
{
    // The boxes and the saves from one read of the row.
    GetROItemDetails(gCurrentRiskID, mRiskItem, &mRowRead);
    const RiskItemRecord& r = mRiskItem;
    // Without a row the record has no positive id, and keepStored() must not add its blank choices
    // to the lists.
    const bool found = r.ROItemID > 0;

    GetROStatusList(*sscboStatus_, r.ROStatusID);
    GetROTypes(*sscboType_, false, true, r.ROType);
    GetROLikelihoods(*sscboLikelihood_, false, r.Likelihood);
    GetROClassifications(*sscboClassification_, true, true, r.Classification);
    GetROControlLevels(*sscboControl_, false, true, r.Control);
    GetROControlImpacts(*sscboControlImpact_, false, r.ControlImpact);
    GetROTreatments(*sscboTreatment_, false, true, r.ROTreatment);
    GetLocations(*sscboLocation_, 0, r.Location, false, true, true);
    GetDepartments(*sscboDepartment_, 0, r.DepartmentName, true, true);
    GetProjects(*sscboJobList_, r.ProjectID, r.ProjectNumber, true, true);
    if (found) {
        keepStored(sscboType_, r.ROTypeID, r.ROType, false);
        keepStored(sscboLikelihood_, r.LikelihoodID, r.Likelihood, false);
        keepStored(sscboClassification_, r.ClassificationID, r.Classification, true);
        // Without a stored choice these lists stand on their first row.
        keepStored(sscboControl_, r.ControlID, r.Control, true);
        keepStored(sscboControlImpact_, r.ControlImpactID, r.ControlImpact, true);
        keepStored(sscboTreatment_, r.TreatmentID, r.ROTreatment, true);
        keepStored(sscboLocation_, r.LocationID, r.Location, false);
        keepStored(sscboDepartment_, r.DepartmentID, r.DepartmentName, true);
        // Projects are handled apart from keepStored() because their rows have more columns, with
        // the display text last. Number "100" and name "Depot" show as "100 - Depot", and a
        // project without a number shows its name alone.
        if (r.ProjectID != 0 && !sscboJobList_->selectId(r.ProjectID)) {
            // A job the list does not offer (inactive) stays the item's job.
            const QString project =
                r.ProjectNumber.isEmpty() ? r.ProjectName : r.ProjectNumber + QStringLiteral(" - ") + r.ProjectName;
            sscboJobList_->addItem(QStringLiteral("%1\t%2\t%3\t%4\t0\t%5")
                                       .arg(QString::number(r.ProjectID), r.ProjectNumber, r.ProjectName, r.ClientName,
                                            project));
            sscboJobList_->setCurrentRow(sscboJobList_->rowCount() - 1);
        }
    }

    // Ids 0 to 4 are combo positions; anything else, such as 7 or -1, shows index 1, "Minor".
    cboResidualRisk_->setCurrentIndex(r.ResidualRiskID >= 0 && r.ResidualRiskID <= 4 ? r.ResidualRiskID : 1);

    txtReference_->setText(r.ROReference);
    txtRaisedBy_->setText(r.RaisedBy);
    setPlainTextCrLf(txtDetails_, r.RODetails);
    setPlainTextCrLf(txtCause_, r.ROCause);
    setPlainTextCrLf(txtControlStrategy_, r.ControlStrategy);
    txtAssignedTo_->setText(r.AssignedTo);
    txtPosition_->setText(r.AssignedToPosition);
    txtEmailContact_->setText(r.AssignedEmailAddress);
    cmdSend_->setEnabled(!txtEmailContact_->text().trimmed().isEmpty());
    chkConfidential_->setChecked(r.Confidential);
    setPlainTextCrLf(txtTracking_, r.ROTracking);

    // Today is only the fallback. The stored text is cut at its first space to drop a time part,
    // and replaces today when the rest reads as a date.
    dtpRaisedOn_->setDate(sys::today());
    const QDate raised = sys::dateFromShortDate(r.DateRaised.section(QLatin1Char(' '), 0, 0));
    if (raised.isValid())
        dtpRaisedOn_->setDate(raised);
    const QDate review = sys::dateFromShortDate(r.NextReviewDate);
    // The picker cannot be empty, so kNoDate stands for no review date; shownValues() turns it
    // back into an unset date.
    dtpNextReview_->setDate(review.isValid() && review != ui::kNoDate ? review : ui::kNoDate);
    const QDate closed = sys::dateFromShortDate(r.ClosedOn);
    dtpClosedOn_->setDate(closed.isValid() ? closed : ui::kNoDate);
    // The closing date and its label appear only for a real date. LockRiskControlsByStatus() runs
    // later and may change this for the status.
    lblClosedOn_->setVisible(closed.isValid() && closed != ui::kNoDate);
    dtpClosedOn_->setVisible(closed.isValid() && closed != ui::kNoDate);

    // Taken once the boxes hold the stored values, as the base that SaveRiskOpportunity() compares
    // with. Taken earlier, it would make the remaining fills look like the user's changes.
    mShownOnOpening = shownValues();

    const int status = statusID();
    LockRiskControlsByStatus(status);
    // The item has reached an assignable status without an assignee, so the first save that has an
    // email address offers the notification.
    if (status >= 4 && status <= 6 && txtAssignedTo_->text().isEmpty())
        mbAssigneeNotified = false;
    showPage(RiskPageOfStatus(status));
}

// ---------------------------------------------------------------- lists

int frmZAVDetailsRisk::statusID() const
{
    return chosenId(sscboStatus_);
}

QString frmZAVDetailsRisk::statusName() const
{
    return ui::chosenCell(sscboStatus_, QStringLiteral("Status"));
}

// Selects a status from the program, for instance to take back a refused choice. The guard keeps
// this from being handled as the user's pick, which could save again.
void frmZAVDetailsRisk::setStatus(int id)
{
    DetailsDialogCycle::Loading loadingNow(*cycle_);
    sscboStatus_->selectId(id);
}

// A negative page means the status has no page of its own, and the current one stays.
void frmZAVDetailsRisk::showPage(int page)
{
    if (page >= 0)
        sstabRisk_->setCurrentIndex(page);
}

// ---------------------------------------------------------------- save rule

bool frmZAVDetailsRisk::saveRule() const
{
    // Untrimmed: a text of blanks counts as filled.
    return sscboType_->rowCount() > 0 && !txtRaisedBy_->text().isEmpty() && !txtDetails_->toPlainText().isEmpty();
}

// Brings the unsaved flag in line with the save rule after an edit. Cancel is enabled only for a
// stored item, since a new one has nothing to be read back from.
void frmZAVDetailsRisk::UpdateRiskSaveButtons()
{
    if (loading())
        return;
    if (saveRule()) {
        cycle_->setUnsavedChanges(true);
        if (gCurrentRiskID >= 1)
            cmdCancel_->setEnabled(true);
    } else {
        cycle_->setUnsavedChanges(false);
    }
}

// ---------------------------------------------------------------- locks

void frmZAVDetailsRisk::LockRiskControlsByStatus(int id)
{
    // The rule tables name controls by objectName, so renaming a widget in the form silently takes
    // it out of the locking. Administrators have their own table, which does not depend on the
    // email address.
    const QList<RiskControlLock> locks = gCurrentUser.ZAVAccessLevel == kLevelAdministrator
                                             ? RiskAdministratorLocks(id)
                                             : RiskControlLocks(id, !txtEmailContact_->text().isEmpty());
    for (const RiskControlLock& lock : locks) {
        QWidget* control = findChild<QWidget*>(lock.control);
        if (!control)
            continue;
        // Only line edits and plain text boxes know a read-only state; for other widgets the
        // locking part of a state does nothing.
        const auto setLocked = [control](bool locked) {
            if (auto* line = qobject_cast<QLineEdit*>(control))
                line->setReadOnly(locked);
            else if (auto* box = qobject_cast<QPlainTextEdit*>(control))
                box->setReadOnly(locked);
        };
        // On and Off change only whether the control is enabled, Writable and Locked only whether
        // its text can be edited. Editable, ReadOnly and Disabled set both; ReadOnly keeps the box
        // enabled, so its text can still be selected and copied.
        switch (lock.state) {
        case RiskLock::On: control->setEnabled(true); break;
        case RiskLock::Off: control->setEnabled(false); break;
        case RiskLock::Editable:
            control->setEnabled(true);
            setLocked(false);
            break;
        case RiskLock::ReadOnly:
            control->setEnabled(true);
            setLocked(true);
            break;
        case RiskLock::Disabled:
            control->setEnabled(false);
            setLocked(true);
            break;
        case RiskLock::Writable: setLocked(false); break;
        case RiskLock::Locked: setLocked(true); break;
        case RiskLock::Shown:
        case RiskLock::Hidden:
            control->setVisible(lock.state == RiskLock::Shown);
            // The label of the closing date is not looked up by itself here, so it follows its
            // picker.
            if (control == dtpClosedOn_)
                lblClosedOn_->setVisible(lock.state == RiskLock::Shown);
            break;
        }
    }
}

// ---------------------------------------------------------------- events

void frmZAVDetailsRisk::listPicked(ui::DataCombo* list)
{
    // A job change made while loading is the program's own and is dropped here; other lists go on
    // to UpdateRiskSaveButtons(), which makes the same test.
    if (list == sscboJobList_ && loading())
        return;
    UpdateRiskSaveButtons();
}

// Reacts to a chosen status: the page turns in any case, but only a stored item outside loading
// goes on to the checks and the save. Closing takes its own path, because it needs a date and no
// open actions.
void frmZAVDetailsRisk::statusPicked()
{
    const int chosen = statusID();
    showPage(RiskPageOfStatus(chosen));
    if (loading() || gCurrentRiskID < 1)
        return;
    if (chosen < 1 || chosen > 7) {
        ui::msgBox(QStringLiteral("Error #32"), ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("Zavora"));
        return;
    }
    // The check can refuse a status when details or cause are still empty, and it also says which
    // status to fall back to and whether to save.
    const RiskStatusChoice choice =
        CheckRiskStatusChoice(chosen, txtDetails_->toPlainText().isEmpty(), txtCause_->toPlainText().isEmpty());
    if (!choice.refusal.isEmpty()) {
        ui::msgBox(choice.refusal, ui::Buttons::OKOnly, ui::Icon::Information,
                   QStringLiteral("ZAV - Risk/Opportunity ") + statusName());
        setStatus(choice.statusID);
        cycle_->setUnsavedChanges(false);
        cmdCancel_->setEnabled(false);
        showPage(choice.statusID == 2 ? kRiskPageIdentify : kRiskPageAnalyse);
    }
    if (!choice.save)
        return;
    // The first two statuses are saved without applying locks again.
    if (chosen <= 2) {
        saveCommand();
        return;
    }
    const int status = choice.statusID;
    if (status == kRiskStatusClosed) {
        closeChosen();
        return;
    }
    // An item in status 4 to 6 needs a review date; when none is set it gets one 28 days from
    // today, before the save so that it is stored too.
    if (status >= 4 && status <= 6 && dtpNextReview_->date() == ui::kNoDate)
        dtpNextReview_->setDate(sys::today().addDays(28));
    // Locks follow only a successful save. The status is read again because the list, not the
    // local value, holds what was stored.
    if (saveCommand())
        LockRiskControlsByStatus(statusID());
}

// Closes the item after three hurdles: no open actions, a valid closing date and a successful
// save. Until the save succeeds, each way out sets the status list back, so it does not stay on
// closed.
void frmZAVDetailsRisk::closeChosen()
{
    const int open = GetOpenActions(ModuleNo(ZavModule::RiskAndOpportunity), mRiskItem.ROItemID);
    if (open != 0) {
        // The list already stands on closed because the user picked it, so the last status read
        // from the store is put back.
        setStatus(mRiskItem.ROStatusID);
        // A count that could not be read (its own box said why) refuses too.
        if (open > 0)
            ui::msgBox(QStringLiteral("You cannot close this item with %1 corrective actions still not complete.")
                           .arg(open),
                       ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("ZAV - Close Item"));
        return;
    }
    const QString today = sys::toShortDate(sys::isoDate(sys::today()));
    QDate closedOn;
    // Asks until RiskClosingDate() accepts the answer. A cancelled or blank answer leaves the loop
    // and the method with nothing saved.
    while (!closedOn.isValid()) {
        const std::optional<QString> answer =
            ui::inputBox(QStringLiteral("ZAV - Risk/Opportunity Closed"),
                         QStringLiteral("Please enter the date this Risk/Opportunity was closed."), today);
        if (!answer || answer->trimmed().isEmpty()) {
            setStatus(6);
            return;
        }
        closedOn = RiskClosingDate(*answer);
    }

    // The tracking line is added before the save because it is stored with it, so the old text is
    // kept for putting back after a failure.
    const QString trackingBefore = txtTracking_->toPlainText();
    // shownValues() takes the closing date from this member and not from the picker, so it must be
    // set before the save.
    mdClosedOn = closedOn;
    putTrackingLine(QStringLiteral(" Closed by ") + gCurrentUser.UserName + QLatin1Char('.'));
    if (!SaveRiskOpportunity(gCurrentRiskID)) {
        // Nothing was stored: the dialog goes back to what it held.
        mdClosedOn = QDate();
        txtTracking_->setPlainText(trackingBefore);
        setStatus(mRiskItem.ROStatusID);
        UpdateRiskSaveButtons();
        return;
    }
    cycle_->setUnsavedChanges(false);
    cmdCancel_->setEnabled(false);
    // The date box shows the closing date as the store returned it, which confirms what was saved
    // rather than what was typed.
    GetROItemDetails(gCurrentRiskID, mRiskItem);
    const QDate stored = sys::dateFromShortDate(mRiskItem.ClosedOn);
    if (stored.isValid()) {
        DetailsDialogCycle::Loading loadingNow(*cycle_);
        dtpClosedOn_->setDate(stored);
    }
    LockRiskControlsByStatus(kRiskStatusClosed);
}

// Returns true for a key that must not reach the box. Line breaks are refused in the one-line
// boxes, and the assignee box takes only characters that AssigneeAcceptsChar() allows.
bool frmZAVDetailsRisk::keyPress(QObject* watched, QKeyEvent* key)
{
    const int code = typedCharCode(key);
    const bool lineBreak = code == 10 || code == 13;
    // Typing is judged by the text it leaves (textChanged); these boxes only
    // refuse keys.
    if (watched == txtReference_ || watched == txtRaisedBy_ || watched == txtPosition_)
        return lineBreak;
    if (watched == txtAssignedTo_) {
        // A negative code is a key without a character, such as an arrow, and must pass.
        if (code >= 0 && !AssigneeAcceptsChar(code)) {
            QApplication::beep();
            return true;
        }
        return false;
    }
    if (watched == txtEmailContact_) {
        if (lineBreak)
            return true;
        if (code >= 0 && !txtEmailContact_->isReadOnly()) {
            if (!txtEmailContact_->text().trimmed().isEmpty())
                UpdateRiskSaveButtons();
            else
                cmdSend_->setEnabled(false);
        }
        return false;
    }
    if (watched == txtDetails_ || watched == txtControlStrategy_) {
        auto* box = static_cast<QPlainTextEdit*>(watched);
        return box->isReadOnly() && ui::refusedWhileReadOnly(key);  // copying stays possible
    }
    return false;
}

// Deletions are seen on release, once the box already holds the shortened text. Boxes that are
// read-only are skipped because the key changed nothing in them.
void frmZAVDetailsRisk::keyRelease(QObject* watched, QKeyEvent* key)
{
    if (watched == txtAssignedTo_ || watched == txtRaisedBy_) {
        // The person boxes complete the name on this release (NamePair).
        if (!static_cast<QLineEdit*>(watched)->isReadOnly())
            HandleRiskTextKeyUp(key->key());
    } else if (watched == txtDetails_ || watched == txtControlStrategy_ || watched == txtCause_ ||
               watched == txtTracking_) {
        if (!static_cast<QPlainTextEdit*>(watched)->isReadOnly())
            HandleRiskTextKeyUp(key->key());
    } else if (watched == txtEmailContact_) {
        if (!txtEmailContact_->isReadOnly())
            HandleRiskTextKeyUp(key->key());
    }
}

// Only Delete-type keys on an item that has a reference lead to a new check of the save rule;
// other typing is judged elsewhere by the text it leaves.
void frmZAVDetailsRisk::HandleRiskTextKeyUp(int key)
{
    if (isDeleteKey(key) && !txtReference_->text().isEmpty())
        UpdateRiskSaveButtons();
}

// ---------------------------------------------------------------- saving

RiskValues frmZAVDetailsRisk::shownValues() const
{
    // Collects what the dialog shows, both as the values to save and as the snapshot for the next
    // comparison. Both uses must read the boxes in the same way, or an untouched field would look
    // changed.
    RiskValues v;
    v.reference = txtReference_->text();
    v.raisedOn = dtpRaisedOn_->date();
    v.raisedBy = txtRaisedBy_->text();
    v.details = plainTextCrLf(txtDetails_);
    v.cause = plainTextCrLf(txtCause_);
    v.typeID = chosenId(sscboType_);
    v.classificationID = chosenId(sscboClassification_);
    v.confidential = chkConfidential_->isChecked();
    v.likelihoodID = chosenId(sscboLikelihood_);
    v.likelihood = sscboLikelihood_->text();
    v.residual = cboResidualRisk_->currentText();
    v.statusID = statusID();
    v.status = statusName();
    v.controlStrategy = plainTextCrLf(txtControlStrategy_);
    v.controlID = chosenId(sscboControl_);
    v.controlImpactID = chosenId(sscboControlImpact_);
    v.treatmentID = chosenId(sscboTreatment_);
    if (dtpNextReview_->date() != ui::kNoDate)
        v.nextReview = dtpNextReview_->date();
    v.assignedTo = txtAssignedTo_->text();
    v.position = txtPosition_->text();
    v.emailContact = txtEmailContact_->text();
    v.closedOn = mdClosedOn;
    v.locationID = chosenId(sscboLocation_);
    v.departmentID = chosenId(sscboDepartment_);
    v.projectID = chosenId(sscboJobList_);
    v.tracking = plainTextCrLf(txtTracking_);
    return v;
}

// Stores the shown values and returns false when no row was written. After a success it renews the
// snapshot, shows the tracking text and assignee as stored, and for a new item takes over the id
// it was given. Messages and the unsaved flag are left to the callers.
bool frmZAVDetailsRisk::SaveRiskOpportunity(int itemID)
{
    // A new item has no earlier row, so what was read for another item must not take part in the
    // comparison.
    if (itemID == 0)
        mRowRead = RowAsRead();
    const RiskSaveResult stored = SaveRiskOpportunityRow(
        itemID, KeepUntouchedChoices(shownValues(), mShownOnOpening, mRowRead), gCurrentUser, mRowRead);
    // Stored ids start at 1, so a smaller one signals failure; the snapshot then stays as it was
    // and a later attempt compares with the same base.
    if (stored.roItemID < 1)
        return false;
    // From here a list is the user's change when it leaves what was saved.
    mShownOnOpening = shownValues();
    DetailsDialogCycle::Loading loadingNow(*cycle_);
    setPlainTextCrLf(txtTracking_, stored.tracking);
    // An empty name means the store has none to offer, and the typed one stays.
    if (!stored.assignedTo.isEmpty())
        txtAssignedTo_->setText(stored.assignedTo);
    // From here the dialog works on an existing item, and a further save updates it instead of
    // creating another.
    if (itemID == 0)
        gCurrentRiskID = stored.roItemID;
    return true;
}

// The Save command. An existing item stays open after its save, while a new one closes the dialog
// once it has been created. The return value tells the caller, statusPicked() among them, whether
// the values were stored.
bool frmZAVDetailsRisk::saveCommand()
{
    txtReference_->setText(txtReference_->text().trimmed());
    if (gCurrentRiskID != 0) {
        if (!SaveRiskOpportunity(gCurrentRiskID)) {
            // What was typed is still to be saved.
            cycle_->setUnsavedChanges(true);
            return false;
        }
        cycle_->setUnsavedChanges(false);
        cmdCancel_->setEnabled(false);
        const int status = statusID();
        // The question comes only in status 4 to 6, with an email address present and nobody
        // notified yet.
        if (status >= 4 && status <= 6 && !txtEmailContact_->text().trimmed().isEmpty() && !mbAssigneeNotified) {
            const QString title = QStringLiteral("ZAV - Send Risk/Opportunity");
            // The conditions are evaluated from left to right: nothing is sent unless the answer
            // is Yes, and the apology appears only when a sending that was asked for failed.
            if (ui::msgBox(QStringLiteral("Create a notification email to the assigned person?"), ui::Buttons::YesNo,
                           ui::Icon::Question, title) == ui::Answer::Yes &&
                !SendRiskAssignmentEmail(assignmentInputs(), this))
                ui::msgBox(QStringLiteral("Sorry, the Risk/Opportunity could not be sent by email."),
                           ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
            // Set whatever the answer or result, so the question comes once per loading of the
            // item.
            mbAssigneeNotified = true;
        }
        // Refreshes the record that closeChosen() falls back to, so a later refusal returns to the
        // status just saved and not to the one the dialog opened with.
        GetROItemDetails(gCurrentRiskID, mRiskItem);
        return true;
    }

    if (!SaveRiskOpportunity(0)) {
        ui::msgBox(QStringLiteral("Sorry, the Risk/Opportunity could not be created."), ui::Buttons::OKOnly,
                   ui::Icon::Exclamation, QStringLiteral("ZAV - Raise New Risk/Opportunity"));
        return false;
    }
    // Remembered only after a successful creation, as the presets for the next new item.
    SaveRegSetting(sscboLocation_->text().trimmed(), QStringLiteral("CreateLocation"));
    SaveRegSetting(sscboDepartment_->text().trimmed(), QStringLiteral("CreateDepartment"));
    // The flag is cleared before done(), so the dialog does not close with changes still marked as
    // unsaved.
    cycle_->setUnsavedChanges(false);
    done(QDialog::Accepted);
    return true;
}

// Adds a dated line above the tracking text. The guard marks it as the program's line, so it does
// not count as the user's edit.
void frmZAVDetailsRisk::putTrackingLine(const QString& text)
{
    DetailsDialogCycle::Loading programLine(*cycle_);
    ui::putLineOnTop(txtTracking_, RiskTrackingLine(sys::today(), text));
}

// Gathers the email's content from the boxes as they stand, so callers save first when the message
// is to match the stored item.
RiskAssignmentInputs frmZAVDetailsRisk::assignmentInputs() const
{
    RiskAssignmentInputs in;
    in.emailContact = txtEmailContact_->text();
    in.assignedTo = txtAssignedTo_->text();
    in.reference = txtReference_->text();
    in.residual = cboResidualRisk_->currentText();
    in.jobText = sscboJobList_->text();
    in.jobProject = ui::chosenCell(sscboJobList_, QStringLiteral("Project"));
    in.raisedBy = txtRaisedBy_->text();
    in.details = plainTextCrLf(txtDetails_);
    in.cause = plainTextCrLf(txtCause_);
    in.controlStrategy = plainTextCrLf(txtControlStrategy_);
    // Unlike in shownValues(), the date is passed on unconverted, so an item without a review date
    // hands over kNoDate.
    in.nextReview = dtpNextReview_->date();
    return in;
}

// ---------------------------------------------------------------- commands

void frmZAVDetailsRisk::cmdCancel_Click()
{
    // Drops the user's edits by reading the item again. The guard stays until the method ends and
    // covers the fills of LoadRiskDetails(), which opens none of its own.
    cycle_->setUnsavedChanges(false);
    cmdCancel_->setEnabled(false);
    DetailsDialogCycle::Loading loadingNow(*cycle_);
    LoadRiskDetails();
}

void frmZAVDetailsRisk::cmdSend_Click()
{
    // The item is stored first; a failed save stops here.
    if (cycle_->hasUnsavedChanges()) {
        if (!SaveRiskOpportunity(gCurrentRiskID))
            return;
        cycle_->setUnsavedChanges(false);
        cmdCancel_->setEnabled(false);
    }
    // The sending is tried first; the tracking note is written only when it succeeded and the item
    // has an id to write it to.
    if (!SendRiskAssignmentEmail(assignmentInputs(), this) || gCurrentRiskID <= 0)
        return;
    const QString text = QStringLiteral(" Assigned to ") + txtAssignedTo_->text();
    // The note goes straight to the stored row, so no full save is needed. The next line shows it
    // in the dialog as well, with tabs replaced by blanks.
    UpdateROTracking(gCurrentRiskID, text, mRowRead);
    putTrackingLine(QStringLiteral("  ") + ReplaceTabs(text, QStringLiteral(" ")));
}

void frmZAVDetailsRisk::cmdHelp_Click()
{
    // The help page depends on whether the item is new as well as on the page shown.
    ShowHelpContext(RiskHelpContext(gCurrentRiskID == 0, sstabRisk_->currentIndex()));
}

void frmZAVDetailsRisk::cmdAddFiles_Click()
{
    const QString reference = txtReference_->text().trimmed();
    const QString invalidText = QStringLiteral("Invalid Risk/Opportunity Reference!");
    const QString invalidTitle = QStringLiteral("ZAV - Open Risk/Opportunity Records");
    // The cleaned text serves only as a test that the reference leaves something usable as a
    // folder name. An empty reference stops here, before any folder is made.
    if (CleanFileName(reference, QStringLiteral("-")).isEmpty()) {
        ui::msgBox(invalidText, ui::Buttons::OKOnly, ui::Icon::Exclamation, invalidTitle);
        return;
    }
    // The risk records folder is made when missing; when it cannot be, the
    // opening says so and makes nothing elsewhere.
    if (!QFileInfo(gRiskRecordsPath).isDir())
        CreateFolderPath(gRiskRecordsPath);
    OpenRecordsFolder(this, gRiskRecordsPath, reference, 1, invalidText, invalidTitle);
}

void frmZAVDetailsRisk::imgFindJob_Click()
{
    jobFinder_->click();
}

}  // namespace zav
