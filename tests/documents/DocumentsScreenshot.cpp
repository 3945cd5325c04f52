// Opens the document details dialog (a new document, then a profile being
// approved, typed into as a user would) and the documents configuration
// dialog on a database of their own, and saves a picture of each page for a
// look at the layout under a virtual X server (scripts/screenshot.sh). Not a
// test.
#include "../shell/PictureSession.h"

#include "core/Globals.h"
#include "documents/DocumentRecord.h"
#include "documents/OfficeDocuments.h"
#include "documents/frmZAVConfigDocInfo.h"
#include "platform/ui/DataGrid.h"
#include "documents/frmZAVDetailsDocInfo.h"
#include "platform/db/Connection.h"
#include "platform/ui/BesideWork.h"
#include "platform/ui/DataCombo.h"

#include <QComboBox>
#include <QProgressDialog>
#include <QLineEdit>
#include <QTabWidget>

#include <tuple>

namespace {

// Fills the rows the dialogs show. Type 2, Procedure, has to agree with the CategoryID and
// CategoryName that main sets for the profile picture.
void seed(zav::db::Connection& conn)
{
    conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoTypes (DocTypeID, DocType, DocTemplatePath, OpenAsPDF, "
                             "ReviewIntervalMonths, CodeProforma, Active) VALUES (2, 'Procedure', "
                             "'/records/Documented Information/Templates/Template_2.docx', 1, 24, 'PR', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoThemesList (ThemeID, ThemeTitle, ThemeDetails, Closed) "
                             "VALUES (1, 'Lifting operations', 'Cranes, slings and rigging', 0)"));
}

// Chooses an entry as a user would. Qt does not send activated when code sets the index, so it is
// sent by hand for the slots that wait for it. A text that is not found leaves the combo as it
// was.
void pick(zav::ui::DataCombo* combo, const QString& text)
{
    const int row = combo->findText(text);
    if (row >= 0) {
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    }
}

}  // namespace

// Hands the seeding, the Office detection and the picture steps to RunPictureTool. Each block
// inside makes its own dialog and destroys it before the next one changes the global document and
// mode.
int main(int argc, char** argv)
{
    return RunPictureTool(
        argc, argv, seed, [] { zav::DetectOfficeVersions(); }, 300,
        [](const QString& prefix) {
            // Each picture is taken before its result is joined with saved. Written the other way
            // round, && would skip all pictures after the first failure.
            bool saved = true;
            {
                // The record and the mode are globals set before the dialog is made, as its
                // arguments say nothing of either.
                zav::ClearCurrentDocument();
                zav::gDocDetailsMode = zav::kNewDocument;
                zav::frmZAVDetailsDocInfo dialog(nullptr, -1);
                dialog.show();
                auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("txtDocDetail_1"));
                title->setFocus();
                title->insert(QStringLiteral("Lifting with mobile cranes near overhead power lines"));
                dialog.findChild<QLineEdit*>(QStringLiteral("txtDocDetail_5"))->insert(QStringLiteral("Perth, Darwin"));
                auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("sstabDocInfo"));
                saved = SaveWindowPicture(dialog, prefix, QStringLiteral("details-new")) && saved;
                // Pages count from 0, so this is the third one. The text typed on the first page
                // stays in the dialog.
                tabs->setCurrentIndex(2);
                saved = SaveWindowPicture(dialog, prefix, QStringLiteral("details-new-options")) && saved;
            }
            {
                // Cleared again, so that fields not set below are empty and not left from the
                // block before.
                zav::ClearCurrentDocument();
                zav::DocumentRecord& d = zav::gCurrentDocument;
                d.CatalogueID = 12;
                d.CategoryID = 2;
                d.CategoryName = QStringLiteral("Procedure");
                d.Number = QStringLiteral("ACME-QA-PR-12");
                d.Title = QStringLiteral("Working at heights");
                d.VariantDefinition = QStringLiteral("Site issue");
                d.Owner = QStringLiteral("Ann Lee");
                d.Subject = QStringLiteral("16/12/2026 New Document created by Ann Lee.");
                zav::gDocDetailsMode = zav::kEditProfile;
                zav::frmZAVDetailsDocInfo dialog(nullptr, -1);
                dialog.show();
                // The second page is brought to the front before the status is picked, so the
                // picture shows what the choice changes there.
                dialog.findChild<QTabWidget*>(QStringLiteral("sstabDocInfo"))->setCurrentIndex(1);
                pick(dialog.findChild<zav::ui::DataCombo*>(QStringLiteral("sscboWorkStatus")), QStringLiteral("APPROVED"));
                saved = SaveWindowPicture(dialog, prefix, QStringLiteral("details-profile")) && saved;
            }
            {
                zav::frmZAVConfigDocInfo dialog;
                dialog.show();
                saved = SaveWindowPicture(dialog, prefix, QStringLiteral("config-types")) && saved;
                // A new type typed in, its template not yet chosen.
                auto* types = dialog.findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdDocumentTypes"));
                // The grid's last row takes a new entry: with n rows its index is n - 1.
                const int line = types->rowCount() - 1;
                // Written through the model, so the cell changes without an editor being opened.
                types->gridModel()->setData(types->gridModel()->index(line, types->columnIndex(QStringLiteral("DocType"))),
                                            QStringLiteral("Work Instruction"));
                types->gridModel()->setData(types->gridModel()->index(line, types->columnIndex(QStringLiteral("CodeProforma"))),
                                            QStringLiteral("WI"));
                saved = SaveWindowPicture(dialog, prefix, QStringLiteral("config-types-new")) && saved;
                // The same dialog goes on to the themes page with the new type still unsaved, so
                // this picture comes last.
                dialog.findChild<QTabWidget*>(QStringLiteral("sstabConfigDocInfo"))->setCurrentIndex(1);
                saved = SaveWindowPicture(dialog, prefix, QStringLiteral("config-themes")) && saved;
            }
            // The boxes shown while LibreOffice makes a PDF or prints.
            for (const auto& [name, title, text] :
                 {std::tuple{"pdf-progress", "Zavora - PDF Copy",
                             "Making the PDF of ACME-QA-PR-12 Lifting with mobile cranes near overhead power "
                             "lines_0001_A.docx ..."},
                  std::tuple{"print-progress", "ZAV - Print Documented Information",
                             "Printing Z000000012 0001 A.docx ..."}}) {
                // An atomic cannot be copied, so the box is given this very flag. Declared before
                // the box, it is destroyed after it.
                std::atomic<bool> cancel{false};
                const auto box = zav::ui::progressBox(
                    {QString::fromUtf8(title), QString::fromUtf8(text), QStringLiteral("dlgProgress")}, cancel);
                // The box is pictured by itself; no PDF is made and nothing is printed here.
                saved = SaveWindowPicture(*box, prefix, QString::fromUtf8(name)) && saved;
            }
            // True only if every picture was saved.
            return saved;
        });
}
