// The documented information register of vault rows on both engines: the
// vault's documents read into a documents grid as the panel reads them, then
// written with the title in B2, the system column hidden and the event
// column shown; vault rows have no variant definition.
#include "../vault/VaultFixture.h"
#include "ReportsFixture.h"

#include "core/Globals.h"
#include "documents/DocumentsGrid.h"
#include "platform/ui/DataGrid.h"
#include "reports/DocumentsRegisterReport.h"
#include "vault/VaultDocumentGrid.h"

#include <gtest/gtest.h>

namespace {

// Gives each test the vault database together with the report setting. The grid is built by the
// test itself, without a dashboard.
class VaultDocumentsReportTest : public vaulttest::VaultTest
{
protected:
    void SetUp() override
    {
        VaultTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setting = std::make_unique<reportstest::ReportSetting>();
        // The flag is a global that stays set until TearDown puts it back to false, so that later
        // tests are not affected.
        zav::gUseNRVDocInfo = true;
    }

    void TearDown() override
    {
        zav::gUseNRVDocInfo = false;
        setting.reset();
        VaultTest::TearDown();
    }

    std::unique_ptr<reportstest::ReportSetting> setting;
};

TEST_P(VaultDocumentsReportTest, VaultRowsFromTheVaultList)
{
    addCategory(10, QStringLiteral("Procedures"));
    insert(QStringLiteral("tblDVX_EventsList"), {{"EventID", 3}, {"EventTitle", QStringLiteral("Audit 2026")}});
    // The leading zeros matter: 0042 has to reach the sheet as text, and a number would arrive as
    // 42.
    addDocument(1, 10, QStringLiteral("0042"), QStringLiteral("Control of records"));
    addDocument(2, 10, QStringLiteral("QP-02"), QStringLiteral("Audit plan"));
    addVariant(1, 1);
    // Each document differs in one column: Bob is set for the second only, and the event below is
    // linked to the first only. A value written to the wrong row is therefore noticed.
    addVariant(2, 1, QStringLiteral("Bob"));
    conn().exec(QStringLiteral("UPDATE UtblDVX_Variants SET fEventID = 3 WHERE fCatalogueID = 1"));
    addVersion({.catalogueID = 1});
    addVersion({.catalogueID = 2});

    zav::ui::DataGrid grid(QStringLiteral("ssgrdDVXDocumentList"));
    // The columns come first, as the rows are read into this grid's model and looked up by column
    // name afterwards.
    grid.setColumns(zav::DocumentsGrid().gridColumns());
    zav::VaultDocumentGridArgs args;
    args.criteria.categories = QStringLiteral(";10;");
    // The date range and the other criteria are wide enough to let both documents through, so the
    // category is what selects them.
    args.criteria.createdFrom = QDateTime(QDate(1930, 1, 1), QTime());
    args.criteria.createdTo = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));
    args.criteria.workStatusSet = QStringLiteral("0123456");
    args.criteria.archiveBox = -1;
    // Sorting by code puts 0042 in grid row 0 and QP-02 in grid row 1, which the fixed cells C6
    // and H7 below rely on.
    args.criteria.sortName = QStringLiteral("Code");
    zav::RetrieveVaultDocumentList(*grid.gridModel(), args);
    // These boxes come from the vault fixture and explain a failed load; the report's own boxes
    // are in the setting.
    ASSERT_EQ(grid.rowCount(), 2) << boxes().join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(zav::reports::ReportZAVDocumentsRegister(&grid));
    EXPECT_TRUE(setting->boxes().isEmpty()) << setting->boxes().join(QLatin1Char('\n')).toStdString();
    const zavtest::XlsxBook book = setting->opened();
    const zavtest::XSheet sheet = book.sheet(QStringLiteral("Documented Information"));
    EXPECT_EQ(sheet.text(QStringLiteral("B2")), QStringLiteral("DOCUMENTED INFORMATION REGISTER"));
    // The title stands in B because column A is hidden and would hide it too.
    EXPECT_TRUE(sheet.text(QStringLiteral("A2")).isEmpty());
    ASSERT_NE(sheet.column(1), nullptr);
    EXPECT_TRUE(sheet.column(1)->hidden);
    ASSERT_NE(sheet.column(17), nullptr);
    // Column 17 is Q, where the event is written.
    EXPECT_FALSE(sheet.column(17)->hidden);
    EXPECT_EQ(sheet.text(QStringLiteral("A5")), QStringLiteral("ZAV System"));
    EXPECT_EQ(sheet.text(QStringLiteral("Q5")), QStringLiteral("Event"));
    for (int row = 0; row < 2; ++row) {
        // The headings are in row 5, so grid row 0 is sheet row 6. Comparing with the grid shows
        // that the report copies what is displayed.
        const int r = row + 6;
        SCOPED_TRACE(r);
        EXPECT_EQ(sheet.text(QStringLiteral("B%1").arg(r)), grid.cell(row, QStringLiteral("CategoryName")));
        EXPECT_EQ(sheet.text(QStringLiteral("C%1").arg(r)), grid.cell(row, QStringLiteral("Number")));
        EXPECT_EQ(sheet.text(QStringLiteral("D%1").arg(r)), grid.cell(row, QStringLiteral("Title")));
        EXPECT_EQ(sheet.text(QStringLiteral("G%1").arg(r)), grid.cell(row, QStringLiteral("VersionLevel")));
        EXPECT_TRUE(sheet.text(QStringLiteral("F%1").arg(r)).isEmpty());
        // Column A keeps its heading, but vault rows put nothing under it.
        EXPECT_TRUE(sheet.text(QStringLiteral("A%1").arg(r)).isEmpty());
    }
    EXPECT_EQ(sheet.text(QStringLiteral("B6")), QStringLiteral("Procedures"));
    EXPECT_EQ(sheet.text(QStringLiteral("C6")), QStringLiteral("0042"));
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("C6")).quotePrefix);
    EXPECT_EQ(sheet.text(QStringLiteral("Q6")), QStringLiteral("Audit 2026"));
    EXPECT_EQ(sheet.text(QStringLiteral("H7")), QStringLiteral("Bob"));
    // The filter spans the heading row and both documents, from the hidden column A to the event.
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:Q7"));
    EXPECT_EQ(sheet.text(QStringLiteral("A10")), QStringLiteral("Copyright © 2026"));
}

// Runs the test for each database the macro supplies; the definition above does not run by itself.
ZAV_INSTANTIATE_DB_TEST(VaultDocumentsReportTest);

}  // namespace
