/*
 * Checks how a stored ActionsFilter becomes the values a dialog shows and how those values go back
 * into a record. Further tests cover the priority digits, the opening rules, the reset and the
 * rules that keep boxes and status switches consistent after a user's change. The last test runs a
 * filter against the process-wide filters and the saved settings, so its fixture resets those
 * filters first. It then checks which of them take the new location and job and which stay
 * untouched.
 */
#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsFilterInputs.h"
#include "core/ConfigStores.h"
#include "documents/DocumentFilter.h"
#include "equipment/IMTEFilter.h"
#include "improvements/SIRFilter.h"
#include "risk/RiskFilter.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Gives the texts, numbers and dates values that differ from each other, so that a copy into the
// wrong field shows up in the round-trip test. OutstandingOnly and ParentID are set too, because
// storing must leave them out.
ActionsFilter fullRecord()
{
    ActionsFilter r(3, QStringLiteral("J-100"));
    r.ActionTitle = QStringLiteral("leak");
    r.ActionType = QStringLiteral("Corrective");
    // Out of order and unspaced, these digits still tick boxes 1 and 3, and storing writes them
    // back as " 1 3".
    r.PrioritySet = QStringLiteral("31");
    r.Reference = QStringLiteral("IR-0");
    r.ParentID = 77;
    r.DepartmentID = 5;
    r.ProjectName = QStringLiteral("Bridge");
    r.AssignedTo = QStringLiteral("Ann");
    r.ByDepartment = QStringLiteral("Perth");
    r.RaisedFrom = QDate(2020, 1, 2);
    r.RaisedTo = QDate(2020, 3, 4);
    r.ActionByFrom = QDate(2021, 5, 6);
    r.ActionByTo = QDate(2021, 7, 8);
    r.ClosedFrom = QDate(2022, 9, 10);
    r.ClosedTo = QDate(2022, 11, 12);
    r.OutstandingOnly = true;
    r.ShowOverdue = true;
    r.IncludeClosed = true;
    // Flags 0 to 15 travel through the dialog; 16 and 20 lie beyond that range and must not reach
    // the record stored into.
    for (int i : {0, 1, 4, 7, 13, 15, 16, 20})
        r.Flags[size_t(i)] = true;
    return r;
}

TEST(ActionsFilterInputsTest, TheInputsShowEveryFieldAndGoBackUnchanged)
{
    const ActionsFilter r = fullRecord();
    const ActionsFilterInputs in = ActionsFilterInputsFrom(r);
    EXPECT_EQ(in.ActionTitle, r.ActionTitle);
    EXPECT_EQ(in.ActionType, r.ActionType);
    EXPECT_EQ(in.LocationID, 3);
    EXPECT_EQ(in.DepartmentID, 5);
    EXPECT_EQ(in.Priority, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_TRUE(in.ShowOverdue);
    EXPECT_TRUE(in.IncludeClosed);
    EXPECT_TRUE(in.Boxes[4]) << "the hidden switch is shown as loaded";

    // Another record, whose own fields the dialog does not show.
    ActionsFilter out;
    // These three values differ from those in fullRecord (true, 77 and false), so a store that
    // copied the whole record would fail the checks below.
    out.OutstandingOnly = false;
    out.ParentID = 5;
    out.Flags[17] = true;
    StoreActionsFilter(in, out);
    EXPECT_EQ(out.ActionTitle, r.ActionTitle);
    EXPECT_EQ(out.ActionType, r.ActionType);
    EXPECT_EQ(out.Reference, r.Reference);
    EXPECT_EQ(out.LocationID, r.LocationID);
    EXPECT_EQ(out.DepartmentID, r.DepartmentID);
    EXPECT_EQ(out.ProjectNo, r.ProjectNo);
    EXPECT_EQ(out.ProjectName, r.ProjectName);
    EXPECT_EQ(out.AssignedTo, r.AssignedTo);
    EXPECT_EQ(out.ByDepartment, r.ByDepartment);
    EXPECT_EQ(out.RaisedFrom, r.RaisedFrom);
    EXPECT_EQ(out.RaisedTo, r.RaisedTo);
    EXPECT_EQ(out.ActionByFrom, r.ActionByFrom);
    EXPECT_EQ(out.ActionByTo, r.ActionByTo);
    EXPECT_EQ(out.ClosedFrom, r.ClosedFrom);
    EXPECT_EQ(out.ClosedTo, r.ClosedTo);
    EXPECT_TRUE(out.ShowOverdue);
    EXPECT_TRUE(out.IncludeClosed);
    EXPECT_EQ(out.PrioritySet, QStringLiteral(" 1 3"));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out.Flags[size_t(i)], r.Flags[size_t(i)]) << i;
    EXPECT_FALSE(out.OutstandingOnly) << "never written";
    EXPECT_EQ(out.ParentID, 5);
    EXPECT_TRUE(out.Flags[17]);
    EXPECT_FALSE(out.Flags[16]);
    EXPECT_FALSE(out.Flags[20]);
}

