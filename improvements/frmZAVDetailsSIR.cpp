/*
 * Shows one improvement request for entry, editing, issuing, answering and closing. gCurrentSIRID
 * says which request is open (0 for a new one), CurrentSIR holds the record last read, and
 * mRowRead the row that is handed to the saves. Filling runs under a Loading guard, which
 * statusPicked tests so that it does not act on it as a user's choice. A picked status goes on to
 * issueStatusChosen or closeChosen; the saves store shownValues() first and see to alerts, notices
 * and tracking lines afterwards. bStatusSaved keeps an issue from being announced twice.
 */
#include "improvements/frmZAVDetailsSIR.h"

#include "actionservice/ActionsRegister.h"
#include "core/ConfigStores.h"
#include "core/DetailsDialogCycle.h"
#include "core/FileOps.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "improvements/SIRDetailsRules.h"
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
#include "platform/ui/Twips.h"
#include "platform/ui/WidgetHelpers.h"
#include "platform/ui/WidgetHelpers.h"
#include "riskmodel/RiskMatrix.h"
#include "users/NameCompletion.h"
#include "users/UserAccounts.h"
#include "users/UserAlerts.h"
#include "users/UserNotice.h"
#include "vault/VaultDocumentLists.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace zav {

using ui::plainTextCrLf;
using ui::chosenId;
using ui::comboNumber;
using ui::isDeleteKey;
using ui::named;
using ui::setPlainTextCrLf;
using ui::typedCharCode;

