/*
 * Holds the register's shared filter, fills it with defaults and turns its digit texts into SQL
 * conditions. The filter is registered for the common location and job number during static
 * initialisation, while ResetRiskFilter sets its criteria only when called. DigitCondition works
 * on digit texts like those the reset leaves, such as "123456" for the statuses.
 */
#include "risk/RiskFilter.h"

#include "core/ConfigStores.h"
#include "core/FilterDefaults.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"

#include <QStringList>

namespace zav {

// Must stay above kDefaultsRegistered: objects in one file are initialised in order, and the
// registration takes this one.
RiskFilter gRiskFilter;

namespace {

// Every register filter dialog sets the location and job number it starts from.
const bool kDefaultsRegistered = RegisterFilterDefaults(gRiskFilter);

}  // namespace

// The digits "135" with the range 1 to 5 give "(X = 1 OR X = 3 OR X = 5)" for a column X. The
// brackets keep the alternatives together when another condition is joined by AND.
QString DigitCondition(const QString& digits, int first, int last, const QString& column)
{
    QStringList terms;
    for (int n = first; n <= last; ++n)
        if (digits.contains(QChar(u'0' + n)))
            terms << QStringLiteral("%1 = %2").arg(column).arg(n);
    return terms.isEmpty() ? QString() : QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void ResetRiskFilter(RiskFilter& filter)
{
    const QDateTime start(QDate(1930, 1, 1), QTime(0, 0));
    const QDateTime now = sys::now();
    filter.Reference.clear();
    filter.RaisedBy.clear();
    filter.Likelihoods = QStringLiteral("12345");
    filter.Statuses = QStringLiteral("123456");
    filter.RaisedFrom = start;
    filter.RaisedTo = now;
    filter.TypeID = 0;
    filter.TypeName.clear();
    filter.ClassificationID = 0;
    filter.ClassificationName.clear();
    // A blank preference gives id 0 without a lookup.
    const QString location = GetRegSetting(QStringLiteral("Location")).trimmed();
    filter.LocationID = location.isEmpty() ? 0 : GetLocationID(location);
    filter.DepartmentID = 0;
    filter.ProjectNo = GetRegSetting(QStringLiteral("ProjectNo"));
    filter.ProjectName.clear();
    filter.ClientName.clear();
    filter.AssignedTo.clear();
    filter.AssignedToCompany.clear();
    filter.TargetFrom = start;
    filter.TargetTo = QDateTime(QDate(2029, 1, 1), QTime(0, 0));
    filter.ReviewDueDays = 0;
    filter.ResidualLevels = QStringLiteral("01234");
    filter.ClosedFrom = start;
    filter.ClosedTo = now;
    filter.ClosedBy.clear();
    filter.CriteriaID = 0;
    filter.CriteriaName.clear();
    filter.Consequences = QStringLiteral("12345");
    filter.ImpactLevels = QStringLiteral("01234");
    // Stops before Flags[20], which keeps its value.
    for (size_t i = 0; i < 20; ++i)
        filter.Flags[i] = 0;
    filter.Flags[RiskFilter::kRiskImpacts] = -1;
    filter.Flags[RiskFilter::kOpportunityImpacts] = -1;
}

}  // namespace zav
