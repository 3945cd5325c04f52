#pragma once

#include "lists/ListControl.h"
#include "platform/ui/WidgetForward.h"

#include <QString>
#include <QVariant>

// The surveillance activity types: their list rows, the configuration
// grid's save and the one-column writer of a type's standard scope.
namespace zav {

// The risk level's name of a type's fRiskID ("Minor" outside 0-4) and the
// number of a level name (1 for a name that is none of the five).
QString ADITypeLevelName(const QVariant& riskID);
int ADITypeLevelNumber(const QString& name);

// Empties the control and adds, after a blank row "0", " " when asked, one
// row per type (only active ones with activeOnly) by name: ADITypeID,
// ADIType, the interval's number and unit, the level name, StandardScope,
// Active. The row of selectID is made current, else the first row.
// Failures: "ZAV - Get ADI Types"; the rows read stay.
void GetADITypes(ListControl list, int selectID, bool addBlank, bool activeOnly);

// Writes the configuration grid (columns TypeID, ADIType, Frequency, Period,
// RiskLevel, StandardScope, Active) into tblADI_Types: a row whose TypeID
// names a stored type updates it, any other row adds a type with the next id
// (1, 2, 3 ... in grid order into an empty table). The standard scope is not
// written here. A name another type holds is refused with "Type <name>
// already exists." and that row is left out. Needs a ZAV Officer. True when
// the grid was stored.
bool SaveADITypes(const ui::GridModel& grid);

// Writes one column of one type, only while the stored column still shows
// `asRead`, the text the window showed (a Null shows as ""): another user's
// change meanwhile is refused with a box, never written over. Nothing for a
// type that does not exist. Failures: "ZAV - Save ADI Type Parameter" with
// " <id, column>". True when nothing failed.
bool SaveADITypeParameter(int typeID, const QString& column, const QVariant& asRead, const QVariant& value);

}  // namespace zav