namespace {

using ui::named;
using ui::gridColumn;
using ui::namedCombo;
using ui::requiredMark;
using ui::chosenId;
using ui::plainTextCrLf;
using ui::setPlainTextCrLf;
using ui::typedCharCode;
using ui::isDeleteKey;

const DetailsListSources& sources()
{
    return detailsListSources();
}

// The position is the level's number and also its row in the combo box: loadExisting selects the
// row by the number from MapRiskLevel, and setupNew selects row 2, Moderate. Reordering the names
// would show stored requests with the wrong level.
const QString kRiskLevels[] = {QStringLiteral("Insignificant"), QStringLiteral("Minor"), QStringLiteral("Moderate"),
                               QStringLiteral("Major"), QStringLiteral("Catastrophic")};

// Reads a number from a named column of the selected row. No selection, an empty cell and a text
// that is no number all give 0, which callers treat as nothing chosen.
int columnNumber(const ui::DataCombo* list, const char* name)
{
    const int row = list->currentRow();
    if (row < 0)
        return 0;
    bool ok = false;
    const int value = list->cellText(row, QLatin1String(name)).trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

// The dialog takes its request from gCurrentSIRID when it is constructed, not from an argument,
// which is why the global is passed along with the id.
int ShowSIRDetails(QWidget* parent, int sirID)
{
    return ShowDetailsDialog<frmZAVDetailsSIR>(parent, gCurrentSIRID, sirID);
}

// The order matters: build() makes the widgets, startCycle() ties save, close and reload to them,
// and load() comes last because it fills those widgets under a guard that needs cycle_.
frmZAVDetailsSIR::frmZAVDetailsSIR(QWidget* parent)
    : DetailsDialog(parent, "frmZAVDetailsSIR", QStringLiteral("ZAV - New Improvement Request"))
{
    build();
    startCycle(QStringLiteral("ZAV - Update Improvement Request"),
               {.saveRule = [this] { return R() && D(); },
                .save =
                    [this] {
                        // The Save click: the reference is kept without its blanks.
                        txtReference_->setText(txtReference_->text().trimmed());
                        // The global id decides between insert and update. saveNew() sets it once
                        // the row exists, so a second Save in the same dialog updates that row
                        // rather than creating another.
                        return gCurrentSIRID != 0 ? saveExisting() : saveNew();
                    },
                .close = [this] { closeDialog(); },
                .reload =
                    [this] {
                        // A new request has no stored row to go back to, so reloading leaves the
                        // boxes as they are.
                        if (gCurrentSIRID == 0)
                            return;
                        loadExisting();
                        bResponseEdited = false;
                        bStatusSaved = IsSIRIssueStatus(statusText());
                        tracking_->rearm();
                        dtClosed = QDate();
                    }});
    load();
}

// ---------------------------------------------------------------- opening

void frmZAVDetailsSIR::load()
{
    // Lasts until the end of the method. Without it, selecting the stored status would reach
    // statusPicked as if the user had chosen it, which can save the request or start closing it.
    DetailsDialogCycle::Loading loadingNow(*cycle_);

    ShowROMatrix(*ssgrdShowMatrix_, false);
    for (const QString& level : kRiskLevels)
        cboRiskLevel_->addItem(level);

    if (gCurrentSIRID != 0)
        loadExisting();
    else
        setupNew();

    bResponseEdited = false;
    // A request that opens as already issued counts as announced, so an ordinary save does not
    // offer the e-mail or set the alerts again. issueStatusChosen clears the flag when a status is
    // picked anew.
    bStatusSaved = IsSIRIssueStatus(statusText());
    jobFinder_->showWhenVaultJobs();
    tracking_->rearm();
    dtClosed = QDate();
}

void frmZAVDetailsSIR::loadExisting()
{
    setWindowTitle(QStringLiteral("ZAV - Edit Improvement Request"));
    // The boxes and the saves from one read of the row.
    GetSIRDetails(gCurrentSIRID, CurrentSIR, &mRowRead);
    const SIRRecord& r = CurrentSIR;
    const QDate today = sys::today();

    txtReference_->setText(r.SIRReference);
    GetCertifiedSystems(*sscboZAVSystem_, 0, r.SystemName, false, true, false, false, false);
    GetLocations(*sscboLocation_, 0, r.Location, false, true, false);
    GetDepartments(*sscboDepartment_, 0, r.DepartmentName, true, true);
    GetProjects(*sscboJobList_, 0, r.ProjectNumber, true, true);
    fillADIs(DetailsListSources::ADIMode::Completed, r.ADIID);
    GetSIRScopes(*sscboScope_, r.ScopeName, false, true);
    GetSIRTypes(*sscboType_, r.SIRType, false, true);
    // Must follow the filling of the type list, because the classifications are looked up for the
    // type selected there.
    fillClassifications(r.ClassificationName);
    GetSIRStatus(*sscboStatus_, r.SIRStatus, false, true);
    // Send issues a stored request that is still raised: it stays available.
    LockSIRControlsByStatus(statusText());
    fillDocuments(r.QADocID);
    cboRiskLevel_->setCurrentIndex(MapRiskLevel(0, r.RiskLevel).toInt());

    txtRaisedBy_->setText(r.SIRInitiator);
    setPlainTextCrLf(txtDetails_, r.SIRDetails);
    setPlainTextCrLf(txtCorrectiveAction_, r.CorrectiveAction);
    setPlainTextCrLf(txtPreventiveAction_, r.PreventiveAction);
    setPlainTextCrLf(txtRootCause_, r.RootCause);
    setPlainTextCrLf(txtCloseoutEvidence_, r.CloseoutEvidence);
    setPlainTextCrLf(txtTracking_, r.SIRTracking);
    txtIssuedTo_->setText(r.IssuedTo);
    txtIssuedCompany_->setText(r.IssuedCompany);
    txtPosition_->setText(r.IssuedToPosition);
    txtEmailContact_->setText(r.IssuedEmailContact);

    const QDate raised = sys::dateFromShortDate(r.DateRaised);
    // A stored date that is missing or unreadable shows as today, here and for the issue date
    // below.
    dtpRaisedOn_->setDate(raised.isValid() ? raised : today);
    lblReferenceHint_->hide();
    const QDate issued = sys::dateFromShortDate(r.IssuedDate);
    dtpIssuedOn_->setDate(issued.isValid() ? issued : today);
    // Gets the issue date as stored, not the one just shown, so that the rule can still tell a
    // request without an issue date from one issued today.
    dtpRespondBy_->setDate(SIRRespondByShown(issued, sys::dateFromShortDate(r.ResponseDue), today));

    // Chooses the page to open on. Above user level, the response page comes up for a request
    // issued to the current user by name, and for a re-issued one whoever it went to; otherwise
    // the request page does. At user level it is always the response page, with the issue and
    // results pages hidden and the request's own fields closed to change.
    if (gCurrentUser.ZAVAccessLevel != kLevelUser) {
        const QString status = statusText();
        if ((status == kSIRIssued && txtIssuedTo_->text() == gCurrentUser.UserName) || status == kSIRReissued)
            sstabImprovement_->setCurrentIndex(kSIRPageResponse);
        else
            sstabImprovement_->setCurrentIndex(kSIRPageRequest);
    } else {
        sstabImprovement_->setCurrentIndex(kSIRPageResponse);
        sstabImprovement_->setTabVisible(kSIRPageIssue, false);
        sstabImprovement_->setTabVisible(kSIRPageResults, false);
        txtReference_->setReadOnly(true);
        txtRaisedBy_->setReadOnly(true);
        txtDetails_->setReadOnly(true);
        for (QWidget* w : std::initializer_list<QWidget*>{sscboStatus_, sscboLocation_, sscboADIList_, sscboJobList_,
                                                          sscboZAVSystem_, sscboScope_, sscboType_, sscboClassification_,
                                                          sscboZAVDocument_, cboRiskLevel_})
            w->setEnabled(false);
    }
}

void frmZAVDetailsSIR::setupNew()
{
    setWindowTitle(QStringLiteral("ZAV - New Improvement Request"));
    // Clears what an earlier request left behind. A SIRID of 0 makes statusPicked ignore choices
    // until the request is stored, and the empty mRowRead tells of no stored row.
    CurrentSIR = SIRRecord();
    CurrentSIR.SIRID = 0;
    mRowRead = RowAsRead();
    txtReference_->clear();
    const QDate today = sys::today();

    GetSIRScopes(*sscboScope_, QString(), false, true);
    GetSIRTypes(*sscboType_, QStringLiteral("Opportunity"), false, true);

    bool numeric = false;
    // The id of the ADI used for the last request created is remembered as a setting; a text that
    // is no number counts as 0.
    const int lastADI = GetRegSetting(QStringLiteral("ADIReferenceID")).trimmed().toInt(&numeric);
    fillADIs(DetailsListSources::ADIMode::Recent, numeric ? lastADI : 0);
    // With an ADI selected, the system, location, department and project are taken from its row by
    // id. Without one, the system starts as Quality and the others from the names remembered in
    // the settings. Either way the user can still change them.
    if (chosenId(sscboADIList_) > 0) {
        GetCertifiedSystems(*sscboZAVSystem_, columnNumber(sscboADIList_, "ZAVSystemID"), QString(), false, true, false,
                            false, false);
        GetLocations(*sscboLocation_, comboNumber(sscboADIList_, "LocationID"), QString(), false, true, false);
        GetDepartments(*sscboDepartment_, comboNumber(sscboADIList_, "DepartmentID"), QString(), true, true);
        GetProjects(*sscboJobList_, comboNumber(sscboADIList_, "ProjectID"), QString(), true, true);
    } else {
        GetCertifiedSystems(*sscboZAVSystem_, 0, QStringLiteral("Quality"), false, true, false, false, false);
        GetLocations(*sscboLocation_, 0, GetRegSetting(QStringLiteral("CreateLocation")), false, true, false);
        GetDepartments(*sscboDepartment_, 0, GetRegSetting(QStringLiteral("CreateDepartment")), true, true);
        GetProjects(*sscboJobList_, 0, GetRegSetting(QStringLiteral("ProjectNo")), true, true);
    }
    fillDocuments(0);
    fillClassifications(QString());
    GetSIRStatus(*sscboStatus_, kSIRRaised, false, true);
    dtpRaisedOn_->setDate(today);
    dtpIssuedOn_->setDate(today);
    // Two weeks to respond by default: a request raised on 20 March is due on 3 April.
    dtpRespondBy_->setDate(today.addDays(14));
    LockSIRControlsByStatus(statusText());
    cboRiskLevel_->setCurrentIndex(2);
    if (gCurrentUser.UserName != QLatin1String("Guest"))
        txtRaisedBy_->setText(gCurrentUser.UserName);
    // The boxes for the person issued to start empty, and their page stays hidden until saveNew()
    // has stored the request and shows it.
    for (QLineEdit* box : {txtIssuedTo_, txtPosition_, txtEmailContact_, txtIssuedCompany_})
        box->clear();
    for (int page : {kSIRPageIssue, kSIRPageResponse, kSIRPageResults})
        sstabImprovement_->setTabVisible(page, false);
    sstabImprovement_->setCurrentIndex(kSIRPageRequest);
    // Comes after LockSIRControlsByStatus, which may enable controls for the status Raised. For an
    // unsaved request the status list and Send stay off regardless, and saveNew() turns the status
    // list on again.
    sscboStatus_->setEnabled(false);
    if (gCurrentUser.ZAVAccessLevel == kLevelUser)
        txtReference_->setReadOnly(true);
    cmdSend_->setEnabled(false);
}

void frmZAVDetailsSIR::showEvent(QShowEvent* event)
{
    // The focus is set here rather than in load() because the dialog is only now being shown. A
    // user-level account starts in the details of a new request, or in the corrective action of an
    // existing one, whose response page loadExisting has opened.
    QDialog::showEvent(event);
    if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
        if (CurrentSIR.SIRID == 0)
            txtDetails_->setFocus();
        else
            txtCorrectiveAction_->setFocus();
    }
}

// ---------------------------------------------------------------- lists

void frmZAVDetailsSIR::fillClassifications(const QString& selectName)
{
    // Depends on the selected row of the type list, so it is called again whenever the type
    // changes. An empty name asks for no particular classification.
    GetSIRClassifications(*sscboClassification_, comboNumber(sscboType_, "SIRTypeID"), selectName, true, true, false);
}

void frmZAVDetailsSIR::fillADIs(DetailsListSources::ADIMode mode, int selectID)
{
    // The source is a function that may not be set. The list then gets a single row with id 0 and
    // blank columns, so that code reading the selected row finds zeros instead of no row.
    if (sources().GetADIsList) {
        sources().GetADIsList(*sscboADIList_, mode, selectID);
        return;
    }
    sscboADIList_->setRows({QStringLiteral("0\t\t\t\t\t\t")});
    sscboADIList_->setCurrentRow(0);
}

void frmZAVDetailsSIR::fillDocuments(int documentID)
{
    // Document ids carry their origin in the sign, negative for the vault. With the vault in use,
    // -42 is looked up as 42 and a positive id as 0, since it belongs to no vault document;
    // without it, the sign is simply dropped.
    if (gUseNRVDocInfo) {
        VaultDocumentListQuery query;
        query.visibilityKey = QStringLiteral("VISHOJ");
        query.documentID = documentID < 0 ? -documentID : 0;
        RetrieveVaultDocumentList(*sscboZAVDocument_, query);
        return;
    }
    if (sources().GetLinkableDocumentsList) {
        sources().GetLinkableDocumentsList(*sscboZAVDocument_, documentID < 0 ? -documentID : documentID);
        return;
    }
    sscboZAVDocument_->setRows({QStringLiteral("0\t\t\t")});
    sscboZAVDocument_->setCurrentRow(0);
}

QString frmZAVDetailsSIR::statusText() const
{
    return sscboStatus_->text();
}

// Selects a status from code. The guard makes statusPicked return at once, so putting a status
// back cannot start another save or close. A name that is not in the list leaves the selection as
// it was.
void frmZAVDetailsSIR::setStatus(const QString& name)
{
    DetailsDialogCycle::Loading loadingNow(*cycle_);
    for (int row = 0; row < sscboStatus_->rowCount(); ++row) {
        if (sscboStatus_->cellText(row, QStringLiteral("SIRStatus")) == name) {
            sscboStatus_->setCurrentRow(row);
            return;
        }
    }
}

// ---------------------------------------------------------------- save rules

bool frmZAVDetailsSIR::R() const
{
    return !txtRaisedBy_->text().isEmpty();
}

bool frmZAVDetailsSIR::D() const
{
    return !txtDetails_->toPlainText().isEmpty();
}

// Asked together with R() when a key is typed in the tracking box. The dialog's save rule is R()
// and D(), so a request can be saved without a reference.
bool frmZAVDetailsSIR::F() const
{
    return !txtReference_->text().isEmpty();
}

// ---------------------------------------------------------------- locks

void frmZAVDetailsSIR::LockSIRControlsByStatus(const QString& status)
{
    // Administrators keep every control as it is, whatever the status.
    if (gCurrentUser.ZAVAccessLevel == kLevelAdministrator)
        return;
    for (const SIRControlLock& lock : SIRControlLocks(status)) {
        // The rules name their controls by objectName, so renaming a widget in the form quietly
        // takes it out of its lock; a name that is not found is skipped.
        QWidget* control = findChild<QWidget*>(lock.control);
        if (!control)
            continue;
        switch (lock.state) {
        case SIRLock::On: control->setEnabled(true); break;
        case SIRLock::Off: control->setEnabled(false); break;
        case SIRLock::Editable:
        case SIRLock::Locked:
            // Locked boxes become read-only instead of disabled, so their text can still be
            // selected and copied. This works for the multi-line boxes; another kind of control
            // given this state is left alone.
            if (auto* box = qobject_cast<QPlainTextEdit*>(control))
                box->setReadOnly(lock.state == SIRLock::Locked);
            break;
        case SIRLock::Unchanged: break;
        }
    }
}

// ---------------------------------------------------------------- events

void frmZAVDetailsSIR::listPicked(ui::DataCombo* list)
{
    // Selecting a project while the lists are being filled must not turn Save on.
    if (list == sscboJobList_ && loading())
        return;
    if (list == sscboType_) {
        fillClassifications(QString());
    } else if (list == sscboADIList_) {
        // An id that is not in the target list falls back to its first row, so that the choice
        // made for the previous ADI does not remain.
        const auto pick = [](ui::DataCombo* target, int id) {
            if (!target->selectId(id) && target->rowCount() > 0)
                target->setCurrentRow(0);
        };
        const int system = comboNumber(sscboADIList_, "ZAVSystemID");
        // An ADI without a system selects the system with id 1.
        pick(sscboZAVSystem_, system > 0 ? system : 1);
        pick(sscboLocation_, comboNumber(sscboADIList_, "LocationID"));
        pick(sscboDepartment_, comboNumber(sscboADIList_, "DepartmentID"));
        pick(sscboJobList_, comboNumber(sscboADIList_, "ProjectID"));
    }
    setSave(R() && D());
}

void frmZAVDetailsSIR::statusPicked()
{
    // Leaves out selections made by code and requests not yet stored, which have no row to issue
    // or close.
    if (loading() || CurrentSIR.SIRID < 1)
        return;
    const QString chosen = statusText();
    if (chosen == kSIRIssued || chosen == kSIRReissued || chosen == kSIRResponseReceived) {
        issueStatusChosen(chosen);
    } else if (chosen == kSIRClosed) {
        // Returns without the lock call below, because closeChosen sets the locks itself where it
        // changes the status.
        closeChosen();
        return;
    } else {
        cycle_->setUnsavedChanges(true);
    }
    LockSIRControlsByStatus(statusText());
}

void frmZAVDetailsSIR::issueStatusChosen(const QString& status)
{
    const QString title = QStringLiteral("ZAV - Improvement Request ") + status;
    const auto inform = [&title](const QString& text) {
        ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Information, title);
    };
    const QString refusal = SIRIssueRefusal(txtIssuedTo_->text(), txtIssuedCompany_->text(), txtDetails_->toPlainText(),
                                            txtReference_->text());
    if (!refusal.isEmpty()) {
        inform(refusal);
        // A request that may not be issued goes back to Raised, whereas a response without its
        // actions, below, goes back to the status last read.
        setStatus(kSIRRaised);
        return;
    }
    if (status == kSIRResponseReceived) {
        if (txtCorrectiveAction_->toPlainText().isEmpty() || txtPreventiveAction_->toPlainText().isEmpty()) {
            inform(QStringLiteral("You must complete the corrective and preventive actions."));
            setStatus(CurrentSIR.SIRStatus);
            return;
        }
    } else if (txtIssuedTo_->text().isEmpty() || txtEmailContact_->text().isEmpty()) {
        // Chosen, not stored: the next Save stores it.
        return;
    }
    // Marks the status as not yet announced. The save that follows reads the flag to decide on the
    // e-mail, the alerts and the tracking line, so it has to be cleared first.
    bStatusSaved = false;
    if (cycle_->save())
        cmdSend_->setEnabled(false);
}

