// A configuration grid's save of many changed rows, on both engines: its
// writes and their checks against the rows as read go to the server in a
// number of exchanges that does not grow with the rows, and a row another
// user changed meanwhile still undoes the whole save, named in the box.
#include "lists/ListsFixture.h"
#include "lists/ReferenceLists.h"
#include "lists/ReferenceSavers.h"
#include "platform/ui/GridModel.h"
#include "support/GridTyping.h"

using namespace zav;
using liststest::ListsDbTest;

namespace {

class ConfigGridSaveExchangesTest : public ListsDbTest
{
protected:
    void SetUp() override
    {
        ListsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        logInAdministrator();
    }

    // `n` stored locations, "Site 1" ... "Site n" (as `stored` spells them),
    // and the grid that shows them.
    std::unique_ptr<ui::GridModel> locations(int n, const char* stored = "'Site %1', -1")
    {
        {
            zavtest::FixtureWrites writes(conn());
            conn().exec(QStringLiteral("DELETE FROM tblZAV_OfficeLocations"));
            QStringList values;
            for (int id = 1; id <= n; ++id)
                values << QStringLiteral("(%1, %2)").arg(id).arg(QString::fromLatin1(stored).arg(id));
            conn().exec(QStringLiteral("INSERT INTO tblZAV_OfficeLocations (LocationID, Location, Active) VALUES ")
                        + values.join(QLatin1Char(',')));
        }
        return shownGrid();
    }

    std::unique_ptr<ui::GridModel> shownGrid()
    {
        auto grid = std::make_unique<ui::GridModel>();
        grid->setColumns({ui::GridColumn{QStringLiteral("LocationID"), QStringLiteral("LocationID")},
                          ui::GridColumn{QStringLiteral("LocationName"), QStringLiteral("LocationName")},
                          ui::GridColumn{QStringLiteral("Active"), QStringLiteral("Active")}});
        GetLocations(*grid, 0, QString(), false, false, false);
        return grid;
    }

    // Every row's name typed anew: "<name> (<tag>)".
    static void renameAll(ui::GridModel& grid, const QString& tag)
    {
        for (int r = 0; r < grid.count(); ++r)
            grid.setCell(r, QStringLiteral("LocationName"),
                         grid.cell(r, QStringLiteral("LocationName")) + QStringLiteral(" (") + tag + QLatin1Char(')'));
    }

