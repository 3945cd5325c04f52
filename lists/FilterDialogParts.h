#pragma once

#include "core/FilterDialog.h"
#include "platform/ui/GridModel.h"

#include <QString>

#include <QList>

#include <functional>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QTabWidget;
class QWidget;

// What the registers' filter dialogs share: the tab control with the help
// button, Reset and Run under it, the hover label that names the box under
// the mouse, and the location list kept showing the row it has chosen.
namespace zav {

namespace ui {
class DataCombo;
class DatePicker;
}

// A filter dialog's window: its form name, Tahoma 8, a title bar with the
// close box only, its title, at 2000, 3000 twips.
void SetUpFilterDialog(QDialog* dialog, const char* formName, const QString& title);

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

// The inputs of the "By Where" rows: sscboLocation, sscboDepartment,
// txtProjectNo, txtProjectName, txtClientName (the text boxes with the tip
// "Like this text ").
struct WhereInputs
{
    ui::DataCombo* location = nullptr;
    ui::DataCombo* department = nullptr;
    QLineEdit* projectNo = nullptr;
    QLineEdit* projectName = nullptr;
    QLineEdit* clientName = nullptr;
};
// The criterion boxes of those rows.
struct WhereBoxes
{
    int location, department, projectNo, projectName, client;
};

// The "By Where" inputs made, and their rows as a filter page declares them.
WhereInputs MakeWhereInputs();
QList<FilterCriterion> WhereCriteria(const WhereInputs& inputs, const WhereBoxes& boxes);

// Places the criterion rows of a filter dialog's page from the top down: a
// row is the criterion's box, its label and its input, all in twips.
struct FilterRowPlacer
{
    static constexpr int kFirstRow = 300;
    static constexpr int kRowStep = 390;
    static constexpr int kLabelLeft = 540;
    static constexpr int kInputLeft = 2100;
    static constexpr int kBoxStep = 480;  // between the boxes of a box row

    QWidget* page = nullptr;
    std::function<QCheckBox*(int)> criterionBox;  // the criterion box of an index, moved onto the page
    std::function<int(int)> tw;                   // twips to pixels
    int y = kFirstRow;
    int labelLeft = kLabelLeft;
    int inputLeft = kInputLeft;
    int rowStep = kRowStep;

    // Box `criterion` (none below 0), the label, and the input when given.
    QLabel* add(int criterion, const QString& label, QWidget* input, int inputWidth);
    // Two date pickers of a range: "from" "to" "to".
    QLabel* addRange(int criterion, const QString& label, QWidget* from, QWidget* to);
    // Boxes named array(first), array(first + 1) ... under a caption at the
    // given left edges (twips), with the hover label below them; `watcher`
    // gets their mouse events. Returns them in order.
    QList<QCheckBox*> addBoxRow(const QString& label, const char* array, int first, const QList<int>& leftsTwips,
                                QLabel* hover, QObject* watcher);
    // The rows Office/Location, Department, Project No, Project Name and
    // Client Name.
    WhereInputs addWhereRows(const WhereBoxes& boxes);
    // `count` boxes kBoxStep apart from the input column.
    QList<QCheckBox*> addBoxRow(const QString& label, const char* array, int first, int count, QLabel* hover,
                                QObject* watcher);
    // `count` boxes that will carry their names (NameBoxRow), with room for
    // `lines` lines of them above the hover label.
    QList<QCheckBox*> addNamedBoxRow(const QString& label, const char* array, int first, int count, int lines,
                                     QLabel* hover, QObject* watcher);
    static constexpr int kNamedLineStep = 330;  // between the lines of a named box row
};

// Gives each box of a row its name and lays them out from the first box's
// place, as wide as their names, onto a further line (`lineStepPixels`
// below) where the next would pass `rightPixels`.
void NameBoxRow(const QList<QCheckBox*>& boxes, const QStringList& names, int rightPixels, int lineStepPixels);

// Chooses the row showing the name (compared as the database compares
// names), else the first (blank) row, so that the list's text and its chosen
// row always go together.
void SelectRowNamed(ui::DataCombo& list, const QString& name);

// The filter dialogs' combos: hidden and shown columns, a named combo, and
// the chosen row's id (0 for none) and cell text ("" for none).
namespace filterinputs {
ui::GridColumn hidden(const char* name);
ui::GridColumn shown(const char* name, const char* caption, int width);
ui::DataCombo* combo(const char* name, const QList<ui::GridColumn>& columns, const char* display);
ui::DatePicker* picker(const char* name);
int rowId(const ui::DataCombo* list);
QString rowText(const ui::DataCombo* list, const char* column);
}  // namespace filterinputs

}  // namespace zav