void frmZAVDetailsSIR::closeChosen()
{
    const QString title = QStringLiteral("ZAV - Close Item");
    // Undoes the choice of Closed: the list returns to the status last read and the locks follow
    // it. An empty text skips the message, for failures that need none from here.
    const auto refuse = [this, &title](const QString& text) {
        if (!text.isEmpty())
            ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Information, title);
        setStatus(CurrentSIR.SIRStatus);
        LockSIRControlsByStatus(statusText());
    };
    // Any text at all passes, even a blank one; what is checked is that the four boxes are not
    // empty.
    for (const QPlainTextEdit* box : {txtCorrectiveAction_, txtPreventiveAction_, txtRootCause_, txtCloseoutEvidence_}) {
        if (box->toPlainText().isEmpty()) {
            refuse(QStringLiteral("You must complete the Corrective and Preventive Actions, Root Cause and Closeout "
                                  "Evidence before you can close this Item."));
            return;
        }
    }
    const int open = GetOpenActions(ZavModule::NonConformanceAndImprovement, CurrentSIR.SIRID);
    if (open < 0) {
        // The count was not read (its box said why): no close on a guess.
        refuse(QString());
        return;
    }
    if (open != 0) {
        refuse(QStringLiteral("You cannot close this item with %1 corrective actions still not complete.").arg(open));
        return;
    }

    const QDate today = sys::today();
    QDate closedOn;
    // Asks until the answer is a date, offering today each time; an unreadable entry brings the
    // question back, and an empty or cancelled one ends the closing.
    while (!closedOn.isValid()) {
        const std::optional<QString> answer =
            ui::inputBox(QStringLiteral("ZAV - Improvement Request Closed"),
                         QStringLiteral("Please enter the date this item was closed."), sys::toShortDate(sys::isoDate(today)));
        if (!answer || answer->isEmpty()) {
            setStatus(kSIRIssued);
            return;
        }
        closedOn = sys::dateFromShortDate(*answer);
    }

    // Kept so that the tracking text can be put back if the save fails; the closing line goes into
    // the box before the save because shownValues() reads it from there.
    const QString trackingBefore = txtTracking_->toPlainText();
    // Has to be set before the save, since shownValues() takes the closing date from it. A failed
    // save clears it again, or the next ordinary save would store a closing date.
    dtClosed = closedOn;
    putTrackingLine(QStringLiteral(" Closed by ") + gCurrentUser.UserName + QLatin1Char('.'));
    if (SaveImprovementRequestRow(CurrentSIR.SIRID, shownValues(), gCurrentUser.UserID, mRowRead) < 1) {
        // Nothing was stored: the request stays as it was loaded.
        txtTracking_->setPlainText(trackingBefore);
        dtClosed = QDate();
        refuse(QString());
        return;
    }
    showStoredTracking();
    AlertIRUsers(CurrentSIR.SIRID, 0, 0, QStringLiteral("CLEAR"));
    // Read again before the raiser is told, so that the notice carries the texts as stored and not
    // those from when the dialog was opened.
    GetSIRDetails(CurrentSIR.SIRID, CurrentSIR);
    AdviseSIRInitiator(CurrentSIR);
    LockSIRControlsByStatus(statusText());
}

