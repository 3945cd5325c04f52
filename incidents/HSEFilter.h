#pragma once

#include <QDateTime>
#include <QString>

#include <array>

// The filter record of the accident, incident and hazard grid and its
// application-wide instance; reset by ResetHSEFilter, rewritten by
// frmZAVFilterHSE, read by GetAIHRegister.
namespace zav {

struct HSEFilter
{
    // CriterionOn[n] switches criterion n on; a criterion whose field holds
    // its "any" value adds no condition. 18 to 20 are never set nor read.
    enum Switch : int {
        kReference = 0,
        kSystem = 1,
        kType = 2,
        kClassification = 3,
        kADIReference = 4,
        kReportedBy = 5,
        kDocument = 6,
        kLocation = 7,
        kProjectNo = 8,
        kProjectName = 9,
        kClient = 10,
        kOccurred = 11,
        kReported = 12,
        kTarget = 13,
        kClosed = 14,
        kNotified = 15,
        kSeverities = 16,
        kDepartment = 17,
    };
    static constexpr int kSwitchCount = 18;

    QString Reference;     // contained in IHReference
    QString ReportedBy;    // contained in ReportedBy
    QString ADIReference;  // contained in the linked audit's reference
    int TypeID = 0;        // 0 = none
    int SystemID = 0;      // below 1 = any
    QString SystemName;    // preselects the filter dialog's system; never read by the loader
    // ";" and each chosen IHSeverityID followed by ";" (";3;5;"); ";" = none.
    QString Severities;
    int Classification1ID = 0;  // 0 = none
    int Classification2ID = 0;  // read only with level 1
    int Classification3ID = 0;  // read only with level 2
    // Digit sets: each digit that occurs chooses a risk level 0-4 or a status
    // 1-7; a text without any adds no condition.
    QString RiskLevels;
    int QADocID = 0;  // negative: a vault document
    QString Statuses;
    int LocationID = 0;    // below 1 = any
    int DepartmentID = 0;  // below 1 = any
    QString ProjectNo;
    QString ProjectName;
    QString ClientName;
    // Inclusive ranges.
    QDateTime OccurredFrom;
    QDateTime OccurredTo;
    QDateTime ReportedFrom;
    QDateTime ReportedTo;
    QDateTime NotifiedFrom;
    QDateTime NotifiedTo;
    QDateTime TargetFrom;
    QDateTime TargetTo;
    QDateTime ClosedFrom;
    QDateTime ClosedTo;
    bool NotifiableOnly = false;
    bool OverdueOnly = false;
    std::array<bool, 21> CriterionOn{};
};

extern HSEFilter gHSEFilter;

// The register's defaults: every switch off, statuses 1-6, every risk level,
// no severity, the dates from 1930-01-01 to today (the target to
// 2029-01-01), the location named by the preference "Location" and the
// preference "ProjectNo" as stored.
void ResetHSEFilter();
void ResetHSEFilter(HSEFilter& filter);

}  // namespace zav
