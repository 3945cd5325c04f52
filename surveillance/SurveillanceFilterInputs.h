#pragma once

#include "surveillance/ADIFilters.h"

#include <QDate>
#include <QString>

#include <array>

// What the plan and findings filter dialogs show, apart from their widgets:
// the values of their inputs, how they come from and go back into the
// filter records, what Reset puts into them, and how the criterion boxes
// and the "show" switches follow the user's changes. Box i of the inputs is
// criterion i of the record.
namespace zav {

inline constexpr int kADILevelBoxes = 5;  // Insignificant ... Catastrophic

// The name a risk-level box stands for, by index.
QString ADILevelBoxName(int index);

// The inputs both dialogs have. The lists' texts ("" or a blank for their
// blank rows) and the ids of their selected rows (0 when none is selected).
struct SurveillanceFilterInputs
{
    QString Reference;
    QString Type;
    int TypeID = 0;
    QString SystemName;
    int SystemID = 0;
    QString ADICompany;
    QString ADILead;
    QString Location;
    int LocationID = 0;
    int DepartmentID = 0;
    QString ProjectNo;
    QString ProjectName;
    QString ClientName;
    QDate ActualFrom;
    QDate ActualTo;
    std::array<bool, kADILevelBoxes> Level{};

    bool operator==(const SurveillanceFilterInputs&) const = default;
};

// The plan filter's inputs.
struct ADIFilterInputs : SurveillanceFilterInputs
{
    QDate PlannedFrom;
    QDate PlannedTo;
    bool Overdue = false;
    bool Cancelled = false;
    std::array<bool, ADIFilter::kCriterionCount> Boxes{};

    bool operator==(const ADIFilterInputs&) const = default;
};

// The findings filter's inputs.
struct ADIFindingsFilterInputs : SurveillanceFilterInputs
{
    QString SIRType;
    int DocumentID = 0;  // as the document list holds it: a vault document's id is positive
    bool ShowPassed = true;
    bool ShowFailed = true;
    bool ShowResolved = true;
    bool ShowUnresolved = true;
    std::array<bool, ADIFindingsFilter::kCriterionCount> Boxes{};

    bool operator==(const ADIFindingsFilterInputs&) const = default;
};

// The inputs as they open on a record: texts, dates, the level digits, the
// switches and the criterion boxes as stored. The lists are not known here:
// the caller puts in what they select, then applies the opening rules.
ADIFilterInputs ADIFilterInputsFrom(const ADIFilter& record);
ADIFindingsFilterInputs ADIFindingsFilterInputsFrom(const ADIFindingsFilter& record);

// On opening, a location list showing no name (blanks aside) clears the
// location box and an empty project number clears the project number box,
// whatever the record says.
void ApplyADIOpeningRules(ADIFilterInputs& inputs);
void ApplyADIOpeningRules(ADIFindingsFilterInputs& inputs);

// What Reset shows: the remembered location (the preference, trimmed; the
// caller selects the row of that name) and project number (as stored), every
// level, the actual start from 1 January 1930 to `today`. The lists show
// their blank first rows, which the caller selects.
// The plan: planned start from 182 days before `today` to 365 days after,
// no switch, only the planned-start box ticked.
ADIFilterInputs ResetADIFilterInputs(const QString& locationPreference, const QString& projectPreference,
                                     const QDate& today);
// The findings: the activity's reference stays (the findings stay with it)
// with its box ticked when it is not empty; every finding shown; no other
// box.
ADIFindingsFilterInputs ResetADIFindingsFilterInputs(const QString& reference, const QString& locationPreference,
                                                     const QString& projectPreference, const QDate& today);

// The digits 0-4 of the ticked level boxes: "024"; "" when none is ticked.
QString ADILevelDigits(const std::array<bool, kADILevelBoxes>& boxes);

// Copies the inputs into the record, every field and criterion. The plan's
// ranges keep the time of day the record held (midnight when it held none),
// so that an unchanged range stays the same; the findings' actual start runs
// from midnight to 23:59:59, and the document id is negated while documents
// come from the vault.
void StoreADIFilter(const ADIFilterInputs& inputs, ADIFilter& record);
void StoreADIFindingsFilter(const ADIFindingsFilterInputs& inputs, bool vaultDocuments, ADIFindingsFilter& record);

// Run: the store, then the location and project number remembered for every
// register (RememberFilterPlace), this record included.
void RunADIFilter(const ADIFilterInputs& inputs, ADIFilter& record);
void RunADIFindingsFilter(const ADIFindingsFilterInputs& inputs, bool vaultDocuments, ADIFindingsFilter& record);

// How the boxes follow the user's changes. Each takes the inputs as they are
// after the change and brings the boxes to the state the rules give.
// A text box, or a list (its text as given): the box is on while the text
// is not empty.
template <typename Inputs>
void FollowADIText(Inputs& inputs, int box, const QString& text)
{
    if (box >= 0 && box < int(inputs.Boxes.size()))
        inputs.Boxes[size_t(box)] = !text.isEmpty();
}
// A date of a range changed: its box is on.
template <typename Inputs>
void FollowADIDate(Inputs& inputs, int box)
{
    if (box >= 0 && box < int(inputs.Boxes.size()))
        inputs.Boxes[size_t(box)] = true;
}
// "Show Overdue Activities" or "Show Cancelled Activities" ticked: both date
// ranges off and the other switch off. Cleared: nothing else changes.
void FollowADIOverdue(ADIFilterInputs& inputs);
void FollowADICancelled(ADIFilterInputs& inputs);
// One of the pairs Passed/Failed and Resolved/Unresolved cleared by the
// user: the other of the pair is ticked, so that some findings show.
void FollowADIFindingsPair(bool& clicked, bool& other);

}  // namespace zav
