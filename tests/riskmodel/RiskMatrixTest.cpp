/*
 * Checks the risk and opportunity matrix from its seeded rows through level look-up and colours to
 * the two grids that show it. The configuration tests load a grid, change cells by row number,
 * save the grid's model and read the result back with GetRiskRewardLevel, so a save is judged by
 * what is stored and not by what the grid shows. Row numbers follow likelihood first and
 * consequence second: row r is likelihood r / 5 + 1 and consequence r % 5 + 1, which makes row 4
 * Rare x Catastrophic. The scripted prompt counts the boxes shown, and most tests end by checking
 * that count. The palette test needs no database.
 */
#include "RiskFixture.h"
#include "support/QtPrinters.h"

#include "platform/db/Recordset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "riskmodel/RiskLevels.h"
#include "riskmodel/RiskMatrix.h"

#include <QColor>

using namespace zav;
using risktest::RiskTest;

namespace {

// Adds nothing to the fixture; a type of its own gives these tests a suite name of their own,
// which the instantiation below needs.
class RiskMatrixTest : public RiskTest
{
};

ZAV_INSTANTIATE_DB_TEST(RiskMatrixTest);

// Returns a whole row as text, hidden columns included, so one comparison covers the ids as well
// as the names.
QStringList cells(const ui::GridModel& model, int row)
{
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.cell(row, c);
    return out;
}

}  // namespace

// --- seed rows ------------------------------------------------------------------

TEST_P(RiskMatrixTest, NewDatabaseHoldsTheScalesListsAndAMatrixThatNeverFalls)
{
    EXPECT_EQ(value(QStringLiteral("SELECT Likelihood FROM tblRisk_Likelihoods WHERE LikelihoodID = 3")).toString(),
              QStringLiteral("Possible"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Likelihoods")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Consequences")), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT ROStatus FROM tblRisk_Status WHERE ROStatusID = 7")).toString(),
              QStringLiteral("Closed"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Status")), 7);
    // Looks only at ids 1 to 4, so further types in the table would not break the check.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Types WHERE Active <> 0 AND ROTypeID BETWEEN 1 AND 4")), 4);
    // Types 1-3 carry the names of the systems of the same ids.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Types INNER JOIN tblZAV_Systems ON ROTypeID = SystemID "
                                   "WHERE ROType = SystemName")),
              3);
    EXPECT_GT(count(QStringLiteral("SELECT * FROM tblRisk_ControlImpacts")), 0);
    // Two kinds times 5 likelihoods times 5 consequences. It is an ASSERT because the loops below
    // read the cells on the strength of this count.
    ASSERT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Matrix")), 50);
    for (int kind : {0, 1}) {
        // Six by six so that the ids 1 to 5 serve directly as indexes; row and column 0 stay
        // unused.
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
                // Compares each cell with its neighbour one likelihood up, and below with the one
                // a consequence up. Neighbours are enough, as a chain of them covers any longer
                // distance; the limits keep the index from reaching 6.
                if (l < 5) {
                    EXPECT_LE(level[l][c], level[l + 1][c]) << kind << " " << l << " " << c;
                }
                if (c < 5) {
                    EXPECT_LE(level[l][c], level[l][c + 1]) << kind << " " << l << " " << c;
                }
            }
    }
}

// --- levels and colours ------------------------------------------------------

