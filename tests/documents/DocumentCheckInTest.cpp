// Check-in on both engines: a copy cut short or a full disk keeps the old
// file and the row, a folder outside the records folder is refused, and a
// linked version takes the chosen file into its own folder.
#include "DocumentsFixture.h"

#include "core/Globals.h"
#include "documents/DocumentCheckIn.h"
#include "documents/DocumentQuery.h"
#include "platform/ui/GridModel.h"
#include "support/BindMount.h"
#include "support/SmallDisk.h"
#include "support/SourceCutter.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>
#include <sys/stat.h>
#include <vector>

namespace documentstest {

using namespace zav;

namespace {

// A file that cannot be opened reads as "<missing>" and an empty one as an empty array, so a
// failed comparison shows which of the two was found.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

// Each test starts from document 12 with one .txt version, its row in the database and its file on
// disk. load() lists the rows into grid, a row number from it goes to CheckInVersionFile, and the
// test then compares the boxes shown, the stored row and the folder.
class DocumentCheckInTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the rows and files below would be set up on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        useRecordsRoot(home + QStringLiteral("/root/"));
        gDocInfoRecordsPath = records;
        clearRegister();
        addType(2, QStringLiteral("Procedure"));
        addDocument(12, 2, QStringLiteral("PR-12"), QStringLiteral("Audit plan"));
        addVariant(12, 1);
        // The row and the file must agree: repository records and type .txt here, and oldFile
        // below under records with the same ending. The file name carries the document number
        // padded to nine digits, so 12 gives Z000000012.
        addVersion({.document = 12, .fileType = QStringLiteral(".txt"), .repository = records});
        writeFile(oldFile, "the old file");
    }

    // The row of a document as the panel lists it (expanded, every status).
    int load(int document)
    {
        // The "2" is the document type SetUp adds, and documents listed through here must have it.
        // Each call fills the shared grid again, so a row number belongs to the latest load;
        // callers check that it is not negative before using it.
        RetrieveDocumentList(grid, everyVersionOf(QStringLiteral("2")));
        return grid.findRow(grid.columnIndex(QStringLiteral("CatalogueID")), QString::number(document));
    }
    // Reads the database and not the grid, so it shows what was recorded whatever the list says.
    // The document number alone picks the row, which holds while a document has a single version.
    QString stored(const char* column, int document = 12)
    {
        return field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QLatin1String(column),
                     QStringLiteral("fCatalogueID = %1").arg(document))
            .toString();
    }
    // Hidden and System entries are listed too, so a part-written copy under a dot name or a
    // broken link would show up beside the expected file. Folders are not listed, and sorting by
    // name keeps the comparison steady.
    QStringList folderFiles() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // The failed check-in left the old file, its row and nothing beside.
    void expectNothingChanged()
    {
        EXPECT_EQ(readFile(oldFile), QByteArray("the old file"));
        EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("Z000000012 0001 A.txt")});
        EXPECT_EQ(stored("FileType"), QStringLiteral(".txt"));
    }

    // Members are initialised in the order they are declared, and each path here is built from the
    // one above it: home, records, folder, oldFile. Changing the order would build a path from a
    // string not yet constructed.
    QString home = zavtest::currentHome().path();
    QString records = home + QStringLiteral("/root/Documented Information/");
    QString folder = records + QStringLiteral("Folder 1");
    QString oldFile = folder + QStringLiteral("/Z000000012 0001 A.txt");
    ui::GridModel grid;
};

