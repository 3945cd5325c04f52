/*
 * Checks how the date picker takes a date from code, from typed keys and from the calendar, and
 * what it does with text that is no date. The first two tests use a bare picker, one optional and
 * one required. The others share a fixture that sets a British default locale, puts the picker
 * between two line edits and starts it at 10 January 2027, so Tab can carry the focus in and out.
 * Refusals land in a scripted prompt, whose list of boxes the tests read and must empty before
 * counting afresh.
 */
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ScriptedPrompt.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zav::ui;

namespace {

TEST(DatePicker, OptionalPickerUncheckedMeansNoDate)
{
    DatePicker picker(QStringLiteral("dtpDueDate"), nullptr, true);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QSignalSpy changed(&picker, &DatePicker::dateChanged);

    EXPECT_TRUE(picker.isOptional());
    EXPECT_FALSE(picker.isChecked());
    EXPECT_FALSE(picker.date().isValid());
    EXPECT_EQ(picker.dateEdit()->displayFormat(), zav::sys::shortDateFormat());

    picker.setDate(QDate(2030, 2, 28));
    EXPECT_TRUE(picker.isChecked());
    EXPECT_EQ(picker.date(), QDate(2030, 2, 28));
    EXPECT_TRUE(picker.dateEdit()->isEnabled());

    // In an optional picker an invalid date unticks the box and disables the edit. The edit still
    // holds 28 February 2030, which the click below brings back.
    picker.setDate(QDate());
    EXPECT_FALSE(picker.isChecked());
    EXPECT_FALSE(picker.date().isValid());
    EXPECT_FALSE(picker.dateEdit()->isEnabled());

    // The user ticks the box: the date shown before becomes the value.
    QCheckBox* box = picker.checkBox();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(picker.date(), QDate(2030, 2, 28));

    // Set, cleared, ticked again: one signal for each step. The count is asserted because the at()
    // calls below need three entries.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).at(0).toDate(), QDate(2030, 2, 28));
    EXPECT_FALSE(changed.at(1).at(0).toDate().isValid());
    EXPECT_EQ(changed.at(2).at(0).toDate(), QDate(2030, 2, 28));

    // Old dates are kept as they are.
    picker.setDate(QDate(1700, 1, 1));
    // 1 January 1700 lies before 14 September 1752, the default minimum of Qt's own QDateEdit, so
    // a picker held to that range would fail here.
    EXPECT_EQ(picker.date(), QDate(1700, 1, 1));
}

TEST(DatePicker, RequiredPickerAlwaysHasADate)
{
    DatePicker picker(QStringLiteral("dtpDate"));
    EXPECT_FALSE(picker.isOptional());
    EXPECT_EQ(picker.checkBox(), nullptr);
    EXPECT_EQ(picker.date(), zav::sys::today());
    picker.setDate(QDate(1999, 12, 31));
    // With no box to untick, an invalid date has no meaning here and is ignored, so the last day
    // of 1999 stays.
    picker.setDate(QDate());
    EXPECT_TRUE(picker.isChecked());
    EXPECT_EQ(picker.date(), QDate(1999, 12, 31));
}

// A date box in a window with a field after it, typed into as a user types:
// the focus comes by Tab, so the whole text is selected, and leaves by Tab.
class TypedDate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old default is saved before the British locale replaces it, and TearDown puts it
        // back so other tests are not affected. The picker is built only after the change.
        previous_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        auto* layout = new QVBoxLayout(&window_);
        // The three are created in the order Tab must follow, since Qt adds new children to the
        // end of the focus chain.
        before_ = new QLineEdit(&window_);
        picker_ = new DatePicker(QStringLiteral("dtpRaisedOn"), &window_);
        after_ = new QLineEdit(&window_);
        layout->addWidget(before_);
        layout->addWidget(picker_);
        layout->addWidget(after_);
        picker_->setDate(QDate(2027, 1, 10));
        window_.show();
        // Focus needs an active window. A failed assertion in SetUp also keeps the test body from
        // running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        before_->setFocus();
    }
    void TearDown() override { QLocale::setDefault(previous_); }

    // The picker hands its focus to another widget, and typed keys must be sent to that one.
    QWidget* box() const { return picker_->focusProxy(); }
    void tabIn() { QTest::keyClick(before_, Qt::Key_Tab); }
    void tabOut() { QTest::keyClick(box(), Qt::Key_Tab); }
    // A click on the first character of the text: the day.
    void clickDay() { QTest::mouseClick(box(), Qt::LeftButton, {}, QPoint(7, box()->height() / 2)); }

    // Declared before window_, so it is destroyed after it and is still there while the widgets
    // are torn down.
    ScopedScriptedPrompt prompt_;
    QLocale previous_;
    QWidget window_;
    QLineEdit* before_ = nullptr;
    DatePicker* picker_ = nullptr;
    QLineEdit* after_ = nullptr;
};

