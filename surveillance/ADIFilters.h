#pragma once

#include <QDateTime>
#include <QString>

#include <array>

// The filter records of the surveillance plan and of its findings.
namespace zav {

struct ADIFilter
{
    int LocationID = 0;  // office location id
    QString ProjectNo;   // job number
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