// Two users check in one version from lists read before either did: the
// first goes in; the second is held against the version as stored, told it
// changed, and nothing of either is lost. The folder never holds a file
// without the row naming it.
TEST_P(DocumentCheckInTest, TheLaterOfTwoCheckInsIsToldTheVersionChanged)
{
    const QString first = home + QStringLiteral("/first.pdf");
    const QString second = home + QStringLiteral("/second.docx");
    writeFile(first, "the first user's file");
    writeFile(second, "the second user's file");
    const int row = load(12);
    ASSERT_GE(row, 0);
    // The second user's list is a copy of the rows taken before the first check-in, so it goes on
    // saying .txt after the stored type has become .pdf. Row numbers are the same in both lists
    // because the rows are copied in order.
    ui::GridModel secondUsersList;
    secondUsersList.setColumns(grid.columns());
    for (int r = 0; r < grid.count(); ++r)
        secondUsersList.addItem(grid.rowText(r));

    prompt().queueAnswer(ui::Answer::Yes);
    EXPECT_TRUE(CheckInVersionFile(grid, row, first));
    // The stored name takes the ending of the chosen file, so going from .txt to .pdf writes a
    // second name and the old one has to be removed. Comparing the whole list proves both halves.
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("Z000000012 0001 A.pdf")});
    EXPECT_EQ(stored("FileType"), QStringLiteral(".pdf"));

    prompt().clear();
    // Two answers are needed: Yes to go ahead and OK to close the failure box. The clash is
    // therefore found after the user has agreed, which is why the last box is the one compared.
    prompt().queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::OK);
    EXPECT_FALSE(CheckInVersionFile(secondUsersList, row, second));
    EXPECT_EQ(boxes().last(),
              QStringLiteral("ZAV - Check-In Document|Check-In failed!\r\n\r\nThis Version was changed by another "
                             "user since it was listed, so the chosen file was not Checked In; it is left as it "
                             "was.\r\n\r\nPlease refresh the list and check the Version before trying again."));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("Z000000012 0001 A.pdf")}) << "no file without its row";
    EXPECT_EQ(readFile(folder + QStringLiteral("/Z000000012 0001 A.pdf")), QByteArray("the first user's file"));
    EXPECT_EQ(stored("FileType"), QStringLiteral(".pdf"));
    EXPECT_EQ(readFile(second), QByteArray("the second user's file")) << "the second user's file is his still";

    // Read afresh, the second check-in goes in over the first.
    const int again = load(12);
    prompt().clear();
    prompt().queueAnswer(ui::Answer::Yes);
    EXPECT_TRUE(CheckInVersionFile(grid, again, second));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("Z000000012 0001 A.docx")});
    EXPECT_EQ(stored("FileType"), QStringLiteral(".docx"));
}

