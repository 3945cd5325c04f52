#include "RiskFixture.h"
#include "platform/sys/Clock.h"
#include "support/QtPrinters.h"

#include "platform/db/Recordset.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "risk/RiskImpacts.h"
#include "risk/RiskLevels.h"
#include "risk/RiskMatrix.h"
#include "setup/SchemaUpgrade.h"
#include "core/schema/ZavSchema.h"

#include <QColor>
#include <QDate>

using namespace zav;
using risktest::RiskTest;

namespace {

class RiskModelTest : public RiskTest
{
};

ZAV_INSTANTIATE_DB_TEST(RiskModelTest);

QStringList cells(const ui::GridModel& model, int row)
{
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.cell(row, c);
    return out;
}

}  // namespace

// --- seed rows and upgrade ---------------------------------------------------

TEST_P(RiskModelTest, NewDatabaseHoldsTheScalesListsAndAMatrixThatNeverFalls)
{
    EXPECT_EQ(value(QStringLiteral("SELECT Likelihood FROM tblRisk_Likelihoods WHERE LikelihoodID = 3")).toString(),
              QStringLiteral("Possible"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Likelihoods")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Consequences")), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT ROStatus FROM tblRisk_Status WHERE ROStatusID = 7")).toString(),
              QStringLiteral("Closed"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Status")), 7);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Types WHERE Active <> 0 AND ROTypeID BETWEEN 1 AND 4")), 4);
    // Types 1-3 carry the names of the systems of the same ids.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Types INNER JOIN tblZAV_Systems ON ROTypeID = SystemID "
                                   "WHERE ROType = SystemName")),
              3);
    EXPECT_GT(count(QStringLiteral("SELECT * FROM tblRisk_ControlImpacts")), 0);
    ASSERT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Matrix")), 50);
    for (int kind : {0, 1}) {
        int level[6][6] = {};
        db::Recordset rs;
        rs.open(conn(), QStringLiteral("SELECT * FROM tblRisk_Matrix WHERE IsOpportunity = ?"), {kind});
        for (; !rs.eof(); rs.moveNext())
            level[rs.value(QStringLiteral("fLikelihoodID")).toInt()][rs.value(QStringLiteral("fConsequenceID")).toInt()] =
                rs.value(QStringLiteral("RiskRewardLevelID")).toInt();
        EXPECT_EQ(level[1][1], 0);
        EXPECT_EQ(level[5][5], 4);
        for (int l = 1; l <= 5; ++l)
            for (int c = 1; c <= 5; ++c) {
                if (l < 5) {
                    EXPECT_LE(level[l][c], level[l + 1][c]) << kind << " " << l << " " << c;
                }
                if (c < 5) {
                    EXPECT_LE(level[l][c], level[l][c + 1]) << kind << " " << l << " " << c;
                }
            }
    }
}

TEST_P(RiskModelTest, UpgradeAddsTheRiskTablesWithTheirRowsAndTheItemColumns)
{
    // A database of an earlier build: no risk tables, items with key and reference only.
    for (const QString& table : {QStringLiteral("tblRisk_Matrix"), QStringLiteral("tblRisk_Likelihoods"),
                                 QStringLiteral("tblRisk_Status"), QStringLiteral("tblRisk_Types"),
                                 QStringLiteral("tblRisk_Impacts"), QStringLiteral("tblRisk_Criteria"),
                                 QStringLiteral("tblRisk_ItemsRegister")})
        conn().exec(QStringLiteral("DROP TABLE ") + table);
    conn().exec(QStringLiteral("CREATE TABLE tblRisk_ItemsRegister (ROItemID INTEGER NOT NULL PRIMARY KEY, "
                               "ROReference VARCHAR(50))"));
    conn().exec(QStringLiteral("INSERT INTO tblRisk_ItemsRegister (ROItemID, ROReference) VALUES (4, 'RO-4')"));

    const SchemaChanges changes = UpgradeSchema(conn(), ZavSchema(), QString::fromLatin1(kSchemaVersion));
    EXPECT_TRUE(changes.tables.contains(QStringLiteral("tblRisk_Matrix"))) << changes.tables.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(changes.columns.contains(QStringLiteral("tblRisk_ItemsRegister.ROTracking")));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Matrix")), 50);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Status")), 7);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Types")), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT ROReference FROM tblRisk_ItemsRegister WHERE ROItemID = 4")).toString(),
              QStringLiteral("RO-4"));
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fLikelihoodID = 2, ROTracking = 'x' WHERE ROItemID = 4"));
}

