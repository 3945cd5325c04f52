// The compliance matrix workbook read back: layout, texts kept as text, the
// controlling documents one per line, on both engines.
#include "ComplianceFixture.h"

#include "../platform/excel/XlsxReader.h"
#include "compliance/ComplianceData.h"
#include "compliance/ComplianceExport.h"
#include "compliance/ComplianceGrid.h"
#include "platform/ui/GridModel.h"
#include "core/Globals.h"
#include "support/TempHome.h"
#include "support/UrlCatcher.h"

#include <QDir>
#include <QImage>

using namespace zav;

// Adds nothing to its base; the separate class gives these tests a suite name of their own, to
// which TEST_P and the instantiation at the end both refer.
class ComplianceExportTest : public compliancetest::ComplianceTest
{
};

// One workbook is exported from a loaded grid and read back cell by cell. The rows expected are 1
// for the logo, 2 for the title, 3 as a narrow spacer, 5 for the headings, 6 and 7 for the two
// requirements and 9 for the print line.
TEST_P(ComplianceExportTest, TheWorkbookHoldsTheMatrixAsTheGridShowsIt)
{
    clearRegister();
    addApprovedDocument(10, QStringLiteral("QA-020"), QStringLiteral("Purchasing"));
    addApprovedDocument(11, QString(), QStringLiteral("Records without code"));
    // Document 12 gets no variant and no version, so its links to both requirements must leave no
    // trace in column F.
    addDocument(12, 1, QStringLiteral("QA-001"), QStringLiteral("Draft only"));
    // "7/5" is the awkward clause: a spreadsheet that guesses types could turn it into a date or a
    // fraction.
    addRequirement(1, QStringLiteral("Control of records"), QStringLiteral("Procedure"),
                   {QStringLiteral("4.1"), QStringLiteral("7/5"), QStringLiteral("7.5")});
    // QString("") is empty but not null, so the fixture still writes clause rows for systems 2 and
    // 3.
    addRequirement(2, QStringLiteral("Awareness"), QString(), {QStringLiteral("7.3"), QString(""), QString("")});
    link(1, 10);
    link(1, 11);
    link(1, 12);
    link(2, 12);
    ui::GridModel grid;
    grid.setColumns(ComplianceMatrixColumns());
    GetISOComplianceMatrix(grid, 0);
    // An edit not saved yet is exported as typed.
    grid.setCell(0, QStringLiteral("HowImplemented"), QStringLiteral("Induction, typed"));

    // The company's logo in the user's graphics folder.
    gGraphicsRecordsPath.clear();
    gGraphicFilesPath = zavtest::currentHome().path() + QStringLiteral("/Graphic Files/");
    QDir().mkpath(gGraphicFilesPath);
    QImage logo(160, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(gGraphicFilesPath + QStringLiteral("MyLogo.png"), "PNG"));

    // The catcher has to exist before the export runs, because the export opens its result; the
    // one opened address is counted below.
    zavtest::UrlCatcher catcher;
    const QString path = ExportComplianceMatrix(grid, grid.count());
    // Everything below reads the file, so the test stops here when no path comes back.
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.contains(QStringLiteral("ISO Compliance Matrix ")));
    EXPECT_EQ(catcher.opened.size(), 1);
    const zavtest::XlsxBook book(path);
    ASSERT_TRUE(book.isOpen());
    EXPECT_EQ(book.sheetNames(), QStringList{QStringLiteral("ISO Compliance Matrix")});
    const zavtest::XSheet sheet = book.sheet(QStringLiteral("ISO Compliance Matrix"));
    EXPECT_EQ(sheet.pictures.size(), 1u);
    EXPECT_EQ(sheet.rows.value(1).height, 60);
    EXPECT_EQ(sheet.text(QStringLiteral("A2")), QStringLiteral("ISO COMPLIANCE MATRIX"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("A2")).fontSize, 20);
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("A2")).bold);
    EXPECT_EQ(sheet.rows.value(3).height, 8);
    const QStringList headings = {QStringLiteral("ISO Requirement"),  QStringLiteral("How Implemented"),
                                  QStringLiteral("ISO 9001 Clauses"), QStringLiteral("ISO 45001 Clauses"),
                                  QStringLiteral("ISO 14001 Clauses"), QStringLiteral("Controlling Documents")};
    for (int c = 0; c < 6; ++c) {
        // The column letter is counted up from A: c = 2 gives "C5".
        const QString ref = QChar(u'A' + c) + QStringLiteral("5");
        EXPECT_EQ(sheet.text(ref), headings[c]);
        const zavtest::XStyle style = book.cellStyle(sheet, ref);
        EXPECT_TRUE(style.bold);
        EXPECT_EQ(style.fontColor, QStringLiteral("FFFFFFFF"));
        EXPECT_EQ(style.fillColor, QStringLiteral("FF808080"));
        EXPECT_EQ(style.bottom, QStringLiteral("thin"));
    }
    // By title: Awareness, then Control of records.
    EXPECT_EQ(sheet.text(QStringLiteral("A6")), QStringLiteral("Awareness"));
    EXPECT_EQ(sheet.text(QStringLiteral("B6")), QStringLiteral("Induction, typed"));
    // Holds both when the writer leaves the empty cell out and when it writes one without text.
    EXPECT_FALSE(sheet.cell(QStringLiteral("F6")).exists && !sheet.text(QStringLiteral("F6")).isEmpty())
        << "no approved document";
    EXPECT_EQ(sheet.text(QStringLiteral("A7")), QStringLiteral("Control of records"));
    EXPECT_EQ(sheet.text(QStringLiteral("C7")), QStringLiteral("4.1"));
    EXPECT_EQ(sheet.text(QStringLiteral("D7")), QStringLiteral("7/5"));
    // In a workbook a cell without a type attribute is a number, so a type that is not empty shows
    // that the clause was not converted.
    EXPECT_NE(sheet.cell(QStringLiteral("D7")).type, QString()) << "clause numbers stay text";
    // The document without a code is listed by its title and comes before the coded one. The line
    // break between the two only shows in Excel with wrapping on, hence the next check.
    EXPECT_EQ(sheet.text(QStringLiteral("F7")), QStringLiteral("Records without code\nQA-020"));
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("F7")).wrap);
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("C7")).hAlign, QStringLiteral("center"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("B7")).left, QStringLiteral("thin"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("E7")).fontSize, 8);
    // The filter spans the heading row and exactly the two requirements, and stops before the
    // print line.
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:F7"));
    EXPECT_TRUE(sheet.text(QStringLiteral("A9")).startsWith(QStringLiteral("Printed on 16/12/2026")))
        << sheet.text(QStringLiteral("A9")).toStdString();
    // column() hands back a pointer, so it is checked before the width is read through it.
    ASSERT_NE(sheet.column(2), nullptr);
    EXPECT_NEAR(sheet.column(2)->width, 50, 1);
    EXPECT_EQ(sheet.activeCell, QStringLiteral("A5"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

ZAV_INSTANTIATE_DB_TEST(ComplianceExportTest);
