// A user whom an Administrator makes inactive, or removes, while he is
// logged in writes nothing more: every routine open to every level refuses
// him in words, whatever his level was at the login, and stores nothing.
// Made active again, the same routines store.
#include "core/AccessRights.h"
#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "NewRecords.h"
#include "lists/ReferenceSavers.h"
#include "review/ObjectivesData.h"
#include "risk/RiskImpacts.h"
#include "support/RegisterFixture.h"
#include "surveillance/FindingRecord.h"

#include <functional>
#include <memory>

using namespace zav;

namespace {

struct OpenWrite
{
    const char* what;
    std::function<bool(int round)> run;  // true when the routine says it stored
    QString evidence;                    // a query whose answer changes when it stores
};

class RemovedUserTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addPlaces();
        addUser(1, QStringLiteral("Ann Admin"), QString(), kLevelAdministrator);
        addUser(2, QStringLiteral("Bob Stone"), QString(), kLevelUser);
        insert(QStringLiteral("tblZAV_ImprovementsRegister"),
               {{"SIRID", 1}, {"SIRReference", "IR-1"}, {"SIRDetails", "Stored"}, {"SIRTracking", ""}});
        insert(QStringLiteral("tblRisk_ItemsRegister"),
               {{"ROItemID", 1}, {"ROReference", "RO-1"}, {"RODetails", "Stored"}, {"ROTracking", ""}, {"fLikelihoodID", 2}});
        // Bob logs in as the User he is stored as.
        logIn(2, QStringLiteral("Bob Stone"), kLevelUser);
    }

    // What an Administrator does to Bob's row at his own desk.
    void asAdministrator(const QString& sql)
    {
        const std::unique_ptr<db::Connection> desk = openSecond();
        zavtest::FixtureWrites writes(*desk);
        desk->exec(sql);
    }

    QList<OpenWrite> writes()
    {
        return {
            {"a new request",
             [](int round) {
                 RowAsRead none;
                 return SaveImprovementRequestRow(0, zavtest::NewRequestValues(QStringLiteral("IR-%1").arg(10 + round)), 2, none) > 0;
             },
             QStringLiteral("SELECT COUNT(*) FROM tblZAV_ImprovementsRegister")},
            {"his notes in a request's tracking log",
             [](int round) {
                 RowAsRead read = ReadRowAsRead(QStringLiteral("tblZAV_ImprovementsRegister"), QStringLiteral("SIRID"), 1);
                 return UpdateSIRTracking(1, QStringLiteral("note %1\r\n").arg(round), read);
             },
             QStringLiteral("SELECT SIRTracking FROM tblZAV_ImprovementsRegister WHERE SIRID = 1")},
            {"his notes in a risk's tracking log",
             [](int round) {
                 RowAsRead read = ReadRowAsRead(QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("ROItemID"), 1);
                 return UpdateROTracking(1, QStringLiteral("note %1").arg(round), read);
             },
             QStringLiteral("SELECT ROTracking FROM tblRisk_ItemsRegister WHERE ROItemID = 1")},
            {"a new action",
             [](int) {
                 RowAsRead none;
                 return SaveActionRow(0, zavtest::NewActionValues(), 2, none) > 0;
             },
             QStringLiteral("SELECT COUNT(*) FROM tblZAV_ActionsRegister")},
            {"a new finding",
             [](int) {
                 ADIFindingRecord finding;
                 finding.ADIID = 1;
                 finding.SIRTypeID = 1;
                 finding.FindingDetails = QStringLiteral("Door blocked");
                 RowAsRead none;
                 return SaveADIFinding(finding, none);
             },
             QStringLiteral("SELECT COUNT(*) FROM tblADI_Findings")},
            {"a new objective",
             [](int) {
                 ObjectiveInput in;
                 in.objective = QStringLiteral("Fewer slips");
                 in.systemID = 1;
                 in.targetDate = QDate(2027, 1, 31);
                 RowAsRead none;
                 return SaveObjective(0, in, QStringLiteral("Bob Stone"), none).objectiveID > 0;
             },
             QStringLiteral("SELECT COUNT(*) FROM tblZAV_ObjectivesTargets")},
            {"a likelihood chosen in the register's grid",
             [this](int) {
                 const int shown =
                     value(QStringLiteral("SELECT fLikelihoodID FROM tblRisk_ItemsRegister WHERE ROItemID = 1")).toInt();
                 return UpdateROLikelihood(1, shown, shown == 2 ? 3 : 2);
             },
             QStringLiteral("SELECT fLikelihoodID FROM tblRisk_ItemsRegister WHERE ROItemID = 1")},
            {"a job from the vault's search",
             [](int round) {
                 SaveNRVJob(100 + round, QStringLiteral("J-%1").arg(round), QStringLiteral("Bridge"), QString(), true);
                 return true;
             },
             QStringLiteral("SELECT COUNT(*) FROM tblZAV_Jobs")},
        };
    }
};

