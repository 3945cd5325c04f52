#pragma once

#include <QString>

// The two pictures all users share: the main window's background
// ("ZAV_Background") and the logo of the spreadsheet reports ("MyLogo"),
// each kept as <name><extension> in the records graphics folder and copied
// into the user's own picture folder.
namespace zav {

inline const QString kBackgroundImageName = QStringLiteral("ZAV_Background");
inline const QString kLogoImageName = QStringLiteral("MyLogo");

// The first file "<baseName>.*" of the folder (names compared without regard
// to case, hidden files included, in name order); "" when there is none.
QString FindAppearanceImage(const QString& folder, const QString& baseName);

// Installs a picture as <baseName><its extension in lower case> in the
// folder. The file is first copied under a temporary name; only when that
// copy exists and reads as a picture are the earlier "<baseName>.*" files
// deleted and the copy put in their place. Returns the installed file, or ""
// with the folder as it was.
QString InstallAppearanceImage(const QString& source, const QString& folder, const QString& baseName);

}  // namespace zav
