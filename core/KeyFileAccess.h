#pragma once

#include <QString>

// The installation file that holds the cipher key must not be readable by
// every user of the machine: with the key anyone could read the enciphered
// user names and addresses.
namespace zav {

// True when users other than the file's owner and group may read it.
bool KeyFileReadableByOthers(const QString& path);
// Takes every right of other users away, keeping the owner's and the
// group's; false when that could not be done.
bool TightenKeyFile(const QString& path);

// At the login of a user whose level is Administrator, when the key file is
// readable by everyone: says so once (remembered in his preferences for this
// file) and offers to tighten it; when that fails, says how to do it.
// Nothing for any other level, or when the file is kept tight.
void CheckKeyFileAccess(const QString& path, int accessLevel);

// When the installation's key file is there but this account cannot read it
// (the file, or a folder above it that does not let it through): the words
// that say so and what the Administrator runs to mend it. Empty when the
// file this account reads is readable, or when there is none.
QString KeyFileUnreadable();

}  // namespace zav
