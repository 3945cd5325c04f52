#pragma once

#include <QString>
#include <QVariant>

class QListWidget;

// The user lists of the program's windows and the administrators' changes to
// the users. The lists cover the program's own users (NRVUserID 0) or, while
// gUseNRVUsers is set, the users copied from the sibling product.
namespace zav {

namespace ui {
class DataCombo;
class DataGrid;
class GridModel;
}  // namespace ui

// Fills a list box (text UserName, Qt::UserRole data UserID), a users grid
// (the 13 columns of ssgrdUserSettings) or a user combo ("UserID<TAB>
// UserName"). Active users only unless includeInactive; Administrators
// first, then officers, then users, each by name. The first entry is made
// the current one (a combo shows its name).
void GetUsersList(QListWidget& list, bool includeInactive);
void GetUsersList(ui::DataGrid& grid, bool includeInactive);
void GetUsersList(ui::GridModel& grid, bool includeInactive);
void GetUsersList(ui::DataCombo& combo, bool includeInactive);

// Writes the users grid back: each row the user edited updates the cells he
// edited of the user of its UserID cell (rows and cells left alone stay as
// stored, whatever another administrator wrote meanwhile), only while those
// cells are still stored as the grid showed them: another administrator's
// change to one of them refuses the save ("Another user changed <name>
// meanwhile: nothing was stored. The list now shows what is stored, ..."); a row with
// UserID 0 (or one no user has) is added with the next id and granted module
// 12. Account names and addresses are stored enciphered, the level names
// turned back into numbers (blank alert levels -1); a row without
// an account name is stored inactive; the logged-in user's own access level
// stays as stored. Users removed from the grid stay. All rows are stored or
// none. Refused, with a box, when the logged-in user is not an active
// Administrator.
bool SaveUsersSettings(const ui::GridModel& grid);

// One column of an active user as the users grid shows it: ZAVAccessLevel
// its name ("User" by default), RiskAlertLevel and PriorityAlertLevel their
// names (" " for none, by default too), SendIMTENotifications its number
// ("False" by default). "" for any other column.
QString GetUserAccess(int userID, const QString& columnName);

// Writes one column of a user, active or not; NTUserName and EmailContact
// enciphered, flags as 1 or 0; only while the stored column still holds
// `asRead`, the value as the window showed it, in the form of `value` (a
// level's number, -1 for none; a plain name or address; a flag): another
// administrator's change meanwhile is refused with a box, never written over.
// Refused, with a box, when the logged-in user is not an active
// Administrator. False after a box.
bool SaveUserAccess(int userID, const QString& columnName, const QVariant& asRead, const QVariant& value);

}  // namespace zav
