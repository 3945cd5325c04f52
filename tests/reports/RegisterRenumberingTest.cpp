// The renumbering of the four registers' references on both engines: the
// worked references (years, undated rows first, each register counting
// from 1 within each year, the year 2000, five-digit counters past 32,767 rows), and a
// failure half-way that leaves every reference as it was.
#include "support/RegisterFixture.h"

#include "platform/db/Transaction.h"
#include "reports/RegisterRenumbering.h"

#include <gtest/gtest.h>

using namespace zav::reports;

namespace {

// Inserts rows into four register tables, runs the renumbering over them and compares the
// references read back. A small descriptor names a table with its key, reference and date columns,
// so one set of insert and read helpers serves all the registers. The fixture first logs in an
// administrator; a test then adds rows with old references, renumbers on the same connection and
// reads the result by key. Message boxes, exchanges and the transaction state are checked along
// with the rows.
struct Register
{
    const char* table;
    const char* key;
    const char* reference;
    const char* date;
};

const Register kIncidents{"tblHSE_IncidentsHazardsRegister", "IHID", "IHReference", "DateReported"};
const Register kRequests{"tblZAV_ImprovementsRegister", "SIRID", "SIRReference", "DateRaised"};
const Register kRisks{"tblRisk_ItemsRegister", "ROItemID", "ROReference", "DateRaised"};
const Register kActivities{"tblADI_Register", "ADIID", "ADIReference", "PlannedStart"};

class RegisterRenumberingTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it has to
        // be checked here before the user is added.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The main window offers the renumbering to an Administrator.
        addUser(9, QStringLiteral("Ada Admin"), QString(), zav::kLevelAdministrator);
        logIn(9, QStringLiteral("Ada Admin"), zav::kLevelAdministrator);
    }

    // Gives the row the reference OLD-<id>, which shows later whether it was rewritten: an
    // untouched row 2 still reads OLD-2. A null date makes an undated row.
    void add(const Register& r, int id, const QVariant& date)
    {
        insert(QLatin1String(r.table), {{QLatin1String(r.key), id},
                                        {QLatin1String(r.reference), QStringLiteral("OLD-%1").arg(id)},
                                        {QLatin1String(r.date), date}});
    }

    // The references by key.
    QMap<int, QString> references(const Register& r)
    {
        QMap<int, QString> out;
        const zav::db::RowSet rows = conn().select(
            QStringLiteral("SELECT %1, %2 FROM %3").arg(QLatin1String(r.key), QLatin1String(r.reference), QLatin1String(r.table)));
        // The cells lie in one flat list, two to a row: row 3 has its key in cell 6 and its
        // reference in cell 7.
        for (qsizetype i = 0; i < rows.rowCount(); ++i)
            out.insert(rows.cells[size_t(i * 2)].toInt(), rows.cells[size_t(i * 2 + 1)].toString());
        return out;
    }

    // Only the key can be bound as a parameter; table and column names have to be put into the
    // statement's text.
    QString reference(const Register& r, int id)
    {
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(QLatin1String(r.reference), QLatin1String(r.table), QLatin1String(r.key)),
                     {id})
            .toString();
    }
};

TEST_P(RegisterRenumberingTest, TheWorkedReferences)
{
    // Incidents: two undated, three dated over two years.
    add(kIncidents, 1, QStringLiteral("2020-01-02"));
    add(kIncidents, 2, QStringLiteral("2019-07-15"));
    add(kIncidents, 3, QStringLiteral("2019-03-01"));
    // A null variant and a null string both stand for no date. The two rows are numbered together,
    // in the order of their keys.
    add(kIncidents, 4, QVariant());
    add(kIncidents, 5, QString());
    // Requests: the undated one is the register's first of no year.
    add(kRequests, 1, QStringLiteral("2019-03-01"));
    add(kRequests, 2, QVariant());
    // Shares its date with request 1, so the key decides: request 1 gets 190001 and request 3 gets
    // 190002.
    add(kRequests, 3, QStringLiteral("2019-03-01"));
    add(kRequests, 4, QStringLiteral("2005-06-30"));
    // No risks. 2100 reads "00" as 2000 does.
    add(kActivities, 7, QStringLiteral("2000-02-01"));
    add(kActivities, 8, QVariant());
    add(kActivities, 9, QStringLiteral("2100-05-05"));
    ASSERT_TRUE(RenumberRegisterReferences(conn()));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    // A dated reference is the prefix, two digits of the year and a counter of at least four
    // digits; an undated one has no year digits. Row 3 comes before row 2 because March precedes
    // July: the date is compared before the key.
    const QMap<int, QString> incidents{{4, "ORX-AIH-0001"},
                                       {5, "ORX-AIH-0002"},
                                       {3, "ORX-AIH-190001"},
                                       {2, "ORX-AIH-190002"},
                                       {1, "ORX-AIH-200001"}};
    EXPECT_EQ(references(kIncidents), incidents);
    const QMap<int, QString> requests{
        {2, "ORX-SIR-0001"}, {4, "ORX-SIR-050001"}, {1, "ORX-SIR-190001"}, {3, "ORX-SIR-190002"}};
    EXPECT_EQ(references(kRequests), requests);
    // 2000 and 2100 share the digits 00, so they share one counter. Counting 2100 from 1 again
    // would give row 9 the reference of row 7.
    const QMap<int, QString> activities{{8, "ORX-ADI-0001"}, {7, "ORX-ADI-000001"}, {9, "ORX-ADI-000002"}};
    EXPECT_EQ(references(kActivities), activities);
}

