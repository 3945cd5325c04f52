#pragma once

#include <QString>

#include <functional>

class QDialog;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

// What the registers' filter dialogs share: the tab control with the help
// button, Reset and Run under it, the hover label that names the box under
// the mouse, and the location list kept showing the row it has chosen.
namespace zav {

namespace ui {
class DataCombo;
}

struct FilterDialogFrame
{
    QTabWidget* tabs = nullptr;  // SSTab1
    QPushButton* help = nullptr;
    QPushButton* reset = nullptr;
    QPushButton* run = nullptr;
};

struct FilterDialogHandlers
{
    std::function<void()> help;
    std::function<void()> reset;
    std::function<void()> run;
};

// The tab control SSTab1 at 120, 120 twips with the given size; under it at
// the left the help picture button ("Help on NRV setup "), at the right
// Reset ("Re&set") and Run ("&Run") under the names given.
FilterDialogFrame MakeFilterDialogFrame(QDialog* dialog, int tabsWidthTwips, int tabsHeightTwips,
                                        const char* resetName, const char* runName,
                                        const FilterDialogHandlers& handlers);

// A grey, bold, centred label under a row of boxes.
QLabel* MakeHoverLabel(const char* name, QWidget* parent, int widthPixels, int heightPixels);
// Shows the text centred under the box, at the label's own height.
void ShowHoverLabel(QLabel* label, const QWidget* box, const QString& text);

// Chooses the row showing the name (compared as the database compares
// names), else the first (blank) row, so that the list's text and its chosen
// row always go together.
void SelectRowNamed(ui::DataCombo& list, const QString& name);

}  // namespace zav
