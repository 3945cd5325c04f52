// The documents' reports from the Documented Information menu, with the
// register installed as the program installs it, on both engines: the
// register of the documents panel's rows and the review register of the
// versions in force, each bringing the panel to the front; the review entry
// hidden while documents come from the vault.
#include "../shell/ShellFixture.h"
#include "../vault/VaultFixture.h"
#include "ReportsFixture.h"

#include "core/Globals.h"
#include "documents/DocumentsModule.h"
#include "platform/db/Slots.h"
#include "platform/excel/Report.h"
#include "platform/ui/DataGrid.h"
#include "reports/InstallReports.h"
#include "shell/InstallShell.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVMain.h"
#include "support/TempHome.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Prepares a main window whose report entries can be triggered as a user would, then judges the
// result by the workbook left in the reports folder. SetUp installs the modules and stores two
// documents with a version in force. A test adds vault rows or sets gUseNRVDocInfo if it wants
// them and then calls openDashboard, so the window is loaded with that state already in place. The
// checks compare the documents grid with the saved sheet.
class DocumentReportMenusTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so the derived
        // part has to look for it before it uses the connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(1, QStringLiteral("Ann Lee"), zav::kLevelAdministrator, QStringLiteral("ann@zavora.org"));
        conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET SurveySent = 1"));
        // The path must end in a slash, because the logo's file name is appended to it directly.
        // The folder lies in the test's temporary home.
        zav::gGraphicFilesPath = zavtest::currentHome().path() + QStringLiteral("/Graphic Files/");
        QDir().mkpath(zav::gGraphicFilesPath);
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        logo.save(zav::gGraphicFilesPath + QStringLiteral("MyLogo.png"), "PNG");
        zav::InstallShell();
        zav::InstallDocumentsModule();
        zav::InstallReports();
        // Two documents in force beside the four standards in draft.
        for (int id : {11, 12}) {
            insert(QStringLiteral("tblZAV_DocInfoRegister"),
                   {{"CatalogueID", id}, {"fDocTypeID", 1}, {"fSystemID", 1},
                    {"DocCode", QStringLiteral("00%1").arg(id)}, {"DocTitle", QStringLiteral("Plan %1").arg(id)}});
            // The month comes from id - 10: document 11 is due on 2030-01-01 and document 12 on
            // 2030-02-01, which fixes their order in the review register. The pattern writes one
            // digit after the zero, so it holds for ids 11 to 19.
            insert(QStringLiteral("tblZAV_DocInfoRegisterVariants"),
                   {{"fCatalogueID", id}, {"VariantLevel", 1}, {"fPriorityID", 3}, {"fThemeID", 0},
                    {"NextReview", QStringLiteral("2030-0%1-01").arg(id - 10)}});
            insert(QStringLiteral("tblZAV_DocInfoRegisterVersions"),
                   {{"fCatalogueID", id}, {"fVariantLevelID", 1}, {"VersionLevel", QStringLiteral("A")},
                    {"DateCreated", QStringLiteral("2026-01-02 09:00:00")}, {"fWorkStatusID", 4},
                    {"WinFolderID", 1}, {"FileVerExtension", QStringLiteral(" 0001 A")}});
        }
    }

    void TearDown() override
    {
        // The window goes first, while the vault slot and the globals it was loaded with still
        // stand. On an early return from SetUp the pointer is still null and reset does nothing.
        main.reset();
        zav::db::slot(zav::db::kVaultSlot).close();
        zav::gGraphicFilesPath.clear();
        // The flag is a global and would otherwise carry over into the next test of the same
        // process.
        zav::gUseNRVDocInfo = false;
        ShellTest::TearDown();
    }

    // Takes the window through its start by hand: log in as user 1, load the form, stop
    // tmrFormLoad and label100 so that neither acts in the middle of a check, show the window,
    // then start the dashboard directly. User 1 must have been added before, as SetUp does.
    void openDashboard()
    {
        logIn(1);
        main = std::make_unique<zav::frmZAVMain>();
        main->MDIForm_Load();
        main->tmrFormLoad()->stop();
        main->label100()->stop();
        main->show();
        main->StartDashboard();
    }

    static QStringList saved()
    {
        return QDir(zav::excel::reportsFolder()).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name);
    }

    // Opens the first workbook, in name order, whose name starts with the prefix. The two prefixes
    // in use, Documented Information and Document Review, part after the word Document, so one
    // report's file is not taken for the other's. If no name fits, the failure is recorded and an
    // empty sheet returned, so the caller's checks still run.
    static zavtest::XSheet savedSheet(const QString& prefix, const QString& sheet)
    {
        for (const QString& name : saved())
            if (name.startsWith(prefix))
                return zavtest::XlsxBook(zav::excel::reportsFolder() + QLatin1Char('/') + name).sheet(sheet);
        ADD_FAILURE() << "no workbook " << prefix.toStdString();
        return {};
    }

    std::unique_ptr<zav::frmZAVMain> main;
};

