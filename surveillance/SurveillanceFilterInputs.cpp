/*
 * Translates between the stored filter records and the plain values the two filter dialogs show,
 * and keeps the criterion boxes in line with those values; no widget is touched here. On opening,
 * a record becomes inputs, the caller adds the list selections, and the opening rules then clear
 * boxes that have nothing to filter by. On Run the inputs are written back and the location and
 * project number are remembered. The fields both filters share go through common templates, so
 * each filter's own functions handle just what differs, such as the time of day in date ranges.
 */
#include "surveillance/SurveillanceFilterInputs.h"

#include "core/AccessRights.h"
#include "core/FilterDefaults.h"

#include <QDateTime>

namespace zav {

namespace {

// The same first day ResetADIFindingsFilter gives the record, so the two have to change together.
const QDate kFirstDay(1930, 1, 1);

// Leaves Type and Location empty, as the record is read for ids here and the texts come from the
// lists. The boxes are copied by the callers because each filter has its own number of them.
template <typename Filter>
void fromCommon(const Filter& r, SurveillanceFilterInputs& in)
{
    in.Reference = r.Reference;
    in.TypeID = r.TypeID;
    in.SystemName = r.SystemName;
    in.SystemID = r.SystemID;
    in.ADICompany = r.ADICompany;
    in.ADILead = r.ADILead;
    in.LocationID = r.LocationID;
    in.DepartmentID = r.DepartmentID;
    in.ProjectNo = r.ProjectNo;
    in.ProjectName = r.ProjectName;
    in.ClientName = r.ClientName;
    in.ActualFrom = r.ActualFrom.date();
    in.ActualTo = r.ActualTo.date();
    // Level string "024" ticks boxes 0, 2 and 4; any other character in it is ignored.
    for (int i = 0; i < kADILevelBoxes; ++i)
        in.Level[size_t(i)] = r.RiskLevels.contains(QChar(u'0' + i));
}

// Takes the full inputs type, not the shared base, because Boxes belongs to the derived types. The
// actual dates are left to the callers, which treat the time of day differently.
template <typename Filter, typename Inputs>
void storeCommon(const Inputs& in, Filter& r)
{
    r.Reference = in.Reference;
    r.TypeID = in.TypeID;
    r.SystemID = in.SystemID;
    // A blank row's " " is stored as an empty name.
    r.SystemName = in.SystemName.trimmed();
    r.LocationID = in.LocationID;
    r.DepartmentID = in.DepartmentID;
    r.ProjectNo = in.ProjectNo;
    r.ProjectName = in.ProjectName;
    r.ClientName = in.ClientName;
    r.ADICompany = in.ADICompany;
    r.ADILead = in.ADILead;
    r.RiskLevels = ADILevelDigits(in.Level);
    for (size_t i = 0; i < in.Boxes.size(); ++i)
        r.CriterionOn[i] = in.Boxes[i];
}

// Clears boxes but never ticks one. The location is trimmed because its blank row may show " ";
// the project number is tested as it stands.
template <typename Inputs>
void openingRules(Inputs& in, int locationBox, int projectBox)
{
    if (in.Location.trimmed().isEmpty())
        in.Boxes[size_t(locationBox)] = false;
    if (in.ProjectNo.isEmpty())
        in.Boxes[size_t(projectBox)] = false;
}

// Expects freshly made inputs: whatever is not set here keeps its default of empty, 0 or off.
// LocationID stays 0 too, until the caller has selected the row of that name.
void resetCommon(SurveillanceFilterInputs& in, const QString& locationPreference, const QString& projectPreference,
                 const QDate& today)
{
    in.Location = locationPreference.trimmed();
    in.ProjectNo = projectPreference;
    in.ActualFrom = kFirstDay;
    in.ActualTo = today;
    in.Level.fill(true);
}

}  // namespace

QString ADILevelBoxName(int index)
{
    // The position is the risk digit, and there must be as many names as kADILevelBoxes, which
    // guards the access below.
    static const char* const names[] = {"Insignificant", "Minor", "Moderate", "Major", "Catastrophic"};
    return index >= 0 && index < kADILevelBoxes ? QLatin1String(names[index]) : QString();
}

ADIFilterInputs ADIFilterInputsFrom(const ADIFilter& r)
{
    ADIFilterInputs in;
    fromCommon(r, in);
    in.PlannedFrom = r.PlannedFrom.date();
    in.PlannedTo = r.PlannedTo.date();
    in.Overdue = r.Overdue;
    in.Cancelled = r.Cancelled;
    for (size_t i = 0; i < in.Boxes.size(); ++i)
        in.Boxes[i] = r.CriterionOn[i];
    return in;
}

ADIFindingsFilterInputs ADIFindingsFilterInputsFrom(const ADIFindingsFilter& r)
{
    ADIFindingsFilterInputs in;
    fromCommon(r, in);
    in.SIRType = r.SIRType;
    // The record holds a vault document negated, the list holds it positive: -57 opens as 57, and
    // storing with vaultDocuments set turns it back into -57.
    in.DocumentID = r.QADocID < 0 ? -r.QADocID : r.QADocID;
    in.ShowPassed = r.ShowPassed;
    in.ShowFailed = r.ShowFailed;
    in.ShowResolved = r.ShowResolved;
    in.ShowUnresolved = r.ShowUnresolved;
    for (size_t i = 0; i < in.Boxes.size(); ++i)
        in.Boxes[i] = r.CriterionOn[i];
    return in;
}

void ApplyADIOpeningRules(ADIFilterInputs& in)
{
    openingRules(in, ADIFilter::kLocation, ADIFilter::kProjectNo);
}

void ApplyADIOpeningRules(ADIFindingsFilterInputs& in)
{
    openingRules(in, ADIFindingsFilter::kLocation, ADIFindingsFilter::kProjectNo);
}

// The actual range is filled in as well, but its box stays off, so only the planned range narrows
// the plan after a reset.
ADIFilterInputs ResetADIFilterInputs(const QString& locationPreference, const QString& projectPreference,
                                     const QDate& today)
{
    ADIFilterInputs in;
    resetCommon(in, locationPreference, projectPreference, today);
    in.PlannedFrom = today.addDays(-182);
    in.PlannedTo = today.addDays(365);
    in.Boxes[ADIFilter::kPlanned] = true;
    return in;
}

ADIFindingsFilterInputs ResetADIFindingsFilterInputs(const QString& reference, const QString& locationPreference,
                                                     const QString& projectPreference, const QDate& today)
{
    ADIFindingsFilterInputs in;
    resetCommon(in, locationPreference, projectPreference, today);
    in.Reference = reference;
    // Without a reference the box stays off, in line with FollowADIText, where an empty text also
    // means an unticked box.
    in.Boxes[ADIFindingsFilter::kReference] = !reference.isEmpty();
    return in;
}

// The counterpart of the digit test in fromCommon. An empty result leaves the risk condition out
// of the findings query altogether.
QString ADILevelDigits(const std::array<bool, kADILevelBoxes>& boxes)
{
    QString digits;
    for (int i = 0; i < kADILevelBoxes; ++i)
        if (boxes[size_t(i)])
            digits += QString::number(i);
    return digits;
}


void StoreADIFilter(const ADIFilterInputs& in, ADIFilter& r)
{
    storeCommon(in, r);
    // Takes the time from the record's old value, so a start held as 08:30 stays at 08:30 on the
    // new date. Each field therefore has to be read before it is overwritten, as the calls below
    // do.
    const auto withTime = [](const QDate& date, const QDateTime& before) {
        return QDateTime(date, before.isValid() ? before.time() : QTime(0, 0));
    };
    r.PlannedFrom = withTime(in.PlannedFrom, r.PlannedFrom);
    r.PlannedTo = withTime(in.PlannedTo, r.PlannedTo);
    r.ActualFrom = withTime(in.ActualFrom, r.ActualFrom);
    r.ActualTo = withTime(in.ActualTo, r.ActualTo);
    r.Overdue = in.Overdue;
    r.Cancelled = in.Cancelled;
}


void StoreADIFindingsFilter(const ADIFindingsFilterInputs& in, bool vaultDocuments, ADIFindingsFilter& r)
{
    storeCommon(in, r);
    r.SIRType = in.SIRType.trimmed();
    // 0 stays 0 when negated, so "no document" reads the same in both cases.
    r.QADocID = vaultDocuments ? -in.DocumentID : in.DocumentID;
    r.ActualFrom = QDateTime(in.ActualFrom, QTime(0, 0));
    // The query includes the end of the range, so the last second of the day brings in everything
    // started on that date.
    r.ActualTo = QDateTime(in.ActualTo, QTime(23, 59, 59));
    r.ShowPassed = in.ShowPassed;
    r.ShowFailed = in.ShowFailed;
    r.ShowResolved = in.ShowResolved;
    r.ShowUnresolved = in.ShowUnresolved;
}

void RunADIFilter(const ADIFilterInputs& in, ADIFilter& record)
{
    // Stored first, so that what is remembered afterwards for all registers is not overwritten in
    // this record.
    StoreADIFilter(in, record);
    RememberFilterPlace(in.Location, in.LocationID, in.ProjectNo);
}

void RunADIFindingsFilter(const ADIFindingsFilterInputs& in, bool vaultDocuments, ADIFindingsFilter& record)
{
    StoreADIFindingsFilter(in, vaultDocuments, record);
    RememberFilterPlace(in.Location, in.LocationID, in.ProjectNo);
}

// Overdue and cancelled exclude each other, and the switch just ticked wins. Clearing it returns
// early, so date boxes it had switched off are not ticked again.
void FollowADIOverdue(ADIFilterInputs& in)
{
    if (!in.Overdue)
        return;
    in.Boxes[ADIFilter::kPlanned] = false;
    in.Boxes[ADIFilter::kActual] = false;
    in.Cancelled = false;
}

void FollowADICancelled(ADIFilterInputs& in)
{
    if (!in.Cancelled)
        return;
    in.Boxes[ADIFilter::kPlanned] = false;
    in.Boxes[ADIFilter::kActual] = false;
    in.Overdue = false;
}

// The switch the user clicked has to come first. With Failed off, clearing Passed ticks Failed;
// with the arguments swapped, Passed would be ticked again and the click undone. Ticking a switch
// leaves the other as it is, so both can be on.
void FollowADIFindingsPair(bool& clicked, bool& other)
{
    if (!clicked)
        other = true;
}

}  // namespace zav
