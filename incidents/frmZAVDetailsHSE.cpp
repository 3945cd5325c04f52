/*
 * Shows one accident, incident or hazard record in a dialog, stores it and moves it through its
 * statuses. gCurrentIHID chooses the mode: 0 starts a new item, another value loads that item, and
 * the first successful save turns the one into the other in place. mAIHItem holds the record as
 * last read, and mRowRead the row that goes along with each write. Both ways of storing, Save
 * through saveHandling() and a picked status through sscboStatus_Click(), end in the member
 * SaveAIHItem(), which writes what shownValues() collects from the controls. Changes the program
 * makes to the controls itself are wrapped in a Loading guard, so that they do not count as the
 * user's.
 */
#include "incidents/frmZAVDetailsHSE.h"

#include "actionservice/ActionsRegister.h"
#include "core/ConfigStores.h"
#include "core/DetailsDialogCycle.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/ModuleNumbers.h"
#include "core/Names.h"
#include "core/RecordsLocation.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "incidents/HSEDetailsRules.h"
#include "incidents/IncidentReferenceLists.h"
#include "lists/ConfigState.h"
#include "lists/DetailsListSources.h"
#include "lists/DetailsParts.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DetailsInputs.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WidgetHelpers.h"
#include "riskmodel/RiskMatrix.h"
#include "users/UserAccounts.h"
#include "vault/VaultDocumentLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