TEST(ActionsFilterInputsTest, PriorityBoxesFollowTheDigitsAndWriteThemBack)
{
    struct Case
    {
        const char* set;
        std::array<bool, 4> boxes;
        const char* stored;
    };
    // Order and blanks in the set do not matter, and only the digits 0 to 3 have a box. "9"
    // therefore ticks nothing and is lost on the way back, stored as an empty text.
    const Case cases[] = {
        {"0123", {true, true, true, true}, " 0 1 2 3"},
        {"31", {false, true, false, true}, " 1 3"},
        {" 2 3", {false, false, true, true}, " 2 3"},
        {"", {false, false, false, false}, ""},
        {"9", {false, false, false, false}, ""},
    };
    for (const Case& k : cases) {
        ActionsFilter r;
        r.PrioritySet = QString::fromLatin1(k.set);
        const ActionsFilterInputs in = ActionsFilterInputsFrom(r);
        EXPECT_EQ(in.Priority, k.boxes) << k.set;
        // Each ticked box is written as a blank and its digit, in ascending order, so boxes 2 and
        // 3 give " 2 3", which reads back to the same boxes.
        EXPECT_EQ(PrioritySetText(in.Priority), QString::fromLatin1(k.stored)) << k.set;
    }
}

TEST(ActionsFilterInputsTest, OpeningClearsTheLocationAndJobBoxesWithoutAValue)
{
    struct Case
    {
        const char* location;
        const char* projectNo;
        bool box0;
        bool box1;
    };
    // The two texts are judged differently: a location of blanks counts as no value, while a job
    // number of one blank counts as a value and keeps its box.
    const Case cases[] = {
        {"Perth", "J-1", true, true},
        {"", "J-1", false, true},
        {"  ", "J-1", false, true},
        {"Perth", "", true, false},
        {"Perth", " ", true, true},
    };
    for (const Case& k : cases) {
        ActionsFilterInputs in;
        in.Location = QString::fromLatin1(k.location);
        in.ProjectNo = QString::fromLatin1(k.projectNo);
        // With each box ticked beforehand, a cleared one can only come from the opening rules,
        // which must leave the boxes from 2 on alone.
        in.Boxes.fill(true);
        ApplyOpeningRules(in);
        EXPECT_EQ(in.Boxes[kBoxLocation], k.box0) << k.location << "|" << k.projectNo;
        EXPECT_EQ(in.Boxes[kBoxProjectNo], k.box1) << k.location << "|" << k.projectNo;
        for (int i = 2; i < kCriterionBoxes; ++i)
            EXPECT_TRUE(in.Boxes[size_t(i)]) << i;
    }
}

