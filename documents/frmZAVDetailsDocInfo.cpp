/*
 * Shows one document's profile for editing, or collects what is needed to create a document, copy,
 * variant or version. ShowDocInfoDetails prepares the global record gCurrentDocument and
 * gDocDetailsMode, and the dialog loads its controls from them through loadNew or loadExisting.
 * Event handlers keep dependent fields in step and pass the result of the save rule to cycle_;
 * they stay quiet or are held back while a load runs. On saving, takeValues writes the controls
 * into the record before the mode and status choose between saveProfile, saveObsolete and
 * saveCreation. Since record and mode are shared globals, they must be set before the dialog is
 * constructed.
 */
#include "documents/frmZAVDetailsDocInfo.h"

#include "core/DetailsDialogCycle.h"
#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/RecordsLocation.h"
#include "core/TextHelpers.h"
#include "documents/DocDetailsRules.h"
#include "documents/DocDetailsSave.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentRegister.h"
#include "documents/DocumentTypes.h"
#include "documents/OfficeDocuments.h"
#include "documents/VariantLists.h"
#include "documents/VersionFile.h"
#include "lists/ConfigState.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WidgetHelpers.h"
#include "users/NameCompletion.h"
#include "users/UserAccounts.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

using ui::gridColumn;
using ui::named;
using ui::namedCombo;
using ui::typedCharCode;

namespace {

// No date is shown and stored as empty text. takeValues reads the next review box back with
// sys::dateFromShortDate, so the format here has to stay the one that function expects.
QString shortDate(const QDate& date)
{
    return date.isValid() ? date.toString(sys::shortDateFormat()) : QString();
}

}  // namespace

int ShowDocInfoDetails(QWidget* parent, short mode, const ui::GridModel* documentsGrid, int row)
{
    // Covers a missing grid, no selection (-1) and a row beyond the end; the modes below then
    // start from a cleared record.
    const bool hasRow = documentsGrid && row >= 0 && row < documentsGrid->count();
    switch (mode) {
    case kNewDocument: ClearCurrentDocument(); break;
    case kCopyDocument:
        // A copy starts from an empty record and takes over just the type and system names, which
        // loadNew uses to preselect the two lists. The file itself is found later through the grid
        // row.
        ClearCurrentDocument();
        if (hasRow) {
            gCurrentDocument.CategoryName = documentsGrid->cell(row, QStringLiteral("CategoryName"));
            gCurrentDocument.ZAVSystemName = documentsGrid->cell(row, QStringLiteral("ZAVSystemName"));
        }
        break;
    default:
        if (hasRow)
            LoadCurrentDocumentFromRow(*documentsGrid, row, mode);
        else
            ClearCurrentDocument();
        break;
    }
    // Must be set before the dialog is made, because its constructor chooses the load by this
    // mode.
    gDocDetailsMode = mode;
    frmZAVDetailsDocInfo dialog(documentsGrid, hasRow ? row : -1, parent);
    dialog.exec();
    // Read from the shared record after the dialog has closed, so it is also returned when nothing
    // was saved.
    return gCurrentDocument.CatalogueID;
}

frmZAVDetailsDocInfo::frmZAVDetailsDocInfo(const ui::GridModel* documentsGrid, int row, QWidget* parent)
    : DetailsDialog(parent, "frmZAVDetailsDocInfo", QStringLiteral("ZAV - Documented Information")),
      grid_(documentsGrid),
      row_(row)
{
    build();
    // Runs before the first load, which already works through cycle_. The rule and the two actions
    // are handed over as callbacks, so the cycle needs no knowledge of the fields.
    startCycle(QStringLiteral("ZAV - Edit Document Profile"),
               {.saveRule = [this] { return saveRule(); },
                .save = [this] { return save(); },
                .reload =
                    [this] {
                        // Going back to stored values has a meaning for an existing profile alone;
                        // a document being created has none.
                        if (gDocDetailsMode != kEditProfile)
                            return;
                        // Rebuilds the record from the rows kept in rowsRead_. Passing true then
                        // stops loadExisting from reading them anew, so the controls and the kept
                        // rows agree.
                        gCurrentDocument = DocumentAsStored(gCurrentDocument, rowsRead_);
                        loadExisting(true);
                    }});
    {
        // While this object lives, the handlers that test isLoading() leave early, so filling the
        // controls is not taken for typing.
        DetailsDialogCycle::Loading loading(*cycle_);
        if (gDocDetailsMode == kNewDocument || gDocDetailsMode == kCopyDocument)
            loadNew();
        else
            loadExisting();
    }
}

// ---------------------------------------------------------------- loading

int frmZAVDetailsDocInfo::typeNumber(const char* column) const
{
    // No chosen type gives 0, and so does text that is not a number. Callers need no check of
    // their own.
    const int row = sscboDocType_->currentRow();
    return row < 0 ? 0 : sscboDocType_->cellText(row, QLatin1String(column)).trimmed().toInt();
}

QString frmZAVDetailsDocInfo::typeText(const char* column) const
{
    const int row = sscboDocType_->currentRow();
    return row < 0 ? QString() : sscboDocType_->cellText(row, QLatin1String(column));
}

