#pragma once

#include "lists/ListControl.h"

// The pick list of surveillance activities from which an incident, an
// improvement request or a finding names the audit, drill or inspection that
// raised it.
namespace zav {

// Fills the list with ADIID, ADIReference, ADIType, ZAVSystemID, LocationID,
// DepartmentID, ProjectID rows, highest reference first (as text). The first
// mode flag set, in the order recent, overdue, completed, decides the rows:
// recent - started within the 365 days up to now and not cancelled; overdue -
// planned to end by now without an actual end; completed - planned to end by
// now with an actual end; none set - every activity. Activities without a
// type row are never listed. blankFirst puts the row "0", "" first. The row
// of selectID is made current, else the first row. Failures: "ZAV - Get ADIs
// List"; the rows read until then stay.
void GetADIsList(ListControl list, bool recent, bool completed, bool overdue, bool blankFirst, int selectID);

}  // namespace zav
