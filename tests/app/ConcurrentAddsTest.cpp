// Several processes adding equipment items, documents and users to one
// database at once, each through the register's own routine: every add is
// made (one the database turned away as busy after waiting its time is told
// so in words and made again), each row keeps its own key, and nothing is
// lost or stored twice.
#include "support/RegisterFixture.h"
#include "WriterProcesses.h"

#include "core/Cipher.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The expected totals are products of these three: 8 writers with 200 items and 200 documents each
// make 1600 rows in either register.
constexpr int kWriters = 8;
constexpr int kItemsEach = 200;
constexpr int kDocumentsEach = 200;

// Seeds one item type, one document type and one Administrator, then starts the writer processes
// on the same database that conn() uses, so the test can read back what they stored.
class ConcurrentAddsTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked for here before the rows below are inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Users are added by an Administrator.
        addUser(1, QStringLiteral("Olga Officer"), QStringLiteral("olga@example.com"), zav::kLevelAdministrator);
        insert(QStringLiteral("tblIMTE_ItemTypes"), {{"ItemTypeID", 1},
                                                     {"ItemTypeName", QStringLiteral("Gauge")},
                                                     {"RecommendedInterval", 365},
                                                     {"Category", QStringLiteral("A")},
                                                     {"fServiceTypeRequired", 3},
                                                     {"Active", 1}});
        insert(QStringLiteral("tblZAV_DocInfoTypes"), {{"DocTypeID", 7},
                                                       {"DocType", QStringLiteral("Procedure")},
                                                       {"Active", 1},
                                                       {"OpenAsPDF", 0},
                                                       {"ReviewIntervalMonths", 12}});
        // The test counts these tables whole, so a row left from elsewhere would break the totals
        // of 1600.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_DocInfoRegisterVersions"));
        conn().exec(QStringLiteral("DELETE FROM tblZAV_DocInfoRegisterVariants"));
        conn().exec(QStringLiteral("DELETE FROM tblZAV_DocInfoRegister"));
    }

    // Runs the writers at once; the lines each printed.
    std::vector<QStringList> runWriters(int items, int documents)
    {
        // Every writer gets the same three arguments, whatever its number; the last, "1", is the
        // one user each adds, which comes back as the closing 1 of its "added" line.
        return zavtest::RunWriters(zavtest::WriterDatabaseArgument(params()), kWriters, [&](int) {
            return QStringList{QString::number(items), QString::number(documents), QStringLiteral("1")};
        });
    }
};

ZAV_INSTANTIATE_DB_TEST(ConcurrentAddsTest);

TEST_P(ConcurrentAddsTest, EightWritersAddItemsDocumentsAndUsersEachOnceWithEveryBusyRefusalInWords)
{
    const std::vector<QStringList> lines = runWriters(kItemsEach, kDocumentsEach);
    // Key to identifier and key to document code, as the writers reported them; the stored rows
    // are compared with these further down.
    QHash<int, QString> items, documents;
    QSet<int> users;
    // What an engine says of itself; a refusal shows the program's words.
    const char* const engineTexts[] = {"database is locked", "SQLITE_", "deadlock detected", "could not serialize",
                                       "ERROR:  "};
    for (size_t w = 0; w < lines.size(); ++w) {
        for (const QString& line : lines[w]) {
            const QStringList part = line.split(QLatin1Char(' '));
            // Only "busy" lines are tolerated, because the add is made again afterwards; a
            // "refused" line would mean an add given up.
            EXPECT_FALSE(line.startsWith(QLatin1String("refused"))) << line.toStdString();
            if (line.startsWith(QLatin1String("busy "))) {
                EXPECT_TRUE(line.contains(
                    QLatin1String("The database is busy with another user's work. Please wait a moment and try again.")))
                    << line.toStdString();
                for (const char* text : engineTexts)
                    EXPECT_FALSE(line.contains(QLatin1String(text))) << line.toStdString();
            }
            // Asked of every line, not just the busy ones: these are PostgreSQL's and SQLite's
            // words for a key collision.
            EXPECT_FALSE(line.contains(QLatin1String("duplicate key")) || line.contains(QLatin1String("UNIQUE")))
                << line.toStdString();
            if (part.size() == 3 && part[0] == QLatin1String("item")) {
                // This has to come before the insert, which would replace the earlier entry and
                // hide the clash.
                EXPECT_FALSE(items.contains(part[1].toInt())) << "key given twice: " << line.toStdString();
                items.insert(part[1].toInt(), part[2]);
            } else if (part.size() == 3 && part[0] == QLatin1String("document")) {
                EXPECT_FALSE(documents.contains(part[1].toInt())) << "key given twice: " << line.toStdString();
                documents.insert(part[1].toInt(), part[2]);
            } else if (part.size() == 3 && part[0] == QLatin1String("user")) {
                // A repeated user key is not reported here, but it leaves the set smaller than 8
                // and fails the size check after the loop.
                users.insert(part[1].toInt());
            }
        }
        // last() needs a non-empty list, so a writer that printed nothing ends the test here.
        ASSERT_FALSE(lines[w].isEmpty());
        EXPECT_EQ(lines[w].last(), QStringLiteral("added %1 %2 1").arg(kItemsEach).arg(kDocumentsEach))
            << "writer " << w + 1;
    }
    // These count distinct keys over all writers together, so a key given to two of them also
    // shows as a total below 1600.
    EXPECT_EQ(items.size(), kWriters * kItemsEach);
    EXPECT_EQ(documents.size(), kWriters * kDocumentsEach);
    EXPECT_EQ(users.size(), kWriters);

    // Each key holds the row its writer was told it holds.
    zav::db::Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT ItemID, ItemIdentifier FROM tblIMTE_ItemsRegister"));
    // With the row count equal to the number of reported keys, and each row matched to its
    // reported identifier below, neither a lost row nor an unreported one can pass.
    EXPECT_EQ(rs.recordCount(), kWriters * kItemsEach);
    for (; !rs.eof(); rs.moveNext())
        EXPECT_EQ(rs.text("ItemIdentifier"), items.value(rs.value("ItemID").toInt())) << rs.text("ItemID").toStdString();
    rs.open(conn(), QStringLiteral("SELECT CatalogueID, DocCode FROM tblZAV_DocInfoRegister"));
    EXPECT_EQ(rs.recordCount(), kWriters * kDocumentsEach);
    for (; !rs.eof(); rs.moveNext())
        EXPECT_EQ(rs.text("DocCode"), documents.value(rs.value("CatalogueID").toInt())) << rs.text("CatalogueID").toStdString();
    // Every document has its variant and its first version.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_DocInfoRegisterVariants WHERE VariantLevel = 1")),
              kWriters * kDocumentsEach);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_DocInfoRegisterVersions WHERE VersionLevel = 'A'")),
              kWriters * kDocumentsEach);
    // The extra one is the Administrator added in SetUp: 8 + 1 = 9.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess")), kWriters + 1);
}

}  // namespace
