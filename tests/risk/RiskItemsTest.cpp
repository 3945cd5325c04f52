/*
 * Checks how a single risk item is read together with the names its keys point to, which users may
 * read it, and how item references are issued and tested for being free. The fixture stores a
 * fully filled item, 20, with its lookup rows, and tests that need another state change it by SQL
 * before the call. The functions work on the shared test connection and on gCurrentUser, so the
 * user and grants must be in place before an item is read. Problems surface as message boxes,
 * which boxes() returns as title and text joined by a bar; an empty list means nothing was
 * reported.
 */
#include "riskmodel/RiskFixture.h"
#include "support/QtPrinters.h"

#include "platform/sys/Dates.h"
#include "risk/RiskItems.h"

using namespace zav;
using risktest::RiskTest;

namespace {

class RiskItemsTest : public RiskTest
{
protected:
    void SetUp() override
    {
        RiskTest::SetUp();
        // Without this check the inserts below would still run after the base SetUp had skipped or
        // failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        // These lookup rows carry the keys that item 20 refers to: location 3, department 4,
        // project 8, classification 2, treatment 6 and control 5. Change a key here and the item's
        // matching column must change too.
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 3}, {"Location", "Harbour"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_OfficeDepartments"),
               {{"DepartmentID", 4}, {"DepartmentName", "Works"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_Jobs"), {{"ProjectID", 8},
                                               {"ProjectNumber", "J-8"},
                                               {"ProjectName", "Quay wall"},
                                               {"ClientName", "Port"},
                                               {"Active", 1}});
        insert(QStringLiteral("tblRisk_Classifications"), {{"ClassificationID", 2}, {"Classification", "Legal"}, {"Active", 1}});
        insert(QStringLiteral("tblRisk_Treatments"), {{"ROTreatmentID", 6}, {"ROTreatment", "Reduce"}, {"Active", 1}});
        insert(QStringLiteral("tblRisk_ControlLevels"), {{"ControlID", 5}, {"Control", "Procedure"}, {"Active", 1}});
        // The system, type, likelihood, status, control impact and residual risk keys have no rows
        // inserted here; their names come from rows the base fixture provides. Confidential is
        // stored as -1 and must read as true.
        insert(QStringLiteral("tblRisk_ItemsRegister"), {{"ROItemID", 20},
                                                         {"ROReference", "RO-26-0020"},
                                                         {"DateRaised", "2026-03-05"},
                                                         {"RaisedBy", "Ann Admin"},
                                                         {"RODetails", "Quay may flood"},
                                                         {"RODetailsLink", "link"},
                                                         {"Confidential", -1},
                                                         {"fSystemID", 2},
                                                         {"fROTypeID", 2},
                                                         {"ROCause", "Tides"},
                                                         {"fLikelihoodID", 4},
                                                         {"fClassificationID", 2},
                                                         {"fLocationID", 3},
                                                         {"fDepartmentID", 4},
                                                         {"fProjectID", 8},
                                                         {"fROStatusID", 5},
                                                         {"fTreatmentID", 6},
                                                         {"ControlStrategy", "Raise the wall"},
                                                         {"fControlID", 5},
                                                         {"fControlImpactID", 2},
                                                         {"fResidualRiskID", 4},
                                                         {"NextReviewDate", "2026-06-01"},
                                                         {"AssignedTo", "Bob Builder"},
                                                         {"AssignedToPosition", "Foreman"},
                                                         {"AssignedEmailAddress", "bob@example.com"},
                                                         {"AssignedByID", 1},
                                                         {"ClosedOn", "2026-07-02"},
                                                         {"ClosedBy", "Ann Admin"},
                                                         {"ROTracking", "line"}});
    }

    // Turns the current user into user 7 at the given level and adds one grant row for each type.
    // Existing grants stay, so a caller that runs it repeatedly has to empty tblRisk_UserAccess
    // first.
    void beUser(int level, std::initializer_list<int> grantedTypes)
    {
        gCurrentUser.UserID = 7;
        gCurrentUser.ZAVAccessLevel = short(level);
        for (int type : grantedTypes)
            insert(QStringLiteral("tblRisk_UserAccess"), {{"fUserID", 7}, {"fROTypeID", type}});
    }
};

ZAV_INSTANTIATE_DB_TEST(RiskItemsTest);

// Formats the expected date with sys::toShortDate, so the tests do not fix a date layout of their
// own.
QString shortDate(const char* iso)
{
    return sys::toShortDate(QString::fromLatin1(iso));
}

}  // namespace

