// The plan and findings filter dialogs' rules without their widgets: the
// records shown and stored, Reset, the opening corrections and how the boxes
// and switches follow the user's changes.
#include "core/ConfigStores.h"
#include "improvements/SIRFilter.h"
#include "support/QtPrinters.h"
#include "surveillance/SurveillanceFilterInputs.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

using Five = std::array<bool, 5>;

// A record with a value in many fields and uneven times of day, so that a field or a time lost on
// the way through the inputs shows up in the comparison.
ADIFilter fullPlanRecord()
{
    ADIFilter r;
    r.Reference = QStringLiteral("ADI-7");
    r.TypeID = 4;
    r.SystemID = 3;
    r.SystemName = QStringLiteral("Safety");
    r.LocationID = 2;
    r.DepartmentID = 5;
    r.ClientName = QStringLiteral("Council");
    r.ProjectName = QStringLiteral("Bridge");
    r.ProjectNo = QStringLiteral("J-100");
    r.ADICompany = QStringLiteral("Acme");
    r.ADILead = QStringLiteral("Ann");
    r.PlannedFrom = QDateTime(QDate(2026, 1, 2), QTime(7, 30));
    r.PlannedTo = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    r.ActualFrom = QDateTime(QDate(1930, 1, 1), QTime(0, 0));
    r.ActualTo = QDateTime(QDate(2027, 1, 1), QTime(12, 0));
    // Each digit is a ticked level: "024" becomes the flags true, false, true, false, true for
    // levels 0 to 4.
    r.RiskLevels = QStringLiteral("024");
    r.Overdue = true;
    for (int i : {0, 2, 5, 7, 10})
        r.CriterionOn[size_t(i)] = true;
    return r;
}

// Takes the record to the dialog's inputs and back. The inputs hold plain dates, so the times can
// only come from the record that is stored into.
TEST(SurveillanceFilterInputsTest, ThePlanRecordGoesBackUnchangedWithItsTimesOfDay)
{
    const ADIFilter r = fullPlanRecord();
    ADIFilterInputs in = ADIFilterInputsFrom(r);
    EXPECT_EQ(in.Level, (Five{true, false, true, false, true}));
    EXPECT_EQ(in.PlannedFrom, QDate(2026, 1, 2));
    EXPECT_TRUE(in.Overdue);
    EXPECT_TRUE(in.Boxes[ADIFilter::kPlanned]);
    EXPECT_FALSE(in.Boxes[ADIFilter::kActual]);

    // The four date-times are copied in before the store because StoreADIFilter keeps the time of
    // day it finds in the target. The other fields start at their defaults and must be filled from
    // the inputs.
    ADIFilter back;
    back.PlannedFrom = r.PlannedFrom;
    back.PlannedTo = r.PlannedTo;
    back.ActualFrom = r.ActualFrom;
    back.ActualTo = r.ActualTo;
    StoreADIFilter(in, back);
    EXPECT_EQ(back.Reference, r.Reference);
    EXPECT_EQ(back.SystemName, r.SystemName);
    EXPECT_EQ(back.RiskLevels, r.RiskLevels);
    EXPECT_EQ(back.PlannedFrom, r.PlannedFrom);
    EXPECT_EQ(back.PlannedTo, r.PlannedTo);
    EXPECT_EQ(back.ActualTo, r.ActualTo);
    EXPECT_EQ(back.CriterionOn, r.CriterionOn);
    EXPECT_TRUE(back.Overdue);

    // A new date takes the time the record held; none held: midnight.
    in.PlannedTo = QDate(2027, 6, 30);
    StoreADIFilter(in, back);
    EXPECT_EQ(back.PlannedTo, QDateTime(QDate(2027, 6, 30), QTime(23, 59, 59)));
    // The same date stored into a record without a time, to set against the 23:59:59 that back
    // keeps.
    ADIFilter fresh;
    StoreADIFilter(in, fresh);
    EXPECT_EQ(fresh.PlannedTo, QDateTime(QDate(2027, 6, 30), QTime(0, 0)));
}