bool frmZAVDetailsDocInfo::templateExists() const
{
    // The file itself is looked for, since a type can still hold a path whose file is gone.
    const QString path = typeText("TemplatePath");
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void frmZAVDetailsDocInfo::lock(QLineEdit* box, bool locked)
{
    box->setReadOnly(locked);
}

void frmZAVDetailsDocInfo::showApproval(bool shown)
{
    // Visibility carries meaning here: takeValues stores an approval date if the picker is not
    // hidden, and docTypeChosen uses the same test to pick its starting date.
    lblApprovedOn_->setVisible(shown);
    dtpDateApproved_->setVisible(shown);
}

void frmZAVDetailsDocInfo::loadNew()
{
    const DocumentRecord& d = gCurrentDocument;
    const short mode = gDocDetailsMode;
    // Remembers the copy for later handlers, since gDocDetailsMode may be changed to kNewDocument
    // further down.
    mCopyDocument = mode == kCopyDocument;
    const DocDetailsLook look = DocDetailsLookOf(mode);
    setWindowTitle(look.caption);
    cmdSave_->setText(look.saveCaption);
    cmdClose_->setText(look.closeCaption);

    GetDocumentTypes(*sscboDocType_, true, mCopyDocument ? QVariant(d.CategoryName) : QVariant());
    // Falls back to the first type, because the code, definition and template below are all worked
    // out from the chosen row.
    if (sscboDocType_->currentRow() < 0 && sscboDocType_->rowCount() > 0)
        sscboDocType_->setCurrentRow(0);
    GetCertifiedSystems(*sscboZAVSystem_, -1, mCopyDocument ? d.ZAVSystemName : QString(), false, true, false, true, false);
    if (sscboZAVSystem_->currentRow() < 0 && sscboZAVSystem_->rowCount() > 0)
        sscboZAVSystem_->setCurrentRow(0);
    FillOfficeTemplateTypes(*sscboOfficeList_, 0);
    FillWorkStatusCombo(QStringLiteral("DRAFT"));
    FillPriorityCombo(*sscboPriority_);
    GetDocumentThemes(*sscboThemes_, false, 0);

    dtpDateCreated_->setDate(sys::today());
    // A new document begins at variant level 1 and version A. The definition asked for below uses
    // the same level 1.
    txtDocDetail_[kVariantLevel]->setText(QStringLiteral("1"));
    txtDocChange_[kVersion]->setText(QStringLiteral("A"));
    txtDocDetail_[kAuthor]->setText(d.Author);
    // Must follow the choice of type, whose key and code pattern it needs.
    txtDocDetail_[kCode]->setText(GetNextDocumentCode(typeNumber("TypeID"), typeText("CodeProforma")));
    txtDocDetail_[kDefinition]->setText(GetVariantDefinition(typeNumber("TypeID"), 0, 1));
    for (int i : {kCode, kTitle, kAuthor, kOffice, kDefinition})
        lock(txtDocDetail_[i], false);
    txtDocChange_[kOwner]->setText(gCurrentUser.UserName);
    txtDocChange_[kContact]->setText(gCurrentUser.EmailContact);
    for (int i : {kOwner, kContact, kApprover})
        lock(txtDocChange_[i], false);

    if (mCopyDocument) {
        // Without a row to copy from, the mode stays kCopyDocument, and saveCreation later answers
        // that by closing without storing anything.
        if (!grid_ || grid_->count() == 0) {
            optDocSource_[kSourceCopy]->setEnabled(false);
        } else {
            optDocSource_[kSourceCopy]->setEnabled(true);
            optDocSource_[kSourceCopy]->setChecked(true);
            // From here on the copy is saved like a new document, with the selected document as
            // its file source. mCopyDocument still tells the handlers that it began as a copy.
            gDocDetailsMode = kNewDocument;
        }
    } else {
        // The type's template is the first choice as source, provided that its file is there.
        if (sscboDocType_->rowCount() > 0 && templateExists()) {
            optDocSource_[kSourceTemplate]->setEnabled(true);
            optDocSource_[kSourceTemplate]->setChecked(true);
            cmdPreview_->setEnabled(true);
        }
        optDocSource_[kSourceCopy]->setEnabled(false);
    }
    showApproval(false);
    lblApprovedBy_->hide();
    txtDocChange_[kApprover]->hide();
    lblNextReview_->hide();
    txtDocChange_[kNextReview]->hide();
    sstabDocInfo_->setTabVisible(kChangeControl, false);
    sstabDocInfo_->setCurrentIndex(kIdentification);
    // The values filled in above are proposals, so they do not count as changes of the user.
    cycle_->setUnsavedChanges(false);
}

void frmZAVDetailsDocInfo::loadExisting(bool rowsGiven)
{
    const DocumentRecord& d = gCurrentDocument;
    const short mode = gDocDetailsMode;
    mCopyDocument = false;
    // Kept as loaded, so that saveProfile can tell a changed approval date from an unchanged one
    // after takeValues has overwritten the record.
    loadedApproval = d.DateApproved;
    // The rows read now go along with the later update. After a reload they are already at hand
    // and must not be replaced.
    if (mode == kEditProfile && !rowsGiven)
        rowsRead_ = ReadDocumentRowsAsRead(d);
    const DocDetailsLook look = DocDetailsLookOf(mode);
    setWindowTitle(look.caption);
    cmdSave_->setText(look.saveCaption);
    cmdClose_->setText(look.closeCaption);

    GetDocumentTypes(*sscboDocType_, true, QVariant(d.CategoryID));
    if (sscboDocType_->currentRow() < 0 && sscboDocType_->rowCount() > 0)
        sscboDocType_->setCurrentRow(0);
    GetCertifiedSystems(*sscboZAVSystem_, -1, d.ZAVSystemName, false, true, false, true, false);
    if (sscboZAVSystem_->currentRow() < 0 && sscboZAVSystem_->rowCount() > 0)
        sscboZAVSystem_->setCurrentRow(0);
    FillOfficeTemplateTypes(*sscboOfficeList_, 0);

    if (mode == kNewVariant) {
        optDocSource_[kSourceCopy]->setText(QStringLiteral("Copy the currently selected Document as the new Variant"));
        optDocSource_[kSourceCopy]->setChecked(true);
        // The template is offered for a variant, but copying the selected document stays the
        // choice made above.
        if (templateExists()) {
            optDocSource_[kSourceTemplate]->setEnabled(true);
            cmdPreview_->setEnabled(true);
        }
        sstabDocInfo_->setTabVisible(kChangeControl, false);
        sstabDocInfo_->setCurrentIndex(kIdentification);
    } else if (mode == kNewVersion) {
        optDocSource_[kSourceCopy]->setText(QStringLiteral("Copy the currently selected Document as the new Version"));
        // A new version continues an existing document, so starting from an empty Office file is
        // switched off together with its list.
        optDocSource_[kSourceNewOffice]->setEnabled(false);
        sscboOfficeList_->setEnabled(false);
        optDocSource_[kSourceCopy]->setChecked(true);
        sstabDocInfo_->setTabVisible(kChangeControl, true);
        sstabDocInfo_->setCurrentIndex(kChangeControl);
    } else {
        // Editing a profile makes no file, so the tab with the file sources is hidden.
        sstabDocInfo_->setTabVisible(kOptions, false);
        sstabDocInfo_->setCurrentIndex(kIdentification);
    }

    txtDocDetail_[kCode]->setText(d.Number);
    txtDocDetail_[kTitle]->setText(d.Title);
    txtDocDetail_[kAuthor]->setText(d.Author);
    // Just a new variant moves to the next level. A version added to a document at variant level 2
    // stays at level 2.
    txtDocDetail_[kVariantLevel]->setText(
        QString::number(mode == kNewVariant ? GetNextVariantLevel(d.CatalogueID) : d.VariantLevel));
    // A new variant starts again at A and a new version takes the next letter or mark from
    // GetNextVersionLevel. Other modes show the stored one.
    txtDocChange_[kVersion]->setText(mode == kNewVariant  ? QStringLiteral("A")
                                     : mode == kNewVersion ? GetNextVersionLevel(d.CatalogueID, d.VariantLevel)
                                                           : d.VersionLevel);
    txtDocDetail_[kDefinition]->setText(d.VariantDefinition);
    txtDocDetail_[kOffice]->setText(d.OfficeLoc);
    const QDate created = DocumentDate(d.DateCreated);
    // Missing or unreadable creation dates are shown as today.
    dtpDateCreated_->setDate(created.isValid() ? created : sys::today());

    FillPriorityCombo(*sscboPriority_, d.Priority);
    FillWorkStatusCombo(d.WorkStatus);
    GetDocumentThemes(*sscboThemes_, false, d.ThemeID);

    txtDocChange_[kOwner]->setText(d.Owner);
    // The contact is looked up from the owner's name and not taken from the record, so it follows
    // the user's present account data.
    txtDocChange_[kContact]->setText(
        GetUserField(QStringLiteral("EmailContact"), std::nullopt, std::nullopt, txtDocChange_[kOwner]->text()));
    txtDocChange_[kApprover]->setText(d.ApprovedBy);
    const bool approverShown = !d.ApprovedBy.isEmpty();
    lblApprovedBy_->setVisible(approverShown);
    txtDocChange_[kApprover]->setVisible(approverShown);

    showApproval(false);
    lblNextReview_->hide();
    txtDocChange_[kNextReview]->hide();
    const QDate approved = DocumentDate(d.DateApproved);
    if (approved.isValid()) {
        dtpDateApproved_->setDate(approved);
        showApproval(true);
        dtpDateApproved_->setEnabled(false);
        // Works out a review date from the approval, but the box stays hidden at this point and
        // takeValues does not store a hidden one. A valid stored date replaces it below and makes
        // it visible.
        txtDocChange_[kNextReview]->setText(NextReviewText(approved, typeNumber("ReviewIntervalMonths")));
    }
    const QDate review = DocumentDate(d.NextReview);
    if (review.isValid()) {
        txtDocChange_[kNextReview]->setText(shortDate(review));
        lblNextReview_->show();
        txtDocChange_[kNextReview]->show();
        cmdNotify_->show();
    }
    ui::setPlainTextCrLf(txtDocHistory_, d.Subject);

    // What may be edited (a plain user only views a profile).
    sscboDocType_->setEnabled(false);
    sscboZAVSystem_->setEnabled(false);
    sscboPriority_->setEnabled(false);
    sscboThemes_->setEnabled(false);
    dtpDateCreated_->setEnabled(false);
    sscboWorkStatus_->setEnabled(false);
    dtpDateApproved_->setEnabled(false);
    // Everything was disabled just above, so this opens what the level and the mode allow. For a
    // new version neither inner block runs: the officer gets the dates, status, approver and
    // history, while code, title and owner are not unlocked here.
    if (gCurrentUser.ZAVAccessLevel >= kLevelOfficer) {
        if (mode == kEditProfile) {
            sscboDocType_->setEnabled(true);
            sscboZAVSystem_->setEnabled(true);
            lock(txtDocDetail_[kCode], false);
            lock(txtDocDetail_[kTitle], false);
        }
        if (mode == kNewVariant || mode == kEditProfile) {
            for (int i : {kAuthor, kOffice, kDefinition})
                lock(txtDocDetail_[i], false);
            lock(txtDocChange_[kOwner], false);
            lock(txtDocChange_[kContact], false);
            sscboPriority_->setEnabled(true);
            sscboThemes_->setEnabled(true);
        }
        dtpDateCreated_->setEnabled(true);
        sscboWorkStatus_->setEnabled(true);
        dtpDateApproved_->setEnabled(true);
        lock(txtDocChange_[kApprover], false);
        txtDocHistory_->setReadOnly(false);
    }
    // Whether saving is possible right after loading depends on the mode, not on a change made by
    // the user.
    cycle_->setUnsavedChanges(look.saveEnabled);
}

void frmZAVDetailsDocInfo::FillWorkStatusCombo(const QString& statusName)
{
    sscboWorkStatus_->setRows(WorkStatusChoices(statusName, gCurrentUser.ZAVAccessLevel));
    // Clears the choice first, so that no row stays chosen when none matches. save() then works
    // with the status ID -1.
    sscboWorkStatus_->setCurrentRow(-1);
    for (int row = 0; row < sscboWorkStatus_->rowCount(); ++row) {
        if (sscboWorkStatus_->cellText(row, QStringLiteral("Name")) == gCurrentDocument.WorkStatus) {
            sscboWorkStatus_->setCurrentRow(row);
            return;
        }
    }
}

// ---------------------------------------------------------------- rules

bool frmZAVDetailsDocInfo::saveRule() const
{
    // Copies the control texts into a plain structure, so that the rule itself in DocSaveRuleHolds
    // needs no widgets.
    DocSaveRuleInputs in;
    in.title = txtDocDetail_[kTitle]->text();
    in.variantLevel = txtDocDetail_[kVariantLevel]->text();
    in.author = txtDocDetail_[kAuthor]->text();
    in.owner = txtDocChange_[kOwner]->text();
    in.version = txtDocChange_[kVersion]->text();
    in.workStatus = sscboWorkStatus_->text();
    in.approver = txtDocChange_[kApprover]->text();
    in.linkChosen = optDocSource_[kSourceLink]->isChecked();
    in.linkPath = txtExternalPathUrl_->toPlainText();
    return DocSaveRuleHolds(in);
}

void frmZAVDetailsDocInfo::UpdateDocSaveEnabled()
{
    // Handlers can fire while the controls are half filled; judging the rule then would give a
    // false state.
    if (isLoading())
        return;
    // The flag takes the result of the save rule, not the mere fact of an edit: clearing a field
    // that the rule requires turns it off again.
    cycle_->setUnsavedChanges(saveRule());
}

int frmZAVDetailsDocInfo::chosenSource() const
{
    // The position in optDocSource_ is the source constant itself, so the buttons must stay in the
    // order of those constants.
    for (int i = 0; i < optDocSource_.size(); ++i)
        if (optDocSource_[i]->isChecked())
            return i;
    return kSourceNone;
}

// ---------------------------------------------------------------- events

void frmZAVDetailsDocInfo::docTypeChosen()
{
    // Reviews count from the approval if there is one, otherwise from the creation. isHidden() is
    // used because isVisible() would also be false while the picker merely sits on a tab that is
    // not in front.
    const QDate from = !dtpDateApproved_->isHidden() ? dtpDateApproved_->date() : dtpDateCreated_->date();
    txtDocChange_[kNextReview]->setText(NextReviewText(from, typeNumber("ReviewIntervalMonths")));
    // Code and definition belong to the type, so choosing another one replaces both, including
    // text typed by hand.
    txtDocDetail_[kCode]->setText(GetNextDocumentCode(typeNumber("TypeID"), typeText("CodeProforma")));
    txtDocDetail_[kDefinition]->setText(
        GetVariantDefinition(typeNumber("TypeID"), 0, txtDocDetail_[kVariantLevel]->text().toInt()));
    // Switched off first and on again if the new type has a template file, so that nothing remains
    // from the type chosen before.
    optDocSource_[kSourceTemplate]->setEnabled(false);
    cmdPreview_->setEnabled(false);
    if (templateExists()) {
        optDocSource_[kSourceTemplate]->setEnabled(true);
        cmdPreview_->setEnabled(true);
        // A chosen import or link and a copy keep their source; other choices change over to the
        // template.
        if (!optDocSource_[kSourceImport]->isChecked() && !optDocSource_[kSourceLink]->isChecked() && !mCopyDocument)
            optDocSource_[kSourceTemplate]->setChecked(true);
    }
    // Happens when the former type had a template and the new one has none: a disabled source must
    // not stay chosen, so an empty Office file takes its place.
    if (optDocSource_[kSourceTemplate]->isChecked() && !optDocSource_[kSourceTemplate]->isEnabled())
        optDocSource_[kSourceNewOffice]->setChecked(true);
    UpdateDocSaveEnabled();
}

void frmZAVDetailsDocInfo::workStatusChosen()
{
    const QString status = sscboWorkStatus_->text();
    QLineEdit* approver = txtDocChange_[kApprover];
    if (IsApprovalStatus(status)) {
        // An approver already named is left alone together with the dates, so that moving between
        // approval statuses does not approve again as of today.
        if (approver->text().isEmpty()) {
            approver->setText(gCurrentUser.UserName);
            lblApprovedBy_->show();
            approver->show();
            lock(approver, false);
            {
                // Holds back approvalDateChanged while the date is set by code; the next review is
                // worked out explicitly below.
                DetailsDialogCycle::Loading quiet(*cycle_);
                dtpDateApproved_->setDate(sys::today());
            }
            showApproval(true);
            txtDocChange_[kNextReview]->setText(NextReviewText(sys::today(), typeNumber("ReviewIntervalMonths")));
            lblNextReview_->show();
            txtDocChange_[kNextReview]->show();
        }
    } else if (status != QLatin1String("SUPERSEDED") && status != QLatin1String("OBSOLETE")) {
        // A status before approval takes the approver, both dates and the notify button away.
        // SUPERSEDED and OBSOLETE skip this branch, so a version that had been approved keeps
        // showing by whom and when.
        approver->clear();
        approver->hide();
        lblApprovedBy_->hide();
        lock(approver, true);
        showApproval(false);
        cmdNotify_->hide();
        txtDocChange_[kNextReview]->clear();
        txtDocChange_[kNextReview]->hide();
        lblNextReview_->hide();
    }
    UpdateDocSaveEnabled();
}

void frmZAVDetailsDocInfo::approvalDateChanged()
{
    if (isLoading())
        return;
    // Moves the review along with the approval, by the interval of the chosen type.
    txtDocChange_[kNextReview]->setText(NextReviewText(dtpDateApproved_->date(), typeNumber("ReviewIntervalMonths")));
    UpdateDocSaveEnabled();
}

bool frmZAVDetailsDocInfo::keyPress(QObject* box, QKeyEvent* key)
{
    // The cast is unchecked, so the event filter may be installed on line edits only.
    auto* line = static_cast<QLineEdit*>(box);
    if (line->isReadOnly() || isLoading())
        return false;
    const int code = typedCharCode(key);
    // Keys that type no character give a negative code and pass. For a character that is not
    // accepted, true swallows the key, so it does not reach the box.
    if (code >= 0 && !DocKeyAccepted(code)) {
        QApplication::beep();
        return true;
    }
    return false;
}

void frmZAVDetailsDocInfo::complete(QLineEdit* box, QLineEdit* copy, int key)
{
    const bool owner = box == txtDocChange_[kOwner];
    // After Backspace nothing is completed, or the name just shortened would be filled in again at
    // once. The contact goes too, as it belonged to the full name.
    if (key == Qt::Key_Shift || key == Qt::Key_Backspace) {
        if (owner)
            txtDocChange_[kContact]->clear();
        return;
    }
    const QString name = CompleteNameInBox(*box, *copy);
    // The contact follows the completed name; without a match it is emptied, so that it does not
    // show another person's address.
    if (owner)
        txtDocChange_[kContact]->setText(
            name.isEmpty() ? QString() : GetUserField(QStringLiteral("EmailContact"), std::nullopt, std::nullopt, name));
}

void frmZAVDetailsDocInfo::keyRelease(QObject* box, QKeyEvent* key)
{
    auto* line = static_cast<QLineEdit*>(box);
    // A key held down repeats its release events; these are passed over, and the work is done once
    // when the key is really let go.
    if (line->isReadOnly() || isLoading() || key->isAutoRepeat())
        return;
    // Ctrl let go after Ctrl+A or Ctrl+C: the selection made stays.
    if (ui::isModifierKey(key->key()) || key->matches(QKeySequence::Copy))
        return;
    // Completion runs on release because the typed character is in the box by then, which is not
    // yet so on the key press. Other boxes just have the save rule checked.
    if (line == txtDocDetail_[kAuthor])
        complete(line, txtAuthorCopy_, key->key());
    else if (line == txtDocChange_[kOwner])
        complete(line, txtOwnerCopy_, key->key());
    else if (line == txtDocChange_[kApprover])
        complete(line, txtApproverCopy_, key->key());
    UpdateDocSaveEnabled();
}

bool frmZAVDetailsDocInfo::eventFilter(QObject* watched, QEvent* event)
{
    // The result goes straight back to Qt, where true stops the key. Releases are looked at and
    // then passed on.
    if (event->type() == QEvent::KeyPress)
        return keyPress(watched, static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::KeyRelease)
        keyRelease(watched, static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- options tab

void frmZAVDetailsDocInfo::optDocSource_Click(int index)
{
    // A path belongs to the source it was chosen for, so it is emptied before the new source may
    // ask for its own.
    txtExternalPathUrl_->clear();
    const bool path = index == kSourceImport || index == kSourceLink;
    txtExternalPathUrl_->setEnabled(path);
    btnSelectSource_->setEnabled(path);
    // Choosing import or link opens the file box at once. The rule is checked afterwards, when the
    // path is known.
    if (path)
        SelectDocSourceFile();
    UpdateDocSaveEnabled();
}

void frmZAVDetailsDocInfo::SelectDocSourceFile()
{
    const QString chosen =
        ui::openFileBox(QStringLiteral("SELECT File"), gMyDocumentsPath, QStringLiteral("All files (*.*)|*.*"));
    // A cancelled box keeps the name chosen before.
    if (!chosen.isEmpty())
        lastChosenSource_ = chosen;
    // Also puts the former file back after a cancel. If a file was chosen for import and the user
    // changes to link, the box was emptied; cancelling the file box then shows that same file
    // again, as long as it still exists.
    if (!lastChosenSource_.isEmpty() && QFileInfo(lastChosenSource_).isFile())
        txtExternalPathUrl_->setPlainText(lastChosenSource_);
}

void frmZAVDetailsDocInfo::cmdPreview_Click()
{
    PreviewTemplate(typeText("TemplatePath"), this);
}

// ---------------------------------------------------------------- saving

void frmZAVDetailsDocInfo::takeValues(int statusID)
{
    // Writes into the shared record itself, since the save steps that follow take their values
    // from there.
    DocumentRecord& d = gCurrentDocument;
    const QString blank = QStringLiteral(" ");
    d.CategoryID = typeNumber("TypeID");
    d.CategoryName = typeText("TypeName");
    const int systemRow = sscboZAVSystem_->currentRow();
    // No chosen system is stored as -1, whereas no type and no theme are stored as 0.
    d.ZAVSystemID = systemRow < 0 ? -1 : sscboZAVSystem_->cellText(systemRow, QStringLiteral("SystemID")).trimmed().toInt();
    d.ZAVSystemName = systemRow < 0 ? QString() : sscboZAVSystem_->cellText(systemRow, QStringLiteral("SystemName"));
    d.Number = ReplaceTabs(txtDocDetail_[kCode]->text(), blank);
    d.Title = ReplaceTabs(txtDocDetail_[kTitle]->text(), blank);
    // Number and title joined by a blank: "QP-1" and "Audits" give "QP-1 Audits". Without a number
    // it is the title alone, with no leading blank.
    d.Certificate = d.Number.isEmpty() ? d.Title : d.Number + blank + d.Title;
    d.Author = ReplaceTabs(txtDocDetail_[kAuthor]->text(), QString());
    d.DateCreated = shortDate(dtpDateCreated_->date());
    d.VariantLevel = txtDocDetail_[kVariantLevel]->text().trimmed().toInt();
    // "Not Defined" is a text for display. It is not written into the record, which keeps the
    // definition it had.
    if (txtDocDetail_[kDefinition]->text() != QLatin1String("Not Defined"))
        d.VariantDefinition = ReplaceTabs(txtDocDetail_[kDefinition]->text(), blank);
    d.VersionLevel = ReplaceTabs(txtDocChange_[kVersion]->text(), QString());
    d.Owner = ReplaceTabs(txtDocChange_[kOwner]->text(), QString());
    d.OfficeLoc = ReplaceTabs(txtDocDetail_[kOffice]->text(), QString());
    const int priorityRow = sscboPriority_->currentRow();
    d.Priority = priorityRow < 0 ? QStringLiteral("Low") : sscboPriority_->cellText(priorityRow, QStringLiteral("Name"));
    const int statusRow = sscboWorkStatus_->currentRow();
    d.WorkStatus = statusRow < 0 ? QString() : sscboWorkStatus_->cellText(statusRow, QStringLiteral("Name"));
    // Cleared first and filled again from kApproved upwards, so a document set back to a lower
    // status loses its approver and approval date. The test relies on the order of the status
    // numbers.
    d.ApprovedBy.clear();
    d.DateApproved.clear();
    if (statusID >= kApproved) {
        d.ApprovedBy = ReplaceTabs(txtDocChange_[kApprover]->text(), QString());
        if (!dtpDateApproved_->isHidden() && dtpDateApproved_->date().isValid())
            d.DateApproved = shortDate(dtpDateApproved_->date());
    }
    d.NextReview.clear();
    const QDate review = sys::dateFromShortDate(txtDocChange_[kNextReview]->text());
    // The date counts if the box is shown and its text can be read as a date; otherwise the record
    // has no next review.
    if (!txtDocChange_[kNextReview]->isHidden() && review.isValid())
        d.NextReview = shortDate(review);
    const int themeRow = sscboThemes_->currentRow();
    d.ThemeID = themeRow < 0 ? 0 : sscboThemes_->cellText(themeRow, QStringLiteral("ID")).trimmed().toInt();
    d.Subject = ReplaceTabs(ui::plainTextCrLf(txtDocHistory_), blank);
}

void frmZAVDetailsDocInfo::showHistory(const QString& text)
{
    // Shows stored text, so the change must not count as typing by the user.
    DetailsDialogCycle::Loading quiet(*cycle_);
    ui::setPlainTextCrLf(txtDocHistory_, text);
}

bool frmZAVDetailsDocInfo::save()
{
    ui::WaitCursor wait;
    const int statusRow = sscboWorkStatus_->currentRow();
    const int statusID = statusRow < 0 ? -1 : sscboWorkStatus_->cellText(statusRow, QStringLiteral("ID")).toInt();
    // Comes before the branches below, which read the record and not the controls.
    takeValues(statusID);
    if (gDocDetailsMode == kEditProfile) {
        // Obsolete concerns the whole document, not just this version, so it has its own path.
        // That path closes the dialog whether the user agrees or not, hence the fixed result true.
        if (statusID == kObsolete) {
            saveObsolete();
            return true;
        }
        return saveProfile();
    }
    // Obsolete can be set on a stored document only, so this stops before any row or file is made.
    if (statusID == kObsolete) {
        ui::msgBox(QStringLiteral("You cannot create an OBSOLETE Document."), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Obsolete Document"));
        cycle_->setUnsavedChanges(false);
        return true;
    }
    return saveCreation();
}

void frmZAVDetailsDocInfo::saveObsolete()
{
    const QString title = QStringLiteral("ZAV - Obsolete Document");
    // The conditions run in order: the change is tried after a Yes, and the message below appears
    // if that change fails. A No changes nothing.
    if (ui::msgBox(QStringLiteral("Please confirm you wish to set all Variants and Versions of this Document to "
                                  "OBSOLETE.\r\n\r\nThe Document will not be visible unless you set a Filter to include "
                                  "OBSOLETE Documents."),
                   ui::Buttons::YesNo, ui::Icon::Question, title)
            == ui::Answer::Yes
        && !SetAllVersionsWorkStatus(gCurrentDocument.CatalogueID))
        ui::msgBox(QStringLiteral("Sorry, the Document could not be set to OBSOLETE."), ui::Buttons::OKOnly,
                   ui::Icon::Exclamation, title);
    cycle_->setUnsavedChanges(false);
    done(QDialog::Accepted);
}

namespace {

// Why the version's own file, which should be there, is not: "" when it is
// or when the version has none (a link, or no file yet).
QString ownFileFault(const DocumentRecord& d)
{
    // A linked document has an external path, and a version without file type or repository has no
    // file yet. Neither can be missing one.
    if (!d.ExternalPath.isEmpty() || d.FileType.trimmed().isEmpty() || d.FileRepository.trimmed().isEmpty())
        return QString();
    // The records folder is checked before the file, so that a lost connection is reported as such
    // and not as one missing file.
    if (const QString fault = RecordsRootFault(); !fault.isEmpty())
        return fault;
    const QString file = VersionFilePath(d);
    if (QFileInfo(file).isFile())
        return QString();
    return QStringLiteral("The file of this Version cannot be found, so the profile was not saved:\r\n%1\r\n\r\n"
                          "The records share may not be connected just now: please check it and try again, or ask "
                          "your Administrator to restore the file.")
        .arg(file);
}

}  // namespace

bool frmZAVDetailsDocInfo::saveProfile()
{
    DocumentRecord& d = gCurrentDocument;
    // A re-approval: a new approval date of an approved, certified or
    // obsolete version that was approved before.
    QString note;
    // Compares the date from loading with the date in the controls. A first approval has no
    // earlier date and an unchanged one is equal, so neither gets a note; an approval moved by a
    // week does.
    const QDate before = DocumentDate(loadedApproval);
    const int statusID = GetWorkStatusID(d.WorkStatus);
    const QDate now = DocumentDate(d.DateApproved);
    if ((statusID == kApproved || statusID == kCertFinal || statusID == kObsolete) && before.isValid() && now.isValid()
        && before != now)
        note = ReapprovalNote(now, gCurrentUser.UserName);

    const QString title = QStringLiteral("ZAV - Edit Document Profile");
    // The version's own file takes the profile and its read-only state with
    // the row: a file that should be there and is not stops the save.
    if (const QString fault = ownFileFault(d); !fault.isEmpty()) {
        ui::msgBox(fault, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return false;
    }
    // The rows read at loading go along with the new values, and the history is taken from the
    // same rows afterwards.
    if (!UpdateDocumentProfile(d, rowsRead_, note)) {
        ui::msgBox(QStringLiteral("Sorry, the Document profile could not be saved.\r\n\r\n") + gLastCommandError,
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return false;
    }
    // A second save in the same dialog compares with the date just stored. Otherwise the same
    // re-approval would be noted again.
    loadedApproval = d.DateApproved;
    const QVariant stored = rowsRead_.document.value(QStringLiteral("HistoryLog"));
    const QString history = stored.isNull() ? QString() : stored.toString();
    // The record and the box take the log from the rows, with null shown as empty text, so the
    // display matches what the update left there.
    d.Subject = history;
    showHistory(history);
    // The profile has been stored by now, so a failure here concerns the variant's name alone. The
    // dialog stays open with its changes still flagged.
    if (!StoreVariantName(d, rowsRead_)) {
        ui::msgBox(QStringLiteral("Sorry, the name of the Variant could not be stored.\r\n\r\n") + gLastCommandError,
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return false;
    }
    const QString file = VersionFilePath(d);
    // The approver's name decides here, not the status. Spaces alone do not count as a name.
    const bool approved = !txtDocChange_[kApprover]->text().trimmed().isEmpty();
    // Linked files and versions without a file are left untouched. The properties are written
    // before the attributes, because a file made hidden and read-only first could not take them.
    if (d.ExternalPath.isEmpty() && QFileInfo(file).isFile()) {
        WriteOfficeProperties(file);
        SetDocumentFileAttributes(file, approved ? kAttrHiddenReadOnly : kAttrNormal);
    }
    if (approved) {
        // Once approved, the name and date are closed to further typing in this dialog, and the
        // notify button becomes available.
        lock(txtDocChange_[kApprover], true);
        dtpDateApproved_->setEnabled(false);
        cmdNotify_->show();
    }
    cycle_->setUnsavedChanges(false);
    return true;
}

bool frmZAVDetailsDocInfo::saveCreation()
{
    DocumentRecord& d = gCurrentDocument;
    const short mode = gDocDetailsMode;
    // This mode is left when loadNew found no rows to copy; with rows it had changed the mode to
    // kNewDocument.
    if (mode == kCopyDocument) {
        // Opened from an empty list: nothing to copy, nothing made.
        done(QDialog::Accepted);
        return true;
    }
    // Nothing is stored that cannot have its file: the records folder must
    // be there and this account able to write the documents' folders.
    if (const int option = chosenSource(); option >= kSourceNewOffice && option <= kSourceImport) {
        // The check covers a range of source constants, from kSourceNewOffice to kSourceImport, so
        // it depends on their order. Sources outside that range are not held up by a folder fault.
        if (const QString fault = VersionFolderFault(d); !fault.isEmpty()) {
            ui::msgBox(QStringLiteral("The Document was not stored.\r\n\r\n") + fault, ui::Buttons::OKOnly,
                       ui::Icon::Exclamation, QStringLiteral("ZAV - New Document"));
            return false;
        }
    }
    // The file is checked first and put in place with the rows, in their
    // transaction: a document is stored with its file or not at all.
    NewVersionFile file(chosenFileSource(), this);
    // A false result ends the save before any row is written, and the dialog stays open with its
    // entries.
    if (!file.prepare())
        return false;
    // Tabs become blanks in the log, as they do in the other long texts of the record.
    const QString log = ReplaceTabs(ui::plainTextCrLf(txtDocHistory_), QStringLiteral(" "));
    QString history;
    QString failure;
    // Runs again for one reason only: a file of that name exists and the user agrees to overwrite
    // it. Another failure, or a No, leaves through the return below.
    while (!AddDocumentRows(d, mode, log, history, failure, &file)) {
        // Asked with nothing held; the save then runs again.
        if (!file.existing().isEmpty()
            && ui::msgBox(QStringLiteral("A filename already exists for this Document.\r\nDo you wish to overwrite it?"),
                          ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("ZAV - Document File Exists"))
                   == ui::Answer::Yes) {
            // The consent is given for the file that was found, so its path goes along.
            file.overwrite(file.existing());
            continue;
        }
        const QString title = mode == kNewDocument  ? QStringLiteral("ZAV - New Document")
                              : mode == kNewVariant ? QStringLiteral("ZAV - New Document Variant")
                                                    : QStringLiteral("ZAV - New Document Version");
        // After a No to overwriting, no second message follows, since the user already knows why
        // nothing was stored.
        if (file.existing().isEmpty())
            ui::msgBox(failure, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return false;
    }
    d.Subject = history;
    showHistory(history);
    // Reached after the rows have been stored, so the file is completed for a document that
    // exists.
    file.finish(d);
    cycle_->setUnsavedChanges(false);
    done(QDialog::Accepted);
    return true;
}

void frmZAVDetailsDocInfo::WriteOfficeProperties(const QString& path)
{
    WriteDocumentOfficeProperties(gCurrentDocument, path);
}

VersionFileSource frmZAVDetailsDocInfo::chosenFileSource() const
{
    VersionFileSource source;
    source.option = chosenSource();
    source.officeKind = sscboOfficeList_->text();
    source.templatePath = typeText("TemplatePath");
    // The dialog may have been opened without a usable row; the source then has no selected file
    // or path.
    if (grid_ && row_ >= 0 && row_ < grid_->count()) {
        source.selectedExternalPath = grid_->cell(row_, QStringLiteral("ExternalPath"));
        const ui::GridModel* grid = grid_;
        const int row = row_;
        // The path is handed over as a function, so it is worked out when the source asks for it.
        // It holds the grid pointer and row by value and does not need the dialog, but the grid
        // must still exist when it is called.
        source.selectedFilePath = [grid, row] { return GetDocumentFilePath(*grid, row, false, true); };
    }
    source.typedPath = txtExternalPathUrl_->toPlainText();
    return source;
}

// ---------------------------------------------------------------- commands

void frmZAVDetailsDocInfo::cmdClose_Click()
{
    // The question is asked for an edited profile only. Closing while a document is being created
    // gives it up without asking.
    if (gDocDetailsMode == kEditProfile && cycle_->hasUnsavedChanges()
        && ui::msgBox(QStringLiteral("Save changes?"), ui::Buttons::YesNo, ui::Icon::Question,
                      QStringLiteral("ZAV - Edit Document Profile"))
               == ui::Answer::Yes)
        cycle_->save();
    done(QDialog::Accepted);
}

void frmZAVDetailsDocInfo::cmdHelp_Click()
{
    // Follows the present mode, so a copy made from a filled list gets the topic for a new
    // document.
    ShowHelpContext(DocDetailsHelpContext(gDocDetailsMode));
}

}  // namespace zav
