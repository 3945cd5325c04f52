// The document review register from the database on both engines, read back
// from the file handed to the desktop: no version in force, one, several
// (sorted by the next review date, coloured, linked), the columns' rules,
// an empty documents grid, a failed save and a failed query.
#include "ReportsFixture.h"
#include "support/RegisterFixture.h"

#include "documents/DocumentsGrid.h"
#include "platform/ui/DataGrid.h"
#include "reports/DocumentReviewReport.h"

#include <QDate>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace zav::reports;
using zavtest::XSheet;

namespace {

// Counts days from 30 December 1899, the day that makes Excel's serials come out right for dates
// from March 1900 on, Excel having a 29 February 1900 that never was. 3 February 2026 gives 46056.
// There is no time part, so a cell matches only if its time was dropped.
QString reviewSerial(const QDate& date)
{
    return QString::number(QDate(1899, 12, 30).daysTo(date));
}

// Runs the report against tables filled by add and reads the workbook back through report. The
// grid serves as the report's gate: it must hold a row, but the values on the sheet come from the
// database. ReportSetting collects the message boxes, the saved files and the path handed to the
// desktop.
class DocumentReviewReportTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setting = std::make_unique<reportstest::ReportSetting>();
        grid = std::make_unique<zav::ui::DataGrid>(QStringLiteral("ssgrdDVXDocumentList"));
        grid->setColumns(zav::DocumentsGrid().gridColumns());
        // One blank row is enough to get past the report's check for an empty grid.
        grid->addItem(QString());
        insert(QStringLiteral("tblZAV_DocInfoThemesList"), {{"ThemeID", 1}, {"ThemeTitle", QStringLiteral("Records")}});
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp and before the base class. After an early
        // return both pointers are null and reset does nothing.
        grid.reset();
        setting.reset();
        RegisterTest::TearDown();
    }

    // One version with the values of its document and variant. The tests fill it by position, so
    // the order of the fields matters: {7, 0042, 2031-05-06, 6, 4, QVariant()} sets status 6,
    // priority 4 and no system. A new field belongs at the end.
    struct Version
    {
        int catalogueID;
        QString code;
        QVariant nextReview;  // ISO text, or NULL
        // Status 4 and 6 reach the report; 0 and 5 do not.
        int status = 4;
        // Comes out as Critical for 4, High for 3, and Low for 9 or NULL.
        QVariant priority = 2;
        // System 1 is written as Quality; NULL or an unknown number such as 99 becomes All ZAV
        // Systems.
        QVariant system = 1;
        QString level = QStringLiteral("A");
        QVariant externalPath = QString();
    };

    // Writes the register and variant rows on the first call for a catalogue number and a version
    // row on each call. On a later call for the same number the code, review date, priority and
    // system are therefore ignored; document 13 is added twice in this way to get versions B and C
    // under one variant.
    void add(const Version& v)
    {
        if (count(QStringLiteral("SELECT * FROM tblZAV_DocInfoRegister WHERE CatalogueID = ?"), {v.catalogueID}) == 0) {
            insert(QStringLiteral("tblZAV_DocInfoRegister"),
                   {{"CatalogueID", v.catalogueID}, {"fDocTypeID", 1}, {"fSystemID", v.system}, {"DocCode", v.code},
                    {"DocTitle", QStringLiteral("Title %1").arg(v.catalogueID)}});
            insert(QStringLiteral("tblZAV_DocInfoRegisterVariants"),
                   {{"fCatalogueID", v.catalogueID}, {"VariantLevel", 1}, {"Author", QStringLiteral("Ann Lee")},
                    {"DocOwner", QStringLiteral("Cath Moss")}, {"OfficeLocation", QStringLiteral("Perth")},
                    {"fPriorityID", v.priority}, {"fThemeID", 1}, {"NextReview", v.nextReview}});
        }
        insert(QStringLiteral("tblZAV_DocInfoRegisterVersions"),
               {{"fCatalogueID", v.catalogueID}, {"fVariantLevelID", 1}, {"VersionLevel", v.level},
                {"DateCreated", QStringLiteral("2026-01-02 09:00:00")}, {"ApprovedBy", QStringLiteral("Bob Hart")},
                {"DateApproved", QStringLiteral("2026-02-03 14:15:00")}, {"fWorkStatusID", v.status},
                {"WinFolderID", 3}, {"FileVerExtension", QStringLiteral(" 0001 ") + v.level},
                {"RepositoryPath", QStringLiteral("/srv/zav\\docs\\")}, {"FileType", QStringLiteral(".docx")},
                {"SizeOnDisk", 10}, {"ExternalPath", v.externalPath}});
    }

    // Runs the report, checks that it showed no message and made a single sheet, and returns that
    // sheet. The checks are EXPECT and not ASSERT, since ASSERT returns without a value and would
    // not compile here. Styles are looked up through the workbook, so a test that checks them
    // passes book to receive it.
    XSheet report(zavtest::XlsxBook* book = nullptr)
    {
        EXPECT_TRUE(ReportDocumentReviewStatus(grid.get(), conn()));
        EXPECT_TRUE(setting->boxes().isEmpty()) << setting->boxes().join(QLatin1Char('\n')).toStdString();
        const zavtest::XlsxBook opened = setting->opened();
        EXPECT_TRUE(opened.isOpen());
        if (book)
            *book = opened;
        EXPECT_EQ(opened.sheetNames(), QStringList{QStringLiteral("Document Review")});
        return opened.sheet(QStringLiteral("Document Review"));
    }

    std::unique_ptr<reportstest::ReportSetting> setting;
    std::unique_ptr<zav::ui::DataGrid> grid;
};

