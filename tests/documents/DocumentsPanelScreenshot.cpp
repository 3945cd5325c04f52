// Opens the dashboard's documents panel, its filter dialog (each page) and
// the context menu's form on a database of their own, and saves a picture of
// each for a look at the layout under a virtual X server
// (scripts/screenshot.sh). Not a test.
#include "../core/DialogOnScreen.h"
#include "../shell/PictureSession.h"
#include "../vault/VaultTables.h"

#include "core/Globals.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentsModule.h"
#include "documents/DocumentsPanel.h"
#include "documents/frmZAVFilterDocInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "shell/InstallShell.h"
#include "shell/frmZAV.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>

namespace {

// Fills the program's own tables from the top down: the types and the theme first, then for each
// document its register row, one variant and one version, joined by the catalogue number. The rows
// name type 2 or 3 and theme 1, so those numbers must stay in step with the two inserts at the
// start.
void seed(zav::db::Connection& conn)
{
    conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoTypes (DocTypeID, DocType, ReviewIntervalMonths, CodeProforma, "
                             "Active, OpenAsPDF) VALUES (2, 'Procedure', 12, 'PR', 1, 1), (3, 'Work Instruction', 24, "
                             "'WI', 1, 0)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoThemesList (ThemeID, ThemeTitle, ThemeDetails, Closed) "
                             "VALUES (1, 'Safety', 'Safety documents', 0)"));
    // Number, code and title of each document. The numbers are text because the table holds plain
    // C strings; they are turned into integers where they are bound.
    const char* const docs[][3] = {{"10", "ACME-QA-PR-0001", "Control of documented information"},
                                   {"11", "ACME-QA-PR-0002", "Internal audit"},
                                   {"12", "ACME-QA-WI-0001", "Working at heights"}};
    for (const auto& d : docs) {
        // The type follows from the code: "ACME-QA-WI-0001" contains "WI" and gets type 3, the two
        // "PR" codes get type 2. A new code with "WI" anywhere in it would also become a Work
        // Instruction.
        conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoRegister (CatalogueID, fDocTypeID, fSystemID, DocCode, "
                                 "DocTitle, HistoryLog) VALUES (?, ?, 1, ?, ?, '')"),
                  {QString::fromLatin1(d[0]).toInt(), QString::fromLatin1(d[1]).contains(QLatin1String("WI")) ? 3 : 2,
                   QString::fromLatin1(d[1]), QString::fromLatin1(d[2])});
        conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoRegisterVariants (fCatalogueID, VariantLevel, Author, "
                                 "DocOwner, OfficeLocation, fPriorityID, fThemeID) VALUES (?, 1, 'Ann Lee', 'Bob Stone', "
                                 "'Perth', 2, 1)"),
                  {QString::fromLatin1(d[0]).toInt()});
        // One approved version "0" for each variant 1. Its FileVerExtension ' 0001 0' carries the
        // same two numbers, the variant in four digits and then the version, so it has to change
        // along with them. No file is written for it; the pictures show rows only.
        conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoRegisterVersions (fCatalogueID, fVariantLevelID, "
                                 "VersionLevel, DateCreated, ApprovedBy, DateApproved, fWorkStatusID, WinFolderID, "
                                 "FileVerExtension, RepositoryPath, FileType, SizeOnDisk, ExternalPath) VALUES (?, 1, "
                                 "'0', '2026-03-02 10:00:00', 'Ann Lee', '2026-03-05 09:00:00', 4, 1, ' 0001 0', '', "
                                 "'.docx', 48.2, '')"),
                  {QString::fromLatin1(d[0]).toInt()});
    }
}