namespace zav {

using ui::plainTextCrLf;
using ui::chosenId;
using ui::comboNumber;
using ui::namedCombo;
using ui::gridColumn;
using ui::named;
using ui::requiredMark;
using ui::setPlainTextCrLf;
using ui::caption;

namespace {

// The order matters, because the levels are also chosen by position: loadNew() takes index 2,
// "Moderate", and loadExisting() uses the number from MapRiskLevel() as an index from 0 to 4.
const QString kRiskLevels[] = {QStringLiteral("Insignificant"), QStringLiteral("Minor"), QStringLiteral("Moderate"),
                               QStringLiteral("Major"), QStringLiteral("Catastrophic")};

const QString kSaveTitle = QStringLiteral(" ZAV - Save Accident/Incident/Hazard");

}  // namespace

// The dialog's constructor takes no id. It reads gCurrentIHID, which is handed over here together
// with ihID.
int ShowHSEDetails(QWidget* parent, int ihID)
{
    return ShowDetailsDialog<frmZAVDetailsHSE>(parent, gCurrentIHID, ihID);
}

// The order of the steps is fixed: load() fills the controls that build() makes and takes a
// Loading guard on the cycle that startCycle() sets up, so it has to come last.
frmZAVDetailsHSE::frmZAVDetailsHSE(QWidget* parent)
    : DetailsDialog(parent, "frmZAVDetailsHSE", QStringLiteral("ZAV - New Accident/Incident/Hazard"))
{
    // Only the font family changes; the point size is carried over from the font the dialog
    // already has.
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(font().pointSizeF());
    setFont(tahoma);
    build();
    startCycle(QStringLiteral("ZAV - Update Accident/Incident/Hazard"),
               {.saveRule = [this] { return R() && D(); },
                .save = [this] { return saveHandling(); },
                .close = [this] { closeDialog(); },
                .reload =
                    [this] {
                        // A new item has no stored row to go back to, so a reload leaves what was
                        // typed.
                        if (gCurrentIHID == 0)
                            return;
                        loadExisting();
                        tracking_->rearm();
                    }});
    load();
}

// ---------------------------------------------------------------- opening

void frmZAVDetailsHSE::load()
{
    // The guard lasts until load() returns. Handlers that ask loading(), such as
    // sscboStatus_Click(), then ignore the selections made while the lists are filled.
    DetailsDialogCycle::Loading loadingNow(*cycle_);

    ShowROMatrix(*ssgrdShowMatrix_, false);
    // The levels must be in the box before loadNew() or loadExisting() runs: both choose one by
    // index, and an empty QComboBox has nothing to choose.
    for (const QString& level : kRiskLevels)
        cboRiskLevel_->addItem(level);

    if (gCurrentIHID == 0)
        loadNew();
    else
        loadExisting();

    jobFinder_->showWhenVaultJobs();
    tracking_->rearm();
}

// Starts from a blank record with IHID 0, which sscboStatus_Click() takes as "not stored yet". The
// lists are filled first, because the locks depend on the status and the types, classifications
// and severities on the system chosen.
void frmZAVDetailsHSE::loadNew()
{
    setWindowTitle(QStringLiteral("ZAV - New Accident/Incident/Hazard"));
    mAIHItem = AIHRecord();
    mAIHItem.IHID = 0;
    const QDate today = sys::today();

    GetIncidentStatusList(*sscboStatus_, 0);

    bool numeric = false;
    // A setting that is missing or not a number selects no ADI: " 12 " gives 12, while an empty
    // text or "abc" leaves numeric false and passes 0.
    const int lastADI = GetRegSetting(QStringLiteral("ADIReferenceID")).trimmed().toInt(&numeric);
    fillADIs(true, numeric ? lastADI : 0);
    // An ADI that is really chosen supplies system, location, department and project by id from
    // its own columns. Without one, the system is looked up by the name "Safety" and the rest by
    // the names kept in the settings; saveHandling() writes the location and department there
    // after each new item it leaves open.
    if (chosenId(sscboADIList_) > 0) {
        GetCertifiedSystems(*sscboZAVSystem_, comboNumber(sscboADIList_, QStringLiteral("ZAVSystemID")), QString(), false,
                            true, true, false, false);
        GetLocations(*sscboLocation_, comboNumber(sscboADIList_, QStringLiteral("LocationID")), QString(), false, true, true);
        GetDepartments(*sscboDepartment_, comboNumber(sscboADIList_, QStringLiteral("DepartmentID")), QString(), true, true);
        GetProjects(*sscboJobList_, comboNumber(sscboADIList_, QStringLiteral("ProjectID")), QString(), true, true);
    } else {
        GetCertifiedSystems(*sscboZAVSystem_, 0, QStringLiteral("Safety"), false, true, true, false, false);
        GetLocations(*sscboLocation_, 0, GetRegSetting(QStringLiteral("CreateLocation")), false, true, true);
        GetDepartments(*sscboDepartment_, 0, GetRegSetting(QStringLiteral("CreateDepartment")), true, true);
        GetProjects(*sscboJobList_, 0, GetRegSetting(QStringLiteral("ProjectNo")), true, true);
    }
    fillDocuments(0);
    // Types, classifications and severities belong to a system, so without a system row there is
    // nothing to fill them from.
    if (sscboZAVSystem_->rowCount() > 0) {
        const int system = chosenId(sscboZAVSystem_);
        fillTypes(system, 1);
        if (sscboType_->rowCount() > 0)
            fillClassifications(system, chosenId(sscboType_), 0, 0, 0);
        fillSeverities(system, 0);
    }
    LockAIHControlsByStatus(statusID());
    // No status is chosen before the first save, whatever the locks of
    // status 1 say.
    sscboStatus_->setEnabled(false);
    // Index 2 is "Moderate", counting kRiskLevels from 0.
    cboRiskLevel_->setCurrentIndex(2);

    txtReportedBy_->setText(gCurrentUser.UserName);
    // A guest is filled in as the reporter but not as the recorder. saveHandling() refuses a blank
    // Recorded By, so a name has to be typed there before the item can be stored.
    if (gCurrentUser.UserName != QLatin1String("Guest"))
        txtRecordedBy_->setText(gCurrentUser.UserName);
    txtReference_->clear();

    dtpOccurredOn_->setDate(today);
    dtpReportedOn_->setDate(today);
    dtpRecordedOn_->setDate(today);
    // The date is cleared as well as hidden, because shownValues() reads the picker whether or not
    // it can be seen. The same holds for the closing date below.
    dtpNotifiedOn_->setDate(ui::kNoDate);
    dtpNotifiedOn_->hide();
    lblNotifiedOn_->hide();
    // A week is proposed for closing: an item raised on 28 March gets 4 April.
    dtpTargetClose_->setDate(today.addDays(7));
    dtpClosedOn_->setDate(ui::kNoDate);
    dtpClosedOn_->hide();
    lblClosedOn_->hide();
    setPlainTextCrLf(txtTracking_, AIHRaisedTracking(today));

    // Accounts at user level do not see these three pages while raising an item and cannot type a
    // reference. Saving does not depend on one, since saveHandling() only trims it.
    if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
        for (int page : {kHSEPageAnalysis, kHSEPageActions, kHSEPageResults})
            sstabIncidentHazard_->setTabVisible(page, false);
        txtReference_->setReadOnly(true);
    }
    sstabIncidentHazard_->setCurrentIndex(kHSEPageIdentification);
}

