// A new document is stored with its file or not at all: saved by a second,
// ordinary OS account (root would write any folder), a documents folder he
// cannot write stores no row and says which folder; one he may write gets
// both, the file recorded on the version row.
#include "DocumentsFixture.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "documents/DocDetailsSave.h"
#include "documents/DocumentRecord.h"
#include "documents/DocumentRegister.h"
#include "documents/OfficeDocuments.h"
#include "documents/VersionFile.h"
#include "platform/sys/Folders.h"
#include "support/OsAccounts.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace documentstest {

using namespace zav;

namespace {

// This process with the account's rights, real and effective, until the end
// of the scope; the database connections stay as they are.
class AsAccount
{
public:
    AsAccount(const zavtest::OsAccount& account, gid_t team) : groups_(size_t(::getgroups(0, nullptr)))
    {
        ::getgroups(int(groups_.size()), groups_.data());
        const gid_t own[] = {account.gid(), team};
        ok_ = ::setgroups(2, own) == 0 && ::setresgid(account.gid(), account.gid(), gid_t(-1)) == 0
              && ::setresuid(account.uid(), account.uid(), uid_t(-1)) == 0;
    }
    ~AsAccount()
    {
        [[maybe_unused]] const int back = ::setresuid(0, 0, 0) + ::setresgid(0, 0, 0)
                                          + ::setgroups(groups_.size(), groups_.data());
    }
    bool ok() const { return ok_; }

private:
    std::vector<gid_t> groups_;
    bool ok_ = false;
};

void chmodPath(const QString& path, mode_t mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode);
}

class NewDocumentFileTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DetectOfficeVersions();
        sys::setProgramDataFolder(QStringLiteral(ZAV_BUILD_DATA_DIR));
        // The records root, marked as the set-up leaves it; its documents folder root's alone.
        root_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/zavrecords-XXXXXX"));
        useRecordsRoot(root_->path());
        gDocInfoRecordsPath = gRecordsPath + QStringLiteral("Documented Information/");
        ASSERT_TRUE(QDir().mkpath(gDocInfoRecordsPath + QStringLiteral("Folder 1")));
    }

    // Olga saves a new Word document as the second account.
    bool saveAs(const zavtest::OsAccount& account, gid_t team, QString& failure)
    {
        ClearCurrentDocument();
        DocumentRecord d = gCurrentDocument;
        d.CategoryID = 1;
        d.ZAVSystemID = 2;
        d.Number = QStringLiteral("QMS-PR-0101");
        d.Title = QStringLiteral("Control of records");
        NewVersionFile file({.option = kSourceNewOffice, .officeKind = QStringLiteral("Word")}, nullptr);
        EXPECT_TRUE(file.prepare()) << boxes().join(QLatin1Char('\n')).toStdString();
        QString history;
        const AsAccount as(account, team);
        EXPECT_TRUE(as.ok());
        const bool stored = AddDocumentRows(d, kNewDocument, QString(), history, failure, &file);
        if (stored)
            stored_ = d;
        return stored;
    }

    void TearDown() override
    {
        sys::setProgramDataFolder(QString());
        DocumentsTest::TearDown();
    }

    int documents() { return count(QStringLiteral("SELECT * FROM tblZAV_DocInfoRegister")); }
    int versions() { return count(QStringLiteral("SELECT * FROM tblZAV_DocInfoRegisterVersions")); }
    QStringList filesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    std::unique_ptr<QTemporaryDir> root_;
    DocumentRecord stored_;
};

TEST_P(NewDocumentFileTest, AFolderTheAccountCannotWriteStoresNothingAndIsNamedAndAWritableOneStoresBoth)
{
    zavtest::OsGroup team(QStringLiteral("zavteam"));
    ZAV_SKIP_UNLESS_ACCOUNTS(team);
    zavtest::OsAccount second(QStringLiteral("second"), {&team});
    ZAV_SKIP_UNLESS_ACCOUNTS(second);
    // The folders down to the records and the database are his to pass; the
    // database's file and its folder his to write.
    const QString folder = gDocInfoRecordsPath + QStringLiteral("Folder 1");
    const auto passable = [](const QString& from, const QString& top) {
        for (QDir dir(from); dir.path().startsWith(top); dir.cdUp())
            chmodPath(dir.path(), 0755);
    };
    passable(folder, root_->path());
    if (engine() == db::Engine::SQLite) {
        const QString file = gMainConnection().params().sqliteFile;
        passable(QFileInfo(file).path(), zavtest::currentHome().path());
        chmodPath(QFileInfo(file).path(), 0777);
        for (const QString& part : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm"),
                                    file + QStringLiteral("-journal")})
            if (QFileInfo::exists(part))
                chmodPath(part, 0666);
    }
    const int documentsBefore = documents();
    const int versionsBefore = versions();

    // The documents' folder is root's alone.
    QString failure;
    EXPECT_FALSE(saveAs(second, team.gid(), failure));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Nothing was stored: the file of the new Version could not be put "
                                                  "in the folder %1.")
                                       .arg(folder)))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(folder)) << failure.toStdString();
    EXPECT_EQ(documents(), documentsBefore);
    EXPECT_EQ(versions(), versionsBefore);
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(QLatin1Char(' ')).toStdString();

    // Writable by the team, as the program makes its folders: both stored.
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, team.gid()), 0);
    chmodPath(folder, 02775);
    failure.clear();
    ASSERT_TRUE(saveAs(second, team.gid(), failure)) << failure.toStdString();
    EXPECT_EQ(documents(), documentsBefore + 1);
    EXPECT_EQ(versions(), versionsBefore + 1);
    const QString made = VersionFileBase(stored_) + QStringLiteral(".docx");
    ASSERT_TRUE(QFileInfo(made).isFile()) << made.toStdString();
    EXPECT_EQ(QFileInfo(made).ownerId(), second.uid());
    EXPECT_EQ(filesIn(folder), QStringList{QFileInfo(made).fileName()}) << "no temporary file left beside it";
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QStringLiteral("FileType"),
                    QStringLiteral("fCatalogueID = ?"), {stored_.CatalogueID})
                  .toString(),
              QStringLiteral(".docx"));
}

}  // namespace

ZAV_INSTANTIATE_DB_TEST(NewDocumentFileTest);

}  // namespace documentstest
