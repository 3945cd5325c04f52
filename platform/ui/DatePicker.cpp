/*
 * Joins a date field and, in an optional picker, a check box into one value. Changes from either
 * child run through report(), which compares date() with the last value told and emits dateChanged
 * only on a difference. The field keeps its own date while the box is unchecked, so checking it
 * again brings that date back.
 */
#include "platform/ui/DatePicker.h"

#include "platform/sys/Clock.h"
#include "platform/ui/DateEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace zav::ui {

DatePicker::DatePicker(const QString& objectName, QWidget* parent, bool optional) : QWidget(parent)
{
    setObjectName(objectName);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    if (optional) {
        checkBox_ = new QCheckBox(this);
        checkBox_->setObjectName(QStringLiteral("check"));
        layout->addWidget(checkBox_);
    }
    edit_ = new DateEdit(this);
    edit_->setObjectName(QStringLiteral("date"));
    edit_->setDate(sys::today());
    layout->addWidget(edit_, 1);
    setFocusProxy(edit_);

    if (checkBox_) {
        connect(checkBox_, &QCheckBox::toggled, this, [this] {
            updateEnabled();
            report();
        });
    }
    connect(edit_, &DateEdit::dateChanged, this, &DatePicker::report);
    updateEnabled();
    // The starting value counts as told already, so the first signal marks a real departure from
    // it.
    reported_ = date();
}

QDate DatePicker::date() const
{
    return isChecked() ? edit_->date() : QDate();
}

void DatePicker::setDate(const QDate& date)
{
    if (!date.isValid()) {
        if (checkBox_)
            checkBox_->setChecked(false);
        return;
    }
    // The field is filled before the box is checked. The other way round, an unchecked picker
    // would announce its old date first and the new one after it.
    edit_->setDate(date);
    if (checkBox_)
        checkBox_->setChecked(true);
    report();
}

bool DatePicker::isChecked() const
{
    return !checkBox_ || checkBox_->isChecked();
}

void DatePicker::setChecked(bool checked)
{
    if (checkBox_)
        checkBox_->setChecked(checked);
}

void DatePicker::updateEnabled()
{
    edit_->setEnabled(isChecked());
}

void DatePicker::report()
{
    const QDate now = date();
    if (now == reported_)
        return;
    reported_ = now;
    emit dateChanged(now);
}

}  // namespace zav::ui
