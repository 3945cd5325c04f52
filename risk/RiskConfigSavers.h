#pragma once

#include "platform/ui/WidgetForward.h"

#include <QString>

// The writers of the risk configuration: the four list grids of
// frmZAVConfigRisk and the risk types granted to each user.
namespace zav {

class Permit;

namespace db {
class Connection;
}

// Each writes its grid through SaveConfigGrid: a row whose id names a stored
// row updates it, any other row with a name is added under the next key; a
// row whose name is empty (after TABs became blanks and the ends were
// trimmed) is left out; Active is stored 1 when ticked, else 0. A name
// another row holds is reported ("Classification <name> already exists.")
// and left out. Any other failure is reported and nothing is stored; false
// then comes back.
//   grid columns: ClassificationID, Classification, Description, Active
bool SaveROClassifications(const ui::GridModel& grid);
//   TreatmentID, Treatment, Active
bool SaveROTreatments(const ui::GridModel& grid);
//   ControlID, Control, Active
bool SaveROControlLevels(const ui::GridModel& grid);
//   CriteriaID, Criteria, Description, Active
bool SaveROCriteria(const ui::GridModel& grid);

// Fills the list with the types granted to the user, by name, whether active
// or not: text ROType, item data (Qt::UserRole) ROTypeID; the first item is
// made current. No query for a user id below 1.
void GetUserROTypeAccess(int userID, QListWidget& list);

// "ADD" (exactly) grants the type to the user unless granted already; any
// other action removes the grant when there is one. Nothing for a user id
// below 1. A failure is reported ("ZAV - Save User's RO Type Access") and the
// grant stays as it was; false then comes back.
bool SaveUserROTypeAccess(int userID, int typeID, const QString& action);

// The grant itself, on a connection whose transaction the caller holds (the
// set-up wizard's); throws DbError. Only an Administrator grants, but for
// the set-up's first steps, which hand their permit on as `caller`.
void GrantROType(db::Connection& connection, int userID, int typeID, const Permit* caller = nullptr);

}  // namespace zav
