// The configuration grids that write changed cells, on both engines: what
// the stale editors' table cannot say of them (a row deleted meanwhile, the
// keys of an empty table, a ranking moved in a stale grid).
#include "documents/DocumentTypes.h"
#include "incidents/IncidentReferenceLists.h"
#include "lists/ConfigGridSaver.h"
#include "lists/ListsFixture.h"
#include "lists/ReferenceLists.h"
#include "lists/ReferenceSavers.h"
#include "lists/TypedSinceLoaded.h"
#include "core/RowAsRead.h"
#include "core/schema/ZavSchema.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridModel.h"
#include "risk/RiskConfigSavers.h"
#include "risk/RiskLists.h"
#include "setup/SchemaUpgrade.h"
#include "support/GridTyping.h"

#include <functional>
#include <memory>

using namespace zav;
using liststest::ListsDbTest;

namespace {

class ConfigGridsStaleTest : public ListsDbTest
{
protected:
    void SetUp() override
    {
        ListsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        logInAdministrator();
    }

public:
    void run(const QString& sql) { conn().exec(sql); }
    void add(const QString& table, const QVariantMap& row) { insert(table, row); }
};

QStringList cols(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << QString::fromLatin1(n);
    return out;
}

// A grid saver of the keys table below: its grid's columns as loaded, its
// table's rows by key and name, and the name cell typed.
struct KeyedGrid
{
    const char* saver;
    QStringList columns;  // the id cell first, the name cell second
    std::function<void(ui::GridModel&)> fill;
    std::function<bool(const ui::GridModel&)> save;
    const char* table;
    const char* key;
    const char* name;   // the column the name cell is stored into
    const char* group;  // the rows the grid shows: "fSystemID = 4", or "1 = 1"
    QString typedTail;  // the cells after the name of a typed row

    // A grid under the saver's columns, filled as the dialog fills it or empty.
    std::unique_ptr<ui::GridModel> model(bool filled) const
    {
        auto g = std::make_unique<ui::GridModel>();
        QList<ui::GridColumn> cols;
        for (const QString& column : columns)
            cols << ui::GridColumn{column, column};
        g->setColumns(cols);
        if (filled)
            fill(*g);
        return g;
    }
    // A row typed in with that name.
    QString typed(const QString& n) const { return QStringLiteral("0\t") + n + typedTail; }
    // The key and name of the rows the grid shows, as stored.
    QString storedQuery() const
    {
        return QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %1")
            .arg(QLatin1String(key), QLatin1String(name), QLatin1String(table), QLatin1String(group));
    }
};

// The row showing that name, -1 for none.
int rowNamed(const ui::GridModel& g, const QString& n)
{
    for (int r = 0; r < g.count(); ++r)
        if (g.cell(r, 1) == n)
            return r;
    return -1;
}

std::vector<KeyedGrid> keyedGrids()
{
    return {
        {"SaveLocations", cols({"LocationID", "LocationName", "Active"}),
         [](ui::GridModel& g) { GetLocations(g, 0, QString(), false, false, false); },
         [](const ui::GridModel& g) { return SaveLocations(g); }, "tblZAV_OfficeLocations", "LocationID", "Location",
         "1 = 1", QStringLiteral("\t-1")},
        // Numbered within each management system.
        {"SaveAIHTypes", cols({"IHTypeID", "IHType", "Active"}),
         [](ui::GridModel& g) { GetIncidentTypes(g, 4, 0, false, false); },
         [](const ui::GridModel& g) { return SaveAIHTypes(g, 4); }, "tblHSE_IHType", "IHTypeID", "IHType",
         "fSystemID = 4", QStringLiteral("\t-1")},
        {"SaveROClassifications", cols({"ClassificationID", "Classification", "Description", "Active"}),
         [](ui::GridModel& g) { GetROClassifications(g, false, false); },
         [](const ui::GridModel& g) { return SaveROClassifications(g); }, "tblRisk_Classifications",
         "ClassificationID", "Classification", "1 = 1", QStringLiteral("\t\t-1")},
    };
}

// Two users on one grid, as the configuration dialog fills and saves it: a
// row another user deleted is never put back nor its change written onto
// another row, and the key it had is never given again.
TEST_P(ConfigGridsStaleTest, ARowDeletedMeanwhileIsRefusedNamedAndItsKeyNeverGivenAgain)
{
    for (const KeyedGrid& c : keyedGrids()) {
        SCOPED_TRACE(c.saver);
        prompt->clear();
        const QString table = QLatin1String(c.table), key = QLatin1String(c.key), name = QLatin1String(c.name);
        const QString where = QLatin1String(c.group);
        run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where));
        const auto grid = [&c](bool fill) { return c.model(fill); };
        const auto typed = [&c](const QString& n) { return c.typed(n); };
        const auto stored = [&] { return rows(c.storedQuery()); };
        const auto rowOf = rowNamed;
        // The first user's rows, through the grid into the empty list.
        auto first = grid(false);
        zavtest::AddTypedRows(*first, {typed(QStringLiteral("North")), typed(QStringLiteral("South")),
                                       typed(QStringLiteral("East"))});
        ASSERT_TRUE(c.save(*first)) << shown().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(stored(), (QStringList{QStringLiteral("1|North"), QStringLiteral("2|South"), QStringLiteral("3|East")}));

