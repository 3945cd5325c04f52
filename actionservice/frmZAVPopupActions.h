#pragma once

#include "platform/ui/PopupMenuForm.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QMenu;

namespace zav {

// The context menu of the actions grids: a form that is never shown, whose
// menu mnuMenu holds the items mnushortcut(0..4):
//   0 "New Corrective Action", 1 "-", 2 "Edit Corrective Action", 3 "-",
//   4 "Send All Actions".
// Choosing an item leaves its index as text in Tag ("0", "2", "4"); Tag is
// empty whenever no menu is open. One form for the whole program.
class frmZAVPopupActions final : public ui::PopupMenuForm
{
    Q_OBJECT

public:
    static constexpr int kNew = 0;
    static constexpr int kEdit = 2;
    static constexpr int kSendAll = 4;
    static constexpr int kItemCount = 5;

    static frmZAVPopupActions& instance();

    // The standard captions, every item enabled and visible, Tag empty.
    void restoreItems();

private:
    frmZAVPopupActions();
};

// What an actions grid changes in the menu while it is open.
struct PopupActionsItems
{
    QString newCaption;    // item 0; "" keeps "New Corrective Action"
    QString editCaption;   // item 2; "" keeps "Edit Corrective Action"
    bool canNew = true;    // item 0 enabled
    bool canEdit = true;   // item 2 enabled (false for an empty grid)
    bool canSend = true;   // item 4 enabled
    bool showSend = true;  // items 3 and 4 shown
};

// The whole use of the menu by an actions grid: set the items, pop the menu
// up, put the standard items back and empty Tag. Returns the index chosen
// (0, 2 or 4), or -1 when the menu was dismissed.
int PopUpActionsMenu(const QPoint& globalPos, const PopupActionsItems& items = {});

}  // namespace zav