TEST(ActionsFilterInputsTest, ResetShowsTheRememberedValuesAndTheDefaults)
{
    const QDate today(2026, 4, 17);
    for (bool review : {false, true}) {
        const ActionsFilterInputs in =
            ResetActionsFilterInputs(review, QStringLiteral("  Perth "), QStringLiteral(" J-9 "), today);
        // Of the two remembered texts only the location is trimmed here; the job number is trimmed
        // when the filter is run.
        EXPECT_EQ(in.Location, QStringLiteral("Perth"));
        EXPECT_EQ(in.ProjectNo, QStringLiteral(" J-9 ")) << "as stored";
        EXPECT_TRUE(in.ActionTitle.isEmpty() && in.Reference.isEmpty() && in.ActionType.isEmpty());
        EXPECT_TRUE(in.ProjectName.isEmpty() && in.AssignedTo.isEmpty() && in.ByDepartment.isEmpty());
        EXPECT_EQ(in.DepartmentID, 0);
        EXPECT_EQ(in.RaisedFrom, QDate(1930, 1, 1));
        EXPECT_EQ(in.RaisedTo, today);
        EXPECT_EQ(in.ActionByFrom, QDate(1930, 1, 1));
        EXPECT_EQ(in.ActionByTo, today);
        EXPECT_EQ(in.ClosedFrom, QDate(1930, 1, 1));
        EXPECT_EQ(in.ClosedTo, QDate(2029, 1, 1));
        EXPECT_FALSE(in.ShowOverdue);
        EXPECT_FALSE(in.IncludeClosed);
        EXPECT_EQ(in.Priority, (std::array<bool, 4>{true, true, true, true}));
        // Without review, boxes 12, 13 and 14 start ticked and the rest clear; with review the
        // condition is false for every index, so no box may be ticked.
        for (int i = 0; i < kCriterionBoxes; ++i)
            EXPECT_EQ(in.Boxes[size_t(i)], !review && i >= 12 && i <= 14) << review << " box " << i;
    }
}

// One user change and the state of the status boxes after it.
TEST(ActionsFilterInputsTest, TheBoxesFollowTheUsersChanges)
{
    enum Change { Text, Date, Overdue, Closed, Box };
    struct Case
    {
        const char* what;
        std::initializer_list<int> boxesBefore;
        bool overdueBefore;
        bool closedBefore;
        Change change;
        // Stays -1 for changes whose Follow function takes no box number.
        int box;
        const char* text;
        std::initializer_list<int> boxesAfter;
        bool overdueAfter;
        bool closedAfter;
    };
    // Boxes 7, 8 and 9 belong to the three date ranges, and overdue cannot stay on once a box
    // changes while one of them is ticked. Typing a title with box 7 on ticks box 5, which is a
    // change, so overdue goes; typing more with 5 already ticked changes no box, so overdue stays.
    // A closing date is stricter and clears both status switches even when box 9 was already on.
    const Case cases[] = {
        {"a title ticks its box", {}, false, false, Text, 5, "a", {5}, false, false},
        {"an emptied title clears it", {5}, false, false, Text, 5, "", {}, false, false},
        {"a title of one blank keeps it", {5}, false, false, Text, 5, " ", {5}, false, false},
        {"a picked blank row clears the type box", {10}, false, false, Text, 10, "", {}, false, false},
        {"a box change under a range clears overdue", {7}, true, false, Text, 5, "x", {5, 7}, false, false},
        {"no box change keeps overdue", {5, 7}, true, false, Text, 5, "xy", {5, 7}, true, false},
        {"a raised date ticks its box and clears overdue", {}, true, false, Date, 7, "", {7}, false, false},
        {"an action-by date likewise", {}, true, true, Date, 8, "", {8}, false, true},
        {"a closing date clears both status boxes", {}, true, true, Date, 9, "", {9}, false, false},
        {"a closing date with box 9 on still clears them", {9}, false, true, Date, 9, "", {9}, false, false},
        {"overdue clears closed and the ranges", {5, 7, 8, 9}, true, true, Overdue, -1, "", {5}, true, false},
        {"overdue cleared changes nothing", {7}, false, true, Overdue, -1, "", {7}, false, true},
        {"closed ticked clears overdue", {}, true, true, Closed, -1, "", {}, false, true},
        {"closed cleared keeps overdue", {}, true, false, Closed, -1, "", {}, true, false},
        {"a range ticked by hand clears overdue", {8}, true, false, Box, -1, "", {8}, false, false},
        {"a module box by hand keeps overdue", {12}, true, false, Box, -1, "", {12}, true, false},
    };
    for (const Case& k : cases) {
        ActionsFilterInputs in;
        for (int b : k.boxesBefore)
            in.Boxes[size_t(b)] = true;
        // The switches hold the state after the click, since FollowShowOverdue and
        // FollowIncludeClosed get no new value and have to read it from the inputs.
        in.ShowOverdue = k.overdueBefore;
        in.IncludeClosed = k.closedBefore;
        switch (k.change) {
        case Text: FollowText(in, k.box, QString::fromLatin1(k.text)); break;
        case Date: FollowDate(in, k.box); break;
        case Overdue: FollowShowOverdue(in); break;
        case Closed: FollowIncludeClosed(in); break;
        case Box: FollowCriterionBox(in); break;
        }
        // Starts all false, so a box ticked without being listed fails the comparison too.
        std::array<bool, kCriterionBoxes> expected{};
        for (int b : k.boxesAfter)
            expected[size_t(b)] = true;
        EXPECT_EQ(in.Boxes, expected) << k.what;
        EXPECT_EQ(in.ShowOverdue, k.overdueAfter) << k.what;
        EXPECT_EQ(in.IncludeClosed, k.closedAfter) << k.what;
    }
}

