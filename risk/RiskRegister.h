#pragma once

#include "core/RegisterLoader.h"
#include "platform/ui/WidgetForward.h"
#include "risk/RiskFilter.h"

#include <QString>

// The risk and opportunity register as its grids load it: the statement a
// filter, a user and a sort text make, and the load into a grid.
namespace zav {

namespace db {
class SqlDialect;
}

// The dashboard's defaults on gRiskFilter (ResetRiskFilter(RiskFilter&)).
void ResetRiskFilter();

// The WHERE conditions of a filter, "" when none applies: statuses,
// residual levels, likelihoods, the review due, then the switched criteria
// 2-19. An impact criterion (7, 19) admits an item when one of its impacts
// matches; an item without impacts then never passes.
QString RiskRegisterConditions(const RiskFilter& filter, const db::SqlDialect& dialect, QueryParams& params);
// The whole statement. restrictToUserID > 0 limits the items to the types
// granted to that user (tblRisk_UserAccess); 0 lists every type (an
// Administrator). sortText: "DEFAULT", "" or a sort text of RiskGrid(); a
// text naming anything else gives the default order (newest raised first,
// then reference and id).
// Typed texts are bound (see QueryParams): the statement comes with the
// values of its "?".
QString RiskRegisterQuery(const RiskFilter& filter, int restrictToUserID, const QString& sortText,
                          const db::SqlDialect& dialect, QVariantList& params);

// One item by its id (the one parameter), with the register statement's
// columns but tblZAV_Jobs.ProjectID; restrictToUserID > 0 reads it only when
// its type is granted to that user, -1 never.
QString RiskItemQuery(int restrictToUserID);

// The user GetROItems and the single-item reads restrict to: 0 for an
// Administrator (gCurrentUser's stored level), else the user's id, -1 when
// the user has none (who then sees nothing).
int RiskAccessRestriction(int userID);

// Fills the grid (the 37 columns of RiskGrid()) with the items that pass
// the filter, for the user (gCurrentUser's stored level decides: an
// Administrator sees every type, anyone else the types granted to userID),
// in the sort text's order. Returns the row of selectItemID, the first row
// when it is 0 or not listed, -1 for an empty grid. fullReference false
// shows each reference without the prefix setting "RiskReferencePrefix"
// (less its "%YY%"); in both modes a reference that reads as a number shows
// as that number. A failure is shown titled "ZAV - Get Risk/Opportunity
// Items".
int GetROItems(ui::GridModel& grid, int userID, const RiskFilter& filter, const QString& sortOrder, int selectItemID,
               bool fullReference);

}  // namespace zav
