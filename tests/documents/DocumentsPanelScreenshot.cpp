// Opens the dashboard's documents panel, its filter dialog (each page) and
// the context menu's form on a database of their own, and saves a picture of
// each for a look at the layout under a virtual X server
// (scripts/screenshot.sh). Not a test.
#include "../shell/PictureSession.h"

#include "documents/DocumentFilter.h"
#include "documents/DocumentsModule.h"
#include "documents/frmZAVFilterDocInfo.h"
#include "platform/db/Connection.h"
#include "shell/InstallShell.h"
#include "shell/frmZAV.h"

#include <QScreen>
#include <QTabWidget>

namespace {

void seed(zav::db::Connection& conn)
{
    conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoTypes (DocTypeID, DocType, ReviewIntervalMonths, CodeProforma, "
                             "Active, OpenAsPDF) VALUES (2, 'Procedure', 12, 'PR', 1, 1), (3, 'Work Instruction', 24, "
                             "'WI', 1, 0)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoThemesList (ThemeID, ThemeTitle, ThemeDetails, Closed) "
                             "VALUES (1, 'Safety', 'Safety documents', 0)"));
    const char* const docs[][3] = {{"10", "ACME-QA-PR-0001", "Control of documented information"},
                                   {"11", "ACME-QA-PR-0002", "Internal audit"},
                                   {"12", "ACME-QA-WI-0001", "Working at heights"}};
    for (const auto& d : docs) {
        conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoRegister (CatalogueID, fDocTypeID, fSystemID, DocCode, "
                                 "DocTitle, HistoryLog) VALUES (?, ?, 1, ?, ?, '')"),
                  {QString::fromLatin1(d[0]).toInt(), QString::fromLatin1(d[1]).contains(QLatin1String("WI")) ? 3 : 2,
                   QString::fromLatin1(d[1]), QString::fromLatin1(d[2])});
        conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoRegisterVariants (fCatalogueID, VariantLevel, Author, "
                                 "DocOwner, OfficeLocation, fPriorityID, fThemeID) VALUES (?, 1, 'Ann Lee', 'Bob Stone', "
                                 "'Perth', 2, 1)"),
                  {QString::fromLatin1(d[0]).toInt()});
        conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoRegisterVersions (fCatalogueID, fVariantLevelID, "
                                 "VersionLevel, DateCreated, ApprovedBy, DateApproved, fWorkStatusID, WinFolderID, "
                                 "FileVerExtension, RepositoryPath, FileType, SizeOnDisk, ExternalPath) VALUES (?, 1, "
                                 "'0', '2026-03-02 10:00:00', 'Ann Lee', '2026-03-05 09:00:00', 4, 1, ' 0001 0', '', "
                                 "'.docx', 48.2, '')"),
                  {QString::fromLatin1(d[0]).toInt()});
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const auto start = [] {
        zav::InstallShell();
        zav::InstallDocumentsModule();
    };
    return RunPictureTool(argc, argv, seed, start, 700, [](const QString& prefix) {
        bool saved = true;
        zav::frmZAV board;
        board.resize(board.screen()->availableGeometry().size());
        board.ShowPanel(12);
        saved = SaveWindowPicture(board, prefix, QStringLiteral("panel")) && saved;
        board.close();
        zav::frmZAVFilterDocInfo filter;
        auto* tabs = filter.findChild<QTabWidget*>(QStringLiteral("sstabDLF"));
        for (int page = tabs->count() - 1; page >= 0; --page) {
            tabs->setCurrentIndex(page);
            saved = SaveWindowPicture(filter, prefix, QStringLiteral("filter-%1").arg(page)) && saved;
        }
        return saved;
    });
}
