/*
 * Edits a date in the system's short format, typed, stepped with the arrow keys or picked from a
 * pop-up calendar. Two dates are held: date_ follows whole, valid typing at once, while kept_ is
 * set by take() and is what commit() goes back to when the text is no date. Leaving the box,
 * pressing Enter, stepping and opening the calendar go through commit(). Accepted dates end in
 * take(), which sets both dates, rewrites the text and emits dateChanged if the date differs. A
 * format that is not purely numeric gets no mask and no fields.
 */
#include "platform/ui/DateEdit.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <QStyle>
#include <QVBoxLayout>

namespace zav::ui {

namespace {

// The short-date format with one-letter day and month widened to two, so that
// every field has a fixed place in the text.
QString paddedFormat(const QString& format)
{
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        // "d/M/yyyy" becomes "dd/MM/yyyy"; longer runs such as "MMM" and single letters of other
        // kinds pass unchanged.
        if ((c == QLatin1Char('d') || c == QLatin1Char('M')) && run == 1)
            out += QString(2, c);
        else
            out += format.mid(i, run);
        i += run;
    }
    return out;
}

// Fields of a numeric format ("dd", "MM", "yyyy" and literal separators);
// none when the format holds anything else (month names, quoted text).
template <typename Field>
QList<Field> numericFields(const QString& format)
{
    QList<Field> fields;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            // Two-digit years and day names fail here, and the whole format then counts as not
            // numeric. "dd/MM/yyyy" passes with fields at 0, 3 and 6, of lengths 2, 2 and 4.
            const bool fits = c == QLatin1Char('y') ? run == 4 : run == 2;
            if (!fits)
                return {};
            fields.append(Field{c, int(i), int(run)});
        } else if (c.isLetterOrNumber() || c == QLatin1Char('\'')) {
            return {};
        }
        i += run;
    }
    return fields.size() == 3 ? fields : QList<Field>();
}

// Gives one mask character per character of the format, so that the field positions hold for the
// text as well. Separators are escaped because some characters have a meaning of their own in a
// mask: "dd/MM/yyyy" becomes "99\/99\/9999".
QString maskOf(const QString& format)
{
    QString mask;
    for (const QChar c : format) {
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y'))
            mask += QLatin1Char('9');
        else
            mask += QLatin1Char('\\') + c;
    }
    return mask;
}

// The arrow the style draws on a drop-down list, so that the calendar
// button looks like the lists beside the box.
QIcon dropDownArrow(const QWidget& widget)
{
    const int side = widget.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &widget);
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QStyleOption option;
    option.initFrom(&widget);
    // The arrow takes the middle half of the picture: for a side of 16 it is 8 by 8, starting at
    // 4,4.
    option.rect = QRect(side / 4, side / 4, side / 2, side / 2);
    widget.style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, &widget);
    painter.end();
    return QIcon(picture);
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent), format_(paddedFormat(sys::shortDateFormat()))
{
    fields_ = numericFields<Field>(format_);
    if (!fields_.isEmpty())
        setInputMask(maskOf(format_));

    auto* open = new QAction(dropDownArrow(*this), tr("Calendar"), this);
    open->setObjectName(QStringLiteral("calendarAction"));
    addAction(open, QLineEdit::TrailingPosition);
    connect(open, &QAction::triggered, this, &DateEdit::showCalendar);

    // A whole, real date counts at once, so that what depends on it (a
    // Save button) follows the typing; anything else waits to be judged.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!fields_.isEmpty() && !hasAcceptableInput())
            return;  // a field is not typed in full yet ("05/03/20" on the way to 2027)
        const QDate typed = typedDate();
        if (typed.isValid() && typed != date_) {
            date_ = typed;
            emit dateChanged(date_);
        }
    });
}

void DateEdit::setDate(const QDate& date)
{
    // An invalid date is ignored, so this call cannot empty the box.
    if (date.isValid())
        take(date);
}

void DateEdit::take(const QDate& date)
{
    // Compared before date_ is overwritten. A date already announced while it was typed is
    // therefore not announced again when commit() takes it.
    const bool changed = date != date_;
    date_ = date;
    kept_ = date;
    setText(QLocale().toString(date_, format_));
    if (changed)
        emit dateChanged(date_);
}

QDate DateEdit::typedDate() const
{
    // displayText keeps the mask's blanks as spaces, whereas text() would drop them and shift the
    // fields away from their places.
    const QString text = displayText();
    if (fields_.isEmpty())
        return sys::dateFromIso(sys::fromShortDate(text));
    int day = 0, month = 0, year = 0;
    for (const Field& field : fields_) {
        // Trimming lets a field that is not full count: "5 " is day 5 and "27  " is a two-digit
        // year. A year of one or three digits, or 0000, gives no date.
        const QString part = text.mid(field.start, field.length).trimmed();
        bool ok = false;
        const int value = part.toInt(&ok);
        if (part.isEmpty() || !ok || value < 0)
            return {};
        if (field.kind == QLatin1Char('d')) {
            day = value;
        } else if (field.kind == QLatin1Char('M')) {
            month = value;
        } else if (part.size() == 2) {
            year = sys::expandTwoDigitYear(value);
        } else if (part.size() == 4 && value > 0) {
            year = value;
        } else {
            return {};
        }
    }
    return QDate(year, month, day);  // invalid when no such day exists
}

