// The configuration grids that write changed cells, on both engines: what
// the stale editors' table cannot say of them (a row deleted meanwhile, the
// keys of an empty table, a ranking moved in a stale grid).
#include "documents/DocumentTypes.h"
#include "incidents/IncidentReferenceLists.h"
#include "lists/ConfigGridSaver.h"
#include "lists/ListsFixture.h"
#include "platform/ui/GridModel.h"
#include "risk/RiskConfigSavers.h"
#include "risk/RiskLists.h"
#include "support/GridTyping.h"

#include <functional>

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
                                                      {"fSystemID", 4}, {"Active", 1}});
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
