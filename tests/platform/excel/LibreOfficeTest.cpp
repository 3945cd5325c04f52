// LibreOffice reads every feature the model writes: one workbook with all of
// them converted to CSV, whose cells are then compared.
#include "ExcelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

using namespace zav::excel;

namespace {

QStringList csvLines(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty list, which the size check in the test turns into a
    // failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

}  // namespace

TEST(ExcelLibreOffice, OpensAWorkbookWithEveryFeature)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The test fails and is not skipped where soffice is not found on the path.
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice (libreoffice-calc-nogui) is not installed";
    const QString home = zavtest::currentHome().path();

    QImage logo(60, 30, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(home + QStringLiteral("/logo.bmp"), "BMP"));

    Workbook book;
    Worksheet& sheet = book.activeSheet();
    sheet.setName(QStringLiteral("Risks and Opportunities"));
    sheet.rows(QStringLiteral("1:1")).setRowHeight(60);
    sheet.insertPicture(home + QStringLiteral("/logo.bmp"), QStringLiteral("A1"), 1, 1);
    // The ampersand has to be escaped in the file's XML and must come out of the CSV as a plain
    // one.
    sheet.range(QStringLiteral("A2")).setText(QStringLiteral("RISKS & OPPORTUNITIES REGISTER"));
    sheet.range(QStringLiteral("A2")).font().setSize(20);
    sheet.rows(QStringLiteral("3:4")).setRowHeight(8);
    sheet.range(QStringLiteral("A5")).setText(QStringLiteral("IDENTIFY"));
    sheet.range(QStringLiteral("A5:C5")).setMergeCells(true);
    sheet.range(QStringLiteral("A5:C5")).interior().setColor(excelRgb(228, 223, 236));
    const QStringList headings = {QStringLiteral("Identifier"), QStringLiteral("Raised On"), QStringLiteral("Level"),
                                  QStringLiteral("Hidden")};
    for (int c = 0; c < headings.size(); ++c)
        sheet.cell(6, c + 1).setText(headings[c]);
    sheet.range(QStringLiteral("A6:D6")).interior().setColor(8421504);
    sheet.range(QStringLiteral("A6:D6")).font().setColor(16777215);
    sheet.columns(QStringLiteral("B:B")).setNumberFormat(QStringLiteral("dd-mmm-yy"));
    // Column D is hidden here and C when its group closes, yet both are expected in the CSV.
    sheet.columns(QStringLiteral("D:D")).setColumnWidth(0);
    sheet.columns(QStringLiteral("C:C")).group();
    const struct
    {
        const char* id;
        const char* raised;
        const char* level;
    } rows[] = {{"0012", "05-Mar-20", "Major"}, {"0003", "", "Minor"}, {"0007", "2019-12-31", "Catastrophic"}};
    int r = 7;
    for (const auto& row : rows) {
        sheet.cell(r, 1).setQuotedText(QString::fromLatin1(row.id));
        sheet.cell(r, 1).addHyperlink(QStringLiteral("file:///srv/%1.pdf").arg(QString::fromLatin1(row.id)));
        // The rows hold two spellings of a date and an empty entry. Both spellings must be read as
        // dates, since they come out in column B's format, 2019-12-31 as 31-Dec-19.
        sheet.cell(r, 2).setTyped(QString::fromLatin1(row.raised));
        sheet.cell(r, 3).setText(QString::fromLatin1(row.level));
        ++r;
    }
    // C7 to C9 hold three texts, so COUNTA yields the same 3 that is passed along.
    sheet.cell(10, 3).setFormula(QStringLiteral("=COUNTA(C7:C9)"), 3);
    // A10 gets no text of its own; the Ann in the CSV comes from the link.
    sheet.cell(10, 1).addHyperlink(QStringLiteral("mailto:ann@example.com"), QStringLiteral("Ann"));
    Range block = sheet.range(QStringLiteral("A7:D9"));
    block.borders().setLineStyle(LineStyle::Continuous);
    block.borders(BorderIndex::DiagonalDown).setLineStyle(LineStyle::None);
    // The block moves by whole rows with B as the key. Entered as 0012, 0003, 0007, the rows end
    // up as 0007, 0012, 0003.
    block.sort(sheet.range(QStringLiteral("B7:B9")));
    FormatConditions levels = sheet.range(QStringLiteral("C7:C9")).formatConditions();
    levels.add(ConditionType::CellValue, ConditionOperator::Equal, QStringLiteral("=\"Catastrophic\""))
        .setInteriorColor(6711039);
    levels.item(1).setFirstPriority();
    levels.addExpression(QStringLiteral("=LEN(TRIM(B7))=0")).setStopIfTrue(true);
    sheet.range(QStringLiteral("A6:D9")).autoFilter();
    sheet.showOutlineLevels(1, 1);
    sheet.freezePanes(QStringLiteral("B7"));
    sheet.range(QStringLiteral("A7")).select();
    sheet.range(QStringLiteral("7:12")).font().setSize(8);
    sheet.range(QStringLiteral("A7")).copyFormatsTo(sheet.range(QStringLiteral("A12")));
    // The new sheet takes the first tab, ahead of the report; the 2 at the end of the export
    // options below picks the report by its place.
    Worksheet& second = book.addSheet();
    second.range(QStringLiteral("A1")).setText(QStringLiteral("second sheet"));
    book.sheet(QStringLiteral("Risks and Opportunities")).activate();

    const QString xlsx = zavtest::savedCopy(book, QStringLiteral("report.xlsx"));
    const QString out = home + QStringLiteral("/csv");
    QDir().mkpath(out);
    QProcess process;
    process.setProgram(soffice);
    // A profile inside the test's home keeps LibreOffice away from the user's settings and from an
    // instance already running with them.
    process.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(home + QStringLiteral("/lo")).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                          // The report sheet is the second in tab order; cells as shown.
                          QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,2"), QStringLiteral("--outdir"), out,
                          xlsx});
    process.start();
    // Waits two minutes at most. False also comes back if the program could not be started.
    ASSERT_TRUE(process.waitForFinished(120000)) << "LibreOffice did not finish";
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // With a sheet picked, LibreOffice names the file after the workbook and the sheet, joined by
    // a hyphen.
    const QStringList lines = csvLines(out + QStringLiteral("/report-Risks and Opportunities.csv"));
    // The checks reach lines[9], and lines[n] holds sheet row n + 1.
    ASSERT_GE(lines.size(), 10) << process.readAllStandardOutput().toStdString();
    // Four columns, A to D, give three commas on each line.
    EXPECT_EQ(lines[1], QStringLiteral("RISKS & OPPORTUNITIES REGISTER,,,"));
    EXPECT_EQ(lines[4], QStringLiteral("IDENTIFY,,,"));
    EXPECT_EQ(lines[5], QStringLiteral("Identifier,Raised On,Level,Hidden"));
    // Sorted by date, the undated row last; dates shown in their format;
    // the codes kept as text with their zeros.
    EXPECT_EQ(lines[6], QStringLiteral("0007,31-Dec-19,Catastrophic,"));
    EXPECT_EQ(lines[7], QStringLiteral("0012,05-Mar-20,Major,"));
    EXPECT_EQ(lines[8], QStringLiteral("0003,,Minor,"));
    EXPECT_EQ(lines[9], QStringLiteral("Ann,,3,"));
}
