#pragma once

#include <QString>

// The INI stores that stand in for the registry keys and the preference store.
// Each call opens the file, reads or writes one value and closes it again, so
// nothing is held between calls and every path follows the XDG variables of
// the moment. Readers return "" for a missing file, value or name and never
// report anything; writers return true only when the value reached the disk.
//
// Value names are stored exactly as given (case matters). A name may not be
// empty nor hold '/' or '\': such a name reads "" and is never written.
namespace zav::config {

inline constexpr auto kPreferenceSection = "Settings";

// The per-user key: <config>/ORX/Zavora.conf (values in its [General] part).
QString userStorePath();
QString userValue(const QString& name);
bool setUserValue(const QString& name, const QString& value);

// The sibling product's per-user key, read only: <config>/ORX/Nerova.conf.
QString siblingUserStorePath();
QString siblingUserValue(const QString& name);

// The per-user preference store: <config>/ORX/Zavora Preferences.conf, one
// INI section per section name ("Settings" for the program's last choices).
QString preferenceStorePath();
QString preference(const QString& key, const QString& section = QLatin1String(kPreferenceSection));
bool setPreference(const QString& key, const QString& value,
                   const QString& section = QLatin1String(kPreferenceSection));

// The installation's configuration, shared by every user of the machine and
// read only for the program: <commonAppData>/ORX/Zavora/Zavora.conf. A key
// may name a section as "Section/key"; keys without one are in [General].
QString installationFilePath();
// The file installationValue() reads: the first <dir>/ORX/Zavora/Zavora.conf
// that exists among $XDG_DATA_DIRS, else installationFilePath().
QString installationFileToRead();
QString installationValue(const QString& key);
// For set-up and tests only: writes a value, creating the file readable and
// writable by its owner and readable by its group (0640), never by others.
bool setInstallationValue(const QString& key, const QString& value);

}  // namespace zav::config
