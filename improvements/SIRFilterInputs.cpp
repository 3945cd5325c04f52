/*
 * Turns a stored register filter into the values the filter dialog shows and back again, and keeps
 * the criterion boxes, the overdue switch and the status boxes consistent while the user edits. On
 * opening, SIRFilterInputsFrom reads the record, the caller adds what its lists select, and
 * ApplySIROpeningRules then corrects two boxes; RunSIRFilter writes the result back. The functions
 * keep no state of their own: the Follow functions work on the inputs handed to them, after the
 * user's change has been put in.
 */
#include "improvements/SIRFilterInputs.h"

#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "core/FilterDefaults.h"

namespace zav {

namespace {

constexpr int kIssued = 1;
constexpr int kReissued = 3;

// Looks for the characters 0 to 4 wherever they stand, so blanks, order and repeats make no
// difference: " 1 3" gives false, true, false, true, false, and an empty text gives five cleared
// boxes.
std::array<bool, 5> digitFlags(const QString& set)
{
    std::array<bool, 5> boxes{};
    for (int i = 0; i < 5; ++i)
        boxes[size_t(i)] = set.contains(QChar(u'0' + i));
    return boxes;
}

void overdueStatuses(SIRFilterInputs& in)
{
    in.Status.fill(false);
    in.Status[kIssued] = true;
    in.Status[kReissued] = true;
}

}  // namespace

QString SIRStatusBoxName(int index)
{
    static const char* const names[] = {"Raised", "Issued", "Response Received", "Re-issued", "Closed"};
    return index >= 0 && index < kSIRStatusBoxes ? QString::fromLatin1(names[index]) : QString();
}

QString SIRLevelBoxName(int index)
{
    static const char* const names[] = {"Insignificant", "Minor", "Moderate", "Major", "Catastrophic"};
    return index >= 0 && index < kSIRLevelBoxes ? QString::fromLatin1(names[index]) : QString();
}

SIRFilterInputs SIRFilterInputsFrom(const SIRFilter& r)
{
    SIRFilterInputs in;
    static_cast<SIRCriteria&>(in) = r;
    in.Scope = r.ScopeName;
    in.Type = r.SIRTypeName;
    in.SystemName = r.SystemName;
    // The sign that marks a vault document is dropped here and put back by StoreSIRFilter: -42
    // shows as 42 and is stored as -42 again while documents come from the vault.
    in.DocumentID = r.QADocID < 0 ? -r.QADocID : r.QADocID;
    in.Status = digitFlags(r.StatusSet);
    in.Level = digitFlags(r.RiskLevelSet);
    // Runs before the respond-by test below, so a record holding both opens with the switch off
    // but still with just Issued and Re-issued ticked.
    if (in.ShowOverdue)
        overdueStatuses(in);
    for (int i = 0; i < kSIRCriterionBoxes; ++i)
        in.Boxes[size_t(i)] = r.Flags[size_t(i)];
    // The respond-by range and the overdue switch exclude each other; the
    // range wins when the record holds both.
    if (in.Boxes[SIRFilter::kRespondBy])
        in.ShowOverdue = false;
    return in;
}

void ApplySIROpeningRules(SIRFilterInputs& in)
{
    if (in.Location.trimmed().isEmpty())
        in.Boxes[SIRFilter::kLocation] = false;
    // Not trimmed, unlike the location above: a project number of blanks keeps its box.
    if (in.ProjectNo.isEmpty())
        in.Boxes[SIRFilter::kProjectNo] = false;
}

SIRFilterInputs ResetSIRFilterInputs(const QString& locationPreference, const QString& projectPreference,
                                     const QDate& today)
{
    SIRFilterInputs in;
    in.Location = locationPreference.trimmed();
    in.ProjectNo = projectPreference;
    const QDate start(1930, 1, 1);
    in.RaisedFrom = start;
    in.RaisedTo = today;
    in.IssuedOnFrom = start;
    in.IssuedOnTo = today;
    in.RespondByFrom = start;
    in.RespondByTo = QDate(2029, 1, 1);
    in.Status = {true, true, true, true, false};
    in.Level.fill(true);
    return in;
}

QString DigitSetText(const std::array<bool, 5>& boxes)
{
    QString set;
    for (int i = 0; i < 5; ++i)
        if (boxes[size_t(i)])
            set += QLatin1Char(' ') + QString::number(i);
    return set;
}


void StoreSIRFilter(const SIRFilterInputs& in, bool vaultDocuments, SIRFilter& r)
{
    // The cast assigns the shared criteria alone, so a field added to SIRCriteria is copied both
    // ways without a change here; fields outside it need a line of their own.
    static_cast<SIRCriteria&>(r) = in;
    r.SystemName = in.SystemName.trimmed();
    r.ScopeName = in.Scope.trimmed();
    r.SIRTypeName = in.Type.trimmed();
    r.StatusSet = DigitSetText(in.Status);
    r.RiskLevelSet = DigitSetText(in.Level);
    r.QADocID = vaultDocuments ? -in.DocumentID : in.DocumentID;
    for (int i = 0; i < kSIRCriterionBoxes; ++i)
        r.Flags[size_t(i)] = in.Boxes[size_t(i)];
}

void RunSIRFilter(const SIRFilterInputs& in, bool vaultDocuments, SIRFilter& record)
{
    StoreSIRFilter(in, vaultDocuments, record);
    RememberFilterPlace(in.Location, in.LocationID, in.ProjectNo);
}

void FollowSIRText(SIRFilterInputs& in, int box, const QString& text)
{
    if (box < 0 || box >= kSIRCriterionBoxes)
        return;
    in.Boxes[size_t(box)] = !text.isEmpty();
}

void FollowSIRClassification(SIRFilterInputs& in)
{
    in.Boxes[SIRFilter::kClassification] = true;
}

void FollowSIRDate(SIRFilterInputs& in, int box)
{
    if (box != SIRFilter::kRaisedOn && box != SIRFilter::kIssuedOn && box != SIRFilter::kRespondBy)
        return;
    in.Boxes[size_t(box)] = true;
    if (box == SIRFilter::kRespondBy)
        in.ShowOverdue = false;
}

void FollowSIRCriterionBox(SIRFilterInputs& in, int box)
{
    if (box == SIRFilter::kRespondBy && in.Boxes[SIRFilter::kRespondBy])
        in.ShowOverdue = false;
}

void FollowSIROverdue(SIRFilterInputs& in)
{
    if (!in.ShowOverdue)
        return;
    in.Boxes[SIRFilter::kRespondBy] = false;
    overdueStatuses(in);
}

void FollowSIRStatus(SIRFilterInputs& in)
{
    in.ShowOverdue = false;
}

}  // namespace zav
