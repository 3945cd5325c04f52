#pragma once

#include <QDateTime>
#include <QString>

#include <array>

// The filter records of the surveillance plan and of its findings.
namespace zav {

// The plan grid's filter. Each criterion but the risk levels and the two
// "show" flags is switched on by its CriterionOn flag; a criterion whose
// field holds its "any" value adds no condition.
struct ADIFilter
{
    enum Criterion : int {
        kReference = 0,    // the reference contains Reference
        kType = 1,         // TypeID, when 1 or more
        kSystem = 2,       // SystemID, when 1 or more
        kCompany = 3,      // the provider contains ADICompany
        kLead = 4,         // the coordinator contains ADILead
        kLocation = 5,     // LocationID, 0 or -1 (all locations) or that one
        kDepartment = 6,   // DepartmentID, 0 or that one
        kProjectNo = 7,    // the job number contains ProjectNo
        kProjectName = 8,  // the job name contains ProjectName
        kClient = 9,       // the client contains ClientName
        kPlanned = 10,     // planned start from PlannedFrom to PlannedTo
        kActual = 11,      // actual start from ActualFrom to ActualTo
    };
    static constexpr int kCriterionCount = 12;

    QString Reference;  // also the reference of the plan row selected on the dashboard
    int TypeID = 0;     // below 1 = any
    int SystemID = 0;   // below 1 = any
    QString SystemName; // shown by the filter dialog only
    int LocationID = 0;    // 0 = any
    int DepartmentID = 0;  // 0 = any
    QString ClientName;
    QString ProjectName;
    QString ProjectNo;
    QString ADICompany;
    QString ADILead;
    QDateTime PlannedFrom;
    QDateTime PlannedTo;
    QDateTime ActualFrom;
    QDateTime ActualTo;
    // Each digit 0-4 that occurs chooses the types of that risk level; a text
    // without any adds no condition.
    QString RiskLevels;
    bool Overdue = false;    // planned to end by today and not ended
    bool Cancelled = false;  // cancelled activities only
    // Only 0 to 11 are used; the rest stay false.
    std::array<bool, 21> CriterionOn{};
};

// The findings grid's filter. CriterionOn[n] switches criterion n on; a
// criterion whose value means "any" (an empty text, an id below 1) adds
// nothing. RiskLevels and the four Show flags always apply.
struct ADIFindingsFilter
{
    enum Criterion : int {
        kReference = 0,
        kType = 1,
        kSystem = 2,
        kSIRType = 3,
        kDocument = 4,
        kCompany = 5,
        kLead = 6,
        kLocation = 7,
        kDepartment = 8,
        kProjectNo = 9,
        kProjectName = 10,
        kClientName = 11,
        kActualStart = 12,
    };
    static constexpr int kCriterionCount = 13;  // 13 to 25 are never set nor read

    int ADIID = 0;        // the plan's current activity; no criterion
    QString Reference;    // contained in the activity's reference
    int TypeID = 0;
    int SystemID = -1;
    QString SystemName;   // preselects the dialog's system; no criterion
    QString SIRType;      // the finding's improvement type, by name
    int QADocID = 0;      // negative: a vault document; 0 any
    QString RiskLevels = QStringLiteral("01234");  // digits 0-4 of the type's level
    QString ADICompany;
    QString ADILead;
    int LocationID = 0;
    int DepartmentID = 0;
    QString ProjectNo;
    QString ProjectName;
    QString ClientName;
    QDateTime ActualFrom;
    QDateTime ActualTo;
    bool ShowPassed = true;
    bool ShowFailed = true;
    bool ShowResolved = true;
    bool ShowUnresolved = true;
    std::array<bool, 26> CriterionOn{};
};

extern ADIFilter gADIFilter;
extern ADIFindingsFilter gADIFindingsFilter;

}  // namespace zav