bool frmZAVDetailsSIR::keyPress(QObject* watched, QKeyEvent* key)
{
    // Returning true swallows the key. Codes 10 and 13 are the line breaks, which the single-line
    // boxes refuse; a negative code means that the key types no character and is let through.
    const int code = typedCharCode(key);
    const bool lineBreak = code == 10 || code == 13;
    // Save is judged on the text a change leaves (textEdited, textChanged),
    // so that a paste and the first character count.
    if (watched == txtReference_ || watched == txtRaisedBy_ || watched == txtIssuedCompany_ ||
        watched == txtPosition_ || watched == txtEmailContact_)
        return lineBreak;
    if (watched == txtIssuedTo_) {
        // Refused characters beep and never reach the box. Only keys that type something are
        // tested, so the arrow keys, for instance, still work.
        if (code >= 0 && !IssuedToAcceptsChar(code)) {
            QApplication::beep();
            return true;
        }
        return false;
    }
    if (watched == txtDetails_) {
        if (txtDetails_->isReadOnly())
            return ui::refusedWhileReadOnly(key);  // copying stays possible
        return false;
    }
    if (watched == txtCorrectiveAction_ || watched == txtPreventiveAction_ || watched == txtRootCause_ ||
        watched == txtCloseoutEvidence_) {
        auto* box = static_cast<QPlainTextEdit*>(watched);
        if (box->isReadOnly())
            return ui::refusedWhileReadOnly(key);  // copying stays possible
        return false;
    }
    if (watched == txtTracking_) {
        if (code >= 0 || isDeleteKey(key->key()))
            setSave(R() && F() && !txtTracking_->isReadOnly());
        return false;
    }
    return false;
}

