// The first-run set-up wizard, driven through its controls from the start-up
// on a machine that has never run Zavora (ZAV.ini names no database).
#include "SetupFixture.h"
#include "WizardDriver.h"

#include "core/Cipher.h"
#include "core/Connections.h"
#include "platform/config/Stores.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/sys/System.h"
#include "platform/ui/ScriptedPrompt.h"
#include "risk/RiskModule.h"
#include "setup/InstallSetUp.h"
#include "setup/NewDatabase.h"
#include "setup/frmHOJSetUp.h"
#include "core/schema/ZavSchema.h"
#include "users/UserAccounts.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using namespace zav;
using namespace setuptest;

namespace {

const QString kKey = QStringLiteral("SetUpKey42");
// The ini of a machine without a database. Tests also compare the file with it to prove that a
// failed or cancelled set-up wrote nothing.
const QByteArray kNoDatabaseIni = iniText("", QString());

// Runs each test against the engine given as its parameter. A test queues its answers and its
// window driver first and then calls start(), which returns only when the wizard has been finished
// or cancelled.
class SetUpWizardTest : public ::testing::TestWithParam<db::Engine>
{
protected:
    void SetUp() override
    {
        resetState();
        if (isServer()) {
            // A skip returns from SetUp, and the test body is not run. TearDown still is, so it
            // has to cope with lock_ and shared_ being null.
            SETUP_REQUIRE_SERVER();
            // Taken before anything starts the program, so that no other test program uses the
            // database meanwhile and none is left over from an earlier run.
            lock_ = std::make_unique<ZavDatabaseLock>();
            ASSERT_TRUE(lock_->isHeld());
        }
        writeBytes(iniPath(), kNoDatabaseIni);
        shared_ = std::make_unique<SharedFolders>(home());
    }
    void TearDown() override
    {
        // The umask goes back first. The program's state is reset before the lock is released,
        // because releasing it drops the database that state refers to.
        shared_.reset();
        resetState();
        lock_.reset();
    }

    bool isServer() const { return GetParam() == db::Engine::PostgreSQL; }
    // Passed through the same fitting as the program's account name, so that the comparisons also
    // hold for a name the fitting changes.
    QString account() const { return FitAccountName(sys::accountName()); }

    // The start as the program's entry point makes it, with the real wizard.
    bool start(const std::function<int(UserRecord&, const QString&)>& login = LoginUser)
    {
        // Resetting comes first, since the hooks are process-wide too and have to be set on the
        // fresh state. The login can be replaced for databases without a user, and the first
        // windows are only counted, not opened.
        resetState();
        InstallSetUp();
        InstallRiskTypeAccess();
        gStartUpHooks.getUserSettings = login;
        gStartUpHooks.createFirstWindows = [this] { ++windows; };
        return StartProgram();
    }

    QVariant value(const QString& sql)
    {
        return db::scalar(gMainConnection(), sql);
    }