bool DateEdit::commit()
{
    const QString typed = displayText();
    const QDate date = typedDate();
    if (date.isValid()) {
        // Typing may already have moved date_, so the comparison is with kept_, which has to catch
        // up. The second test rewrites a valid date typed in short form, such as one with a
        // two-digit year.
        if (date != kept_ || typed != QLocale().toString(date, format_))
            take(date);
        return true;
    }
    // What was there before the typing comes back.
    const QString shown = kept_.isValid() ? QLocale().toString(kept_, format_) : QString();
    // The old date goes back before the message appears, so the box is not left with the bad text
    // while the message is open. If typing had moved date_, take() announces the return.
    if (kept_.isValid())
        take(kept_);
    // Nothing typed at all puts the date back without a word.
    if (!typed.contains(QRegularExpression(QStringLiteral("[0-9A-Za-z]"))))
        return true;
    msgBox(tr("\"%1\" is not a date; the date stays %2.").arg(typed.trimmed(), shown),
           Buttons::OKOnly, Icon::Exclamation);
    return false;
}

int DateEdit::fieldAt(int position) const
{
    for (int i = 0; i < fields_.size(); ++i) {
        // The end counts as inside: in "dd/MM/yyyy" positions 0 to 2 belong to the day and 3 to 5
        // to the month. A cursor just behind a field thus still finds it.
        if (position >= fields_[i].start && position <= fields_[i].start + fields_[i].length)
            return i;
    }
    return -1;
}

void DateEdit::selectField(int index)
{
    if (index >= 0 && index < fields_.size())
        setSelection(fields_[index].start, fields_[index].length);
}

void DateEdit::step(int amount)
{
    // The field is noted before commit(), because rewriting the text moves the cursor and drops
    // the selection.
    const int index = fieldAt(hasSelectedText() ? selectionStart() : cursorPosition());
    if (!commit())
        return;
    const QChar kind = index >= 0 ? fields_[index].kind : QLatin1Char('d');
    const QDate base = date_.isValid() ? date_ : sys::today();
    // QDate shortens the day where a month is too short, so one month after 31 January 2023 is 28
    // February. Without a known field the step is in days, and without a date it starts from
    // today.
    QDate next = kind == QLatin1Char('y')   ? base.addYears(amount)
                 : kind == QLatin1Char('M') ? base.addMonths(amount)
                                            : base.addDays(amount);
    if (next.isValid())
        take(next);
    selectField(index);
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys on the numeric pad carry KeypadModifier, which would otherwise fail the tests for
    // no modifier and for Alt.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier) {
        step(key == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    if (key == Qt::Key_F4 || (key == Qt::Key_Down && mods == Qt::AltModifier)) {
        showCalendar();
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Committing first completes a short entry, as QLineEdit withholds returnPressed while the
        // mask is not filled. After a rejected entry the key is used up here, so it does not reach
        // a dialog's default button.
        if (!commit()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A click on a field takes the whole field, so that typing replaces it.
    if (!hasSelectedText())
        selectField(fieldAt(cursorPosition()));
}

void DateEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A masked line edit puts the cursor at the start instead; typing must
    // replace the whole date, not overwrite it in part.
    const Qt::FocusReason reason = event->reason();
    // A click is left out, since mouseReleaseEvent then selects the single field under the cursor.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        selectAll();
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The message box and the calendar take the focus for a while only.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        commit();
}

void DateEdit::showCalendar()
{
    if (!isEnabled() || isReadOnly())
        return;
    // The result does not matter here: after a bad entry the calendar opens on the restored date.
    commit();
    if (!popup_) {
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(0, 0, 0, 0);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setObjectName(QStringLiteral("calendar"));
        calendar_->setMinimumDate(QDate(100, 1, 1));
        layout->addWidget(calendar_);
        const auto pick = [this](const QDate& date) {
            popup_->hide();
            take(date);
            setFocus(Qt::PopupFocusReason);
        };
        // Both signals may report the same choice; the second call finds the date unchanged and
        // emits no dateChanged.
        connect(calendar_, &QCalendarWidget::clicked, this, pick);
        connect(calendar_, &QCalendarWidget::activated, this, pick);
    }
    calendar_->setSelectedDate(date_.isValid() ? date_ : sys::today());
    popup_->adjustSize();
    QPoint at = mapToGlobal(rect().bottomLeft());
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        const QSize size = popup_->size();
        // A popup of height 200 below a box whose lower edge is at 1000 would pass a screen bottom
        // of 1079, so it goes above the box instead.
        if (at.y() + size.height() > room.bottom())
            at.setY(mapToGlobal(rect().topLeft()).y() - size.height());
        // The inner qMax keeps the upper bound from falling below the lower one when the popup is
        // wider than the screen.
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - size.width())));
    }
    popup_->move(at);
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

QSize DateEdit::sizeHint() const
{
    const QSize base = QLineEdit::sizeHint();
    // The sample date has two digits in both day and month, so that even one-letter fields would
    // be measured at full length.
    const int text = fontMetrics().horizontalAdvance(QLocale().toString(QDate(2000, 12, 28), format_) + QStringLiteral("  "));
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this) + 8;
    return {text + icon + 12, base.height()};
}

QSize DateEdit::minimumSizeHint() const
{
    // Equal to sizeHint, so that a layout does not squeeze the box until the date is cut off.
    return sizeHint();
}

}  // namespace zav::ui
