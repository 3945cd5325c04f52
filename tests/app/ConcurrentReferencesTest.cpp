// Several processes adding improvement requests, incidents, risks and
// activities at once, each with the next reference of its register and
// year: no reference is given twice, every record a writer was told is
// stored is there, the series run on without a gap, and a refusal is in
// words: a typed reference another writer stored first, named, or a wait
// too long on a busy machine.
#include "support/RegisterFixture.h"
#include "WriterProcesses.h"

#include "core/Cipher.h"
#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "improvements/ImprovementsRegister.h"
#include "incidents/IncidentSave.h"
#include "platform/db/Recordset.h"
#include "risk/RiskItemSave.h"
#include "surveillance/ADIRegister.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kWriters = 8;
// kTyped has to follow this number: below 200 the values with i % 40 == 7 are 7, 47, 87, 127 and
// 167. With 240 records, 207 would join them and the count of tries per register would no longer
// fit.
constexpr int kRecordsEach = 200;
// Each writer types the reference "TYPED-<i>" after each record i with
// i % 40 == 7.
const QStringList kTyped{QStringLiteral("TYPED-7"), QStringLiteral("TYPED-47"), QStringLiteral("TYPED-87"),
                         QStringLiteral("TYPED-127"), QStringLiteral("TYPED-167")};

// What the tests need to know of one register, so that the same checks run over all four. The
// table, key and reference names go straight into the SQL text, so they must be plain column and
// table names.
struct RegisterTable
{
    const char* name;  // as the adder prints it
    const char* table;
    const char* key;
    const char* reference;
    const char* prefix;  // the series of 2024 and 2025 are <prefix>24- and <prefix>25-
};

// The order matters: the second test pairs each entry by index with its save function in `saves`.
const RegisterTable kRegisters[] = {
    {"request", "tblZAV_ImprovementsRegister", "SIRID", "SIRReference", "IR"},
    {"incident", "tblHSE_IncidentsHazardsRegister", "IHID", "IHReference", "IH"},
    {"risk", "tblRisk_ItemsRegister", "ROItemID", "ROReference", "RO"},
    {"activity", "tblADI_Register", "ADIID", "ADIReference", "ADI"},
};

// Gives the four registers known reference prefixes before any record is added, so that the tests
// can work out the exact references to expect.
class ConcurrentReferencesTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(1, QStringLiteral("Olga Officer"), QStringLiteral("olga@example.com"), zav::kLevelOfficer);
        // %YY% becomes the two-digit year of the record, so a request of 2024 gets IR24-0001. The
        // prefixes in kRegisters must agree with these.
        conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET SIRReferencePrefix = 'IR%YY%-', "
                                   "IHReferencePrefix = 'IH%YY%-', RiskReferencePrefix = 'RO%YY%-', "
                                   "ADIReferencePrefix = 'ADI%YY%-'"));
    }

    std::vector<QStringList> runWriters()
    {
        return zavtest::RunWriters(zavtest::WriterDatabaseArgument(params()), kWriters, [](int) {
            return QStringList{QStringLiteral("references"), QString::number(kRecordsEach)};
        });
    }
};

ZAV_INSTANTIATE_DB_TEST(ConcurrentReferencesTest);