// Fills the dialog from the stored record, both on opening and as the cycle's reload, so it must
// also reset what an earlier load left behind. The system comes first because types,
// classifications and severities are looked up by its id.
void frmZAVDetailsHSE::loadExisting()
{
    setWindowTitle(QStringLiteral("ZAV - Edit Accident/Incident/Hazard"));
    // The boxes and the saves from one read of the row.
    mAIHItem = GetAIHDetails(gCurrentIHID, &mRowRead);
    const AIHRecord& r = mAIHItem;
    const QDate today = sys::today();

    GetCertifiedSystems(*sscboZAVSystem_, 0, r.SystemName, false, true, true, false, false);
    const int system = chosenId(sscboZAVSystem_);
    fillTypes(system, r.IHTypeID);
    GetLocations(*sscboLocation_, 0, r.Location, false, true, true);
    GetDepartments(*sscboDepartment_, 0, r.DepartmentName, true, true);
    fillClassifications(system, r.IHTypeID, r.Classification1ID, r.Classification2ID, r.Classification3ID);
    fillSeverities(system, r.IHSeverityID);
    GetIncidentStatusList(*sscboStatus_, r.IHStatusID);
    // Has to follow the filling of the status list, since statusID() reads the status chosen
    // there.
    LockAIHControlsByStatus(statusID());
    fillDocuments(r.QADocID);
    GetProjects(*sscboJobList_, 0, r.ProjectNumber, true, true);
    cboRiskLevel_->setCurrentIndex(MapRiskLevel(0, r.RiskLevel).toInt());
    cboRiskLevel_->setEnabled(chosenId(sscboSeverity_) != kAIHFixedRiskSeverity);

    txtReference_->setText(r.IHReference);
    txtReportedBy_->setText(r.ReportedBy);
    fillADIs(false, r.ADIID);
    txtRecordedBy_->setText(r.RecordedBy);
    setPlainTextCrLf(txtDetails_, r.Details);
    setPlainTextCrLf(txtCorrectiveAction_, r.CorrectiveAction);
    setPlainTextCrLf(txtPreventiveAction_, r.PreventiveAction);
    setPlainTextCrLf(txtRootCause_, r.RootCause);
    setPlainTextCrLf(txtCloseoutReport_, r.CloseoutReport);
    setPlainTextCrLf(txtTracking_, r.IHTracking);

    // A stored text that gives no valid date is shown as today in the three pickers that use this.
    // The target date below falls back to kNoDate instead, so a missing target stays visibly
    // missing.
    const auto shown = [&today](const QString& stored) {
        const QDate date = sys::dateFromShortDate(stored);
        return date.isValid() ? date : today;
    };
    dtpOccurredOn_->setDate(shown(r.DateOccurred));
    dtpReportedOn_->setDate(shown(r.DateReported));
    dtpRecordedOn_->setDate(shown(r.DateRecorded));
    // Both pickers are emptied first: the code below gives them a date only for a notifiable or a
    // closed item, and a reload must not keep the earlier one.
    dtpNotifiedOn_->setDate(ui::kNoDate);
    dtpClosedOn_->setDate(ui::kNoDate);
    const QDate target = sys::dateFromShortDate(r.TargetCloseOut);
    dtpTargetClose_->setDate(target.isValid() ? target : ui::kNoDate);

    chkNotifiable_->setChecked(r.IsNotifiable);
    dtpNotifiedOn_->setVisible(r.IsNotifiable);
    lblNotifiedOn_->setVisible(r.IsNotifiable);
    if (r.IsNotifiable) {
        const QDate notified = sys::dateFromShortDate(r.DateNotified);
        dtpNotifiedOn_->setDate(notified.isValid() ? notified : today);
    }

    // Comes after the locks by status, so that the locks of a closed item are applied on top of
    // them.
    ShowAIHCloseDate();
    lblReferenceHint_->hide();

    // User level opens on the actions page with analysis and results hidden. Other levels open on
    // the page that belongs to the status; a negative page number means there is none, and the
    // current page stays.
    if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
        sstabIncidentHazard_->setCurrentIndex(kHSEPageActions);
        sstabIncidentHazard_->setTabVisible(kHSEPageAnalysis, false);
        sstabIncidentHazard_->setTabVisible(kHSEPageResults, false);
    } else {
        const int page = AIHPageOfStatus(statusID());
        if (page >= 0)
            sstabIncidentHazard_->setCurrentIndex(page);
    }
}

// At user level the cursor goes straight to the corrective action of a stored item or to the
// details of a new one. Other levels keep the focus Qt gives.
void frmZAVDetailsHSE::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
        if (mAIHItem.IHID != 0)
            txtCorrectiveAction_->setFocus();
        else
            txtDetails_->setFocus();
    }
}

