#pragma once

#include <QString>

class QWidget;

// Shows the dialog and saves, tab by tab, the whole screen with it as
// <prefix>-<name>-<tab>-screen.png, and says on stderr where the dialog
// stands against the screen. False when a picture was not saved or the
// dialog does not lie whole on the screen.
bool SaveDialogOnScreen(QWidget& dialog, const QString& prefix, const QString& name);
