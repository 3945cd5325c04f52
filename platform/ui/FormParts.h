#pragma once

#include "platform/ui/GridModel.h"

#include <QList>
#include <QString>

class QLabel;
class QPlainTextEdit;

// Small parts the hand-built details dialogs share.
namespace zav::ui {

class DataCombo;

// A column of a grid, combo or drop-down as a form designs it; the caption
// is the name when none is given.
GridColumn designColumn(const char* name, const char* caption = nullptr, int widthTwips = 1440, bool hidden = false);

// A combo named as the form names it, with its columns and the column it
// shows.
DataCombo* namedCombo(const char* objectName, const QList<GridColumn>& columns, const char* displayColumn);

// The red "*" beside an input that must be given.
QLabel* requiredMark();

// The id of the combo's chosen row; 0 when none is chosen.
int chosenId(const DataCombo* combo);

// A multi-line box's text with CR LF line ends, as stored, and the reverse.
QString storedLines(const QPlainTextEdit* box);
void showStoredLines(QPlainTextEdit* box, QString text);

}  // namespace zav::ui
