/*
 * Checks the functions that fill the risk lists, combos and grids from the lookup tables, and
 * those that save edited grids and the types granted to a user. Fillers are called with a target
 * and flags for a blank first row and, where offered, for active rows only; the tests then read
 * the rows and the current row back. Savers take a whole grid, where key 0 marks a new row, and
 * the result is checked by SQL. Both sides depend on gCurrentUser, whose stored level the savers
 * check, so SetUp stores that user first. Refused names and failed reads appear as boxes in
 * prompt().
 */
#include "riskmodel/RiskFixture.h"
#include "support/GridTyping.h"
#include "support/QtPrinters.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "risk/RiskConfigSavers.h"
#include "risk/RiskLists.h"

#include <QListWidget>

using namespace zav;
using risktest::RiskTest;

namespace {

class RiskListsTest : public RiskTest
{
protected:
    void SetUp() override
    {
        RiskTest::SetUp();
        // A skip or failure in the base SetUp does not end this function by itself, so the user
        // must not be stored before this check.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The savers check the level stored.
        storeLoggedInUser();
    }
};

ZAV_INSTANTIATE_DB_TEST(RiskListsTest);

ui::GridColumn col(const char* name)
{
    return ui::GridColumn{QString::fromLatin1(name), QString::fromLatin1(name)};
}

// Writes each row as text=key, with the key taken from the item's user data. Safety with key 2
// gives "Safety=2" and the blank row gives "=0".
QStringList texts(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text() + QLatin1Char('=') + list.item(i)->data(Qt::UserRole).toString();
    return out;
}

}  // namespace

TEST_P(RiskListsTest, FillersAddTheirRowsAndPreselectByExactName)
{
    ui::DataCombo combo;
    combo.setColumns(QStringList{QStringLiteral("ID"), QStringLiteral("Likelihood")}, QStringLiteral("Likelihood"));
    GetROLikelihoods(combo, false, QStringLiteral("Possible"));
    EXPECT_EQ(combo.rowCount(), 5);
    EXPECT_EQ(combo.text(), QStringLiteral("Possible"));
    // Filling again replaces the rows: five likelihoods and a blank one make 6. The lower-case
    // name matches nothing, so the blank row becomes current.
    GetROLikelihoods(combo, true, QStringLiteral("possible"));
    EXPECT_EQ(combo.rowCount(), 6);
    EXPECT_EQ(combo.currentRow(), 0) << "the comparison is exact";
    EXPECT_EQ(combo.gridModel()->rowText(0), QStringLiteral("0\t"));

    ui::GridModel criteria;
    criteria.setColumns({col("ID"), col("Criteria"),
                         col("Description"), col("Active")});
    // The last flag limits the rows to active ones. Legacy is the inactive criterion, so 3 rows
    // become 4 without the limit.
    GetROCriteria(criteria, false, true);
    EXPECT_EQ(criteria.count(), 3) << "active only";
    GetROCriteria(criteria, false, false);
    ASSERT_EQ(criteria.count(), 4);
    EXPECT_EQ(criteria.rowText(0), QStringLiteral("1\tCost\tAbout Cost\t1"));
    EXPECT_EQ(criteria.cell(1, 1), QStringLiteral("Legacy"));

    // Treatments make their third row current unless a name matches.
    int id = 0;
    for (const char* name : {"Avoid", "Reduce", "Share", "Accept"})
        insert(QStringLiteral("tblRisk_Treatments"),
               {{"ROTreatmentID", ++id}, {"ROTreatment", QString::fromLatin1(name)}, {"Active", 1}});
    ui::DataGrid treatments;
    treatments.setColumns({col("TreatmentID"), col("Treatment"),
                           col("Active")});
    GetROTreatments(treatments, false, false);
    // By name the rows run Accept, Avoid, Reduce, Share, so the third is Reduce. In key order it
    // would have been Share.
    EXPECT_EQ(treatments.cell(treatments.currentRow(), 1), QStringLiteral("Reduce"));
    GetROTreatments(treatments, false, false, QStringLiteral("Accept"));
    EXPECT_EQ(treatments.cell(treatments.currentRow(), 1), QStringLiteral("Accept"));
    EXPECT_EQ(prompt().boxCount(), 0);
}

