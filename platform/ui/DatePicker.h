#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;

namespace zav::ui {

class DateEdit;

// A date field with a calendar pop-up in the program's short-date format
// (typing as DateEdit describes). A
// picker that may be empty carries a check box: unchecked means no date, and
// the date field is greyed. A new optional picker starts unchecked; a required
// one starts at today.
class DatePicker : public QWidget
{
    Q_OBJECT

public:
    explicit DatePicker(const QString& objectName = QString(), QWidget* parent = nullptr, bool optional = false);

    bool isOptional() const { return checkBox_ != nullptr; }

    // The date; an invalid QDate when the box is unchecked.
    QDate date() const;
    // An invalid date unchecks an optional picker (keeping the shown date) and
    // is ignored by a required one; a valid date checks the box.
    void setDate(const QDate& date);

    bool isChecked() const;  // always true for a required picker
    void setChecked(bool checked);

    DateEdit* dateEdit() const { return edit_; }
    QCheckBox* checkBox() const { return checkBox_; }  // nullptr for a required picker

signals:
    // The value of date() changed, by the user or the program.
    void dateChanged(const QDate& date);

private:
    void updateEnabled();
    void report();

    QCheckBox* checkBox_ = nullptr;
    DateEdit* edit_ = nullptr;
    QDate reported_;
};

}  // namespace zav::ui