        // Three stale grids of the same list.
        auto renamesEast = grid(true), untouchedEast = grid(true), renamesSouth = grid(true);
        ASSERT_EQ(renamesEast->count(), 3);

        // Another user removes East, the top key, and adds West through a
        // fresh grid: West does not take East's key.
        run(QStringLiteral("DELETE FROM %1 WHERE %2 AND %3 = 3").arg(table, where, key));
        auto other = grid(true);
        zavtest::AddTypedRows(*other, {typed(QStringLiteral("West"))});
        ASSERT_TRUE(c.save(*other)) << shown().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(stored(), (QStringList{QStringLiteral("1|North"), QStringLiteral("2|South"), QStringLiteral("4|West")}));

        // A stale change of East is refused, naming it; nothing is stored.
        ASSERT_TRUE(renamesEast->setCell(rowOf(*renamesEast, QStringLiteral("East")), 1, QStringLiteral("East Side")));
        ASSERT_TRUE(renamesEast->setCell(rowOf(*renamesEast, QStringLiteral("North")), 1, QStringLiteral("Far North")));
        EXPECT_FALSE(c.save(*renamesEast));
        ASSERT_EQ(shown().size(), 1);
        EXPECT_TRUE(shown().value(0).contains(QStringLiteral("Another user changed East meanwhile: nothing was stored.")))
            << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored(), (QStringList{QStringLiteral("1|North"), QStringLiteral("2|South"), QStringLiteral("4|West")}));

        // A stale grid that leaves East alone stores its own change and its
        // new row, which takes a key never given; East stays gone.
        prompt->clear();
        ASSERT_TRUE(untouchedEast->setCell(rowOf(*untouchedEast, QStringLiteral("South")), 1, QStringLiteral("Deep South")));
        zavtest::AddTypedRows(*untouchedEast, {typed(QStringLiteral("Central"))});
        EXPECT_TRUE(c.save(*untouchedEast)) << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored(), (QStringList{QStringLiteral("1|North"), QStringLiteral("2|Deep South"), QStringLiteral("4|West"),
                                         QStringLiteral("5|Central")}));

        // The list emptied meanwhile: the stale change is refused, and new
        // rows count on from the keys given, not from 1 again.
        run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where));
        ASSERT_TRUE(renamesSouth->setCell(rowOf(*renamesSouth, QStringLiteral("South")), 1, QStringLiteral("South Bay")));
        EXPECT_FALSE(c.save(*renamesSouth));
        EXPECT_TRUE(shown().value(0).contains(QStringLiteral("Another user changed South meanwhile")))
            << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(stored().isEmpty());
        prompt->clear();
        auto fresh = grid(true);
        zavtest::AddTypedRows(*fresh, {typed(QStringLiteral("Harbour")), typed(QStringLiteral("Airport"))});
        EXPECT_TRUE(c.save(*fresh)) << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored(), (QStringList{QStringLiteral("6|Harbour"), QStringLiteral("7|Airport")}));
    }
}

