// Changes that a rule over several users' rows limits, made by two or more
// desks at the same moment, each in a process of its own: the rule holds
// whoever stores first, and each desk refused is told so in words.
#include "support/RegisterFixture.h"
#include "WriterProcesses.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kTrials = 6;

// What an engine says of itself; a refusal shows the program's words.
const char* const kEngineTexts[] = {"database is locked", "SQLITE_", "deadlock detected", "could not serialize",
                                    "ERROR:  ", "Error ("};

class ConcurrentUserRulesTest : public zavtest::RegisterTest
{
protected:
    // The lines of each writer, started together with its arguments.
    std::vector<QStringList> runTogether(const std::vector<QStringList>& arguments)
    {
        return zavtest::RunWriters(
            zavtest::WriterDatabaseArgument(params()), int(arguments.size()),
            [&](int w) { return arguments[size_t(w - 1)]; }, true);
    }

    // Counts the stored and refused outcomes; every refusal in words.
    void tally(const std::vector<QStringList>& lines, int& stored, int& refused)
    {
        for (const QStringList& writer : lines) {
            ASSERT_EQ(writer.size(), 1) << writer.join(QLatin1Char('|')).toStdString();
            const QString& line = writer.first();
            if (line == QLatin1String("stored")) {
                ++stored;
                continue;
            }
            ASSERT_TRUE(line.startsWith(QLatin1String("refused "))) << line.toStdString();
            EXPECT_GT(line.size(), 20) << "refused without words: " << line.toStdString();
            for (const char* text : kEngineTexts)
                EXPECT_FALSE(line.contains(QLatin1String(text))) << line.toStdString();
            ++refused;
        }
    }
};

ZAV_INSTANTIATE_DB_TEST(ConcurrentUserRulesTest);

TEST_P(ConcurrentUserRulesTest, TwoAdministratorsTakingEachOthersLevelAtOnceLeaveOneAndTheOtherIsRefused)
{
    addUser(1, QStringLiteral("Ada Admin"), QString(), zav::kLevelAdministrator);
    addUser(2, QStringLiteral("Bea Admin"), QString(), zav::kLevelAdministrator);
    addUser(3, QStringLiteral("Cy User"), QString(), zav::kLevelUser);
    const QString one = QStringLiteral("1"), two = QStringLiteral("2");
    struct Case
    {
        const char* name;
        std::vector<QStringList> writers;
    };
    const Case cases[] = {
        {"each demotes the other",
         {{QStringLiteral("level"), one, two, QStringLiteral("0")}, {QStringLiteral("level"), two, one, QStringLiteral("1")}}},
        {"each makes the other inactive", {{QStringLiteral("inactive"), one, two}, {QStringLiteral("inactive"), two, one}}},
        {"one demotes, the other makes inactive",
         {{QStringLiteral("level"), one, two, QStringLiteral("0")}, {QStringLiteral("inactive"), two, one}}},
    };
    for (const Case& c : cases) {
        for (int trial = 0; trial < kTrials; ++trial) {
            SCOPED_TRACE(std::string(c.name) + ", trial " + std::to_string(trial));
            conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = 2, Active = 1 WHERE UserID IN (1, 2)"));
            int stored = 0, refused = 0;
            tally(runTogether(c.writers), stored, refused);
            EXPECT_EQ(stored + refused, 2);
            EXPECT_LE(stored, 1);
            EXPECT_GE(refused, 1);
            // Never none left, and the refused change left nothing of itself.
            EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE ZAVAccessLevel = 2 AND Active <> 0")),
                      2 - stored);
        }
    }
}

TEST_P(ConcurrentUserRulesTest, DesksStoringTheFirstAdministratorAtOnceStoreOne)
{
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess"));
        int stored = 0, refused = 0;
        tally(runTogether(std::vector<QStringList>(3, QStringList{QStringLiteral("first")})), stored, refused);
        EXPECT_EQ(stored + refused, 3);
        EXPECT_EQ(stored, 1);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE ZAVAccessLevel = 2")), 1);
    }
}

}  // namespace
