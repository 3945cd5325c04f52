// A database made by an earlier build gains, in place, what this build
// defines, on both engines.
#include "SetupFixture.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "../platform/db/Helpers.h"
#include "platform/ui/ScriptedPrompt.h"
#include "setup/SchemaUpgrade.h"
#include "core/schema/ZavSchema.h"

using namespace zav;
using setuptest::dumpTable;

namespace {

// The tables and columns that the "earlier build" below lacks.
const QStringList kLaterTables = {QStringLiteral("tblZAV_ImprovementsStatus"), QStringLiteral("tblZAV_ISORequirements"),
                                  QStringLiteral("tblZAV_ISOClauses"),         QStringLiteral("tblZAV_ISOResponse"),
                                  QStringLiteral("tblZAV_ISOCertification"),   QStringLiteral("tblZAV_UserAlerts")};
// Written as table, dot, column, the form in which SchemaChanges lists them, so one list serves
// both to make the older schema and to check the upgrade. A name that does not match the schema's
// spelling exactly would remove nothing.
const QStringList kLaterColumns = {QStringLiteral("tblZAV_Settings.EmailORXSales"),
                                   QStringLiteral("tblZAV_Settings.EmailORXOrders"),
                                   QStringLiteral("tblZAV_OfficeLocations.Active"),
                                   QStringLiteral("tblZAV_ImprovementsRegister.fSystemID"),
                                   QStringLiteral("tblZAV_ImprovementsRegister.CloseoutEvidence")};

// This build's schema less the tables and columns above, without first rows.
db::Schema earlierSchema()
{
    db::Schema earlier;
    // Takes each table as a copy, so that clearing rows and removing columns leaves this build's
    // schema alone.
    for (db::TableDef table : ZavSchema().tables()) {
        if (kLaterTables.contains(table.name))
            continue;
        // SetUp writes its own rows, the settings with SettingID 1 among them, and first rows of
        // this build could clash with those.
        table.seedRows.clear();
        for (const QString& qualified : kLaterColumns) {
            const QStringList parts = qualified.split(QLatin1Char('.'));
            if (parts[0] == table.name)
                table.columns.removeIf([&](const db::ColumnDef& c) { return c.name == parts[1]; });
        }
        earlier.add(table);
    }
    return earlier;
}

// Each test begins with a database of version 3.1.9 made from earlierSchema and filled with a few
// rows, and then upgrades it to this build's schema. The helpers read only columns which the older
// build had, so that dumps from before and after can be compared.
class SchemaUpgradeTest : public zavtest::DbTest
{
protected:
    void SetUp() override
    {
        setuptest::resetState();
        zavtest::DbTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp ends only that function, so it has to be
        // asked here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        zavtest::createAsFixture(earlierSchema(), conn());
        // The version is lower than 3.2.0, so the upgrade has something to raise. This is the only
        // row of the settings table, which version() relies on.
        conn().exec(QStringLiteral("INSERT INTO tblZAV_Settings (SettingID, CompanyName, DBVersion, SIRReferencePrefix) "
                                   "VALUES (1, 'Older Build Ltd', '3.1.9', 'IR-%YY%-')"));
        // Active is not named, as the older table does not have that column yet.
        for (int id = 1; id <= 3; ++id)
            conn().exec(QStringLiteral("INSERT INTO tblZAV_OfficeLocations (LocationID, Location) VALUES (?, ?)"),
                        {id, QStringLiteral("Office %1 \u00e9").arg(id)});
        // The day is id % 28 + 1, padded to two digits, so it is valid for every ID: 27 gives 28
        // and 28 gives 01. Every fifth row has NULL details; the others hold quotes and a line
        // break, which a careless copy of the table would damage.
        for (int id = 1; id <= 40; ++id)
            conn().exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsRegister (SIRID, SIRReference, DateRaised, "
                                       "SIRDetails, RiskLevel, fLocationID) VALUES (?, ?, ?, ?, ?, ?)"),
                        {id, QStringLiteral("IR-24-%1").arg(id, 4, 10, QLatin1Char('0')), QStringLiteral("2024-03-%1").arg(id % 28 + 1, 2, 10, QLatin1Char('0')),
                         id % 5 == 0 ? QVariant() : QVariant(QStringLiteral("Details 'quoted'\nline %1").arg(id)),
                         id % 4, id % 3 + 1});
    }
    // The reverse of SetUp: the test database goes first, then the state shared by the program.
    void TearDown() override
    {
        zavtest::DbTest::TearDown();
        setuptest::resetState();
    }