// Works from the held record and not from the picker, so mAIHItem must be read again after a save
// before this is called. Without a valid closing date the picker is emptied and hidden, and the
// locks of a closed item are not applied.
void frmZAVDetailsHSE::ShowAIHCloseDate()
{
    const QDate closed = sys::dateFromShortDate(mAIHItem.DateClosed);
    if (!closed.isValid()) {
        dtpClosedOn_->setDate(ui::kNoDate);
        dtpClosedOn_->hide();
        lblClosedOn_->hide();
        return;
    }
    dtpClosedOn_->setDate(closed);
    dtpClosedOn_->show();
    lblClosedOn_->show();
    // Unlike LockAIHControlsByStatus(), this is also called for administrators; the flag, true for
    // everyone else, tells the lock list which of the two it is.
    ui::applyInputLocks(this, AIHClosedItemLocks(gCurrentUser.ZAVAccessLevel != kLevelAdministrator));
}

// For an administrator this neither locks nor unlocks anything, whatever the status.
void frmZAVDetailsHSE::LockAIHControlsByStatus(int status)
{
    if (gCurrentUser.ZAVAccessLevel == kLevelAdministrator)
        return;
    ui::applyInputLocks(this, AIHControlLocks(status));
}

// ---------------------------------------------------------------- lists

void frmZAVDetailsHSE::fillADIs(bool recent, int selectID)
{
    // The list comes from a source that may not be set. A new item asks for the recent ADIs, a
    // stored one for the completed ones.
    const DetailsListSources& sources = detailsListSources();
    if (sources.GetADIsList) {
        sources.GetADIsList(*sscboADIList_,
                            recent ? DetailsListSources::ADIMode::Recent : DetailsListSources::ADIMode::Completed, selectID);
        return;
    }
    // Without a source the list gets a single row, 0 followed by six empty columns, so that there
    // is still a current row to read and no ADI counts as chosen.
    sscboADIList_->setRows({QStringLiteral("0\t\t\t\t\t\t")});
    sscboADIList_->setCurrentRow(0);
}

void frmZAVDetailsHSE::fillDocuments(int storedID)
{
    if (gUseNRVDocInfo) {
        VaultDocumentListQuery query;
        query.visibilityKey = QStringLiteral("VISHOJ");
        // Vault documents are held as negative ids: -42 asks for document 42, while 42 or 0 asks
        // for none. The other document source below gets the stored id unchanged.
        query.documentID = storedID < 0 ? -storedID : 0;
        RetrieveVaultDocumentList(*sscboZAVDocument_, query);
        return;
    }
    const DetailsListSources& sources = detailsListSources();
    if (sources.GetLinkableDocumentsList) {
        sources.GetLinkableDocumentsList(*sscboZAVDocument_, storedID);
        return;
    }
    sscboZAVDocument_->setRows({QStringLiteral("0\t\t\t")});
    sscboZAVDocument_->setCurrentRow(0);
}

void frmZAVDetailsHSE::fillTypes(int systemID, int selectID)
{
    GetIncidentTypes(*sscboType_, systemID, selectID, false, true);
}

// Each level is filled for the entry chosen in the level above, so the three calls must stay in
// this order. A select id of 0 asks for no particular entry.
void frmZAVDetailsHSE::fillClassifications(int systemID, int typeID, int select1, int select2, int select3)
{
    GetIncidentClassifications1(*sscboClassification1_, systemID, typeID, select1, true, true);
    GetIncidentClassifications2(*sscboClassification2_, chosenId(sscboClassification1_), select2, true, true);
    GetIncidentClassifications3(*sscboClassification3_, chosenId(sscboClassification2_), select3, true, true);
}

void frmZAVDetailsHSE::fillSeverities(int systemID, int selectID)
{
    GetIncidentSeverityList(systemID, *sscboSeverity_, selectID, false, true);
}

// The lists that belong to the chosen system, as a choice of the system
// fills them.
void frmZAVDetailsHSE::refillForSystem()
{
    const int system = chosenId(sscboZAVSystem_);
    fillTypes(system, 3);
    if (sscboType_->rowCount() > 0)
        fillClassifications(system, chosenId(sscboType_), 0, 0, 0);
    fillSeverities(system, 0);
}

// ---------------------------------------------------------------- save rules

bool frmZAVDetailsHSE::R() const
{
    // Blanks alone do not count. Together with D() this decides whether Save is enabled;
    // saveHandling() tests both again and also requires a Recorded By.
    return !txtReportedBy_->text().trimmed().isEmpty();
}

bool frmZAVDetailsHSE::D() const
{
    return !txtDetails_->toPlainText().trimmed().isEmpty();
}

bool frmZAVDetailsHSE::F() const
{
    // Asked only when something is typed into the tracking notes, not by the save rule: an item
    // can be stored without a reference.
    return !txtReference_->text().trimmed().isEmpty();
}

// ---------------------------------------------------------------- events