// Reads item 20 and compares each key along with the name it leads to, so a key joined to the
// wrong table shows up as a wrong name.
TEST_P(RiskItemsTest, DetailsHoldEveryColumnWithTheNamesOfItsLookups)
{
    RiskItemRecord r;
    GetROItemDetails(20, r);
    EXPECT_EQ(r.ROItemID, 20);
    EXPECT_EQ(r.ROReference, QStringLiteral("RO-26-0020"));
    EXPECT_EQ(r.DateRaised, shortDate("2026-03-05"));
    EXPECT_EQ(r.RaisedBy, QStringLiteral("Ann Admin"));
    EXPECT_EQ(r.RODetails, QStringLiteral("Quay may flood"));
    EXPECT_EQ(r.RODetailsLink, QStringLiteral("link"));
    EXPECT_TRUE(r.Confidential);
    EXPECT_EQ(r.SystemID, 2);
    // System 2 and type 2 are both called Safety, so these two names alone would not reveal a
    // mix-up between the two lookups.
    EXPECT_EQ(r.SystemName, QStringLiteral("Safety"));
    EXPECT_EQ(r.ROTypeID, 2);
    EXPECT_EQ(r.ROType, QStringLiteral("Safety"));
    EXPECT_EQ(r.ROCause, QStringLiteral("Tides"));
    EXPECT_EQ(r.LikelihoodID, 4);
    EXPECT_EQ(r.Likelihood, QStringLiteral("Likely"));
    EXPECT_EQ(r.ClassificationID, 2);
    EXPECT_EQ(r.Classification, QStringLiteral("Legal"));
    EXPECT_EQ(r.LocationID, 3);
    EXPECT_EQ(r.Location, QStringLiteral("Harbour"));
    EXPECT_EQ(r.DepartmentID, 4);
    EXPECT_EQ(r.DepartmentName, QStringLiteral("Works"));
    EXPECT_EQ(r.ProjectID, 8);
    EXPECT_EQ(r.ProjectNumber, QStringLiteral("J-8"));
    EXPECT_EQ(r.ProjectName, QStringLiteral("Quay wall"));
    EXPECT_EQ(r.ClientName, QStringLiteral("Port"));
    EXPECT_EQ(r.ROStatusID, 5);
    EXPECT_EQ(r.ROStatus, QStringLiteral("Treatment In Progress"));
    EXPECT_EQ(r.TreatmentID, 6);
    EXPECT_EQ(r.ROTreatment, QStringLiteral("Reduce"));
    EXPECT_EQ(r.ControlStrategy, QStringLiteral("Raise the wall"));
    EXPECT_EQ(r.ControlID, 5);
    EXPECT_EQ(r.Control, QStringLiteral("Procedure"));
    EXPECT_EQ(r.ControlImpactID, 2);
    EXPECT_EQ(r.ControlImpact, QStringLiteral("Reduces Likelihood"));
    EXPECT_EQ(r.ResidualRiskID, 4);
    EXPECT_EQ(r.ResidualRisk, QStringLiteral("Catastrophic"));
    EXPECT_EQ(r.NextReviewDate, shortDate("2026-06-01"));
    EXPECT_EQ(r.AssignedTo, QStringLiteral("Bob Builder"));
    EXPECT_EQ(r.AssignedToPosition, QStringLiteral("Foreman"));
    EXPECT_EQ(r.AssignedEmailAddress, QStringLiteral("bob@example.com"));
    // Held as text in the record, although the column was filled with the number 1.
    EXPECT_EQ(r.AssignedByID, QStringLiteral("1"));
    EXPECT_EQ(r.ClosedOn, shortDate("2026-07-02"));
    EXPECT_EQ(r.ClosedBy, QStringLiteral("Ann Admin"));
    EXPECT_EQ(r.ROTracking, QStringLiteral("line"));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(RiskItemsTest, MissingLookupsAndStandInDatesReadEmpty)
{
    conn().exec(QStringLiteral(
        "UPDATE tblRisk_ItemsRegister SET fClassificationID = NULL, fTreatmentID = 0, fControlID = NULL,"
        " fControlImpactID = 9, NextReviewDate = '1930-01-01', ClosedOn = NULL, fResidualRiskID = 7,"
        " DateRaised = '2026-03-05', ROTracking = NULL WHERE ROItemID = 20"));
    RiskItemRecord r;
    GetROItemDetails(20, r);
    // The item must still be found. A query that required a match in each lookup table would lose
    // the row here, and the checks below would then look at a cleared record.
    ASSERT_EQ(r.ROItemID, 20);
    EXPECT_EQ(r.ClassificationID, 0);
    EXPECT_EQ(r.Classification, QString());
    EXPECT_EQ(r.TreatmentID, 0);
    EXPECT_EQ(r.ROTreatment, QString());
    EXPECT_EQ(r.ControlID, 0);
    // The key is kept as stored even though no name belongs to it; just the name reads empty.
    EXPECT_EQ(r.ControlImpactID, 9);
    EXPECT_EQ(r.ControlImpact, QString());
    EXPECT_EQ(r.NextReviewDate, QString());
    EXPECT_EQ(r.ClosedOn, QString());
    // Residual risk differs from the other lookups: the unmatched key 7 reads as Minor and not as
    // an empty name.
    EXPECT_EQ(r.ResidualRisk, QStringLiteral("Minor"));
    EXPECT_EQ(r.DateRaised, shortDate("2026-03-05"));
    EXPECT_EQ(r.ROTracking, QString());
}

// A missing item and an item the user has no grant for look the same to the caller: ROItemID is
// -1, the other fields are cleared and no box appears.
TEST_P(RiskItemsTest, ItemNotFoundOrNotGrantedLeavesTheRecordCleared)
{
    struct Case
    {
        const char* what;
        int level;  // -1: Administrator
        std::initializer_list<int> granted;
        int item;
        int expected;
    };
    // Item 20 is of type 2, so a grant for type 2 opens it and one for type 1 does not. Officers
    // need the grant just as users do.
    const Case cases[] = {
        {"administrator, no such item", -1, {}, 99, -1},
        {"user granted the type", kLevelUser, {2}, 20, 20},
        {"user granted another type", kLevelUser, {1}, 20, -1},
        {"officer without grants", kLevelOfficer, {}, 20, -1},
        {"officer granted the type", kLevelOfficer, {2, 3}, 20, 20},
    };
    for (const Case& c : cases) {
        // Grants and user are put back before each case, because beUser adds rows and changes the
        // global user. A level of -1 then simply leaves the administrator in place.
        conn().exec(QStringLiteral("DELETE FROM tblRisk_UserAccess"));
        gCurrentUser.UserID = 1;
        gCurrentUser.ZAVAccessLevel = kLevelAdministrator;
        if (c.level >= 0)
            beUser(c.level, c.granted);
        RiskItemRecord r;
        GetROItemDetails(9, r);  // the record held another item before
        GetROItemDetails(c.item, r);
        EXPECT_EQ(r.ROItemID, c.expected) << c.what;
        // For a refused item it is not enough that the number is -1: text, number and flag fields
        // must not keep anything from a record read earlier.
        if (c.expected == -1) {
            EXPECT_EQ(r.ROReference, QString()) << c.what;
            EXPECT_EQ(r.RODetails, QString()) << c.what;
            EXPECT_EQ(r.LikelihoodID, 0) << c.what;
            EXPECT_FALSE(r.Confidential) << c.what;
        }
    }
    EXPECT_TRUE(boxes().isEmpty());
}

// Dropping a table that the query needs makes the read fail. The record ends with -1 as it does
// for a missing item, so the message box is what tells the two apart.
TEST_P(RiskItemsTest, FailedReadIsReportedWithItsTitle)
{
    conn().exec(QStringLiteral("DROP TABLE tblRisk_Treatments"));
    RiskItemRecord r;
    GetROItemDetails(20, r);
    EXPECT_EQ(r.ROItemID, -1);
    // Must stop the test when it fails, since the next line takes the first element.
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().at(0).startsWith(QStringLiteral("ZAV - Get Risk/Opportunity Item Details|Error ("))) << boxes().at(0).toStdString();
}