// Checks in two passes: first what each writer printed, gathered into `keys` and `typedRefused`,
// then the stored rows of each register against those two.
TEST_P(ConcurrentReferencesTest, EightWritersNeverShareAReferenceAndLoseNoRecord)
{
    const std::vector<QStringList> lines = runWriters();
    const QString busy = QStringLiteral("The database is busy with another user's work. Please wait a moment and try again.");
    QHash<QString, QSet<int>> keys;  // register -> the keys its writers were told
    // Counted over all writers, under keys such as "request TYPED-7".
    QHash<QString, int> typedRefused;  // "register reference" -> refusals
    for (size_t w = 0; w < lines.size(); ++w) {
        ASSERT_FALSE(lines[w].isEmpty()) << "writer " << w + 1;
        // Started afresh for each writer, since its closing line and its number of tries concern
        // that writer alone.
        QHash<QString, int> stored, tries;
        for (const QString& line : lines[w]) {
            const QStringList part = line.split(QLatin1Char(' '));
            EXPECT_FALSE(line.contains(QLatin1String("duplicate key")) || line.contains(QLatin1String("UNIQUE"))
                         || line.contains(QLatin1String("constraint")))
                << line.toStdString();
            // The words of such a line are "refused", the register, the reference typed or "-",
            // and then the message.
            if (part.size() >= 3 && part[0] == QLatin1String("refused")) {
                // A refusal is in words: a typed reference another writer
                // stored first, named; or, on a busy machine, the wait.
                ++tries[part[1]];
                // Both messages are accepted, as a writer may wait too long before it learns that
                // the reference is taken. Either way it counts as one refusal of that typed
                // reference.
                if (kTyped.contains(part[2])) {
                    EXPECT_TRUE(line.contains(QStringLiteral("Another record already holds the identifier %1. Please "
                                                             "enter another identifier and save again.")
                                                  .arg(part[2]))
                                || line.endsWith(busy))
                        << line.toStdString();
                    ++typedRefused[part[1] + QLatin1Char(' ') + part[2]];
                } else {
                    // "-" stands where no reference was typed. A generated number must not collide
                    // with another, so the busy message is the only one accepted here.
                    EXPECT_EQ(part[2], QStringLiteral("-")) << line.toStdString();
                    EXPECT_TRUE(line.endsWith(busy)) << line.toStdString();
                }
            } else if (part.size() == 2) {
                // A line of two words is a stored record: the register and its new key. It counts
                // both as a try and as stored, while a refusal counts only as a try.
                ++tries[part[0]];
                ++stored[part[0]];
                EXPECT_FALSE(keys[part[0]].contains(part[1].toInt())) << "key given twice: " << line.toStdString();
                keys[part[0]].insert(part[1].toInt());
            } else {
                // The closing line has five words and so ends up here; a line of any other form
                // fails.
                EXPECT_EQ(part[0], QStringLiteral("added")) << line.toStdString();
            }
        }
        // Each writer ran to its end and says what it stored.
        EXPECT_EQ(lines[w].last(), QStringLiteral("added %1 %2 %3 %4")
                                       .arg(stored.value(QStringLiteral("request")))
                                       .arg(stored.value(QStringLiteral("incident")))
                                       .arg(stored.value(QStringLiteral("risk")))
                                       .arg(stored.value(QStringLiteral("activity"))))
            << "writer " << w + 1;
        // Stored or refused, each attempt must have left a line: 200 generated and 5 typed make
        // 205 per register, so one dropped in silence shows.
        for (const RegisterTable& r : kRegisters)
            EXPECT_EQ(tries.value(QLatin1String(r.name)), kRecordsEach + int(kTyped.size()))
                << "writer " << w + 1 << " " << r.name;
    }

    for (const RegisterTable& r : kRegisters) {
        const QString name = QLatin1String(r.name);
        SCOPED_TRACE(r.table);
        // Every record a writer was told is stored is there, under its own
        // reference, and nothing else is.
        zav::db::Recordset rs;
        rs.open(conn(), QStringLiteral("SELECT %1, %2 FROM %3").arg(QLatin1String(r.key), QLatin1String(r.reference),
                                                                     QLatin1String(r.table)));
        // Equal counts, together with the check below that each row's key was reported, make the
        // stored keys and the reported keys the same set.
        EXPECT_EQ(rs.recordCount(), keys.value(name).size());
        QSet<QString> references;
        QHash<QString, int> ofYear;
        for (; !rs.eof(); rs.moveNext()) {
            const QString reference = rs.text(QLatin1String(r.reference));
            EXPECT_TRUE(keys.value(name).contains(rs.value(QLatin1String(r.key)).toInt())) << reference.toStdString();
            // Compared in upper case, so that "IR24-0001" and "ir24-0001" count as the same
            // reference.
            EXPECT_FALSE(references.contains(reference.toUpper())) << "shared: " << reference.toStdString();
            references.insert(reference.toUpper());
            if (!kTyped.contains(reference))
                ++ofYear[reference.left(reference.size() - 4)];
        }
        // A typed reference is stored once at most and refused to every
        // other writer.
        for (const QString& typed : kTyped)
            EXPECT_EQ(typedRefused.value(name + QLatin1Char(' ') + typed) + (references.contains(typed) ? 1 : 0),
                      kWriters)
                << typed.toStdString();
        // The series of each year run from its first reference on, each
        // number given once.
        int generated = 0;
        for (const char* year : {"24", "25"}) {
            const QString prefix = QStringLiteral("%1%2-").arg(QLatin1String(r.prefix), QLatin1String(year));
            const int n = ofYear.value(prefix);
            generated += n;
            // Both years must occur, or the check for gaps below would pass over an empty series
            // without testing anything.
            EXPECT_GT(n, 0) << prefix.toStdString();
            // n is the number of rows in the series, so finding each of 1 to n leaves no room for
            // a gap. With 0001, 0002 and 0004 stored, n is 3 and 0003 is reported missing.
            for (int i = 1; i <= n; ++i) {
                const QString reference = prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
                if (!references.contains(reference)) {
                    ADD_FAILURE() << "missing " << reference.toStdString();
                    // One missing number is enough to fail; going on could print hundreds more.
                    break;
                }
            }
        }
        // Adds the generated references of both years to the typed ones that were stored. A
        // reference with another prefix or year is in neither group, and makes the sum smaller
        // than the set.
        EXPECT_EQ(generated + int(std::count_if(kTyped.cbegin(), kTyped.cend(),
                                                [&](const QString& t) { return references.contains(t); })),
                  references.size())
            << "a reference of no series";
    }
}