    // Leaves out Active, which the upgrade adds; with it the lists from before and after could not
    // be equal.
    QStringList locationNames()
    {
        return dumpTable(conn(), QStringLiteral("tblZAV_OfficeLocations"), {QStringLiteral("LocationID"), QStringLiteral("Location")});
    }
    // Names the older columns only, for the same reason: fSystemID and CloseoutEvidence come with
    // the upgrade.
    QStringList improvements()
    {
        return dumpTable(conn(), QStringLiteral("tblZAV_ImprovementsRegister"),
                         {QStringLiteral("SIRID"), QStringLiteral("SIRReference"), QStringLiteral("DateRaised"),
                          QStringLiteral("SIRDetails"), QStringLiteral("RiskLevel"), QStringLiteral("fLocationID")});
    }
    QString version()
    {
        return db::scalar(conn(), QStringLiteral("SELECT DBVersion FROM tblZAV_Settings")).toString();
    }

    ui::ScopedScriptedPrompt boxes;
};

// Asks first what is pending, which must be exactly the two lists above, then upgrades as the
// program does at its start. Afterwards nothing may be pending, the old rows must be unchanged and
// the new columns filled with their defaults.
TEST_P(SchemaUpgradeTest, AnOlderDatabaseGainsTablesAndColumnsKeepingEveryRow)
{
    const QStringList locationsBefore = locationNames();
    const QStringList improvementsBefore = improvements();
    ASSERT_EQ(improvementsBefore.size(), 40);

    const SchemaChanges pending = PendingSchemaChanges(conn(), ZavSchema(), QStringLiteral("3.2.0"));
    // Compared without sorting, so kLaterTables has to stand in the order in which the upgrade
    // reports the tables.
    EXPECT_EQ(pending.tables, kLaterTables);
    QStringList expectedColumns = kLaterColumns;
    // The columns are compared as a set, because kLaterColumns does not have to follow the order
    // of the schema.
    expectedColumns.sort();
    QStringList pendingColumns = pending.columns;
    pendingColumns.sort();
    EXPECT_EQ(pendingColumns, expectedColumns);
    EXPECT_EQ(pending.oldVersion, QStringLiteral("3.1.9"));

    ASSERT_TRUE(UpgradeDatabase());
    EXPECT_EQ(boxes->boxCount(), 0);

    // Every table and column of this build is there now.
    const SchemaChanges after = PendingSchemaChanges(conn(), ZavSchema(), QStringLiteral("3.2.0"));
    EXPECT_TRUE(after.tables.isEmpty()) << after.tables.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(after.columns.isEmpty()) << after.columns.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(version(), QStringLiteral("3.2.0"));

    // Nothing was lost; the added columns hold their defaults.
    EXPECT_EQ(locationNames(), locationsBefore);
    EXPECT_EQ(improvements(), improvementsBefore);
    // The dump writes a number as n: and its value; each of the three old locations must have
    // become active.
    EXPECT_EQ(dumpTable(conn(), QStringLiteral("tblZAV_OfficeLocations"), {QStringLiteral("Active")}),
              QStringList(3, QStringLiteral("n:1")));
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tblZAV_ImprovementsRegister WHERE fSystemID IS NULL "
                                                "AND CloseoutEvidence IS NULL"))
                  .toInt(),
              40);
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT CompanyName FROM tblZAV_Settings")).toString(),
              QStringLiteral("Older Build Ltd"));
    // A table that is new gets its first rows; the new columns are usable.
    EXPECT_EQ(dumpTable(conn(), QStringLiteral("tblZAV_ImprovementsStatus"), {QStringLiteral("SIRStatusID"), QStringLiteral("SIRStatus")}),
              (QStringList{QStringLiteral("n:1|'Raised'"), QStringLiteral("n:2|'Issued'"), QStringLiteral("n:3|'Response Received'"),
                           QStringLiteral("n:4|'Re-issued'"), QStringLiteral("n:5|'Closed'")}));
    // These statements check nothing by themselves: exec throws when a table or column is missing,
    // and that fails the test.
    conn().exec(QStringLiteral("INSERT INTO tblZAV_UserAlerts (fUserID, fSIRID) VALUES (1, 7)"));
    conn().exec(QStringLiteral("INSERT INTO tblZAV_ISOResponse (fISORequirementID, fDocInfoID) VALUES (1, -7)"));
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET EmailORXSales = 'sales@example.com'"));

    // A second start finds nothing to do and changes nothing.
    EXPECT_TRUE(UpgradeSchema(conn(), ZavSchema(), QStringLiteral("3.2.0")).isEmpty());
    EXPECT_EQ(improvements(), improvementsBefore);
}

