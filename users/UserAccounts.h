#pragma once

#include "core/Globals.h"

#include <QString>
#include <optional>

// User accounts and the login by the operating-system account. The keys are
// optional: the first one passed selects the user, and an empty text passed
// is a key too.
namespace zav {

// Fills the record from the active user with the id, else the name, else the
// account name (compared enciphered, so letter case counts; an empty account
// matches nobody). Of several rows the one with the highest access level
// wins. Returns the user's id, or -1 with the record left as it was.
int GetUserSettings(UserRecord& record, std::optional<int> userID = std::nullopt,
                    const std::optional<QString>& userName = std::nullopt,
                    const std::optional<QString>& ntUserName = std::nullopt);

// The login by account name only, as the start-up calls it.
int LoginUser(UserRecord& record, const QString& ntUserName);

// One column of a user, active or not, as text; NTUserName and EmailContact
// deciphered. "" when no key is passed, nothing matches or the value is Null.
QString GetUserField(const QString& columnName, std::optional<int> userID = std::nullopt,
                     std::optional<int> nrvUserID = std::nullopt,
                     const std::optional<QString>& userName = std::nullopt,
                     const std::optional<QString>& ntUserName = std::nullopt);

// The id of the active user with the name or, when no name is passed, with
// the account name; -1 when there is none.
int GetActiveUserID(const std::optional<QString>& userName = std::nullopt,
                    const std::optional<QString>& ntUserName = std::nullopt);

// The first user name (active or not, in name order) that begins with the
// typed text, compared without regard to case; "" when none does.
QString CompleteUserName(const QString& typed);

// Adds an active user of this program's own (NRVUserID 0, risk alerts from
// level 1, priority alerts from 0). Returns the new id, or -1 when the
// account is stored already or the row could not be added.
int NewUserAccount(const UserRecord& record);

}  // namespace zav