// Two users on two connections: one renames a row, the other renames it
// too and adds a row and renames another. His save is refused for the other
// user's change; the list read again shows the other's name with the rest
// of his work put on it, and his second Save stores that, the other's
// name kept. A save refused for his own values is no change meanwhile: his
// grid stays as typed.
TEST_P(ConfigGridsStaleTest, ARefusedSaveReadAgainKeepsTheRestTypedForTheSecondSave)
{
    for (const KeyedGrid& c : keyedGrids()) {
        SCOPED_TRACE(c.saver);
        prompt->clear();
        const QString table = QLatin1String(c.table), name = QLatin1String(c.name), where = QLatin1String(c.group);
        run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where));
        const auto grid = [&c] { return c.model(true); };
        const auto typed = [&c](const QString& n) { return c.typed(n); };
        const auto stored = [&] { return rows(c.storedQuery()); };
        const auto rowOf = rowNamed;
        auto first = grid();
        zavtest::AddTypedRows(*first, {typed(QStringLiteral("North")), typed(QStringLiteral("South"))});
        ASSERT_TRUE(c.save(*first)) << shown().join(QLatin1Char('\n')).toStdString();

        auto mine = grid();
        ASSERT_EQ(mine->count(), 2);
        ASSERT_TRUE(mine->setCell(rowOf(*mine, QStringLiteral("South")), 1, QStringLiteral("Southern")));
        ASSERT_TRUE(mine->setCell(rowOf(*mine, QStringLiteral("North")), 1, QStringLiteral("Far North")));
        zavtest::AddTypedRows(*mine, {typed(QStringLiteral("Central"))});

        db::Connection other;
        ASSERT_TRUE(other.open(params()));
        zavtest::FixtureConnection(other).exec(
            QStringLiteral("UPDATE %1 SET %2 = 'South Bay' WHERE %3 AND %2 = 'South'").arg(table, name, where));
        other.close();

        const GridSaveRefusal refusal(*mine, c.columns.first());
        EXPECT_FALSE(c.save(*mine));
        ASSERT_EQ(shown().size(), 1);
        EXPECT_TRUE(shown().value(0).contains(QStringLiteral(
            "Another user changed South meanwhile: nothing was stored. The list now shows what is stored, with the "
            "rest of your changes kept: check them and press Save again.")))
            << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored(), (QStringList{QStringLiteral("1|North"), QStringLiteral("2|South Bay")}));
        ASSERT_TRUE(refusal.changedMeanwhile());
        c.fill(*mine);
        EXPECT_EQ(refusal.putTypedAgain(*mine), 1);  // his Southern gives way to the other's name
        EXPECT_GE(rowOf(*mine, QStringLiteral("South Bay")), 0);
        EXPECT_GE(rowOf(*mine, QStringLiteral("Far North")), 0);
        EXPECT_GE(rowOf(*mine, QStringLiteral("Central")), 0);
        EXPECT_LT(rowOf(*mine, QStringLiteral("Southern")), 0);

        prompt->clear();
        const GridSaveRefusal none(*mine, c.columns.first());
        EXPECT_TRUE(c.save(*mine)) << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(none.changedMeanwhile());
        EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored(), (QStringList{QStringLiteral("1|Far North"), QStringLiteral("2|South Bay"), QStringLiteral("3|Central")}));

        // A name far longer than a name may be: refused for his own value.
        auto again = grid();
        zavtest::AddTypedRows(*again, {typed(QString(300, QLatin1Char('w')))});
        const GridSaveRefusal own(*again, c.columns.first());
        EXPECT_FALSE(c.save(*again));
        EXPECT_FALSE(own.changedMeanwhile()) << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored().size(), 3);
    }
}

