// The improvement filter dialog's rules without its widgets: the record
// shown and stored, Reset, the opening corrections and how the boxes follow
// the user's changes.
#include "actionservice/ActionsFilter.h"
#include "core/ConfigStores.h"
#include "improvements/SIRFilterInputs.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

using Five = std::array<bool, 5>;

// Builds a record in which nearly every field holds a non-default value, so a field lost between
// the record and the inputs shows up as a mismatch. ShowOverdue stays at its default because the
// overdue switch would replace the statuses read from StatusSet.
SIRFilter fullRecord()
{
    SIRFilter r;
    r.SystemID = 3;
    r.SystemName = QStringLiteral("Environment");
    r.ScopeName = QStringLiteral("Internal");
    r.SIRTypeName = QStringLiteral("NCR");
    r.LocationID = 2;
    r.DepartmentID = 5;
    // The digits are out of order and have no blanks on purpose: reading accepts this form, while
    // storing writes " 2 4".
    r.StatusSet = QStringLiteral("42");
    // Already in the stored form, so this one must come back character for character.
    r.RiskLevelSet = QStringLiteral(" 0 3");
    r.ADIReference = QStringLiteral("AUD-1");
    r.RaisedBy = QStringLiteral("Ann");
    r.ClientName = QStringLiteral("Council");
    r.ProjectName = QStringLiteral("Bridge");
    // The blanks around the number must survive StoreSIRFilter; only RunSIRFilter ends with a
    // trimmed project number.
    r.ProjectNo = QStringLiteral(" J-100 ");
    r.Reference = QStringLiteral("IR-0");
    r.QADocID = 57;
    r.ClassificationID = 8;
    r.IssuedTo = QStringLiteral("Bob");
    r.IssuedCompany = QStringLiteral("Acme");
    r.RaisedFrom = QDate(2020, 1, 2);
    r.RaisedTo = QDate(2020, 3, 4);
    r.IssuedOnFrom = QDate(2021, 5, 6);
    r.IssuedOnTo = QDate(2021, 7, 8);
    r.RespondByFrom = QDate(2022, 9, 10);
    r.RespondByTo = QDate(2022, 11, 12);
    // Switch 19 lies outside the range the store writes. It is on here while 18 and 20 are off,
    // the exact reverse of what the first test presets in its target record.
    for (int i : {0, 2, 3, 6, 13, 14, 17, 19})
        r.Flags[size_t(i)] = true;
    return r;
}

// Round trip: record to inputs with SIRFilterInputsFrom, then back with StoreSIRFilter into a
// fresh record. Position i of Status and Level stands for digit i of the stored set, so "42" ticks
// positions 2 and 4.
TEST(SIRFilterInputsTest, TheInputsShowEveryFieldAndGoBackUnchanged)
{
    const SIRFilter r = fullRecord();
    SIRFilterInputs in = SIRFilterInputsFrom(r);
    EXPECT_EQ(in.Status, (Five{false, false, true, false, true}));
    EXPECT_EQ(in.Level, (Five{true, false, false, true, false}));
    EXPECT_EQ(in.DocumentID, 57);
    EXPECT_FALSE(in.ShowOverdue);
    // What the lists select stands in for the names.
    in.Scope = QStringLiteral("Internal");
    // The type name has to be put into the inputs before storing, since the stored SIRTypeName is
    // taken from here, not from the earlier record.
    in.Type = QStringLiteral("NCR");
    in.Location = QStringLiteral("Perth");

    SIRFilter out;
    // Preset to the opposite of the source record, so copying one switch too many would turn these
    // off and be noticed.
    out.Flags[18] = true;
    out.Flags[20] = true;
    StoreSIRFilter(in, false, out);
    EXPECT_EQ(out.SystemID, 3);
    EXPECT_EQ(out.SystemName, r.SystemName);
    EXPECT_EQ(out.ScopeName, r.ScopeName);
    EXPECT_EQ(out.SIRTypeName, r.SIRTypeName);
    EXPECT_EQ(out.LocationID, 2);
    EXPECT_EQ(out.DepartmentID, 5);
    EXPECT_EQ(out.StatusSet, QStringLiteral(" 2 4")) << "each chosen digit after a blank, in order";
    EXPECT_EQ(out.RiskLevelSet, QStringLiteral(" 0 3"));
    EXPECT_EQ(out.ADIReference, r.ADIReference);
    EXPECT_EQ(out.RaisedBy, r.RaisedBy);
    EXPECT_EQ(out.ClientName, r.ClientName);
    EXPECT_EQ(out.ProjectName, r.ProjectName);
    EXPECT_EQ(out.ProjectNo, r.ProjectNo) << "as typed";
    EXPECT_EQ(out.Reference, r.Reference);
    EXPECT_EQ(out.QADocID, 57);
    EXPECT_EQ(out.ClassificationID, 8);
    EXPECT_EQ(out.IssuedTo, r.IssuedTo);
    EXPECT_EQ(out.IssuedCompany, r.IssuedCompany);
    EXPECT_EQ(out.RaisedFrom, r.RaisedFrom);
    EXPECT_EQ(out.RaisedTo, r.RaisedTo);
    EXPECT_EQ(out.IssuedOnFrom, r.IssuedOnFrom);
    EXPECT_EQ(out.IssuedOnTo, r.IssuedOnTo);
    EXPECT_EQ(out.RespondByFrom, r.RespondByFrom);
    EXPECT_EQ(out.RespondByTo, r.RespondByTo);
    EXPECT_FALSE(out.ShowOverdue);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(out.Flags[size_t(i)], r.Flags[size_t(i)]) << i;
    EXPECT_TRUE(out.Flags[18]) << "switches 18-20 are left alone";
    EXPECT_FALSE(out.Flags[19]);
    EXPECT_TRUE(out.Flags[20]);

    // Nothing ticked stores empty sets; blanks of the list texts are trimmed.
    in.Status.fill(false);
    in.Level.fill(false);
    in.Type = QStringLiteral(" ");
    in.SystemName = QStringLiteral(" ");
    // Stores into the same record again, so the empty results also prove that the earlier values
    // are overwritten rather than kept.
    StoreSIRFilter(in, false, out);
    // QString compares a null and an empty string as equal, so this accepts either.
    EXPECT_EQ(out.StatusSet, QString());
    EXPECT_EQ(out.RiskLevelSet, QString());
    EXPECT_EQ(out.SIRTypeName, QString());
    EXPECT_EQ(out.SystemName, QString());
}

