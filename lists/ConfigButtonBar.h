#pragma once

#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QTabWidget;
class QWidget;

namespace zav {

// The foot of a configuration dialog: the help picture button ("Help on NRV
// setup ") at the left, Cancel, Save and Close at the right, named cmdHelp,
// cmdCancel, cmdSave and cmdClose, with Save and Cancel disabled. The
// handlers run on the buttons' clicks.
struct ConfigButtonBar
{
    QPushButton* help = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* save = nullptr;
    QPushButton* close = nullptr;
    QHBoxLayout* layout = nullptr;  // for the dialog to place under its tabs
};

struct ConfigButtonHandlers
{
    std::function<void()> save;
    std::function<void()> cancel;
    std::function<void()> close;
    std::function<void()> help;
};

// The frame every configuration dialog shares: title bar with only a close
// button, and the dialogs' font.
void SetUpConfigDialogFrame(QDialog& dialog);

ConfigButtonBar MakeConfigButtonBar(QWidget* dialog, const ConfigButtonHandlers& handlers);

class ConfigTabState;

// The dialog's tab control above its button bar, and the changed-tab state
// that follows the tabs and the bar's Save and Cancel, saving and cancelling
// with the handlers'.
ConfigTabState* LayOutConfigDialog(QDialog& dialog, QTabWidget* tabs, const ConfigButtonBar& bar,
                                   const ConfigButtonHandlers& handlers);

}  // namespace zav