    // Answers message and input boxes from a queue, in the order they come up. The count of boxes
    // and planUsedExactly() then show whether a test met just the questions it expected.
    ui::ScopedScriptedPrompt boxes;
    std::unique_ptr<ZavDatabaseLock> lock_;
    std::unique_ptr<SharedFolders> shared_;
    int windows = 0;
};

TEST_P(SetUpWizardTest, AFirstRunCreatesTheDatabaseAndTheAdministratorLogsIn)
{
    // With a key already stored the wizard has no reason to ask for one, which the check for no
    // boxes below depends on.
    ASSERT_TRUE(config::setInstallationValue(QStringLiteral("CipherKey"), kKey));
    const QString folder = home() + QStringLiteral("/Zavora Data/Main");
    const QString records = home() + QStringLiteral("/Shared/Records");
    // The extension is in capitals on purpose: the checks at the end look for the copy under the
    // fixed name ZAV_Background.png, in lower case.
    const QString picture = makePicture(home() + QStringLiteral("/Pictures/Back.PNG"));
    // An ASSERT inside the driver leaves only the lambda, not the test. This flag is set on its
    // last line, so the test can tell a full run from one that broke off.
    bool driven = false;
    // Queued before start(), which blocks in the wizard's modal loop; the timer runs the driver
    // from inside that loop.
    whenShown<frmHOJSetUp>([&](frmHOJSetUp* w) {
        EXPECT_EQ(w->currentStep(), frmHOJSetUp::StepDatabase);
        EXPECT_EQ(QDir::fromNativeSeparators(text(w, "txtDatabaseFolder")), DefaultDatabaseFolder());
        if (isServer()) {
            choose(w, "optNewServer");
            type(w, "txtServerName", serverEntry());
        } else {
            choose(w, "optNewDatabase");
            type(w, "txtDatabaseFolder", folder);
        }
        click(w, "cmdNext");
        ASSERT_EQ(w->currentStep(), frmHOJSetUp::StepRecords);
        type(w, "txtRecordsFolder", records);
        click(w, "cmdNext");
        ASSERT_EQ(w->currentStep(), frmHOJSetUp::StepAdministrator);
        EXPECT_EQ(text(w, "txtAccountName"), account());
        type(w, "txtAdminName", QStringLiteral("Ada Lovelace"));
        type(w, "txtAdminEmail", QStringLiteral("ada@example.com"));
        click(w, "cmdNext");
        ASSERT_EQ(w->currentStep(), frmHOJSetUp::StepCompany);
        type(w, "txtCompanyName", QStringLiteral("Example Engineering Ltd"));
        type(w, "txtCompanyCode", QStringLiteral("EXE"));
        type(w, "txtOfficeLocation", QStringLiteral("Perth Office"));
        // The space in front and the tab at the end are there to be trimmed: the stored prefix is
        // expected as EXE-IR-%YY%-, with its placeholder left as typed.
        type(w, "txtIRRefPrefix", QStringLiteral(" EXE-IR-%YY%-\t"));
        type(w, "txtRiskRefPrefix", QStringLiteral("EXE-RO-"));
        click(w, "cmdNext");
        ASSERT_EQ(w->currentStep(), frmHOJSetUp::StepPictures);
        type(w, "txtBackgroundPicture", picture);
        click(w, "cmdFinish");
        driven = true;
    });

    ASSERT_TRUE(start());
    ASSERT_TRUE(driven);
    EXPECT_EQ(boxes->boxCount(), 0) << boxes->lastBox().text.toStdString();

    // What the start-up relies on.
    EXPECT_TRUE(gFirstRunAfterSetup);
    EXPECT_EQ(gIsSqlServer, isServer() ? 1 : 0);
    // A folder is kept with a slash at its end, a server entry just as it was typed.
    EXPECT_EQ(gServerName, isServer() ? serverEntry() : folder + QLatin1Char('/'));
    ASSERT_TRUE(gMainConnection().isOpen());
    EXPECT_EQ(gMainConnection().engine(), GetParam());
    // In the file a server entry stands between bars, so host:5432 is written as |host:5432|,
    // while gServerName has it without them. A folder is written as gServerName holds it.
    EXPECT_EQ(readBytes(iniPath()),
              isServer() ? iniText("1", QLatin1Char('|') + serverEntry() + QLatin1Char('|')) : iniText("0", gServerName));
    EXPECT_EQ(windows, 1);
    if (!isServer()) {
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/ZAV.db")).isFile());
    }

    // The first rows' keys count as given.
    expectKeysMarked(gMainConnection());

    // The administrator is logged in.
    EXPECT_EQ(gCurrentUser.UserID, 1);
    EXPECT_EQ(gCurrentUser.UserName, QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(gCurrentUser.NTUserName, account());
    EXPECT_EQ(gCurrentUser.EmailContact, QStringLiteral("ada@example.com"));
    EXPECT_EQ(gCurrentUser.ZAVAccessLevel, kLevelAdministrator);
    EXPECT_EQ(gCipherKey, kKey);
    // Stored enciphered under the installation's key.
    const QString stored = value(QStringLiteral("SELECT NTUserName FROM tblZAV_UserAccess WHERE UserID = 1")).toString();
    // The first check shows that the name is not stored in plain text, the second that the
    // installation's key brings it back.
    EXPECT_NE(stored, account());
    EXPECT_EQ(DecipherText(stored, kKey), account());

    // The new database: its tables, version and what the wizard stored.
    for (const db::TableDef& table : ZavSchema().tables())
        EXPECT_TRUE(gMainConnection().tableExists(table.name)) << table.name.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT DBVersion FROM tblZAV_Settings")).toString(), QStringLiteral("3.2.0"));
    EXPECT_EQ(value(QStringLiteral("SELECT CompanyName FROM tblZAV_Settings")).toString(),
              QStringLiteral("Example Engineering Ltd"));
    EXPECT_EQ(gSettings.CompanyName, QStringLiteral("Example Engineering Ltd"));
    EXPECT_EQ(value(QStringLiteral("SELECT CompanyCode FROM tblZAV_Settings")).toString(), QStringLiteral("EXE"));
    EXPECT_EQ(value(QStringLiteral("SELECT SIRReferencePrefix FROM tblZAV_Settings")).toString(),
              QStringLiteral("EXE-IR-%YY%-"));
    EXPECT_EQ(value(QStringLiteral("SELECT RiskReferencePrefix FROM tblZAV_Settings")).toString(), QStringLiteral("EXE-RO-"));
    // The driver typed nothing for this prefix, so the value here is the one a new database gets
    // by default.
    EXPECT_EQ(value(QStringLiteral("SELECT IHReferencePrefix FROM tblZAV_Settings")).toString(), QStringLiteral("IH-%YY%-"));
    EXPECT_EQ(value(QStringLiteral("SELECT Location FROM tblZAV_OfficeLocations WHERE LocationID = 1")).toString(),
              QStringLiteral("Perth Office"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblZAV_ImprovementsStatus")).toInt(), 5);
    // The administrator is granted the four risk types.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblRisk_UserAccess WHERE fUserID = 1 AND fROTypeID "
                                   "BETWEEN 1 AND 4")).toInt(),
              4);

    // The records root with its module folders, and the picture.
    EXPECT_EQ(gRecordsPath, records + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(records + QStringLiteral("/Risk Records")).isDir());
    EXPECT_TRUE(QFileInfo(records + QStringLiteral("/ZAV Graphics/ZAV_Background.png")).isFile());
    EXPECT_TRUE(QFileInfo(gGraphicFilesPath + QStringLiteral("ZAV_Background.png")).isFile());

    // The next start opens the same database by ZAV.ini, without the wizard.
    int wizards = 0;
    // Simulates a new process on the same home. The hooks have to be set again after the reset,
    // and the wizard is replaced by a counter, so an unwanted call shows up as a number instead of
    // an open window.
    resetState();
    gStartUpHooks.showSetUpWizard = [&] { ++wizards; };
    gStartUpHooks.getUserSettings = LoginUser;
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(wizards, 0);
    EXPECT_FALSE(gFirstRunAfterSetup);
    EXPECT_EQ(gCurrentUser.UserID, 1);
    EXPECT_EQ(gCurrentUser.ZAVAccessLevel, kLevelAdministrator);
    EXPECT_EQ(gMainConnection().engine(), GetParam());
}

// The first try names a place without a database, the second one that exists. The database is made
// with its tables but no users, so a user row afterwards would betray that the wizard had set
// something up.
TEST_P(SetUpWizardTest, AnExistingDatabaseIsOpenedAfterAFailedTryAndNothingIsSetUp)
{
    ASSERT_TRUE(config::setInstallationValue(QStringLiteral("CipherKey"), kKey));
    QString entry;
    if (isServer()) {
        zavtest::FixtureConnection(lock_->admin()).exec(QStringLiteral("CREATE DATABASE zav"));
        db::Connection zav;
        ASSERT_TRUE(zav.open(zavtest::testServer(QStringLiteral("zav"))));
        zavtest::createAsFixture(ZavSchema(), zav);
        entry = serverEntry();
    } else {
        entry = home() + QStringLiteral("/Existing");
        QString why;
        ASSERT_TRUE(CreateLocalDatabase(entry, &why)) << why.toStdString();
    }
    // Filled from inside the driver, as the ini file has to be read between the failed try and the
    // good one; after start() it already names the database.
    QStringList seen;
    whenShown<frmHOJSetUp>([&](frmHOJSetUp* w) {
        choose(w, isServer() ? "optExistingServer" : "optExistingDatabase");
        // Neither place can be opened: port 1 is expected to have no server behind it, and the
        // folder was never made.
        type(w, isServer() ? "txtServerName" : "txtDatabaseFolder",
             isServer() ? QStringLiteral("127.0.0.1:1") : home() + QStringLiteral("/Nowhere"));
        click(w, "cmdNext");
        EXPECT_EQ(w->currentStep(), frmHOJSetUp::StepDatabase);
        EXPECT_TRUE(w->isVisible());
        seen << QString::fromLatin1(readBytes(iniPath()));
        type(w, isServer() ? "txtServerName" : "txtDatabaseFolder", entry);
        click(w, "cmdNext");
    });
    // One answer for the one box of the failed try. The second try has to pass without a box, or
    // the plan would not be used exactly.
    boxes->queueAnswer(ui::Answer::OK);

    // The database has no user for the real login to find, so this one accepts anybody. Its ID of
    // 7 is checked at the end, to show that the start took over the record it filled.
    ASSERT_TRUE(start([](UserRecord& user, const QString&) {
        user.UserID = 7;
        return 7;
    }));
    // Comparing the whole list proves two things: the driver ran once up to this point, and the
    // failed try left the ini file as it was.
    ASSERT_EQ(seen, QStringList{QString::fromLatin1(kNoDatabaseIni)});
    ASSERT_EQ(boxes->boxCount(), 1);
    if (isServer()) {
        EXPECT_EQ(boxes->lastBox().title, QStringLiteral("ZAV - Set-Up"));
        // Only the start is compared, since the text after the bracket is the database driver's
        // own and differs between systems.
        EXPECT_TRUE(boxes->lastBox().text.startsWith(
            QStringLiteral("The Zavora database could not be opened on the server 127.0.0.1:1.\r\n\r\n[")));
    } else {
        // OpenConnection's own box, as the set-up asks for it.
        EXPECT_EQ(boxes->lastBox().title, account());
        EXPECT_TRUE(boxes->lastBox().text.contains(home() + QStringLiteral("/Nowhere/ZAV.db")));
    }
    EXPECT_TRUE(boxes->planUsedExactly());

    EXPECT_FALSE(gFirstRunAfterSetup);
    EXPECT_EQ(gIsSqlServer, isServer() ? 1 : 0);
    EXPECT_EQ(gServerName, isServer() ? entry : entry + QLatin1Char('/'));
    EXPECT_EQ(readBytes(iniPath()),
              isServer() ? iniText("1", QLatin1Char('|') + entry + QLatin1Char('|')) : iniText("0", entry + QLatin1Char('/')));
    EXPECT_EQ(db::scalar(gMainConnection(), QStringLiteral("SELECT COUNT(*) FROM tblZAV_UserAccess")).toInt(), 0);
    EXPECT_EQ(gCurrentUser.UserID, 7);
}

// A records folder only its owner can write (made under the usual umask) is
// questioned, naming the folder and what to do; No stays on the step, a
// folder the group may write passes without a word, Yes takes it anyway.
TEST_P(SetUpWizardTest, ARecordsFolderOnlyItsOwnerCanWriteIsQuestioned)
{
    ASSERT_TRUE(config::setInstallationValue(QStringLiteral("CipherKey"), kKey));
    // Has to go before the umask is set, because its destructor puts the earlier umask back and
    // would undo the 022. The home folder keeps mode 0755, so the records folder is the only thing
    // left to question.
    shared_.reset();
    // A folder made with mode 0777 under this umask ends up as 0755, which its group can read but
    // not write.
    const mode_t umaskBefore = umask(022);
    const QString records = home() + QStringLiteral("/Mine/Records");
    const QByteArray recordsPath = QFile::encodeName(records);
    // In order: No to the first question about the folder, Yes to the second, and Yes to deleting
    // the folders when the wizard is cancelled.
    boxes->queueAnswer(ui::Answer::No).queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::Yes);
    whenShown<frmHOJSetUp>([&](frmHOJSetUp* w) {
        if (isServer()) {
            choose(w, "optNewServer");
            type(w, "txtServerName", serverEntry());
        } else {
            choose(w, "optNewDatabase");
            type(w, "txtDatabaseFolder", home() + QStringLiteral("/Data/Main"));
        }
        click(w, "cmdNext");
        ASSERT_EQ(w->currentStep(), frmHOJSetUp::StepRecords);
        type(w, "txtRecordsFolder", records);
        click(w, "cmdNext");
        EXPECT_EQ(w->currentStep(), frmHOJSetUp::StepRecords) << "No: another folder is to be chosen";
        ASSERT_EQ(boxes->boxCount(), 1);
        const ui::ScriptedPrompt::Box box = boxes->lastBox();
        EXPECT_EQ(box.title, QStringLiteral("ZAV - Set-Up"));
        EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
        // The path fills each %1, so the advice can be copied as it stands. Here the folder itself
        // is the obstacle, and one command line is enough.
        EXPECT_EQ(box.text,
                  QStringLiteral("Other Zavora users will not be able to keep files in the records folder %1:\r\n"
                                 "Only the account that owns the folder %1 can write it.\r\n\r\n"
                                 "Choose a folder that every Zavora user can write, or let a group of all Zavora users "
                                 "write it and every folder above it open, for example:\r\n"
                                 "chgrp <group> \"%1\" && chmod 2775 \"%1\"\r\n\r\nUse this folder anyway?")
                      .arg(QDir::toNativeSeparators(records)));

        // Gives the group write access and sets the set-group-ID bit, as the advice in the box
        // says. The folder's mode is looked at again on each Next, so no further question may
        // come.
        chmod(recordsPath.constData(), 02775);
        click(w, "cmdNext");
        EXPECT_EQ(w->currentStep(), frmHOJSetUp::StepAdministrator);
        EXPECT_EQ(boxes->boxCount(), 1) << "a folder its group may write is not questioned";

        // Going back and taking the group's write access away brings the question again: having
        // passed once does not count for the next time.
        click(w, "cmdBack");
        chmod(recordsPath.constData(), 0755);
        click(w, "cmdNext");
        EXPECT_EQ(w->currentStep(), frmHOJSetUp::StepAdministrator) << "Yes takes it anyway";
        EXPECT_EQ(boxes->boxCount(), 2);
        click(w, "cmdCancel");  // and Yes deletes the folders made
    });
    EXPECT_FALSE(start());
    // The umask belongs to the whole process, so it is put back before the checks and does not
    // reach the tests that follow.
    umask(umaskBefore);
    EXPECT_TRUE(boxes->planUsedExactly());
    EXPECT_FALSE(QFileInfo::exists(records));
}

