#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <utility>

// The filter records of the register grids. Each register adds its own
// fields; what they share (the office location and the job number) lives
// here, so that one filter dialog can set the starting point of all others.
namespace zav {

// Switch n of an actions filter is Flags[n]: 0 location, 1 job number, 2 job
// name, 3 parent reference, 5 title, 6 assignee, 7 raised range, 8 action-by
// range, 9 closed range, 10 action type, 11 assignee's department, 12-14 the
// improvement-request, incident and risk modules, 15 department.
struct ActionsFilter
{
    // The two fields every register filter shares come first, and can be
    // given as {location, job number} as for the other filter records.
    ActionsFilter(int locationID = 0, QString projectNo = {})
        : LocationID(locationID), ProjectNo(std::move(projectNo))
    {
    }

    int LocationID = 0;  // office location id
    QString ProjectNo;   // job number
    QString ActionTitle;
    QString ActionType;
    QString PrioritySet;  // digits of the levels 0-3 shown; "" = all
    QString Reference;
    int ParentID = 0;  // the parent item whose actions a module grid shows; 0 = any
    int DepartmentID = 0;
    QString ProjectName;
    QString AssignedTo;
    QString ByDepartment;
    QDate RaisedFrom;
    QDate RaisedTo;
    QDate ActionByFrom;
    QDate ActionByTo;
    QDate ClosedFrom;
    QDate ClosedTo;
    bool OutstandingOnly = false;
    bool ShowOverdue = false;
    bool IncludeClosed = false;
    std::array<bool, 21> Flags{};
};

struct SIRFilter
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

    int SystemID = 0;
    QString SystemName;  // preselects the filter dialog's system; never read by the loader
    QString ScopeName;
    QString SIRTypeName;
    int LocationID = 0;    // below 1 = any
    int DepartmentID = 0;  // below 1 = any
    // Digit sets: each digit 0-4 that occurs chooses a status (Raised,
    // Issued, Response Received, Re-issued, Closed) or a risk level; a text
    // without any adds no condition.
    QString StatusSet;
    QString RiskLevelSet;
    QString ADIReference;
    QString RaisedBy;
    QString ClientName;
    QString ProjectName;
    QString ProjectNo;
    QString Reference;
    int QADocID = 0;  // negative: a vault document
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
    std::array<bool, 21> Flags{};
};

struct RiskFilter
{
    int LocationID = 0;
    QString ProjectNo;
};

struct HSEFilter
{
    int LocationID = 0;
    QString ProjectNo;
};

struct ADIFilter
{
    int LocationID = 0;
    QString ProjectNo;
};

struct ADIFindingsFilter
{
    int LocationID = 0;
    QString ProjectNo;
};

struct IMTEFilter
{
    int LocationID = 0;
    QString ProjectNo;
};

struct DocumentFilter
{
    int LocationID = 0;
    QString ProjectNo;
};

extern SIRFilter gSIRFilter;
extern ADIFilter gADIFilter;
extern ADIFindingsFilter gADIFindingsFilter;
extern HSEFilter gHSEFilter;
extern RiskFilter gRiskFilter;
extern ActionsFilter gCorrectiveActionsFilter;
extern ActionsFilter gReviewActionsFilter;
extern ActionsFilter gSIRActionsFilter;
extern ActionsFilter gHSEActionsFilter;
extern ActionsFilter gRiskActionsFilter;
extern IMTEFilter gIMTEFilter;
extern DocumentFilter gDocumentFilter;

// Key "LOCATION": the value, a location id, into LocationID of the ten
// register filters (improvement requests, surveillance plan and findings,
// incidents, risks and the five actions filters); a value that is not a whole
// number fitting 32 bits changes nothing. Key "PROJECTNO": the value as text
// into their ProjectNo. Any other key (compared exactly) changes nothing. The
// equipment and document filters are never touched.
void SetAllFiltersDefault(const QString& key, const QVariant& value);

}  // namespace zav
