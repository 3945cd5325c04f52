/*
 * Converts a filter record into the values the dialog shows and back, and keeps the boxes
 * consistent while the user edits. Opening runs RiskFilterInputsFrom, then the caller's list
 * selections, then ApplyRiskOpeningRules; RunRiskFilter ends the path by writing the record and
 * the remembered place. In between, the Follow functions change only the RiskFilterInputs they are
 * given. The review box excludes the date and closing criteria, so each side clears the other when
 * it is ticked. Rules that tick a box go through tick or tickStatus7, or set the flags directly
 * where no further rule is needed.
 */
#include "risk/RiskFilterInputs.h"

#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "core/FilterDefaults.h"
#include "core/Names.h"

#include <limits>

namespace zav {

namespace {

// N is the highest id plus one, so a digit above the range is ignored: "137" read into Likelihood
// (N = 6) from 1 ticks ids 1 and 3. Slot 0 is left alone when first is 1. Ids must be single
// digits.
template <size_t N>
void boxesFrom(const QString& digits, std::array<bool, N>& boxes, int first)
{
    for (size_t i = size_t(first); i < N; ++i)
        boxes[i] = digits.contains(QChar(u'0' + int(i)));
}

// The reverse of boxesFrom. The digits come out ascending and without repeats, so "311" read into
// boxes and written back becomes "13". No ticked box gives an empty text, which lifts the
// restriction instead of matching nothing.
template <size_t N>
QString digitsOf(const std::array<bool, N>& boxes, int first)
{
    QString digits;
    for (size_t i = size_t(first); i < N; ++i)
        if (boxes[i])
            digits += QChar(u'0' + int(i));
    return digits;
}

// The index is used unchecked and has to be 0 to 19.
bool& box(RiskFilterInputs& in, int index)
{
    return in.Boxes[size_t(index)];
}

// Ticks a box as a handler does: a box that turns on runs its own rule.
void tick(RiskFilterInputs& in, int index)
{
    // A box that is already on returns here, so its rule does not run again. The box is set before
    // its rule is called because the rule reads the new state and may switch it off again.
    if (box(in, index))
        return;
    box(in, index) = true;
    FollowRiskCriterionBox(in, index);
}

void tickStatus7(RiskFilterInputs& in)
{
    if (in.Status[7])
        return;
    in.Status[7] = true;
    FollowRiskStatusBox(in);
}

// Points into the inputs, so the result lives only as long as they do. Boxes without a text to
// check, such as 4 and 14, give nullptr, and the rule then leaves them as clicked.
const QString* listText(const RiskFilterInputs& in, int index)
{
    switch (index) {
    case RiskFilter::kType: return &in.TypeText;
    case RiskFilter::kClassification: return &in.ClassificationText;
    case RiskFilter::kCriteria: return &in.CriteriaText;
    case RiskFilter::kLocation: return &in.LocationText;
    case RiskFilter::kDepartment: return &in.DepartmentText;
    case RiskFilter::kDocument: return &in.DocumentText;
    case RiskFilter::kReference: return &in.Reference;
    case RiskFilter::kRaisedBy: return &in.RaisedBy;
    case RiskFilter::kProjectNo: return &in.ProjectNo;
    case RiskFilter::kProjectName: return &in.ProjectName;
    case RiskFilter::kClientName: return &in.ClientName;
    case RiskFilter::kAssignedTo: return &in.AssignedTo;
    default: return nullptr;
    }
}

}  // namespace

RiskFilterInputs RiskFilterInputsFrom(const RiskFilter& r)
{
    RiskFilterInputs in;
    in.Reference = r.Reference;
    in.RaisedBy = r.RaisedBy;
    in.AssignedTo = r.AssignedTo;
    in.ClosedBy = r.ClosedBy;
    in.ProjectNo = r.ProjectNo;
    in.ProjectName = r.ProjectName;
    in.ClientName = r.ClientName;
    in.TypeID = r.TypeID;
    in.TypeName = in.TypeText = r.TypeName;
    in.ClassificationID = r.ClassificationID;
    in.ClassificationName = in.ClassificationText = r.ClassificationName;
    in.CriteriaID = r.CriteriaID;
    in.CriteriaName = in.CriteriaText = r.CriteriaName;
    // The sign is dropped here: -7 and 7 both show as 7. StoreRiskFilter therefore has to be told
    // separately whether the documents come from the vault.
    in.DocumentID = r.QADocID < 0 ? -r.QADocID : r.QADocID;
    in.LocationID = r.LocationID;
    in.DepartmentID = r.DepartmentID;
    in.RaisedFrom = r.RaisedFrom.date();
    in.RaisedTo = r.RaisedTo.date();
    in.TargetFrom = r.TargetFrom.date();
    in.TargetTo = r.TargetTo.date();
    in.ClosedFrom = r.ClosedFrom.date();
    in.ClosedTo = r.ClosedTo.date();
    // With no day count in the record, ReviewDays keeps its initial "30" and the review box stays
    // off.
    if (r.ReviewDueDays > 0) {
        in.ReviewDue = true;
        in.ReviewDays = QString::number(r.ReviewDueDays);
    }
    boxesFrom(r.Statuses, in.Status, 1);
    boxesFrom(r.Likelihoods, in.Likelihood, 1);
    boxesFrom(r.Consequences, in.Consequence, 1);
    boxesFrom(r.ResidualLevels, in.Residual, 0);
    boxesFrom(r.ImpactLevels, in.ImpactLevel, 0);
    // Any non-zero switch ticks its box; storing writes it back as -1.
    for (int i = 0; i < kRiskCriterionBoxes; ++i)
        box(in, i) = r.Flags[size_t(i)] != 0;
    return in;
}

// Has to run after the caller has filled LocationText. RiskFilterInputsFrom leaves that text
// empty, so running earlier would clear box 8 even for a record with a location. A project number
// of blanks is not empty here and keeps box 9.
void ApplyRiskOpeningRules(RiskFilterInputs& in)
{
    if (in.LocationText.trimmed().isEmpty())
        box(in, RiskFilter::kLocation) = false;
    if (in.ProjectNo.isEmpty())
        box(in, RiskFilter::kProjectNo) = false;
}

void ResetRiskFilterInputs(RiskFilterInputs& in, const QString& locationPreference, const QString& projectPreference,
                           const QDate& today)
{
    in.Reference.clear();
    in.RaisedBy.clear();
    in.TypeText.clear();
    in.TypeID = 0;
    in.TypeName.clear();
    in.ClassificationText.clear();
    in.ClassificationID = 0;
    in.ClassificationName.clear();
    in.CriteriaText.clear();
    in.CriteriaID = 0;
    in.CriteriaName.clear();
    in.LocationText = locationPreference.trimmed();
    in.DepartmentText.clear();
    in.DepartmentID = 0;
    in.ProjectNo = projectPreference;
    in.ProjectName.clear();
    in.ClientName.clear();
    in.AssignedTo.clear();
    const QDate start(1930, 1, 1);
    in.RaisedFrom = in.TargetFrom = in.ClosedFrom = start;
    in.RaisedTo = in.ClosedTo = today;
    in.TargetTo = QDate(2029, 1, 1);
    // The boxes are written directly, so none of their rules run and the order of these
    // assignments does not matter to them.
    in.Boxes.fill(false);
    box(in, RiskFilter::kRiskImpacts) = true;
    box(in, RiskFilter::kOpportunityImpacts) = true;
    in.Residual.fill(true);
    in.ImpactLevel.fill(true);
    // Slot 0 of these two arrays stands for no id and is skipped; the level arrays above are
    // filled whole because level 0 is a real choice.
    for (int i = 1; i <= 5; ++i)
        in.Likelihood[size_t(i)] = in.Consequence[size_t(i)] = true;
    for (int i = 1; i <= 6; ++i)
        in.Status[size_t(i)] = true;
    // Ticking status 7 on the way clears the review box.
    in.ReviewDue = false;
    in.Status[7] = false;
}


void StoreRiskFilter(const RiskFilterInputs& in, bool vaultDocuments, RiskFilter& r)
{
    r.Reference = in.Reference;
    r.RaisedBy = in.RaisedBy;
    r.AssignedTo = in.AssignedTo;
    r.ClosedBy = in.ClosedBy;
    r.ProjectNo = in.ProjectNo;
    r.ProjectName = in.ProjectName;
    r.ClientName = in.ClientName;
    r.TypeID = in.TypeID;
    r.TypeName = in.TypeName;
    r.ClassificationID = in.ClassificationID;
    r.ClassificationName = in.ClassificationName;
    r.CriteriaID = in.CriteriaID;
    r.CriteriaName = in.CriteriaName;
    r.LocationID = in.LocationID;
    r.DepartmentID = in.DepartmentID;
    // Vault document 7 is stored as -7, and 0 stays 0 either way.
    r.QADocID = vaultDocuments ? -in.DocumentID : in.DocumentID;
    // A lower bound from the start of its day, an upper one to its end.
    const auto from = [](const QDate& d) { return QDateTime(d, QTime(0, 0)); };
    // The dialog keeps only dates, so a record whose upper bound was a time today comes back with
    // 23:59:59 of that day, and items raised later the same day still fall inside.
    const auto to = [](const QDate& d) { return QDateTime(d, QTime(23, 59, 59)); };
    r.RaisedFrom = from(in.RaisedFrom);
    r.RaisedTo = to(in.RaisedTo);
    r.TargetFrom = from(in.TargetFrom);
    r.TargetTo = to(in.TargetTo);
    r.ClosedFrom = from(in.ClosedFrom);
    r.ClosedTo = to(in.ClosedTo);
    // Zero is set first, so an unticked box or an unusable count switches the criterion off.
    r.ReviewDueDays = 0;
    if (in.ReviewDue) {
        bool number = false;
        // Parsed as a wide integer so that the limit can be applied before narrowing: " 14 " gives
        // 14 and "40000" gives 32767 instead of wrapping to a negative short. Texts such as "abc",
        // "0" or "-3" leave 0.
        const qlonglong days = in.ReviewDays.trimmed().toLongLong(&number);
        if (number && days > 0)
            r.ReviewDueDays = short(std::min<qlonglong>(days, std::numeric_limits<short>::max()));
    }
    r.Statuses = digitsOf(in.Status, 1);
    r.Likelihoods = digitsOf(in.Likelihood, 1);
    r.Consequences = digitsOf(in.Consequence, 1);
    r.ResidualLevels = digitsOf(in.Residual, 0);
    r.ImpactLevels = digitsOf(in.ImpactLevel, 0);
    for (int i = 0; i < kRiskCriterionBoxes; ++i)
        r.Flags[size_t(i)] = in.Boxes[size_t(i)] ? -1 : 0;
}

void RunRiskFilter(const RiskFilterInputs& in, bool vaultDocuments, RiskFilter& record)
{
    // Storing comes first because the remembered place is then written over the registered
    // filters. In the other order the job number as typed would replace the trimmed one in this
    // record.
    StoreRiskFilter(in, vaultDocuments, record);
    RememberFilterPlace(in.LocationText, in.LocationID, in.ProjectNo);
}

void FollowRiskCriterionBox(RiskFilterInputs& in, int index)
{
    if (index < 0 || index >= kRiskCriterionBoxes)
        return;
    const bool ticked = box(in, index);
    switch (index) {
    // Risks and opportunities are never both left out.
    case RiskFilter::kRiskImpacts: box(in, RiskFilter::kOpportunityImpacts) = true; break;
    // Sets the other box directly, whether this one went on or off. Clicking off the only ticked
    // box of the pair therefore swaps them: from 1 on and 0 off to 1 off and 0 on.
    case RiskFilter::kOpportunityImpacts: box(in, RiskFilter::kRiskImpacts) = true; break;
    case RiskFilter::kRaisedOn:
    case RiskFilter::kNextReview:
        if (ticked)
            in.ReviewDue = false;
        break;
    // A closing criterion needs status 7 among the chosen statuses, or the status condition would
    // leave out the closed items. Unticking the criterion leaves status 7 as it is.
    case RiskFilter::kClosedOn:
    case RiskFilter::kClosedBy:
        if (ticked) {
            in.ReviewDue = false;
            in.Status[7] = true;
        }
        break;
    default:
        // Undoes a tick on a blank input, counting spaces as blank. Closed By has its own case
        // above, so it can stay ticked with an empty text.
        if (const QString* text = listText(in, index); text && text->trimmed().isEmpty())
            box(in, index) = false;
        break;
    }
}

void FollowRiskReviewBox(RiskFilterInputs& in)
{
    in.ReviewDaysEnabled = in.ReviewDue;
    if (!in.ReviewDue)
        return;
    // Cleared directly: unticking these boxes has no rule to run. They are not restored when the
    // review box is cleared later.
    for (int index : {RiskFilter::kRaisedOn, RiskFilter::kNextReview, RiskFilter::kClosedOn, RiskFilter::kClosedBy})
        box(in, index) = false;
    in.Status[7] = false;
}

void FollowRiskStatusBox(RiskFilterInputs& in)
{
    if (in.Status[7])
        in.ReviewDue = false;
}

// The inputs must already hold the new text, because the rule behind tick reads it from there and
// not from the parameter. For box 17, text also clears the review box and ticks status 7; emptying
// it clears only box 17.
void FollowRiskText(RiskFilterInputs& in, int index, const QString& text)
{
    if (index < 0 || index >= kRiskCriterionBoxes)
        return;
    if (text.isEmpty())
        box(in, index) = false;
    else
        tick(in, index);
}

void FollowRiskList(RiskFilterInputs& in, int index, const QString& shownText)
{
    switch (index) {
    // An empty row does not clear a ticked box 7. If the box was off, the rule behind tick reads
    // CriteriaText and turns it off again when that is blank.
    case RiskFilter::kCriteria: tick(in, index); break;
    // A blank classification leaves box 6 as it was, while the lists in the default case clear
    // theirs.
    case RiskFilter::kClassification:
        if (!shownText.isEmpty())
            tick(in, index);
        break;
    default:
        if (shownText.isEmpty())
            box(in, index) = false;
        else
            tick(in, index);
        break;
    }
}

void FollowRiskDate(RiskFilterInputs& in, int index)
{
    tick(in, index);
    // Needed although the rule of box 16 also ticks status 7: with box 16 already on, tick returns
    // early, and a status 7 unticked by hand in the meantime would stay off.
    if (index == RiskFilter::kClosedOn)
        tickStatus7(in);
}

QString RiskResidualBoxName(int level)
{
    return MapRiskLevel(0, std::nullopt, level);
}

// Only level 4 has its own text here; levels 0 to 3 read the same as the residual boxes.
QString RiskImpactLevelBoxName(int level)
{
    return level == 4 ? QStringLiteral("Catastrophic/Transformative") : MapRiskLevel(0, std::nullopt, level);
}

}  // namespace zav
