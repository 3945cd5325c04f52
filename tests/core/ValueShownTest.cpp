// The one comparison of the value shown: a value and its other stored
// forms are the same value; anything a user could see as different is not.
#include "core/ValueShown.h"

#include "core/AccessRights.h"
#include "core/RowAsRead.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using zav::SameValueShown;
using zav::ShownAs;

namespace {

// One case of the table below: two values, the way they are shown, and whether they must count as
// the same. The loop compares both ways round, so a case needs listing once.
struct Pair
{
    QVariant a;
    QVariant b;
    ShownAs shown;
    bool same;
};

// Puts the type's name before the text, because a failing case is often about two types that print
// alike: a double 1.5 gives "double(1.5)", while the text gives "QString(1.5)".
QString describe(const QVariant& v)
{
    // A null type name is printed as "invalid". Both texts go into one arg call, so a "%1" or "%2"
    // inside the first is not filled in by the second.
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName() ? v.typeName() : "invalid"), v.toString());
}

TEST(ValueShownTest, AValueAndItsOtherStoredFormsAreTheSameValue)
{
    // Zero seconds on purpose: a text such as "2026-03-04 10:10", which has no seconds, then names
    // the same moment.
    const QDateTime tenPast(QDate(2026, 3, 4), QTime(10, 10, 0));
    // The third column can decide the answer by itself: -1 and 1 are the same as a Tick and
    // different AsItStands. The types matter too: the number 0 equals an empty value, but the text
    // "0" does not.
    const Pair pairs[] = {
        // ticks
        {true, 1, ShownAs::AsItStands, true},
        {true, -1, ShownAs::AsItStands, true},
        {QStringLiteral("True"), -1, ShownAs::AsItStands, true},
        {QStringLiteral("True"), 1, ShownAs::AsItStands, true},
        {QStringLiteral("False"), 0, ShownAs::AsItStands, true},
        {QStringLiteral("false"), QVariant(), ShownAs::AsItStands, true},
        {false, QVariant(), ShownAs::AsItStands, true},
        {-1, 1, ShownAs::Tick, true},
        {QStringLiteral("-1"), 1, ShownAs::Tick, true},
        {0, QVariant(), ShownAs::Tick, true},
        {QStringLiteral("True"), 0, ShownAs::AsItStands, false},
        {false, -1, ShownAs::AsItStands, false},
        {1, 0, ShownAs::Tick, false},
        // -1 and 1 are different numbers unless shown as a tick (a level of
        // -1 is "none")
        {-1, 1, ShownAs::AsItStands, false},
        // numbers
        {QStringLiteral("1.50"), 1.5, ShownAs::AsItStands, true},
        {1.5, QStringLiteral(" 1.5 "), ShownAs::AsItStands, true},
        {qlonglong(7), 7.0, ShownAs::AsItStands, true},
        {QStringLiteral("7"), 7, ShownAs::AsItStands, true},
        {QStringLiteral("1.51"), 1.5, ShownAs::AsItStands, false},
        {QStringLiteral("7a"), 7, ShownAs::AsItStands, false},
        {0, QVariant(), ShownAs::AsItStands, true},
        {0, QStringLiteral(""), ShownAs::AsItStands, true},
        {0.0, QVariant(), ShownAs::AsItStands, true},
        {3, QVariant(), ShownAs::AsItStands, false},
        // texts: a box shows them without tabs and outer blanks; letter case
        // and inner blanks count; two texts are never read as numbers
        {QStringLiteral("Harbour "), QStringLiteral("Harbour"), ShownAs::AsItStands, true},
        {QStringLiteral(" Harbour\t"), QStringLiteral("Harbour"), ShownAs::AsItStands, true},
        {QStringLiteral("North\tSide"), QStringLiteral("North Side"), ShownAs::AsItStands, true},
        {QStringLiteral("   "), QVariant(), ShownAs::AsItStands, true},
        {QStringLiteral(""), QVariant(), ShownAs::AsItStands, true},
        {QStringLiteral("harbour"), QStringLiteral("Harbour"), ShownAs::AsItStands, false},
        {QStringLiteral("North  Side"), QStringLiteral("North Side"), ShownAs::AsItStands, false},
        {QStringLiteral("1.50"), QStringLiteral("1.5"), ShownAs::AsItStands, false},
        {QStringLiteral("01"), QStringLiteral("1"), ShownAs::AsItStands, false},
        {QStringLiteral("0"), QVariant(), ShownAs::AsItStands, false},
        {QStringLiteral("x"), QVariant(), ShownAs::AsItStands, false},
        // dates and date-times
        {QDate(2026, 3, 4), QStringLiteral("2026-03-04"), ShownAs::AsItStands, true},
        {QDate(2026, 3, 4), QDateTime(QDate(2026, 3, 4), QTime(0, 0)), ShownAs::AsItStands, true},
        {QDate(2026, 3, 4), QStringLiteral("2026-03-04 00:00:00"), ShownAs::AsItStands, true},
        {QStringLiteral("2026-03-04"), QStringLiteral("2026-03-04T00:00"), ShownAs::AsItStands, true},
        {tenPast, QStringLiteral("2026-03-04T10:10:00"), ShownAs::AsItStands, true},
        {tenPast, QStringLiteral("2026-03-04 10:10"), ShownAs::AsItStands, true},
        {QStringLiteral("2026-03-04 10:10:00.000"), QStringLiteral("2026-03-04T10:10"), ShownAs::AsItStands, true},
        {tenPast, QStringLiteral("2026-03-04 10:11:00"), ShownAs::AsItStands, false},
        {QDate(2026, 3, 4), QStringLiteral("2026-03-05"), ShownAs::AsItStands, false},
        {QDate(2026, 3, 4), tenPast, ShownAs::AsItStands, false},
        {QDate(2026, 3, 4), QStringLiteral("04/03/2026"), ShownAs::AsItStands, false},
        {QDate(2026, 3, 4), QVariant(), ShownAs::AsItStands, false},
    };
    for (const Pair& p : pairs) {
        // Built before the checks so that both directions report the same pair. It becomes a
        // std::string because googletest can stream that type readably.
        const std::string what = (describe(p.a) + QStringLiteral(" ~ ") + describe(p.b)).toStdString();
        EXPECT_EQ(SameValueShown(p.a, p.b, p.shown), p.same) << what;
        // The answer must not depend on which side holds the stored value. This catches a
        // conversion tried for the first argument and forgotten for the second.
        EXPECT_EQ(SameValueShown(p.b, p.a, p.shown), p.same) << what << " (turned round)";
    }
}