// One register's save of a record, new (id 0) or stored (against `read`),
// with that reference: the key stored, 0 when refused.
using Save = std::function<int(int id, const QString& reference, zav::RowAsRead& read)>;

// With an empty reference the register gives out the next one itself. The fixed date in 2024 is
// what puts it in the 24 series the test expects. The user comes from gCurrentUser, so someone
// must be logged in first.
int saveRequest(int id, const QString& reference, zav::RowAsRead& read)
{
    zav::SIRValues v;
    v.reference = reference;
    v.raisedOn = QDate(2024, 3, 1);
    v.raisedBy = QStringLiteral("Olga Officer");
    v.details = QStringLiteral("Request");
    v.statusID = 1;
    v.statusName = QStringLiteral("Raised");
    return zav::SaveImprovementRequestRow(id, v, zav::gCurrentUser.UserID, read);
}

// All three dates are the same day in 2024, so the generated reference falls in the 24 series
// whichever of them decides the year.
int saveIncident(int id, const QString& reference, zav::RowAsRead& read)
{
    zav::AIHValues v;
    v.reference = reference;
    v.occurredOn = v.reportedOn = v.recordedOn = QDate(2024, 3, 1);
    v.reportedBy = v.recordedBy = QStringLiteral("Olga Officer");
    v.details = QStringLiteral("Incident");
    v.statusID = 1;
    return zav::SaveAIHItem(id, v, read);
}

int saveRisk(int id, const QString& reference, zav::RowAsRead& read)
{
    zav::RiskValues v;
    v.reference = reference;
    v.raisedOn = QDate(2024, 3, 1);
    v.raisedBy = QStringLiteral("Olga Officer");
    v.details = QStringLiteral("Risk");
    v.typeID = 1;
    v.statusID = 1;
    // This save returns a structure; only its key is passed on, to fit the common Save signature.
    return zav::SaveRiskOpportunityRow(id, v, zav::gCurrentUser, read).roItemID;
}

// An activity has no raised date here; its planned dates, both in 2024, place it in the 24 series.
int saveActivity(int id, const QString& reference, zav::RowAsRead& read)
{
    zav::ADIValues v;
    v.reference = reference;
    v.typeID = 1;
    v.plannedStart = QDate(2024, 3, 1);
    v.plannedEnd = QDate(2024, 3, 2);
    return zav::SaveADIRow(id, v, read);
}

