#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;

namespace zav {

// The context menus of the objectives and meetings grids: forms that are
// never shown, frmZAVPopupObjectives ("New Objective", "-", "Edit
// Objective") and frmZAVPopupReview ("New Meeting", "-", "Edit Meeting"),
// each with its menu mnuMenu and items mnushortcut(0..2). Choosing an item
// leaves its index as text in Tag.
class ReviewPopupForm final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kNew = 0;
    static constexpr int kEdit = 2;
    static constexpr int kItemCount = 3;

    static ReviewPopupForm& objectives();
    static ReviewPopupForm& meetings();

    QMenu* mnuMenu() const { return mnuMenu_; }
    QAction* mnushortcut(int index) const;
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Empties Tag, pops the menu up through the popup chooser and returns
    // Tag ("" when dismissed or a disabled item).
    QString popUp(const QPoint& globalPos);

private:
    ReviewPopupForm(const QString& formName, const QString& item);

    QMenu* mnuMenu_ = nullptr;
    QList<QAction*> mnushortcut_;
    QString tag_;
};

}  // namespace zav
