#pragma once

#include "core/RegisterLoader.h"
#include "incidents/HSEFilter.h"
#include "platform/ui/WidgetForward.h"

#include <QString>

// The accident, incident and hazard register as its grid loads it: the
// conditions a filter makes, the statement with its order, and the load.
namespace zav {

namespace db {
class SqlDialect;
}

// The WHERE conditions of a filter ("" when none applies): the statuses and
// risk levels whenever they hold a digit, each switched criterion whose
// value is set, the overdue and notifiable flags. Date ranges take whole
// days, both bounds included.
QString HSERegisterConditions(const HSEFilter& filter, const db::SqlDialect& dialect, QueryParams& params);
// The whole statement with its ORDER BY ("DEFAULT", "" or a sort text of
// the grid; a text naming a column the query lacks, such as "DocCode" while
// documents come from the vault, gives the default order: newest occurrence
// first, then the references descending). vaultDocuments: the own document
// register is not joined.
// Typed texts are bound (see QueryParams): the statement comes with the
// values of its "?".
QString HSERegisterQuery(const HSEFilter& filter, const QString& sortText, const db::SqlDialect& dialect,
                         bool vaultDocuments, QVariantList& params);

// Fills the grid (the 39 columns of IncidentsGrid) with the incidents that
// pass the filter, in the sort text's order, through the main connection.
// The severity list is trimmed in the record. Returns the row of reselectID,
// the first row when it is 0 or not listed, -1 for an empty grid. Failures
// are shown titled "ZAV - Get AIH Register"; the rows read before stay.
int GetAIHRegister(ui::GridModel& grid, HSEFilter& filter, const QString& sortText, int reselectID);

// The reference as its cell shows it: digits only as that number without
// leading zeros, anything else as stored.
QString AIHReferenceDisplay(const QString& reference);

}  // namespace zav