void frmZAVDetailsHSE::listPicked(ui::DataCombo* list)
{
    if (list == sscboJobList_ && loading())
        return;
    // A pick refills whatever depends on it: a system its types, classifications and severities, a
    // type its classifications. Lists without a branch here, such as the location, go straight on
    // to the Save rule below.
    if (list == sscboZAVSystem_) {
        refillForSystem();
    } else if (list == sscboType_) {
        fillClassifications(chosenId(sscboZAVSystem_), chosenId(sscboType_), 0, 0, 0);
    } else if (list == sscboSeverity_) {
        severityPicked();
    } else if (list == sscboADIList_) {
        adiPicked();
    }
    saveOnWhen(R() && D());
}

void frmZAVDetailsHSE::severityPicked()
{
    // The fixed severity forces its risk level and locks the box. Choosing another severity
    // unlocks it but leaves the level as it stands.
    if (chosenId(sscboSeverity_) == kAIHFixedRiskSeverity) {
        cboRiskLevel_->setCurrentText(kAIHFixedRiskLevel);
        cboRiskLevel_->setEnabled(false);
    } else {
        cboRiskLevel_->setEnabled(true);
    }
}

void frmZAVDetailsHSE::adiPicked()
{
    // An id that is not in the list falls back to the first row, so a list with rows does not keep
    // a choice from the ADI picked before.
    const auto pick = [](ui::DataCombo* target, int id) {
        if (!target->selectId(id) && target->rowCount() > 0)
            target->setCurrentRow(0);
    };
    // Taken before the picks below, so that the lists of the system are refilled only if the
    // system really changes; otherwise the type and severity already chosen would be lost.
    const int systemBefore = chosenId(sscboZAVSystem_);
    const int system = comboNumber(sscboADIList_, QStringLiteral("ZAVSystemID"));
    pick(sscboZAVSystem_, system > 0 ? system : kAIHDefaultADISystem);
    pick(sscboLocation_, comboNumber(sscboADIList_, QStringLiteral("LocationID")));
    pick(sscboDepartment_, comboNumber(sscboADIList_, QStringLiteral("DepartmentID")));
    pick(sscboJobList_, comboNumber(sscboADIList_, QStringLiteral("ProjectID")));
    // Types and severities are numbered within their system: the ones shown
    // must be the new system's.
    if (chosenId(sscboZAVSystem_) != systemBefore)
        refillForSystem();
}

void frmZAVDetailsHSE::notifiableClicked()
{
    const bool ticked = chkNotifiable_->isChecked();
    // Unticking drops the date, so ticking again starts from today and not from the date shown
    // before.
    dtpNotifiedOn_->setDate(ticked ? sys::today() : ui::kNoDate);
    dtpNotifiedOn_->setVisible(ticked);
    lblNotifiedOn_->setVisible(ticked);
    saveOnWhen(R() && D());
}

// Returning true keeps the key from the box, false lets it through. Single-line boxes refuse
// characters by AIHLineBoxTakesChar(); the large text boxes refuse keys only while they are
// read-only.
bool frmZAVDetailsHSE::keyPress(QObject* watched, QKeyEvent* key)
{
    const int code = ui::typedCharCode(key);
    // Counts keys that produce a character or delete one; arrow keys and the like do not turn Save
    // on.
    const bool types = code >= 0 || ui::isDeleteKey(key->key());
    // Save is judged on the text a change leaves (textEdited, textChanged),
    // so that a paste and the first character count.
    if (watched == txtReference_)
        return !AIHLineBoxTakesChar(code);
    if (watched == txtReportedBy_ || watched == txtRecordedBy_)
        return !AIHLineBoxTakesChar(code);
    if (watched == txtDetails_) {
        if (txtDetails_->isReadOnly())
            return ui::refusedWhileReadOnly(key);  // copying stays possible
        return false;
    }
    if (watched == txtCorrectiveAction_ || watched == txtPreventiveAction_ || watched == txtRootCause_ ||
        watched == txtCloseoutReport_) {
        if (static_cast<QPlainTextEdit*>(watched)->isReadOnly())
            return ui::refusedWhileReadOnly(key);
        return false;
    }
    if (watched == txtTracking_) {
        // Notes need a reporter and a reference here, but not details, which differs from the R()
        // && D() used elsewhere.
        if (types)
            saveOnWhen(R() && F() && !txtTracking_->isReadOnly());
        return false;
    }
    return false;
}

// ---------------------------------------------------------------- status

int frmZAVDetailsHSE::statusID() const
{
    return chosenId(sscboStatus_);
}

