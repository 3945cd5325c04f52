#pragma once

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <memory>

class QAction;
class QMenu;

namespace zav::ui {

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

// A grid's context menu as a form that is never shown: its menu mnuMenu holds
// the items mnushortcut(0..n-1) ("-" makes a separator). Choosing an item
// leaves its index as text in Tag; the grid's handler enables the items,
// pops the menu up, reads Tag and empties it. A register may name its own
// form by deriving from it.
class PopupMenuForm : public QWidget
{
    Q_OBJECT

public:
    PopupMenuForm(const QString& formName, const QStringList& captions);

    QMenu* mnuMenu() const { return mnuMenu_; }
    QAction* mnushortcut(int index) const;
    int itemCount() const { return int(mnushortcut_.size()); }
    // A sub-menu item of item `parentIndex`, chosen as Tag `index` (from
    // 100 on, as the menu arrays number them); subItem finds it again.
    QAction* addSubItem(int parentIndex, int index, const QString& caption);
    QAction* subItem(int index) const { return subItems_.value(index); }
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Empties Tag, pops the menu up through the popup chooser and returns
    // Tag ("" when dismissed or a disabled, hidden or separator item).
    QString popUp(const QPoint& globalPos);
    // Every item enabled and shown again.
    void restoreItems();

private:
    QMenu* mnuMenu_ = nullptr;
    QList<QAction*> mnushortcut_;
    QMap<int, QAction*> subItems_;
    QString tag_;
};

// A menu form kept for the whole program: made on first use, and made again
// should anything have deleted it (tests close every window between cases).
template <class Form, class Make>
Form& KeptPopupForm(QPointer<Form>& slot, Make make)
{
    if (!slot) {
        slot = make();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, slot.data(), &QObject::deleteLater);
    }
    return *slot;
}

// A chooser for tests: records what each popped menu offered and answers
// from a plan of item indexes (a sub-menu item by its own index, 100 on; a
// step naming an item with a sub-menu opens it, and the next step chooses
// in it). A step that names a hidden, disabled or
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

}  // namespace zav::ui