// Rows that came otherwise than through a grid (a new database's first
// rows, an upgraded or migrated one's) count as given once the upgrade has
// marked them: one deleted is never put back, and its key, the top one, is
// never given again.
TEST_P(ConfigGridsStaleTest, RowsStoredBeforeTheMarksKeepTheirKeysOnceTheUpgradeMarksThem)
{
    for (const KeyedGrid& c : keyedGrids()) {
        SCOPED_TRACE(c.saver);
        prompt->clear();
        const QString table = QLatin1String(c.table), key = QLatin1String(c.key), name = QLatin1String(c.name);
        const QString where = QLatin1String(c.group);
        run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where));
        run(QStringLiteral("DELETE FROM tblZAV_KeysGiven"));
        QVariantMap row{{"Active", 1}};
        if (QLatin1String(c.group) != QLatin1String("1 = 1"))
            row.insert(QStringLiteral("fSystemID"), 4);
        for (int id : {1, 2, 3}) {
            row.insert(key, id);
            row.insert(name, QStringList{"North", "South", "East"}.at(id - 1));
            add(table, row);
        }
        EXPECT_TRUE(PendingSchemaChanges(conn(), ZavSchema(), QLatin1String(kSchemaVersion)).keysUnmarked);
        UpgradeSchema(conn(), ZavSchema(), QLatin1String(kSchemaVersion));
        EXPECT_FALSE(PendingSchemaChanges(conn(), ZavSchema(), QLatin1String(kSchemaVersion)).keysUnmarked);

        const auto grid = [&c](bool fill) { return c.model(fill); };
        const auto stored = [&] { return rows(c.storedQuery()); };
        auto stale = grid(true);
        ASSERT_EQ(stale->count(), 3);
        run(QStringLiteral("DELETE FROM %1 WHERE %2 AND %3 = 3").arg(table, where, key));
        auto other = grid(true);
        zavtest::AddTypedRows(*other, {QStringLiteral("0\tWest") + c.typedTail});
        ASSERT_TRUE(c.save(*other)) << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored(), (QStringList{QStringLiteral("1|North"), QStringLiteral("2|South"), QStringLiteral("4|West")}));
        for (int r = 0; r < stale->count(); ++r) {
            if (stale->cell(r, 1) == QLatin1String("East")) {
                ASSERT_TRUE(stale->setCell(r, 1, QStringLiteral("East Side")));
            }
        }
        EXPECT_FALSE(c.save(*stale));
        EXPECT_TRUE(shown().value(0).contains(QStringLiteral("Another user changed East meanwhile: nothing was stored.")))
            << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored(), (QStringList{QStringLiteral("1|North"), QStringLiteral("2|South"), QStringLiteral("4|West")}));
    }
}