TEST_P(DocumentReviewReportTest, NoVersionInForceGivesTheHeadingsAndFooterOnly)
{
    add({20, QStringLiteral("D-20"), QStringLiteral("2030-01-01"), 0});
    add({21, QStringLiteral("D-21"), QStringLiteral("2030-01-01"), 5});
    // The braces matter: with QString() in their place the line would declare a function, not a
    // workbook.
    zavtest::XlsxBook book(QString{});
    const XSheet sheet = report(&book);
    EXPECT_EQ(sheet.text(QStringLiteral("A2")), QStringLiteral("DOCUMENT REVIEW REGISTER"));
    EXPECT_EQ(sheet.pictures.size(), 1u);
    const char* const headings[15] = {"ZAV System", "Document Type", "Document Code", "Document Title",
                                      "     Next Review By", "Work Status", "Priority", "Variant",
                                      "Variant Definition", "Version", "Approved By", "Approved On", "Author",
                                      "Owner", "Office/Location"};
    const double widths[15] = {12, 15, 15, 30, 10, 12, 8, 8, 15, 8, 12, 13, 12, 12, 12};
    for (int c = 0; c < 15; ++c) {
        // cellName counts rows and columns from 0, so row 4 and column 0 give A5; sheet.column
        // counts from 1, hence c + 1.
        const QString ref = zav::excel::cellName(4, c);
        EXPECT_EQ(sheet.text(ref), QLatin1String(headings[c])) << ref.toStdString();
        EXPECT_EQ(book.cellStyle(sheet, ref).fillColor, QStringLiteral("FF808080"));
        EXPECT_EQ(book.cellStyle(sheet, ref).bottom, QStringLiteral("thin"));
        ASSERT_NE(sheet.column(c + 1), nullptr);
        EXPECT_NEAR(sheet.column(c + 1)->width, widths[c], 0.72) << ref.toStdString();
    }
    EXPECT_TRUE(sheet.text(QStringLiteral("P5")).isEmpty());
    EXPECT_TRUE(sheet.text(QStringLiteral("A6")).isEmpty());
    // The footer follows the last row R, which is 5, the headings, when there is no data: the
    // print line is at R + 2 = 7, the year at R + 3 = 8, and the small type runs down to R + 5 =
    // 10.
    EXPECT_TRUE(sheet.text(QStringLiteral("A7")).startsWith(QLatin1String("Printed on ")));
    EXPECT_EQ(sheet.text(QStringLiteral("A8")), QStringLiteral("Copyright © 2026"));
    EXPECT_EQ(book.style(sheet.rows.value(10).style).fontSize, 8);
    EXPECT_LT(sheet.rows.value(11).style, 0);
    EXPECT_TRUE(sheet.rules.empty());
    EXPECT_TRUE(sheet.autoFilter.isEmpty());
}

