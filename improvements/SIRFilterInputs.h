#pragma once

#include "improvements/SIRFilter.h"

#include <QDate>
#include <QString>

#include <array>

// What the improvement filter dialog shows, apart from its widgets: the
// values of its inputs, how they come from and go back into a SIRFilter,
// what Reset puts into them, and how the criterion boxes, the overdue switch
// and the status boxes follow the user's changes. Box i of the inputs is
// criterion i of the record (SIRFilter::Switch).
namespace zav {

inline constexpr int kSIRCriterionBoxes = SIRFilter::kSwitchCount;
inline constexpr int kSIRStatusBoxes = 5;  // Raised, Issued, Response Received, Re-issued, Closed
inline constexpr int kSIRLevelBoxes = 5;   // Insignificant ... Catastrophic

struct SIRFilterInputs : SIRCriteria
{
    // The texts the lists show ("" or a blank for their blank rows); the ids
    // of their selected rows (0 when none is selected) are the criteria's.
    QString Scope;
    QString Type;
    QString SystemName;
    int DocumentID = 0;  // as the document list holds it: a vault document's id is positive
    QString Location;
    std::array<bool, kSIRStatusBoxes> Status{};
    std::array<bool, kSIRLevelBoxes> Level{};
    std::array<bool, kSIRCriterionBoxes> Boxes{};

    bool operator==(const SIRFilterInputs&) const = default;
};

// The names the status and level boxes stand for, by index.
QString SIRStatusBoxName(int index);
QString SIRLevelBoxName(int index);

// The inputs as they open on a record: texts, dates and the digit sets; the
// overdue switch fixing the statuses to "Issued" and "Re-issued" and itself
// cleared again under the respond-by criterion; the criterion boxes as
// stored. The lists are not known here: the caller puts in what they
// select, then applies the opening rules.
SIRFilterInputs SIRFilterInputsFrom(const SIRFilter& record);

// On opening, a location list showing no name (blanks aside) clears box 2
// and an empty project number clears box 3, whatever the record says.
void ApplySIROpeningRules(SIRFilterInputs& inputs);

// What Reset shows: the remembered location (the preference, trimmed; the
// caller selects the row of that name) and project number (as stored), the
// default date ranges up to `today`, the statuses "Raised" to "Re-issued",
// every level, no criterion box and no overdue switch. The lists show their
// blank first rows, which the caller selects.
SIRFilterInputs ResetSIRFilterInputs(const QString& locationPreference, const QString& projectPreference,
                                     const QDate& today);

// The digits of the ticked boxes, each after one blank: " 1 3"; "" when
// none is ticked.
QString DigitSetText(const std::array<bool, 5>& boxes);

// StoreSIRFilter: copies the inputs into the record, every field and
// switches 0-17; the document id is negated while documents come from the
// vault. Switches 18-20 are left as they are.
void StoreSIRFilter(const SIRFilterInputs& inputs, bool vaultDocuments, SIRFilter& record);

// Run: StoreSIRFilter, then the preferences "Location" (the list's text,
// trimmed) and "ProjectNo" (trimmed), which also become the location id and
// job number of every register filter, this record included.
void RunSIRFilter(const SIRFilterInputs& inputs, bool vaultDocuments, SIRFilter& record);

// How the boxes follow the user's changes. Each takes the inputs as they are
// after the change and brings the boxes to the state the rules give.
// A text box, or a list with a criterion of its own (its text untrimmed):
// the box is on while the text is not empty.
void FollowSIRText(SIRFilterInputs& inputs, int box, const QString& text);
// A classification picked: its box is on, whatever was picked.
void FollowSIRClassification(SIRFilterInputs& inputs);
// A date of the raised (8), issued (9) or respond-by (10) range changed: its
// box is on; a respond-by date clears the overdue switch.
void FollowSIRDate(SIRFilterInputs& inputs, int box);
// A criterion box ticked or cleared by hand: ticking the respond-by box
// clears the overdue switch.
void FollowSIRCriterionBox(SIRFilterInputs& inputs, int box);
// "Show Overdue Improvement Requests" ticked: the respond-by box off and
// only "Issued" and "Re-issued" ticked. Cleared: nothing else changes.
void FollowSIROverdue(SIRFilterInputs& inputs);
// A status box clicked by the user: the overdue switch off.
void FollowSIRStatus(SIRFilterInputs& inputs);

}  // namespace zav