// Two processes check in over one version at once, from lists read before
// either did: one goes in, the other is told the version changed, and the
// version's folder holds the one file its row names.
TEST_P(DocumentCheckInTest, TwoProcessesCheckingInAtOnceLeaveOneFileAndItsRow)
{
    const zav::db::ConnectionParams& p = params();
    // The separate programs open the database themselves, so they are given its place as text: the
    // file path for SQLite, otherwise host:port/name. A port of 0 or less becomes 5432, so host
    // "db", port 0 and name "zav" give "db:5432/zav".
    const QString database = engine() == zav::db::Engine::SQLite
                                 ? p.sqliteFile
                                 : QStringLiteral("%1:%2/%3").arg(p.host).arg(p.port > 0 ? p.port : 5432).arg(p.database);
    // Types that differ, and one type for all three files, where only the
    // file as listed tells the later check-in that the version changed.
    const struct
    {
        const char* oldType;
        const char* firstType;
        const char* secondType;
    } kinds[] = {{".txt", ".pdf", ".docx"}, {".pdf", ".pdf", ".pdf"}};
    // Rounds 0 and 2 take the differing types, rounds 1 and 3 the .pdf for all three files, so
    // each kind is played twice.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const auto& kind = kinds[round % 2];
        const QString chosen[] = {home + QStringLiteral("/first") + QLatin1String(kind.firstType),
                                  home + QStringLiteral("/second") + QLatin1String(kind.secondType)};
        writeFile(chosen[0], "the first user's file");
        writeFile(chosen[1], "the second user's file");
        const QString old = folder + QStringLiteral("/Z000000012 0001 A") + QLatin1String(kind.oldType);
        // The round before leaves the winner's file and type behind. The folder is emptied and the
        // row set to the same ending as the new old file, so that the round starts with a row that
        // names a file really there.
        QDir(folder).removeRecursively();
        writeFile(old, "the old file");
        conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVersions SET FileType = ? WHERE fCatalogueID = 12"),
                    {QLatin1String(kind.oldType)});
        const QString go = home + QStringLiteral("/go");
        // A go file left from the round before would be there already when the new programs start,
        // and they could run before both had read their lists.
        QFile::remove(go);
        std::vector<std::unique_ptr<QProcess>> users;
        for (const QString& file : chosen) {
            auto process = std::make_unique<QProcess>();
            // Errors go straight to the test's own error output, which keeps them out of the text
            // searched below for "listed" and for the outcome.
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(QStringLiteral(ZAV_CONCURRENT_CHECKIN), {database, gRecordsPath, file, go});
            users.push_back(std::move(process));
        }
        std::vector<QByteArray> said(users.size());
        for (size_t u = 0; u < users.size(); ++u) {
            // Output can arrive in pieces, so it is added up until the whole line "listed" is
            // there. A program that ends early also ends the loop, and the assertion then prints
            // what it did say.
            while (!said[u].contains("listed\n") && users[u]->state() != QProcess::NotRunning)
                if (users[u]->waitForReadyRead(60000))
                    said[u] += users[u]->readAll();
            ASSERT_TRUE(said[u].contains("listed\n")) << said[u].toStdString();
        }
        // Written only once both programs have said "listed", so whichever checks in later does so
        // from a list that is already out of date.
        writeFile(go, "");
        QStringList outcomes;
        for (size_t u = 0; u < users.size(); ++u) {
            ASSERT_TRUE(users[u]->waitForFinished(120000));
            EXPECT_EQ(users[u]->exitCode(), 0);
            said[u] += users[u]->readAll();
            // The outcome is the last line that is not empty: "listed\nchecked in\n" gives
            // "checked in". Without SkipEmptyParts the final newline would make the last part an
            // empty string.
            outcomes << QString::fromUtf8(said[u]).split(QLatin1Char('\n'), Qt::SkipEmptyParts).last();
        }
        EXPECT_EQ(outcomes.count(QStringLiteral("checked in")), 1) << outcomes.join(QStringLiteral(" | ")).toStdString();
        const qsizetype winner = outcomes.indexOf(QStringLiteral("checked in"));
        // With two outcomes the winner is 0 or 1, so 1 - winner is the other one. An indexOf of -1
        // would make that 2, past the end of the list, so the test stops here first.
        ASSERT_GE(winner, 0);
        const QString& loser = outcomes[1 - winner];
        EXPECT_TRUE(loser.contains(QStringLiteral("This Version was changed by another user since it was listed")))
            << loser.toStdString();
        const QString type = QLatin1Char('.') + QFileInfo(chosen[winner]).suffix();
        EXPECT_EQ(stored("FileType"), type);
        EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("Z000000012 0001 A") + type}) << "no file without its row";
        // When all three files are .pdf, the name and the stored type are the same whoever wins,
        // so only the content shows that the file kept is the winner's.
        EXPECT_EQ(readFile(folder + QStringLiteral("/Z000000012 0001 A") + type), readFile(chosen[winner]));
        EXPECT_EQ(readFile(chosen[0]), QByteArray("the first user's file"));
        EXPECT_EQ(readFile(chosen[1]), QByteArray("the second user's file"));
    }
}