// --- levels and colours ------------------------------------------------------

TEST_P(RiskModelTest, LevelLookUpGivesTheCellOfItsKindAndZeroWithoutOne)
{
    conn().exec(QStringLiteral("UPDATE tblRisk_Matrix SET RiskRewardLevelID = 1 WHERE IsOpportunity <> 0 AND "
                               "fLikelihoodID = 5 AND fConsequenceID = 5"));
    conn().exec(QStringLiteral("DELETE FROM tblRisk_Matrix WHERE IsOpportunity = 0 AND fLikelihoodID = 5 AND "
                               "fConsequenceID = 4"));
    struct Case { bool opportunity; int likelihood; int consequence; int level; };
    const Case cases[] = {{false, 1, 1, 0}, {false, 5, 5, 4}, {true, 5, 5, 1}, {false, 3, 3, 2},
                          {false, 5, 4, 0}, {true, 5, 4, 4},  {false, 9, 1, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(GetRiskRewardLevel(k.opportunity, k.likelihood, k.consequence), k.level)
            << k.opportunity << " " << k.likelihood << " " << k.consequence;
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST(RiskLevels, PalettesDifferOnlyInTheLowRiskLevels)
{
    EXPECT_EQ(LevelColor(LevelPalette::Display, false, 1), QColor(255, 255, 0));
    EXPECT_EQ(LevelColor(LevelPalette::Configuration, false, 1), QColor(255, 255, 102));
    EXPECT_EQ(LevelColor(LevelPalette::Register, false, 0), QColor(102, 255, 102));
    EXPECT_EQ(LevelColor(LevelPalette::Configuration, false, 0), QColor(151, 255, 151));
    EXPECT_EQ(LevelColor(LevelPalette::Display, false, 0), QColor(255, 255, 149));
    for (LevelPalette p : {LevelPalette::Display, LevelPalette::Configuration, LevelPalette::Register})
        EXPECT_EQ(LevelColor(p, false, 4), QColor(255, 102, 102));
    EXPECT_EQ(LevelColor(LevelPalette::Display, true, 3), QColor(120, 241, 192));
    EXPECT_FALSE(LevelColor(LevelPalette::Register, true, 3).isValid());
    EXPECT_FALSE(LevelColor(LevelPalette::Display, false, 5).isValid());
    EXPECT_EQ(LevelStyleSetOf(LevelPalette::Display, QStringLiteral("Compelling")), QStringLiteral("REWARD_COMPELLING"));
    EXPECT_EQ(LevelStyleSetOf(LevelPalette::Display, QStringLiteral("Major")), QStringLiteral("RISK_MAJOR"));
    EXPECT_EQ(LevelStyleSetOf(LevelPalette::Configuration, QStringLiteral("Major")), QStringLiteral("Major"));
    EXPECT_EQ(LevelStyleSetOf(LevelPalette::Register, QStringLiteral("Compelling")), QString());
    EXPECT_EQ(LevelStyleSetOf(LevelPalette::Display, QStringLiteral("major")), QString());
}

// --- the configuration matrix ----------------------------------------------------

TEST_P(RiskModelTest, ConfigurationGridListsTheCellsAndSavesOnlyChangedOnes)
{
    ui::DataGrid grid;
    grid.setColumns(ROMatrixGridColumns(false));
    GetROMatrix(grid, false);
    ASSERT_EQ(grid.rowCount(), 25);
    EXPECT_EQ(cells(*grid.gridModel(), 0),
              (QStringList{"1", "Rare", "1", "Insignificant", "0", "Insignificant"}));
    EXPECT_EQ(grid.cell(24, QStringLiteral("RiskReward")), QStringLiteral("Catastrophic"));
    EXPECT_EQ(grid.currentRow(), 0);

    // Rare x Catastrophic made Major; the opportunity matrix and the other cells stay.
    grid.setCell(4, QStringLiteral("RiskRewardID"), QStringLiteral("3"));
    grid.setCell(4, QStringLiteral("RiskReward"), QStringLiteral("Major"));
    ASSERT_TRUE(SaveROMatrix(*grid.gridModel(), false));
    EXPECT_EQ(GetRiskRewardLevel(false, 1, 5), 3);
    EXPECT_EQ(GetRiskRewardLevel(true, 1, 5), 2);
    EXPECT_EQ(GetRiskRewardLevel(false, 5, 5), 4);

    ui::DataGrid reward;
    reward.setColumns(ROMatrixGridColumns(true));
    GetROMatrix(reward, true);
    EXPECT_EQ(reward.cell(24, QStringLiteral("RiskReward")), QStringLiteral("Transformative"));
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(RiskModelTest, FailedMatrixSaveIsReportedAndStoresNothing)
{
    ui::DataGrid grid;
    grid.setColumns(ROMatrixGridColumns(false));
    GetROMatrix(grid, false);
    grid.setCell(0, QStringLiteral("RiskRewardID"), QStringLiteral("2"));   // written first
    grid.setCell(24, QStringLiteral("RiskRewardID"), QStringLiteral("1"));  // refused
    refuse(QStringLiteral("tblRisk_Matrix"), QStringLiteral("UPDATE"), QStringLiteral("NEW.fLikelihoodID = 5"));
    EXPECT_FALSE(SaveROMatrix(*grid.gridModel(), false));
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Risk/Opportunity Matrix"));
    EXPECT_EQ(GetRiskRewardLevel(false, 1, 1), 0);
    EXPECT_EQ(GetRiskRewardLevel(false, 5, 5), 4);
}

// --- the display matrix ----------------------------------------------------------

TEST_P(RiskModelTest, DisplayMatrixShowsLevelNamesInColourAndHidesSurplusColumns)
{
    ui::DataGrid grid;
    grid.setColumns(ShowMatrixGridColumns());
    ShowROMatrix(grid, false);
    ui::GridModel& m = *grid.gridModel();
    ASSERT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(cells(m, 4).mid(0, 6),
              (QStringList{"Almost Certain", "Moderate", "Major", "Major", "Catastrophic", "Catastrophic"}));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Insignificant"));
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("LIKELIHOOD"));
    for (int c = 6; c <= 10; ++c)
        EXPECT_TRUE(grid.isColumnHidden(c)) << c;
    EXPECT_FALSE(grid.isColumnHidden(5));
    EXPECT_EQ(m.cellBackColor(4, 5), QColor(255, 102, 102));
    EXPECT_EQ(m.cellBackColor(0, 3), QColor(255, 255, 0)) << "Minor, display palette";
    EXPECT_EQ(m.cellBackColor(0, 1), QColor(255, 255, 149)) << "Insignificant, display palette";
    EXPECT_FALSE(m.cellBackColor(4, 0).isValid()) << "the likelihood is not coloured";
    EXPECT_EQ(grid.property("ScrollBars").toInt(), 0);

    ShowROMatrix(grid, true);
    EXPECT_EQ(m.cell(4, 5), QStringLiteral("Transformative"));
    EXPECT_EQ(m.cellStyleSet(4, 5), QStringLiteral("REWARD_TRANSFORMATIVE"));
}

TEST_P(RiskModelTest, DisplayMatrixScrollBarsAndCellsPlacedByOrder)
{
    insert(QStringLiteral("tblRisk_Consequences"), {{"ConsequenceID", 6}, {"Consequence", "Extreme"}});
    conn().exec(QStringLiteral("DELETE FROM tblRisk_Matrix WHERE IsOpportunity = 0 AND fLikelihoodID = 1 AND "
                               "fConsequenceID = 2"));
    ui::DataGrid grid;
    grid.setColumns(ShowMatrixGridColumns());
    ShowROMatrix(grid, false);
    EXPECT_FALSE(grid.isColumnHidden(6));
    EXPECT_TRUE(grid.isColumnHidden(7));
    EXPECT_EQ(grid.property("ScrollBars").toInt(), 1);
    // The missing cell moves the following ones a column to the left.
    EXPECT_EQ(grid.cell(0, 2), QStringLiteral("Minor"));
    EXPECT_EQ(grid.cell(0, 5), QString());

    insert(QStringLiteral("tblRisk_Likelihoods"), {{"LikelihoodID", 6}, {"Likelihood", "Certain"}});
    ShowROMatrix(grid, false);
    EXPECT_EQ(grid.property("ScrollBars").toInt(), 4);
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.cell(5, 0), QStringLiteral("Certain"));
}

// --- impacts -----------------------------------------------------------------------

namespace {

RiskFilter openFilter()
{
    RiskFilter f;
    f.Consequences = QStringLiteral("12345");
    f.ImpactLevels = QStringLiteral("01234");
    f.Flags[RiskFilter::kRiskImpacts] = -1;
    f.Flags[RiskFilter::kOpportunityImpacts] = -1;
    return f;
}

QStringList column(const ui::GridModel& m, const char* name)
{
    QStringList out;
    for (int r = 0; r < m.count(); ++r)
        out << m.cell(r, QString::fromLatin1(name));
    return out;
}

}  // namespace

TEST_P(RiskModelTest, ImpactsShowTheirLevelsForTheItemsLikelihoodAndPassTheFilter)
{
    addImpact(9, 1, 2, false, 5);
    addImpact(9, 2, 5, false, 0);
    addImpact(9, 3, 4, true, 6);
    addImpact(10, 1, 1);
    ui::GridModel m;
    m.setColumns(RiskImpactsGridColumns());

    struct Case
    {
        const char* what;
        int likelihood;
        std::function<void(RiskFilter&)> change;
        QStringList criteria;  // in the default order: consequence, highest first
        QStringList levels;
    };
    const Case cases[] = {
        {"open", 3, [](RiskFilter&) {}, {"People", "Reputation", "Cost"}, {"Major", "Compelling", "Moderate"}},
        {"likelihood follows", 5, [](RiskFilter&) {}, {"People", "Reputation", "Cost"},
         {"Catastrophic", "Transformative", "Major"}},
        {"risks only", 3, [](RiskFilter& f) { f.Flags[RiskFilter::kOpportunityImpacts] = 0; }, {"People", "Cost"},
         {"Major", "Moderate"}},
        {"opportunities only", 3, [](RiskFilter& f) { f.Flags[RiskFilter::kRiskImpacts] = 0; }, {"Reputation"},
         {"Compelling"}},
        {"neither flag", 3, [](RiskFilter& f) { f.Flags[0] = f.Flags[1] = 0; }, {"People", "Reputation", "Cost"},
         {"Major", "Compelling", "Moderate"}},
        {"consequences 2 and 4", 3, [](RiskFilter& f) { f.Consequences = QStringLiteral("42"); },
         {"Reputation", "Cost"}, {"Compelling", "Moderate"}},
        {"consequence digits out of range", 3, [](RiskFilter& f) { f.Consequences = QStringLiteral("09"); },
         {"People", "Reputation", "Cost"}, {"Major", "Compelling", "Moderate"}},
        {"levels 0-2", 3, [](RiskFilter& f) { f.ImpactLevels = QStringLiteral("012"); }, {"Cost"}, {"Moderate"}},
        {"criterion", 3,
         [](RiskFilter& f) {
             f.Flags[RiskFilter::kCriteria] = -1;
             f.CriteriaID = 2;
         },
         {"People"}, {"Major"}},
        {"criterion 0 adds nothing", 3, [](RiskFilter& f) { f.Flags[RiskFilter::kCriteria] = -1; },
         {"People", "Reputation", "Cost"}, {"Major", "Compelling", "Moderate"}},
        {"document", 3,
         [](RiskFilter& f) {
             f.Flags[RiskFilter::kDocument] = -1;
             f.QADocID = 5;
         },
         {"Cost"}, {"Moderate"}},
    };
    for (const Case& k : cases) {
        RiskFilter f = openFilter();
        k.change(f);
        const int row = GetROImpacts(m, 9, k.likelihood, f, QStringLiteral("DEFAULT"), 0);
        EXPECT_EQ(column(m, "Criteria"), k.criteria) << k.what;
        EXPECT_EQ(column(m, "RiskRewardLevel"), k.levels) << k.what;
        EXPECT_EQ(row, 0) << k.what;
    }
    GetROImpacts(m, 9, 3, openFilter(), QString(), 0);
    EXPECT_EQ(column(m, "QADocument"), (QStringList{"", "Untitled", "QP-05 Plan"}));
    EXPECT_EQ(column(m, "Opportunity"), (QStringList{"0", "-1", "0"}));
    EXPECT_EQ(m.cell(2, QStringLiteral("Mitigation")), QStringLiteral("mitigate 1"));
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(RiskModelTest, ImpactsSortAndSelectTheCriterionAskedFor)
{
    addImpact(9, 1, 2);
    addImpact(9, 2, 5);
    addImpact(9, 3, 4, true);
    ui::GridModel m;
    m.setColumns(RiskImpactsGridColumns());
    EXPECT_EQ(GetROImpacts(m, 9, 3, openFilter(), QStringLiteral("CriteriaName, fROItemID DESC"), 3), 2);
    EXPECT_EQ(column(m, "Criteria"), (QStringList{"Cost", "People", "Reputation"}));
    EXPECT_EQ(GetROImpacts(m, 9, 3, openFilter(), QStringLiteral("CriteriaName DESC, fROItemID DESC"), 1), 2);
    EXPECT_EQ(column(m, "Criteria"), (QStringList{"Reputation", "People", "Cost"}));
    // A criterion left out by the level filter leaves the first row current.
    RiskFilter f = openFilter();
    f.ImpactLevels = QStringLiteral("12");
    EXPECT_EQ(GetROImpacts(m, 9, 3, f, QStringLiteral("DEFAULT"), 2), 0);
    EXPECT_EQ(column(m, "Criteria"), (QStringList{"Cost"}));
    // An item without impacts.
    EXPECT_EQ(GetROImpacts(m, 10, 5, openFilter(), QStringLiteral("DEFAULT"), 0), -1);
    EXPECT_EQ(m.count(), 0);
}

TEST_P(RiskModelTest, ImpactDetailsReadOneImpact)
{
    addImpact(9, 2, 4, true, 5, QStringLiteral("Loss of staff"));
    RiskImpactRecord r;
    ASSERT_TRUE(GetImpactDetails(9, 3, 2, r));
    EXPECT_EQ(r.fROItemID, 9);
    EXPECT_EQ(r.CriteriaName, QStringLiteral("People"));
    EXPECT_TRUE(r.IsOpportunity);
    EXPECT_EQ(r.Consequence, QStringLiteral("Major"));
    EXPECT_EQ(r.ImpactDetails, QStringLiteral("Loss of staff"));
    EXPECT_EQ(r.Mitigation, QStringLiteral("mitigate 2"));
    EXPECT_EQ(r.fQADocID, 5);
    EXPECT_EQ(r.DocTitle, QStringLiteral("QP-05 Plan"));
    ASSERT_TRUE(GetImpactDetails(9, 3, 3, r));
    EXPECT_EQ(r.fCriteriaID, 0);
    EXPECT_TRUE(r.CriteriaName.isEmpty());
    EXPECT_TRUE(ImpactExists(9, 2));
    EXPECT_FALSE(ImpactExists(9, 3));
}

TEST_P(RiskModelTest, InPlaceWritesChangeOneColumnAndIgnoreMissingRows)
{
    addImpact(9, 1, 2);
    EXPECT_TRUE(UpdateROLikelihood(9, 4));
    EXPECT_TRUE(UpdateROResidualRisk(9, 3));
    EXPECT_TRUE(UpdateImpactConsequence(9, 1, 5));
    EXPECT_TRUE(UpdateROLikelihood(0, 1));
    EXPECT_TRUE(UpdateROLikelihood(77, 1));
    EXPECT_TRUE(UpdateImpactConsequence(9, 3, 1));
    EXPECT_EQ(value(QStringLiteral("SELECT fLikelihoodID FROM tblRisk_ItemsRegister WHERE ROItemID = 9")).toInt(), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT fResidualRiskID FROM tblRisk_ItemsRegister WHERE ROItemID = 9")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT fConsequenceID FROM tblRisk_Impacts WHERE fROItemID = 9")).toInt(), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT RODetails FROM tblRisk_ItemsRegister WHERE ROItemID = 9")).toString(),
              QStringLiteral("Item 9"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Impacts")), 1);
    EXPECT_TRUE(DeleteROImpact(9, 1));
    EXPECT_TRUE(DeleteROImpact(9, 1)) << "deleted already: nothing, no message";
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Impacts")), 0);
    EXPECT_EQ(prompt().boxCount(), 0);

    refuse(QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("UPDATE"), QStringLiteral("NEW.ROItemID = 9"));
    EXPECT_FALSE(UpdateROResidualRisk(9, 0));
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Update Risk/Opportunity Residual Risk"));
    EXPECT_FALSE(prompt().lastBox().text.startsWith(QStringLiteral("Error ("))) << "the description alone";
}

TEST_P(RiskModelTest, TrackingLinesArePutOnTopWithTheShortDate)
{
    const QString today = sys::today().toString(sys::shortDateFormat());
    addItem(11, 1, QStringLiteral("old line\r\n"));
    UpdateROTracking(11, QStringLiteral(" Assigned to\tBob "));
    EXPECT_EQ(tracking(11), today + QStringLiteral("  Assigned to Bob\r\nold line\r\n"));
    UpdateROTracking(9, QStringLiteral("first"));
    EXPECT_EQ(tracking(9), today + QStringLiteral("  first\r\n"));
    UpdateROTracking(0, QStringLiteral("nothing"));
    UpdateROTracking(99, QStringLiteral("nothing"));
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(RiskModelTest, ImpactSaveWritesTheRowAndItsTrackingLineTogether)
{
    const QString today = sys::today().toString(sys::shortDateFormat());
    RiskImpactInput in;
    in.riskID = 9;
    in.criteriaID = 2;
    in.criteriaName = QStringLiteral("People");
    in.isOpportunity = true;
    in.consequenceID = 4;
    in.details = QStringLiteral("  staff\tleave ");
    in.mitigation = QStringLiteral(" train ");
    in.qaDocID = -12;
    EXPECT_EQ(SaveROImpact(in, QStringLiteral("Ann Admin")), ImpactSaveResult::Added);
    RiskImpactRecord r;
    GetImpactDetails(9, 3, 2, r);
    EXPECT_EQ(r.ImpactDetails, QStringLiteral("staff leave"));
    EXPECT_EQ(r.Mitigation, QStringLiteral("train"));
    EXPECT_EQ(r.fQADocID, -12);
    EXPECT_TRUE(r.IsOpportunity);
    EXPECT_EQ(tracking(9), today + QStringLiteral("  New Impact relating to People created by Ann Admin\r\n"));

    in.isOpportunity = false;
    EXPECT_EQ(SaveROImpact(in, QStringLiteral("Ann Admin")), ImpactSaveResult::Updated);
    EXPECT_TRUE(tracking(9).startsWith(today + QStringLiteral("  Impact relating to People updated by Ann Admin\r\n")));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Impacts")), 1);

    // The tracking line refused: the impact is not stored either.
    refuse(QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("UPDATE"), QStringLiteral("NEW.ROItemID = 9"));
    in.criteriaID = 3;
    in.criteriaName = QStringLiteral("Reputation");
    EXPECT_EQ(SaveROImpact(in, QStringLiteral("Ann Admin")), ImpactSaveResult::Failed);
    EXPECT_FALSE(ImpactExists(9, 3));
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Risk/Opportunity Impact"));
}