void frmZAVDetailsHSE::putStatusBack()
{
    // Without the guard, selecting the old row would run sscboStatus_Click() again as if the user
    // had picked it.
    DetailsDialogCycle::Loading loadingNow(*cycle_);
    // A held item without a status (not found on its reload) has no row to
    // go back to: the list then shows nothing chosen.
    if (!sscboStatus_->selectId(mAIHItem.IHStatusID))
        sscboStatus_->setCurrentRow(-1);
}

void frmZAVDetailsHSE::putTrackingLine(const QString& text)
{
    ui::putLineOnTop(txtTracking_, AIHTrackingLine(sys::today(), text));
}

void frmZAVDetailsHSE::cleanBox(QPlainTextEdit* box)
{
    // The box is rewritten only when a tab was really replaced, because setPlainText() also resets
    // the cursor and the undo history.
    const QString cleaned = ReplaceTabs(box->toPlainText(), QStringLiteral(" "));
    if (cleaned != box->toPlainText()) {
        // The program's own change: Save stays as the user's typing left it.
        const bool saveWas = cycle_->hasUnsavedChanges();
        {
            DetailsDialogCycle::Loading loadingNow(*cycle_);
            box->setPlainText(cleaned);
        }
        cycle_->setUnsavedChanges(saveWas);
    }
}

// Picking a status saves the whole item at once. Statuses 1 to 4 go through the cycle's save and
// so through saveHandling(); 5, 6 and closed are written by store(). Each path checks the texts
// first, then adds its tracking line, and puts list and notes back if the write fails.
void frmZAVDetailsHSE::sscboStatus_Click()
{
    if (loading() || mAIHItem.IHID <= 0)
        return;
    const int chosen = statusID();
    const QString chosenName = sscboStatus_->text();
    // Kept before a tracking line is added, so that a failed save can take that line out again.
    const QString trackingBefore = txtTracking_->toPlainText();

    // The list goes back before the message appears, and the locks are then set for the restored
    // status. A refusal without text is carried out silently.
    const auto refuse = [&](const AIHStatusRefusal& refusal) {
        putStatusBack();
        if (!refusal.text.isEmpty())
            ui::msgBox(refusal.text, ui::Buttons::OKOnly, refusal.warning ? ui::Icon::Exclamation : ui::Icon::Information,
                       refusal.title);
        LockAIHControlsByStatus(statusID());
    };
    // A status stored through SaveAIHItem; on a failure the list and the
    // notes go back to what is stored and what was typed is kept to save.
    const auto store = [&] {
        if (!SaveAIHItem(mAIHItem.IHID)) {
            putStatusBack();
            txtTracking_->setPlainText(trackingBefore);
            cycle_->setUnsavedChanges(true);
            return false;
        }
        // Read again so that putStatusBack() returns to the new status from now on and
        // ShowAIHCloseDate() sees the stored closing date.
        mAIHItem = GetAIHDetails(mAIHItem.IHID);
        cycle_->setUnsavedChanges(false);
        return true;
    };
    // A function and not a copy, because cleanBox() may change the boxes between two checks; each
    // call reads them as they are then.
    const auto texts = [this] {
        return AIHStatusTexts{txtDetails_->toPlainText(), txtCorrectiveAction_->toPlainText(),
                              txtPreventiveAction_->toPlainText(), txtRootCause_->toPlainText(),
                              txtCloseoutReport_->toPlainText()};
    };

    switch (chosen) {
    case 1:
    case 2:
    case 3:
    case 4: {
        const AIHStatusRefusal refusal = CheckAIHStatus(chosen, chosenName, texts());
        if (refusal.refused) {
            refuse(refusal);
            return;
        }
        // Going to status 1 leaves no line in the notes; 2, 3 and 4 do.
        if (chosen != 1)
            putTrackingLine(AIHStatusTrackingText(chosen, gCurrentUser.UserName));
        if (!cycle_->save()) {
            // Refused or failed: nothing of the change is stored, and Save
            // keeps its state.
            putStatusBack();
            txtTracking_->setPlainText(trackingBefore);
        }
        break;
    }
    case 5:
    case 6: {
        // Cleaned before the check, so that the texts judged are the same ones that are stored.
        // The root cause is included only for status 6.
        cleanBox(txtCorrectiveAction_);
        cleanBox(txtPreventiveAction_);
        if (chosen == 6)
            cleanBox(txtRootCause_);
        const AIHStatusRefusal refusal = CheckAIHStatus(chosen, chosenName, texts());
        if (refusal.refused) {
            refuse(refusal);
            return;
        }
        putTrackingLine(AIHStatusTrackingText(chosen, gCurrentUser.UserName));
        if (store() && chosen == 6)
            ShowAIHCloseDate();
        break;
    }
    case kIHClosedStatusID: {
        // Texts are checked first, and open actions are looked up only if the texts pass. The
        // boxes are cleaned only after both, and then the general status check runs on the cleaned
        // texts.
        AIHStatusRefusal refusal = CheckAIHCloseTexts(texts());
        if (!refusal.refused)
            refusal = CheckAIHOpenActions(GetOpenActions(ModuleNo(ZavModule::AccidentIncidentAndHazard), mAIHItem.IHID));
        if (refusal.refused) {
            refuse(refusal);
            return;
        }
        for (QPlainTextEdit* box : {txtCloseoutReport_, txtRootCause_, txtPreventiveAction_, txtCorrectiveAction_})
            cleanBox(box);
        refusal = CheckAIHStatus(chosen, chosenName, texts());
        if (refusal.refused) {
            refuse(refusal);
            return;
        }
        QDate closedOn;
        // Asks until the answer gives a valid date. Cancel or a blank answer ends the change with
        // the old status, before the closing date or the notes have been touched.
        while (!closedOn.isValid()) {
            const std::optional<QString> answer = ui::inputBox(
                QStringLiteral("ZAV - Accident/Incident/Hazard Closed"),
                QStringLiteral("Please enter the date this Incident or Hazard was closed."),
                sys::toShortDate(sys::isoDate(sys::today())));
            if (!answer || answer->trimmed().isEmpty()) {
                putStatusBack();
                return;
            }
            closedOn = AIHDateOfAnswer(*answer);
        }
        const QDate closedBefore = dtpClosedOn_->date();
        // isVisibleTo() tells whether the picker itself is hidden; isVisible() would also be false
        // when its tab page is merely not the current one.
        const bool closedShownBefore = dtpClosedOn_->isVisibleTo(this);
        // The picker must hold the date before store() runs, because shownValues() takes the
        // closing date from it.
        dtpClosedOn_->setDate(closedOn);
        dtpClosedOn_->show();
        lblClosedOn_->show();
        putTrackingLine(AIHStatusTrackingText(chosen, gCurrentUser.UserName));
        if (store()) {
            ShowAIHCloseDate();
        } else {
            dtpClosedOn_->setDate(closedBefore);
            dtpClosedOn_->setVisible(closedShownBefore);
            lblClosedOn_->setVisible(closedShownBefore);
        }
        break;
    }
    default: break;
    }
    // Uses the status shown at the end: the new one after a successful save, the stored one after
    // a failed save.
    LockAIHControlsByStatus(statusID());
}

