// A routine that shows a box while its permit is held lends nothing to what
// runs while the box waits: the user's other window, storing an
// Administrator's account as a User or a ZAV Officer, is refused as it is
// with no box up, and nothing is stored. After the box the routine goes on
// under its own permit.
#include "NewRecords.h"
#include "core/AccessRights.h"
#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "lists/ReferenceSavers.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "support/GridTyping.h"
#include "support/RegisterFixture.h"
#include "users/SynchNRVUsers.h"
#include "users/UserAccounts.h"

#include <functional>
#include <memory>

using namespace zav;

namespace {

// Boxes as the user sees them: while the first waits, the user's other
// window does `whileShown`; each box is answered with its default button.
class WaitingPrompt : public ui::Prompt
{
public:
    explicit WaitingPrompt(std::function<void()> whileShown) : whileShown_(std::move(whileShown)) {}
    ui::Answer message(const QString& text, ui::Buttons, ui::Icon, const QString& title, ui::DefaultButton) override
    {
        texts_ << title + QLatin1Char('|') + text;
        if (auto run = std::exchange(whileShown_, nullptr))
            run();
        return ui::Answer::OK;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return QString(); }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    ui::SaveFileChoice saveFile(const QString&, const QString&, const QString&, const QString&, int) override
    {
        return {};
    }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    const QStringList& texts() const { return texts_; }

private:
    std::function<void()> whileShown_;
    QStringList texts_;
};

class BoxWaitsTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addPlaces();
        addUser(1, QStringLiteral("Ann Admin"), QString(), kLevelAdministrator);
    }
};

TEST_P(BoxWaitsTest, AnAdministratorsAccountIsRefusedWhileARoutinesBoxWaits)
{
    const struct
    {
        const char* routine;
        int level;  // the logged-in user's, as stored
        std::function<void()> run;
        const char* box;  // the routine's own box, shown under its permit
    } cases[] = {
        {"SynchNRVUsers", kLevelUser, [] { SynchNRVUsers(); }, "ZAV - Synch NRV User List|NRV server '' is invalid."},
        {"SaveLocations", kLevelOfficer,
         [] {
             // Perth is stored already: the new row's name is refused in a box.
             ui::GridModel grid;
             grid.setColumns({ui::GridColumn{QStringLiteral("LocationID"), QString()},
                              ui::GridColumn{QStringLiteral("LocationName"), QString()},
                              ui::GridColumn{QStringLiteral("Active"), QString()}});
             zavtest::AddTypedRows(grid, {QStringLiteral("2\tPerth\t-1"), QStringLiteral("3\tDarwin\t-1"),
                                          QStringLiteral("0\tPerth\t-1")});
             SaveLocations(grid);
         },
         "ZAV - Save Locations|Location Perth already exists."},
    };
    int userID = 10;
    for (const auto& c : cases) {
        ++userID;
        addUser(userID, QStringLiteral("Bob Stone %1").arg(userID), QString(), c.level);
        logIn(userID, QStringLiteral("Bob Stone %1").arg(userID), kLevelAdministrator);
        int stored = 0;
        bool canWrite = true;
        auto waiting = std::make_unique<WaitingPrompt>([&] {
            canWrite = conn().canWrite();
            UserRecord admin;
            admin.UserName = QStringLiteral("Mallory %1").arg(userID);
            admin.NTUserName = QStringLiteral("mallory%1").arg(userID);
            admin.ZAVAccessLevel = kLevelAdministrator;
            stored = NewUserAccount(admin);
        });
        WaitingPrompt& prompt = *waiting;
        std::unique_ptr<ui::Prompt> previous = ui::setPrompt(std::move(waiting));
        c.run();
        const QStringList texts = prompt.texts();
        ui::setPrompt(std::move(previous));

        EXPECT_FALSE(canWrite) << c.routine << ": a scope was open while its box waited";
        EXPECT_EQ(stored, -1) << c.routine;
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE UserName LIKE 'Mallory%'")), 0)
            << c.routine;
        ASSERT_GE(texts.size(), 2) << c.routine;
        EXPECT_EQ(texts[0], QLatin1String(c.box)) << c.routine;
        EXPECT_EQ(texts[1], QStringLiteral("ZAV - New User Account|") + AccessLevelRefusal(kLevelAdministrator))
            << c.routine;
    }
    // With no box up an Administrator stores the account, as the check above
    // would have let him.
    logIn(1, QStringLiteral("Ann Admin"), kLevelAdministrator);
    UserRecord account;
    account.UserName = QStringLiteral("Mallory 0");
    account.NTUserName = QStringLiteral("mallory0");
    EXPECT_GT(NewUserAccount(account), 0) << boxes().join(QLatin1Char('\n')).toStdString();
}

// A refusal met inside a save's transaction (the user's row read along with
// the save's own first read) is told once that transaction has ended: while
// its box waits nothing of the save is open, and another desk stores.
TEST_P(BoxWaitsTest, ARefusalMetInASavesTransactionIsToldAfterIt)
{
    insert(QStringLiteral("tblZAV_ImprovementsRegister"),
           {{"SIRID", 1}, {"SIRReference", "IR-1"}, {"SIRDetails", "Stored"}, {"SIRTracking", ""}});
    addUser(2, QStringLiteral("Bob Stone"), QString(), kLevelUser);
    logIn(2, QStringLiteral("Bob Stone"), kLevelUser);
    {
        const std::unique_ptr<db::Connection> desk = openSecond();
        zavtest::FixtureWrites writes(*desk);
        desk->exec(QStringLiteral("UPDATE tblZAV_UserAccess SET Active = 0 WHERE UserID = 2"));
    }
    const struct
    {
        const char* what;
        std::function<void()> run;
    } saves[] = {
        {"a new request",
         [] {
             RowAsRead none;
             SaveImprovementRequestRow(0, zavtest::NewRequestValues(QStringLiteral("IR-2")), 2, none);
         }},
        {"a new action",
         [] {
             RowAsRead none;
             SaveActionRow(0, zavtest::NewActionValues(), 2, none);
         }},
    };
    int round = 0;
    for (const auto& save : saves) {
        ++round;
        bool inTransaction = true;
        QString otherDesk;
        auto waiting = std::make_unique<WaitingPrompt>([&] {
            inTransaction = conn().raw().inTransaction();
            try {
                const std::unique_ptr<db::Connection> desk = openSecond();
                zavtest::FixtureWrites writes(*desk);
                desk->exec(QStringLiteral("UPDATE tblZAV_ImprovementsRegister SET SIRDetails = ? WHERE SIRID = 1"),
                           {QStringLiteral("Other desk %1").arg(round)});
            } catch (const db::DbError& e) {
                otherDesk = e.description();
            }
        });
        WaitingPrompt& prompt = *waiting;
        std::unique_ptr<ui::Prompt> previous = ui::setPrompt(std::move(waiting));
        save.run();
        const QStringList texts = prompt.texts();
        ui::setPrompt(std::move(previous));

        EXPECT_EQ(texts, QStringList{QStringLiteral("Zavora|") + RemovedUserRefusal()}) << save.what;
        EXPECT_FALSE(inTransaction) << save.what << ": its transaction was open while the box waited";
        EXPECT_TRUE(otherDesk.isEmpty()) << save.what << ": " << otherDesk.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT SIRDetails FROM tblZAV_ImprovementsRegister WHERE SIRID = 1")).toString(),
                  QStringLiteral("Other desk %1").arg(round))
            << save.what;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_ImprovementsRegister")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_ActionsRegister")), 0);
}

ZAV_INSTANTIATE_DB_TEST(BoxWaitsTest);

}  // namespace