// A records folder in a home folder only its owner can open is questioned
// before anything is made there, the advice naming that folder too; No
// makes nothing, Yes makes it and leaves the records root's mark in it.
TEST_P(SetUpWizardTest, ARecordsFolderOthersCannotReachIsQuestionedBeforeItIsMade)
{
    ASSERT_TRUE(config::setInstallationValue(QStringLiteral("CipherKey"), kKey));
    const QString records = home() + QStringLiteral("/Home Records");
    // Undoes the 0755 that SetUp gave the home folder. The umask of 002 still holds, so a records
    // folder made here would be writable for the group, and only the way to it is closed.
    ASSERT_EQ(chmod(QFile::encodeName(home()).constData(), 0700), 0);
    // No on the first Next, Yes on the second, and the last Yes for the deletion offered on
    // Cancel.
    boxes->queueAnswer(ui::Answer::No).queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::Yes);
    whenShown<frmHOJSetUp>([&](frmHOJSetUp* w) {
        if (isServer()) {
            choose(w, "optNewServer");
            type(w, "txtServerName", serverEntry());
        } else {
            choose(w, "optNewDatabase");
            type(w, "txtDatabaseFolder", home() + QStringLiteral("/Data/Main"));
        }
        click(w, "cmdNext");
        ASSERT_EQ(w->currentStep(), frmHOJSetUp::StepRecords);
        type(w, "txtRecordsFolder", records);
        click(w, "cmdNext");
        EXPECT_EQ(w->currentStep(), frmHOJSetUp::StepRecords);
        ASSERT_EQ(boxes->boxCount(), 1);
        // %1 is the records folder and %2 the home folder above it. The home folder only has to be
        // passed through, so it gets g+x, while the records folder gets 2775.
        EXPECT_EQ(boxes->lastBox().text,
                  QStringLiteral("Other Zavora users will not be able to keep files in the records folder %1:\r\n"
                                 "Only the account that owns the folder %2 can open it, so no other account reaches "
                                 "the folders in it.\r\n\r\n"
                                 "Choose a folder that every Zavora user can write, or let a group of all Zavora users "
                                 "write it and every folder above it open, for example:\r\n"
                                 "chgrp <group> \"%2\" && chmod g+x \"%2\"\r\n"
                                 "chgrp <group> \"%1\" && chmod 2775 \"%1\"\r\n\r\nUse this folder anyway?")
                      .arg(QDir::toNativeSeparators(records), QDir::toNativeSeparators(home())));
        EXPECT_FALSE(QFileInfo::exists(records)) << "nothing made before the warning";

        click(w, "cmdNext");
        EXPECT_EQ(w->currentStep(), frmHOJSetUp::StepAdministrator) << "Yes takes it anyway";
        EXPECT_EQ(boxes->boxCount(), 2) << "asked once";
        // This mark is written once the folder is accepted. It must not keep the folder from being
        // deleted on Cancel, which the last check of the test shows.
        EXPECT_TRUE(QFileInfo(records + QStringLiteral("/.zavora-records")).isFile());
        click(w, "cmdCancel");  // and Yes deletes the folders made
    });
    EXPECT_FALSE(start());
    chmod(QFile::encodeName(home()).constData(), 0755);
    EXPECT_TRUE(boxes->planUsedExactly());
    EXPECT_FALSE(QFileInfo::exists(records));
}