// On the server several users add at once: a new row never takes a key
// that another user's open save holds, nor waits for it, nor one another
// save gave and another user removed since.
TEST_P(ConfigGridsStaleTest, ANewRowTakesAKeyNoOtherWriterHoldsOrGave)
{
    if (engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has one writer at a time";
    run(QStringLiteral("DELETE FROM tblZAV_OfficeLocations"));
    const QString table = QStringLiteral("tblZAV_OfficeLocations");
    const auto typed = [](std::initializer_list<const char*> names) {
        auto g = std::make_unique<ui::GridModel>();
        g->setColumns({ui::GridColumn{QStringLiteral("LocationID"), QString()},
                       ui::GridColumn{QStringLiteral("LocationName"), QString()},
                       ui::GridColumn{QStringLiteral("Active"), QString()}});
        QStringList rows;
        for (const char* n : names)
            rows << QStringLiteral("0\t%1\t-1").arg(QLatin1String(n));
        zavtest::AddTypedRows(*g, rows);
        return g;
    };
    const auto stored = [&] { return rows(QStringLiteral("SELECT LocationID, Location FROM %1 ORDER BY LocationID").arg(table)); };
    ASSERT_TRUE(SaveLocations(*typed({"North", "South"})));

    // Another user's save is adding key 3 and has not ended.
    std::unique_ptr<db::Connection> other = openSecond();
    {
        db::Transaction adding(*other);
        ASSERT_TRUE(db::reserveNewKey(*other, table, {}, 3));
        zavtest::FixtureConnection(*other).exec(QStringLiteral("INSERT INTO tblZAV_OfficeLocations (LocationID, Location, Active) VALUES (3, 'Annex', 1)"));
        EXPECT_TRUE(SaveLocations(*typed({"East"}))) << shown().join(QLatin1Char('\n')).toStdString();
        adding.commit();
    }
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1|North"), QStringLiteral("2|South"), QStringLiteral("3|Annex"),
                                     QStringLiteral("4|East")}));

    // A grid gave key 5 and another user removed the row since.
    ASSERT_TRUE(SaveLocations(*typed({"Harbour"})));
    run(QStringLiteral("DELETE FROM tblZAV_OfficeLocations WHERE LocationID = 5"));
    EXPECT_TRUE(SaveLocations(*typed({"West"})));
    EXPECT_EQ(stored().last(), QStringLiteral("6|West"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
}

// A cell the user changes is held against the stored value in any of its
// stored forms: a tick stored as 1 or -1 and shown as "True", a name stored
// with the blanks a cell trims.
TEST_P(ConfigGridsStaleTest, AStoredValueInAnotherFormIsNoChangeMeanwhile)
{
    run(QStringLiteral("DELETE FROM tblZAV_OfficeLocations"));
    add(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 1}, {"Location", "Perth "}, {"Active", 1}});
    add(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 2}, {"Location", "Sydney"}, {"Active", -1}});
    ui::GridModel grid;
    grid.setColumns({ui::GridColumn{QStringLiteral("LocationID"), QString()},
                     ui::GridColumn{QStringLiteral("LocationName"), QString()},
                     ui::GridColumn{QStringLiteral("Active"), QString()}});
    grid.setRows({QStringLiteral("1\tPerth\tTrue"), QStringLiteral("2\tSydney\t-1")});
    ASSERT_TRUE(grid.setCell(0, QStringLiteral("LocationName"), QStringLiteral("Perth WA")));
    ASSERT_TRUE(grid.setCell(0, QStringLiteral("Active"), QStringLiteral("False")));
    ASSERT_TRUE(grid.setCell(1, QStringLiteral("Active"), QStringLiteral("0")));
    EXPECT_TRUE(SaveLocations(grid)) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT LocationID, Location, CASE WHEN Active <> 0 THEN 1 ELSE 0 END "
                                  "FROM tblZAV_OfficeLocations ORDER BY LocationID")),
              (QStringList{QStringLiteral("1|Perth WA|0"), QStringLiteral("2|Sydney|0")}));
}

// The in-place change of one column holds the stored row against the value
// as read in any of its forms, and still refuses another user's change.
TEST_P(ConfigGridsStaleTest, AnInPlaceChangeTakesTheValueAsReadInAnyOfItsForms)
{
    run(QStringLiteral("DELETE FROM tblZAV_OfficeLocations"));
    add(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 1}, {"Location", "Perth"}, {"Active", 1}});
    const QVariantMap key{{QStringLiteral("LocationID"), 1}};
    struct Case
    {
        const char* column;
        QVariant read;
        QVariant value;
        bool stored;         // written, else refused as changed meanwhile
        const char* now;     // the column as stored after it
    };
    const Case cases[] = {
        {"Active", QStringLiteral("True"), 0, true, "0"},
        {"Active", false, -1, true, "-1"},
        {"Active", 1, 0, true, "0"},    // a tick read as 1, stored as -1
        {"Active", -1, 0, true, "0"},   // another user unticked it meanwhile too
        {"Active", 0, true, true, "1"},
        {"Location", QStringLiteral("Perth "), QStringLiteral("Perth WA"), true, "Perth WA"},
        {"Location", QStringLiteral("Perth"), QStringLiteral("Perth City"), false, "Perth WA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.read.toString().toStdString() + " -> "
                     + c.value.toString().toStdString());
        bool written = false;
        try {
            // As its callers run it: under their permit.
            zavtest::FixtureWrites callersWork(conn());
            written = UpdateColumnAsRead(conn(), QStringLiteral("tblZAV_OfficeLocations"), key, QLatin1String(c.column),
                                         c.read, c.value);
        } catch (const db::DbError& error) {
            EXPECT_TRUE(error.isRowChanged()) << error.description().toStdString();
        }
        EXPECT_EQ(written, c.stored);
        EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM tblZAV_OfficeLocations").arg(QLatin1String(c.column))),
                  QStringList{QLatin1String(c.now)});
    }
}