// The references are written along: renumbering 3 or 300 rows a register
// costs the same exchanges.
TEST_P(RegisterRenumberingTest, RenumberingManyRowsCostsTheExchangesOfAFew)
{
    zav::db::Connection& main = conn();
    std::vector<quint64> exchanges;
    int added = 0;
    // The registers grow to these sizes: the second pass adds no row, the third one, the last 270.
    // The first two passes only warm up.
    for (const int n : {3, 3, 4, 30, 300}) {
        SCOPED_TRACE(n);
        for (const Register* r : {&kIncidents, &kRequests}) {
            // The dates run at most 299 days past 1 January 2019, so all rows stay in that year
            // and get references starting with 19.
            for (int id = added + 1; id <= n; ++id)
                add(*r, id, QDate(2019, 1, 1).addDays(id % 300));
            // Without the clearing, the references of the pass before would satisfy the counts
            // below even if this pass wrote nothing.
            conn().exec(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(QLatin1String(r->table), QLatin1String(r->reference)));
        }
        // Raised only after both registers are filled, since both take the same range of new keys.
        added = std::max(added, n);
        // Taken after the inserts, so that only the renumbering's own exchanges are counted.
        const quint64 before = main.roundTrips();
        ASSERT_TRUE(RenumberRegisterReferences(conn()));
        exchanges.push_back(main.roundTrips() - before);
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_ImprovementsRegister WHERE SIRReference LIKE 'ORX-SIR-19%'")), n);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblHSE_IncidentsHazardsRegister WHERE IHReference LIKE 'ORX-AIH-19%'")), n);
        EXPECT_FALSE(main.inTransaction());
    }
    // The first two made the statements known: a text is prepared on its
    // second run.
    exchanges.erase(exchanges.begin(), exchanges.begin() + 2);
    // The level looked up; per register its rows read, its year held, its
    // rows read again; the writes with the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 13);
}

TEST_P(RegisterRenumberingTest, ReferencesOfTheNewSeriesAlreadyHeldChangeHands)
{
    // References are unique: each row's new one is another row's old one.
    const QStringList held{QStringLiteral("ORX-RO-190003"), QStringLiteral("orx-ro-190001"),
                           QStringLiteral("ORX-RO-190002")};
    for (int id = 1; id <= 3; ++id)
        insert(QLatin1String(kRisks.table), {{QLatin1String(kRisks.key), id},
                                             {QLatin1String(kRisks.reference), held.at(id - 1)},
                                             {QLatin1String(kRisks.date), QStringLiteral("2019-01-0%1").arg(id)}});
    ASSERT_TRUE(RenumberRegisterReferences(conn()));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    const QMap<int, QString> risks{{1, "ORX-RO-190001"}, {2, "ORX-RO-190002"}, {3, "ORX-RO-190003"}};
    EXPECT_EQ(references(kRisks), risks);
}