// A private download checked in over a version leaves the version's file
// as readable as it was.
TEST_P(DocumentCheckInTest, ACheckedInFileKeepsTheVersionsMode)
{
    // Both modes are set outright, since the one a new file gets depends on the umask. They must
    // differ: with 0600 on the chosen file, a copy that brought its own mode along would fail the
    // check for 0644.
    ASSERT_EQ(::chmod(QFile::encodeName(oldFile).constData(), 0644), 0);
    const QString chosen = home + QStringLiteral("/download.txt");
    writeFile(chosen, "the new text");
    ASSERT_EQ(::chmod(QFile::encodeName(chosen).constData(), 0600), 0);
    const int row = load(12);
    ASSERT_GE(row, 0);
    prompt().queueAnswer(ui::Answer::Yes);
    ASSERT_TRUE(CheckInVersionFile(grid, row, chosen));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(oldFile).constData(), &st), 0);
    // st_mode also holds the kind of file, so the mask keeps just the nine permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(readFile(oldFile), QByteArray("the new text"));
}

// A chosen name that is no file to check in is refused, saying what it is.
TEST_P(DocumentCheckInTest, AChosenNameThatIsNoFileIsRefusedSayingWhy)
{
    const QString pipe = home + QStringLiteral("/pipe.txt");
    // Opening a pipe to read waits until something opens it to write, and nothing does here. The
    // kind of file has to be settled before it is opened, or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString dangling = home + QStringLiteral("/dangling.txt");
    // A link whose target is missing counts as not existing when it is followed, just like the
    // "gone" case, yet the two are expected to be reported in different words.
    ASSERT_TRUE(QFile::link(home + QStringLiteral("/nowhere.txt"), dangling));
    const QString subfolder = home + QStringLiteral("/a folder.txt");
    QDir().mkpath(subfolder);
    const struct
    {
        QString path;
        QString why;
    } cases[] = {
        {home + QStringLiteral("/gone.txt"), QStringLiteral("The chosen file no longer exists:\r\n")},
        {dangling, QStringLiteral("The chosen file is a link to nothing:\r\n")},
        {subfolder, QStringLiteral("The chosen name is a folder, not a file:\r\n")},
        {pipe, QStringLiteral("The chosen name is not an ordinary file (a pipe or a device), so it cannot be checked "
                              "in:\r\n")},
        {QStringLiteral("/dev/null"), QStringLiteral("The chosen name is not an ordinary file (a pipe or a device), so "
                                                     "it cannot be checked in:\r\n")},
    };
    const int row = load(12);
    ASSERT_GE(row, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        prompt().clear();
        EXPECT_FALSE(CheckInVersionFile(grid, row, c.path));
        // The whole list of boxes is compared, not just the last, so the refusal must come without
        // the question being asked first.
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Check-In Document|Check-In failed!\r\n\r\n") + c.why
                                       + c.path});
        expectNothingChanged();
    }
}

// The chosen file is shortened while the check-in is copying it. Both files end in .txt, so the
// new one would take the very name of the old, and the old content must survive until the copy is
// complete.
TEST_P(DocumentCheckInTest, ACopyCutShortKeepsTheOldFileAndTheRow)
{
    const QString chosen = home + QStringLiteral("/edited.txt");
    // At 48 MiB the copy lasts long enough for the file to be cut while it is still running.
    writeFile(chosen, QByteArray(48 * 1024 * 1024, 'n'));
    const int row = load(12);
    ASSERT_GE(row, 0);
    prompt().queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::OK);
    bool checkedIn = true;
    bool cut = false;
    {
        // The cutter lives just for the length of the check-in, and stop() tells whether it really
        // cut the file. If it did not, the check-in had no reason to fail, so the test ends at the
        // assertion below and does not blame the check-in.
        zavtest::SourceCutter cutter(chosen, folder);
        checkedIn = CheckInVersionFile(grid, row, chosen);
        cut = cutter.stop();
    }
    ASSERT_TRUE(cut) << "the copy ended before the file was cut";
    EXPECT_FALSE(checkedIn);
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Check-In Document|Check-In failed!\r\n\r\n"
                                             "The file to copy changed while it was being copied."));
    expectNothingChanged();
}