// A vault beside the program's tables: two linked categories with a few
// documents, a theme and an event.
void seedVault(zav::db::Connection& conn)
{
    // The vault's tables must exist before the first insert below.
    vaulttest::CreateVaultTables(conn);
    conn.exec(QStringLiteral("INSERT INTO tblDVX_CategoriesList (CategoryID, CategoryName, VerMajorPreamble, "
                             "VerMinorPreamble, VerMicroPreamble, fRepositoryID) VALUES (10, 'Quality Procedures', "
                             "'Rev ', '.', '', 1), (20, 'Safety Forms and Registers of the Site', 'Rev ', '.', '', 1), "
                             "(30, 'Drawings', 'Rev ', '.', '', 1)"));
    // Each of the three categories is linked here by its CategoryID, and 20 alone has OpenAsPDF
    // set, so both settings of that switch are present.
    conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoNRVSourced (fNRVCategoryID, ShowApprovedOnly, OpenAsPDF) "
                             "VALUES (10, 0, 0), (20, 0, 1), (30, 0, 0)"));
    conn.exec(QStringLiteral("INSERT INTO tblDVX_ThemesList (ThemeID, ThemeTitle, ThemeDetails, Closed, HOJGroupName) "
                             "VALUES (7, 'Fire safety', 'Fire and evacuation', 0, 'VISHOJ')"));
    conn.exec(QStringLiteral("INSERT INTO tblDVX_EventsList (EventID, EventTitle, EventDetails, fJobID, EventClosed) "
                             "VALUES (5, 'Yearly drill', 'Evacuation drill', 0, 0)"));
    conn.exec(QStringLiteral("INSERT INTO tblDVX_ProvidersList (ProviderID, ProviderName, ProviderExtension) "
                             "VALUES (1, 'Word', '.docx')"));
    // Number, category, code and title. "Fire" stands in the titles of 2, 3 and 5, one in each
    // category, and not in those of 1 and 4, which gives the search typed in main something to
    // find. Every variant also carries the theme 'Fire safety'.
    const char* const docs[][4] = {{"1", "10", "QP-001", "Control of documented information"},
                                   {"2", "10", "QP-002", "Fire evacuation plan"},
                                   {"3", "20", "SF-010", "Fire drill record"},
                                   {"4", "20", "SF-011", "Hot work permit"},
                                   {"5", "30", "DR-100", "Site fire escape routes"}};
    for (const auto& d : docs) {
        const int id = QString::fromLatin1(d[0]).toInt();
        conn.exec(QStringLiteral("INSERT INTO UtblDVX_Documents (CatalogueID, fCategoryID, fJobID, fJobStageID, "
                                 "DocCode, DocTitle, Subject, OwnerName, CertificateID, Template, fDocProvider) "
                                 "VALUES (?, ?, 0, 0, ?, ?, '', 'Quality', 0, 0, 1)"),
                  {id, QString::fromLatin1(d[1]).toInt(), QString::fromLatin1(d[2]), QString::fromLatin1(d[3])});
        // Document 2 runs through levels 1 and 2, the others stop at 1, so one document has a
        // choice of variants.
        for (int level = 1; level <= (id == 2 ? 2 : 1); ++level) {
            conn.exec(QStringLiteral("INSERT INTO UtblDVX_Variants (fCatalogueID, fCategoryID, VariantLevel, Author, "
                                     "VariantNote, Priority, fThemeID, fEventID, OfficeLoc) VALUES (?, ?, ?, "
                                     "'Ann Lee', '', 2, 7, 5, 'Perth')"),
                      {id, QString::fromLatin1(d[1]).toInt(), level});
            // The version belongs to its variant by number, category and level together, so these
            // three values must be the ones bound for the variant just above.
            conn.exec(QStringLiteral("INSERT INTO UtblDVX_Versions (fCatalogueID, fCategoryID, fVariantLevel, "
                                     "MajorVerState, MinorVerState, MicroVerState, DateCreated, ApprovedBy, "
                                     "DateApproved, WorkStatus, Archived, fArchiveBoxID, Deleted, VerFileExtension, "
                                     "fDocProvider, WinFolderID, FileSize) VALUES (?, ?, ?, 1, 0, NULL, "
                                     "'2026-03-02 10:00:00', 'Ann Lee', '2026-03-05 09:00:00', 4, 0, 0, 0, '.docx', 1, "
                                     "1, 48)"),
                      {id, QString::fromLatin1(d[1]).toInt(), level});
        }
    }
}

