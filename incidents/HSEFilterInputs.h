#pragma once

#include "incidents/HSEFilter.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>

// What the incident filter dialog shows, apart from its widgets: the values
// of its inputs, how they come from and go back into an HSEFilter, what
// Reset puts into them, and how the criterion boxes, the overdue switch and
// the status boxes follow the user's changes. Box i of the inputs is
// criterion i of the record (HSEFilter::Switch).
namespace zav {

inline constexpr int kHSECriterionBoxes = HSEFilter::kSwitchCount;
inline constexpr int kHSEStatusBoxes = 7;  // statuses 1-7, 7 Closed
inline constexpr int kHSELevelBoxes = 5;   // Insignificant ... Catastrophic

struct HSEFilterInputs
{
    QString Reference;
    QString ReportedBy;
    QString ADIReference;
    // The texts the lists show and the ids of their chosen rows (0 when none
    // is chosen).
    int SystemID = 0;
    QString SystemName;
    int TypeID = 0;
    QString Type;
    int Classification1ID = 0;
    QString Classification1;
    int Classification2ID = 0;
    int Classification3ID = 0;
    QList<int> Severities;  // the ticked severities in list order
    int DocumentID = 0;     // as the list holds it: a vault document's id is positive
    QString Document;
    int LocationID = 0;
    QString Location;
    int DepartmentID = 0;
    QString Department;
    QString ProjectNo;
    QString ProjectName;
    QString ClientName;
    QDate OccurredFrom;
    QDate OccurredTo;
    QDate ReportedFrom;
    QDate ReportedTo;
    QDate TargetFrom;
    QDate TargetTo;
    QDate ClosedFrom;
    QDate ClosedTo;
    QDate NotifiedFrom;
    QDate NotifiedTo;
    bool Overdue = false;
    bool Notifiable = false;
    std::array<bool, kHSEStatusBoxes> Status{};  // index 0 = status 1
    std::array<bool, kHSELevelBoxes> Level{};
    std::array<bool, kHSECriterionBoxes> Boxes{};

    bool operator==(const HSEFilterInputs&) const = default;
};

// The name the hover label gives a risk-level box (0-4).
QString HSELevelBoxName(int index);

// The inputs as they open on a record: texts, dates, the digit sets, the
// boxes as stored; with the closed-date criterion on, the Closed status
// ticked and the overdue switch cleared. The lists are not known here: the
// caller puts in what they choose, then applies the opening rules.
HSEFilterInputs HSEFilterInputsFrom(const HSEFilter& record);

// On opening, a location list showing no name (blanks aside) clears box 7
// and an empty job number clears box 8, whatever the record says.
void ApplyHSEOpeningRules(HSEFilterInputs& inputs);

// What Reset shows: the remembered location (the preference, trimmed; the
// caller chooses the row of that name) and job number (as stored), the
// default date ranges up to `today`, statuses 1-6, every level, no box, no
// overdue or notifiable switch. The other lists show their blank first
// rows, which the caller chooses; no system means no type, classification
// or severity.
HSEFilterInputs ResetHSEFilterInputs(const QString& locationPreference, const QString& projectPreference,
                                     const QDate& today);

// StoreHSEFilter: copies the inputs into the record, every field and
// switches 0-17; the document id is negated while documents come from the
// vault. Switches 18-20 are left as they are.
void StoreHSEFilter(const HSEFilterInputs& inputs, bool vaultDocuments, HSEFilter& record);

// Run: StoreHSEFilter, then the preferences "Location" (the list's text,
// trimmed) and "ProjectNo" (trimmed), which also become the location id and
// job number of every register filter, this record included.
void RunHSEFilter(const HSEFilterInputs& inputs, bool vaultDocuments, HSEFilter& record);

// How the boxes follow the user's changes. Each takes the inputs as they are
// after the change and brings the boxes to the state the rules give,
// including the reactions of the boxes it changes.
// A text box, or a list with a criterion of its own (its shown text): the
// box is on while the text is not empty.
void FollowHSEText(HSEFilterInputs& inputs, int box, const QString& text);
// A system chosen: box 1 on while its name (trimmed) is not empty; off, it
// takes boxes 2 and 16 with it.
void FollowHSESystem(HSEFilterInputs& inputs);
// A type chosen: box 2 on while the system shows a name, the type a text
// (its blank row's blank counts) and box 1 is on.
void FollowHSEType(HSEFilterInputs& inputs);
// A severity ticked or cleared: box 16 on while the system shows a name and
// box 1 is on.
void FollowHSESeverity(HSEFilterInputs& inputs);
// A date of the ranges 11-15 changed: its box on (a closed date also clears
// the overdue switch and ticks Closed).
void FollowHSEDate(HSEFilterInputs& inputs, int box);
// A criterion box changed by hand: box 1 off clears 2 and 16; box 14 on
// ticks Closed and clears the overdue switch.
void FollowHSECriterionBox(HSEFilterInputs& inputs, int box);
// "Show Overdue ..." ticked: box 14 and Closed off. Cleared: nothing else.
void FollowHSEOverdue(HSEFilterInputs& inputs);
// A status box changed: with Closed ticked, the overdue switch off.
void FollowHSEStatus(HSEFilterInputs& inputs);

}  // namespace zav
