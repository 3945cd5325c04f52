// Every configuration grid saver with two users at once, on both engines:
// the grid is filled by its own filler, another user changes the table, then
// this user saves the grid as it stands. Different cells: both kept; the
// same cell: refused with a box and the first change kept; another row's
// cells are never put back.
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

struct Saver
{
    const char* name;
    QStringList columns;                               // the grid's, as its dialog designs them
    std::function<void(ListsDbTest&)> seed;            // rows 1 and 2 (and only they)
    std::function<void(ui::GridModel&)> fill;          // the dialog's filler
    std::function<bool(const ui::GridModel&)> save;
    const char* table;
    const char* key;
    // This user's change in the grid row of stored row 1, and where it lands.
    const char* mineCell;
    const char* mineText;
    const char* mineColumn;
    const char* mineStored;
    // Another user's change of another column (%1: the key), read back.
    const char* otherSql;
    const char* otherColumn;
    const char* otherStored;
    // Another user's change of this user's column in row 1, read back.
    const char* sameSql;
    const char* sameStored;
    const char* boxName;  // row 1 as the refusal box names it
};

void exec(ListsDbTest& t, const QString& sql);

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

    // A stored column of one row; "<none>" when the row is gone.
    QString stored(const Saver& s, const char* column, int key)
    {
        const QStringList found = rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                           .arg(QLatin1String(column), QLatin1String(s.table), QLatin1String(s.key))
                                           .arg(key));
        return found.isEmpty() ? QStringLiteral("<none>") : found.first();
    }

    std::unique_ptr<ui::GridModel> filled(const Saver& s)
    {
        auto grid = std::make_unique<ui::GridModel>();
        QList<ui::GridColumn> columns;
        for (const QString& c : s.columns)
            columns << ui::GridColumn{c, c};
        grid->setColumns(columns);
        s.fill(*grid);
        return grid;
    }

    static int rowOfKey(const ui::GridModel& grid, int key)
    {
        return grid.findRow(0, QString::number(key));
    }
};

void exec(ListsDbTest& t, const QString& sql)
{
    static_cast<ConfigGridsStaleTest&>(t).run(sql);
}

QStringList cols(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << QString::fromLatin1(n);
    return out;
}

