#pragma once

#include "core/RegisterLoader.h"
#include "platform/ui/WidgetForward.h"
#include "surveillance/ADIFilters.h"

#include <QString>

// The findings grid's register query and the findings filter's defaults.
namespace zav {

namespace db {
class SqlDialect;
}

// The defaults of the findings filter: every criterion off, no texts, type,
// document and department 0, system -1, the location named by the preference
// "Location" and the preference "ProjectNo" as stored, actual start from
// 1 January 1930 to the end of today, every result shown, risk levels
// "01234". ADIID is kept.
void ResetADIFindingsFilter();
void ResetADIFindingsFilter(ADIFindingsFilter& filter);

// The WHERE conditions ("" when none applies), their typed texts bound
// (see QueryParams), and the whole statement with the values of its "?".
// The reference criterion follows the plan's activity by its id while the
// filter's Reference is that activity's own (followedReference, as stored
// for ADIID); a reference typed in the filter dialog matches as contained.
// vaultDocuments: documents come from the sibling vault, so the own register
// is not joined and a sort text naming its columns gives the default order
// (activity reference, then finding id).
QString ADIFindingsConditions(const ADIFindingsFilter& filter, const db::SqlDialect& dialect,
                              const QString& followedReference, QueryParams& params);
QString ADIFindingsQuery(const ADIFindingsFilter& filter, const QString& sortText, const db::SqlDialect& dialect,
                         bool vaultDocuments, const QString& followedReference, QVariantList& params);

// Fills the grid (the columns of FindingsGrid) with the findings that pass
// the filter, whose activity and activity type exist, in the sort text's
// order. Returns the row of selectID, the first row when it is 0 or not
// listed, -1 for an empty grid. Failures: "ZAV - ADI Findings"; the rows
// read until then stay.
int GetADIFindings(ui::GridModel& grid, const ADIFindingsFilter& filter, const QString& sortText, int selectID);

}  // namespace zav
