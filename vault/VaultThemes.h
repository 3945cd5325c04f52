#pragma once

#include "lists/ListControl.h"

#include <QString>
#include <QVariant>

// The vault's themes and events as pick lists, and one theme's or event's
// title or details.
namespace zav {

// What a theme or event list offers and preselects. `selection` is
// "ALLOPEN" (open ones, after a None row "0" unless noneRow is false),
// "ALLCLOSED" (closed ones) or any other text (both). The row whose id or
// title is wanted is chosen (the later of two matches), else the first row.
struct VaultPickOptions
{
    QString selection = QStringLiteral("ALLOPEN");
    QVariant wantedID;
    QVariant wantedTitle;
    bool noneRow = true;
};

// Rows ThemeID, ThemeTitle, ThemeDetails, HOJGroupName of the themes the
// group sees (its own and "VISHOJ"; every theme for "hojAdmins"), by title.
// Nothing is current, and a combo shows no text, when no theme is listed.
// Shows nothing on failure.
void GetVaultThemes(ListControl list, const QString& groupName, const VaultPickOptions& options = {});

// Rows EventID, EventTitle, EventDetails, "", fJobID of the job's events and
// those of no job (a job id below 0 counts as 0), by title; as for themes.
void GetVaultEvents(ListControl list, int jobID, const VaultPickOptions& options = {});

// "TITLE" or "NOTE" (exact case) of the theme or event; "" for another part,
// an unknown id, Null and any failure.
QString GetVaultThemeDetail(int themeID, const QString& part);
QString GetVaultEventDetail(int eventID, const QString& part);

}  // namespace zav
