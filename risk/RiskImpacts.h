#pragma once

#include "risk/RiskFilter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// The impacts of a risk or opportunity, one per criterion (tblRisk_Impacts),
// and the in-place writes of the dashboard's drop-downs. An impact's level
// is never stored: it is looked up in the matrix of its kind from the item's
// likelihood and the impact's consequence.
namespace zav {

namespace db {
class Connection;
}
namespace ui {
class GridModel;
struct GridColumn;
}  // namespace ui
struct RowAsRead;

// One impact as its details dialog holds it.
struct RiskImpactRecord
{
    int fROItemID = 0;
    int fCriteriaID = 0;
    QString CriteriaName;
    bool IsOpportunity = false;
    int fConsequenceID = 0;
    QString Consequence;
    QString Mitigation;
    QString ImpactDetails;
    int fQADocID = 0;  // negative for a vault document
    QString DocTitle;  // own register: code, a blank and title
};

// The nine columns GetROImpacts fills, by name: CriteriaID, Criteria,
// Opportunity (check box), ConsequenceID, Consequence, RiskRewardLevel,
// Mitigation, QADocument, ImpactDetails.
QList<ui::GridColumn> RiskImpactsGridColumns();

// Replaces the rows by the impacts of the item that pass the filter
// (consequences, risks or opportunities, criterion, document, impact
// levels), in the order of the sort text (GetRiskImpactsSortOrder's) or by
// consequence, highest first. Returns the row of the criterion to select,
// the first row when none matches, -1 for no rows. A failure is reported
// ("ZAV - Get Risk/Opportunity Impacts"); the rows read until then stay.
int GetROImpacts(ui::GridModel& grid, int riskID, int likelihoodID, const RiskFilter& filter,
                 const QString& sortText, int selectCriteriaID);

// The impacts of many items (id, likelihood) at once, each item's as
// GetROImpacts lists them for the filter and sort text: per item id, the
// rows in the grid's nine columns; an item without an impact that passes
// is left out. A failure is reported as GetROImpacts reports it; the items
// read until then stay.
QHash<int, QList<QStringList>> GetROImpactsOfItems(const QList<std::pair<int, int>>& items, const RiskFilter& filter,
                                                   const QString& sortText);

// Fills the record with one impact; cleared when there is none. False after
// a failure ("ZAV - Get Impact Details"). With `read`, also the impact's row
// as read from that very read (see RowAsReadOf), for the dialog's saves;
// empty when there is none.
bool GetImpactDetails(int riskID, int likelihoodID, int criteriaID, RiskImpactRecord& record,
                      RowAsRead* read = nullptr);

// True when the item has an impact on the criterion (false after a failure,
// which is reported).
bool ImpactExists(int riskID, int criteriaID);

// The writes of the dashboard and of the impacts grid's menu. Each changes
// only its row's one column, against the value the grid read there (a change
// another user stored meanwhile is refused, never written over), does
// nothing for an id below 1 or a missing row, and reports a failure with the
// error's description (titles "ZAV - Delete Risk/Opportunity Impact", "ZAV -
// Update Risk/Opportunity Likelihood", "... Residual Risk", "ZAV - Update
// Impact Consequence"); false then comes back. The delete goes against the
// impact as the grid read it (ReadROImpactRows): one another user changed
// meanwhile stays, and a box names it by its criterion, `criteria`.
bool DeleteROImpact(int riskID, int criteriaID, const QString& criteria, const RowAsRead& read);
bool UpdateROLikelihood(int riskID, int readID, int likelihoodID);
bool UpdateROResidualRisk(int riskID, int readLevel, int level);
bool UpdateImpactConsequence(int riskID, int criteriaID, int readID, int consequenceID);

// Puts "<short date>  <text>" and CR LF before the item's tracking text (the
// text's TABs made blanks, its ends trimmed). Nothing for an id below 1 or a
// missing item; a failure is reported ("ZAV - Update RO Tracking") and the
// log stays as it was.
void UpdateROTracking(int riskID, const QString& text);
// The same from the item's details dialog, against the row as it read it:
// the line goes on top of the notes read, and is refused (the box says so)
// when another user stored notes meanwhile. False then.
bool UpdateROTracking(int riskID, const QString& text, RowAsRead& read);
// The same on the caller's connection and transaction; throws DbError.
void PrependROTracking(db::Connection& connection, int riskID, const QString& text);

// What the impact dialog saves.
struct RiskImpactInput
{
    int riskID = 0;
    int criteriaID = 0;
    QString criteriaName;  // for the tracking line
    bool isOpportunity = false;
    int consequenceID = 0;
    QString details;
    QString mitigation;
    int qaDocID = 0;  // as stored: negative for a vault document
};

enum class ImpactSaveResult { Added, Updated, Failed };

// Adds the impact of the criterion, or overwrites the one stored, with its
// texts cleaned (TABs made blanks, ends trimmed), and puts the tracking line
// "New Impact relating to <criterion> created by <user>" (or "Impact
// relating to <criterion> updated by <user>") on the item, both or neither.
// A failure shows the error's description ("ZAV - Save Risk/Opportunity
// Impact"). A stored impact is written against the row as the dialog read it
// (see RowAsRead): another user's change meanwhile is refused, never
// written over.
ImpactSaveResult SaveROImpact(const RiskImpactInput& input, const QString& userName, RowAsRead& read);
// The stored impact of the item on the criterion as a dialog reads it; an
// empty row when there is none.
RowAsRead ReadROImpactRow(int riskID, int criteriaID);
// Every stored impact of the item as the panel's grid reads them, by
// criterion; empty when they cannot be read (a delete then refuses).
QHash<int, RowAsRead> ReadROImpactRows(int riskID);

// The rows of the impact dialog's document list: the blank row, then the
// impact's own document, so that an impact keeps its document (QADocID,
// QADocNo, QADocTitle, QADocCertificate). A vault document (a negative id)
// is listed under its positive vault id without texts.
QStringList ImpactDocumentChoices(int currentDocID);

}  // namespace zav
