#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QFrame;

namespace zav::ui {

// The typing field of a date box. What is typed is what is stored: typing
// over a selection replaces it as typed, a click on the day, month or year
// selects that field so that typing replaces it, separators may be typed or
// skipped, and a two-digit year means 1950-2049. The typed text becomes the
// date as soon as it is a whole, real date; when the user leaves the field or
// presses Enter with text that is no date ("31/02/2026"), a message says so
// and the date kept before is shown again. Up and Down step the field under
// the cursor; the calendar button beside the text opens a calendar.
class DateEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget* parent = nullptr);

    QDate date() const { return date_; }
    // Shows the date; an invalid date is ignored.
    void setDate(const QDate& date);

    // The short-date format the text is shown in, day and month always with
    // two digits so that every field keeps its place.
    QString displayFormat() const { return format_; }

    // Judges the typed text now: a real date is taken, anything else refused
    // with a message and the date before shown again. False when refused.
    bool commit();

    // Opens the calendar below the field.
    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Field
    {
        QChar kind;  // 'd', 'M' or 'y'
        int start = 0;
        int length = 0;
    };

    QDate typedDate() const;
    int fieldAt(int position) const;
    void selectField(int index);
    void step(int amount);
    void take(const QDate& date);

    QString format_;
    QList<Field> fields_;  // empty when the format has month names: text is read freely
    QDate date_;
    QDate kept_;  // the date before the typing, put back when the typed text is no date
    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};

}  // namespace zav::ui