// The two cases where the version is not simply raised: a database that is ahead of this build,
// and one whose settings row is missing.
TEST_P(SchemaUpgradeTest, ANewerVersionIsKeptAndAnEmptySettingsTableGetsItsRow)
{
    // Compared as text, 3.10.0 would come before 3.2.0, because 1 comes before 2. It stays only if
    // the parts are compared as numbers, 10 against 2.
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET DBVersion = '3.10.0'"));
    SchemaChanges changes = UpgradeSchema(conn(), ZavSchema(), QStringLiteral("3.2.0"));
    EXPECT_FALSE(changes.versionRaised);
    EXPECT_EQ(version(), QStringLiteral("3.10.0"));

    // The first upgrade has already completed the tables, so this one has only the missing row to
    // add. It gets SettingID 1 and this build's version.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_Settings"));
    changes = UpgradeSchema(conn(), ZavSchema(), QStringLiteral("3.2.0"));
    EXPECT_TRUE(changes.versionRaised);
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tblZAV_Settings")).toInt(), 1);
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT SettingID FROM tblZAV_Settings")).toInt(), 1);
    EXPECT_EQ(version(), QStringLiteral("3.2.0"));
}

TEST_P(SchemaUpgradeTest, AnUpgradeThatFailsHalfWayChangesNothing)
{
    // A view where this build expects the jobs table: its columns cannot be
    // added, after the new tables have been made.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_Jobs"));
    // The view has ProjectID alone, so the other columns of the jobs count as missing, and neither
    // engine can add a column to a view.
    conn().exec(QStringLiteral("CREATE VIEW tblZAV_Jobs AS SELECT LocationID AS ProjectID FROM tblZAV_OfficeLocations"));
    // Taken after the view was put in place, so that the lists hold the state which the failed
    // upgrade has to return to.
    const QStringList tablesBefore = conn().tableNames();
    const QStringList improvementsBefore = improvements();

    // The program's own entry point reports the failure with false and one box; it does not let
    // the error through to the caller.
    EXPECT_FALSE(UpgradeDatabase());
    ASSERT_EQ(boxes->boxCount(), 1);
    EXPECT_EQ(boxes->lastBox().title, QStringLiteral("Zavora"));
    EXPECT_EQ(boxes->lastBox().icon, ui::Icon::Exclamation);
    EXPECT_TRUE(boxes->lastBox().text.startsWith(
        QStringLiteral("The Zavora database could not be upgraded to version 3.2.0.\r\n\r\nError (")))
        << boxes->lastBox().text.toStdString();

    // Both engines can roll back the making of tables, so tables made before the failing step must
    // be gone as well.
    EXPECT_EQ(conn().tableNames(), tablesBefore);
    EXPECT_FALSE(conn().tableExists(QStringLiteral("tblZAV_UserAlerts")));
    // A negative index means that the column is not there: added columns were rolled back too.
    EXPECT_LT(conn().tableInfo(QStringLiteral("tblZAV_OfficeLocations")).indexOf(QStringLiteral("Active")), 0);
    EXPECT_EQ(version(), QStringLiteral("3.1.9"));
    EXPECT_EQ(improvements(), improvementsBefore);
    // A transaction left open would swallow or block whatever is written next.
    EXPECT_FALSE(conn().inTransaction());
}