// Puts the process-wide filters into a known state before a test, since a run writes to several of
// them and they outlive the test.
class ActionsFilterRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gSIRFilter = {};
        gRiskFilter = {};
        gIMTEFilter = {};
        // These marks match no value in the cases below, so a run that wrote its location or job
        // into these filters would show.
        gIMTEFilter.Location = QStringLiteral("Store 9");
        gIMTEFilter.Project = QStringLiteral("IMTE");
        gDocumentFilter = {};
        gDocumentFilter.OwnerLike = QStringLiteral("DOC");
        gCorrectiveActionsFilter = ActionsFilter();
        gReviewActionsFilter = ActionsFilter();
        gRiskActionsFilter = ActionsFilter();
        gReviewActionsFilter.ActionTitle = QStringLiteral("kept");
    }
};

TEST_F(ActionsFilterRunTest, RunStoresThePreferencesAndEveryRegistersDefaults)
{
    struct Case
    {
        const char* location;
        int locationID;
        const char* projectNo;
        const char* storedLocation;
        const char* storedProject;
    };
    // The second case runs on what the first left behind, so it also shows that an empty location
    // and job replace 2 and J-7 in the filters.
    const Case cases[] = {
        {" Perth ", 2, "  J-7 ", "Perth", "J-7"},
        {"", 0, "", "", ""},
    };
    for (const Case& k : cases) {
        // An old value is in place first, so the empty texts of the second case prove to be
        // written and not merely absent.
        SaveRegSetting(QStringLiteral("Old"), QStringLiteral("Location"));
        SaveRegSetting(QStringLiteral("Old"), QStringLiteral("ProjectNo"));
        ActionsFilterInputs in;
        in.ActionTitle = QStringLiteral("pump");
        in.Location = QString::fromLatin1(k.location);
        in.LocationID = k.locationID;
        in.ProjectNo = QString::fromLatin1(k.projectNo);
        RunActionsFilter(in, gCorrectiveActionsFilter);

        EXPECT_EQ(gCorrectiveActionsFilter.ActionTitle, QStringLiteral("pump"));
        EXPECT_EQ(GetRegSetting(QStringLiteral("Location")), QString::fromLatin1(k.storedLocation));
        EXPECT_EQ(GetRegSetting(QStringLiteral("ProjectNo")), QString::fromLatin1(k.storedProject));
        for (const ActionsFilter* f : {&gCorrectiveActionsFilter, &gReviewActionsFilter, &gRiskActionsFilter}) {
            EXPECT_EQ(f->LocationID, k.locationID);
            EXPECT_EQ(f->ProjectNo, QString::fromLatin1(k.storedProject)) << "trimmed in every filter";
        }
        EXPECT_EQ(gSIRFilter.LocationID, k.locationID);
        EXPECT_EQ(gRiskFilter.ProjectNo, QString::fromLatin1(k.storedProject));
        EXPECT_EQ(gReviewActionsFilter.ActionTitle, QStringLiteral("kept")) << "only the defaults of the others";
        EXPECT_EQ(gIMTEFilter.Location, QStringLiteral("Store 9"));
        EXPECT_EQ(gDocumentFilter.OwnerLike, QStringLiteral("DOC"));
    }
}

}  // namespace