TEST_P(DocumentReviewReportTest, OneVersionInForceIsWrittenWithoutBlockFormats)
{
    add({7, QStringLiteral("0042"), QStringLiteral("2031-05-06"), 6, 4, QVariant()});
    insert(QStringLiteral("tblZAV_DocInfoVariantDefinitions"),
           {{"DocTypeID", 1}, {"CatalogueID", 7}, {"VariantLevel", 1}, {"Definition", QStringLiteral("Site B")}});
    zavtest::XlsxBook book(QString{});
    const XSheet sheet = report(&book);
    EXPECT_EQ(sheet.text(QStringLiteral("A6")), QStringLiteral("All ZAV Systems"));
    EXPECT_EQ(sheet.text(QStringLiteral("B6")), QStringLiteral("ISO Standard"));
    EXPECT_EQ(sheet.text(QStringLiteral("C6")), QStringLiteral("0042"));
    EXPECT_TRUE(sheet.cell(QStringLiteral("C6")).isText());
    // The quote prefix keeps 0042 as text, so that Excel does not turn it into 42.
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("C6")).quotePrefix);
    // The link is put together from the version's fields: repository path, Folder 3 from
    // WinFolderID, Z with the catalogue number padded to nine digits, the version extension and
    // the file type, with spaces written as %20.
    EXPECT_EQ(sheet.hyperlinks.value(QStringLiteral("C6")),
              QStringLiteral("file:///srv/zav/docs/Folder%203/Z000000007%200001%20A.docx"));
    EXPECT_EQ(sheet.text(QStringLiteral("D6")), QStringLiteral("Title 7"));
    EXPECT_EQ(sheet.text(QStringLiteral("E6")), reviewSerial(QDate(2031, 5, 6)));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("E6")).numberFormat, QStringLiteral("dd-mmm-yy"));
    EXPECT_EQ(sheet.text(QStringLiteral("F6")), QStringLiteral("CERT FINAL"));
    EXPECT_EQ(sheet.text(QStringLiteral("G6")), QStringLiteral("Critical"));
    EXPECT_EQ(sheet.text(QStringLiteral("H6")), QStringLiteral("1"));
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("H6")).quotePrefix);
    EXPECT_EQ(sheet.text(QStringLiteral("I6")), QStringLiteral("Site B"));
    EXPECT_EQ(sheet.text(QStringLiteral("J6")), QStringLiteral("A"));
    EXPECT_EQ(sheet.text(QStringLiteral("K6")), QStringLiteral("Bob Hart"));
    // Approved at 14:15, yet the serial is whole: the time of day is left out.
    EXPECT_EQ(sheet.text(QStringLiteral("L6")), reviewSerial(QDate(2026, 2, 3)));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("L6")).numberFormat, QStringLiteral("dd-mmm-yy"));
    EXPECT_EQ(sheet.text(QStringLiteral("N6")), QStringLiteral("Cath Moss"));
    EXPECT_EQ(sheet.text(QStringLiteral("O6")), QStringLiteral("Perth"));
    // A single row: no colours, sort, borders, alignment or filter.
    EXPECT_TRUE(sheet.rules.empty());
    EXPECT_TRUE(sheet.autoFilter.isEmpty());
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("A6")).left.isEmpty());
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("B6")).hAlign.isEmpty());
    EXPECT_TRUE(sheet.text(QStringLiteral("A8")).startsWith(QLatin1String("Printed on ")));
    EXPECT_EQ(sheet.text(QStringLiteral("A9")), QStringLiteral("Copyright © 2026"));
    EXPECT_EQ(book.style(sheet.rows.value(11).style).fontSize, 8);
    EXPECT_LT(sheet.rows.value(12).style, 0);
    EXPECT_EQ(sheet.activeCell, QStringLiteral("A6"));
    // Printed down to the year row, landscape, one page across.
    EXPECT_EQ(QString(sheet.printArea).remove(QLatin1Char('\'')), QStringLiteral("Document Review!$A$1:$O$9"));
    EXPECT_EQ(QString(sheet.printTitles).remove(QLatin1Char('\'')), QStringLiteral("Document Review!$5:$5"));
    EXPECT_EQ(sheet.orientation, QStringLiteral("landscape"));
    EXPECT_TRUE(sheet.fitToPage);
    // A height of 0 leaves the number of pages downwards open.
    EXPECT_EQ(sheet.fitToHeight, 0);
}

