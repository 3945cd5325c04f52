#pragma once

#include "core/Globals.h"

#include <QList>
#include <QString>
#include <QVariant>

// The settings row shared by all users of one database.
namespace zav {

// One column of the settings row as text: flags "True"/"False", numbers as
// digits, "" for no row, Null or an empty value.
QString GetZAVSetting(const QString& column);
// The same for a caller that reports failures itself: throws DbError.
QString ReadZAVSetting(const QString& column);

// Writes one column of the settings row. False, with a box, when the row is
// missing or the write fails, or when the logged-in user's stored level may
// not change the column: IMTEPreNotify needs a ZAV Officer, SurveySent any
// user, every other column an Administrator.
bool SaveZAVSetting(const QString& column, const QVariant& value);
// The same for a window that showed the column as `shown` (as GetZAVSetting
// gave it): nothing is written when the value is the one shown; written only
// while the column still holds what was shown, else refused with a box
// saying another user changed it meanwhile, and `shown` then holds the value
// stored now, for the window to show, as after any other refusal or failure
// (when the row can be read). After a save `shown` holds the value
// written. A column another user set meanwhile to this very value is no
// conflict.
bool SaveZAVSetting(const QString& column, const QVariant& value, QString& shown);
// Several columns saved so, in one transaction: all of them, or none (a
// column another user changed meanwhile refuses them all, and each `shown`
// then holds the value stored now).
struct SettingChange
{
    QString column;
    QVariant value;
    QString* shown;
};
bool SaveZAVSettings(const QList<SettingChange>& changes);

// A setting as the settings dialog names it in its boxes ("Pre-Notify
// IMTE by" for IMTEPreNotify); a setting it does not show, by its column.
QString SettingName(const QString& column);

// Loads the settings kept in memory into the record.
void RetrieveSettings(SettingsRecord& record);

}  // namespace zav
