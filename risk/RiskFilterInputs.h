#pragma once

#include "risk/RiskFilter.h"

#include <QDate>
#include <QString>

#include <array>

// What the risk filter dialog shows, apart from its widgets: the values of
// its inputs, how they come from and go back into a RiskFilter, what Reset
// puts into them, and how the criterion boxes, the review box and the
// status boxes follow the user's changes. Box i of the inputs is switch i
// of the record (RiskFilter::Switch); the digit boxes are indexed by id.
namespace zav {

inline constexpr int kRiskCriterionBoxes = 20;

struct RiskFilterInputs
{
    QString Reference;
    QString RaisedBy;
    QString AssignedTo;
    QString ClosedBy;
    QString ProjectNo;
    QString ProjectName;
    QString ClientName;
    // The texts the lists show and the id and name of their chosen rows (0
    // and "" for the blank row or none).
    QString TypeText;
    int TypeID = 0;
    QString TypeName;
    QString ClassificationText;
    int ClassificationID = 0;
    QString ClassificationName;
    QString CriteriaText;
    int CriteriaID = 0;
    QString CriteriaName;
    QString DocumentText;
    int DocumentID = 0;  // as the list holds it: a vault document's id is positive
    QString LocationText;
    int LocationID = 0;
    QString DepartmentText;
    int DepartmentID = 0;
    QDate RaisedFrom;
    QDate RaisedTo;
    QDate TargetFrom;
    QDate TargetTo;
    QDate ClosedFrom;
    QDate ClosedTo;
    bool ReviewDue = false;
    QString ReviewDays = QStringLiteral("30");
    bool ReviewDaysEnabled = false;
    std::array<bool, 8> Status{};       // ids 1-7
    std::array<bool, 6> Likelihood{};   // ids 1-5
    std::array<bool, 6> Consequence{};  // ids 1-5
    std::array<bool, 5> Residual{};     // levels 0-4
    std::array<bool, 5> ImpactLevel{};  // levels 0-4
    std::array<bool, kRiskCriterionBoxes> Boxes{};

    bool operator==(const RiskFilterInputs&) const = default;
};

// The inputs as they open on a record: texts, dates, the digit boxes, the
// review box with its day count (disabled) when the record has one, the
// criterion boxes as stored. The lists are not known here: the caller puts
// in what they select, then applies the opening rules.
RiskFilterInputs RiskFilterInputsFrom(const RiskFilter& record);
// On opening, a location list showing no name (blanks aside) clears box 8
// and an empty project number clears box 9, whatever the record says.
void ApplyRiskOpeningRules(RiskFilterInputs& inputs);

// Reset: empty identifier, raised-by, project name, client and assigned-to
// texts; the remembered location (trimmed) and project number (as stored);
// the default date ranges up to `today`; boxes 0 and 1 only; every level,
// likelihood and consequence; statuses 1-6 (the review box off). The lists
// but the location show their blank rows, which the caller selects; the
// closed-by text, the document and the day count stay as shown.
void ResetRiskFilterInputs(RiskFilterInputs& inputs, const QString& locationPreference,
                           const QString& projectPreference, const QDate& today);

// StoreRiskFilter: copies the inputs into the record, switches 0-19 as -1
// or 0; the document id is negated while documents come from the vault; the
// day count applies only with the review box ticked and a number in it
// (limited to 32767). SystemID, SystemName, AssignedToCompany and switch 20
// are left as they are.
void StoreRiskFilter(const RiskFilterInputs& inputs, bool vaultDocuments, RiskFilter& record);
// Run: StoreRiskFilter, then the preferences "Location" (the list's text,
// trimmed) and "ProjectNo" (trimmed), which also become the location id and
// job number of every register filter, this record included.
void RunRiskFilter(const RiskFilterInputs& inputs, bool vaultDocuments, RiskFilter& record);

// How the boxes follow the user's changes; each takes the inputs as they are
// after the change. Ticking a box from a rule runs that box's own rule.
// A criterion box clicked: 0 and 1 keep each other on; a text or list box
// stays off while its input is blank; 13 and 15 ticked clear the review
// box; 16 and 17 ticked clear it and tick status 7.
void FollowRiskCriterionBox(RiskFilterInputs& inputs, int box);
// The review box clicked: ticked clears boxes 13, 15, 16, 17 and status 7
// and enables the day count; cleared disables it.
void FollowRiskReviewBox(RiskFilterInputs& inputs);
// A status box clicked: status 7 ticked clears the review box.
void FollowRiskStatusBox(RiskFilterInputs& inputs);
// A text box changed (untrimmed): its box is on while the text is not empty.
void FollowRiskText(RiskFilterInputs& inputs, int box, const QString& text);
// A list's row chosen: type, location, department and document tick their
// box while the shown text is not empty; a classification ticks box 6 only
// when its text is not empty; a criterion always ticks box 7.
void FollowRiskList(RiskFilterInputs& inputs, int box, const QString& shownText);
// A date of the raised (13), next-review (15) or closed (16) range changed.
void FollowRiskDate(RiskFilterInputs& inputs, int box);

// The hover names of the digit boxes: status, likelihood and consequence
// names from the name arrays, the levels from the fixed names.
QString RiskResidualBoxName(int level);
QString RiskImpactLevelBoxName(int level);

}  // namespace zav