// The arrays are indexed by key, so status 7 is found at index 7, and index 0, which has no row,
// stays empty.
TEST_P(RiskListsTest, NameArraysHoldTheNamesByIdAndStopAtAnIdOutOfRange)
{
    GetROStatusList();
    EXPECT_EQ(gROStatusNames[7], QStringLiteral("Closed"));
    EXPECT_EQ(gROStatusNames[0], QString());
    GetROConsequences();
    EXPECT_EQ(gROConsequenceNames[5], QStringLiteral("Catastrophic"));
    // Key 11 lies outside the array. The filler reports it in a box and does not write past the
    // end, and Closed remains at index 7.
    insert(QStringLiteral("tblRisk_Status"), {{"ROStatusID", 11}, {"ROStatus", "Archived"}});
    GetROStatusList();
    EXPECT_EQ(gROStatusNames[7], QStringLiteral("Closed")) << "the names stored before stay";
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Get RO Status List"));
}

// Administrators see the types without grants; an officer sees just the granted ones. The active
// flag is applied on top of that, so a type needs both the grant and, when asked for, the active
// mark.
TEST_P(RiskListsTest, TypesOfferedFollowTheUsersGrants)
{
    // Type 4 is Business. It is switched off so that the same table serves for the active and the
    // complete lists.
    conn().exec(QStringLiteral("UPDATE tblRisk_Types SET Active = 0 WHERE ROTypeID = 4"));
    QListWidget list;
    GetROTypes(list, false, true);
    EXPECT_EQ(texts(list), (QStringList{"Environment=3", "Quality=1", "Safety=2"})) << "an Administrator, active";
    EXPECT_EQ(list.currentRow(), 0);
    GetROTypes(list, false, false);
    EXPECT_EQ(list.count(), 4);

    gCurrentUser.ZAVAccessLevel = kLevelOfficer;
    gCurrentUser.UserID = 7;
    GetROTypes(list, true, true);
    EXPECT_EQ(texts(list), (QStringList{"=0"})) << "no grant: the blank row only";
    // Granted by an Administrator.
    insert(QStringLiteral("tblRisk_UserAccess"), {{"fUserID", 7}, {"fROTypeID", 2}});
    insert(QStringLiteral("tblRisk_UserAccess"), {{"fUserID", 7}, {"fROTypeID", 4}});
    GetROTypes(list, false, true);
    EXPECT_EQ(texts(list), (QStringList{"Safety=2"})) << "the granted type 4 is inactive";

    ui::DataCombo combo;
    combo.setColumns(QStringList{QStringLiteral("ID"), QStringLiteral("Type")}, QStringLiteral("Type"));
    // With inactive types allowed, the grants for 2 and 4 give two rows, and the inactive Business
    // can be preselected.
    GetROTypes(combo, false, false, QStringLiteral("Business"));
    EXPECT_EQ(combo.rowCount(), 2);
    EXPECT_EQ(combo.text(), QStringLiteral("Business"));
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(RiskListsTest, GrantsAreAddedOnceAndRemovedByAnyOtherAction)
{
    QListWidget granted;
    struct Step
    {
        int type;
        const char* action;
        QStringList after;
    };
    // The grants carry over from step to step. Adding type 3 twice leaves one row, and removing
    // type 2, which was not granted, changes nothing. Only "ADD" in capitals adds: the lower-case
    // "add" removes type 3. The last step empties the table again.
    const Step steps[] = {
        {3, "ADD", {"Environment=3"}},
        {3, "ADD", {"Environment=3"}},
        {1, "ADD", {"Environment=3", "Quality=1"}},
        {2, "REMOVE", {"Environment=3", "Quality=1"}},
        {3, "add", {"Quality=1"}},
        {1, "REMOVE", {}},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(SaveUserROTypeAccess(5, s.type, QString::fromLatin1(s.action)));
        GetUserROTypeAccess(5, granted);
        EXPECT_EQ(texts(granted), s.after) << s.type << " " << s.action;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_UserAccess")), 0);
    // User 0 stands for no user: nothing is stored for it and its list is empty.
    SaveUserROTypeAccess(0, 1, QStringLiteral("ADD"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_UserAccess")), 0);
    GetUserROTypeAccess(0, granted);
    EXPECT_EQ(granted.count(), 0);
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(RiskListsTest, ListSaversStoreNamedRowsAndReportTakenNames)
{
    ui::GridModel grid;
    grid.setColumns({col("ClassificationID"),
                     col("Classification"), col("Description"),
                     col("Active")});
    // Four new rows, of which the second has a name of blanks and is skipped, so three are stored.
    // Names and descriptions lose their outer spaces: " Strategic" is saved as "Strategic" and
    // "long term " as "long term".
    grid.setRows({QStringLiteral("0\t Strategic\tlong term \t-1"), QStringLiteral("0\t  \t\t-1"),
                  QStringLiteral("0\tOperational\tdaily\t0"), QStringLiteral("0\tFinancial\t\t")});
    ASSERT_TRUE(SaveROClassifications(grid));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Classifications")), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT Classification FROM tblRisk_Classifications WHERE ClassificationID = 1"))
                  .toString(),
              QStringLiteral("Strategic"));
    EXPECT_EQ(value(QStringLiteral("SELECT ClassificationDetails FROM tblRisk_Classifications WHERE "
                                   "ClassificationID = 1"))
                  .toString(),
              QStringLiteral("long term"));
    EXPECT_EQ(value(QStringLiteral("SELECT Active FROM tblRisk_Classifications WHERE Classification = 'Operational'"))
                  .toInt(),
              0);
    EXPECT_EQ(value(QStringLiteral("SELECT Active FROM tblRisk_Classifications WHERE Classification = 'Financial'"))
                  .toInt(),
              0) << "an Active cell never set";

    // Stored again with their keys; a new row takes the next key; a taken
    // name is reported and left out; an emptied name keeps the stored row.
    ui::GridModel criteria;
    criteria.setColumns({col("CriteriaID"), col("Criteria"),
                         col("Description"), col("Active")});
    zavtest::AddTypedRows(criteria, {QStringLiteral("1\tMoney\tcosts\t-1"), QStringLiteral("2\t\t\t0"),
                                     QStringLiteral("0\tReputation\t\t-1"), QStringLiteral("0\tSafety\tharm\t-1"),
                                     QStringLiteral("4\tLegacy\t\t-1")});
    // A name already taken does not make the save fail as a whole. The result is still true and
    // the rows after the refused one are stored.
    ASSERT_TRUE(SaveROCriteria(criteria));
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save RO Criteria"));
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("Criteria Reputation already exists."));
    // Row by row: key 1 is renamed to Money, key 2 with its emptied name stays People, the new
    // Reputation is refused, Safety is added and Legacy becomes active.
    EXPECT_EQ(value(QStringLiteral("SELECT CriteriaName FROM tblRisk_Criteria WHERE CriteriaID = 1")).toString(),
              QStringLiteral("Money"));
    EXPECT_EQ(value(QStringLiteral("SELECT CriteriaName FROM tblRisk_Criteria WHERE CriteriaID = 2")).toString(),
              QStringLiteral("People"));
    EXPECT_EQ(value(QStringLiteral("SELECT CriteriaID FROM tblRisk_Criteria WHERE CriteriaName = 'Safety'")).toInt(), 6)
        << "the refused row used key 5 up";
    EXPECT_EQ(value(QStringLiteral("SELECT Active FROM tblRisk_Criteria WHERE CriteriaID = 4")).toInt(), 1);

    ui::GridModel treatments;
    treatments.setColumns({col("TreatmentID"), col("Treatment"),
                           col("Active")});
    // "True" and "-1" both count as active.
    treatments.setRows({QStringLiteral("0\tAvoid\tTrue"), QStringLiteral("0\tTransfer\t-1")});
    ASSERT_TRUE(SaveROTreatments(treatments));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Treatments WHERE Active <> 0")), 2);

    ui::GridModel controls;
    controls.setColumns({col("ControlID"), col("Control"),
                         col("Active")});
    // Names are compared without regard to case when saving, so "high" clashes with the "High"
    // stored just before it and one row remains. Preselecting in a list, by contrast, is exact.
    controls.setRows({QStringLiteral("0\tHigh\t-1"), QStringLiteral("0\thigh\t-1")});
    ASSERT_TRUE(SaveROControlLevels(controls));
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("Control Level high already exists."));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_ControlLevels")), 1);
}