TEST_P(RegisterRenumberingTest, AYearPast32767RowsCountsOnInFiveDigits)
{
    zav::db::Transaction fill(conn());
    // 66 blocks of 500 give the keys 1 to 33000, just past 32,767, the largest signed 16-bit
    // number.
    for (int block = 0; block < 66; ++block) {
        QStringList values;
        for (int i = 1; i <= 500; ++i) {
            const int id = block * 500 + i;
            // The month is 1 + id % 12, so key 12 falls in January, key 1 in February and key 11
            // in December; 2,750 rows share each date.
            values << QStringLiteral("(%1, 'OLD-%1', '2021-%2-01')").arg(id).arg(1 + id % 12, 2, 10, QLatin1Char('0'));
        }
        conn().exec(QStringLiteral("INSERT INTO tblRisk_ItemsRegister (ROItemID, ROReference, DateRaised) VALUES ") +
                    values.join(QLatin1Char(',')));
    }
    fill.commit();
    // A row of the next year, with a key outside the filled range, shows the counter starting
    // again at 1.
    add(kRisks, 40000, QStringLiteral("2022-01-01"));
    ASSERT_TRUE(RenumberRegisterReferences(conn()));
    const QMap<int, QString> risks = references(kRisks);
    EXPECT_EQ(risks.size(), 33001);
    QSet<QString> distinct;
    for (const QString& reference : risks)
        distinct.insert(reference);
    // As many distinct references as rows means that no two rows share one.
    EXPECT_EQ(distinct.size(), 33001);
    // The counter widens after 9999 instead of wrapping: 21 and 10000 make 2110000. The others
    // stand on both sides of 32,767 and at the year's last row.
    for (const char* reference : {"ORX-RO-219999", "ORX-RO-2110000", "ORX-RO-2132767", "ORX-RO-2132768", "ORX-RO-2133000"})
        EXPECT_TRUE(distinct.contains(QLatin1String(reference))) << reference;
    EXPECT_EQ(risks.value(40000), QStringLiteral("ORX-RO-220001"));
    // Rows of one date keep the order of their keys.
    EXPECT_EQ(risks.value(12), QStringLiteral("ORX-RO-210001"));
    EXPECT_EQ(risks.value(24), QStringLiteral("ORX-RO-210002"));
}

TEST_P(RegisterRenumberingTest, ARefusedValueHalfWayChangesNothing)
{
    add(kIncidents, 1, QStringLiteral("2019-03-01"));
    add(kIncidents, 2, QStringLiteral("2019-07-15"));
    add(kRequests, 1, QStringLiteral("2019-03-01"));
    add(kRequests, 2, QStringLiteral("2019-04-01"));
    add(kRequests, 3, QStringLiteral("2019-05-01"));
    add(kRisks, 1, QStringLiteral("2020-01-01"));
    add(kActivities, 1, QStringLiteral("2020-01-01"));
    // The database refuses the second request's new reference.
    if (engine() == zav::db::Engine::SQLite)
        conn().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON tblZAV_ImprovementsRegister"
                                   " WHEN NEW.SIRReference = 'ORX-SIR-190002'"
                                   " BEGIN SELECT RAISE(ABORT, 'reference refused'); END"));
    else
        conn().exec(QStringLiteral("ALTER TABLE tblZAV_ImprovementsRegister ADD CONSTRAINT refuse"
                                   " CHECK (SIRReference <> 'ORX-SIR-190002')"));
    EXPECT_FALSE(RenumberRegisterReferences(conn()));
    ASSERT_EQ(prompt().boxes().size(), 1u);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Clean Register References"));
    EXPECT_EQ(prompt().lastBox().icon, zav::ui::Icon::Exclamation);
    EXPECT_FALSE(prompt().lastBox().text.isEmpty());
    // All four registers are checked, as a failure in one must also undo what was written to the
    // others.
    for (const Register& r : {kIncidents, kRequests, kRisks, kActivities})
        for (const auto& [id, reference] : references(r).asKeyValueRange())
            EXPECT_EQ(reference, QStringLiteral("OLD-%1").arg(id)) << r.table;
    // A transaction left open would take in the statement that lifts the refusal below.
    EXPECT_FALSE(conn().inTransaction());
    // Once the database takes the values, the renumbering goes through.
    conn().exec(engine() == zav::db::Engine::SQLite
                    ? QStringLiteral("DROP TRIGGER refuse")
                    : QStringLiteral("ALTER TABLE tblZAV_ImprovementsRegister DROP CONSTRAINT refuse"));
    EXPECT_TRUE(RenumberRegisterReferences(conn()));
    // This is the very value refused before, now written to the same row.
    EXPECT_EQ(reference(kRequests, 2), QStringLiteral("ORX-SIR-190002"));
    EXPECT_EQ(reference(kActivities, 1), QStringLiteral("ORX-ADI-200001"));
}

// The TEST_P bodies above run only through this instantiation.
ZAV_INSTANTIATE_DB_TEST(RegisterRenumberingTest);

}  // namespace