TEST_P(SchemaUpgradeTest, ATableMadeBeforeItsIndexesGainsThem)
{
    // The plan register as a build before its indexes made it.
    const QStringList indexes = db::Schema::indexNames(*ZavSchema().table(QStringLiteral("tblADI_Register")));
    // The names are derived from the table's name in lower case and a number. They are spelled out
    // here because the query plan is searched for the second one below.
    ASSERT_EQ(indexes, (QStringList{QStringLiteral("tbladi_register_i1"), QStringLiteral("tbladi_register_i2")}));
    for (const QString& index : indexes)
        conn().exec(QStringLiteral("DROP INDEX ") + index);
    // One reference is in small letters and one belongs to another year, so the rows differ in
    // case and in series.
    conn().exec(QStringLiteral("INSERT INTO tblADI_Register (ADIID, ADIReference, fLocationID, fDepartmentID) VALUES "
                               "(1, 'ADI-26-0001', 1, 1), (2, 'adi-26-0002', 1, 1), (3, 'ADI-27-0001', 1, 1)"));
    // SQLite keeps the table's name as it was written, while PostgreSQL turns an unquoted name
    // into lower case, hence the two spellings.
    const QString indexesSql = conn().engine() == db::Engine::SQLite
                                   ? QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = "
                                                    "'tblADI_Register' ORDER BY name")
                                   : QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = 'tbladi_register' "
                                                    "ORDER BY indexname");
    // Asks the engine's own catalogue and not the schema code under test. The prefix ending in _i
    // leaves out indexes which the engine or the schema makes for keys and identifiers.
    const auto stored = [&] {
        QStringList names;
        db::Recordset rs;
        rs.open(conn(), indexesSql);
        for (; !rs.eof(); rs.moveNext())
            if (rs.value(0).toString().startsWith(QStringLiteral("tbladi_register_i")))
                names << rs.value(0).toString();
        return names;
    };
    ASSERT_TRUE(stored().isEmpty());

    const SchemaChanges pending = PendingSchemaChanges(conn(), ZavSchema(), QStringLiteral("3.2.0"));
    EXPECT_EQ(pending.indexes, indexes);
    const SchemaChanges changes = UpgradeSchema(conn(), ZavSchema(), QStringLiteral("3.2.0"));
    EXPECT_EQ(changes.indexes, indexes);
    EXPECT_EQ(stored(), indexes);
    // The reference scan of a series searches the index by the prefix.
    const bool lite = conn().engine() == db::Engine::SQLite;
    if (!lite)
        conn().exec(QStringLiteral("SET enable_seqscan = off"));  // three rows: a scan would cost less
    // SQLite gets the prefix as a range: from "ADI-26-" up to "ADI-26" followed by the two halves
    // of U+10FFFF, the highest code point. "adi-26-0002" lies inside as case is ignored,
    // "ADI-27-0001" lies behind it, and LIKE does the exact test. PostgreSQL gets a comparison of
    // lower-case texts, which an index on lower(ADIReference) can serve.
    const db::RowSet plan = conn().select(
        lite ? QStringLiteral("EXPLAIN QUERY PLAN SELECT ADIReference FROM tblADI_Register WHERE ADIReference COLLATE "
                              "UNOCASE >= ? AND ADIReference COLLATE UNOCASE < ? AND ADIReference LIKE ? ESCAPE '\\'")
             : QStringLiteral("EXPLAIN SELECT ADIReference FROM tblADI_Register WHERE lower(ADIReference) LIKE lower(?) "
                              "ESCAPE '\\'"),
        lite ? QVariantList{QStringLiteral("ADI-26-"), QStringLiteral("ADI-26") + QChar(0xDBFF) + QChar(0xDFFF),
                            QStringLiteral("ADI-26-%")}
             : QVariantList{QStringLiteral("ADI-26-%")});
    // SET lasts for the whole session, so the planner's normal choice is given back before the
    // next statements.
    if (!lite)
        conn().exec(QStringLiteral("RESET enable_seqscan"));
    QStringList steps;
    // The engines lay out their plans in different rows and columns; joined into one text, both
    // can be searched alike.
    for (const QVariant& cell : plan.cells)
        steps << cell.toString();
    const QString planText = steps.join(QLatin1Char(' '));
    EXPECT_TRUE(planText.contains(QStringLiteral("tbladi_register_i2"))) << planText.toStdString();
    EXPECT_FALSE(planText.contains(QStringLiteral("SCAN tblADI_Register"))) << planText.toStdString();
    // Nothing else changed, and a second start finds nothing to do.
    EXPECT_EQ(dumpTable(conn(), QStringLiteral("tblADI_Register"), {QStringLiteral("ADIID"), QStringLiteral("ADIReference")}),
              (QStringList{QStringLiteral("n:1|'ADI-26-0001'"), QStringLiteral("n:2|'adi-26-0002'"), QStringLiteral("n:3|'ADI-27-0001'")}));
    EXPECT_TRUE(PendingSchemaChanges(conn(), ZavSchema(), QStringLiteral("3.2.0")).indexes.isEmpty());
}