TEST_P(DocumentReviewReportTest, SeveralVersionsAreSortedColouredAndLinked)
{
    // The undated variant comes last; the dates sort as dates from 2030 on.
    // (Documents 1 to 4 are the standards a new database holds, in draft.)
    add({11, QStringLiteral("0001"), QVariant(), 4, QVariant()});
    add({12, QStringLiteral("0002"), QStringLiteral("2031-01-05"), 4, 3});
    add({13, QStringLiteral("0003"), QStringLiteral("2029-06-01"), 6, 9, 99, QStringLiteral("B"),
         QStringLiteral("https://docs.example.org/p?id=3")});
    // Document 13 exists by now, so this call adds version C and nothing else.
    add({13, QStringLiteral("0003"), QStringLiteral("2029-06-01"), 4, 9, 99, QStringLiteral("C"),
         QStringLiteral("C:\\Docs\\p3.docx")});
    add({14, QStringLiteral("0004"), QStringLiteral("2026-12-16"), 4, 1, 2, QStringLiteral("A"),
         QStringLiteral("\\srv\\shared\\p4.pdf")});
    add({15, QStringLiteral("0005"), QStringLiteral("2030-01-01"), 4, 1, 2, QStringLiteral("A"),
         QStringLiteral("ftp://files.example.org/p5")});
    insert(QStringLiteral("tblZAV_DocInfoVariantDefinitions"),
           {{"DocTypeID", 1}, {"CatalogueID", 12}, {"VariantLevel", 1}, {"Definition", QStringLiteral("Not Defined")}});
    zavtest::XlsxBook book(QString{});
    const XSheet sheet = report(&book);

    // The order of the review dates: 2026-12-16, 2029-06-01 twice, 2030-01-01, 2031-01-05, then
    // none. The rows went in by catalogue number, so the report has to sort them.
    const QStringList codes{QStringLiteral("0004"), QStringLiteral("0003"), QStringLiteral("0003"),
                            QStringLiteral("0005"), QStringLiteral("0002"), QStringLiteral("0001")};
    for (int i = 0; i < codes.size(); ++i)
        EXPECT_EQ(sheet.text(QStringLiteral("C%1").arg(6 + i)), codes[i]) << 6 + i;
    EXPECT_EQ(sheet.text(QStringLiteral("E6")), reviewSerial(QDate(2026, 12, 16)));
    EXPECT_EQ(sheet.text(QStringLiteral("E10")), reviewSerial(QDate(2031, 1, 5)));
    EXPECT_TRUE(sheet.text(QStringLiteral("E11")).isEmpty());
    // The query's own order within one date: variant, newest, version descending.
    EXPECT_EQ(sheet.text(QStringLiteral("J7")), QStringLiteral("C"));
    EXPECT_EQ(sheet.text(QStringLiteral("J8")), QStringLiteral("B"));
    EXPECT_EQ(sheet.text(QStringLiteral("A7")), QStringLiteral("All ZAV Systems"));
    EXPECT_EQ(sheet.text(QStringLiteral("G7")), QStringLiteral("Low")) << "priority 9";
    EXPECT_EQ(sheet.text(QStringLiteral("G11")), QStringLiteral("Low")) << "no priority";
    EXPECT_EQ(sheet.text(QStringLiteral("G10")), QStringLiteral("High"));
    EXPECT_EQ(sheet.text(QStringLiteral("A10")), QStringLiteral("Quality"));
    EXPECT_TRUE(sheet.text(QStringLiteral("I10")).isEmpty()) << "Not Defined";

    // Links moved with their rows: a web address and a local path are
    // linked; a Windows drive, a share and another scheme are not.
    EXPECT_EQ(sheet.hyperlinks.value(QStringLiteral("C6")), QStringLiteral("file:///srv/shared/p4.pdf"));
    // Row 7 is version C with the drive path and row 9 is document 0005 with the ftp address.
    EXPECT_TRUE(sheet.hyperlinks.value(QStringLiteral("C7")).isEmpty());
    EXPECT_EQ(sheet.hyperlinks.value(QStringLiteral("C8")), QStringLiteral("https://docs.example.org/p?id=3"));
    EXPECT_TRUE(sheet.hyperlinks.value(QStringLiteral("C9")).isEmpty());
    EXPECT_EQ(sheet.hyperlinks.value(QStringLiteral("C10")),
              QStringLiteral("file:///srv/zav/docs/Folder%203/Z000000012%200001%20A.docx"));
    EXPECT_EQ(sheet.text(QStringLiteral("C8")), QStringLiteral("0003")) << "the cell keeps its code";

    // Overdue on E, priorities on G, each range in its order; the first
    // rule of each range was put first when it was added.
    std::map<QString, std::vector<zavtest::XRule>> byRange;
    // Grouped by range first, because rules of different ranges may be mixed in the file; the sort
    // below then puts each group in the order in which Excel applies it, lowest priority number
    // first.
    for (const zavtest::XRule& rule : sheet.rules) {
        byRange[rule.sqref].push_back(rule);
        EXPECT_TRUE(rule.stopIfTrue);
        EXPECT_EQ(rule.type, QStringLiteral("cellIs"));
    }
    ASSERT_EQ(byRange.size(), 2u);
    for (auto& [range, rules] : byRange)
        std::sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) { return a.priority < b.priority; });
    const auto& overdue = byRange[QStringLiteral("E6:E11")];
    // Indexing the map with a missing range would add an empty list, so the size is checked before
    // the elements are read.
    ASSERT_EQ(overdue.size(), 2u);
    EXPECT_EQ(overdue[0].op, QStringLiteral("lessThanOrEqual"));
    // The limit is a formula that Excel works out when it shows the sheet, so a row turns overdue
    // later without a new report.
    EXPECT_EQ(overdue[0].formulas.value(0), QStringLiteral("now()"));
    EXPECT_EQ(overdue[0].fontColor, QStringLiteral("FF9C0006"));
    EXPECT_EQ(overdue[0].fillColor, QStringLiteral("FFFFC7CE"));
    EXPECT_EQ(overdue[1].op, QStringLiteral("greaterThan"));
    EXPECT_EQ(overdue[1].fontColor, QStringLiteral("FF006100"));
    EXPECT_EQ(overdue[1].fillColor, QStringLiteral("FFC6EFCE"));
    const auto& priorities = byRange[QStringLiteral("G6:G11")];
    // An empty font means that the rule sets no font colour. The formulas contain their own
    // quotes, as a text constant does in an Excel formula.
    const struct
    {
        const char* formula;
        const char* font;
        const char* fill;
    } expected[] = {{"\"Critical\"", "FF9C0006", "FFFF6666"},
                    {"\"High\"", "", "FFFF9933"},
                    {"\"Medium\"", "", "FFFFB266"},
                    {"\"Low\"", "FF006100", "FFFFFF95"}};
    ASSERT_EQ(priorities.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(priorities[size_t(i)].op, QStringLiteral("equal"));
        EXPECT_EQ(priorities[size_t(i)].formulas.value(0), QLatin1String(expected[i].formula));
        EXPECT_EQ(priorities[size_t(i)].fontColor, QLatin1String(expected[i].font));
        EXPECT_EQ(priorities[size_t(i)].fillColor, QLatin1String(expected[i].fill));
    }
    EXPECT_EQ(priorities[0].priority, 1) << "the priorities were added last, their first rule put first";

    // Borders, alignment one row past the data, filter, footer.
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("A6")).left, QStringLiteral("thin"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("O11")).bottom, QStringLiteral("thin"));
    for (const char* centred : {"B6", "F12", "G12", "H12", "J12"})
        EXPECT_EQ(book.cellStyle(sheet, QLatin1String(centred)).hAlign, QStringLiteral("center")) << centred;
    for (const char* right : {"E12", "L12"})
        EXPECT_EQ(book.cellStyle(sheet, QLatin1String(right)).hAlign, QStringLiteral("right")) << right;
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("B13")).hAlign.isEmpty());
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:O11"));
    EXPECT_TRUE(sheet.text(QStringLiteral("A13")).startsWith(QLatin1String("Printed on ")));
    EXPECT_EQ(sheet.text(QStringLiteral("A14")), QStringLiteral("Copyright © 2026"));
    EXPECT_EQ(book.style(sheet.rows.value(16).style).fontSize, 8);
    EXPECT_LT(sheet.rows.value(17).style, 0);
}