// The chosen file is 3 MiB and the disk under the records folder 1 MiB, so the copy must fail part
// way. Its ending differs from the stored one, so a part-written .pdf left behind would show in
// the folder list.
TEST_P(DocumentCheckInTest, AFullDiskKeepsTheOldFileAndTheRow)
{
    const QString chosen = home + QStringLiteral("/edited.pdf");
    writeFile(chosen, QByteArray(3 * 1024 * 1024, 'n'));
    zavtest::SmallDisk disk(records, 1024 * 1024);
    if (!disk.available())
        GTEST_SKIP() << "no small file system to fill: " << disk.why();
    // The small disk now stands where the records folder was, so the file SetUp wrote has to be
    // written again on it.
    writeFile(oldFile, "the old file");
    const int row = load(12);
    ASSERT_GE(row, 0);
    prompt().queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::OK);
    EXPECT_FALSE(CheckInVersionFile(grid, row, chosen));
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Check-In Document|Check-In failed!\r\n\r\n"
                                             "The copy could not be written: No space left on device"));
    expectNothingChanged();

    // A file that fits goes in and the old one leaves.
    writeFile(chosen, QByteArray(200 * 1024, 'n'));
    prompt().clear();
    prompt().queueAnswer(ui::Answer::Yes);
    // The same row number serves again without a new load, because the failed attempt changed
    // nothing in the stored version. The 200 KiB file fits on the 1 MiB disk even while the old
    // file is still there.
    EXPECT_TRUE(CheckInVersionFile(grid, row, chosen));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("Z000000012 0001 A.pdf")});
    EXPECT_EQ(stored("FileType"), QStringLiteral(".pdf"));
}

// Three repository paths lead to the same outside folder: its plain path, a path that climbs out
// with "..", and a link inside the records folder. The last two begin with the records path, so
// comparing the start of the text would not be enough to refuse them.
TEST_P(DocumentCheckInTest, AFolderOutsideTheRecordsFolderIsRefused)
{
    const QString outside = home + QStringLiteral("/outside/");
    writeFile(outside + QStringLiteral("Folder 1/Z000000012 0001 A.txt"), "not ours");
    QDir().mkpath(records);
    ASSERT_TRUE(QFile::link(outside, records + QStringLiteral("link")));
    const QString chosen = home + QStringLiteral("/edited.txt");
    writeFile(chosen, "new");
    // From root/Documented Information/, the first ".." gives root and the second gives home, so
    // the middle path ends at home/outside/.
    for (const QString& repository : {outside, records + QStringLiteral("../../outside/"), records + QStringLiteral("link/")}) {
        SCOPED_TRACE(repository.toStdString());
        conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVersions SET RepositoryPath = ?"), {repository});
        const int row = load(12);
        ASSERT_GE(row, 0);
        prompt().clear();
        // Yes is queued although no question is expected: a check-in that did ask would go on with
        // it, and the checks on the boxes and the outside file would catch that.
        prompt().queueAnswer(ui::Answer::Yes);
        EXPECT_FALSE(CheckInVersionFile(grid, row, chosen));
        ASSERT_EQ(boxes().size(), 1) << "refused before the question";
        EXPECT_TRUE(boxes().first().startsWith(
            QStringLiteral("ZAV - Check-In Document|The file of this Version would lie outside the Zavora records "
                           "folder, so it was not Checked In.\r\n")))
            << boxes().first().toStdString();
        // The chosen file is a .txt as well, so a check-in let through would overwrite this very
        // file. The content check finds that, and the count below finds anything added beside it.
        EXPECT_EQ(readFile(outside + QStringLiteral("Folder 1/Z000000012 0001 A.txt")), QByteArray("not ours"));
        EXPECT_EQ(QDir(outside + QStringLiteral("Folder 1")).entryList(QDir::Files | QDir::Hidden).size(), 1);
        EXPECT_EQ(stored("FileType"), QStringLiteral(".txt"));
    }
}