// Goes through the cancelling twice, once for each answer to the offer. The answer decides only
// about the folders; the database is removed and the ini file stays as it was in both rounds.
TEST_P(SetUpWizardTest, CancelRemovesTheNewDatabaseOffersToDeleteItsFoldersAndEndsTheProgram)
{
    ASSERT_TRUE(config::setInstallationValue(QStringLiteral("CipherKey"), kKey));
    for (const ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
        SCOPED_TRACE(ui::toString(answer).toStdString());
        // Gives each round folders of its own, since those of the No round stay and only folders
        // the set-up itself made are offered for deletion.
        const QString tag = ui::toString(answer);
        const QString dataRoot = home() + QStringLiteral("/Data") + tag;
        const QString recordsRoot = home() + QStringLiteral("/Shared") + tag;
        // Forgets the box of the round before, so that the count of one below holds in both
        // rounds.
        boxes->clear();
        boxes->queueAnswer(answer);
        whenShown<frmHOJSetUp>([&](frmHOJSetUp* w) {
            if (isServer()) {
                choose(w, "optNewServer");
                type(w, "txtServerName", serverEntry());
            } else {
                choose(w, "optNewDatabase");
                type(w, "txtDatabaseFolder", dataRoot + QStringLiteral("/Main"));
            }
            click(w, "cmdNext");
            type(w, "txtRecordsFolder", recordsRoot + QStringLiteral("/Records"));
            click(w, "cmdNext");
            ASSERT_EQ(w->currentStep(), frmHOJSetUp::StepAdministrator);
            // Cancelling from an earlier step than the one reached shows that the set-up still
            // knows what it made on the way, and lists each folder once.
            click(w, "cmdBack");
            EXPECT_EQ(w->currentStep(), frmHOJSetUp::StepRecords);
            click(w, "cmdCancel");
        });

        EXPECT_FALSE(start());
        EXPECT_TRUE(gServerName.isEmpty());
        EXPECT_FALSE(gFirstRunAfterSetup);
        EXPECT_FALSE(gMainConnection().isOpen());
        EXPECT_EQ(readBytes(iniPath()), kNoDatabaseIni);
        ASSERT_EQ(boxes->boxCount(), 1);
        const ui::ScriptedPrompt::Box& box = boxes->lastBox();
        EXPECT_EQ(box.title, QStringLiteral("ZAV - Set-Up"));
        EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
        // Two levels are made for each path, such as the data root and Main in it, but the
        // question names only the topmost new folder. A server set-up makes no data folder and so
        // lists the records root alone.
        const QStringList created = isServer() ? QStringList{recordsRoot} : QStringList{dataRoot, recordsRoot};
        EXPECT_EQ(box.text, QStringLiteral("Do you wish to delete the folders that the set-up created?\r\n\r\n") +
                                created.join(QLatin1String("\r\n")));
        // Both sides are true or false together: after No the folder has to exist, after Yes it
        // has to be gone.
        for (const QString& folder : created)
            EXPECT_EQ(QFileInfo::exists(folder), answer == ui::Answer::No) << folder.toStdString();
        // The database it made is gone either way.
        EXPECT_FALSE(QFileInfo::exists(dataRoot + QStringLiteral("/Main/ZAV.db")));
        if (isServer()) {
            EXPECT_FALSE(lock_->zavExists());
        }
    }
}