// Goes through the life of doubled references: the upgrade keeps the records and leaves out the
// index of that register, an administrator is told, the references are changed by hand, and the
// next upgrade makes the index.
TEST_P(SchemaUpgradeTest, SharedReferencesAreNamedKeptAndTheirIndexWaitsUntilRenumbered)
{
    // An earlier build had no identifier indexes, and gave some references twice.
    for (const db::TableDef& table : ZavSchema().tables())
        for (const QString& index : db::Schema::identifierNames(table))
            conn().exec(QStringLiteral("DROP INDEX %1").arg(conn().dialect().quoteIdentifier(index)));
    // Takes a QVariant so that a reference can be NULL, an empty text or a name.
    const auto addRequest = [&](int id, const QVariant& reference) {
        conn().exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsRegister (SIRID, SIRReference) VALUES (?, ?)"),
                    {id, reference});
    };
    // With request 7 from SetUp these make three records of one reference, since case is ignored;
    // the text checked below says "3 records".
    addRequest(41, QStringLiteral("IR-24-0007"));
    addRequest(42, QStringLiteral("ir-24-0007"));
    // Empty references are no identifiers: any number of records leave theirs so.
    addRequest(43, QString(""));
    // With these the register has 46 records: 40 from SetUp and six from here.
    addRequest(44, QString(""));
    addRequest(45, QVariant());
    addRequest(46, QVariant());
    // Items 1 and 2 share RO-1, while RO-2 belongs to item 3 alone and must not be named in the
    // message.
    for (int id = 1; id <= 3; ++id)
        conn().exec(QStringLiteral("INSERT INTO tblRisk_ItemsRegister (ROItemID, ROReference) VALUES (?, ?)"),
                    {id, id == 3 ? QStringLiteral("RO-2") : QStringLiteral("RO-1")});
    const QStringList improvementsBefore = improvements();
    // One index for each register with an identifier; all four are pending, whether the register
    // has doubled references or not.
    const QStringList identifiers{QStringLiteral("tbladi_register_r1"), QStringLiteral("tblhse_incidentshazardsregister_r1"),
                                  QStringLiteral("tblrisk_itemsregister_r1"), QStringLiteral("tblzav_improvementsregister_r1")};
    QStringList pending = PendingSchemaChanges(conn(), ZavSchema(), QStringLiteral("3.2.0")).identifierIndexes;
    pending.sort();
    EXPECT_EQ(pending, identifiers);

    // The start upgrades the rest, keeps every record, and once logged in
    // an Administrator is told of the shared ones by register and
    // identifier; a User is not (he could not change them).
    conn().exec(QStringLiteral("INSERT INTO tblZAV_UserAccess (UserID, UserName, NRVUserID, ZAVAccessLevel, Active) "
                               "VALUES (1, 'Ada Admin', 0, 2, 1), (2, 'Uma User', 0, 0, 1)"));
    // Succeeds without a box although two indexes cannot be made: doubled references are no
    // failure of the upgrade.
    ASSERT_TRUE(UpgradeDatabase());
    EXPECT_EQ(boxes->boxCount(), 0) << "nobody is logged in yet";
    gCurrentUser.UserID = 2;
    TellSharedIdentifiers();
    EXPECT_EQ(boxes->boxCount(), 0);
    // Stands for another start, this time with the administrator. It finds the doubled references
    // again, as nobody has changed them yet.
    ASSERT_TRUE(UpgradeDatabase());
    gCurrentUser.UserID = 1;
    TellSharedIdentifiers();
    ASSERT_EQ(boxes->boxCount(), 1);
    const QString text = boxes->boxes().front().text;
    // The register is named in the user's words and the count follows the identifier.
    for (const char* line : {"NCRs & Improvement, Identifier \"IR-24-0007\": 3 records",
                             "Risk & Opportunity, Identifier \"RO-1\": 2 records",
                             "give all but one of each group an identifier of its own"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
    // Names of tables and columns mean nothing to the reader of the box, and RO-2 is not shared.
    for (const char* hidden : {"RO-2", "tblZAV", "SIRReference", "SIRID", "ROItemID"})
        EXPECT_FALSE(text.contains(QLatin1String(hidden))) << hidden << "\n" << text.toStdString();
    TellSharedIdentifiers();
    EXPECT_EQ(boxes->boxCount(), 1) << "told once a start";
    EXPECT_EQ(improvements(), improvementsBefore);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_ItemsRegister")), 3);
    EXPECT_EQ(version(), QStringLiteral("3.2.0"));
    // The registers that share none have their index; the others wait.
    pending = PendingSchemaChanges(conn(), ZavSchema(), QStringLiteral("3.2.0")).identifierIndexes;
    pending.sort();
    // The other two registers have their index now, which the refused pair IH-1 and ih-1 below
    // shows for one of them.
    EXPECT_EQ(pending, (QStringList{QStringLiteral("tblrisk_itemsregister_r1"), QStringLiteral("tblzav_improvementsregister_r1")}));
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO tblHSE_IncidentsHazardsRegister (IHID, IHReference) VALUES (1, 'IH-1'), (2, 'ih-1')")),
                 db::DbError);

    // Each given its own by an administrator, the next start makes the rest.
    conn().exec(QStringLiteral("UPDATE tblZAV_ImprovementsRegister SET SIRReference = 'IR-24-0041' WHERE SIRID = 41"));
    // SetUp used the numbers 0001 to 0040, so 0041 and 0042 are free. Request 7 keeps the old
    // reference, and then no two records share one.
    conn().exec(QStringLiteral("UPDATE tblZAV_ImprovementsRegister SET SIRReference = 'IR-24-0042' WHERE SIRID = 42"));
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET ROReference = 'RO-3' WHERE ROItemID = 2"));
    // Removes the box counted above, so that nothing of the earlier starts is left in the record.
    boxes->clear();
    const SchemaChanges changes = UpgradeSchema(conn(), ZavSchema(), QStringLiteral("3.2.0"));
    EXPECT_TRUE(changes.sharedIdentifiers.isEmpty()) << changes.sharedIdentifiers.join(QLatin1Char('\n')).toStdString();
    QStringList made = changes.identifierIndexes;
    made.sort();
    EXPECT_EQ(made, (QStringList{QStringLiteral("tblrisk_itemsregister_r1"), QStringLiteral("tblzav_improvementsregister_r1")}));
    EXPECT_TRUE(PendingSchemaChanges(conn(), ZavSchema(), QStringLiteral("3.2.0")).isEmpty());
    // Still 46: neither the upgrades nor the renumbering added or removed a record.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_ImprovementsRegister")), 46);
    // Now a reference names one record, in any case; empty ones stay free.
    EXPECT_THROW(addRequest(47, QStringLiteral("IR-24-0041")), db::DbError);
    // The ID 47 can be used again and again, because a refused insert leaves no row. Only the
    // empty reference and the NULL go through, which makes 48 records.
    EXPECT_THROW(addRequest(47, QStringLiteral("ir-24-0042")), db::DbError);
    addRequest(47, QString(""));
    addRequest(48, QVariant());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_ImprovementsRegister")), 48);
}