    QStringList stored() { return rows(QStringLiteral("SELECT LocationID, Location FROM tblZAV_OfficeLocations ORDER BY LocationID")); }
};

TEST_P(ConfigGridSaveExchangesTest, ASaveOfManyRowsCostsTheExchangesOfAFewWhateverTheirNumber)
{
    db::Connection& main = conn();
    std::vector<quint64> exchanges;
    for (const int n : {3, 40, 400}) {
        SCOPED_TRACE(n);
        auto grid = locations(n);
        ASSERT_EQ(grid->count(), n);
        // As a session that has saved before: the statements are known.
        for (const QString& warm : {QStringLiteral("warm"), QStringLiteral("warmer")}) {
            renameAll(*grid, warm);
            ASSERT_TRUE(SaveLocations(*grid)) << shown().join(QLatin1Char('\n')).toStdString();
            grid = shownGrid();
        }
        renameAll(*grid, QStringLiteral("renamed"));
        const quint64 before = main.roundTrips();
        ASSERT_TRUE(SaveLocations(*grid)) << shown().join(QLatin1Char('\n')).toStdString();
        exchanges.push_back(main.roundTrips() - before);
        EXPECT_FALSE(main.inTransaction());
        const QStringList now = stored();
        ASSERT_EQ(now.size(), n);
        for (int id = 1; id <= n; ++id)
            EXPECT_EQ(now.at(id - 1), QStringLiteral("%1|Site %1 (warm) (warmer) (renamed)").arg(id));
    }
    // The level looked up with the rows and the keys given, the writes with
    // their checks, the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 3);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
}

// Rows stored in another form of what the grid shows (a name with the
// blank a cell trims, a tick stored as 1) miss the writes matched on the
// cells as loaded: they are read again all at once and written against the
// row as read, in exchanges that do not grow with them either. A row among
// them that another user changed or deleted meanwhile still undoes the
// whole save, named.
TEST_P(ConfigGridSaveExchangesTest, RowsStoredInAnotherFormAreReadAgainTogether)
{
    db::Connection& main = conn();
    std::vector<quint64> exchanges;
    // The first saves make the session's statements known.
    int saves = 0;
    for (const int n : {3, 3, 3, 40, 400}) {
        SCOPED_TRACE(n);
        auto grid = locations(n, "'Site %1 ', 1");
        for (int r = 0; r < grid->count(); ++r) {
            grid->setCell(r, QStringLiteral("LocationName"),
                          QStringLiteral("Site %1 (renamed)").arg(grid->cell(r, QStringLiteral("LocationID"))));
            grid->setCell(r, QStringLiteral("Active"), QStringLiteral("0"));
        }
        const quint64 before = main.roundTrips();
        ASSERT_TRUE(SaveLocations(*grid)) << shown().join(QLatin1Char('\n')).toStdString();
        if (++saves > 2)
            exchanges.push_back(main.roundTrips() - before);
        const QStringList now =
            rows(QStringLiteral("SELECT LocationID, Location, Active FROM tblZAV_OfficeLocations ORDER BY LocationID"));
        ASSERT_EQ(now.size(), n);
        for (int id = 1; id <= n; ++id)
            EXPECT_EQ(now.at(id - 1), QStringLiteral("%1|Site %1 (renamed)|0").arg(id));
    }
    // As a save of rows stored as shown, and the rows missed read and
    // written again.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 5);
    ASSERT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();

    struct Meanwhile
    {
        const char* what;
        const char* sql;
    };
    for (const Meanwhile& m : {Meanwhile{"renamed", "UPDATE tblZAV_OfficeLocations SET Location = 'Kept' WHERE LocationID = 20"},
                               Meanwhile{"deleted", "DELETE FROM tblZAV_OfficeLocations WHERE LocationID = 20"}}) {
        SCOPED_TRACE(m.what);
        auto grid = locations(40, "'Site %1 ', -1");
        renameAll(*grid, QStringLiteral("again"));
        {
            zavtest::FixtureWrites writes(conn());
            conn().exec(QLatin1String(m.sql));
        }
        const QStringList before = stored();
        const qsizetype boxesBefore = prompt->boxCount();
        EXPECT_FALSE(SaveLocations(*grid));
        EXPECT_EQ(stored(), before);
        const QStringList boxes = shown().mid(boxesBefore);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.front().contains(QStringLiteral("Another user changed Site 20 meanwhile: nothing was stored.")))
            << boxes.front().toStdString();
        EXPECT_FALSE(main.inTransaction());
    }
}

// A grid filled from its list knows its rows as loaded once the user has
// typed into it: a cell another user changed meanwhile in a row this user
// changed elsewhere stays as the other user left it.
TEST_P(ConfigGridSaveExchangesTest, AGridFilledFromItsListKeepsAnotherUsersChangeOfAnotherCell)
{
    auto grid = locations(3);
    {
        zavtest::FixtureWrites writes(conn());
        conn().exec(QStringLiteral("UPDATE tblZAV_OfficeLocations SET Active = 0 WHERE LocationID = 2"));
    }
    const int row = grid->findRow(grid->columnIndex(QStringLiteral("LocationID")), QStringLiteral("2"));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(grid->setCell(row, QStringLiteral("LocationName"), QStringLiteral("Site 2 renamed")));
    ASSERT_TRUE(SaveLocations(*grid)) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT LocationID, Location, Active FROM tblZAV_OfficeLocations ORDER BY LocationID")),
              (QStringList{QStringLiteral("1|Site 1|-1"), QStringLiteral("2|Site 2 renamed|0"), QStringLiteral("3|Site 3|-1")}));
}

