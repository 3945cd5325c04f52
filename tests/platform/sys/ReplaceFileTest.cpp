// A stored file is replaced only by a checked whole copy: every way the copy
// can fail leaves the old file as it was and no temporary file beside it.
#include "platform/sys/ReplaceFile.h"

#include "support/FileSizeLimit.h"
#include "support/SmallDisk.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zs = zav::sys;

namespace {

// Fills a file with letters that show a lost, doubled or misplaced block. Without the i / 4096
// term the text would repeat every 26 bytes; with it each 4096-byte stretch starts on another
// letter than the one before: byte 0 is 'a', byte 4096 gives (28672 + 1) % 26 = 21, which is 'v'.
QByteArray pattern(qint64 size)
{
    // The bytes may start uninitialized because the loop sets each one.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 4096) % 26);
    return bytes;
}

// Gives each test a records folder that holds one old file. The source lies outside that folder,
// so a listing of the folder shows just the target, what the test put there and whatever the copy
// left behind.
class ReplaceFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder has to exist first, since opening a file for writing does not make its
        // folder.
        QDir().mkpath(folder);
        put(target, "the old file");
    }

    // Writes the file in place, keeping an existing file's inode and mode. A failed ASSERT ends
    // this helper only; the calling test is marked as failed but goes on.
    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // The marker keeps a missing file apart from an empty one, which reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every name in the target's folder.
    QStringList names() const
    {
        // Hidden and System are needed to see leftovers whose names begin with a dot, and broken
        // links.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The old file untouched and nothing left beside it.
    void expectOldIntact(const QStringList& others = {}) const
    {
        EXPECT_EQ(read(target), QByteArray("the old file"));
        // The others are entries that the test itself made in the folder; the target is always
        // expected.
        QStringList expected = others;
        expected << QStringLiteral("stored.docx");
        expected.sort();
        EXPECT_EQ(names(), expected) << "no temporary file is left";
    }

    // Members are initialized in the order of declaration, and the paths below build on this one,
    // so it must stay first.
    QString home = zavtest::currentHome().path();
    QString folder = home + QStringLiteral("/records");
    QString target = folder + QStringLiteral("/stored.docx");
    QString source = home + QStringLiteral("/chosen.docx");
};