// ---------------------------------------------------------------- saving

AIHValues frmZAVDetailsHSE::shownValues() const
{
    AIHValues v;
    v.reference = txtReference_->text();
    v.occurredOn = dtpOccurredOn_->date();
    v.reportedOn = dtpReportedOn_->date();
    v.reportedBy = txtReportedBy_->text();
    v.adiID = comboNumber(sscboADIList_, QStringLiteral("ADIID"));
    v.recordedOn = dtpRecordedOn_->date();
    v.recordedBy = txtRecordedBy_->text();
    v.targetClose = dtpTargetClose_->date();
    v.details = plainTextCrLf(txtDetails_);
    v.locationID = chosenId(sscboLocation_);
    v.departmentID = chosenId(sscboDepartment_);
    v.projectID = chosenId(sscboJobList_);
    v.severityID = chosenId(sscboSeverity_);
    v.notifiable = chkNotifiable_->isChecked();
    v.notifiedOn = dtpNotifiedOn_->date();
    v.systemID = chosenId(sscboZAVSystem_);
    v.typeID = chosenId(sscboType_);
    v.riskLevel = cboRiskLevel_->currentText();
    // An entry without text counts as no classification and is stored as 0, whatever id its row
    // carries.
    v.classification1ID = sscboClassification1_->text().isEmpty() ? 0 : chosenId(sscboClassification1_);
    v.classification2ID = sscboClassification2_->text().isEmpty() ? 0 : chosenId(sscboClassification2_);
    v.classification3ID = sscboClassification3_->text().isEmpty() ? 0 : chosenId(sscboClassification3_);
    v.qaDocID = chosenId(sscboZAVDocument_);
    v.statusID = statusID();
    v.correctiveAction = plainTextCrLf(txtCorrectiveAction_);
    v.preventiveAction = plainTextCrLf(txtPreventiveAction_);
    v.rootCause = plainTextCrLf(txtRootCause_);
    v.closeoutReport = plainTextCrLf(txtCloseoutReport_);
    v.tracking = plainTextCrLf(txtTracking_);
    v.closedOn = dtpClosedOn_->date();
    return v;
}