TEST_P(DocumentReportMenusTest, BothReportsRunFromTheDocumentsMenu)
{
    const zav::ModuleCommands* commands = zav::FindModuleCommands(zav::ZavModule::DocumentedInformation);
    ASSERT_NE(commands, nullptr);
    QStringList entries;
    for (const zav::ReportCommand& report : commands->reports)
        entries << report.objectName + QLatin1Char('|') + report.caption;
    EXPECT_EQ(entries, (QStringList{QStringLiteral("mnuReportDocuments(0)|ZAV Document Register"),
                                    QStringLiteral("mnuReportDocuments(1)|Document Review Status")}));

    openDashboard();
    main->dashboard()->ShowPanel(0);
    zav::ui::DataGrid* documents = main->dashboard()->findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdDVXDocumentList"));
    ASSERT_NE(documents, nullptr);
    QAction* registerEntry = main->menuAction(QStringLiteral("mnuReportDocuments(0)"));
    ASSERT_NE(registerEntry, nullptr);
    EXPECT_TRUE(registerEntry->isVisible());
    registerEntry->trigger();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(main->dashboard()->visiblePanel(), 12);
    EXPECT_TRUE(main->isMinimized());
    // Guards the loop below, which would pass without comparing anything on an empty grid.
    ASSERT_GE(documents->rowCount(), 2);
    const zavtest::XSheet sheet = savedSheet(QStringLiteral("Documented Information"), QStringLiteral("Documented Information"));
    // Sheet rows begin at 6, under the headings in row 5: grid row 0 is compared with C6 and D6,
    // grid row 1 with C7 and D7.
    for (int row = 0; row < documents->rowCount(); ++row) {
        EXPECT_EQ(sheet.text(QStringLiteral("C%1").arg(row + 6)), documents->cell(row, QStringLiteral("Number")));
        EXPECT_EQ(sheet.text(QStringLiteral("D%1").arg(row + 6)), documents->cell(row, QStringLiteral("Title")));
    }
    EXPECT_TRUE(sheet.text(QStringLiteral("C%1").arg(documents->rowCount() + 6)).isEmpty());
    EXPECT_EQ(sheet.text(QStringLiteral("A2")), QStringLiteral("DOCUMENTED INFORMATION REGISTER"));

    // The first report left the window minimised and panel 12 in front. Both are undone, or the
    // checks after the second entry would pass on what the first one left.
    main->showNormal();
    main->dashboard()->ShowPanel(0);
    QAction* reviewEntry = main->menuAction(QStringLiteral("mnuReportDocuments(1)"));
    ASSERT_NE(reviewEntry, nullptr);
    EXPECT_TRUE(reviewEntry->isVisible());
    reviewEntry->trigger();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(main->dashboard()->visiblePanel(), 12);
    EXPECT_TRUE(main->isMinimized());
    const zavtest::XSheet review = savedSheet(QStringLiteral("Document Review"), QStringLiteral("Document Review"));
    EXPECT_EQ(review.text(QStringLiteral("C6")), QStringLiteral("0011"));
    EXPECT_EQ(review.text(QStringLiteral("C7")), QStringLiteral("0012"));
    EXPECT_EQ(review.text(QStringLiteral("G6")), QStringLiteral("High"));
    EXPECT_TRUE(review.text(QStringLiteral("C8")).isEmpty()) << "the standards are drafts";
}

TEST_P(DocumentReportMenusTest, TheReviewEntryIsHiddenWhileDocumentsComeFromTheVault)
{
    zav::gUseNRVDocInfo = true;
    openDashboard();
    QAction* registerEntry = main->menuAction(QStringLiteral("mnuReportDocuments(0)"));
    QAction* reviewEntry = main->menuAction(QStringLiteral("mnuReportDocuments(1)"));
    ASSERT_NE(registerEntry, nullptr);
    ASSERT_NE(reviewEntry, nullptr);
    EXPECT_TRUE(registerEntry->isVisible());
    EXPECT_FALSE(reviewEntry->isVisible());
}

