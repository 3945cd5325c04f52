#pragma once

#include <QDate>
#include <QString>

#include <array>

// The filter record of the improvement-request register grid and its
// application-wide instance.
namespace zav {

// The criteria the filter record and the filter dialog's inputs hold alike,
// copied between them as they stand.
struct SIRCriteria
{
    int SystemID = 0;
    int LocationID = 0;    // below 1 = any
    int DepartmentID = 0;  // below 1 = any
    QString ADIReference;
    QString RaisedBy;
    QString ClientName;
    QString ProjectName;
    QString ProjectNo;
    QString Reference;
    int ClassificationID = 0;
    QString IssuedTo;
    QString IssuedCompany;
    QDate RaisedFrom;
    QDate RaisedTo;
    QDate IssuedOnFrom;
    QDate IssuedOnTo;
    QDate RespondByFrom;
    QDate RespondByTo;
    bool ShowOverdue = false;

    bool operator==(const SIRCriteria&) const = default;
};

struct SIRFilter : SIRCriteria
{
    // Flags[n] switches criterion n on; a criterion whose field holds its
    // "any" value adds no condition. 18 to 20 are never set nor read.
    enum Switch : int {
        kScope = 0,
        kType = 1,
        kLocation = 2,
        kProjectNo = 3,
        kProjectName = 4,
        kClient = 5,
        kReference = 6,
        kADIReference = 7,
        kRaisedOn = 8,
        kIssuedOn = 9,
        kRespondBy = 10,
        kIssuedTo = 11,
        kIssuedCompany = 12,
        kClassification = 13,
        kDocument = 14,
        kSystem = 15,
        kRaisedBy = 16,
        kDepartment = 17,
    };
    static constexpr int kSwitchCount = 18;

    QString SystemName;  // preselects the filter dialog's system; never read by the loader
    QString ScopeName;
    QString SIRTypeName;
    // Digit sets: each digit 0-4 that occurs chooses a status (Raised,
    // Issued, Response Received, Re-issued, Closed) or a risk level; a text
    // without any adds no condition.
    QString StatusSet;
    QString RiskLevelSet;
    int QADocID = 0;  // negative: a vault document
    std::array<bool, 21> Flags{};
};

extern SIRFilter gSIRFilter;

}  // namespace zav
