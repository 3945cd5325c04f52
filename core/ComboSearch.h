#pragma once

#include "platform/ui/DataCombo.h"

#include <QString>

#include <functional>

// Combos whose list follows what the user types into them.
namespace zav {

// The first row, from the top, whose cell in `column` begins with the text,
// without regard to case; -1 when none does or the text is empty.
int FirstRowBeginningWith(const ui::GridModel& rows, int column, const QString& text);

// A combo that takes typed text which moves its list: entering it selects
// its whole text; typing, with the list dropped down or not, makes the first
// row whose shown column begins with the typed text the list's current row;
// a row picked from the list, or leaving the combo with a text other than
// its current row's (or after typing moved that row), takes the current row,
// shows its text and runs the `chosen` handler.
class SearchCombo : public ui::DataCombo
{
    Q_OBJECT

public:
    SearchCombo(const QString& objectName, const QList<ui::GridColumn>& columns, const QString& displayColumn);
    ~SearchCombo() override;

    void onChosen(std::function<void()> chosen) { chosen_ = std::move(chosen); }
    // Takes the current row as leaving the combo does, for a command reached
    // while the combo still has the focus.
    void settle();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followClosed(const QString& text);
    void take();

    QWidget* popup_ = nullptr;
    std::function<void()> chosen_;
    bool moved_ = false;      // typing moved the current row since the last choice
    bool freshList_ = false;  // the list has dropped down and nothing is typed yet
    QList<QMetaObject::Connection> connections_;
};

}  // namespace zav