// The two users' cases of every configuration grid saver are rows of the
// stale editors' table; the vault link's row deleted meanwhile is not a
// change of a cell.
TEST_P(ConfigGridsStaleTest, AVaultCategoryUnlinkedMeanwhileIsNotPutBackByAStaleGrid)
{
    run(QStringLiteral("DELETE FROM tblZAV_DocInfoNRVSourced"));
    for (int id : {1, 2})
        add(QStringLiteral("tblZAV_DocInfoNRVSourced"),
            {{"fNRVCategoryID", id}, {"ShowApprovedOnly", 0}, {"OpenAsPDF", 0}});
    // As the vault link fills it: every category, the linked ones ticked.
    ui::GridModel grid;
    QList<ui::GridColumn> columns;
    for (const QString& c : cols({"CategoryID", "LinkToZAV", "CategoryName", "ApprovedOnly", "OpenAsPDF"}))
        columns << ui::GridColumn{c, c};
    grid.setColumns(columns);
    grid.setRows({QStringLiteral("1\t1\tManuals\t0\t0"), QStringLiteral("2\t1\tForms\t0\t0")});
    run(QStringLiteral("DELETE FROM tblZAV_DocInfoNRVSourced WHERE fNRVCategoryID = 1"));

    ASSERT_TRUE(grid.setCell(0, QStringLiteral("ApprovedOnly"), QStringLiteral("-1")));
    EXPECT_FALSE(SaveLinkedNRVCategories(grid));
    EXPECT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().value(0).contains(QStringLiteral("Another user changed Manuals meanwhile")))
        << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT fNRVCategoryID FROM tblZAV_DocInfoNRVSourced ORDER BY fNRVCategoryID")),
              QStringList{QStringLiteral("2")});
}

TEST_P(ConfigGridsStaleTest, AnEmptyTableTakesKeysFromTheRowsPlacesUnnamedRowsCounting)
{
    struct Empty
    {
        const char* table;
        const char* key;
        QStringList columns;
        QStringList typed;  // a named, an unnamed and a named row
        std::function<bool(const ui::GridModel&)> save;
    };
    const Empty cases[] = {
        {"tblZAV_DocInfoTypes", "DocTypeID",
         cols({"DocTypeID", "DocType", "DocTemplatePath", "OpenAsPDF", "ReviewIntervalMonths", "CodeProforma", "Active"}),
         {QStringLiteral("0\tProcedure\t\t0\t12\tPR\t-1"), QStringLiteral("0\t \t\t0\t12\t\t-1"),
          QStringLiteral("0\tForm\t\t0\t12\tFM\t-1")},
         [](const ui::GridModel& g) { return SaveDocumentTypes(g); }},
        {"tblZAV_DocInfoThemesList", "ThemeID", cols({"ThemeID", "ThemeTitle", "ThemeDetails", "Closed"}),
         {QStringLiteral("0\tSafety\t\t0"), QStringLiteral("0\t\tnotes\t0"), QStringLiteral("0\tQuality\t\t0")},
         [](const ui::GridModel& g) { return SaveDocumentThemes(g); }},
        {"tblRisk_Classifications", "ClassificationID", cols({"ClassificationID", "Classification", "Description", "Active"}),
         {QStringLiteral("0\tStrategic\t\t-1"), QStringLiteral("0\t\t\t-1"), QStringLiteral("0\tFinancial\t\t-1")},
         [](const ui::GridModel& g) { return SaveROClassifications(g); }},
    };
    for (const Empty& c : cases) {
        SCOPED_TRACE(c.table);
        run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
        ui::GridModel grid;
        QList<ui::GridColumn> columns;
        for (const QString& name : c.columns)
            columns << ui::GridColumn{name, name};
        grid.setColumns(columns);
        zavtest::AddTypedRows(grid, c.typed);
        EXPECT_TRUE(c.save(grid));
        EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(QLatin1String(c.key), QLatin1String(c.table))),
                  (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    }
}

