/*
 * Points the graphics globals at a folder in the test's home, catches what a report hands to the
 * desktop, and measures the workbook it saved. A test creates ReportSetting before it runs a
 * report and afterwards reads the boxes, the saved files and the opened workbook from it. The
 * LibreOffice functions share one converter that works on a copy under the test's home, and each
 * reads the output it needs. ExpectReadableAcross needs no LibreOffice: it works out the print
 * scale from the column widths and the page setup.
 */
#include "ReportsFixture.h"

#include "support/TempHome.h"

#include "core/Globals.h"
#include "platform/excel/Report.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>

namespace reportstest {

ReportSetting::ReportSetting() : catcher_(std::make_unique<zavtest::UrlCatcher>())
{
    zav::gGraphicsRecordsPath.clear();
    // The trailing slash belongs to the value, because file names are appended to it without a
    // separator, as in the save below.
    zav::gGraphicFilesPath = zavtest::currentHome().path() + QStringLiteral("/Graphic Files/");
    QDir().mkpath(zav::gGraphicFilesPath);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    logo.save(zav::gGraphicFilesPath + QStringLiteral("MyLogo.png"), "PNG");
}

ReportSetting::~ReportSetting()
{
    // The path is a global and outlives this object, so it is emptied again for the tests that
    // follow.
    zav::gGraphicFilesPath.clear();
}

QStringList ReportSetting::boxes() const
{
    QStringList out;
    for (const auto& box : prompt_->boxes())
        out << box.title + QLatin1Char('|') + box.text;
    return out;
}

QStringList ReportSetting::savedFiles() const
{
    return QDir(zav::excel::reportsFolder()).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name);
}

QString ReportSetting::openedPath() const
{
    // back() must not be called on an empty list, so a test that opened nothing gets an empty
    // path.
    return catcher_->opened.isEmpty() ? QString() : catcher_->opened.back().toLocalFile();
}

void BlockReportsFolder()
{
    // The parent folder has to exist, as opening a file creates no directories. The empty file
    // then occupies the folder's name. Call this before the reports folder exists, since a
    // directory cannot be opened for writing.
    const QString folder = zav::excel::reportsFolder();
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);
    blocker.open(QIODevice::WriteOnly);
}

namespace {

// The workbook converted by LibreOffice to `filter` in the folder `sub` of
// the test's home; the folder, or "" when LibreOffice is missing or failed.
QString convertedByLibreOffice(const QString& xlsx, const QString& sub, const QString& filter)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return {};
    const QString home = zavtest::currentHome().path();
    const QString out = home + QLatin1Char('/') + sub;
    QDir().mkpath(out);
    const QString copy = out + QStringLiteral("/report.xlsx");
    // QFile::copy does not overwrite, so the copy from an earlier conversion has to go first. The
    // fixed name report.xlsx is what makes the output names known to the callers.
    QFile::remove(copy);
    QFile::copy(xlsx, copy);
    QProcess process;
    process.setProgram(soffice);
    // A profile of its own in the test's home keeps the conversion apart from the user's
    // LibreOffice settings and from an instance that is already running.
    process.setArguments({QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(home + QStringLiteral("/lo")).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                          filter, QStringLiteral("--outdir"), out, copy});
    process.start();
    // The wait lasts at most two minutes and also fails when the program could not be started.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return out;
}

}  // namespace

QStringList LibreOfficeCsv(const QString& xlsx, const QString& sheetName)
{
    // Every sheet, cells as shown.
    const QString out = convertedByLibreOffice(
        xlsx, QStringLiteral("csv"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"));
    if (out.isEmpty())
        return {};
    QFile f(out + QStringLiteral("/report-") + sheetName + QStringLiteral(".csv"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Text that ends in a line feed leaves an empty last entry, and a cell with a line break
    // inside it spans several entries.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

int LibreOfficePdfPages(const QString& xlsx, QString* pdf)
{
    const QString out = convertedByLibreOffice(xlsx, QStringLiteral("pdf"), QStringLiteral("pdf"));
    if (out.isEmpty())
        return 0;
    const QString file = out + QStringLiteral("/report.pdf");
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    if (pdf)
        *pdf = file;
    // Every page is an object of its own type; the page tree is "/Pages".
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

// Adds up the printed width in points and compares it with the paper at four fifths scale, first
// on the pages the sheet asks for and then on one page fewer.
void ExpectReadableAcross(const zavtest::XSheet& sheet, int lastColumn)
{
    double points = 0;
    for (int c = 1; c <= lastColumn; ++c) {
        double width = 8.43;
        // A column without an entry keeps 8.43 characters: 8.43 * 7 + 5 is 64.01, cut to 64
        // pixels, which is 48 points. Hidden columns count nothing.
        for (const zavtest::XColumn& column : sheet.columns)
            if (column.min <= c && c <= column.max)
                width = column.hidden ? 0 : column.width;
        points += width <= 0 ? 0 : std::floor(width * 7 + 5) * 0.75;
    }
    // This leaves 741.1 points a page. A sheet of 900 points needs 720 and fits on one page; one
    // of 1000 needs 800, so two pages pass, while three fail because 800 / 2 would fit on two.
    constexpr double kPaperPoints = 841.9 - 100.8;
    constexpr double kLeastScale = 0.8;
    EXPECT_EQ(sheet.orientation, QStringLiteral("landscape"));
    EXPECT_LE(points * kLeastScale / sheet.fitToWidth, kPaperPoints + 0.01)
        << "printed too small to read: " << points << " points on " << sheet.fitToWidth << " pages";
    if (sheet.fitToWidth > 1)
        EXPECT_GT(points * kLeastScale / (sheet.fitToWidth - 1), kPaperPoints)
            << "more pages across than needed: " << points << " points on " << sheet.fitToWidth << " pages";
}

}  // namespace reportstest
