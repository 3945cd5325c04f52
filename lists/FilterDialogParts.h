#pragma once

#include <QString>

#include <QList>

#include <functional>

class QCheckBox;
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

// Places the criterion rows of a filter page from the top down: a row's
// criterion box at the left edge, its label beside it, its input after the
// label; ranges of two pickers "from" "to" "to"; rows of digit boxes under a
// caption with their hover label below them.
struct FilterRowPlacer
{
    QWidget* page = nullptr;
    std::function<QCheckBox*(int)> criterionBox;  // the box of a criterion, moved onto the page
    std::function<int(int)> tw;                   // twips to pixels
    int y = 300;
    int labelLeft = 540;
    int inputLeft = 2100;
    int rowStep = 390;

    void add(int box, const QString& label, QWidget* input, int inputWidth);
    void addRange(int box, const QString& label, QWidget* from, QWidget* to);
    // Boxes named array(first), array(first + 1) ... at the given left edges
    // (twips), watched for the hover label; returns them in order.
    QList<QCheckBox*> addBoxRow(const QString& label, const char* array, int first, const QList<int>& leftsTwips,
                                QLabel* hover, QObject* watcher);
};

// A grey, bold, centred label under a row of boxes.
QLabel* MakeHoverLabel(const char* name, QWidget* parent, int widthPixels, int heightPixels);
// Shows the text centred under the box, at the label's own height.
void ShowHoverLabel(QLabel* label, const QWidget* box, const QString& text);

// Chooses the row showing the name (compared as the database compares
// names), else the first (blank) row, so that the list's text and its chosen
// row always go together.
void SelectRowNamed(ui::DataCombo& list, const QString& name);

}  // namespace zav
