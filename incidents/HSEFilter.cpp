/*
 * Owns the one shared HSEFilter and sets a filter record to its defaults. The shared record is
 * also handed to RegisterFilterDefaults during static initialisation. ResetHSEFilter() works on
 * that record, its overload on the one it is given.
 */
#include "incidents/HSEFilter.h"

#include "core/ConfigStores.h"
#include "core/FilterDefaults.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"

namespace zav {

HSEFilter gHSEFilter;

namespace {
// Kept for the side effect of its initialiser. It stands below gHSEFilter because objects of one
// source file are initialised in order.
[[maybe_unused]] const bool registered = RegisterFilterDefaults(gHSEFilter);
}

void ResetHSEFilter(HSEFilter& f)
{
    f.Reference.clear();
    f.ReportedBy.clear();
    f.ADIReference.clear();
    f.TypeID = 0;
    f.SystemID = 0;
    f.SystemName.clear();
    f.Severities = QStringLiteral(";");
    f.Classification1ID = 0;
    f.Classification2ID = 0;
    f.Classification3ID = 0;
    f.RiskLevels = QStringLiteral("01234");
    f.QADocID = 0;
    f.Statuses = QStringLiteral("123456");
    const QString location = GetRegSetting(QStringLiteral("Location")).trimmed();
    // Without a stored name no lookup is made, and 0 stands for any location.
    f.LocationID = location.isEmpty() ? 0 : GetLocationID(location);
    f.DepartmentID = 0;
    f.ProjectNo = GetRegSetting(QStringLiteral("ProjectNo"));
    f.ProjectName.clear();
    f.ClientName.clear();
    // Today without a time of day: an upper bound is the whole of its day.
    const QDateTime start(QDate(1930, 1, 1), QTime(0, 0));
    const QDateTime today(sys::today(), QTime(0, 0));
    f.OccurredFrom = f.ReportedFrom = f.NotifiedFrom = f.TargetFrom = f.ClosedFrom = start;
    f.OccurredTo = f.ReportedTo = f.NotifiedTo = f.ClosedTo = today;
    f.TargetTo = QDateTime(QDate(2029, 1, 1), QTime(0, 0));
    f.NotifiableOnly = false;
    f.OverdueOnly = false;
    f.CriterionOn.fill(false);
}

void ResetHSEFilter()
{
    ResetHSEFilter(gHSEFilter);
}

}  // namespace zav