// --- references --------------------------------------------------------------

TEST_P(RiskItemsTest, NextReferenceContinuesTheSeriesOfTheRaiseDate)
{
    // The next reference is the prefix, with %YY% replaced by the two-digit year of the raise
    // date, followed by the highest stored counter for that prefix plus one. Raised in 2025,
    // RO-%YY%- becomes RO-25-; the stored RO-25-0041 leads to RO-25-0042, and RO-24-0100 belongs
    // to another series. Raised in 2026, nothing matches RO-26- and the series starts at 0001.
    struct Case
    {
        const char* prefix;
        QDate raised;
        QStringList stored;
        const char* expected;
    };
    // The counter has at least four digits after a prefix with a year mark and at least six after
    // one without. The mark is recognised in capitals only, so %yy% stays in the text and gets six
    // digits. The width is a minimum: 9999 and 10000 are followed by 10001, which a comparison as
    // text would miss because "9999" sorts after "10000".
    const Case cases[] = {
        {"RO-%YY%-", QDate(2025, 5, 1), {"RO-25-0041", "RO-24-0100"}, "RO-25-0042"},
        {"RO-%YY%-", QDate(2026, 1, 2), {"RO-25-0041", "RO-24-0100"}, "RO-26-0001"},
        {"RO-%YY%-", QDate(2025, 12, 31), {"RO-25-0041"}, "RO-25-0042"},
        {"RSK", QDate(2025, 5, 1), {"RSK000123", "RSK000009"}, "RSK000124"},
        {"", QDate(2025, 5, 1), {}, "000001"},
        {"RO-%yy%-", QDate(2025, 5, 1), {}, "RO-%yy%-000001"},
        // Counters are compared as numbers, typed references ignored.
        {"RO-%YY%-", QDate(2025, 5, 1), {"RO-25-9999", "RO-25-10000", "RO-25-ABCD", "RO-25-0050x"}, "RO-25-10001"},
        // A prefix holding LIKE wildcards matches only itself.
        {"R_%", QDate(2025, 5, 1), {"RX%000007", "R_%000002"}, "R_%000003"},
    };
    for (const Case& c : cases) {
        // Empties the register, item 20 included, so that the references listed in the case are
        // the only ones counted.
        conn().exec(QStringLiteral("DELETE FROM tblRisk_ItemsRegister"));
        conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET RiskReferencePrefix = ?"), {QString::fromLatin1(c.prefix)});
        // The keys just have to differ within a case; the first row stored gets 101.
        int id = 100;
        for (const QString& reference : c.stored)
            insert(QStringLiteral("tblRisk_ItemsRegister"),
                   {{"ROItemID", ++id}, {"ROReference", reference}, {"fROTypeID", 1}, {"fLikelihoodID", 1}, {"fROStatusID", 1}});
        // Compared as an optional, because a look-up that failed gives no value at all, which is
        // not the same as an empty text.
        EXPECT_EQ(GetNextROReference(c.raised), std::optional<QString>(QString::fromLatin1(c.expected))) << c.prefix;
    }
    EXPECT_TRUE(boxes().isEmpty());
}