// ---------------------------------------------------------------- saving

SIRValues frmZAVDetailsSIR::shownValues() const
{
    // Collects what the dialog shows at this moment, for inserts and updates alike. Anything a
    // save should store must be in the widgets or in dtClosed before this is called.
    SIRValues v;
    v.reference = txtReference_->text();
    v.raisedOn = dtpRaisedOn_->date();
    v.raisedBy = txtRaisedBy_->text();
    v.details = plainTextCrLf(txtDetails_);
    v.adiID = columnNumber(sscboADIList_, "ADIID");
    v.scopeID = chosenId(sscboScope_);
    v.typeID = chosenId(sscboType_);
    v.riskLevel = cboRiskLevel_->currentText();
    v.locationID = chosenId(sscboLocation_);
    v.departmentID = chosenId(sscboDepartment_);
    v.projectID = chosenId(sscboJobList_);
    v.qaDocID = chosenId(sscboZAVDocument_);
    v.systemID = chosenId(sscboZAVSystem_);
    // An empty classification text stores 0 even if the list still has a row selected.
    v.classificationID = sscboClassification_->text().isEmpty() ? 0 : chosenId(sscboClassification_);
    v.issuedTo = txtIssuedTo_->text();
    v.position = txtPosition_->text();
    v.company = txtIssuedCompany_->text();
    v.emailContact = txtEmailContact_->text();
    v.statusID = chosenId(sscboStatus_);
    v.statusName = ui::chosenCell(sscboStatus_, QStringLiteral("SIRStatus"));
    v.issuedOn = dtpIssuedOn_->date();
    v.respondBy = dtpRespondBy_->date();
    v.correctiveAction = plainTextCrLf(txtCorrectiveAction_);
    v.preventiveAction = plainTextCrLf(txtPreventiveAction_);
    v.rootCause = plainTextCrLf(txtRootCause_);
    v.closeoutEvidence = plainTextCrLf(txtCloseoutEvidence_);
    v.tracking = plainTextCrLf(txtTracking_);
    // Stays an invalid date except after closeChosen has set it, so other saves carry no closing
    // date.
    v.closedOn = dtClosed;
    return v;
}

