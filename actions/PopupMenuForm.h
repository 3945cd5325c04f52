#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QMenu;

namespace zav {

// A grid's context menu as a form that is never shown: its menu mnuMenu
// holds the items mnushortcut(0..n-1), "-" captions being separators.
// Choosing an item leaves its index as text in Tag; the menu pops up through
// the popup chooser (frmZAVPopupActions.h), so tests script it.
class PopupMenuForm : public QWidget
{
    Q_OBJECT

public:
    QMenu* mnuMenu() const { return mnuMenu_; }
    QAction* mnushortcut(int index) const;
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Empties Tag, pops the menu up and returns Tag: the chosen item's
    // index, "" when the menu was dismissed. A hidden, disabled or separator
    // item is never taken.
    QString popUp(const QPoint& globalPos);

protected:
    PopupMenuForm(const QString& formName, const QStringList& captions);

private:
    QMenu* mnuMenu_ = nullptr;
    QList<QAction*> mnushortcut_;
    QString tag_;
};

}  // namespace zav
