#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QMenu;

namespace zav {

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
    QString tag_;
};

}  // namespace zav