void frmZAVDetailsSIR::putTrackingLine(const QString& text)
{
    // Puts the dated line above the earlier ones, newest first. Callers begin their text with a
    // blank to separate it from what SIRTrackingLine puts before it. This changes the box alone;
    // storing it is up to the caller.
    ui::putLineOnTop(txtTracking_, SIRTrackingLine(sys::today(), text));
}

void frmZAVDetailsSIR::showStoredTracking()
{
    // Replaces the box with the tracking text held in mRowRead, so it belongs after a successful
    // save; after a failed one it would wipe out what was typed. The guard keeps the replacement
    // from counting as an edit.
    const DetailsDialogCycle::Loading loadingNow(*cycle_);
    setPlainTextCrLf(txtTracking_, mRowRead.value(QStringLiteral("SIRTracking")).toString());
}

bool frmZAVDetailsSIR::saveExisting()
{
    const int id = CurrentSIR.SIRID;
    // A response typed into an issued request: it is stored as received.
    const QString statusBefore = statusText();
    const QString trackingBefore = txtTracking_->toPlainText();
    // When the response was edited while the request stood as issued, the status moves on to
    // Response Received and a tracking line names who answered. Both happen before the save, so
    // that they are stored with the response in one step. The guard keeps the new selection from
    // starting a second save.
    if (IsSIRIssueStatus(statusBefore) && bResponseEdited) {
        DetailsDialogCycle::Loading loadingNow(*cycle_);
        for (int row = 0; row < sscboStatus_->rowCount() && row < 5; ++row) {
            if (sscboStatus_->cellText(row, QStringLiteral("SIRStatus")) == kSIRResponseReceived) {
                sscboStatus_->setCurrentRow(row);
                putTrackingLine(QStringLiteral(" Response received from ") + txtIssuedTo_->text());
                break;
            }
        }
    }

    // A result below 1 means failure. The status and tracking text changed above are then put
    // back, so that the next attempt starts from the same state and does not add the response line
    // twice.
    if (SaveImprovementRequestRow(id, shownValues(), gCurrentUser.UserID, mRowRead) < 1) {
        // Nothing was stored: what was typed is still to be saved.
        setStatus(statusBefore);
        txtTracking_->setPlainText(trackingBefore);
        cycle_->setUnsavedChanges(true);
        return false;
    }
    cycle_->setUnsavedChanges(false);
    showStoredTracking();

    const QString status = statusText();
    // The e-mail is offered after the row is stored, and only for an issue not yet announced. A
    // mail that fails or is declined does not undo the save.
    if (IsSIRIssueStatus(status) && !txtEmailContact_->text().isEmpty() && !bStatusSaved) {
        const QString title = QStringLiteral("ZAV - Send Improvement Request");
        if (ui::msgBox(QStringLiteral("Create notification email?"), ui::Buttons::YesNo, ui::Icon::Question, title) ==
                ui::Answer::Yes &&
            !SendImprovementRequestEmail(requestInputs(), this))
            ui::msgBox(QStringLiteral("Sorry, the item could not be sent by email."), ui::Buttons::OKOnly,
                       ui::Icon::Exclamation, title);
    }
    // CurrentSIR still holds the record from before this save, which is how a newly issued request
    // is told from one that was issued already. Rereading it any earlier would make the two
    // statuses equal and skip the alerts.
    if (IsSIRIssueStatus(status) && status != CurrentSIR.SIRStatus && !bStatusSaved) {
        AlertIRUsers(id, MapRiskLevel(0, CurrentSIR.RiskLevel).toInt(), 0, QStringLiteral("SET"));
        putTrackingLine((status == kSIRIssued ? QStringLiteral(" Issued to ") : QStringLiteral(" Reissued to ")) +
                        txtIssuedTo_->text());
        // The line was added after the main save, so it needs a write of its own; if that fails,
        // the box keeps the line for the next save.
        if (UpdateSIRTracking(id, plainTextCrLf(txtTracking_), mRowRead))
            showStoredTracking();
    } else if (status == kSIRClosed) {
        AlertIRUsers(id, 0, 0, QStringLiteral("CLEAR"));
    }

    // The record is read again only now that the comparison above is done; the notice below uses
    // the fresh copy.
    GetSIRDetails(id, CurrentSIR);
    // Tells the user who issued the request that an answer has come, unless that is the one saving
    // it.
    if (bResponseEdited && CurrentSIR.IssuedByID != gCurrentUser.UserID)
        EmailUserNotice(CurrentSIR.IssuedByID,
                        QStringLiteral("ZAV Notice: Improvement Request Response Received ") + CurrentSIR.SIRReference,
                        QStringLiteral("A response has been received in relation to item ") + CurrentSIR.SIRReference +
                            QStringLiteral("\r\n\r\nDETAILS - ") + CurrentSIR.SIRDetails);
    bResponseEdited = false;
    bStatusSaved = true;
    return true;
}