// The severities' ranking follows the grid's order: moving a row is a
// change of its rank, held against the place the row was loaded at.
TEST_P(ConfigGridsStaleTest, ASeverityMovedInAStaleGridIsHeldAgainstItsPlaceAsLoaded)
{
    struct Case
    {
        const char* meanwhile;  // another user's change
        bool thisUserMoves;     // else he renames Major
        bool saved;
        QStringList stored;     // id|Severity|ranking
    };
    const Case cases[] = {
        // He moves Minor above Major; the other user renamed Major: both kept.
        {"UPDATE tblHSE_IHSeverity SET Severity = 'Grave' WHERE IHSeverityID = 1", true, true,
         {QStringLiteral("1|Grave|2"), QStringLiteral("2|Minor|1"), QStringLiteral("3|Trivial|3")}},
        // The other user swapped the two meanwhile; his rename keeps their ranks.
        {"UPDATE tblHSE_IHSeverity SET SeverityRanking = 3 - SeverityRanking WHERE IHSeverityID IN (1, 2)", false, true,
         {QStringLiteral("1|Severe|2"), QStringLiteral("2|Minor|1"), QStringLiteral("3|Trivial|3")}},
        // The other user moved Trivial to the top meanwhile and he swaps
        // Major and Minor: refused, the other user's order kept.
        {"UPDATE tblHSE_IHSeverity SET SeverityRanking = CASE IHSeverityID WHEN 3 THEN 1 WHEN 1 THEN 2 ELSE 3 END "
         "WHERE fSystemID = 4",
         true, false, {QStringLiteral("1|Major|2"), QStringLiteral("2|Minor|3"), QStringLiteral("3|Trivial|1")}},
        // Both made the same move: no clash.
        {"UPDATE tblHSE_IHSeverity SET SeverityRanking = 3 - SeverityRanking WHERE IHSeverityID IN (1, 2)", true, true,
         {QStringLiteral("1|Major|2"), QStringLiteral("2|Minor|1"), QStringLiteral("3|Trivial|3")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        prompt->clear();
        run(QStringLiteral("DELETE FROM tblHSE_IHSeverity WHERE fSystemID = 4"));
        int rank = 0;
        for (const char* name : {"Major", "Minor", "Trivial"}) {
            ++rank;
            add(QStringLiteral("tblHSE_IHSeverity"), {{"IHSeverityID", rank}, {"Severity", name}, {"SeverityRanking", rank},
                                                      {"SeverityDefinition", name}, {"fSystemID", 4}, {"Active", 1}});
        }
        ui::GridModel grid;
        grid.setColumns({ui::GridColumn{QStringLiteral("IHSeverityID"), QString()},
                         ui::GridColumn{QStringLiteral("IHSeverity"), QString()},
                         ui::GridColumn{QStringLiteral("IHSeverityDefinition"), QString()},
                         ui::GridColumn{QStringLiteral("Active"), QString()}});
        GetIncidentSeverityList(4, grid, 0, true, false);
        run(QString::fromLatin1(c.meanwhile));
        if (c.thisUserMoves) {
            // As the arrow does: the two rows' cells exchanged.
            const QStringList first = grid.rowText(0).split(QLatin1Char('\t'));
            const QStringList second = grid.rowText(1).split(QLatin1Char('\t'));
            for (int col = 0; col < first.size(); ++col) {
                grid.setCell(0, col, second.at(col));
                grid.setCell(1, col, first.at(col));
            }
        } else {
            grid.setCell(0, QStringLiteral("IHSeverity"), QStringLiteral("Severe"));
        }
        EXPECT_EQ(SaveAIHSeverities(grid, 4), c.saved);
        EXPECT_EQ(shown().size(), c.saved ? 0 : 1) << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT IHSeverityID, Severity, SeverityRanking FROM tblHSE_IHSeverity "
                                      "WHERE fSystemID = 4 ORDER BY IHSeverityID")),
                  c.stored);
    }
}

}  // namespace

ZAV_INSTANTIATE_DB_TEST(ConfigGridsStaleTest);