// Renaming the register makes both look-ups fail. The first reports a single box and gives no
// value, so a caller cannot mistake the failure for the start of a new series.
TEST_P(RiskItemsTest, FailedReferenceLookUpGivesNoReference)
{
    conn().exec(QStringLiteral("ALTER TABLE tblRisk_ItemsRegister RENAME TO tblRisk_Gone"));
    EXPECT_EQ(GetNextROReference(QDate(2025, 5, 1)), std::nullopt);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().at(0).startsWith(QStringLiteral("ZAV - Get Next RO Reference|Error ("))) << boxes().at(0).toStdString();
    // A look-up that fails counts the reference as taken.
    EXPECT_FALSE(IsROReferenceFree(0, QStringLiteral("RO-1")));
}

// The first argument is the item that wants the reference, with 0 for one not yet stored. An item
// does not block its own reference, so RO-26-0020 is free for item 20 but taken for item 9 and for
// a new one.
TEST_P(RiskItemsTest, ReferenceIsFreeUnlessAnotherItemHoldsIt)
{
    // The doubled quote is SQL for a single one, so item 10 holds O'Neill. The look-up further
    // down must find it, which it could not if the quote broke the statement.
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET ROReference = 'O''Neill' WHERE ROItemID = 10"));
    // An empty reference counts as free.
    EXPECT_TRUE(IsROReferenceFree(0, QString()));
    EXPECT_FALSE(IsROReferenceFree(0, QStringLiteral("RO-26-0020")));
    EXPECT_TRUE(IsROReferenceFree(20, QStringLiteral("RO-26-0020")));
    EXPECT_FALSE(IsROReferenceFree(9, QStringLiteral("RO-26-0020")));
    EXPECT_FALSE(IsROReferenceFree(0, QStringLiteral("O'Neill")));
    EXPECT_TRUE(IsROReferenceFree(0, QStringLiteral("RO-26-0021")));
}