bool frmZAVDetailsSIR::saveNew()
{
    const int id = SaveImprovementRequestRow(0, shownValues(), gCurrentUser.UserID, mRowRead);
    if (id < 1) {
        ui::msgBox(QStringLiteral("Sorry, the item could not be created."), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Raise New Improvement Request"));
        return false;
    }
    // From here on the dialog edits a stored request, and the next Save goes to saveExisting().
    gCurrentSIRID = id;
    // The number 4 is the level's position in kRiskLevels. The alerts of this level are set on
    // creation, while the lower levels wait until the request is issued.
    if (cboRiskLevel_->currentText() == QLatin1String("Catastrophic"))
        AlertIRUsers(id, 4, 0, QStringLiteral("SET"));
    // Remembered by name as the starting choice for the next new request; setupNew reads both when
    // no ADI is selected.
    SaveRegSetting(sscboLocation_->text().trimmed(), QStringLiteral("CreateLocation"));
    SaveRegSetting(sscboDepartment_->text().trimmed(), QStringLiteral("CreateDepartment"));
    AlertIRAdminUsers(id);

    // An account at user level is finished once the request is raised. Higher levels stay in the
    // dialog and are taken to the issue page that has now been made visible.
    if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
        closeDialog();
        return true;
    }
    setWindowTitle(QStringLiteral("ZAV - Edit Improvement Request"));
    GetSIRDetails(id, CurrentSIR);
    // Shows the reference as stored, which need not be the text that was typed.
    txtReference_->setText(CurrentSIR.SIRReference);
    sstabImprovement_->setTabVisible(kSIRPageIssue, true);
    sstabImprovement_->setCurrentIndex(kSIRPageIssue);
    sscboStatus_->setEnabled(true);
    cycle_->setUnsavedChanges(false);
    SaveRegSetting(QString::number(comboNumber(sscboADIList_, "ADIID")), QStringLiteral("ADIReferenceID"));
    // Added after the row was written, so it stands in the box at first; a later save or tracking
    // update takes it along.
    putTrackingLine(QStringLiteral(" NCR or Improvement created by ") + gCurrentUser.UserName);
    return true;
}

void frmZAVDetailsSIR::closeDialog()
{
    done(QDialog::Accepted);
}