std::function<void(ListsDbTest&)> seedRows(const char* table, QList<QVariantMap> rows)
{
    return [table, rows](ListsDbTest& t) {
        exec(t, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        for (const QVariantMap& row : rows)
            static_cast<ConfigGridsStaleTest&>(t).add(QString::fromLatin1(table), row);
    };
}

const QList<Saver>& savers()
{
    static const QList<Saver> list = {
        {"document types: a template installed meanwhile",
         cols({"DocTypeID", "DocType", "DocTemplatePath", "OpenAsPDF", "ReviewIntervalMonths", "CodeProforma", "Active"}),
         seedRows("tblZAV_DocInfoTypes",
                  {{{"DocTypeID", 1}, {"DocType", "Procedure"}, {"ReviewIntervalMonths", 12}, {"CodeProforma", "PR"},
                    {"Active", 1}, {"OpenAsPDF", 0}},
                   {{"DocTypeID", 2}, {"DocType", "Form"}, {"ReviewIntervalMonths", 12}, {"CodeProforma", "FM"},
                    {"Active", 1}, {"OpenAsPDF", 0}}}),
         [](ui::GridModel& g) { GetDocumentTypes(g, false); },
         [](const ui::GridModel& g) { return SaveDocumentTypes(g); }, "tblZAV_DocInfoTypes", "DocTypeID", "DocType",
         "Procedures", "DocType", "Procedures",
         "UPDATE tblZAV_DocInfoTypes SET DocTemplatePath = '/t/Template_%1.docx' WHERE DocTypeID = %1",
         "DocTemplatePath", "/t/Template_%1.docx",
         "UPDATE tblZAV_DocInfoTypes SET DocType = 'Procedure (old)' WHERE DocTypeID = %1", "Procedure (old)",
         "Procedure"},
        {"document types: review months changed meanwhile",
         cols({"DocTypeID", "DocType", "DocTemplatePath", "OpenAsPDF", "ReviewIntervalMonths", "CodeProforma", "Active"}),
         seedRows("tblZAV_DocInfoTypes",
                  {{{"DocTypeID", 1}, {"DocType", "Procedure"}, {"ReviewIntervalMonths", 12}, {"CodeProforma", "PR"},
                    {"Active", 1}, {"OpenAsPDF", 0}},
                   {{"DocTypeID", 2}, {"DocType", "Form"}, {"ReviewIntervalMonths", 12}, {"CodeProforma", "FM"},
                    {"Active", 1}, {"OpenAsPDF", 0}}}),
         [](ui::GridModel& g) { GetDocumentTypes(g, false); },
         [](const ui::GridModel& g) { return SaveDocumentTypes(g); }, "tblZAV_DocInfoTypes", "DocTypeID",
         "CodeProforma", "PRC", "CodeProforma", "PRC",
         "UPDATE tblZAV_DocInfoTypes SET ReviewIntervalMonths = 6 WHERE DocTypeID = %1", "ReviewIntervalMonths", "6",
         "UPDATE tblZAV_DocInfoTypes SET CodeProforma = 'P' WHERE DocTypeID = %1", "P", "Procedure"},
        {"document themes", cols({"ThemeID", "ThemeTitle", "ThemeDetails", "Closed"}),
         seedRows("tblZAV_DocInfoThemesList", {{{"ThemeID", 1}, {"ThemeTitle", "Safety"}, {"ThemeDetails", "notes"}, {"Closed", 0}},
                                               {{"ThemeID", 2}, {"ThemeTitle", "Quality"}, {"ThemeDetails", "more"}, {"Closed", 0}}}),
         [](ui::GridModel& g) { GetDocumentThemes(g, true, 0); },
         [](const ui::GridModel& g) { return SaveDocumentThemes(g); }, "tblZAV_DocInfoThemesList", "ThemeID",
         "ThemeTitle", "Safety First", "ThemeTitle", "Safety First",
         "UPDATE tblZAV_DocInfoThemesList SET Closed = 1 WHERE ThemeID = %1", "Closed", "1",
         "UPDATE tblZAV_DocInfoThemesList SET ThemeTitle = 'Health' WHERE ThemeID = %1", "Health", "Safety"},
        {"risk classifications", cols({"ClassificationID", "Classification", "Description", "Active"}),
         seedRows("tblRisk_Classifications",
                  {{{"ClassificationID", 1}, {"Classification", "Strategic"}, {"ClassificationDetails", "long"}, {"Active", 1}},
                   {{"ClassificationID", 2}, {"Classification", "Financial"}, {"ClassificationDetails", "money"}, {"Active", 1}}}),
         [](ui::GridModel& g) { GetROClassifications(g, false, false); },
         [](const ui::GridModel& g) { return SaveROClassifications(g); }, "tblRisk_Classifications",
         "ClassificationID", "Classification", "Strategy", "Classification", "Strategy",
         "UPDATE tblRisk_Classifications SET ClassificationDetails = 'changed' WHERE ClassificationID = %1",
         "ClassificationDetails", "changed",
         "UPDATE tblRisk_Classifications SET Classification = 'Strategic plan' WHERE ClassificationID = %1",
         "Strategic plan", "Strategic"},
        {"risk treatments", cols({"TreatmentID", "Treatment", "Active"}),
         seedRows("tblRisk_Treatments", {{{"ROTreatmentID", 1}, {"ROTreatment", "Avoid"}, {"Active", 1}},
                                         {{"ROTreatmentID", 2}, {"ROTreatment", "Share"}, {"Active", 1}}}),
         [](ui::GridModel& g) { GetROTreatments(g, false, false); },
         [](const ui::GridModel& g) { return SaveROTreatments(g); }, "tblRisk_Treatments", "ROTreatmentID",
         "Treatment", "Avoid it", "ROTreatment", "Avoid it",
         "UPDATE tblRisk_Treatments SET Active = 0 WHERE ROTreatmentID = %1", "Active", "0",
         "UPDATE tblRisk_Treatments SET ROTreatment = 'Evade' WHERE ROTreatmentID = %1", "Evade", "Avoid"},
        {"risk control levels", cols({"ControlID", "Control", "Active"}),
         seedRows("tblRisk_ControlLevels", {{{"ControlID", 1}, {"Control", "High"}, {"Active", 1}},
                                            {{"ControlID", 2}, {"Control", "Low"}, {"Active", 1}}}),
         [](ui::GridModel& g) { GetROControlLevels(g, false, false); },
         [](const ui::GridModel& g) { return SaveROControlLevels(g); }, "tblRisk_ControlLevels", "ControlID",
         "Control", "Higher", "Control", "Higher", "UPDATE tblRisk_ControlLevels SET Active = 0 WHERE ControlID = %1",
         "Active", "0", "UPDATE tblRisk_ControlLevels SET Control = 'Top' WHERE ControlID = %1", "Top", "High"},
        {"risk criteria", cols({"CriteriaID", "Criteria", "Description", "Active"}),
         seedRows("tblRisk_Criteria",
                  {{{"CriteriaID", 1}, {"CriteriaName", "Money"}, {"CriteriaDescription", "costs"}, {"Active", 1}},
                   {{"CriteriaID", 2}, {"CriteriaName", "People"}, {"CriteriaDescription", "harm"}, {"Active", 1}}}),
         [](ui::GridModel& g) { GetROCriteria(g, false, false); },
         [](const ui::GridModel& g) { return SaveROCriteria(g); }, "tblRisk_Criteria", "CriteriaID", "Description",
         "all costs", "CriteriaDescription", "all costs",
         "UPDATE tblRisk_Criteria SET CriteriaName = 'Staff' WHERE CriteriaID = %1", "CriteriaName", "Staff",
         "UPDATE tblRisk_Criteria SET CriteriaDescription = 'fees' WHERE CriteriaID = %1", "fees", "Money"},
        {"incident types", cols({"IHTypeID", "IHType", "Active"}),
         seedRows("tblHSE_IHType", {{{"IHTypeID", 1}, {"IHType", "Spill"}, {"fSystemID", 4}, {"Active", 1}},
                                    {{"IHTypeID", 2}, {"IHType", "Fall"}, {"fSystemID", 4}, {"Active", 1}}}),
         [](ui::GridModel& g) { GetIncidentTypes(g, 4, 0, false, false); },
         [](const ui::GridModel& g) { return SaveAIHTypes(g, 4); }, "tblHSE_IHType", "IHTypeID", "IHType",
         "Oil spill", "IHType", "Oil spill", "UPDATE tblHSE_IHType SET Active = 0 WHERE IHTypeID = %1", "Active", "0",
         "UPDATE tblHSE_IHType SET IHType = 'Leak' WHERE IHTypeID = %1", "Leak", "Spill"},
        {"incident severities", cols({"IHSeverityID", "IHSeverity", "IHSeverityDefinition", "Active"}),
         seedRows("tblHSE_IHSeverity",
                  {{{"IHSeverityID", 1}, {"Severity", "Major"}, {"SeverityDefinition", "bad"}, {"SeverityRanking", 1},
                    {"fSystemID", 4}, {"Active", 1}},
                   {{"IHSeverityID", 2}, {"Severity", "Minor"}, {"SeverityDefinition", "small"}, {"SeverityRanking", 2},
                    {"fSystemID", 4}, {"Active", 1}}}),
         [](ui::GridModel& g) { GetIncidentSeverityList(4, g, 0, true, false); },
         [](const ui::GridModel& g) { return SaveAIHSeverities(g, 4); }, "tblHSE_IHSeverity", "IHSeverityID",
         "IHSeverity", "Severe", "Severity", "Severe",
         "UPDATE tblHSE_IHSeverity SET SeverityDefinition = 'harm' WHERE IHSeverityID = %1", "SeverityDefinition",
         "harm", "UPDATE tblHSE_IHSeverity SET Severity = 'Grave' WHERE IHSeverityID = %1", "Grave", "Major"},
        {"incident classifications",
         cols({"ID", "Code", "Classification", "Description", "SystemID", "SystemName", "IHTypeID", "IHType", "Active"}),
         seedRows("tblHSE_IHClassifications1",
                  {{{"ID", 1}, {"Code", "C1"}, {"Classification1", "Chemical"}, {"Description", "acids"},
                    {"fSystemID", 3}, {"fTypeID", 0}, {"Active", 1}},
                   {{"ID", 2}, {"Code", "N1"}, {"Classification1", "Noise"}, {"Description", "loud"},
                    {"fSystemID", 3}, {"fTypeID", 0}, {"Active", 1}}}),
         [](ui::GridModel& g) { GetIncidentClassifications1(g, 0, 0, 0, false, false); },
         [](const ui::GridModel& g) { return SaveAIHClassifications(g); }, "tblHSE_IHClassifications1", "ID",
         "Code", "CH", "Code", "CH", "UPDATE tblHSE_IHClassifications1 SET Description = 'bases' WHERE ID = %1",
         "Description", "bases", "UPDATE tblHSE_IHClassifications1 SET Code = 'K' WHERE ID = %1", "K", "Chemical"},
        {"linked vault categories", cols({"CategoryID", "LinkToZAV", "CategoryName", "ApprovedOnly", "OpenAsPDF"}),
         seedRows("tblZAV_DocInfoNRVSourced", {{{"fNRVCategoryID", 1}, {"ShowApprovedOnly", 0}, {"OpenAsPDF", 0}},
                                               {{"fNRVCategoryID", 2}, {"ShowApprovedOnly", 0}, {"OpenAsPDF", 0}}}),
         // As the vault link fills it: every category, the linked ones ticked.
         [](ui::GridModel& g) { g.setRows({QStringLiteral("1\t1\tManuals\t0\t0"), QStringLiteral("2\t1\tForms\t0\t0")}); },
         [](const ui::GridModel& g) { return SaveLinkedNRVCategories(g); }, "tblZAV_DocInfoNRVSourced",
         "fNRVCategoryID", "ApprovedOnly", "-1", "ShowApprovedOnly", "1",
         "UPDATE tblZAV_DocInfoNRVSourced SET OpenAsPDF = 1 WHERE fNRVCategoryID = %1", "OpenAsPDF", "1",
         "DELETE FROM tblZAV_DocInfoNRVSourced WHERE fNRVCategoryID = %1", "<none>", "Manuals"},
    };
    return list;
}

QString withKey(const char* sql, int key)
{
    return QString::fromLatin1(sql).arg(key);
}

TEST_P(ConfigGridsStaleTest, AStaleGridKeepsAnotherUsersChangeAndRefusesTheSameCell)
{
    enum Meanwhile { kOtherCellSameRow, kOtherCellOtherRow, kSameCell };
    for (const Saver& s : savers()) {
        for (const Meanwhile meanwhile : {kOtherCellSameRow, kOtherCellOtherRow, kSameCell}) {
            SCOPED_TRACE(testing::Message() << s.name << ", case " << int(meanwhile));
            prompt->clear();
            s.seed(*this);
            auto grid = filled(s);
            const int row = rowOfKey(*grid, 1);
            ASSERT_GE(row, 0);
            const int otherKey = meanwhile == kOtherCellOtherRow ? 2 : 1;
            run(withKey(meanwhile == kSameCell ? s.sameSql : s.otherSql, otherKey));

            ASSERT_TRUE(grid->setCell(row, QLatin1String(s.mineCell), QLatin1String(s.mineText)));
            const bool saved = s.save(*grid);
            if (meanwhile == kSameCell) {
                EXPECT_FALSE(saved);
                EXPECT_EQ(shown().size(), 1);
                EXPECT_TRUE(shown().value(0).contains(QStringLiteral("Another user changed %1 meanwhile")
                                                          .arg(QLatin1String(s.boxName))))
                    << shown().join(QLatin1Char('\n')).toStdString();
                EXPECT_EQ(stored(s, s.mineColumn, 1), QLatin1String(s.sameStored));
                continue;
            }
            EXPECT_TRUE(saved);
            EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(stored(s, s.mineColumn, 1), QLatin1String(s.mineStored));
            EXPECT_EQ(stored(s, s.otherColumn, otherKey), withKey(s.otherStored, otherKey));
        }
    }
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
