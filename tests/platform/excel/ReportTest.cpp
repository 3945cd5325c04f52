/*
 * Exercises the way a finished workbook leaves the program: named after its title and time, saved
 * into the reports folder, then handed to the desktop or reported as failed. The expected paths
 * hang off the test home. The tests of showReport swap in a catcher for opened addresses and a
 * scripted prompt, and put the previous prompt back as their last step.
 */
#include "ExcelTestSupport.h"
#include "support/UrlCatcher.h"

#include "platform/excel/Report.h"
#include "platform/ui/ScriptedPrompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

using namespace zav::excel;

namespace {

// Receives what the desktop would have been asked to open.
QString documentsFolder()
{
    return zavtest::currentHome().path() + QStringLiteral("/Documents");
}

}  // namespace

TEST(ExcelReport, SavedUnderTitleAndTimeWithoutOverwriting)
{
    // A fixed time makes the names predictable, 14:05:01 giving "140501", and lets the two saves
    // below collide on purpose.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 5, 1));
    // The slash in the title turns into a hyphen, since in a file name it would start a new
    // folder.
    EXPECT_EQ(reportFileName(QStringLiteral("Safety/Env Trends"), when),
              QStringLiteral("Safety-Env Trends 2024-03-05 140501.xlsx"));
    EXPECT_EQ(reportsFolder(), documentsFolder() + QStringLiteral("/Zavora Reports"));
    // The folder must be absent here, so that the first save shows it is made on demand.
    ASSERT_FALSE(QDir(reportsFolder()).exists());

    Workbook first;
    first.activeSheet().range(QStringLiteral("A2")).setText(QStringLiteral("first"));
    const QString path = saveReport(first, QStringLiteral("IMTE Register"), when);
    EXPECT_EQ(path, reportsFolder() + QStringLiteral("/IMTE Register 2024-03-05 140501.xlsx"));
    Workbook second;
    second.activeSheet().range(QStringLiteral("A2")).setText(QStringLiteral("second"));
    // Same title and same second as before: the second file gets " (2)" ahead of its extension.
    const QString again = saveReport(second, QStringLiteral("IMTE Register"), when);
    EXPECT_EQ(again, reportsFolder() + QStringLiteral("/IMTE Register 2024-03-05 140501 (2).xlsx"));
    // Reading both files back proves that the first kept its own content.
    EXPECT_EQ(zavtest::XlsxBook(path).sheet(QStringLiteral("Sheet1")).text(QStringLiteral("A2")), QStringLiteral("first"));
    EXPECT_EQ(zavtest::XlsxBook(again).sheet(QStringLiteral("Sheet1")).text(QStringLiteral("A2")),
              QStringLiteral("second"));
    // Nothing half-written is left beside them.
    EXPECT_EQ(QDir(reportsFolder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(ExcelReport, ShowOpensTheSavedFile)
{
    zavtest::UrlCatcher catcher;
    // The raw pointer is kept to question the prompt later. The unique_ptr below hands over
    // ownership, so the pointer may be used only until the previous prompt is put back.
    auto* prompt = new zav::ui::ScriptedPrompt;
    auto previous = zav::ui::setPrompt(std::unique_ptr<zav::ui::Prompt>(prompt));
    Workbook book;
    const Shown shown = showReport(book, QStringLiteral("Incidents Register"), QStringLiteral("Excel report could not be generated."),
                                   QStringLiteral("ZAV - Incidents Register"));
    EXPECT_EQ(shown.result, ShowResult::Opened);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front().toLocalFile(), shown.path);
    EXPECT_TRUE(QFile::exists(shown.path));
    EXPECT_EQ(prompt->boxCount(), 0);
    zav::ui::setPrompt(std::move(previous));
}

TEST(ExcelReport, AFailedSaveShowsTheReportsFailureBox)
{
    // The reports folder's name is taken by a file.
    QFile blocker(reportsFolder());
    // Opening for writing creates an empty file, and no folder can then be made under that name.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    zavtest::UrlCatcher catcher;
    auto* prompt = new zav::ui::ScriptedPrompt;
    // The answer has to be queued before showReport runs, as the failure box asks for it during
    // that call.
    prompt->queueAnswer(zav::ui::Answer::OK);
    auto previous = zav::ui::setPrompt(std::unique_ptr<zav::ui::Prompt>(prompt));
    Workbook book;
    const Shown shown = showReport(book, QStringLiteral("IMTE Service Plan"),
                                   QStringLiteral("Excel report could not be generated."),
                                   QStringLiteral("ZAV - IMTE Service Plan"));
    EXPECT_EQ(shown.result, ShowResult::Failed);
    EXPECT_TRUE(catcher.opened.isEmpty());
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().text, QStringLiteral("Excel report could not be generated."));
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - IMTE Service Plan"));
    EXPECT_EQ(prompt->lastBox().icon, zav::ui::Icon::Exclamation);
    EXPECT_TRUE(prompt->planUsedExactly());
    zav::ui::setPrompt(std::move(previous));
}

TEST(ExcelReport, SaveAsIntoAMissingFolderFails)
{
    Workbook book;
    // Unlike saveReport, saveAs does not create the folder it is given.
    EXPECT_THROW(book.saveAs(zavtest::currentHome().path() + QStringLiteral("/nowhere/x.xlsx")), ExcelError);
}
