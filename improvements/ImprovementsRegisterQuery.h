#pragma once

#include "core/RegisterLoader.h"
#include "improvements/SIRFilter.h"
#include "platform/ui/WidgetForward.h"

#include <QString>

// The improvement-request register as its grids load it: the filter's
// defaults, the query a filter and a sort text make, and the load.
namespace zav {

namespace db {
class SqlDialect;
}

// The register's defaults on gSIRFilter: every switch 0-17 off, statuses
// Raised to Re-issued, every risk level, the location named by the
// preference "Location" and the preference "ProjectNo" as stored; the
// management system, the classification and switches 18-20 are kept.
void ResetSIRFilter();
void ResetSIRFilter(SIRFilter& filter);

// The WHERE conditions of a filter ("" when none applies) and the whole
// statement with its ORDER BY ("DEFAULT", "" or a sort text of the register
// grid; a text naming anything else gives the default order: newest raised
// first, then the references in descending order). vaultDocuments: the
// documents come from the sibling vault, so the own document register is not
// joined (and its columns do not sort).
// Typed texts are bound (see QueryParams): the statement comes with the
// values of its "?".
QString SIRRegisterConditions(const SIRFilter& filter, const db::SqlDialect& dialect, QueryParams& params);
// Whether the filter makes the register show other rows than its defaults
// (ResetSIRFilter) do: its conditions differ from theirs.
bool SIRFilterIsOn(const SIRFilter& filter, const db::SqlDialect& dialect);
QString SIRRegisterQuery(const SIRFilter& filter, const QString& sortText, const db::SqlDialect& dialect,
                         bool vaultDocuments, QVariantList& params);

// Fills the grid (the 36 columns of ImprovementsGrid) with the requests
// that pass the filter, in the sort text's order, through the main
// connection. Returns the row of reselectID, the first row when it is 0 or
// not listed, -1 for an empty grid. bFullReference false shows each
// reference without the configured prefix ("SIRReferencePrefix" less its
// "%YY%"); in both modes a reference that is a number shows as that number.
// Failures are shown titled "ZAV - Get SIR Register"; the rows read before
// stay.
int GetSIRRegister(ui::GridModel& grid, const SIRFilter& filter, const QString& sortText, int reselectID,
                   bool bFullReference);

// The cell a reference shows (see GetSIRRegister); prefix is the setting
// less its "%YY%".
QString SIRReferenceDisplay(const QString& reference, const QString& prefix, bool fullReference);

}  // namespace zav