// The document's sign is not kept in the inputs. The flag given to StoreADIFindingsFilter decides
// it: 12 is stored as -12 with true and as 12 with false.
TEST(SurveillanceFilterInputsTest, TheFindingsRecordStoresItsDocumentAndWholeDays)
{
    ADIFindingsFilter r;
    r.QADocID = -12;  // a vault document
    r.SIRType = QStringLiteral("NCR");
    r.RiskLevels = QStringLiteral("13");
    r.ShowFailed = false;
    r.CriterionOn[ADIFindingsFilter::kDocument] = true;
    ADIFindingsFilterInputs in = ADIFindingsFilterInputsFrom(r);
    EXPECT_EQ(in.DocumentID, 12) << "as the list holds it";
    EXPECT_EQ(in.Level, (Five{false, true, false, true, false}));
    EXPECT_FALSE(in.ShowFailed);

    // The padded text must be stored trimmed, while the dates below become whole days.
    in.SIRType = QStringLiteral(" NCR ");
    in.ActualFrom = QDate(2026, 2, 1);
    in.ActualTo = QDate(2026, 2, 28);
    ADIFindingsFilter vault;
    StoreADIFindingsFilter(in, true, vault);
    EXPECT_EQ(vault.QADocID, -12);
    EXPECT_EQ(vault.SIRType, QStringLiteral("NCR"));
    // Unlike the plan's store, this one does not give midnight to both ends of a fresh record: the
    // range runs from 00:00:00 on the first day to 23:59:59 on the last.
    EXPECT_EQ(vault.ActualFrom, QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
    EXPECT_EQ(vault.ActualTo, QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)));
    EXPECT_FALSE(vault.ShowFailed);
    EXPECT_TRUE(vault.CriterionOn[ADIFindingsFilter::kDocument]);
    ADIFindingsFilter own;
    StoreADIFindingsFilter(in, false, own);
    EXPECT_EQ(own.QADocID, 12);
}

// All boxes start ticked, so a cleared one can only be the work of the opening rules. Location and
// job are judged separately, and the department box must stay ticked.
TEST(SurveillanceFilterInputsTest, OpeningClearsTheBoxesOfAnEmptyLocationAndJob)
{
    struct Case
    {
        const char* location;
        const char* projectNo;
        bool locationBox, projectBox;
    };
    // The second case has a single blank as location, which counts as empty: its box goes off
    // while the job's box stays on.
    for (const Case& c : {Case{"Perth", "J-1", true, true}, Case{" ", "J-1", false, true}, Case{"", "", false, false},
                          Case{"Perth", "", true, false}}) {
        SCOPED_TRACE(std::string(c.location) + "|" + c.projectNo);
        ADIFilterInputs plan;
        plan.Boxes.fill(true);
        plan.Location = QString::fromLatin1(c.location);
        plan.ProjectNo = QString::fromLatin1(c.projectNo);
        ApplyADIOpeningRules(plan);
        EXPECT_EQ(plan.Boxes[ADIFilter::kLocation], c.locationBox);
        EXPECT_EQ(plan.Boxes[ADIFilter::kProjectNo], c.projectBox);
        EXPECT_TRUE(plan.Boxes[ADIFilter::kDepartment]);

        // The findings inputs get the same texts and must come to the same result through the
        // other overload.
        ADIFindingsFilterInputs findings;
        findings.Boxes.fill(true);
        findings.Location = plan.Location;
        findings.ProjectNo = plan.ProjectNo;
        ApplyADIOpeningRules(findings);
        EXPECT_EQ(findings.Boxes[ADIFindingsFilter::kLocation], c.locationBox);
        EXPECT_EQ(findings.Boxes[ADIFindingsFilter::kProjectNo], c.projectBox);
    }
}

// The year's last and first days as today.
TEST(SurveillanceFilterInputsTest, ResetGivesTheRangesAroundToday)
{
    // Both ranges cross a year's end. For 2026-12-31 the planned range runs from 2026-07-02 to
    // 2027-12-31, and for 2027-01-01 from 2026-07-03 to 2028-01-01.
    for (const QDate today : {QDate(2026, 12, 31), QDate(2027, 1, 1)}) {
        SCOPED_TRACE(today.toString(Qt::ISODate).toStdString());
        const ADIFilterInputs plan = ResetADIFilterInputs(QStringLiteral(" Perth "), QStringLiteral(" J-1"), today);
        EXPECT_EQ(plan.Location, QStringLiteral("Perth"));
        EXPECT_EQ(plan.ProjectNo, QStringLiteral(" J-1")) << "as stored";
        EXPECT_EQ(plan.PlannedFrom, today.addDays(-182));
        EXPECT_EQ(plan.PlannedTo, today.addDays(365));
        EXPECT_EQ(plan.ActualFrom, QDate(1930, 1, 1));
        EXPECT_EQ(plan.ActualTo, today);
        EXPECT_EQ(plan.Level, (Five{true, true, true, true, true}));
        EXPECT_FALSE(plan.Overdue || plan.Cancelled);
        // Only the planned range is switched on after a reset; the location and job are filled in,
        // but their boxes stay off.
        for (int i = 0; i < ADIFilter::kCriterionCount; ++i)
            EXPECT_EQ(plan.Boxes[size_t(i)], i == ADIFilter::kPlanned) << i;
    }

    // The findings reset follows the reference it is given: with "ADI-7" the reference box is the
    // only one ticked, and with an empty reference that box stays off too.
    const ADIFindingsFilterInputs kept =
        ResetADIFindingsFilterInputs(QStringLiteral("ADI-7"), QString(), QString(), QDate(2027, 1, 1));
    EXPECT_EQ(kept.Reference, QStringLiteral("ADI-7"));
    for (int i = 0; i < ADIFindingsFilter::kCriterionCount; ++i)
        EXPECT_EQ(kept.Boxes[size_t(i)], i == ADIFindingsFilter::kReference) << i;
    EXPECT_TRUE(kept.ShowPassed && kept.ShowFailed && kept.ShowResolved && kept.ShowUnresolved);
    const ADIFindingsFilterInputs none = ResetADIFindingsFilterInputs(QString(), QString(), QString(), QDate(2027, 1, 1));
    EXPECT_FALSE(none.Boxes[ADIFindingsFilter::kReference]);
}

