/*
 * Holds the state logic of the incident filter dialog without its widgets. HSEFilterInputsFrom
 * turns a record into inputs, the caller adds the list texts, and ApplyHSEOpeningRules then
 * corrects two boxes; StoreHSEFilter and RunHSEFilter take the way back. In between, the Follow
 * functions run after a change and edit the same HSEFilterInputs in place. They keep two rules:
 * type and severities need the system box, and the closed-date range excludes the overdue switch.
 */
#include "incidents/HSEFilterInputs.h"

#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "core/FilterDefaults.h"

namespace zav {

namespace {

// Status n sits at index n - 1, so Closed is index 6.
constexpr int kClosed = kHSEStatusBoxes - 1;  // status 7

// Box i is on when the digit first + i occurs anywhere in the text, so order, blanks and repeats
// do not matter. With first = 1, " 1 3" ticks indexes 0 and 2. This works for single digits only:
// first + N - 1 must not exceed 9.
template <size_t N>
std::array<bool, N> digitsOf(const QString& set, int first)
{
    std::array<bool, N> boxes{};
    for (size_t i = 0; i < N; ++i)
        boxes[i] = set.contains(QChar(u'0' + first + int(i)));
    return boxes;
}

// The digits of the ticked boxes, each after one blank: " 1 3"; "" when
// none is ticked.
template <size_t N>
QString digitText(const std::array<bool, N>& boxes, int first)
{
    QString text;
    for (size_t i = 0; i < N; ++i)
        if (boxes[i])
            text += QLatin1Char(' ') + QString::number(first + int(i));
    return text;
}

// The index is not checked here; callers must pass 0 to kHSECriterionBoxes - 1.
bool& box(HSEFilterInputs& in, int index)
{
    return in.Boxes[size_t(index)];
}

// Box 14 ticked: Closed ticked, which clears the overdue switch.
void closedRangeOn(HSEFilterInputs& in)
{
    box(in, HSEFilter::kClosed) = true;
    in.Status[kClosed] = true;
    in.Overdue = false;
}

// Box 1 cleared takes the type and the severities with it.
void systemOff(HSEFilterInputs& in)
{
    box(in, HSEFilter::kSystem) = false;
    box(in, HSEFilter::kType) = false;
    box(in, HSEFilter::kSeverities) = false;
}

QDate day(const QDateTime& value)
{
    return value.date();
}

// The record keeps date and time but the inputs only days, so both ends of a range are stored at
// 00:00.
QDateTime midnight(const QDate& date)
{
    return QDateTime(date, QTime(0, 0));
}

}  // namespace

QString HSELevelBoxName(int index)
{
    static const char* const names[] = {"Insignificant", "Minor", "Moderate", "Major", "Catastrophic"};
    // The range test comes first, so an index outside 0-4 gives an empty name and never reaches
    // the array.
    return index >= 0 && index < kHSELevelBoxes ? QString::fromLatin1(names[index]) : QString();
}

HSEFilterInputs HSEFilterInputsFrom(const HSEFilter& r)
{
    HSEFilterInputs in;
    in.Reference = r.Reference;
    in.ReportedBy = r.ReportedBy;
    in.ADIReference = r.ADIReference;
    in.SystemID = r.SystemID;
    in.SystemName = r.SystemName;
    in.TypeID = r.TypeID;
    in.Classification1ID = r.Classification1ID;
    in.Classification2ID = r.Classification2ID;
    in.Classification3ID = r.Classification3ID;
    // ";3;5;" gives 3 and 5, and a lone ";" gives nothing because empty parts are skipped. Parts
    // that are not numbers are dropped.
    for (const QString& part : r.Severities.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool number = false;
        const int id = part.trimmed().toInt(&number);
        if (number)
            in.Severities << id;
    }
    // The sign marks a vault document, but the list holds positive ids: -12 becomes 12.
    // StoreHSEFilter restores the sign from its vaultDocuments argument.
    in.DocumentID = r.QADocID < 0 ? -r.QADocID : r.QADocID;
    in.LocationID = r.LocationID;
    in.DepartmentID = r.DepartmentID;
    in.ProjectNo = r.ProjectNo;
    in.ProjectName = r.ProjectName;
    in.ClientName = r.ClientName;
    in.OccurredFrom = day(r.OccurredFrom);
    in.OccurredTo = day(r.OccurredTo);
    in.ReportedFrom = day(r.ReportedFrom);
    in.ReportedTo = day(r.ReportedTo);
    in.TargetFrom = day(r.TargetFrom);
    in.TargetTo = day(r.TargetTo);
    in.ClosedFrom = day(r.ClosedFrom);
    in.ClosedTo = day(r.ClosedTo);
    in.NotifiedFrom = day(r.NotifiedFrom);
    in.NotifiedTo = day(r.NotifiedTo);
    in.Status = digitsOf<kHSEStatusBoxes>(r.Statuses, 1);
    in.Level = digitsOf<kHSELevelBoxes>(r.RiskLevels, 0);
    in.Overdue = r.OverdueOnly;
    in.Notifiable = r.NotifiableOnly;
    for (int i = 0; i < kHSECriterionBoxes; ++i)
        in.Boxes[size_t(i)] = r.CriterionOn[size_t(i)];
    // The closed-date range and the overdue switch exclude each other; the
    // range wins when the record holds both.
    if (in.Boxes[HSEFilter::kClosed]) {
        in.Status[kClosed] = true;
        in.Overdue = false;
    }
    return in;
}

// Location must be filled in before this call: HSEFilterInputsFrom copies only the id, and an
// empty text clears the box. The job number is not trimmed, so a single blank keeps its box on.
void ApplyHSEOpeningRules(HSEFilterInputs& in)
{
    if (in.Location.trimmed().isEmpty())
        box(in, HSEFilter::kLocation) = false;
    if (in.ProjectNo.isEmpty())
        box(in, HSEFilter::kProjectNo) = false;
}

HSEFilterInputs ResetHSEFilterInputs(const QString& locationPreference, const QString& projectPreference,
                                     const QDate& today)
{
    HSEFilterInputs in;
    // One blank counts as no system, since the Follow functions trim the name before testing it,
    // and StoreHSEFilter stores it trimmed.
    in.SystemName = QStringLiteral(" ");
    in.Location = locationPreference.trimmed();
    in.ProjectNo = projectPreference;
    const QDate start(1930, 1, 1);
    in.OccurredFrom = in.ReportedFrom = in.NotifiedFrom = in.TargetFrom = in.ClosedFrom = start;
    in.OccurredTo = in.ReportedTo = in.NotifiedTo = in.ClosedTo = today;
    in.TargetTo = QDate(2029, 1, 1);
    in.Status.fill(true);
    in.Status[kClosed] = false;
    in.Level.fill(true);
    return in;
}


void StoreHSEFilter(const HSEFilterInputs& in, bool vaultDocuments, HSEFilter& r)
{
    r.Reference = in.Reference;
    r.ReportedBy = in.ReportedBy;
    r.ADIReference = in.ADIReference;
    r.TypeID = in.TypeID;
    r.Classification1ID = in.Classification1ID;
    r.Classification2ID = in.Classification2ID;
    r.Classification3ID = in.Classification3ID;
    r.SystemID = in.SystemID;
    r.SystemName = in.SystemName.trimmed();
    r.LocationID = in.LocationID;
    r.DepartmentID = in.DepartmentID;
    r.ProjectNo = in.ProjectNo;
    r.ProjectName = in.ProjectName;
    r.ClientName = in.ClientName;
    r.QADocID = vaultDocuments ? -in.DocumentID : in.DocumentID;
    r.OccurredFrom = midnight(in.OccurredFrom);
    r.OccurredTo = midnight(in.OccurredTo);
    r.ReportedFrom = midnight(in.ReportedFrom);
    r.ReportedTo = midnight(in.ReportedTo);
    r.TargetFrom = midnight(in.TargetFrom);
    r.TargetTo = midnight(in.TargetTo);
    r.ClosedFrom = midnight(in.ClosedFrom);
    r.ClosedTo = midnight(in.ClosedTo);
    r.NotifiedFrom = midnight(in.NotifiedFrom);
    r.NotifiedTo = midnight(in.NotifiedTo);
    r.OverdueOnly = in.Overdue;
    r.NotifiableOnly = in.Notifiable;
    // The leading ";" puts every id between two separators, so ";5;" can be searched for without
    // also finding 15. The ids 3 and 5 give ";3;5;".
    r.Severities = QStringLiteral(";");
    for (int id : in.Severities)
        r.Severities += QString::number(id) + QLatin1Char(';');
    r.Statuses = digitText(in.Status, 1);
    r.RiskLevels = digitText(in.Level, 0);
    for (int i = 0; i < kHSECriterionBoxes; ++i)
        r.CriterionOn[size_t(i)] = in.Boxes[size_t(i)];
}

void RunHSEFilter(const HSEFilterInputs& in, bool vaultDocuments, HSEFilter& record)
{
    // Storing comes first because RememberFilterPlace then puts the trimmed job number into the
    // register filters. The other way round, the text as typed would overwrite it.
    StoreHSEFilter(in, vaultDocuments, record);
    RememberFilterPlace(in.Location, in.LocationID, in.ProjectNo);
}

void FollowHSEText(HSEFilterInputs& in, int index, const QString& text)
{
    if (index >= 0 && index < kHSECriterionBoxes)
        box(in, index) = !text.isEmpty();
}

void FollowHSESystem(HSEFilterInputs& in)
{
    // Choosing a system again switches on box 1 alone; boxes 2 and 16 stay off until a type or a
    // severity is changed.
    if (in.SystemName.trimmed().isEmpty())
        systemOff(in);
    else
        box(in, HSEFilter::kSystem) = true;
}

void FollowHSEType(HSEFilterInputs& in)
{
    // Reads box 1, so after a change of system FollowHSESystem has to run before this.
    box(in, HSEFilter::kType) = !in.SystemName.trimmed().isEmpty() && !in.Type.isEmpty() && box(in, HSEFilter::kSystem);
}

void FollowHSESeverity(HSEFilterInputs& in)
{
    box(in, HSEFilter::kSeverities) = !in.SystemName.trimmed().isEmpty() && box(in, HSEFilter::kSystem);
}

void FollowHSEDate(HSEFilterInputs& in, int index)
{
    // The closed range is tested first because its index 14 also lies within 11 to 15, where only
    // the box would be set.
    if (index == HSEFilter::kClosed)
        closedRangeOn(in);
    else if (index >= HSEFilter::kOccurred && index <= HSEFilter::kNotified)
        box(in, index) = true;
}

void FollowHSECriterionBox(HSEFilterInputs& in, int index)
{
    // The box already has its new state here. Other boxes, and the opposite changes of these two,
    // have no effect on the rest.
    if (index == HSEFilter::kSystem && !box(in, index))
        systemOff(in);
    else if (index == HSEFilter::kClosed && box(in, index))
        closedRangeOn(in);
}

void FollowHSEOverdue(HSEFilterInputs& in)
{
    if (!in.Overdue)
        return;
    // The counterpart of closedRangeOn: both the range and the Closed status have to go, as either
    // one would contradict an overdue search.
    box(in, HSEFilter::kClosed) = false;
    in.Status[kClosed] = false;
}

void FollowHSEStatus(HSEFilterInputs& in)
{
    if (in.Status[kClosed])
        in.Overdue = false;
}

}  // namespace zav