// Both halves go through one connection into one database, which is why main can open the same
// file a second time as the vault.
void seedAll(zav::db::Connection& conn)
{
    seed(conn);
    seedVault(conn);
}

// Saves one picture for each tab, one with the types list open and one of the dialog on screen.
// The result is true only if every one of them was saved.
bool takeFilter(const QString& prefix, const QString& name)
{
    bool saved = true;
    zav::frmZAVFilterDocInfo filter;
    auto* tabs = filter.findChild<QTabWidget*>(QStringLiteral("sstabDLF"));
    // Counts down so that the first tab is the one in front when the loop ends; the pictures after
    // it show that page. The page number goes into the name, as in "filter-0".
    for (int page = tabs->count() - 1; page >= 0; --page) {
        tabs->setCurrentIndex(page);
        // The save stands before "&& saved" here and below, because the other way round one failed
        // picture would skip all that follow.
        saved = SaveWindowPicture(filter, prefix, QStringLiteral("%1-%2").arg(name).arg(page)) && saved;
    }
    // The types list dropped open, as the mouse over it does.
    if (auto* types = filter.findChild<QListWidget*>(QStringLiteral("lstDIType"))) {
        QEvent enter(QEvent::Enter);
        // sendEvent returns only after the list has handled the event, so it has already reacted
        // when the picture is taken.
        QApplication::sendEvent(types, &enter);
        saved = SaveWindowPicture(filter, prefix, name + QStringLiteral("-types")) && saved;
    }
    return SaveDialogOnScreen(filter, prefix, name) && saved;
}

}  // namespace

int main(int argc, char** argv)
{
    // Handed to the picture tool as a function, like seedAll and the picture lambda, so the tool
    // decides when each of them runs.
    const auto start = [] {
        zav::InstallShell();
        zav::InstallDocumentsModule();
    };
    return RunPictureTool(argc, argv, seedAll, start, 700, [](const QString& prefix) {
        bool saved = true;
        {
            // The inner block destroys this dashboard before the filter dialog and the second
            // dashboard are made.
            zav::frmZAV board;
            board.resize(board.screen()->availableGeometry().size());
            board.ShowPanel(12);
            saved = SaveWindowPicture(board, prefix, QStringLiteral("panel")) && saved;
            board.close();
        }
        saved = takeFilter(prefix, QStringLiteral("filter")) && saved;

        // The same with documents from the vault (here beside the program's
        // tables), and a search typed into the panel's box.
        zav::db::Connection& vault = zav::db::slot(zav::db::kVaultSlot);
        // Opens the file that seedVault filled. Without it there is nothing to show from the
        // vault, so the run ends as failed.
        if (!vault.open(zav::db::ConnectionParams::sqlite(QDir(zav::gLocalDataPath).filePath(QStringLiteral("ZAV.db")))))
            return false;
        // The switch and the emptied filter must be in place before the next dashboard is built.
        // They are globals and outlive the first one, whose types would otherwise still narrow the
        // vault's list.
        zav::gUseNRVDocInfo = true;
        zav::gDocumentFilter = zav::DocumentFilter();
        zav::gDocTypeIDList.clear();
        // Lives to the end of the lambda, since the view found below belongs to it and the last
        // filter pictures are taken while it is open.
        zav::frmZAV board;
        board.resize(board.screen()->availableGeometry().size());
        board.ShowPanel(12);
        saved = SaveWindowPicture(board, prefix, QStringLiteral("vault-panel")) && saved;
        if (auto* view = zav::DocumentsPanelView::find(board)) {
            QLineEdit* box = view->searchBox();
            box->setFocus();
            // Letter by letter, so the text changes four times as it does under a user's hands,
            // not once as with setText.
            for (QChar c : QStringLiteral("fire"))
                box->insert(c);
            // Lets queued work and repainting finish before the picture.
            QApplication::processEvents();
            saved = SaveWindowPicture(board, prefix, QStringLiteral("vault-search")) && saved;
        }
        // The dashboard's close ends the session's connections.
        saved = takeFilter(prefix, QStringLiteral("vault-filter")) && saved;
        board.close();
        return saved;
    });
}
