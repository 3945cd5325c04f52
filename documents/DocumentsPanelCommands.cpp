/*
 * Carries out the commands on documents, whether they come from the menus or from the grid's
 * context menu. Those that open the details dialog first fill or clear gCurrentDocument, then call
 * showDetails, and read the same global again afterwards to choose what the reloaded list should
 * stand on. The right-click handler fits the shared popup to the mode, the user's level and the
 * row, restores it, and passes the chosen index to runPopupChoice. That method either calls the
 * commands here or hands the grid model and the row to the file, printing and export functions.
 * With gUseNRVDocInfo set, the commands that create or edit documents return without doing
 * anything.
 */
#include "documents/DocumentsPanel.h"

#include "core/AccessRights.h"
#include "core/ErrorBox.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "documents/DocumentCheckIn.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentRecord.h"
#include "documents/DocumentsShared.h"
#include "documents/OfficeDocuments.h"
#include "documents/frmZAVPopupDocInfo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"
#include "shell/frmZAV.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>

// The documents panel's commands: those of the menus and of the grid's
// context menu.
namespace zav {

namespace {

// Wider than docshared::approvedStatus, which has neither SUPERSEDED nor OBSOLETE. The comparison
// is exact, so a status in other case or with blanks around it does not count.
bool isAnApprovedStatus(const QString& status)
{
    return status == QLatin1String("APPROVED") || status == QLatin1String("SUPERSEDED")
        || status == QLatin1String("CERT FINAL") || status == QLatin1String("OBSOLETE");
}

}  // namespace

// --- commands ---

bool DocumentsPanelView::showDetails(short mode)
{
    // False means only that no dialog is installed. A true result does not say that the user saved
    // anything, since the CatalogueID the hook returns is dropped here; callers reload either way.
    const auto& show = documentsPanelHooks().showDetails;
    if (!show) {
        dashboard_.setStatusText(QStringLiteral("Requested function not available!"));
        return false;
    }
    // Set before the dialog opens, so the mode is in place in the global as well as in the
    // argument.
    gDocDetailsMode = mode;
    // An empty grid passes row -1, so that New Document can open without a row to refer to.
    show(&dashboard_, mode, grid()->gridModel(), grid()->rowCount() > 0 ? grid()->currentRow() : -1);
    return true;
}

void DocumentsPanelView::NewDocument(bool askForTemplates)
{
    if (gUseNRVDocInfo)
        return;
    // Without a template anywhere, the user may set them up first.
    const QString templates = gDocInfoRecordsPath + QStringLiteral("Templates/");
    // Only callers that pass true get the question; with false the blank document opens at once.
    if (askForTemplates && !IsFilePresent(templates + QStringLiteral("*"))) {
        const ui::Answer answer =
            ui::msgBox(QStringLiteral("There are no Templates configured for creating new documents.\r\n\r\n"
                                      "Would you like to setup a Template for each document type first?"),
                       ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("ZAV - Setup Document Type Template"));
        if (answer == ui::Answer::Yes) {
            // The configuration dialog waits for the user, so an override cursor still on the
            // stack is taken off first.
            QApplication::restoreOverrideCursor();
            if (documentsPanelHooks().showConfig)
                documentsPanelHooks().showConfig(&dashboard_);
        } else {
            // Append creates the file when it is missing and leaves the content of an existing one
            // alone. Once it exists, the "*" test above has something to match and the question is
            // not asked again. QFile does not create folders, so without the Templates folder
            // nothing is written and the question returns next time.
            QFile marker(templates + QStringLiteral("Template_0.txt"));
            if (marker.open(QIODevice::Append))
                marker.close();
            ui::msgBox(QStringLiteral("You can setup Templates for each document type later from the main menu ZAV "
                                      "Modules> Documented Information> Configure Module."),
                       ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("ZAV - Setup Document Type Templates"));
        }
    }
    // Values left from the document handled before would otherwise go into the dialog as those of
    // the new one.
    ClearCurrentDocument();
    if (showDetails(kNewDocument))
        FillDocumentList(gCurrentDocument.Certificate);
}

void DocumentsPanelView::CopyDocument()
{
    if (gUseNRVDocInfo || grid()->rowCount() == 0)
        return;
    // The global is emptied and then given just the category and system of the current row; the
    // dialog gets the source row itself through the grid and row arguments.
    ClearCurrentDocument();
    gCurrentDocument.CategoryName = currentCell(QStringLiteral("CategoryName"));
    gCurrentDocument.ZAVSystemName = currentCell(QStringLiteral("ZAVSystemName"));
    if (showDetails(kCopyDocument))
        FillDocumentList(gCurrentDocument.Certificate);
}

void DocumentsPanelView::NewVariant()
{
    if (gUseNRVDocInfo)
        return;
    LoadCurrentDocumentFromRow(*grid()->gridModel(), grid()->currentRow(), kNewVariant);
    // The reload looks for the new variant by certificate and level; no version is given, unlike
    // in NewVersion.
    if (showDetails(kNewVariant))
        FillDocumentList(gCurrentDocument.Certificate, gCurrentDocument.VariantLevel);
}

void DocumentsPanelView::NewVersion()
{
    if (gUseNRVDocInfo)
        return;
    // Only OBSOLETE bars a new version here; an APPROVED or SUPERSEDED document can still get one.
    if (currentCell(QStringLiteral("WorkStatus")) == QLatin1String("OBSOLETE")) {
        ui::msgBox(QStringLiteral("You can't create a new Version once the Work Status is OBSOLETE."),
                   ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("DVX - New Version"));
        return;
    }
    LoadCurrentDocumentFromRow(*grid()->gridModel(), grid()->currentRow(), kNewVersion);
    if (showDetails(kNewVersion))
        FillDocumentList(gCurrentDocument.Certificate, gCurrentDocument.VariantLevel, gCurrentDocument.VersionLevel);
}

void DocumentsPanelView::EditProfile()
{
    if (gUseNRVDocInfo || grid()->rowCount() == 0)
        return;
    LoadCurrentDocumentFromRow(*grid()->gridModel(), grid()->currentRow(), kEditProfile);
    if (!showDetails(kEditProfile))
        return;
    // FillKeepingCurrent finds its place by the current row's cells. If the profile edit changed
    // the certificate, the old text in the row would no longer lead to the document after the
    // reload, so the new one is written there first.
    grid()->gridModel()->setCell(grid()->currentRow(), QStringLiteral("Certificate"), gCurrentDocument.Certificate);
    FillKeepingCurrent();
}

void DocumentsPanelView::CheckInDocumentVersion()
{
    if (grid()->rowCount() == 0)
        return;
    const QString chosen = ui::openFileBox(QStringLiteral("SELECT File"), QString(), QStringLiteral("All files (*.*)|*.*"));
    // An empty name means the file box was cancelled.
    if (chosen.isEmpty())
        return;
    if (!CheckInVersionFile(*grid()->gridModel(), grid()->currentRow(), chosen))
        return;
    {
        // The block ends the wait cursor before the success message, which waits for a click.
        ui::WaitCursor wait;
        QCoreApplication::processEvents();
        FillKeepingCurrent();
    }
    ui::msgBox(QStringLiteral("Check-In was successful."), ui::Buttons::OKOnly, ui::Icon::Information,
               QStringLiteral("ZAV - Check-In Document"));
}

// --- the context menu ---

void DocumentsPanelView::ssgrdDVXDocumentList_MouseUp(const QPoint& globalPos)
{
    // One popup instance serves every right-click, so whatever is hidden or disabled below must be
    // put back before this method ends.
    frmZAVPopupDocInfo& popup = frmZAVPopupDocInfo::instance();
    const bool rows = grid()->rowCount() > 0;
    const int level = gCurrentUser.ZAVAccessLevel;
    using P = frmZAVPopupDocInfo;
    const auto hide = [&popup](std::initializer_list<int> items) {
        for (int i : items)
            if (QAction* a = popup.item(i))
                a->setVisible(false);
    };
    const auto disable = [&popup](std::initializer_list<int> items) {
        for (int i : items)
            if (QAction* a = popup.item(i))
                a->setEnabled(false);
    };
    ignoringErrors([&] {
        // The first matching case wins. A plain user over an empty grid therefore gets the user's
        // hidden items here, and the disabling for lack of rows comes from the separate test
        // further down.
        if (gUseNRVDocInfo) {
            hide({P::kNew, P::kNewSeparator, P::kCopyDocument, P::kCopyDocumentSeparator, P::kEdit, P::kEditSeparator,
                  P::kCheckInSeparator, P::kCheckIn});
            if (level != kLevelOfficer && level != kLevelAdministrator)
                hide({P::kOpenWith});
        } else if (level == kLevelUser) {
            hide({P::kOpenWith, P::kNew, P::kNewSeparator, P::kCopyDocument, P::kCopyDocumentSeparator, P::kEdit,
                  P::kEditSeparator, P::kCheckIn, P::kPrintSeparator});
        } else if (!rows) {
            disable({P::kOpen, P::kOpenWith, P::kEdit, P::kSaveAs, P::kSendTo, P::kSynch, P::kCheckOut, P::kCheckIn,
                     P::kPrint, P::kPrintAllTagged, P::kDelete, P::kRestoreRecycled, P::kRelationalView,
                     P::kProperties, P::kHistory});
        }
        // For example, a current row with CERT FINAL shows Check In greyed, while in the
        // gUseNRVDocInfo mode the item is hidden already.
        if (!gUseNRVDocInfo && isAnApprovedStatus(currentCell(QStringLiteral("WorkStatus"))))
            disable({P::kCheckIn});
        // The items an empty grid offers nothing for.
        if (!rows)
            EnableDocumentPopupItems(QStringLiteral("DISABLE"));
    });
    QString tag;
    // An error while the menu is open leaves the tag empty, and the restoring lines below still
    // run.
    ignoringErrors([&] { tag = popup.choose(globalPos); });
    // Restored before the early return for an empty tag and before the command runs, so that a
    // dismissed menu leaves nothing hidden for the next right-click.
    for (int shown : {P::kOpenWith, P::kNew, P::kNewSeparator, P::kCopyDocument, P::kCopyDocumentSeparator, P::kEdit,
                      P::kEditSeparator, P::kCheckInSeparator, P::kCheckIn})
        popup.item(shown)->setVisible(true);
    EnableDocumentPopupItems(QStringLiteral("ENABLE"));
    if (tag.isEmpty())
        return;
    runPopupChoice(tag.toInt());
    popup.setTag(QString());
    QApplication::restoreOverrideCursor();
}

void DocumentsPanelView::runPopupChoice(int index)
{
    using P = frmZAVPopupDocInfo;
    ui::DataGrid* g = grid();
    ui::GridModel& model = *g->gridModel();
    const int row = g->currentRow();
    // The flag must come down even when a walk fails. The error is therefore stopped inside this
    // helper; left to the outer ignoringErrors, it would skip the reset and row tagging would stay
    // suspended.
    const auto walkingTags = [this](const std::function<void()>& walk) {
        mSuspendRowTagging_ = true;
        ignoringErrors(walk);
        mSuspendRowTagging_ = false;
    };
    const auto toClipboard = [](const QString& text) {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(text);
    };
    ignoringErrors([&] {
        switch (index) {
        case P::kOpen:
        case P::kOpenWith:
        case P::kPrint: {
            ui::WaitCursor wait;
            QCoreApplication::processEvents();
            // The index goes along because three commands share this call, and it alone tells
            // open, open with and print apart.
            OpenDocumentFile(model, row, short(index), &dashboard_);
            break;
        }
        case P::kNewDocument: NewDocument(true); break;
        case P::kCopyDocument: CopyDocument(); break;
        case P::kNewVariant: NewVariant(); break;
        case P::kNewVersion: NewVersion(); break;
        case P::kEditProfile:
            if (gUseNRVDocInfo || g->rowCount() == 0)
                break;
            LoadCurrentDocumentFromRow(model, row, kEditProfile);
            if (showDetails(kEditProfile))
                FillKeepingCurrent();
            break;
        case P::kCopyCode: toClipboard(model.cell(row, QStringLiteral("Number"))); break;
        case P::kCopyTitle: toClipboard(model.cell(row, QStringLiteral("Title"))); break;
        // Puts together number and title rather than the Certificate cell: "P1" and "Plan" give
        // "P1 Plan".
        case P::kCopyCertificate:
            toClipboard(model.cell(row, QStringLiteral("Number")) + QLatin1Char(' ') + model.cell(row, QStringLiteral("Title")));
            break;
        case P::kCopyShortcut: toClipboard(GetDocumentFilePath(model, row, true, true)); break;
        case P::kClipCopy:
        case P::kClipCopyPDF:
            walkingTags([&] { ClipCopyTaggedDocuments(model, index == P::kClipCopyPDF); });
            break;
        case P::kSaveAs:
            // Emptied first, so that a folder found afterwards comes from this save; one left from
            // an earlier save would otherwise be shown again when nothing was saved now.
            gSavedDocumentsFolder.clear();
            walkingTags([&] { SaveTaggedDocumentsAs(model); });
            if (!gSavedDocumentsFolder.isEmpty() && QFileInfo::exists(gSavedDocumentsFolder))
                ShowSavedFolder(gSavedDocumentsFolder, QStringLiteral("ZAV - Save As"));
            break;
        case P::kPrintAllTagged: walkingTags([&] { PrintTaggedDocuments(model, &dashboard_); }); break;
        case P::kCheckIn:
            if (!gUseNRVDocInfo)
                CheckInDocumentVersion();
            break;
        case P::kSendExcel: {
            ui::WaitCursor wait;
            QCoreApplication::processEvents();
            SendDocInfoToExcel(model);
            break;
        }
        case P::kSendRecycle:
            if (!gUseNRVDocInfo)
                ui::msgBox(QStringLiteral("Send tagged Documents to the Recycle Bin?"), ui::Buttons::YesNo,
                           ui::Icon::Question, QStringLiteral("DVX - Send To Recycled"), ui::DefaultButton::Second);
            break;
        case P::kRestoreRecycled:
            if (!gUseNRVDocInfo)
                ui::msgBox(QStringLiteral("Restore tagged Documents from the Recycle bin?"), ui::Buttons::YesNo,
                           ui::Icon::Question, QStringLiteral("DVX - Restore Recycle"));
            break;
        // An index without a case here does nothing.
        default: break;
        }
    });
}

}  // namespace zav