// A linked version has no stored file to replace and no folder in its row, so the place for the
// import must come from elsewhere. The first attempt is blocked and must leave the link as it was;
// the second goes through.
TEST_P(DocumentCheckInTest, ALinkedVersionTakesTheFileIntoTheDocumentsFolderOrSaysWhyNot)
{
    addDocument(14, 2, QStringLiteral("PR-14"), QStringLiteral("Linked plan"));
    addVariant(14, 1);
    addVersion({.document = 14, .fileType = QStringLiteral("URL"), .external = QStringLiteral("https://example.com/plan")});
    const QString chosen = home + QStringLiteral("/imported.pdf");
    writeFile(chosen, QByteArray(12345, 'p'));
    const QString imported = folder + QStringLiteral("/Z000000014 0001 A.pdf");

    // A folder in the file's way: the failure is said.
    QDir().mkpath(imported);
    int row = load(14);
    ASSERT_GE(row, 0);
    // This makes sure that the path for the imported file cannot have been taken from the listed
    // row.
    ASSERT_EQ(grid.cell(row, QStringLiteral("FileRepository")), QString()) << "a linked row shows no folder";
    prompt().queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::OK);
    EXPECT_FALSE(CheckInVersionFile(grid, row, chosen));
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("ZAV - Check-In Document|This Version is linked to an external file, "
                                                   "Folder or Website.\r\nCheckIn will remove the link and import the "
                                                   "selected file.\r\n\r\nDo you wish to proceed?"),
                                    QStringLiteral("ZAV - Check-In Document|Check-In failed!\r\n\r\n"
                                                   "A folder stands where the file should go.")}));
    EXPECT_EQ(stored("ExternalPath", 14), QStringLiteral("https://example.com/plan"));

    // Yes imports the file into the documents folder and the row names it.
    QDir().rmdir(imported);
    prompt().clear();
    prompt().queueAnswer(ui::Answer::Yes);
    EXPECT_TRUE(CheckInVersionFile(grid, row, chosen));
    EXPECT_EQ(readFile(imported), QByteArray(12345, 'p'));
    // Qt treats a null and an empty QString as equal, so this holds whether the link was set to
    // null or to empty text.
    EXPECT_EQ(stored("ExternalPath", 14), QString());
    EXPECT_EQ(stored("FileType", 14), QStringLiteral(".pdf"));
    // The row must now name the folder as well as the type, or the imported file could not be
    // found from it again.
    EXPECT_EQ(stored("RepositoryPath", 14), records);
    row = load(14);
    EXPECT_EQ(grid.cell(row, QStringLiteral("FileRepository")), records);
    EXPECT_EQ(readFile(oldFile), QByteArray("the old file")) << "another version's file is not touched";
}

