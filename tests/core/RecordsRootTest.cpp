// The records root as a fact: the mark an Administrator's start leaves in a
// root set up before it was kept, never in an empty or a dropped share, no
// sibling tree for a name the program would read otherwise, and folders made
// under it that every account of its group can write.
#include "core/RecordsLocation.h"

#include "CoreDbFixture.h"
#include "core/FileOps.h"
#include "support/OsAccounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zav;
using coretest::home;

namespace {

class RecordsRootTest : public coretest::CoreAdminDbTest
{
protected:
    void setRoot(const QString& root) { sql(QStringLiteral("UPDATE tblZAV_Settings SET ZAVRecordsPath = ?"), {root}); }
    static bool marked(const QString& root) { return QFileInfo(root + QLatin1String("/.zavora-records")).isFile(); }
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// A root that holds the program's folders is marked on an Administrator's
// start and keeps working; one that holds none is his to take or leave.
TEST_P(RecordsRootTest, AnAdministratorMarksAnExistingRootAndIsAskedAboutAnEmptyOne)
{
    const QString used = home() + QStringLiteral("/Used Records");
    ASSERT_TRUE(QDir().mkpath(used + QStringLiteral("/Risk Records/RSK-001")));
    setRoot(used);
    InitRecordsLocation(1);
    EXPECT_FALSE(marked(used)) << "only an Administrator leaves the mark";
    EXPECT_NE(RecordsRootFault(), QString());
    InitRecordsLocation(2);
    EXPECT_EQ(boxes().boxCount(), 0);
    EXPECT_TRUE(marked(used));
    EXPECT_EQ(RecordsRootFault(), QString());
    EXPECT_TRUE(QFileInfo(used + QStringLiteral("/IMTE Records")).isDir());

    // An empty folder may be a share's mount point: No leaves it as it is.
    const QString empty = home() + QStringLiteral("/Empty Point");
    ASSERT_TRUE(QDir().mkpath(empty));
    setRoot(empty);
    boxes().clear();
    boxes().queueAnswer(ui::Answer::No);
    InitRecordsLocation(2);
    ASSERT_EQ(boxes().boxCount(), 1);
    EXPECT_EQ(boxes().lastBox().text,
              QStringLiteral("The folder %1 does not hold the Zavora records folders. If it is on a share that is not "
                             "connected, choose No, connect the share and start Zavora again.\r\n\r\nMake the Zavora "
                             "records folders in %1?")
                  .arg(empty));
    EXPECT_EQ(entries(empty), QStringList());
    EXPECT_NE(RecordsRootFault(), QString());

    boxes().clear();
    boxes().queueAnswer(ui::Answer::Yes);
    InitRecordsLocation(2);
    EXPECT_TRUE(marked(empty));
    EXPECT_TRUE(QFileInfo(empty + QStringLiteral("/Risk Records")).isDir());
    EXPECT_EQ(RecordsRootFault(), QString());
}

// A missing root is never made, not even as the first level of a record's
// folder; names the program would read as another folder are refused.
TEST_P(RecordsRootTest, NoRootIsMadeAndNoSiblingTreeForANameReadOtherwise)
{
    const QString gone = home() + QStringLiteral("/mnt/records");
    gRecordsPath = gone + QLatin1Char('/');
    boxes().clear();
    EXPECT_EQ(CreateFolderPath(gone + QStringLiteral("/Risk Records/RSK-001")), QString());
    EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Create Path"));
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/mnt")));

    const QString backslashed = home() + QStringLiteral("/Records\\Share");
    const QByteArray notUtf8 = QFile::encodeName(home()) + "/Records-\xff";
    ASSERT_TRUE(QDir().mkpath(backslashed + QStringLiteral("/Risk Records")));
    ASSERT_EQ(::mkdir(notUtf8.constData(), 0755), 0);
    ASSERT_EQ(::mkdir((notUtf8 + "/Risk Records").constData(), 0755), 0);
    for (const QString& root : {backslashed, QFile::decodeName(notUtf8)}) {
        SCOPED_TRACE(root.toStdString());
        setRoot(root);
        boxes().clear();
        InitRecordsLocation(2);
        EXPECT_FALSE(marked(root));
        const QString fault = RecordsRootFault();
        EXPECT_TRUE(fault.startsWith(QStringLiteral("The name of the Zavora records folder"))) << fault.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Records"))) << "no sibling tree";
    EXPECT_EQ(entries(backslashed), QStringList{QStringLiteral("Risk Records")});
}

// With the root set up as the set-up advises (a group, 2775), a folder one
// account makes under it is one the other account of the group can write,
// whatever the first account's umask.
TEST_P(RecordsRootTest, FoldersMadeUnderTheRootAreWritableByItsGroup)
{
    zavtest::OsGroup team(QStringLiteral("records"));
    ZAV_SKIP_UNLESS_ACCOUNTS(team);
    zavtest::OsAccount first(QStringLiteral("first"), {&team});
    zavtest::OsAccount second(QStringLiteral("second"), {&team});
    ZAV_SKIP_UNLESS_ACCOUNTS(first);
    ZAV_SKIP_UNLESS_ACCOUNTS(second);
    QByteArray top = "/tmp/zavrecords-XXXXXX";
    ASSERT_NE(mkdtemp(top.data()), nullptr);
    ASSERT_EQ(chmod(top.constData(), 0755), 0);
    const QString root = QFile::decodeName(top) + QStringLiteral("/Records");
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_EQ(chown(QFile::encodeName(root).constData(), 0, team.gid()), 0);
    ASSERT_EQ(chmod(QFile::encodeName(root).constData(), 02775), 0);
    ASSERT_TRUE(MarkRecordsRoot(root));
    gRecordsPath = root + QLatin1Char('/');
    const QString record = root + QStringLiteral("/Risk Records/RSK-001/Photos");

    EXPECT_EQ(first.runForked([&] {
        ::umask(022);
        return CreateFolderPath(record).isEmpty() ? 1 : 0;
    }),
              0);
    for (const QString& level : {root + QStringLiteral("/Risk Records"), root + QStringLiteral("/Risk Records/RSK-001"),
                                 record}) {
        struct stat made{};
        ASSERT_EQ(stat(QFile::encodeName(level).constData(), &made), 0);
        EXPECT_EQ(made.st_uid, first.uid());
        EXPECT_EQ(made.st_gid, team.gid()) << level.toStdString();
        EXPECT_EQ(made.st_mode & 07777, 02775u) << level.toStdString();
    }
    const QByteArray photo = QFile::encodeName(record + QStringLiteral("/site.jpg"));
    EXPECT_EQ(second.runForked([&] {
        ::umask(022);
        const int fd = ::open(photo.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const bool wrote = fd >= 0 && ::close(fd) == 0;
        return wrote && !CreateFolderPath(root + QStringLiteral("/Risk Records/RSK-001/Reports")).isEmpty() ? 0 : 1;
    }),
              0) << "the second account writes the first one's folders";
    EXPECT_TRUE(QFileInfo(record + QStringLiteral("/site.jpg")).isFile());
    QDir(QFile::decodeName(top)).removeRecursively();
}

ZAV_INSTANTIATE_DB_TEST(RecordsRootTest);

}  // namespace