TEST_P(RiskMatrixTest, LevelLookUpGivesTheCellOfItsKindAndZeroWithoutOne)
{
    // Makes the two kinds differ at 5 x 5, risk 4 and opportunity 1, so a look-up that ignored the
    // kind would be caught.
    conn().exec(QStringLiteral("UPDATE tblRisk_Matrix SET RiskRewardLevelID = 1 WHERE IsOpportunity <> 0 AND "
                               "fLikelihoodID = 5 AND fConsequenceID = 5"));
    conn().exec(QStringLiteral("DELETE FROM tblRisk_Matrix WHERE IsOpportunity = 0 AND fLikelihoodID = 5 AND "
                               "fConsequenceID = 4"));
    struct Case { bool opportunity; int likelihood; int consequence; int level; };
    // A missing cell and a cell of level 0 give the same answer: risk 5 x 4 was deleted and reads
    // 0, risk 1 x 1 is stored as 0. Opportunity 5 x 4 still gives 4, and likelihood 9 has no cells
    // at all.
    const Case cases[] = {{false, 1, 1, 0}, {false, 5, 5, 4}, {true, 5, 5, 1}, {false, 3, 3, 2},
                          {false, 5, 4, 0}, {true, 5, 4, 4},  {false, 9, 1, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(GetRiskRewardLevel(k.opportunity, k.likelihood, k.consequence), k.level)
            << k.opportunity << " " << k.likelihood << " " << k.consequence;
    // A missing cell is an ordinary answer, not an error to tell the user about.
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST(RiskLevels, PalettesDifferOnlyInTheLowRiskLevels)
{
    EXPECT_EQ(LevelColor(LevelPalette::Display, false, 1), QColor(255, 255, 0));
    EXPECT_EQ(LevelColor(LevelPalette::Configuration, false, 1), QColor(255, 255, 102));
    // Level 0 of a risk has a different colour in each of the three palettes, whereas level 4
    // below is the same in all.
    EXPECT_EQ(LevelColor(LevelPalette::Register, false, 0), QColor(102, 255, 102));
    EXPECT_EQ(LevelColor(LevelPalette::Configuration, false, 0), QColor(151, 255, 151));
    EXPECT_EQ(LevelColor(LevelPalette::Display, false, 0), QColor(255, 255, 149));
    for (LevelPalette p : {LevelPalette::Display, LevelPalette::Configuration, LevelPalette::Register})
        EXPECT_EQ(LevelColor(p, false, 4), QColor(255, 102, 102));
    EXPECT_EQ(LevelColor(LevelPalette::Display, true, 3), QColor(120, 241, 192));
    // An invalid QColor means no colour: the register palette has none for this reward level, and
    // level 5 lies past the end of the scale.
    EXPECT_FALSE(LevelColor(LevelPalette::Register, true, 3).isValid());
    EXPECT_FALSE(LevelColor(LevelPalette::Display, false, 5).isValid());
    // The display palette puts a prefix for the kind before the name in capitals, the
    // configuration palette takes the name as it is, and the register palette has no style for a
    // reward. Names are matched with their case, so "major" finds nothing.
    EXPECT_EQ(LevelStyleSetOf(LevelPalette::Display, QStringLiteral("Compelling")), QStringLiteral("REWARD_COMPELLING"));
    EXPECT_EQ(LevelStyleSetOf(LevelPalette::Display, QStringLiteral("Major")), QStringLiteral("RISK_MAJOR"));
    EXPECT_EQ(LevelStyleSetOf(LevelPalette::Configuration, QStringLiteral("Major")), QStringLiteral("Major"));
    EXPECT_EQ(LevelStyleSetOf(LevelPalette::Register, QStringLiteral("Compelling")), QString());
    EXPECT_EQ(LevelStyleSetOf(LevelPalette::Display, QStringLiteral("major")), QString());
}

// --- the configuration matrix ----------------------------------------------------

TEST_P(RiskMatrixTest, ConfigurationGridListsTheCellsAndSavesOnlyChangedOnes)
{
    // The save checks the level stored for the user, so being logged in is not enough.
    storeLoggedInUser();
    ui::DataGrid grid;
    grid.setColumns(ROMatrixGridColumns(false));
    GetROMatrix(grid, false);
    ASSERT_EQ(grid.rowCount(), 25);
    // Rows hold id and name in turn for likelihood, consequence and level. Rare x Insignificant
    // has level 0, and that level happens to share its name with the consequence.
    EXPECT_EQ(cells(*grid.gridModel(), 0),
              (QStringList{"1", "Rare", "1", "Insignificant", "0", "Insignificant"}));
    EXPECT_EQ(grid.cell(24, QStringLiteral("RiskReward")), QStringLiteral("Catastrophic"));
    EXPECT_EQ(grid.currentRow(), 0);

    // Rare x Catastrophic made Major; the opportunity matrix and the other cells stay.
    grid.setCell(4, QStringLiteral("RiskRewardID"), QStringLiteral("3"));
    grid.setCell(4, QStringLiteral("RiskReward"), QStringLiteral("Major"));
    ASSERT_TRUE(SaveROMatrix(*grid.gridModel(), false));
    EXPECT_EQ(GetRiskRewardLevel(false, 1, 5), 3);
    // The same cell of the opportunity matrix keeps its 2, which shows that the save is limited to
    // the kind it was given.
    EXPECT_EQ(GetRiskRewardLevel(true, 1, 5), 2);
    EXPECT_EQ(GetRiskRewardLevel(false, 5, 5), 4);

    ui::DataGrid reward;
    reward.setColumns(ROMatrixGridColumns(true));
    GetROMatrix(reward, true);
    EXPECT_EQ(reward.cell(24, QStringLiteral("RiskReward")), QStringLiteral("Transformative"));
    EXPECT_EQ(prompt().boxCount(), 0);
}

// The changed cells go to the server together, each against its level as
// read: a save of the whole matrix costs what a save of two cells costs.
TEST_P(RiskMatrixTest, ASaveOfManyCellsCostsTheExchangesOfAFew)
{
    storeLoggedInUser();
    db::Connection& main = conn();
    std::vector<quint64> exchanges;
    // The single change runs twice only to warm up; the counts compared in the end are those for
    // 2, 10 and 25 cells.
    for (const int changed : {1, 1, 2, 10, 25}) {
        SCOPED_TRACE(changed);
        // A new grid each round reads the levels the round before has stored, so the save starts
        // from current values and meets no conflict.
        ui::DataGrid grid;
        grid.setColumns(ROMatrixGridColumns(false));
        GetROMatrix(grid, false);
        ASSERT_EQ(grid.rowCount(), 25);
        QList<int> wanted;
        for (int r = 0; r < changed; ++r) {
            // One level up, with 4 wrapping round to 0, so each chosen cell really changes. Cell 0
            // goes 0, 1, 2, 3, 4 and back to 0 over the five rounds. An unchanged cell would not
            // be written and would spoil the count.
            wanted << (grid.cell(r, QStringLiteral("RiskRewardID")).toInt() + 1) % 5;
            grid.setCell(r, QStringLiteral("RiskRewardID"), QString::number(wanted.last()));
        }
        // Taken after the grid is loaded and read again right after the save, so neither the
        // loading nor the checks below are counted.
        const quint64 before = main.roundTrips();
        ASSERT_TRUE(SaveROMatrix(*grid.gridModel(), false));
        exchanges.push_back(main.roundTrips() - before);
        // Turns the row back into ids: row 7 gives 7 / 5 + 1 = 2 and 7 % 5 + 1 = 3, so likelihood
        // 2 and consequence 3.
        for (int r = 0; r < changed; ++r)
            EXPECT_EQ(GetRiskRewardLevel(false, r / 5 + 1, r % 5 + 1), wanted.at(r)) << r;
        // A transaction left open would carry over into the next round and distort its count.
        EXPECT_FALSE(main.inTransaction());
    }
    // The first two made the statements known: a text is prepared on its
    // second run.
    exchanges.erase(exchanges.begin(), exchanges.begin() + 2);
    // The level looked up, the cells read, the writes, the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 4);
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(RiskMatrixTest, FailedMatrixSaveIsReportedAndStoresNothing)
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
    // Both edited cells still hold their first levels, 0 and 4, so no part of the failed save was
    // kept.
    EXPECT_EQ(GetRiskRewardLevel(false, 1, 1), 0);
    EXPECT_EQ(GetRiskRewardLevel(false, 5, 5), 4);
}

// Two administrators on one matrix: the second one's stale grid never puts
// back a cell the first changed. A cell both changed is refused with a box
// naming it, nothing is stored, and the grid then shows the level stored
// now there and keeps the second one's other changes for his next save.
TEST_P(RiskMatrixTest, AStaleMatrixKeepsTheCellsAnotherAdministratorChanged)
{
    storeLoggedInUser();
    ui::DataGrid first, second;
    // Both grids are loaded before either saves, so each remembers the same levels as read; that
    // memory is what a later save is checked against.
    for (ui::DataGrid* grid : {&first, &second}) {
        grid->setColumns(ROMatrixGridColumns(false));
        GetROMatrix(*grid, false);
    }
    ASSERT_EQ(second.cell(4, QStringLiteral("RiskRewardID")), QStringLiteral("2"));
    // The first: Rare x Catastrophic to Major (3), Unlikely x Insignificant to Major.
    first.setCell(4, QStringLiteral("RiskRewardID"), QStringLiteral("3"));
    // Row 5 is the first of likelihood 2. The second grid still shows its old level but does not
    // change it, so this cell must survive without causing a conflict.
    first.setCell(5, QStringLiteral("RiskRewardID"), QStringLiteral("3"));
    ASSERT_TRUE(SaveROMatrix(*first.gridModel(), false));

    // The second, not touching Unlikely x Insignificant: refused for the cell both changed.
    second.setCell(4, QStringLiteral("RiskRewardID"), QStringLiteral("1"));
    // Row 0 is in nobody's way. It is changed to show that a conflict in one cell holds back the
    // whole save.
    second.setCell(0, QStringLiteral("RiskRewardID"), QStringLiteral("2"));
    EXPECT_FALSE(SaveROMatrix(*second.gridModel(), false));
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Risk/Opportunity Matrix"));
    EXPECT_TRUE(prompt().lastBox().text.contains(QStringLiteral("meanwhile"))) << prompt().lastBox().text.toStdString();
    EXPECT_TRUE(prompt().lastBox().text.contains(QStringLiteral("Rare x Catastrophic")))
        << prompt().lastBox().text.toStdString();
    EXPECT_EQ(GetRiskRewardLevel(false, 1, 5), 3);
    EXPECT_EQ(GetRiskRewardLevel(false, 1, 1), 0) << "nothing of the refused save is stored";
    EXPECT_EQ(GetRiskRewardLevel(false, 2, 1), 3);
    // The refused save has put the stored level 3 in place of the 1 typed here, name included, so
    // the user sees what he would be overwriting.
    EXPECT_EQ(second.cell(4, QStringLiteral("RiskRewardID")), QStringLiteral("3"));
    EXPECT_EQ(second.cell(4, QStringLiteral("RiskReward")), QStringLiteral("Major"));
    EXPECT_EQ(second.cell(0, QStringLiteral("RiskRewardID")), QStringLiteral("2")) << "his other change stays shown";

    // Saved again: his other change is stored, the first one's cells stay.
    prompt().clear();
    // Needs no reload: cell 4 now counts as read with level 3 and is unchanged, which leaves only
    // row 0 to write.
    EXPECT_TRUE(SaveROMatrix(*second.gridModel(), false));
    EXPECT_EQ(prompt().boxCount(), 0);
    EXPECT_EQ(GetRiskRewardLevel(false, 1, 1), 2);
    EXPECT_EQ(GetRiskRewardLevel(false, 1, 5), 3);
    EXPECT_EQ(GetRiskRewardLevel(false, 2, 1), 3);

    // A cell set meanwhile to the very level this grid gives it is no conflict.
    ui::DataGrid third;
    // Loaded before the first grid saves again, so its 5 x 5 cell is out of date when its own save
    // comes.
    third.setColumns(ROMatrixGridColumns(false));
    GetROMatrix(third, false);
    // Emptied and loaded again so that this grid starts from the levels now stored, among them the
    // second one's change to row 0.
    first.removeAll();
    GetROMatrix(first, false);
    first.setCell(24, QStringLiteral("RiskRewardID"), QStringLiteral("1"));
    ASSERT_TRUE(SaveROMatrix(*first.gridModel(), false));
    third.setCell(24, QStringLiteral("RiskRewardID"), QStringLiteral("1"));
    // The stored level is no longer the 4 this grid read, but it equals the 1 it wants, so nothing
    // would be lost and the save succeeds.
    EXPECT_TRUE(SaveROMatrix(*third.gridModel(), false));
    EXPECT_EQ(GetRiskRewardLevel(false, 5, 5), 1);
    EXPECT_EQ(prompt().boxCount(), 0);
}

// --- the display matrix ----------------------------------------------------------

TEST_P(RiskMatrixTest, DisplayMatrixShowsLevelNamesInColourAndHidesSurplusColumns)
{
    ui::DataGrid grid;
    grid.setColumns(ShowMatrixGridColumns());
    ShowROMatrix(grid, false);
    ui::GridModel& m = *grid.gridModel();
    ASSERT_EQ(grid.rowCount(), 5);
    // Column 0 is the likelihood and columns 1 to 5 its levels by name, here 2, 3, 3, 4 and 4 for
    // Almost Certain.
    EXPECT_EQ(cells(m, 4).mid(0, 6),
              (QStringList{"Almost Certain", "Moderate", "Major", "Major", "Catastrophic", "Catastrophic"}));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Insignificant"));
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("LIKELIHOOD"));
    // The grid is made with ten level columns; with five consequences in the database, 6 to 10
    // have nothing to show.
    for (int c = 6; c <= 10; ++c)
        EXPECT_TRUE(grid.isColumnHidden(c)) << c;
    EXPECT_FALSE(grid.isColumnHidden(5));
    EXPECT_EQ(m.cellBackColor(4, 5), QColor(255, 102, 102));
    EXPECT_EQ(m.cellBackColor(0, 3), QColor(255, 255, 0)) << "Minor, display palette";
    EXPECT_EQ(m.cellBackColor(0, 1), QColor(255, 255, 149)) << "Insignificant, display palette";
    EXPECT_FALSE(m.cellBackColor(4, 0).isValid()) << "the likelihood is not coloured";
    EXPECT_EQ(grid.property("ScrollBars").toInt(), 0);

    // Filled again without clearing first: the rewards have to replace the risks already in the
    // grid, text and style alike.
    ShowROMatrix(grid, true);
    EXPECT_EQ(m.cell(4, 5), QStringLiteral("Transformative"));
    EXPECT_EQ(m.cellStyleSet(4, 5), QStringLiteral("REWARD_TRANSFORMATIVE"));
}

TEST_P(RiskMatrixTest, DisplayMatrixScrollBarsAndCellsPlacedByOrder)
{
    // A sixth consequence without any matrix cells. It still gets its column, because the columns
    // shown follow the consequences and not the cells.
    insert(QStringLiteral("tblRisk_Consequences"), {{"ConsequenceID", 6}, {"Consequence", "Extreme"}});
    conn().exec(QStringLiteral("DELETE FROM tblRisk_Matrix WHERE IsOpportunity = 0 AND fLikelihoodID = 1 AND "
                               "fConsequenceID = 2"));
    ui::DataGrid grid;
    grid.setColumns(ShowMatrixGridColumns());
    ShowROMatrix(grid, false);
    EXPECT_FALSE(grid.isColumnHidden(6));
    EXPECT_TRUE(grid.isColumnHidden(7));
    // The extra column changes this property from 0 to 1, and the sixth likelihood further down
    // makes it 4.
    EXPECT_EQ(grid.property("ScrollBars").toInt(), 1);
    // The missing cell moves the following ones a column to the left.
    EXPECT_EQ(grid.cell(0, 2), QStringLiteral("Minor"));
    // Four cells are left for likelihood 1, so they fill columns 1 to 4 and column 5 stays empty.
    EXPECT_EQ(grid.cell(0, 5), QString());

    insert(QStringLiteral("tblRisk_Likelihoods"), {{"LikelihoodID", 6}, {"Likelihood", "Certain"}});
    ShowROMatrix(grid, false);
    EXPECT_EQ(grid.property("ScrollBars").toInt(), 4);
    // Six rows and not eleven, as the second call replaces the five rows of the first. The new
    // likelihood has no cells but is still listed by name.
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.cell(5, 0), QStringLiteral("Certain"));
}
