#pragma once

#include "actions/PopupMenuForm.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <memory>

class QAction;
class QMenu;

namespace zav {

// How a context menu is popped up. The real one runs the menu at the mouse
// position and returns when the user has chosen or dismissed it; tests
// install a ScriptedPopupChooser, as they install a ScriptedPrompt for boxes.
class PopupChooser
{
public:
    virtual ~PopupChooser() = default;
    // The item chosen, nullptr when the menu was dismissed.
    virtual QAction* choose(QMenu& menu, const QPoint& globalPos) = 0;
};

PopupChooser& popupChooser();
// Installs a chooser and hands back the previous one; nullptr installs the
// real one again.
std::unique_ptr<PopupChooser> setPopupChooser(std::unique_ptr<PopupChooser> next);

// The context menu of the actions grids: a form that is never shown, whose
// menu mnuMenu holds the items mnushortcut(0..4):
//   0 "New Corrective Action", 1 "-", 2 "Edit Corrective Action", 3 "-",
//   4 "Send All Actions".
// Choosing an item leaves its index as text in Tag ("0", "2", "4"); Tag is
// empty whenever no menu is open. One form for the whole program.
class frmZAVPopupActions final : public PopupMenuForm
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

// A chooser for tests: records what each popped menu offered and answers
// from a plan of item indexes. A step that names a hidden, disabled or
// separator item, or an index the menu lacks, is refused (noted in
// planErrors()) and the menu counts as dismissed; with the plan empty the
// menu is dismissed and ranDry() turns true.
class ScriptedPopupChooser final : public PopupChooser
{
public:
    struct Item
    {
        QString caption;  // "-" for a separator
        bool enabled = true;
        bool visible = true;
    };
    struct Popup
    {
        QString menu;  // the menu's objectName
        QPoint position;
        QList<Item> items;
        int chosen = -1;  // -1 dismissed
    };

    ScriptedPopupChooser& queueChoice(int index);
    ScriptedPopupChooser& queueDismiss();

    const QList<Popup>& popups() const { return popups_; }
    const QStringList& planErrors() const { return errors_; }
    bool ranDry() const { return ranDry_; }
    bool planUsedExactly() const { return plan_.empty() && errors_.isEmpty() && !ranDry_; }

    QAction* choose(QMenu& menu, const QPoint& globalPos) override;

private:
    std::deque<int> plan_;  // -1 dismisses
    QList<Popup> popups_;
    QStringList errors_;
    bool ranDry_ = false;
};

// Installs a fresh ScriptedPopupChooser for the life of the object.
class ScopedScriptedPopupChooser
{
public:
    ScopedScriptedPopupChooser();
    ~ScopedScriptedPopupChooser();
    ScopedScriptedPopupChooser(const ScopedScriptedPopupChooser&) = delete;
    ScopedScriptedPopupChooser& operator=(const ScopedScriptedPopupChooser&) = delete;

    ScriptedPopupChooser* operator->() const { return scripted_; }
    ScriptedPopupChooser& get() const { return *scripted_; }

private:
    ScriptedPopupChooser* scripted_;
    std::unique_ptr<PopupChooser> previous_;
};

}  // namespace zav