// For each register, stores two records with generated references, then tries to give the first
// one's reference to a new record and to the second, and finally lets the first change the case of
// its own.
TEST_P(ConcurrentReferencesTest, AnIdentifierAnotherRecordHoldsIsRefusedNamingIt)
{
    // An activity's identifier is an Administrator's to change.
    addUser(2, QStringLiteral("Ada Administrator"), QStringLiteral("ada@example.com"), zav::kLevelAdministrator);
    logIn(2, QStringLiteral("Ada Administrator"), zav::kLevelAdministrator);
    const Save saves[] = {saveRequest, saveIncident, saveRisk, saveActivity};
    // The index picks the register and its save function together, so both arrays need the same
    // order and length.
    for (size_t n = 0; n < std::size(kRegisters); ++n) {
        const RegisterTable& r = kRegisters[n];
        SCOPED_TRACE(r.table);
        const QString table = QLatin1String(r.table), key = QLatin1String(r.key);
        // Reads the reference back from the table, so the checks rest on what was stored and not
        // on what a save returned.
        const auto referenceOf = [&](int id) {
            return value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(r.reference), table, key),
                         {id})
                .toString();
        };
        zav::RowAsRead none;
        const int first = saves[n](0, QString(), none);
        const int second = saves[n](0, QString(), none);
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        const QString held = referenceOf(first);
        EXPECT_EQ(held, QLatin1String(r.prefix) + QStringLiteral("24-0001"));
        EXPECT_EQ(referenceOf(second), QLatin1String(r.prefix) + QStringLiteral("24-0002"));
        // Everything below counts message boxes, so the two plain saves must not have shown one.
        ASSERT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

        const QString words = QStringLiteral("Another record already holds the identifier %1. Please enter another "
                                             "identifier and save again.");
        struct Case
        {
            int id;
            // Key 0 tries an add and `second` a change to a stored record, each with the reference
            // as held and in lower case, for instance "IR24-0001" and "ir24-0001". The clash must
            // be found in all four.
            QString reference;
        } refused[] = {{0, held}, {0, held.toLower()}, {second, held}, {second, held.toLower()}};
        for (const Case& c : refused) {
            // Drops the boxes of the previous case, so that the single one expected below belongs
            // to this save.
            prompt().clear();
            // Read afresh for each case, so the row is up to date and the reference is the only
            // thing to object to.
            zav::RowAsRead read = zav::ReadRowAsRead(table, key, c.id);
            // A copy, because the save takes `read` by reference and could alter it.
            const zav::RowAsRead before = read;
            EXPECT_EQ(saves[n](c.id, c.reference, read), 0) << c.id << " " << c.reference.toStdString();
            // Has to stop the test when there is no box, since front() needs one.
            ASSERT_EQ(boxes().size(), 1) << c.id << " " << c.reference.toStdString();
            // The message must repeat the reference as it was typed, so the lower-case cases
            // expect "ir24-0001" and not the form the other record holds.
            EXPECT_TRUE(boxes().front().endsWith(QLatin1Char('|') + words.arg(c.reference))) << boxes().front().toStdString();
            EXPECT_EQ(read.row, before.row) << "the row stays as the window read it";
        }
        // Still the two records from the start: neither refused add left a row behind.
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM ") + table), 2);
        EXPECT_EQ(referenceOf(second), QLatin1String(r.prefix) + QStringLiteral("24-0002"));
        // A record's own identifier in another case is its own.
        prompt().clear();
        zav::RowAsRead read = zav::ReadRowAsRead(table, key, first);
        // The search for a clash must leave out the record being saved, or this change of case
        // would be refused as its own duplicate. The new spelling is then stored as typed.
        EXPECT_EQ(saves[n](first, held.toLower(), read), first);
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(referenceOf(first), held.toLower());
    }
}

}  // namespace
