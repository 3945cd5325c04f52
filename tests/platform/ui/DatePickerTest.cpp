#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DatePicker.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLocale>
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
    EXPECT_TRUE(picker.dateEdit()->calendarPopup());

    picker.setDate(QDate(2030, 2, 28));
    EXPECT_TRUE(picker.isChecked());
    EXPECT_EQ(picker.date(), QDate(2030, 2, 28));
    EXPECT_TRUE(picker.dateEdit()->isEnabled());

    picker.setDate(QDate());
    EXPECT_FALSE(picker.isChecked());
    EXPECT_FALSE(picker.date().isValid());
    EXPECT_FALSE(picker.dateEdit()->isEnabled());

    // The user ticks the box: the date shown before becomes the value.
    QCheckBox* box = picker.checkBox();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(picker.date(), QDate(2030, 2, 28));

    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).at(0).toDate(), QDate(2030, 2, 28));
    EXPECT_FALSE(changed.at(1).at(0).toDate().isValid());
    EXPECT_EQ(changed.at(2).at(0).toDate(), QDate(2030, 2, 28));

    // Old dates are kept as they are.
    picker.setDate(QDate(1700, 1, 1));
    EXPECT_EQ(picker.date(), QDate(1700, 1, 1));
}

TEST(DatePicker, RequiredPickerAlwaysHasADate)
{
    DatePicker picker(QStringLiteral("dtpDate"));
    EXPECT_FALSE(picker.isOptional());
    EXPECT_EQ(picker.checkBox(), nullptr);
    EXPECT_EQ(picker.date(), zav::sys::today());
    picker.setDate(QDate(1999, 12, 31));
    picker.setDate(QDate());
    EXPECT_TRUE(picker.isChecked());
    EXPECT_EQ(picker.date(), QDate(1999, 12, 31));
}

}  // namespace