TEST_P(DocumentReviewReportTest, AnEmptyDocumentsGridAsksNoDatabase)
{
    // A version in force is there to be found, so the message can only come from the empty grid.
    add({11, QStringLiteral("0001"), QStringLiteral("2030-01-01")});
    grid->removeAll();
    // Takes away a table the query needs: had the report asked the database, the box would show an
    // error and not this message.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_DocInfoThemesList"));
    EXPECT_FALSE(ReportDocumentReviewStatus(grid.get(), conn()));
    EXPECT_EQ(setting->boxes(),
              QStringList{QStringLiteral("ZAV - Documented Information Review Report|There are no items to report.")});
    EXPECT_TRUE(setting->savedFiles().isEmpty());
}

TEST_P(DocumentReviewReportTest, AFailedQueryIsShownAndMakesNoWorkbook)
{
    // The grid still has its blank row from SetUp, so the report goes on to the query and fails
    // there.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_DocInfoThemesList"));
    EXPECT_FALSE(ReportDocumentReviewStatus(grid.get(), conn()));
    ASSERT_EQ(setting->boxes().size(), 1);
    // Only the start of the box is compared, as the error's number and text may differ between the
    // engines.
    EXPECT_TRUE(setting->boxes().front().startsWith(QLatin1String("ZAV - Documented Information Review Report|Error (")))
        << setting->boxes().front().toStdString();
    EXPECT_EQ(setting->prompt().lastBox().icon, zav::ui::Icon::Exclamation);
    EXPECT_TRUE(setting->savedFiles().isEmpty());
}

TEST_P(DocumentReviewReportTest, AFailedSaveShowsTheFailureBoxAndLeavesNoFile)
{
    add({11, QStringLiteral("0001"), QStringLiteral("2030-01-01")});
    add({12, QStringLiteral("0002"), QStringLiteral("2031-01-01")});
    reportstest::BlockReportsFolder();
    // The answer is queued before the call, because the box is shown while the report runs.
    setting->prompt().queueAnswer(zav::ui::Answer::OK);
    // The result is true even though the save failed, so a caller cannot take it as proof of a
    // file.
    EXPECT_TRUE(ReportDocumentReviewStatus(grid.get(), conn()));
    EXPECT_EQ(setting->boxes(),
              QStringList{QStringLiteral("ZAV - Documented Information Review Report|Excel report could not be generated.")});
    EXPECT_TRUE(setting->openedPath().isEmpty());
}

ZAV_INSTANTIATE_DB_TEST(DocumentReviewReportTest);

}  // namespace