bool frmZAVDetailsHSE::SaveAIHItem(int id)
{
    // A new item has no earlier row, so anything left from a previous read is dropped before the
    // write.
    if (id == 0)
        mRowRead = AIHRowRead();
    // The zav:: is needed: inside the class the plain name finds this one-argument member and
    // hides the free function.
    const int written = zav::SaveAIHItem(id, shownValues(), mRowRead);
    // From here on the dialog edits a stored item: the next Save updates it instead of creating a
    // second one.
    if (written > 0 && id == 0)
        gCurrentIHID = written;
    if (written > 0) {
        // The log as stored, with the lines other users added meanwhile.
        const DetailsDialogCycle::Loading loadingNow(*cycle_);
        setPlainTextCrLf(txtTracking_, mRowRead.value(QStringLiteral("IHTracking")).toString());
    }
    return written > 0;
}

bool frmZAVDetailsHSE::saveHandling()
{
    // Trimmed in the box itself, so that the reference shown is the one stored.
    txtReference_->setText(txtReference_->text().trimmed());
    const auto refuse = [](const QString& text) {
        ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Exclamation, kSaveTitle);
        return false;
    };
    // Blanks alone are no text: a record without them would be empty.
    if (txtDetails_->toPlainText().trimmed().isEmpty())
        return refuse(QStringLiteral("The item must have details."));
    if (txtReportedBy_->text().trimmed().isEmpty())
        return refuse(QStringLiteral("The item must have a Report By."));
    if (txtRecordedBy_->text().trimmed().isEmpty())
        return refuse(QStringLiteral("The item must have a Recorded By."));

    if (gCurrentIHID != 0) {
        if (!SaveAIHItem(mAIHItem.IHID))
            return false;  // what was typed stays, still to be saved
        cycle_->setUnsavedChanges(false);
        mAIHItem = GetAIHDetails(mAIHItem.IHID);
        return true;
    }

    // On failure gCurrentIHID stays 0, so another Save tries to create the item again with what
    // was typed.
    if (!SaveAIHItem(0)) {
        ui::msgBox(QStringLiteral("Sorry, the item could not be created."), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Raise New Accident/Incident/Hazard"));
        return false;
    }
    // User level is done once the item exists: the dialog closes, and the defaults for the next
    // new item are not updated.
    if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
        cycle_->setUnsavedChanges(false);
        closeDialog();
        return true;
    }
    // The dialog stays open and becomes the edit dialog. The reference is shown as stored, and the
    // status list, disabled by loadNew(), can now be used.
    setWindowTitle(QStringLiteral("ZAV - Edit Accident/Incident/Hazard"));
    mAIHItem = GetAIHDetails(gCurrentIHID);
    txtReference_->setText(mAIHItem.IHReference);
    sscboStatus_->setEnabled(true);
    cycle_->setUnsavedChanges(false);
    // These three are what loadNew() reads to prefill the next item. Only creating an item sets
    // them; later updates leave them alone.
    SaveRegSetting(sscboLocation_->text().trimmed(), QStringLiteral("CreateLocation"));
    SaveRegSetting(sscboDepartment_->text().trimmed(), QStringLiteral("CreateDepartment"));
    SaveRegSetting(QString::number(comboNumber(sscboADIList_, QStringLiteral("ADIID"))), QStringLiteral("ADIReferenceID"));
    return true;
}

void frmZAVDetailsHSE::closeDialog()
{
    // The result is Accepted however the dialog is closed, so it does not tell the caller whether
    // anything was saved.
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------- commands

void frmZAVDetailsHSE::cmdHelp_Click()
{
    // The topic depends on the mode as well as the page; once a new item is stored, gCurrentIHID
    // is no longer 0 and the topics for editing apply.
    ShowHelpContext(AIHHelpContext(gCurrentIHID == 0, sstabIncidentHazard_->currentIndex()));
}

void frmZAVDetailsHSE::cmdAddFiles_Click()
{
    // A stored incident's folder is named after its stored identifier, as
    // the dashboard names it.
    const QString reference = mAIHItem.IHID > 0 ? mAIHItem.IHReference.trimmed() : txtReference_->text().trimmed();
    // The folder is named after the reference, so without one there is nothing to open; a new item
    // uses what is typed in the box at that moment.
    if (reference.isEmpty()) {
        ui::msgBox(QStringLiteral("Invalid item Identifier!"), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Open Accident/Incident/Hazard Records"));
        return;
    }
    ui::WaitCursor wait;
    const QString folder = AIHRecordsFolder(reference);
    // The subfolders are created before the shell is asked to open the folder.
    CreateSubFolders(kRecordIncident, folder);
    ShellOpenFile(this, folder, kShowNormal);
}

void frmZAVDetailsHSE::imgFindJob_Click()
{
    jobFinder_->click();
}

}  // namespace zav
