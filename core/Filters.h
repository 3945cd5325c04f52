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
extern ActionsFilter gCorrectiveActionsFilter;
extern ActionsFilter gReviewActionsFilter;
extern ActionsFilter gSIRActionsFilter;
extern ActionsFilter gHSEActionsFilter;
extern ActionsFilter gRiskActionsFilter;
extern IMTEFilter gIMTEFilter;
extern DocumentFilter gDocumentFilter;

// Adds a register's record, kept by its own area (the risk register's
// RiskFilter), to those SetAllFiltersDefault writes: its location id and job
// number. The fields must live as long as the program (application-wide
// records). Returns true so that an area can register where it defines the
// record.
void RegisterFilterDefaults(int& locationID, QString& projectNo);
template <typename Filter>
bool RegisterFilterDefaults(Filter& record)
{
    RegisterFilterDefaults(record.LocationID, record.ProjectNo);
    return true;
}

// Key "LOCATION": the value, a location id, into LocationID of the ten
// register filters (improvement requests, surveillance plan and findings,
// incidents, risks and the five actions filters, the registered ones among them); a value that is not a whole
// number fitting 32 bits changes nothing. Key "PROJECTNO": the value as text
// into their ProjectNo. Any other key (compared exactly) changes nothing. The
// equipment and document filters are never touched.
void SetAllFiltersDefault(const QString& key, const QVariant& value);

}  // namespace zav
