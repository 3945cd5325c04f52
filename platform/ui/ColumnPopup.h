#pragma once

class QComboBox;

namespace zav::ui {

class GridModel;

// Gives a combo box over a GridModel a drop-down list in columns: the
// model's hidden columns stay hidden, the others show side by side at their
// design widths.
void useColumnPopup(QComboBox* combo, GridModel* model);

// Applies the model's columns to the popup again (after they changed).
void refreshColumnPopup(QComboBox* combo, GridModel* model);

// Called after QComboBox::showPopup: makes the list wide enough for its
// visible columns and tall enough for its rows (up to maxVisibleItems).
void widenColumnPopup(QComboBox* combo);

}  // namespace zav::ui