SIRRequestInputs frmZAVDetailsSIR::requestInputs() const
{
    // Reads the widgets rather than CurrentSIR, so the e-mail shows what is on the screen,
    // including changes not yet saved.
    SIRRequestInputs in;
    in.emailContact = txtEmailContact_->text();
    in.issuedTo = txtIssuedTo_->text();
    in.reference = txtReference_->text();
    in.issuedOn = dtpIssuedOn_->date();
    in.respondBy = dtpRespondBy_->date();
    in.riskLevel = cboRiskLevel_->currentText();
    in.jobText = sscboJobList_->text();
    in.jobProject = ui::chosenCell(sscboJobList_, QStringLiteral("Project"));
    in.raisedBy = txtRaisedBy_->text();
    in.adiText = sscboADIList_->text();
    in.details = plainTextCrLf(txtDetails_);
    in.tracking = plainTextCrLf(txtTracking_);
    return in;
}

// ---------------------------------------------------------------- commands

void frmZAVDetailsSIR::cmdSend_Click()
{
    // Remembered at the start because the status changes to Issued further down, while the later
    // steps still need to know whether this click issued the request.
    const bool issuing = statusText() == kSIRRaised;
    if (issuing) {
        // Issued as the status list issues it: the same checks first.
        const QString refusal = SIRIssueRefusal(txtIssuedTo_->text(), txtIssuedCompany_->text(),
                                                txtDetails_->toPlainText(), txtReference_->text());
        if (!refusal.isEmpty()) {
            ui::msgBox(refusal, ui::Buttons::OKOnly, ui::Icon::Information,
                       QStringLiteral("ZAV - Improvement Request ") + kSIRIssued);
            return;
        }
        // The notice first: nothing is stored as issued without a notice
        // sent or shown (a draft kept for want of a server went nowhere).
        if (!SendImprovementRequestEmail(requestInputs(), this))
            return;
        // Reached once the notice was sent or shown. Marking the request as changed makes the
        // block below store the new status at once.
        setStatus(kSIRIssued);
        cycle_->setUnsavedChanges(true);
    }
    if (cycle_->hasUnsavedChanges()) {
        if (SaveImprovementRequestRow(CurrentSIR.SIRID, shownValues(), gCurrentUser.UserID, mRowRead) < 1) {
            // Takes back the Issued set above when the row could not be stored; the alerts and the
            // tracking line are skipped as well.
            setStatus(CurrentSIR.SIRStatus);
            return;
        }
        cycle_->setUnsavedChanges(false);
        showStoredTracking();
        // Issued by this save: its alerts are set as a save that issues sets
        // them, and a later save neither alerts nor tracks it again.
        const QString status = statusText();
        // The comparison needs the record from before the save, so it stands ahead of the reread.
        // Setting bStatusSaved afterwards keeps the next Save from offering the e-mail again.
        if (IsSIRIssueStatus(status) && status != CurrentSIR.SIRStatus)
            AlertIRUsers(CurrentSIR.SIRID, MapRiskLevel(0, CurrentSIR.RiskLevel).toInt(), 0, QStringLiteral("SET"));
        GetSIRDetails(CurrentSIR.SIRID, CurrentSIR);
        bStatusSaved = true;
        LockSIRControlsByStatus(status);
    }
    // A request that was issued before is mailed here, after any open changes are stored; a newly
    // issued one had its mail above and must not get a second.
    if (!issuing && !SendImprovementRequestEmail(requestInputs(), this))
        return;
    // Whichever way the mail went out, the line is written last, so the tracking does not record a
    // sending that was cancelled or failed.
    putTrackingLine((statusText() == kSIRIssued ? QStringLiteral(" Issued to ") : QStringLiteral(" Reissued to ")) +
                    txtIssuedTo_->text());
    if (CurrentSIR.SIRID > 0 && UpdateSIRTracking(CurrentSIR.SIRID, plainTextCrLf(txtTracking_), mRowRead))
        showStoredTracking();
}

void frmZAVDetailsSIR::cmdHelp_Click()
{
    ShowHelpContext(SIRHelpContext(gCurrentSIRID == 0, sstabImprovement_->currentIndex()));
}

void frmZAVDetailsSIR::cmdAddFiles_Click()
{
    const QString reference = txtReference_->text().trimmed();
    if (reference.isEmpty()) {
        ui::msgBox(QStringLiteral("Invalid IR Reference!"), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Add IR Records"));
        return;
    }
    // The reference may hold characters a folder name cannot, so it is cleaned before it is joined
    // to the records path. The folder is made the first time it is asked for, and the path
    // CreateFolderPath returns is the one opened.
    QString folder = gImprovementRecordsPath + CleanFileName(reference, QStringLiteral("-"));
    if (!QFileInfo::exists(folder))
        folder = CreateFolderPath(folder);
    ShellOpenFile(this, folder, kShowNormal);
}

void frmZAVDetailsSIR::imgFindJob_Click()
{
    jobFinder_->click();
}

}  // namespace zav
