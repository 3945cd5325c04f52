#pragma once

#include "platform/ui/GridModel.h"
#include "platform/ui/WidgetHelpers.h"

#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QWidget;

// Small parts the hand-built details dialogs share.
namespace zav::ui {

// Named combos, the required mark and chosen ids: platform/ui/WidgetHelpers.h.

// A caption and, for an input that must be given, its required mark side
// by side, as one widget for a grid cell.
QWidget* caption(const QString& text, bool required = false);

// A details dialog's frame: its form name, a fixed-size title bar with only
// the close button, and its title.
void setUpDetailsDialog(QWidget* dialog, const char* formName, const QString& title);

// The foot of a details dialog: the help picture button at the left, Save
// and Close at the right, named cmdHelp, cmdSave and cmdClose, none taking
// Enter; the handlers run on their clicks.
struct DetailsButtonBar
{
    QPushButton* help = nullptr;
    QPushButton* save = nullptr;
    QPushButton* close = nullptr;
    QHBoxLayout* layout = nullptr;
};
DetailsButtonBar makeDetailsButtonBar(QWidget* dialog, const std::function<void()>& save,
                                      const std::function<void()>& close, const std::function<void()>& help);

// The first rows of a details dialog's header grid: "Identifier:" with the
// reference box and its hint; "Raised By:" and "on", both required, with the
// person box and the date, the person box's twin at the row's end. Placed
// in this order, which is their tab order.
void placeReferenceAndRaisedRows(QGridLayout* grid, QWidget* reference, QWidget* hint, QWidget* raisedBy,
                                 QWidget* raisedByCopy, QWidget* raisedOn);

// Buttons of a details dialog other than its foot's: none takes Enter.
void takesNoEnter(std::initializer_list<QPushButton*> buttons);

// The dialog's header above its tabs above the button bar.
void stackDetailsDialog(QWidget* dialog, QWidget* header, QWidget* tabs, const DetailsButtonBar& bar);
void stackDetailsDialog(QWidget* dialog, QLayout* header, QWidget* tabs, const DetailsButtonBar& bar);

}  // namespace zav::ui
