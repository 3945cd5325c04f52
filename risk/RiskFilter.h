#pragma once

#include <QDateTime>
#include <QString>

#include <array>

// The filter record of the risk register and of the impacts of its current
// item. The multi-choice criteria are texts of digits ("01234" = levels 0 to
// 4 chosen); they apply whenever they hold a digit of their range, and an
// empty text restricts nothing. The other criteria apply while their switch
// in Flags is on (non-zero; the filter dialog stores -1).
namespace zav {

struct RiskFilter
{
    // Flags[n] switches criterion n.
    enum Switch : int {
        kRiskImpacts = 0,         // impacts grid: risks shown (with kOpportunityImpacts)
        kOpportunityImpacts = 1,  // impacts grid: opportunities shown
        kReference = 2,
        kRaisedBy = 3,
        kType = 5,
        kClassification = 6,
        kCriteria = 7,  // on the impacts, register and impacts grid alike
        kLocation = 8,
        kProjectNo = 9,
        kProjectName = 10,
        kClientName = 11,
        kAssignedTo = 12,
        kRaisedOn = 13,
        kNotConfidential = 14,
        kNextReview = 15,
        kClosedOn = 16,
        kClosedBy = 17,
        kDepartment = 18,
        kDocument = 19,  // on the impacts, register and impacts grid alike
    };

    QString Reference;
    QString RaisedBy;
    QString Likelihoods;  // digits 1-5
    QString Statuses;     // digits 1-7
    QDateTime RaisedFrom;
    QDateTime RaisedTo;
    int TypeID = 0;
    QString TypeName;
    int ClassificationID = 0;
    QString ClassificationName;
    int LocationID = 0;
    int DepartmentID = 0;
    QString ProjectNo;
    QString ProjectName;
    QString ClientName;
    int SystemID = 0;  // carried, read by no criterion
    QString SystemName;
    int QADocID = 0;  // positive: own register; negative: a vault document negated
    QString AssignedTo;
    QString AssignedToCompany;  // carried, read by no criterion
    QDateTime TargetFrom;
    QDateTime TargetTo;
    short ReviewDueDays = 0;  // 0 = off
    QString ResidualLevels;   // digits 0-4
    QDateTime ClosedFrom;
    QDateTime ClosedTo;
    QString ClosedBy;
    int CriteriaID = 0;
    QString CriteriaName;
    QString Consequences;  // digits 1-5, impacts grid only
    QString ImpactLevels;  // digits 0-4, impacts grid only
    std::array<short, 21> Flags{};

    bool on(Switch s) const { return Flags[size_t(s)] != 0; }
};

// "(column = a OR column = b ...)" for the ids first..last whose digit the
// text holds; "" when it holds none.
QString DigitCondition(const QString& digits, int first, int last, const QString& column);

// The dashboard's instance.
extern RiskFilter gRiskFilter;

// The defaults: statuses 1-6, every likelihood, residual and impact level and
// consequence, raised and closed from 1930-01-01 to now, next review from
// 1930-01-01 to 2029-01-01, the location of the remembered preference
// "Location" and the job number of "ProjectNo", every switch off but those
// of risk and opportunity impacts. SystemID, SystemName and QADocID keep
// their values.
void ResetRiskFilter(RiskFilter& filter);

}  // namespace zav
