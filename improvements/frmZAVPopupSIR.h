#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;

namespace zav {

// The register grid's context menu: a form that is never shown, whose menu
// mnuMenu holds mnushortcut(0..6): 0 "New Improvement Request", 2 "Edit
// Improvement Request", 4 "Send All Requests", 6 "New Corrective Action",
// separators between. Choosing an item leaves its index as text in Tag.
class frmZAVPopupSIR final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kNew = 0;
    static constexpr int kEdit = 2;
    static constexpr int kSendAll = 4;
    static constexpr int kNewAction = 6;
    static constexpr int kItemCount = 7;

    static frmZAVPopupSIR& instance();

    QMenu* mnuMenu() const { return mnuMenu_; }
    QAction* mnushortcut(int index) const;
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Empties Tag, pops the menu up through the popup chooser and returns
    // Tag ("" when dismissed or a disabled, hidden or separator item).
    QString popUp(const QPoint& globalPos);

private:
    frmZAVPopupSIR();

    QMenu* mnuMenu_ = nullptr;
    QList<QAction*> mnushortcut_;
    QString tag_;
};

}  // namespace zav