// New rows claim their keys together and go with the other writes.
TEST_P(ConfigGridSaveExchangesTest, NewRowsCostTheExchangesOfAFewWhateverTheirNumber)
{
    db::Connection& main = conn();
    std::vector<quint64> exchanges;
    int added = 0;
    // As a session that has saved before: the statements are known.
    for (const int n : {0, 3, 40, 400}) {
        SCOPED_TRACE(n);
        auto grid = locations(5);
        QStringList typed;
        for (int i = 0; i < n; ++i)
            typed << QStringLiteral("0\tAnnex %1\t-1").arg(++added);
        zavtest::AddTypedRows(*grid, typed);
        const quint64 before = main.roundTrips();
        ASSERT_TRUE(SaveLocations(*grid)) << shown().join(QLatin1Char('\n')).toStdString();
        if (n == 0) {
            grid = locations(5);
            zavtest::AddTypedRows(*grid, {QStringLiteral("0\tWarm\t-1")});
            ASSERT_TRUE(SaveLocations(*grid)) << shown().join(QLatin1Char('\n')).toStdString();
            continue;
        }
        exchanges.push_back(main.roundTrips() - before);
        EXPECT_FALSE(main.inTransaction());
        const QStringList now = stored();
        ASSERT_EQ(now.size(), 5 + n);
        // Under keys above every key given before, each once, in the
        // rows' order.
        QStringList wanted;
        const int first = rows(QStringLiteral("SELECT MIN(LocationID) FROM tblZAV_OfficeLocations WHERE LocationID > 5")).value(0).toInt();
        for (int i = 0; i < n; ++i)
            wanted << QStringLiteral("%1|Annex %2").arg(first + i).arg(added - n + 1 + i);
        EXPECT_EQ(now.mid(5), wanted);
        EXPECT_GT(first, 5);
    }
    // The level looked up with the rows and the keys given, the keys
    // claimed, the writes, the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 5);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
}

// Rows before and after the refused one are written in the same exchange:
// none of them stays.
TEST_P(ConfigGridSaveExchangesTest, ARowChangedMeanwhileUndoesTheWholeSaveAndIsNamed)
{
    for (const int refused : {1, 25, 60}) {
        SCOPED_TRACE(refused);
        prompt->clear();
        auto grid = locations(60);
        renameAll(*grid, QStringLiteral("mine"));
        {
            auto other = openSecond();
            zavtest::FixtureWrites writes(*other);
            ASSERT_EQ(other->exec(QStringLiteral("UPDATE tblZAV_OfficeLocations SET Location = ? WHERE LocationID = ?"),
                                  {QStringLiteral("Depot %1").arg(refused), refused}),
                      1);
        }
        EXPECT_FALSE(SaveLocations(*grid));
        EXPECT_FALSE(conn().inTransaction());
        const QStringList boxes = shown();
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(boxes.front().contains(QStringLiteral("Another user changed Site %1 meanwhile").arg(refused)))
            << boxes.front().toStdString();
        const QStringList now = stored();
        ASSERT_EQ(now.size(), 60);
        for (int id = 1; id <= 60; ++id)
            EXPECT_EQ(now.at(id - 1), id == refused ? QStringLiteral("%1|Depot %1").arg(id)
                                                     : QStringLiteral("%1|Site %1").arg(id));
        // The next save goes on as usual.
        grid = shownGrid();
        renameAll(*grid, QStringLiteral("again"));
        prompt->clear();
        EXPECT_TRUE(SaveLocations(*grid)) << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored().at(refused - 1), QStringLiteral("%1|Depot %1 (again)").arg(refused));
    }
}

// A name taken by another row of the same save: refused alone and named, the
// other rows stored (the save is then made again row by row). The grid shows
// the rows by name: "Site 27" before "Site 3", which it then keeps.
TEST_P(ConfigGridSaveExchangesTest, ANameTakenInOneExchangeIsRefusedAloneAndTheRestStored)
{
    auto grid = locations(30);
    renameAll(*grid, QStringLiteral("new"));
    for (int r = 0; r < grid->count(); ++r)
        if (grid->cell(r, QStringLiteral("LocationID")).toInt() == 27)
            grid->setCell(r, QStringLiteral("LocationName"), QStringLiteral("Site 3 (new)"));
    EXPECT_TRUE(SaveLocations(*grid));
    const QStringList boxes = shown();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("Location Site 3 (new) already exists"))) << boxes.front().toStdString();
    const QStringList now = stored();
    ASSERT_EQ(now.size(), 30);
    for (int id = 1; id <= 30; ++id)
        EXPECT_EQ(now.at(id - 1), id == 3    ? QStringLiteral("3|Site 3")
                                  : id == 27 ? QStringLiteral("27|Site 3 (new)")
                                             : QStringLiteral("%1|Site %1 (new)").arg(id));
}

}  // namespace

ZAV_INSTANTIATE_DB_TEST(ConfigGridSaveExchangesTest);