// The sign of QADocID marks a vault document. Opening drops it, -57 becoming 57, so the inputs
// alone can't restore it and the caller has to pass the vault choice to StoreSIRFilter.
TEST(SIRFilterInputsTest, AVaultDocumentIsShownByItsIdAndStoredNegated)
{
    SIRFilter r;
    r.QADocID = -57;
    const SIRFilterInputs in = SIRFilterInputsFrom(r);
    EXPECT_EQ(in.DocumentID, 57) << "the vault list holds the positive id";
    SIRFilter out;
    StoreSIRFilter(in, true, out);
    EXPECT_EQ(out.QADocID, -57);
    // The same inputs give the other sign here: only the argument decides, not what the record
    // held before.
    StoreSIRFilter(in, false, out);
    EXPECT_EQ(out.QADocID, 57);
}

// When the overdue switch is on, the stored set is ignored: "0123" opens with just statuses 1 and
// 3 ticked. Otherwise each digit ticks its own position whatever the order or blanks, and a digit
// without a position, such as 9, ticks nothing.
TEST(SIRFilterInputsTest, TheStatusesOpenFromTheSetOrTheOverdueSwitch)
{
    struct Case
    {
        const char* statusSet;
        bool overdue;
        bool respondBy;
        Five status;
        bool overdueShown;
    };
    const Case cases[] = {
        {" 0 1", false, false, {true, true, false, false, false}, false},
        {"10", false, false, {true, true, false, false, false}, false},
        {"", false, false, {}, false},
        {"9", false, false, {}, false},
        {"4", false, false, {false, false, false, false, true}, false},
        {"0123", true, false, {false, true, false, true, false}, true},
        // Under the respond-by criterion the overdue switch opens cleared,
        // the statuses it fixed stay.
        {"0123", true, true, {false, true, false, true, false}, false},
    };
    for (const Case& k : cases) {
        SIRFilter r;
        r.StatusSet = QString::fromLatin1(k.statusSet);
        r.ShowOverdue = k.overdue;
        r.Flags[SIRFilter::kRespondBy] = k.respondBy;
        const SIRFilterInputs in = SIRFilterInputsFrom(r);
        EXPECT_EQ(in.Status, k.status) << k.statusSet << " " << k.overdue;
        EXPECT_EQ(in.ShowOverdue, k.overdueShown) << k.statusSet << " " << k.overdue;
        EXPECT_EQ(in.Boxes[SIRFilter::kRespondBy], k.respondBy);
    }
}