ZAV_INSTANTIATE_DB_TEST(SchemaUpgradeTest);

// A SQLite file of an earlier build ignores the case of A-Z only (NOCASE).
class CollationUpgradeTest : public zavtest::DbTest
{
protected:
    // Each table has the rule in another place: a unique index on a limited text, a unique index
    // on a memo, and a text as primary key. The key cannot be rebuilt apart from its table, so
    // tblCodes behaves differently when values collide.
    static db::Schema schema()
    {
        db::Schema s;
        s.add(db::TableDef(QStringLiteral("tblNames"))
                  .column(QStringLiteral("ID"), db::ColumnType::Integer)
                  .column(QStringLiteral("Name"), db::ColumnType::Text, 50)
                  .key({QStringLiteral("ID")})
                  .unique({QStringLiteral("Name")}));
        s.add(db::TableDef(QStringLiteral("tblPlaces"))
                  .column(QStringLiteral("ID"), db::ColumnType::Integer)
                  .column(QStringLiteral("Place"), db::ColumnType::Memo)
                  .key({QStringLiteral("ID")})
                  .unique({QStringLiteral("Place")}));
        s.add(db::TableDef(QStringLiteral("tblCodes"))
                  .column(QStringLiteral("Code"), db::ColumnType::Text, 10)
                  .column(QStringLiteral("Note"), db::ColumnType::Memo)
                  .key({QStringLiteral("Code")}));
        return s;
    }
    // Takes the columns from the schema, so the dump covers whole rows.
    QStringList stored(const QString& table)
    {
        QStringList columns;
        for (const db::ColumnDef& c : schema().table(table)->columns)
            columns << c.name;
        return dumpTable(conn(), table, columns);
    }
    // The SQL text that SQLite keeps for a table or an index; the collation in force can be read
    // from it.
    QString definition(const QString& name)
    {
        return db::scalar(conn(), QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = ?"), {name}).toString();
    }
    // True only for a broken unique rule; any other database error gives false. A statement that
    // is not refused is really carried out, so its row stays until somebody deletes it.
    bool refused(const QString& sql, const QVariantList& params)
    {
        try {
            conn().exec(sql, params);
            return false;
        } catch (const db::DbError& e) {
            return e.isUniqueViolation();
        }
    }
};

// SQLite only: the tests swap collations in its DDL and read them back from sqlite_schema.
INSTANTIATE_TEST_SUITE_P(Db, CollationUpgradeTest, ::testing::Values(db::Engine::SQLite), zavtest::dbEngineName);

TEST_P(CollationUpgradeTest, OlderTablesAndIndexesTakeTheUnicodeRuleKeepingEveryRow)
{
    // Makes the tables of this build with the older collation in place of the new one. The loop
    // takes each statement by value, because replace changes the text it is called on.
    for (QString sql : schema().ddl(db::Engine::SQLite))
        conn().exec(sql.replace(QStringLiteral("UNOCASE"), QStringLiteral("NOCASE")));
    const QString insertName = QStringLiteral("INSERT INTO tblNames (ID, Name) VALUES (?, ?)");
    const QString insertPlace = QStringLiteral("INSERT INTO tblPlaces (ID, Place) VALUES (?, ?)");
    conn().exec(insertName, {1, QStringLiteral("ÄRGER")});
    conn().exec(insertPlace, {1, QStringLiteral("Zürich")});
    conn().exec(insertPlace, {2, QStringLiteral("ZÜRICH")});  // admitted by the ASCII rule
    conn().exec(insertPlace, {3, QStringLiteral("Perth")});
    // Two different keys under the ASCII rule, one and the same under the Unicode rule.
    conn().exec(QStringLiteral("INSERT INTO tblCodes (Code, Note) VALUES ('Å1', 'upper'), ('å1', 'lower')"));
    const QStringList names = stored(QStringLiteral("tblNames"));
    const QStringList places = stored(QStringLiteral("tblPlaces"));
    const QStringList codes = stored(QStringLiteral("tblCodes"));
    // Shows that the older rule is in force: beside "ÄRGER" the small spelling is accepted. Its
    // row is deleted again, as it would collide in the upgrade and is not in the dump taken above.
    EXPECT_FALSE(refused(insertName, {9, QStringLiteral("ärger")}));
    conn().exec(QStringLiteral("DELETE FROM tblNames WHERE ID = 9"));

    SchemaChanges changes = UpgradeSchema(conn(), schema(), QStringLiteral("3.2.0"));
    // All three tables are rebuilt, even the two with collisions; only how far each can take the
    // new rule differs.
    EXPECT_EQ(changes.recollatedTables,
              (QStringList{QStringLiteral("tblNames"), QStringLiteral("tblPlaces"), QStringLiteral("tblCodes")}));
    ASSERT_EQ(changes.caseConflicts.size(), 2) << changes.caseConflicts.join(QLatin1Char('|')).toStdString();
    // The two spellings may come in either order.
    EXPECT_TRUE(changes.caseConflicts[0] == QStringLiteral("tblPlaces: Zürich / ZÜRICH")
                || changes.caseConflicts[0] == QStringLiteral("tblPlaces: ZÜRICH / Zürich"))
        << changes.caseConflicts[0].toStdString();
    EXPECT_TRUE(changes.caseConflicts[1].startsWith(QStringLiteral("tblCodes: "))) << changes.caseConflicts[1].toStdString();
    EXPECT_EQ(stored(QStringLiteral("tblNames")), names);
    EXPECT_EQ(stored(QStringLiteral("tblPlaces")), places);
    EXPECT_EQ(stored(QStringLiteral("tblCodes")), codes);

    // Compared and indexed by the Unicode rule now.
    EXPECT_TRUE(definition(QStringLiteral("tblNames")).contains(QStringLiteral("COLLATE UNOCASE")));
    // The comparison uses the column's collation, so the small spelling now finds row 1.
    EXPECT_EQ(dbtest::queryIds(conn(), QStringLiteral("SELECT ID FROM tblNames WHERE Name = ?"), {QStringLiteral("ärger")}),
              QList<int>{1});
    EXPECT_TRUE(refused(insertName, {2, QStringLiteral("ärger")}));
    // Colliding names keep their unique index under the ASCII rule, so that
    // it still refuses what it refused; the keys of tblCodes likewise.
    EXPECT_TRUE(definition(QStringLiteral("tblPlaces")).contains(QStringLiteral("COLLATE UNOCASE")));
    EXPECT_TRUE(definition(QStringLiteral("tblplaces_u1")).contains(QStringLiteral("NOCASE")));
    // "Perth" and "PERTH" differ in A-Z alone, which the ASCII rule covers as well. The refused
    // insert leaves ID 4 free for the last check.
    EXPECT_TRUE(refused(insertPlace, {4, QStringLiteral("PERTH")}));
    // With the word COLLATE before it the text cannot match inside UNOCASE. The colliding keys
    // keep the older rule for this table.
    EXPECT_TRUE(definition(QStringLiteral("tblCodes")).contains(QStringLiteral("COLLATE NOCASE")));

    // Each upgrade tries again; once the names are told apart, the index
    // takes the Unicode rule.
    changes = UpgradeSchema(conn(), schema(), QStringLiteral("3.2.0"));
    // The table tblPlaces already has the new rule, so only its index is tried again, whereas
    // tblCodes is tried as a whole. Both collisions are still there and are reported once more.
    EXPECT_EQ(changes.recollatedTables, QStringList{QStringLiteral("tblCodes")});
    EXPECT_EQ(changes.recollatedIndexes, QStringList{QStringLiteral("tblplaces_u1")});
    EXPECT_EQ(changes.caseConflicts.size(), 2);
    // Now "Zurich" stands beside "Zürich" and "Å2" beside "Å1", so nothing collides under the
    // Unicode rule.
    conn().exec(QStringLiteral("UPDATE tblPlaces SET Place = 'Zurich' WHERE ID = 2"));
    conn().exec(QStringLiteral("UPDATE tblCodes SET Code = 'Å2' WHERE Note = 'lower'"));
    changes = UpgradeSchema(conn(), schema(), QStringLiteral("3.2.0"));
    EXPECT_EQ(changes.caseConflicts, QStringList());
    // Collides with "Zürich" in row 1 by the letter ü in another spelling of the word, and "å2"
    // below with "Å2": the index and the key both follow the Unicode rule.
    EXPECT_TRUE(refused(insertPlace, {4, QStringLiteral("zürich")}));
    EXPECT_TRUE(refused(QStringLiteral("INSERT INTO tblCodes (Code) VALUES (?)"), {QStringLiteral("å2")}));
    EXPECT_TRUE(PendingSchemaChanges(conn(), schema(), QStringLiteral("3.2.0")).isEmpty());
}

}  // namespace