TEST_F(TypedDate, WhatIsTypedOverTheWholeTextIsTheDate)
{
    // Fields run day, month, year. 05032027 has its full two, two and four digits, so it is
    // complete even without separators. 5/3/2027 and 01/12/27 leave a field short and are only
    // settled on leaving, when 27 becomes 2027.
    const struct
    {
        const char* typed;
        QDate expected;
        bool whole;  // every field typed in full: the date counts before the box is left
    } cases[] = {
        {"05/03/2027", QDate(2027, 3, 5), true},
        {"05032027", QDate(2027, 3, 5), true},
        {"28/02/2026", QDate(2026, 2, 28), true},
        {"5/3/2027", QDate(2027, 3, 5), false},
        {"29/02/2028", QDate(2028, 2, 29), true},
        {"01/12/27", QDate(2027, 12, 1), false},
        {"31/12/1949", QDate(1949, 12, 31), true},
    };
    for (const auto& c : cases) {
        // Starting again from 10 January keeps a case from passing on the result of the one
        // before: the first two expect the same date.
        picker_->setDate(QDate(2027, 1, 10));
        before_->setFocus();
        tabIn();
        ASSERT_TRUE(box()->hasFocus());
        QTest::keyClicks(box(), QString::fromLatin1(c.typed));
        if (c.whole)
            EXPECT_EQ(picker_->date(), c.expected) << c.typed << " before leaving";
        tabOut();
        EXPECT_TRUE(after_->hasFocus()) << c.typed;
        EXPECT_EQ(picker_->date(), c.expected) << c.typed;
        // Leaving the box also rewrites the text in full, so 5/3/2027 shows as 05/03/2027.
        EXPECT_EQ(picker_->dateEdit()->text(), QLocale().toString(c.expected, QStringLiteral("dd/MM/yyyy")))
            << c.typed;
    }
    // Select all by hand, then type.
    picker_->dateEdit()->setFocus();
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box(), QStringLiteral("17/11/2030"));
    tabOut();
    EXPECT_EQ(picker_->date(), QDate(2030, 11, 17));
    // The message after << is built only when the check fails, and then the list has an entry for
    // at(0).
    EXPECT_TRUE(prompt_->boxes().isEmpty()) << prompt_->boxes().at(0).text.toStdString();
}

TEST_F(TypedDate, AnImpossibleDateIsRefusedAndTheDateKept)
{
    // 31 February, day 0 and month 13 do not exist; 05/03/202 has only three digits of a year and
    // 12/0 stops inside the month.
    for (const char* typed : {"31/02/2026", "00/03/2027", "05/13/2027", "05/03/202", "12/0"}) {
        picker_->setDate(QDate(2027, 1, 10));
        before_->setFocus();
        tabIn();
        QTest::keyClicks(box(), QString::fromLatin1(typed));
        tabOut();
        EXPECT_EQ(picker_->date(), QDate(2027, 1, 10)) << typed;
        EXPECT_EQ(picker_->dateEdit()->text(), QStringLiteral("10/01/2027")) << typed;
        // One refusal must bring exactly one box. The assertion also guards the at(0) calls below.
        ASSERT_EQ(prompt_->boxes().size(), 1) << typed;
        EXPECT_TRUE(prompt_->boxes().at(0).text.contains(QStringLiteral("is not a date"))) << typed;
        EXPECT_TRUE(prompt_->boxes().at(0).text.contains(QStringLiteral("10/01/2027"))) << typed;
        // Without this the next case, and the Enter check after the loop, would count old boxes
        // too.
        prompt_->clear();
    }
    // Enter judges too, and keeps the focus in the box.
    before_->setFocus();
    tabIn();
    QTest::keyClicks(box(), QStringLiteral("30/02/2027"));
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(picker_->date(), QDate(2027, 1, 10));
    EXPECT_EQ(prompt_->boxes().size(), 1);
    EXPECT_TRUE(box()->hasFocus());
}

TEST_F(TypedDate, AClickOnAFieldTakesTheWholeField)
{
    // Unlike Tab, the click selects only the day, so 05 replaces the 10 and January 2027 stays.
    clickDay();
    QTest::keyClicks(box(), QStringLiteral("05"));
    tabOut();
    EXPECT_EQ(picker_->date(), QDate(2027, 1, 5));

    // Up and Down step the field under the cursor.
    clickDay();
    QTest::keyClick(box(), Qt::Key_Up);
    EXPECT_EQ(picker_->date(), QDate(2027, 1, 6));
    // Two digits fill the day, so the cursor moves on to the month. Down then steps January back
    // to December and takes the year with it: 28/01/2027 becomes 28/12/2026.
    QTest::keyClicks(box(), QStringLiteral("28"));
    QTest::keyClick(box(), Qt::Key_Down);
    EXPECT_EQ(picker_->date(), QDate(2026, 12, 28));
}

TEST_F(TypedDate, TheCalendarSetsTheDate)
{
    DateEdit* edit = picker_->dateEdit();
    auto* open = edit->findChild<QAction*>(QStringLiteral("calendarAction"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    QCalendarWidget* calendar = edit->calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2027, 1, 10));
    // The key goes to the calendar's inner focus widget if there is one, else to the calendar
    // itself. Right moves from the 10th to the 11th, and Return takes that day and closes the
    // calendar.
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Right);
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(picker_->date(), QDate(2027, 1, 11));
}

}  // namespace