// The records share dropped, its mount point left empty (a real bind mount
// undone) or gone: no check-in makes the records tree on the local disk or
// records a row; back, the same check-in goes in.
TEST_P(DocumentCheckInTest, ADroppedRecordsShareIsSaidAndNothingIsRecorded)
{
    const QString root = home + QStringLiteral("/root");
    const QString share = home + QStringLiteral("/share");
    // The whole records tree moves to share and is then mounted back at root, so the paths set up
    // earlier still lead to the same files until the mount is undone.
    ASSERT_TRUE(QDir().rename(root, share));
    zavtest::BindMount mount(share, root);
    if (!mount.available())
        GTEST_SKIP() << mount.why();
    addDocument(14, 2, QStringLiteral("PR-14"), QStringLiteral("Linked plan"));
    addVariant(14, 1);
    addVersion({.document = 14, .fileType = QStringLiteral("URL"), .external = QStringLiteral("https://example.com/plan")});
    const QString chosen = home + QStringLiteral("/edited.txt");
    writeFile(chosen, "the new text");
    // Both rows are listed while the share is still connected, as a user's open list would be. The
    // two numbers are used on the grid as the second load leaves it, so nothing may change the
    // list between the loads.
    const int withFile = load(12);
    const int linked = load(14);
    ASSERT_GE(withFile, 0);
    ASSERT_GE(linked, 0);
    const QString fault = QStringLiteral("ZAV - Check-In Document|The Zavora records folder %1/ cannot be reached, so "
                                         "no file was stored and nothing was recorded.\r\n\r\nIts share may not be "
                                         "connected (mounted) on this computer, or the folder has lost its mark "
                                         "(.zavora-records). Please connect the records share, or ask your "
                                         "Administrator to check it, and try again.")
                              .arg(root);

    mount.unmount();
    // What is left is the bare local folder under the mount. It must be empty now, or the later
    // checks that nothing was made there would prove nothing.
    ASSERT_TRUE(QDir(root).isEmpty());
    for (const bool pointGone : {false, true}) {
        SCOPED_TRACE(pointGone ? "mount point gone" : "mount point empty");
        if (pointGone) {
            // rmdir removes only an empty folder, so its success shows again that the first pass
            // left nothing behind. The passes have to run in this order, since this one takes the
            // mount point away.
            ASSERT_TRUE(QDir().rmdir(root));
        }
        for (const int row : {withFile, linked}) {
            prompt().clear();
            prompt().queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::OK);
            EXPECT_FALSE(CheckInVersionFile(grid, row, chosen));
            EXPECT_EQ(boxes(), QStringList{fault});
            // In the first pass the folder must still be there, in the second it must still be
            // gone: a check-in that made its missing folders would create root again.
            EXPECT_EQ(QFileInfo::exists(root), !pointGone);
            EXPECT_TRUE(!QFileInfo::exists(root) || QDir(root).isEmpty()) << "nothing made under the mount point";
        }
        EXPECT_EQ(stored("FileType"), QStringLiteral(".txt"));
        EXPECT_EQ(stored("ExternalPath", 14), QStringLiteral("https://example.com/plan"));
    }
    // Read through share, because the path under root no longer leads to the file once the mount
    // is undone.
    EXPECT_EQ(readFile(share + QStringLiteral("/Documented Information/Folder 1/Z000000012 0001 A.txt")),
              QByteArray("the old file"));
}

// A version whose stored file is missing while its records folder is there
// is a fault in words: the chosen file does not take its place unseen.
TEST_P(DocumentCheckInTest, AMissingStoredFileIsSaidAndNothingIsRecorded)
{
    // Only the file goes; the folder and the row stay, so this is a different fault from records
    // that cannot be reached.
    ASSERT_TRUE(QFile::remove(oldFile));
    const QString chosen = home + QStringLiteral("/edited.txt");
    writeFile(chosen, "the new text");
    const int row = load(12);
    ASSERT_GE(row, 0);
    prompt().queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::OK);
    EXPECT_FALSE(CheckInVersionFile(grid, row, chosen));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Check-In Document|Check-In failed!\r\n\r\nThe stored file of "
                                                  "this Version cannot be found, so the chosen file was not Checked In "
                                                  "and nothing was recorded:\r\n%1\r\n\r\nThe records share may not "
                                                  "be connected just now: please check it and try again, or ask your "
                                                  "Administrator to restore the file.")
                                       .arg(oldFile)});
    // The chosen file would be stored under exactly the missing name, so an empty folder shows
    // that it did not quietly take that place.
    EXPECT_EQ(folderFiles(), QStringList());
    EXPECT_EQ(stored("FileType"), QStringLiteral(".txt"));
}

// A TEST_P is only a pattern until its suite is instantiated with parameters, so without this line
// none of the tests above would run against a database.
ZAV_INSTANTIATE_DB_TEST(DocumentCheckInTest);

}  // namespace documentstest