ZAV_INSTANTIATE_DB_TEST(SetUpWizardTest);

// Follows the right to drop through its life: refused for a database made elsewhere, given by
// building one here, used up by the first drop, and refused again for a new database of the same
// name.
TEST(DropServerDatabase, OnlyTheDatabaseThisSetUpMadeIsRemovedButForAnAdministrator)
{
    resetState();
    SETUP_REQUIRE_SERVER();
    ZavDatabaseLock lock;
    ASSERT_TRUE(lock.isHeld());
    ui::ScopedScriptedPrompt boxes;
    // A "zav" another desk made: nobody is logged in here, and this run made none.
    zavtest::FixtureConnection(lock.admin()).exec(QStringLiteral("CREATE DATABASE zav"));
    QString why;
    // The refusal has to come with its reason and leave the database in place, so both are checked
    // along with the result.
    EXPECT_FALSE(DropServerDatabase(serverEntry(), &why));
    EXPECT_EQ(why, QStringLiteral("Only an Administrator can remove a Zavora database from the server, but for the "
                                  "one this set-up has just made."));
    EXPECT_TRUE(lock.zavExists());
    lock.dropZav();
    // The one this run builds and names may be removed again, once.
    {
        // The calls go in this order: create() builds, giveFinalName() turns the result into
        // "zav", and finish() lets the database outlive this object, which ends with the block.
        NewServerDatabase made;
        ASSERT_TRUE(made.create(serverEntry(), &why)) << why.toStdString();
        ASSERT_TRUE(made.giveFinalName(&why)) << why.toStdString();
        made.finish();
    }
    ASSERT_TRUE(lock.zavExists());
    EXPECT_TRUE(DropServerDatabase(serverEntry(), &why)) << why.toStdString();
    EXPECT_FALSE(lock.zavExists());
    zavtest::FixtureConnection(lock.admin()).exec(QStringLiteral("CREATE DATABASE zav"));
    // Same server and same name as the drop that worked, but this database was not built by the
    // set-up, and the earlier right does not carry over to it.
    EXPECT_FALSE(DropServerDatabase(serverEntry(), &why));
    EXPECT_TRUE(lock.zavExists());
    resetState();
}