// A box without a value to filter by must not open ticked. A location of blanks counts as no
// value, and each of the two boxes is judged by its own field.
TEST(SIRFilterInputsTest, OpeningClearsTheLocationAndProjectBoxesWithoutAValue)
{
    struct Case
    {
        const char* location;
        const char* projectNo;
        bool locationBox;
        bool projectBox;
    };
    const Case cases[] = {
        {"Perth", "J-7", true, true},
        {"  ", "J-7", false, true},
        {"Perth", "", true, false},
        {"", "", false, false},
    };
    for (const Case& k : cases) {
        SIRFilterInputs in;
        // Starts with everything ticked, so a box cleared by the rules stands out and one wrongly
        // cleared does too.
        in.Boxes.fill(true);
        in.Location = QString::fromLatin1(k.location);
        in.ProjectNo = QString::fromLatin1(k.projectNo);
        ApplySIROpeningRules(in);
        EXPECT_EQ(in.Boxes[SIRFilter::kLocation], k.locationBox) << k.location;
        EXPECT_EQ(in.Boxes[SIRFilter::kProjectNo], k.projectBox) << k.projectNo;
        EXPECT_TRUE(in.Boxes[SIRFilter::kProjectName]) << "no other box";
    }
}

TEST(SIRFilterInputsTest, ResetShowsTheRegisterDefaults)
{
    // The day is passed in rather than read from the clock, which keeps the expected dates fixed.
    const QDate today(2026, 12, 17);
    const SIRFilterInputs in = ResetSIRFilterInputs(QStringLiteral("  Perth "), QStringLiteral(" J-7 "), today);
    EXPECT_EQ(in.Location, QStringLiteral("Perth"));
    EXPECT_EQ(in.ProjectNo, QStringLiteral(" J-7 ")) << "as stored";
    EXPECT_EQ(in.RaisedFrom, QDate(1930, 1, 1));
    EXPECT_EQ(in.RaisedTo, today);
    EXPECT_EQ(in.IssuedOnFrom, QDate(1930, 1, 1));
    EXPECT_EQ(in.IssuedOnTo, today);
    EXPECT_EQ(in.RespondByFrom, QDate(1930, 1, 1));
    // Unlike the other two ranges, this one ends on a fixed date rather than today.
    EXPECT_EQ(in.RespondByTo, QDate(2029, 1, 1));
    // The last status is left out, which is why the stored set below ends at 3, while all five
    // levels are ticked.
    EXPECT_EQ(in.Status, (Five{true, true, true, true, false}));
    EXPECT_EQ(in.Level, (Five{true, true, true, true, true}));
    EXPECT_FALSE(in.ShowOverdue);
    EXPECT_EQ(in.Boxes, (std::array<bool, kSIRCriterionBoxes>{}));
    for (const QString* text : {&in.Reference, &in.RaisedBy, &in.ADIReference, &in.ProjectName, &in.ClientName,
                                &in.IssuedTo, &in.IssuedCompany, &in.Scope, &in.Type})
        EXPECT_TRUE(text->isEmpty());

    // Begins with a filled record, so the switches that were on, such as 0, 2 and 3, must really
    // be turned off by the store.
    SIRFilter out = fullRecord();
    StoreSIRFilter(in, false, out);
    EXPECT_EQ(out.StatusSet, QStringLiteral(" 0 1 2 3"));
    EXPECT_EQ(out.RiskLevelSet, QStringLiteral(" 0 1 2 3 4"));
    for (int i = 0; i < kSIRCriterionBoxes; ++i)
        EXPECT_FALSE(out.Flags[size_t(i)]) << "no criterion on after Reset: " << i;
}