TEST_P(RemovedUserTest, AUserMadeInactiveOrRemovedWhileLoggedInWritesNothing)
{
    const QString refusal = QStringLiteral("Zavora|") + RemovedUserRefusal();
    const struct
    {
        const char* how;
        const char* sql;
    } removals[] = {
        {"made inactive", "UPDATE tblZAV_UserAccess SET Active = 0 WHERE UserID = 2"},
        {"removed", "DELETE FROM tblZAV_UserAccess WHERE UserID = 2"},
    };
    int round = 0;
    for (const auto& removal : removals) {
        asAdministrator(QString::fromLatin1(removal.sql));
        for (const OpenWrite& w : writes()) {
            ++round;
            prompt().clear();
            const QString before = value(w.evidence).toString();
            EXPECT_FALSE(w.run(round) && std::string(w.what) != "a job from the vault's search")
                << removal.how << ": " << w.what;
            EXPECT_EQ(value(w.evidence).toString(), before) << removal.how << ": " << w.what << " was stored";
            EXPECT_EQ(boxes(), QStringList{refusal}) << removal.how << ": " << w.what;
        }
    }
    // Active again, every one of them stores, with no box.
    addUser(2, QStringLiteral("Bob Stone"), QString(), kLevelUser);
    for (const OpenWrite& w : writes()) {
        ++round;
        prompt().clear();
        const QString before = value(w.evidence).toString();
        EXPECT_TRUE(w.run(round)) << w.what << ": " << boxes().join(QLatin1Char('\n')).toStdString();
        EXPECT_NE(value(w.evidence).toString(), before) << w.what << " was not stored";
        EXPECT_TRUE(boxes().isEmpty()) << w.what << ": " << boxes().join(QLatin1Char('\n')).toStdString();
    }
}

// Before any login nothing is checked of a user; the level kept since the
// login counts for nothing once the row is inactive, not even an
// Administrator's.
TEST_P(RemovedUserTest, AnInactiveAdministratorIsRefusedTheOpenRoutinesToo)
{
    logIn(1, QStringLiteral("Ann Admin"), kLevelAdministrator);
    asAdministrator(QStringLiteral("UPDATE tblZAV_UserAccess SET Active = 0 WHERE UserID = 1"));
    RowAsRead none;
    EXPECT_EQ(SaveImprovementRequestRow(0, zavtest::NewRequestValues(QStringLiteral("IR-9")), 1, none), 0);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Zavora|") + RemovedUserRefusal()});
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_ImprovementsRegister")), 1);

    prompt().clear();
    gCurrentUser = UserRecord();
    SaveNRVJob(300, QStringLiteral("J-300"), QStringLiteral("Quay"), QString(), true);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_Jobs WHERE ProjectID = 300")), 1) << "before any login";
    EXPECT_TRUE(boxes().isEmpty());
}

// The look at the user's row costs no exchange with the server of its own:
// it rides with the save's first query. Each save costs as many exchanges
// with the user logged in, and checked, as before any login, when nothing
// of a user is checked.
TEST_P(RemovedUserTest, TheCheckOfTheUsersRowCostsNoExchangeOfItsOwn)
{
    if (engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "no server";
    db::Connection& main = conn().raw();
    int round = 0;
    for (const OpenWrite& w : writes()) {
        // As a session that has saved before: the tables' descriptions are
        // known and the statements prepared (on their second run).
        for (int warm = 0; warm < 2; ++warm)
            ASSERT_TRUE(w.run(++round)) << w.what << ": " << boxes().join(QLatin1Char('\n')).toStdString();
        quint64 before = main.roundTrips();
        ASSERT_TRUE(w.run(++round)) << w.what;
        const quint64 checked = main.roundTrips() - before;
        const UserRecord bob = gCurrentUser;
        gCurrentUser = UserRecord();
        before = main.roundTrips();
        ASSERT_TRUE(w.run(++round)) << w.what;
        const quint64 unchecked = main.roundTrips() - before;
        gCurrentUser = bob;
        EXPECT_LE(checked, unchecked) << w.what;
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

ZAV_INSTANTIATE_DB_TEST(RemovedUserTest);

}  // namespace
