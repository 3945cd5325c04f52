/*
 * Checks the file routines on real files in a work folder: making a path level by level, telling
 * whether a path lies inside a folder, copying and deleting. Each test builds its own small tree,
 * calls the routine and then looks at the disk, the return value and the boxes shown. The boxes
 * matter as much as the result, since some failures have to be reported and others pass without a
 * word. The copy tests also cover a source that shrinks while it is read and a folder copied into
 * itself.
 */
#include "core/FileOps.h"

#include "CoreDbFixture.h"
#include "support/SourceCutter.h"

#include <QCoreApplication>
#include <QDirIterator>

#include <cerrno>
#include <cstring>

using namespace zav;
using coretest::home;
using coretest::readBytes;
using coretest::writeBytes;

namespace {

// Makes a fresh work folder under the test's home; the tests build their paths from root() so that
// nothing outside is touched.
class FileOpsTest : public coretest::CoreTest
{
protected:
    QString root() const { return home() + QStringLiteral("/work"); }
    void SetUp() override
    {
        coretest::CoreTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(root()));
    }
};

bool isReadOnly(const QString& path)
{
    // The mode bits only: root may write whatever they say.
    return !(QFile::permissions(path) & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

TEST_F(FileOpsTest, CreateFolderPathMakesEveryMissingLevelAndDropsBlanksAroundSeparators)
{
    struct Case
    {
        QString given;
        QString result;
        QString deepest;
    };
    const QString r = root();
    // The first case turns "/Recs / A/B/" into "/Recs/A/B/": the blanks next to separators go, the
    // closing separator stays in the result. The second drops blanks at both ends of the whole
    // path as well. The third shows that blanks within a name are kept.
    const Case cases[] = {
        {r + QStringLiteral("/Recs / A/B/"), r + QStringLiteral("/Recs/A/B/"), r + QStringLiteral("/Recs/A/B")},
        {QStringLiteral("  ") + r + QStringLiteral("/Two  /  Levels  "), r + QStringLiteral("/Two/Levels"),
         r + QStringLiteral("/Two/Levels")},
        {r + QStringLiteral("/Keep Inner Blank/x y"), r + QStringLiteral("/Keep Inner Blank/x y"),
         r + QStringLiteral("/Keep Inner Blank/x y")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        EXPECT_EQ(CreateFolderPath(c.given), c.result);
        EXPECT_TRUE(QFileInfo(c.deepest).isDir());
    }
    // No level was made with the blanks.
    EXPECT_FALSE(QFileInfo::exists(r + QStringLiteral("/Recs ")));
    EXPECT_FALSE(QFileInfo::exists(r + QStringLiteral("/Recs/ A")));
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_F(FileOpsTest, CreateFolderPathLeavesExistingLevelsAndTheirContentAlone)
{
    // A level whose name starts with a dot has to be recognised as existing like the others.
    const QString folder = root() + QStringLiteral("/.hidden/Existing");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(folder + QStringLiteral("/keep.txt"), "content");

    EXPECT_EQ(CreateFolderPath(folder + QStringLiteral("/New")), folder + QStringLiteral("/New"));
    EXPECT_EQ(readBytes(folder + QStringLiteral("/keep.txt")), QByteArray("content"));
    EXPECT_EQ(CreateFolderPath(folder), folder);
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_F(FileOpsTest, CreateFolderPathWithoutARootGivesEmptyAndNoBox)
{
    // The process number makes the name unlikely to exist already in the current folder, where a
    // relative path would be created by mistake.
    const QString relative = QStringLiteral("zav-no-root-%1/sub").arg(QCoreApplication::applicationPid());
    EXPECT_EQ(CreateFolderPath(relative), QString());
    EXPECT_EQ(CreateFolderPath(QString()), QString());
    // Section 0 is the first level of the relative path; not even that may have been made.
    EXPECT_FALSE(QFileInfo::exists(relative.section(QLatin1Char('/'), 0, 0)));
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_F(FileOpsTest, CreateFolderPathNamesTheLevelThatCannotBeMade)
{
    // A regular file stands in the way; permissions would not stop root.
    const QString file = root() + QStringLiteral("/plain.txt");
    writeBytes(file, "x");
    struct Case
    {
        QString given;
        QString level;
    };
    // In the first case two levels are missing below the plain file, and the box names the first
    // that fails, "sub", not "deeper". In the second the file itself stands where the last folder
    // should be.
    const Case cases[] = {
        {file + QStringLiteral("/sub/deeper/"), file + QStringLiteral("/sub")},
        {file, file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        // Each case expects exactly one box, so the one before must not count.
        boxes().clear();
        EXPECT_EQ(CreateFolderPath(c.given), QString());
        ASSERT_EQ(boxes().boxCount(), 1);
        const auto& box = boxes().lastBox();
        EXPECT_EQ(box.title, QStringLiteral("ZAV - Create Path"));
        EXPECT_EQ(box.icon, ui::Icon::Exclamation);
        // Both cases end in the same system error, a path component that is no folder, shown with
        // its number, its text and the level on a line of its own.
        EXPECT_EQ(box.text, QStringLiteral("[ERROR %1] %2\r\n%3")
                                .arg(ENOTDIR)
                                .arg(QString::fromLocal8Bit(std::strerror(ENOTDIR)), c.level));
    }
    // The file in the way was neither removed nor replaced by a folder.
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST_F(FileOpsTest, APathIsInsideAFolderOnlyWhereItReallyLies)
{
    const QString records = root() + QStringLiteral("/records");
    const QString outside = root() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(records + QStringLiteral("/Folder 1")));
    ASSERT_TRUE(QDir().mkpath(outside));
    // A link inside the records folder that leads out of it: by its text such a path looks inside,
    // by its target it is not.
    ASSERT_TRUE(QFile::link(outside, records + QStringLiteral("/link")));
    struct Case
    {
        QString path;
        bool inside;
    };
    // A path that does not exist yet is judged too, so a file can be checked before it is made.
    // "/records-other" begins with the same characters as "/records" but is another folder, so a
    // bare comparison of beginnings would be wrong. In "/link/new/a.docx" the link has to be
    // followed although what comes after it does not exist. Relative and empty paths count as
    // outside.
    const Case cases[] = {
        {records + QStringLiteral("/Folder 1/a.docx"), true},
        {records, true},
        {records + QStringLiteral("/"), true},
        {records + QStringLiteral("/not/yet/made.docx"), true},
        {records + QStringLiteral("/Folder 1/../../outside/a.docx"), false},
        {records + QStringLiteral("/link/a.docx"), false},
        {records + QStringLiteral("/link/new/a.docx"), false},
        {records + QStringLiteral("-other/a.docx"), false},
        {QStringLiteral("records/Folder 1/a.docx"), false},
        {QStringLiteral("/"), false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPathInsideFolder(c.path, records), c.inside) << c.path.toStdString();
    // An empty or relative folder contains nothing, even for a full path.
    EXPECT_FALSE(IsPathInsideFolder(records + QStringLiteral("/a"), QString()));
    EXPECT_FALSE(IsPathInsideFolder(records + QStringLiteral("/a"), QStringLiteral("records")));
}

TEST_F(FileOpsTest, CopyOfAMissingSourceGivesFalseAndCopiesNothing)
{
    const QString target = root() + QStringLiteral("/copy.txt");
    EXPECT_FALSE(CopyFileOrFolder(root() + QStringLiteral("/missing.txt"), target, kAttrNormal, true));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(CopyFileOrFolder(QString(), target, kAttrNormal, true));
}

TEST_F(FileOpsTest, CopyOverwritesAnExistingTargetAndGivesItTheAttributes)
{
    const QString source = root() + QStringLiteral("/source.txt");
    const QString target = root() + QStringLiteral("/target.txt");
    writeBytes(source, "new content");
    writeBytes(target, "old");
    // Takes the write bits away first, so the copy has to get past a read-only target.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    // Overwrites the read-only copy without asking, and keeps it writable.
    EXPECT_TRUE(CopyFileOrFolder(source, target, kAttrNormal, false));
    EXPECT_EQ(readBytes(target), QByteArray("new content"));
    EXPECT_FALSE(isReadOnly(target));

    writeBytes(source, "newer");
    // The target is left writable by the copy before. This time the read-only attribute is asked
    // for, and it has to reach the copy alone, not the source.
    EXPECT_TRUE(CopyFileOrFolder(source, target, kAttrReadOnly, true));
    EXPECT_EQ(readBytes(target), QByteArray("newer"));
    EXPECT_TRUE(isReadOnly(target));
    EXPECT_FALSE(isReadOnly(source));
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_F(FileOpsTest, ACopyCutShortKeepsTheOldFileInAFileOrAFolderCopy)
{
    const QString source = root() + QStringLiteral("/big.jpg");
    const QString folder = root() + QStringLiteral("/graphics");
    const QString target = folder + QStringLiteral("/ISO-9001.jpg");
    writeBytes(target, "old");
    // A folder copy into root() lands on the same "graphics" folder.
    const QString tree = root() + QStringLiteral("/from/graphics");
    // The first round copies a single file, the second a whole folder; both must keep the old
    // target when the source is cut.
    for (const QString& from : {source, tree + QStringLiteral("/ISO-9001.jpg")}) {
        SCOPED_TRACE(from.toStdString());
        // 48 MiB keep the copy busy long enough for the source to be cut while it runs.
        writeBytes(from, QByteArray(48 * 1024 * 1024, 'j'));
        bool copied = true;
        bool cut = false;
        {
            // In place before the copy starts; stop() then tells whether the cut really happened.
            zavtest::SourceCutter cutter(from, folder);
            copied = from == source ? CopyFileOrFolder(source, target, kAttrNormal, true)
                                    : CopyFileOrFolder(tree, root(), kAttrNormal, true);
            cut = cutter.stop();
        }
        // If the copy was faster than the cut, the checks below would prove nothing, so the test
        // fails here instead.
        ASSERT_TRUE(cut) << "the copy ended before the file was cut";
        EXPECT_FALSE(copied);
        EXPECT_EQ(readBytes(target), QByteArray("old"));
        // Hidden files are listed as well, so a half-written temporary file left beside the target
        // would show.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ISO-9001.jpg")});
        QFile::remove(from);
    }
}

TEST_F(FileOpsTest, CopyOfAFolderCopiesTheTreeAndAnExistingTargetReceivesItByName)
{
    const QString source = root() + QStringLiteral("/Templates");
    writeBytes(source + QStringLiteral("/a.dotx"), "a");
    writeBytes(source + QStringLiteral("/Sub/b.dotx"), "b");
    // A folder without files has to arrive too, which a copy that walks through files alone would
    // miss.
    ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/Empty")));

    const QString fresh = root() + QStringLiteral("/Copy");
    // The target does not exist yet, so it becomes the copy itself: "a.dotx" lies directly in it.
    EXPECT_TRUE(CopyFileOrFolder(source, fresh, kAttrNormal, true));
    EXPECT_EQ(readBytes(fresh + QStringLiteral("/a.dotx")), QByteArray("a"));
    EXPECT_EQ(readBytes(fresh + QStringLiteral("/Sub/b.dotx")), QByteArray("b"));
    EXPECT_TRUE(QFileInfo(fresh + QStringLiteral("/Empty")).isDir());

    const QString existing = root() + QStringLiteral("/Existing");
    ASSERT_TRUE(QDir().mkpath(existing));
    // The target exists, so the tree lands inside it as "Templates" and its files are not mixed
    // into the target.
    EXPECT_TRUE(CopyFileOrFolder(source, existing, kAttrNormal, true));
    EXPECT_EQ(readBytes(existing + QStringLiteral("/Templates/Sub/b.dotx")), QByteArray("b"));
    EXPECT_FALSE(QFileInfo::exists(existing + QStringLiteral("/a.dotx")));

    // A file into an existing folder lands there under its own name.
    EXPECT_TRUE(CopyFileOrFolder(source + QStringLiteral("/a.dotx"), existing, kAttrNormal, true));
    EXPECT_EQ(readBytes(existing + QStringLiteral("/a.dotx")), QByteArray("a"));
}

TEST_F(FileOpsTest, CopyOfAFolderIntoItselfIsRefused)
{
    const QString source = root() + QStringLiteral("/Tree");
    writeBytes(source + QStringLiteral("/Sub/file.txt"), "x");
    // Copying into its own subfolder would have the copy meet its own output as it goes, so it has
    // to be refused before anything is made.
    EXPECT_FALSE(CopyFileOrFolder(source, source + QStringLiteral("/Sub/Copy"), kAttrNormal, true));
    EXPECT_FALSE(CopyFileOrFolder(source, source, kAttrNormal, true));
    int entries = 0;
    for (QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();
         it.next())
        ++entries;
    EXPECT_EQ(entries, 2);  // Sub and Sub/file.txt, nothing added
}

TEST_F(FileOpsTest, DeleteRemovesAWholeTreeForGood)
{
    const QString tree = root() + QStringLiteral("/Gone");
    writeBytes(tree + QStringLiteral("/a/b/c.txt"), "c");
    writeBytes(tree + QStringLiteral("/.hidden"), "h");
    // A read-only file deep in the tree must not stop the deletion.
    ASSERT_TRUE(QFile::setPermissions(tree + QStringLiteral("/a/b/c.txt"), QFileDevice::ReadOwner));

    DeleteFileOrFolder(tree, false);
    EXPECT_FALSE(QFileInfo::exists(tree));
    // The false above means deleted for good, so nothing may turn up in the trash either.
    EXPECT_FALSE(QDir(home() + QStringLiteral("/data/Trash/files")).exists(QStringLiteral("Gone")));

    const QString file = root() + QStringLiteral("/single.txt");
    writeBytes(file, "s");
    DeleteFileOrFolder(file, false);
    EXPECT_FALSE(QFileInfo::exists(file));

    DeleteFileOrFolder(root() + QStringLiteral("/never-there"), false);  // nothing to do, nothing said
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_F(FileOpsTest, DeleteToTheRecycleBinKeepsTheTreeRestorable)
{
    const QString tree = root() + QStringLiteral("/Recycled");
    writeBytes(tree + QStringLiteral("/inner/doc.txt"), "keep me");

    DeleteFileOrFolder(tree, true);
    EXPECT_FALSE(QFileInfo::exists(tree));
    // The desktop trash keeps the content under "files" and a record under "info" with the same
    // name plus ".trashinfo". Restoring needs both, as the record holds the original place.
    const QString trashed = home() + QStringLiteral("/data/Trash/files/Recycled/inner/doc.txt");
    EXPECT_EQ(readBytes(trashed), QByteArray("keep me"));
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/data/Trash/info/Recycled.trashinfo")));
}

}  // namespace