// Each row sets up a state, makes one change and compares all boxes, the overdue switch and the
// statuses. Overdue and the respond-by criterion exclude each other: turning one on clears the
// other, but turning one off doesn't bring the other back.
TEST(SIRFilterInputsTest, TheBoxesFollowTheChanges)
{
    enum Change { Text, Classification, Date, Box, Overdue, Status };
    struct Case
    {
        const char* what;
        Change change;
        // The criterion box the change concerns, or -1 where the function called takes no box.
        int box;
        const char* text;
        // For a clicked box or the overdue switch, the state before the call already includes the
        // click, because the Follow functions read the new state and adjust the rest.
        std::vector<int> boxesBefore;
        bool overdueBefore;
        std::vector<int> boxesAfter;
        bool overdueAfter;
        Five statusAfter;  // the statuses start as Raised and Closed
    };
    const Five start{true, false, false, false, true};
    // Ticking overdue forces this pattern, the same one a record with the switch on opens with.
    const Five overdueSet{false, true, false, true, false};
    // Boxes 2 and 8 appear as bystanders that must keep their state. A text of one blank still
    // ticks its box, though the store later trims such a type name to nothing.
    const Case cases[] = {
        {"typed text", Text, SIRFilter::kReference, "IR", {}, false, {SIRFilter::kReference}, false, start},
        {"emptied text", Text, SIRFilter::kIssuedTo, "", {SIRFilter::kIssuedTo, 2}, true, {2}, true, start},
        {"a list's blank name counts", Text, SIRFilter::kType, " ", {}, false, {SIRFilter::kType}, false, start},
        {"a list's empty row", Text, SIRFilter::kScope, "", {SIRFilter::kScope}, false, {}, false, start},
        {"any classification", Classification, -1, "", {}, true, {SIRFilter::kClassification}, true, start},
        {"raised date", Date, SIRFilter::kRaisedOn, "", {}, true, {SIRFilter::kRaisedOn}, true, start},
        {"issued date", Date, SIRFilter::kIssuedOn, "", {}, true, {SIRFilter::kIssuedOn}, true, start},
        {"respond-by date", Date, SIRFilter::kRespondBy, "", {}, true, {SIRFilter::kRespondBy}, false, start},
        {"respond-by box ticked", Box, SIRFilter::kRespondBy, "", {SIRFilter::kRespondBy}, true,
         {SIRFilter::kRespondBy}, false, start},
        {"respond-by box cleared", Box, SIRFilter::kRespondBy, "", {}, true, {}, true, start},
        {"another box", Box, SIRFilter::kIssuedOn, "", {SIRFilter::kIssuedOn}, true, {SIRFilter::kIssuedOn}, true,
         start},
        {"overdue ticked", Overdue, -1, "", {SIRFilter::kRespondBy, 8}, true, {8}, true, overdueSet},
        {"overdue cleared", Overdue, -1, "", {SIRFilter::kRespondBy}, false, {SIRFilter::kRespondBy}, false, start},
        {"a status clicked", Status, -1, "", {8}, true, {8}, false, start},
    };
    for (const Case& k : cases) {
        SIRFilterInputs in;
        in.Status = start;
        for (int b : k.boxesBefore)
            in.Boxes[size_t(b)] = true;
        in.ShowOverdue = k.overdueBefore;
        switch (k.change) {
        case Text: FollowSIRText(in, k.box, QString::fromLatin1(k.text)); break;
        case Classification: FollowSIRClassification(in); break;
        case Date: FollowSIRDate(in, k.box); break;
        case Box: FollowSIRCriterionBox(in, k.box); break;
        case Overdue: FollowSIROverdue(in); break;
        case Status: FollowSIRStatus(in); break;
        }
        // Starts all false, so a box not listed for the row must be clear, not merely unmentioned.
        std::array<bool, kSIRCriterionBoxes> expected{};
        for (int b : k.boxesAfter)
            expected[size_t(b)] = true;
        EXPECT_EQ(in.Boxes, expected) << k.what;
        EXPECT_EQ(in.ShowOverdue, k.overdueAfter) << k.what;
        EXPECT_EQ(in.Status, k.statusAfter) << k.what;
    }
}

// Running stores the inputs into the record, then saves location and project number as preferences
// and passes them on to the other registers' filters.
TEST(SIRFilterInputsTest, RunStoresThePreferencesAndEveryRegistersDefaults)
{
    struct Case
    {
        const char* location;
        int locationID;
        const char* projectNo;
        const char* storedLocation;
        const char* storedProject;
    };
    const Case cases[] = {
        {" Perth ", 2, "  J-7 ", "Perth", "J-7"},
        {"", 0, "", "", ""},
    };
    for (const Case& k : cases) {
        // These filters are global, so each row clears them first; otherwise values from the row
        // before could satisfy the checks.
        gSIRFilter = SIRFilter();
        gCorrectiveActionsFilter = ActionsFilter();
        // The value comes first and the setting's name second. With "Old" in place, the empty row
        // proves that an empty location or project number replaces the saved preference instead of
        // being skipped.
        SaveRegSetting(QStringLiteral("Old"), QStringLiteral("Location"));
        SaveRegSetting(QStringLiteral("Old"), QStringLiteral("ProjectNo"));
        SIRFilterInputs in;
        in.Reference = QStringLiteral("IR-7");
        in.Location = QString::fromLatin1(k.location);
        in.LocationID = k.locationID;
        in.ProjectNo = QString::fromLatin1(k.projectNo);
        // The global filter is itself the target. StoreSIRFilter alone would keep "  J-7 " as
        // typed, so the "J-7" expected below depends on the further steps of the run.
        RunSIRFilter(in, false, gSIRFilter);

        EXPECT_EQ(gSIRFilter.Reference, QStringLiteral("IR-7"));
        EXPECT_EQ(GetRegSetting(QStringLiteral("Location")), QString::fromLatin1(k.storedLocation));
        EXPECT_EQ(GetRegSetting(QStringLiteral("ProjectNo")), QString::fromLatin1(k.storedProject));
        EXPECT_EQ(gSIRFilter.LocationID, k.locationID);
        EXPECT_EQ(gSIRFilter.ProjectNo, QString::fromLatin1(k.storedProject)) << "trimmed in the end";
        EXPECT_EQ(gCorrectiveActionsFilter.LocationID, k.locationID) << "every register's filter";
        EXPECT_EQ(gCorrectiveActionsFilter.ProjectNo, QString::fromLatin1(k.storedProject));
    }
}

}  // namespace