TEST(SetUpWizard, AMissingCipherKeyIsAskedForBeforeTheAdministratorIsStored)
{
    resetState();
    // Lets the records folder pass without the question about who can write it, which would take
    // an answer out of the queue below.
    SharedFolders shared(home());
    ui::ScopedScriptedPrompt boxes;
    writeBytes(iniPath(), kNoDatabaseIni);
    // The test means something only if the installation has no key yet.
    ASSERT_TRUE(config::installationValue(QStringLiteral("CipherKey")).isEmpty());
    const QString typedKey = QStringLiteral("Typed Key 7");
    // The first Finish uses two of these, the cancelled key box and the OK to the message after
    // it. The second Finish gets the typed key, which makes three boxes in all.
    boxes->queueCancel().queueAnswer(ui::Answer::OK).queueText(typedKey);
    whenShown<frmHOJSetUp>([&](frmHOJSetUp* w) {
        // No option is chosen here; the test relies on the wizard starting out with a new local
        // database.
        type(w, "txtDatabaseFolder", home() + QStringLiteral("/Db"));
        click(w, "cmdNext");
        type(w, "txtRecordsFolder", home() + QStringLiteral("/Records"));
        click(w, "cmdNext");
        // Leaves the administrator step with what the wizard proposes, so the account stored is
        // the one running the test.
        click(w, "cmdNext");
        type(w, "txtCompanyName", QStringLiteral("Keyless Ltd"));
        click(w, "cmdNext");
        click(w, "cmdFinish");  // the key box cancelled: nothing stored
        EXPECT_EQ(w->currentStep(), frmHOJSetUp::StepPictures);
        EXPECT_EQ(db::scalar(gMainConnection(), QStringLiteral("SELECT COUNT(*) FROM tblZAV_UserAccess")).toInt(), 0);
        click(w, "cmdFinish");
    });
    // The fixture's start() is not available to a plain TEST, so the hooks are set by hand, on the
    // state reset at the top.
    InstallSetUp();
    gStartUpHooks.getUserSettings = LoginUser;
    ASSERT_TRUE(StartProgram());

    ASSERT_EQ(boxes->boxCount(), 3);
    EXPECT_EQ(boxes->boxes().at(0).kind, ui::ScriptedPrompt::Kind::Input);
    EXPECT_EQ(boxes->boxes().at(1).text, QStringLiteral("The set-up cannot go on without a cipher key."));
    EXPECT_TRUE(boxes->planUsedExactly());
    EXPECT_EQ(config::installationValue(QStringLiteral("CipherKey")), typedKey);
    EXPECT_EQ(gCipherKey, typedKey);
    EXPECT_EQ(gCurrentUser.UserID, 1);
    // Deciphering with the typed key shows that the administrator was stored under it, not under
    // an empty key.
    EXPECT_EQ(DecipherText(db::scalar(gMainConnection(), QStringLiteral("SELECT NTUserName FROM tblZAV_UserAccess")).toString(),
                           typedKey),
              gWindowsUserName);
    resetState();
}

}  // namespace