// One set of inputs is carried through all the steps, so each block starts from the boxes and
// switches the one before it left behind.
TEST(SurveillanceFilterInputsTest, TheBoxesAndSwitchesFollowTheChanges)
{
    ADIFilterInputs in;
    FollowADIText(in, ADIFilter::kCompany, QStringLiteral("A"));
    EXPECT_TRUE(in.Boxes[ADIFilter::kCompany]);
    FollowADIText(in, ADIFilter::kCompany, QString());
    EXPECT_FALSE(in.Boxes[ADIFilter::kCompany]);
    FollowADIText(in, 99, QStringLiteral("A"));  // no such box: nothing
    FollowADIDate(in, ADIFilter::kActual);
    EXPECT_TRUE(in.Boxes[ADIFilter::kActual]);

    // Overdue and cancelled exclude each other and the date ranges.
    in.Boxes[ADIFilter::kPlanned] = true;
    // Both switches are set by hand to a state the rules do not allow. The helper called then
    // decides which one wins: FollowADIOverdue keeps Overdue, and FollowADICancelled below keeps
    // Cancelled.
    in.Cancelled = true;
    in.Overdue = true;
    FollowADIOverdue(in);
    EXPECT_FALSE(in.Cancelled);
    EXPECT_FALSE(in.Boxes[ADIFilter::kPlanned] || in.Boxes[ADIFilter::kActual]);
    in.Boxes[ADIFilter::kPlanned] = true;
    in.Cancelled = true;
    FollowADICancelled(in);
    EXPECT_FALSE(in.Overdue);
    EXPECT_FALSE(in.Boxes[ADIFilter::kPlanned]);
    // Cleared: nothing else changes.
    in.Boxes[ADIFilter::kPlanned] = true;
    in.Cancelled = false;
    FollowADICancelled(in);
    EXPECT_TRUE(in.Boxes[ADIFilter::kPlanned]);

    // With both switches off the helper turns the second one on. With the first on and the second
    // off it changes nothing, so both can never end up off.
    bool first = false, second = false;
    FollowADIFindingsPair(first, second);
    EXPECT_TRUE(second) << "one of the pair stays ticked";
    first = true;
    second = false;
    FollowADIFindingsPair(first, second);
    EXPECT_FALSE(second);
}

// Running the filter writes more than the record passed in: the place also goes to the stored
// settings and to the other registers' global filters. Those copies are trimmed, while the plan's
// own record keeps the blanks around " J-9 ".
TEST(SurveillanceFilterInputsTest, RunRemembersThePlaceForEveryRegister)
{
    ADIFilterInputs in;
    in.Location = QStringLiteral(" Darwin ");
    in.LocationID = 3;
    in.ProjectNo = QStringLiteral(" J-9 ");
    ADIFilter plan;
    RunADIFilter(in, plan);
    EXPECT_EQ(GetRegSetting(QStringLiteral("Location")), QStringLiteral("Darwin"));
    EXPECT_EQ(GetRegSetting(QStringLiteral("ProjectNo")), QStringLiteral("J-9"));
    EXPECT_EQ(gADIFindingsFilter.LocationID, 3);
    EXPECT_EQ(gSIRFilter.ProjectNo, QStringLiteral("J-9"));
    EXPECT_EQ(plan.ProjectNo, QStringLiteral(" J-9 ")) << "the record as typed";
}

}  // namespace
