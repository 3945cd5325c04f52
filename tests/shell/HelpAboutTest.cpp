/*
 * Tests the help commands, the start-up wiring, the About window and the release notes. The help
 * tests read the built guide or a small one made in the test's home folder, and compare the pages
 * and message boxes that the commands lead to. The window tests queue the user's answers before
 * triggering a command, because the file and question boxes are answered from that queue while the
 * command runs. Modal dialogs are closed by a handler installed beforehand. The last tests call
 * the release-note functions directly, without a window.
 */
#include "ShellFixture.h"

#include "core/StartUp.h"
#include "lists/ConfigState.h"
#include "shell/Help.h"
#include "shell/InstallShell.h"
#include "shell/ReleaseNotes.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVAbout.h"
#include "shell/frmZAVMain.h"
#include "shell/frmZAVMonitor.h"
#include "support/TempHome.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>

using namespace shelltest;

namespace {

// Returns an empty string when the file cannot be opened, so a missing page shows up as a failed
// content check in the caller.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns void because ASSERT_TRUE needs that. A failed open ends only this helper; the calling
// test runs on, marked as failed.
void writeText(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

using HelpTest = WindowTest;

TEST_F(HelpTest, TheGuideHasAPageForEveryTopicTheWindowsOpen)
{
    const QString guide = builtHelpGuide();
    ASSERT_TRUE(QFileInfo(guide + QStringLiteral("/index.html")).isFile());
    ASSERT_TRUE(QFileInfo(guide + QStringLiteral("/genindex.html")).isFile());
    QList<int> ids;
    // Takes the panel topics from the form's own table, so a panel added later is checked without
    // a change here. The topics added below are listed by hand.
    for (int panel = 0; panel < zav::frmZAV::kPanelCount; ++panel)
        ids << zav::PanelHelpContext(panel);
    // The alert panel's pages, the walk-through and the settings dialog.
    ids << QList<int>{1370, 1640, 1620, 1630, 1380, 1390, 1420, 1410}
        << QList<int>{1450, 460, 620, 2020, 740, 830, 920, 970, 1130, 1440}
        << QList<int>{1430, 1560, 1570, 1580, 1590};
    for (int id : ids) {
        const QString page = zav::HelpTopicPage(id);
        // An assertion that stops the test: with an empty page name the path below would be the
        // guide folder itself, and the checks after it would say nothing useful.
        ASSERT_FALSE(page.isEmpty()) << id;
        const QString html = readText(guide + QLatin1Char('/') + page);
        // The page has to carry its own topic number, so a table entry that points to some other
        // existing page fails as well.
        EXPECT_TRUE(html.contains(QStringLiteral("help topic %1").arg(id))) << id;
        EXPECT_TRUE(readText(guide + QStringLiteral("/index.html")).contains(page)) << id << " is in the contents";
        EXPECT_TRUE(readText(guide + QStringLiteral("/genindex.html")).contains(page)) << id << " is in the index";
    }
    EXPECT_TRUE(readText(guide + QLatin1Char('/') + zav::HelpTopicPage(1370)).contains(QStringLiteral("Acknowledge")));
}

// The pages of the newer registers walk a new user through the first day's
// tasks in the windows' own words, and no page of the guide links to a
// page it does not hold.
TEST_F(HelpTest, TheNewerRegistersPagesSayHowToDoTheFirstDaysTasks)
{
    const QString guide = builtHelpGuide();
    struct Case
    {
        int topic;
        QStringList says;
    };
    // The texts are compared with the HTML source, not with the text as displayed. Bold labels
    // therefore include their tags, and special characters are written as entities, such as
    // &gt;&gt; for two closing angle brackets.
    const Case cases[] = {
        {360, {"yellow <b>ISO Requirement</b>", "Click once", "There is no Approved Version of this Document to open.",
               "<b>Update Response</b>", "APPROVED or CERT FINAL", "<b>Scope of Certification</b>", "<b>Export Matrix</b>"}},
        {380, {"<b>Show all Documented Information</b>", "stored at once"}},
        {1710, {"<b>New IMTE Item</b>", "<b>Send Reminder</b>", "<b>Notify All Recipients</b>", "<b>Auto Notify IMTE</b>"}},
        {940, {"<b>Identifier:</b>", "<b>Holder Name:</b>", "<b>Contact/Email:</b>"}},
        {950, {"<b>Service Performed By</b>", "<b>Result</b>", "<b>Next Service Due:</b>", "Preferred Providers"}},
        {970, {"<b>Item Type</b>", "<b>Service Type</b>", "<b>Interval</b>", "<b>Controlling Doc</b>"}},
        {990, {"<b>Provider Name</b>", "<b>Approved</b>"}},
        {980, {"<b>Approved Suppliers:</b>", "<b>&gt;&gt;</b>", "<b>Turnaround</b>"}},
        {1000, {"<b>Service Type</b>"}},
        {1720, {"<b>Check-In (Overwrite)</b>", "<b>Variant</b>", "<b>Version</b>", "APPROVED"}},
        {1040, {"<b>Document Type:</b>", "<b>Use the Approved Template for this Document Type</b>"}},
        {1060, {"<b>Check-In (Overwrite)</b>", "APPROVED"}},
        {1130, {"<b>Use Template</b>", "<b>Open As PDF</b>", "save the type first"}},
        {2080, {"<b>ADI Reference:</b>", "<b>Finding Details:</b>", "<b>SIR Type:</b>",
                "Non-Conformance &amp; Improvement &gt; Configure Module, Types"}},
        {2200, {"Zavora - E-mail Settings", "<b>File</b> &gt; <b>E-mail Settings</b>", "<b>Mail server:</b>", "<b>Security:</b>", "<b>Sender address:</b>",
                "<b>Test</b>", "~/.netrc", "saved as a draft"}},
    };
    for (const Case& c : cases) {
        const QString page = zav::HelpTopicPage(c.topic);
        ASSERT_FALSE(page.isEmpty()) << c.topic;
        const QString html = readText(guide + QLatin1Char('/') + page);
        EXPECT_TRUE(html.contains(QStringLiteral("help topic %1").arg(c.topic))) << c.topic;
        for (const QString& text : c.says)
            EXPECT_TRUE(html.contains(text)) << c.topic << " says " << text.toStdString();
        EXPECT_TRUE(readText(guide + QStringLiteral("/index.html")).contains(page)) << c.topic;
        EXPECT_TRUE(readText(guide + QStringLiteral("/genindex.html")).contains(page)) << c.topic;
    }
    // Captures the target of a link written without a fragment, such as page.html. The target is
    // joined to the guide folder below, so it has to name a file there; a web address would fail
    // the check.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)\""));
    for (const QFileInfo& file : QDir(guide).entryInfoList({QStringLiteral("*.html")}, QDir::Files)) {
        const QString html = readText(file.filePath());
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(QFileInfo(guide + QLatin1Char('/') + target).isFile())
                << file.fileName().toStdString() << " links to " << target.toStdString();
        }
    }
}

TEST_F(HelpTest, ATopicOpensItsPageAndAnUnknownOneTheContents)
{
    zav::OpenHelpTopic(1690);
    // A number without a page opens the contents instead of reporting an error.
    zav::OpenHelpTopic(4242);
    ASSERT_EQ(urls.opened.size(), 2);
    EXPECT_EQ(urls.opened[0].toLocalFile(), builtHelpGuide() + QStringLiteral("/topic_1690.html"));
    EXPECT_EQ(urls.opened[1].fileName(), QStringLiteral("index.html"));
}

TEST_F(HelpTest, TheTableCannotSendTheBrowserOutOfTheGuide)
{
    const QString guide = zavtest::currentHome().path() + QStringLiteral("/Guide");
    QDir().mkpath(guide);
    writeText(guide + QStringLiteral("/index.html"), "<html></html>");
    writeText(guide + QStringLiteral("/secret.html"), "<html></html>");
    // Each line gives a topic number and its page. Topics 10 and 20 name a page with a folder part
    // and 40 a file that does not exist, so these three open the contents. Only 30, a plain name
    // of an existing file, opens its own page.
    writeText(guide + QStringLiteral("/contexts.txt"),
              "# comment\n10 ../secret.html\n20 sub/page.html\n30 secret.html\n40 missing.html\n");
    zav::SetHelpGuideFolder(guide);
    for (int id : {10, 20, 30, 40})
        zav::OpenHelpTopic(id);
    QStringList opened;
    for (const QUrl& url : urls.opened)
        opened << url.fileName();
    EXPECT_EQ(opened, (QStringList{"index.html", "index.html", "secret.html", "index.html"}));
}

TEST_F(HelpTest, AMissingGuideIsReportedByEveryHelpCommand)
{
    const QString missing = zavtest::currentHome().path() + QStringLiteral("/Nothing");
    zav::SetHelpGuideFolder(missing);
    zav::OpenHelpTopic(360);
    zav::ShowHelpContents();
    const QString box = QStringLiteral("Zavora|Unable to display Help Contents.\r\nThe Help file could not be "
                                       "found.\r\n") +
                        missing + QStringLiteral("/index.html");
    // The same box appears for both commands: a missing guide is reported each time, unlike a
    // missing browser, which is reported once. The path shown is the page that was looked for.
    EXPECT_EQ(boxes(), (QStringList{box, box}));
    EXPECT_TRUE(urls.opened.isEmpty());
}

TEST_F(HelpTest, ADesktopWithoutABrowserIsSaidSoOnceARun)
{
    urls.release();  // the test platform has no program for the pages
    zav::ShowHelpContents();
    zav::ShowHelpSearch();
    zav::OpenHelpTopic(1690);
    const QString box = QStringLiteral("Zavora|No program is set up to show the pages of the help guide.\r\n"
                                       "The guide starts at the page\r\n") +
                        zav::HelpGuideFolder() + QStringLiteral("/index.html\r\nwhich any web browser opens.");
    // Three different commands lead to one box, so they share the memory of having reported it.
    // The box names the start page, so that the user can open it by other means.
    EXPECT_EQ(boxes(), (QStringList{box}));
}

TEST_F(HelpTest, InstallShellWiresTheStartUpAndTheHelpButtons)
{
    // Empties the hooks first, so that the one found below must have been set by InstallShell.
    zav::gStartUpHooks = zav::StartUpHooks();
    zav::InstallShell();
    ASSERT_TRUE(bool(zav::gStartUpHooks.createFirstWindows));
    // Goes through the general help call and not OpenHelpTopic, which shows that InstallShell has
    // connected the two.
    zav::ShowHelpContext(1450);
    EXPECT_EQ(urls.opened.value(0).fileName(), QStringLiteral("topic_1450.html"));

    // The user is set by hand because this test has no login, and it has to be in place before the
    // first windows are created.
    zav::gCurrentUser.ZAVAccessLevel = zav::kLevelAdministrator;
    zav::gCurrentUser.UserName = QStringLiteral("Ann Lee");
    zav::gStartUpHooks.createFirstWindows();
    ASSERT_NE(zav::frmZAVMain::instance(), nullptr);
    EXPECT_EQ(zav::gMainWindow, zav::frmZAVMain::instance());
    EXPECT_FALSE(zav::frmZAVMain::instance()->isLoaded()) << "the monitor loads it";
    EXPECT_FALSE(zav::frmZAVMain::instance()->isVisible());
    ASSERT_NE(zav::frmZAVMonitor::instance(), nullptr);
    EXPECT_TRUE(zav::frmZAVMonitor::instance()->isVisible());
    EXPECT_EQ(zav::gMonitorWindow, zav::frmZAVMonitor::instance());
    // Stops the monitor's timers so that they cannot fire and start the main window during later
    // tests. The hooks and the help handler are globals that would outlive this test too, so they
    // are reset below.
    zav::frmZAVMonitor::instance()->tmrStartZAV()->stop();
    zav::frmZAVMonitor::instance()->tmrEnableMonitor()->stop();
    zav::gStartUpHooks = zav::StartUpHooks();
    zav::SetHelpContextHandler(nullptr);
}

using AboutTest = WindowTest;

TEST_F(AboutTest, ShowsTheVersionAndOpensWhatsNewAndTheSystemsDetails)
{
    zav::frmZAVAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Zavora"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
              QStringLiteral("Version ") + zav::GetVersionText());
    QString systemText;
    ModalHandler handler([&](QDialog* d) {
        // The handler runs for both dialogs, and only the second has this text box. The check for
        // null lets the first one pass through to reject(), without which click() would not
        // return.
        if (auto* text = d->findChild<QPlainTextEdit*>(QStringLiteral("txtSystemInfo")))
            systemText = text->toPlainText();
        d->reject();
    });
    about.findChild<QPushButton*>(QStringLiteral("cmdWhatsNew"))->click();
    about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->click();
    EXPECT_EQ(handler.seen, (QStringList{"frmHOJWhatsNew", "frmZAVSystemInfo"}));
    EXPECT_TRUE(systemText.contains(QStringLiteral("Qt: ") + QString::fromLatin1(qVersion())));
    EXPECT_TRUE(systemText.contains(QStringLiteral("Database: not connected")));
    EXPECT_TRUE(systemText.contains(QStringLiteral("Operating system: ")));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(AboutTest, WhatsNewOpensOnTheRunningReleaseAndSwitchesPanes)
{
    zav::frmHOJWhatsNew notes;
    auto* list = notes.findChild<QListWidget*>(QStringLiteral("lstBuildNotes"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Release 3.1 -  Build 3.1.3"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Release 3.2 -  Build 3.2.0.30"));
    // The list runs from old to new and opens on its last row. The row number is also the number
    // of the pane and of its text box, so row 0 shows rtbWhatsNew(0) and hides rtbWhatsNew(1).
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(notes.visiblePane(), 1);
    list->setCurrentRow(0);
    EXPECT_EQ(notes.visiblePane(), 0);
    EXPECT_TRUE(notes.findChild<QTextBrowser*>(QStringLiteral("rtbWhatsNew(1)"))->isHidden());
    EXPECT_TRUE(notes.findChild<QTextBrowser*>(QStringLiteral("rtbWhatsNew(0)"))
                    ->toPlainText()
                    .contains(QStringLiteral("Zavora Release 3.1")));
}

TEST_F(AboutTest, WhatsNewSavesRichOrPlainTextWhereTheUserSays)
{
    const QString folder = zavtest::currentHome().path();
    zav::frmHOJWhatsNew notes;
    struct Case
    {
        QString typed;
        int filter;  // 1 rich text, 2 text
        QString saved;
        bool plain;
    };
    // The chosen filter decides the format, and its extension is added unless the name already
    // ends in it, whatever the case. So notes.txt saved as rich text becomes notes.txt.rtf, while
    // NOTES.TXT and more.Rtf keep their names. The first case has to stay ahead of the second,
    // which creates the notes.txt that the first expects not to exist.
    const Case cases[] = {{QStringLiteral("notes.txt"), 1, QStringLiteral("notes.txt.rtf"), false},
                          {QStringLiteral("notes"), 2, QStringLiteral("notes.txt"), true},
                          {QStringLiteral("NOTES.TXT"), 2, QStringLiteral("NOTES.TXT"), true},
                          {QStringLiteral("notes"), 1, QStringLiteral("notes.rtf"), false},
                          {QStringLiteral("more.Rtf"), 1, QStringLiteral("more.Rtf"), false}};
    for (const Case& c : cases) {
        prompt().queueSaveFile(folder + QLatin1Char('/') + c.typed, c.filter);
        notes.cmdSaveToDisk_Click();
        const QString text = readText(folder + QLatin1Char('/') + c.saved);
        if (c.plain) {
            // Index 1 is the release shown when the window opens. The plain file has to hold
            // exactly its text.
            EXPECT_EQ(text, zav::ReleaseNotesText(1)) << c.typed.toStdString();
        } else {
            EXPECT_TRUE(text.startsWith(QStringLiteral("{\\rtf1"))) << c.typed.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Zavora Release 3.2")));
            // Counts the group braces only, by taking the escaped ones away. In {\rtf1 a\{b} there
            // are two opening braces, one of them escaped, and one closing brace, so both sides
            // give 1. Unequal sides would mean a group left open or closed twice.
            EXPECT_EQ(text.count(QLatin1Char('{')) - text.count(QStringLiteral("\\{")),
                      text.count(QLatin1Char('}')) - text.count(QStringLiteral("\\}")));
        }
        if (c.typed == QLatin1String("notes.txt")) {
            EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/notes.txt"))) << "nothing under the typed name";
        }
    }
    // One box for each of the five saves, so a successful save shows no message of its own.
    ASSERT_EQ(prompt().boxes().size(), 5);
    EXPECT_EQ(prompt().boxes()[0].filterIndex, 1) << "it opens on rich text";
    EXPECT_EQ(prompt().boxes()[0].suggestedName, QStringLiteral("Zavora - Whats New in Release 3_2 -  Build 3_2_0_30"));
    EXPECT_EQ(prompt().boxes()[0].title, QStringLiteral("Save As..."));
    EXPECT_EQ(prompt().boxes()[0].filter, QStringLiteral("Rich Text (*.rtf)|*.rtf|Text File (*.txt)|*.txt "));
    EXPECT_TRUE(prompt().planUsedExactly());

    // Empties the record of boxes, so that the count below covers the cancelled save alone: the
    // file box and nothing after it.
    prompt().clear();
    prompt().queueCancel();
    notes.cmdSaveToDisk_Click();
    EXPECT_EQ(prompt().boxCount(), 1) << "cancel: no message";
}

TEST_F(AboutTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    const QString path = zavtest::currentHome().path() + QStringLiteral("/old.txt");
    writeText(path, "keep me");
    // Made read-only so that the second half also covers replacing a file that cannot simply be
    // opened for writing.
    QFile(path).setPermissions(QFileDevice::ReadOwner);
    zav::frmHOJWhatsNew notes;
    // The text-file filter, so that the typed name is the file written.
    prompt().queueSaveFile(path, 2).queueAnswer(zav::ui::Answer::No);
    notes.cmdSaveToDisk_Click();
    EXPECT_EQ(readText(path), QStringLiteral("keep me"));
    // The first box is the file box and the second the question. Its default is the second button.
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_EQ(boxes()[1], QStringLiteral("Zavora - File Exists|The file already exists.\r\nDo you wish to overwrite it?"));
    EXPECT_EQ(prompt().boxes()[1].defaultButton, zav::ui::DefaultButton::Second);

    prompt().queueSaveFile(path, 2).queueAnswer(zav::ui::Answer::Yes);
    notes.cmdSaveToDisk_Click();
    EXPECT_EQ(readText(path), zav::ReleaseNotesText(1)) << "read-only, replaced all the same";
    EXPECT_TRUE(prompt().planUsedExactly());
}

TEST_F(AboutTest, AFileThatCannotBeWrittenIsReported)
{
    zav::frmHOJWhatsNew notes;
    // The folder does not exist, so the write fails whatever extension is added to the name.
    prompt().queueText(zavtest::currentHome().path() + QStringLiteral("/no/such/folder/notes.txt"));
    notes.cmdSaveToDisk_Click();
    // value(1) yields an empty string when no second box was shown, so the comparison fails
    // cleanly instead of reading past the end of the list.
    EXPECT_EQ(boxes().value(1), QStringLiteral("Zavora - Save to File|There was an error saving to file."));
}

TEST(ReleaseNotes, TheFreeSpaceLimitIsFiftyThousandKilobytes)
{
    // The size is rounded to whole kilobytes before it is compared with 50000. 512 bytes short is
    // 49999.5, which rounds up and is enough; 513 bytes short rounds down to 49999 and is not.
    const std::pair<qint64, bool> cases[] = {
        {49999LL * 1024, false}, {50000LL * 1024, true}, {50000LL * 1024 - 512, true}, {50000LL * 1024 - 513, false},
        {0, false},
    };
    for (const auto& [bytes, enough] : cases)
        EXPECT_EQ(zav::EnoughFreeSpace(bytes), enough) << bytes;
}

TEST(ReleaseNotes, RichTextEscapesItsSpecialCharacters)
{
    EXPECT_EQ(zav::RtfText(QStringLiteral("a{b}c\\d")), QStringLiteral("a\\{b\\}c\\\\d"));
    EXPECT_EQ(zav::RtfText(QStringLiteral("\u00e9\u20ac")), QStringLiteral("\\u233?\\u8364?"));
    // The carriage return and line feed together give one \line, not two. The blank after it ends
    // the control word and is not part of the text.
    EXPECT_EQ(zav::RtfText(QStringLiteral("one\r\ntwo")), QStringLiteral("one\\line two"));
    EXPECT_EQ(zav::ReleaseNotesTargetPath(QStringLiteral("x.txt"), 2), QStringLiteral("x.txt"));
    EXPECT_EQ(zav::ReleaseNotesTargetPath(QStringLiteral("x.txt"), 1), QStringLiteral("x.txt.rtf"));
    // Only the extension of the chosen filter counts. Any other one stays part of the name and the
    // right one is added after it, so x.RTF saved as text becomes x.RTF.txt.
    EXPECT_EQ(zav::ReleaseNotesTargetPath(QStringLiteral("x.RTF"), 2), QStringLiteral("x.RTF.txt"));
    EXPECT_EQ(zav::ReleaseNotesTargetPath(QStringLiteral("x.doc"), 1), QStringLiteral("x.doc.rtf"));
    EXPECT_EQ(zav::ReleaseNotesFileName(0), QStringLiteral("Zavora - Whats New in Release 3_1 -  Build 3_1_3"));
}

}  // namespace
