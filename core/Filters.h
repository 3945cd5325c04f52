#pragma once

#include <QString>
#include <QVariant>

// The filter records of the register grids. Each register adds its own
// fields; what they share (the office location and the job number) lives
// here, so that one filter dialog can set the starting point of all others.
namespace zav {

struct ActionsFilterRecord
{
    int LocationID = 0;  // office location id
    QString ProjectNo;   // job number
};

struct SIRFilterRecord
{
    int LocationID = 0;
    QString ProjectNo;
};

struct RiskFilterRecord
{
    int LocationID = 0;
    QString ProjectNo;
};

struct HSEFilterRecord
{
    int LocationID = 0;
    QString ProjectNo;
};

struct ADIFilterRecord
{
    int LocationID = 0;
    QString ProjectNo;
};

struct ADIFindingsFilterRecord
{
    int LocationID = 0;
    QString ProjectNo;
};

struct IMTEFilterRecord
{
    int LocationID = 0;
    QString ProjectNo;
};

struct DocumentFilterRecord
{
    int LocationID = 0;
    QString ProjectNo;
};

extern SIRFilterRecord gSIRFilter;
extern ADIFilterRecord gADIFilter;
extern ADIFindingsFilterRecord gADIFindingsFilter;
extern HSEFilterRecord gHSEFilter;
extern RiskFilterRecord gRiskFilter;
extern ActionsFilterRecord gCorrectiveActionsFilter;
extern ActionsFilterRecord gReviewActionsFilter;
extern ActionsFilterRecord gSIRActionsFilter;
extern ActionsFilterRecord gHSEActionsFilter;
extern ActionsFilterRecord gRiskActionsFilter;
extern IMTEFilterRecord gIMTEFilter;
extern DocumentFilterRecord gDocumentFilter;

// Key "LOCATION": the value, a location id, into LocationID of the ten
// register filters (improvement requests, surveillance plan and findings,
// incidents, risks and the five actions filters); a value that is not a whole
// number fitting 32 bits changes nothing. Key "PROJECTNO": the value as text
// into their ProjectNo. Any other key (compared exactly) changes nothing. The
// equipment and document filters are never touched.
void SetAllFiltersDefault(const QString& key, const QVariant& value);

}  // namespace zav
