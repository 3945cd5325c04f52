#pragma once

#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

// A details dialog under test and its controls found by name; a control
// that is not there fails the test.
namespace zavtest {

template <typename Dialog>
class DialogDriver
{
protected:
    template <typename T>
    T* get(const char* name) const
    {
        T* widget = dialog->template findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    zav::ui::DataCombo* list(const char* name) const { return get<zav::ui::DataCombo>(name); }
    QLineEdit* line(const char* name) const { return get<QLineEdit>(name); }
    QPlainTextEdit* memo(const char* name) const { return get<QPlainTextEdit>(name); }
    zav::ui::DatePicker* picker(const char* name) const { return get<zav::ui::DatePicker>(name); }
    bool saveEnabled() const { return get<QPushButton>("cmdSave")->isEnabled(); }
    void save() const { get<QPushButton>("cmdSave")->click(); }

    // A row chosen by its text as the user chooses it.
    static void pick(QComboBox* combo, const QString& text)
    {
        const int row = combo->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    }

    std::unique_ptr<Dialog> dialog;
};

}  // namespace zavtest