TEST_F(ReplaceFileTest, TheTargetTakesTheWholeSourceAndKeepsItsOwnPermissions)
{
    // The odd size is no multiple of a power-of-two block, so the end of the file has to be copied
    // as a short block.
    const QByteArray bytes = pattern(3 * 1024 * 1024 + 17);
    put(source, bytes);
    QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QString error;
    std::vector<qint64> steps;
    // The callback's return value decides whether the copy goes on; true lets it run to the end.
    ASSERT_TRUE(zs::replaceFile(source, target, &error, [&](qint64 done, qint64 total) {
        steps.push_back(done);
        EXPECT_EQ(total, bytes.size());
        return true;
    })) << error.toStdString();
    EXPECT_EQ(read(target), bytes);
    // The last report must reach the full size, or a progress display would stop short of its end.
    EXPECT_EQ(steps.back(), bytes.size());
    EXPECT_GT(steps.size(), 1u) << "the progress follows the blocks";
    EXPECT_EQ(names(), QStringList{QStringLiteral("stored.docx")});

    // A missing target is made; an empty source gives an empty file.
    const QString fresh = folder + QStringLiteral("/fresh.txt");
    put(source, QByteArray());
    ASSERT_TRUE(zs::replaceFile(source, fresh, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(fresh).isFile());
    EXPECT_EQ(QFileInfo(fresh).size(), 0);
}

// The mode of a replaced file is the one the records folder gave it, never
// the source's: a private download checked in leaves the version readable
// to everyone who read it before, and a new file takes the umask's default.
TEST_F(ReplaceFileTest, TheModeIsTheOldFilesOrTheFoldersDefaultNeverTheSources)
{
    // Gives the nine permission bits, or -1 when the file cannot be examined, which no expected
    // mode equals.
    const auto modeOf = [](const QString& path) {
        struct stat st = {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    put(source, "the new file");
    // With an old file its mode wins even over a strict umask: 0664 under 077 stays 0664. Without
    // one the result is 0666 less the umask: 027 gives 0640 and 002 gives 0664. The 0777 source
    // shows that no execute bit is carried over.
    const struct
    {
        int sourceMode;
        int oldMode;  // -1: no file in place
        mode_t umask;
        int expected;
    } cases[] = {
        {0600, 0644, 022, 0644}, {0644, 0600, 022, 0600}, {0600, 0664, 077, 0664},
        {0600, -1, 022, 0644},   {0777, -1, 027, 0640},   {0600, -1, 002, 0664},
    };
    for (const auto& c : cases) {
        const QString to = folder + QStringLiteral("/moded.txt");
        // The cases share one name, so the file and mode of the case before must go; an oldMode of
        // -1 relies on nothing being there.
        QFile::remove(to);
        if (c.oldMode >= 0) {
            put(to, "old");
            // Set after the file is written, because the mode it was created with depends on the
            // umask of the test run.
            ASSERT_EQ(::chmod(QFile::encodeName(to).constData(), mode_t(c.oldMode)), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), mode_t(c.sourceMode)), 0);
        // The umask belongs to the whole process. It is changed for this one call and put back
        // before the ASSERT below can leave the test.
        const mode_t was = ::umask(c.umask);
        QString error;
        const bool done = zs::replaceFile(source, to, &error);
        ::umask(was);
        ASSERT_TRUE(done) << error.toStdString();
        EXPECT_EQ(modeOf(to), c.expected) << std::oct << "source " << c.sourceMode << " old " << c.oldMode << " umask "
                                          << c.umask;
        EXPECT_EQ(read(to), QByteArray("the new file"));
    }
}

// A name that takes a file name's whole 255 bytes, in letters of one to four
// bytes, is replaced like any other: its temporary file must fit beside it.
TEST_F(ReplaceFileTest, ATargetWhoseNameTakesEveryByteIsReplaced)
{
    put(source, "the new file");
    // The byte counts are 251 + 4, 125 * 2 + 5 and 62 * 4 + 7, each 255. A temporary name that
    // just adds a suffix would be too long, and one shortened by counting characters could still
    // be, as the last name has only 69 characters.
    for (const QString& name : {QString(251, QLatin1Char('x')) + QStringLiteral(".rtf"),
                                QString(125, QChar(0x017C)) + QStringLiteral("a.rtf"),
                                QStringLiteral("\U0001F600").repeated(62) + QStringLiteral("abc.rtf")}) {
        ASSERT_EQ(name.toUtf8().size(), 255);
        const QString path = folder + QLatin1Char('/') + name;
        put(path, "the old file");
        QString error;
        EXPECT_TRUE(zs::replaceFile(source, path, &error)) << error.toStdString();
        EXPECT_EQ(read(path), QByteArray("the new file"));
        QStringList found = names();
        found.sort();
        QStringList expected{name, QStringLiteral("stored.docx")};
        expected.sort();
        EXPECT_EQ(found, expected) << "no temporary file is left";
        // Removed so that the next name again finds only stored.docx beside it.
        QFile::remove(path);
    }
}

TEST_F(ReplaceFileTest, AReadOnlyOldFileAndALinkAreReplacedNotWrittenThrough)
{
    put(source, "new");
    // Taking the write permission from the file does not hinder a rename over it, which needs the
    // right to write in the folder instead.
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    ASSERT_TRUE(zs::replaceFile(source, target));
    EXPECT_EQ(read(target), QByteArray("new"));

    // A link at the target is replaced; the file it pointed to stays.
    const QString elsewhere = home + QStringLiteral("/elsewhere.txt");
    put(elsewhere, "outside");
    const QString link = folder + QStringLiteral("/link.txt");
    ASSERT_TRUE(QFile::link(elsewhere, link));
    ASSERT_TRUE(zs::replaceFile(source, link));
    // Writing through the link would have kept it and changed the file outside the folder.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(read(link), QByteArray("new"));
    EXPECT_EQ(read(elsewhere), QByteArray("outside"));
}

TEST_F(ReplaceFileTest, ASourceThatIsCutShortGrowsOrChangesDuringTheCopyLeavesTheOldFile)
{
    // The smaller file of the progress test already brings more than one report, so a change made
    // at the first report falls in the middle of this copy.
    const qint64 size = 4 * 1024 * 1024;
    struct Case
    {
        const char* what;
        std::function<void()> meddle;  // done once the first block is copied
    };
    // The lambdas below hold this by reference, so it must live as long as the cases do.
    const QByteArray sourceName = QFile::encodeName(source);
    const Case cases[] = {
        {"cut short", [&] { ASSERT_EQ(::truncate(sourceName.constData(), size / 3), 0); }},
        {"grows",
         [&] {
             QFile f(source);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("more");
         }},
        // The same size and time, other bytes where the copy has read: only
        // the digest sees it.
        {"changes in place",
         [&] {
             // The times are read before the write, which would move the modification time.
             struct stat st = {};
             ASSERT_EQ(::stat(sourceName.constData(), &st), 0);
             QFile f(source);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The pattern has only small letters, so these four bytes differ from the old ones
             // while the size stays the same.
             f.write("XXXX");
             // QFile buffers its writes. Closing before the times are put back keeps a late flush
             // from moving the modification time again.
             f.close();
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, sourceName.constData(), times, 0), 0);
         }},
        {"replaced by another file",
         [&] {
             const QString other = home + QStringLiteral("/other");
             // The bytes and the size are the same as before; what differs is the file that the
             // name now leads to.
             put(other, pattern(size));
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(), sourceName.constData()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils the source, so it is written afresh.
        put(source, pattern(size));
        // Only the first report meddles. Repeating it would, for one, append to the growing file
        // at each block.
        bool meddled = false;
        QString error;
        EXPECT_FALSE(zs::replaceFile(source, target, &error, [&](qint64, qint64) {
            if (!meddled)
                c.meddle();
            meddled = true;
            return true;
        }));
        // Without this a refusal before the first block would pass for a detected change.
        EXPECT_TRUE(meddled);
        EXPECT_EQ(error, QStringLiteral("The file to copy changed while it was being copied."));
        expectOldIntact();
    }
}

TEST_F(ReplaceFileTest, ABadSourceOrTargetIsRefusedBeforeAnythingIsWritten)
{
    put(source, "new");
    // A plain open of a pipe for reading waits until a writer comes. The test would hang here if
    // the source were opened that way before its kind is known.
    const QString fifo = home + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString sub = folder + QStringLiteral("/sub");
    QDir().mkpath(sub);
    struct Case
    {
        const char* what;
        QString from;
        QString to;
        const char* error;
    };
    const Case cases[] = {
        {"missing source", home + QStringLiteral("/none.docx"), target, "The file to copy could not be opened: "},
        {"a folder", home, target, "The file to copy is not a regular file."},
        {"a pipe without a writer", fifo, target, "The file to copy is not a regular file."},
        {"itself", target, target, "The file cannot be copied onto itself."},
        {"onto a folder", source, sub, "A folder stands where the file should go."},
        {"into a missing folder", source, home + QStringLiteral("/no/such/file"), "The copy could not be made in "},
        {"no names", QString(), target, "No file was named."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(zs::replaceFile(c.from, c.to, &error));
        // Only the beginning is compared, since some messages go on with a path or the system's
        // own text.
        EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << error.toStdString();
        // The folder sub was made above as a target and has to outlast each refusal.
        expectOldIntact({QStringLiteral("sub")});
    }
}

TEST_F(ReplaceFileTest, ACancelledCopyOrAFailedRenameLeavesTheOldFile)
{
    put(source, pattern(3 * 1024 * 1024));
    QString error;
    // A callback that returns false at its first report stops the copy.
    EXPECT_FALSE(zs::replaceFile(source, target, &error, [](qint64, qint64) { return false; }));
    EXPECT_EQ(error, QStringLiteral("The copy was cancelled."));
    expectOldIntact();

    // A checked copy that cannot take the target's place: a folder was put
    // there meanwhile.
    const QString late = folder + QStringLiteral("/late.docx");
    // Used in its two steps here, so that the target's place can be taken between the finished
    // copy and the rename.
    zs::FileReplacement replacement;
    ASSERT_TRUE(replacement.prepare(source, late));
    EXPECT_TRUE(QFileInfo(replacement.stagedPath()).isFile());
    // Being in the same folder keeps both names on one file system, which a rename needs.
    EXPECT_EQ(QFileInfo(replacement.stagedPath()).path(), folder) << "the copy lies beside its target";
    // This makes late.docx itself a folder, and a file cannot be renamed over a folder.
    QDir().mkpath(late + QStringLiteral("/inside"));
    EXPECT_FALSE(replacement.commit());
    EXPECT_TRUE(replacement.error().startsWith(QLatin1String("The copy could not take the place of the old file: ")));
    // The replacement object is still alive here, so the failed commit itself must have removed
    // the copy.
    expectOldIntact({QStringLiteral("late.docx")});

    // Dropped uncommitted, the copy goes with it.
    {
        // The inner block ends the object's life before the folder is listed.
        zs::FileReplacement dropped;
        ASSERT_TRUE(dropped.prepare(source, target));
    }
    expectOldIntact({QStringLiteral("late.docx")});
}

TEST_F(ReplaceFileTest, AFileSizeLimitLeavesTheOldFile)
{
    put(source, pattern(2 * 1024 * 1024));
    QString error;
    {
        // The limit is a quarter of the source's 2 MiB, so the write fails partway. The block ends
        // the limit's life before the checks.
        zavtest::FileSizeLimit limit(512 * 1024);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(zs::replaceFile(source, target, &error));
    }
    EXPECT_TRUE(error.startsWith(QLatin1String("The copy could not be written: "))) << error.toStdString();
    expectOldIntact();
}

TEST_F(ReplaceFileTest, AFullDiskLeavesTheOldFile)
{
    put(source, pattern(2 * 1024 * 1024));
    // Only the records folder is on the small disk. The source stays outside and takes none of its
    // 1 MiB.
    zavtest::SmallDisk disk(folder, 1024 * 1024);
    if (!disk.available())
        GTEST_SKIP() << "no small file system to fill: " << disk.why();
    // The file from SetUp was put in the folder before the disk was set up, so the old file is
    // written again.
    put(target, "the old file");
    QString error;
    EXPECT_FALSE(zs::replaceFile(source, target, &error));
    EXPECT_EQ(error, QStringLiteral("The copy could not be written: No space left on device"));
    expectOldIntact();
    // What fits still goes in.
    put(source, pattern(300 * 1024));
    // The 300 KiB fit only if the failed copy gave its space back; a leftover that filled the disk
    // would make this fail too.
    EXPECT_TRUE(zs::replaceFile(source, target, &error)) << error.toStdString();
    EXPECT_EQ(read(target), pattern(300 * 1024));
}

}  // namespace