// The level checks name only the boxes a save changes: a box written back
// in another form of the value read is not one of them.
TEST(ValueShownTest, ABoxWrittenBackInAnotherFormIsNotChanged)
{
    // The row is filled by hand with values in stored forms: a trailing blank, -1 for a tick,
    // midnight written out, and an empty department.
    zav::RowAsRead read;
    read.row = {{QStringLiteral("RootCause"), QStringLiteral("Valve left open ")},
                {QStringLiteral("Cancelled"), -1},
                {QStringLiteral("Cost"), 1.5},
                {QStringLiteral("PlannedStart"), QStringLiteral("2026-03-04 00:00:00")},
                {QStringLiteral("DoneAt"), QStringLiteral("2026-03-04 10:10:00")},
                {QStringLiteral("fDepartmentID"), QVariant()},
                {QStringLiteral("Details"), QStringLiteral("Spill")}};
    // A key holds the box's name, a bar and the field's name. The part after the bar finds the
    // value read, and the part before it is what gets reported: "txtDetails|Details" is compared
    // with Details and named txtDetails.
    const QList<std::pair<QString, QVariant>> writes{
        {QStringLiteral("txtRootCause|RootCause"), QStringLiteral("Valve left open")},
        {QStringLiteral("chkCancelled|Cancelled"), true},
        {QStringLiteral("txtCost|Cost"), QStringLiteral("1.50")},
        {QStringLiteral("dtpPlanned|PlannedStart"), QDate(2026, 3, 4)},
        {QStringLiteral("dtpDone|DoneAt"), QDateTime(QDate(2026, 3, 4), QTime(10, 10))},
        {QStringLiteral("sscboDepartment|fDepartmentID"), 0},
        {QStringLiteral("txtDetails|Details"), QStringLiteral("Oil spill")},
    };
    // Six of the seven writes are other forms of what was read, such as 0 for the empty department
    // and "1.50" for 1.5. "Oil spill" against "Spill" is a real change, so its box alone is named.
    EXPECT_EQ(zav::ChangedBoxesAsRead(read, writes), QStringList{QStringLiteral("txtDetails")});
    // The same rule asked for a single field: false against the stored -1 is a tick taken out.
    EXPECT_TRUE(zav::ChangesFieldAsRead(read, QStringLiteral("Cancelled"), false));
    // Five minutes later than the stored 10:10:00 is a change; the next line gives the stored
    // minute with a "T" and no seconds, which is not.
    EXPECT_TRUE(zav::ChangesFieldAsRead(read, QStringLiteral("DoneAt"), QStringLiteral("2026-03-04T10:15")));
    EXPECT_FALSE(zav::ChangesFieldAsRead(read, QStringLiteral("DoneAt"), QStringLiteral("2026-03-04T10:10")));
}

}  // namespace