TEST_P(DocumentReportMenusTest, TheRegisterFromItsMenuListsTheVaultsRows)
{
    // The vault beside the program's tables, its category 10 linked.
    vaulttest::CreateVaultTables(conn());
    // The vault slot is opened with the test's own connection parameters, so it sees the vault
    // tables just created beside the program's. TearDown closes it.
    ASSERT_TRUE(zav::db::slot(zav::db::kVaultSlot).open(params()));
    // Category 10 ties the rows together: the link here, the category list and the fCategoryID of
    // both documents must agree.
    insert(QStringLiteral("tblZAV_DocInfoNRVSourced"), {{"fNRVCategoryID", 10}, {"ShowApprovedOnly", 0}, {"OpenAsPDF", 0}});
    insert(QStringLiteral("tblDVX_CategoriesList"),
           {{"CategoryID", 10}, {"CategoryName", QStringLiteral("Procedures")}, {"VerMajorPreamble", QStringLiteral("Rev ")},
            {"VerMinorPreamble", QStringLiteral(".")}, {"VerMicroPreamble", QString()}, {"fRepositoryID", 1}});
    for (int id : {1, 2}) {
        insert(QStringLiteral("UtblDVX_Documents"),
               {{"CatalogueID", id}, {"fCategoryID", 10}, {"fJobID", 0}, {"fJobStageID", 0},
                {"DocCode", QStringLiteral("007%1").arg(id)}, {"DocTitle", QStringLiteral("Vault plan %1").arg(id)},
                {"Subject", QStringLiteral("Plans")}, {"OwnerName", QStringLiteral("Quality")}, {"CertificateID", 0}, {"Template", 0}, {"fDocProvider", -5}});
        insert(QStringLiteral("UtblDVX_Variants"),
               {{"fCatalogueID", id}, {"fCategoryID", 0}, {"VariantLevel", 1}, {"Author", QStringLiteral("Ann")},
                {"VariantNote", QString()}, {"Priority", 1}, {"fThemeID", 0}, {"fEventID", 0}});
        insert(QStringLiteral("UtblDVX_Versions"),
               {{"fCatalogueID", id}, {"fCategoryID", 0}, {"fVariantLevel", 1}, {"MajorVerState", 1},
                {"MinorVerState", 0}, {"MicroVerState", 0}, {"DateCreated", QStringLiteral("2024-03-01 09:00:00")},
                {"WorkStatus", 4}, {"Archived", 0}, {"fArchiveBoxID", 0}, {"Deleted", 0},
                {"VerFileExtension", QStringLiteral(".docx")}, {"fDocProvider", 1}, {"WinFolderID", 0}, {"FileSize", 12}});
    }
    zav::gUseNRVDocInfo = true;
    openDashboard();
    zav::ui::DataGrid* documents = main->dashboard()->findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdDVXDocumentList"));
    ASSERT_NE(documents, nullptr);
    main->menuAction(QStringLiteral("mnuReportDocuments(0)"))->trigger();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(documents->rowCount(), 2);
    EXPECT_TRUE(main->isMinimized());
    const zavtest::XSheet sheet = savedSheet(QStringLiteral("Documented Information"), QStringLiteral("Documented Information"));
    EXPECT_EQ(sheet.text(QStringLiteral("B2")), QStringLiteral("DOCUMENTED INFORMATION REGISTER"));
    // Columns are counted from 1 here, so 1 is A, the system, and 17 is Q, the event. The call
    // returns a pointer, which is checked before use.
    ASSERT_NE(sheet.column(1), nullptr);
    EXPECT_TRUE(sheet.column(1)->hidden);
    ASSERT_NE(sheet.column(17), nullptr);
    EXPECT_FALSE(sheet.column(17)->hidden);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(sheet.text(QStringLiteral("C%1").arg(row + 6)), documents->cell(row, QStringLiteral("Number")));
        EXPECT_EQ(sheet.text(QStringLiteral("B%1").arg(row + 6)), QStringLiteral("Procedures"));
        EXPECT_EQ(sheet.text(QStringLiteral("G%1").arg(row + 6)), documents->cell(row, QStringLiteral("VersionLevel")));
    }
    EXPECT_TRUE(sheet.text(QStringLiteral("C8")).isEmpty());
}

// A TEST_P body runs only for the parameters an instantiation supplies; this macro gives the suite
// its engines.
ZAV_INSTANTIATE_DB_TEST(DocumentReportMenusTest);

}  // namespace
