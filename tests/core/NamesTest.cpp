/*
 * Pins down the conversions between stored numbers and shown names for access levels, priorities,
 * risks and modules, and between periods and their units. The level maps work both ways through
 * one function: a name gives its number as text, a number gives its name, and a name wins when
 * both are given. The period functions also work both ways, with the incoming count choosing the
 * direction and the results written back into the arguments. Most tests run a table of cases, so a
 * new rule is usually one more row.
 */
#include "core/Names.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include <set>
#include <stdexcept>

namespace {

using std::nullopt;

// Unknown input does not fail but falls back. For access and priority the fallback is the lowest
// entry: number 9 gives "User" and the name "Urgent" gives "0". For risk it is entry 1, so an
// unknown name gives "1" and the number -1 gives "Minor". Names are matched with their case, so
// "administrator" counts as unknown.
TEST(LevelMaps, NamesAndNumbers)
{
    // An absent name and an empty one differ: nullopt lets the number decide, while an empty
    // QString is a name that matches nothing and gives "0" even beside the number 2. For
    // MapRiskLevel the first argument picks the scale, where 0 means risk and both 1 and -1 mean
    // opportunity. A name from the other scale is unknown, so "Catastrophic" as an opportunity
    // gives "1".
    const struct
    {
        const char* what;
        QString result;
        QString expected;
    } cases[] = {
        {"access by name", zav::MapAccessLevel(QStringLiteral("Administrator")), QStringLiteral("2")},
        {"access by name, other case", zav::MapAccessLevel(QStringLiteral("administrator")), QStringLiteral("0")},
        {"access by name ZAV Officer", zav::MapAccessLevel(QStringLiteral("ZAV Officer")), QStringLiteral("1")},
        {"access by number", zav::MapAccessLevel(nullopt, 2), QStringLiteral("Administrator")},
        {"access by number 1", zav::MapAccessLevel(nullopt, 1), QStringLiteral("ZAV Officer")},
        {"access by unknown number", zav::MapAccessLevel(nullopt, 9), QStringLiteral("User")},
        {"access by nothing", zav::MapAccessLevel(), QString()},
        {"access, name wins", zav::MapAccessLevel(QStringLiteral("User"), 2), QStringLiteral("0")},
        {"access, empty name", zav::MapAccessLevel(QString(), 2), QStringLiteral("0")},
        {"priority by name", zav::MapPriority(QStringLiteral("Critical")), QStringLiteral("3")},
        {"priority by name Medium", zav::MapPriority(QStringLiteral("Medium")), QStringLiteral("1")},
        {"priority by unknown number", zav::MapPriority(nullopt, 7), QStringLiteral("Low")},
        {"priority by number", zav::MapPriority(nullopt, 2), QStringLiteral("High")},
        {"priority by unknown name", zav::MapPriority(QStringLiteral("Urgent")), QStringLiteral("0")},
        {"priority by nothing", zav::MapPriority(), QString()},
        {"risk by name", zav::MapRiskLevel(0, QStringLiteral("Catastrophic")), QStringLiteral("4")},
        {"risk name as opportunity", zav::MapRiskLevel(1, QStringLiteral("Catastrophic")), QStringLiteral("1")},
        {"opportunity by name", zav::MapRiskLevel(-1, QStringLiteral("Transformative")), QStringLiteral("4")},
        {"opportunity name as risk", zav::MapRiskLevel(0, QStringLiteral("Negligible")), QStringLiteral("1")},
        {"opportunity by number", zav::MapRiskLevel(1, nullopt, 2), QStringLiteral("Significant")},
        {"risk by number", zav::MapRiskLevel(0, nullopt, 0), QStringLiteral("Insignificant")},
        {"risk by number -1", zav::MapRiskLevel(0, nullopt, -1), QStringLiteral("Minor")},
        {"opportunity by number 5", zav::MapRiskLevel(1, nullopt, 5), QStringLiteral("Minimal")},
        {"risk, name wins", zav::MapRiskLevel(0, QStringLiteral("Major"), 0), QStringLiteral("3")},
        {"risk by nothing", zav::MapRiskLevel(0), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, c.expected);
    }
}

// Every name maps to its number and back.
TEST(LevelMaps, RoundTripOverTheTables)
{
    // The inner call turns the number into a name and the outer one turns that back. This holds
    // only inside the table: 9 would become "User" and return as "0".
    for (int n = 0; n <= 2; ++n)
        EXPECT_EQ(zav::MapAccessLevel(zav::MapAccessLevel(nullopt, n)), QString::number(n));
    for (int n = 0; n <= 3; ++n)
        EXPECT_EQ(zav::MapPriority(zav::MapPriority(nullopt, n)), QString::number(n));
    // Both scales are walked, since each has its own five names.
    for (const int opportunity : {0, 1}) {
        for (int n = 0; n <= 4; ++n)
            EXPECT_EQ(zav::MapRiskLevel(opportunity, zav::MapRiskLevel(opportunity, nullopt, n)), QString::number(n));
    }
}

TEST(Modules, NamesAndEnabledModules)
{
    const char* names[] = {"ISO Standards Compliance",
                           "Roles & Responsibilities",
                           "Leadership & Commitment",
                           "Risk & Opportunity",
                           "NCRs & Improvement",
                           "Audit, Inspection & Readiness",
                           "Accidents, Incidents & Hazards",
                           "Customer Focus",
                           "Corrective Actions",
                           "IMTE",
                           "Competence & Awareness",
                           "External Providers",
                           "Documented Information"};
    // The position in the array is the module number, so the order above must not change.
    for (int n = 0; n <= 12; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(zav::GetModuleName(n).has_value());
        EXPECT_EQ(*zav::GetModuleName(n), QString::fromLatin1(names[n]));
    }
    // Outside 0 to 12 there is no value at all, unlike the level maps, which fall back to a name.
    for (const int n : {13, -1, 100})
        EXPECT_FALSE(zav::GetModuleName(n).has_value()) << n;

    // The list has a separator at both ends, so a search for ";2;" cannot hit the 2 inside "12".
    EXPECT_EQ(zav::EnabledZAVTabs, QStringLiteral(";0;2;3;4;5;6;8;9;12;"));
    const std::set<int> enabled = {0, 2, 3, 4, 5, 6, 8, 9, 12};
    // The range runs one past the table on either side, so -1 and 13 must count as disabled.
    for (int n = -1; n <= 13; ++n)
        EXPECT_EQ(zav::IsModuleEnabled(n), enabled.count(n) == 1) << n;
}

// The order is not numeric: module 3 stands before module 2. Being enabled is not enough to be
// listed either, since 12 is enabled but absent here. As the row does not give the number away, it
// travels in Qt::UserRole and has to be read from there.
TEST(Modules, FillModuleTabListAddsTheGrantableModulesInOrder)
{
    QListWidget list;
    zav::FillModuleTabList(list);
    const struct
    {
        const char* name;
        int number;
    } expected[] = {{"ISO Standards Compliance", 0},
                    {"Risk & Opportunity", 3},
                    {"Leadership & Commitment", 2},
                    {"NCRs & Improvement", 4},
                    {"Audit, Inspection & Readiness", 5},
                    {"Accidents, Incidents & Hazards", 6},
                    {"Corrective Actions", 8},
                    {"IMTE", 9}};
    ASSERT_EQ(list.count(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.item(i)->text(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(list.item(i)->data(Qt::UserRole).toInt(), expected[i].number);
    }
    // A second fill appends and does not clear, so 8 rows become 16 and row 8 starts the list
    // over.
    zav::FillModuleTabList(list);
    ASSERT_EQ(list.count(), 16);
    EXPECT_EQ(list.item(8)->text(), QStringLiteral("ISO Standards Compliance"));
    EXPECT_EQ(list.item(15)->data(Qt::UserRole).toInt(), 9);
}

// A positive count of weeks is put into the largest unit that divides it exactly, with 52 weeks to
// a year and 4 to a month. 208 divides by both and becomes 4 years; 56 is no multiple of 52 and
// becomes 14 months; 6 fits neither and stays 6 weeks.
TEST(Periods, WeeksToNumberAndUnit)
{
    const struct
    {
        int weeks;
        QString number;
        QString unit;
    } cases[] = {
        {52, QStringLiteral("1"), QStringLiteral("Years")},   {4, QStringLiteral("1"), QStringLiteral("Months")},
        {6, QStringLiteral("6"), QStringLiteral("Weeks")},    {208, QStringLiteral("4"), QStringLiteral("Years")},
        {104, QStringLiteral("2"), QStringLiteral("Years")},  {56, QStringLiteral("14"), QStringLiteral("Months")},
        {1, QStringLiteral("1"), QStringLiteral("Weeks")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weeks);
        int weeks = c.weeks;
        // Both texts start with a leftover so that a result which was not written would show.
        QString number = QStringLiteral("old");
        QString unit = QStringLiteral("old");
        zav::ConvertWeeksPeriod(weeks, number, unit);
        EXPECT_EQ(weeks, c.weeks);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(unit, c.unit);
    }
}

TEST(Periods, NumberAndUnitToWeeks)
{
    const struct
    {
        int start;
        QString number;
        QString unit;
        int weeks;
    } cases[] = {
        {-1, QStringLiteral("3"), QStringLiteral("Months"), 12},
        {-1, QStringLiteral("2"), QStringLiteral("Fortnights"), 2},
        {-1, QStringLiteral("1.5"), QStringLiteral("Years"), 78},
        {-1, QString(), QStringLiteral("Years"), 0},
        {-1, QStringLiteral("abc"), QStringLiteral("Years"), 0},
        {0, QStringLiteral("2"), QStringLiteral("Years"), 104},
        {-1, QStringLiteral("2"), QStringLiteral("years"), 2},
        {-1, QStringLiteral(" 3 weeks"), QStringLiteral("Weeks"), 3},
        {-1, QStringLiteral("0.5"), QStringLiteral("Weeks"), 0},
        {-1, QStringLiteral("1.5"), QStringLiteral("Weeks"), 2},
        {-1, QStringLiteral("2.5"), QStringLiteral("Weeks"), 2},
        {-1, QStringLiteral("1,5"), QStringLiteral("Months"), 4},
        {-1, QStringLiteral("1e1"), QStringLiteral("Weeks"), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number.toStdString() + " " + c.unit.toStdString());
        int weeks = c.start;
        QString number = c.number;
        QString unit = c.unit;
        zav::ConvertWeeksPeriod(weeks, number, unit);
        EXPECT_EQ(weeks, c.weeks);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(unit, c.unit);
    }
}

// Days use 365 to a year, 30 to a month and 7 to a week, again with the largest exact unit first:
// 420 is 14 months although it is also 60 weeks. Unlike weeks, a count of 0 is a real period here
// and gives "0" with no unit; only -1 is used below to ask for days.
TEST(Periods, DaysBothWays)
{
    const struct
    {
        int days;
        QString number;
        QString unit;
    } toUnits[] = {
        {0, QStringLiteral("0"), QString()},
        {365, QStringLiteral("1"), QStringLiteral("Years")},
        {730, QStringLiteral("2"), QStringLiteral("Years")},
        {60, QStringLiteral("2"), QStringLiteral("Months")},
        {420, QStringLiteral("14"), QStringLiteral("Months")},
        {210, QStringLiteral("7"), QStringLiteral("Months")},
        {21, QStringLiteral("3"), QStringLiteral("Weeks")},
        {14, QStringLiteral("2"), QStringLiteral("Weeks")},
        {10, QStringLiteral("10"), QStringLiteral("Days")},
        {1, QStringLiteral("1"), QStringLiteral("Days")},
    };
    for (const auto& c : toUnits) {
        SCOPED_TRACE(c.days);
        int days = c.days;
        // A valid period is left in the texts, so the case of 0 days shows that the count decides
        // and the old unit is wiped.
        QString number = QStringLiteral("5");
        QString unit = QStringLiteral("Years");
        zav::ConvertDaysPeriod(days, number, unit);
        EXPECT_EQ(days, c.days);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(unit, c.unit);
    }

    // Rounding comes after the multiplication: 1.5 months is 45 days, and 2.5 days becomes 2 while
    // 3.5 becomes 4. A negative number keeps its sign, and an unknown unit counts as days.
    const struct
    {
        QString number;
        QString unit;
        int days;
    } toDays[] = {
        {QStringLiteral("2"), QStringLiteral("Weeks"), 14},   {QStringLiteral("3"), QStringLiteral("Days"), 3},
        {QStringLiteral("2.5"), QStringLiteral("Days"), 2},   {QStringLiteral("3.5"), QStringLiteral("Days"), 4},
        {QStringLiteral("2"), QStringLiteral("Years"), 730},  {QStringLiteral("1.5"), QStringLiteral("Months"), 45},
        {QStringLiteral("4"), QStringLiteral("Hours"), 4},    {QString(), QStringLiteral("Weeks"), 0},
        {QStringLiteral("-2"), QStringLiteral("Weeks"), -14},
    };
    for (const auto& c : toDays) {
        SCOPED_TRACE(c.number.toStdString() + " " + c.unit.toStdString());
        int days = -1;
        QString number = c.number;
        QString unit = c.unit;
        zav::ConvertDaysPeriod(days, number, unit);
        EXPECT_EQ(days, c.days);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(unit, c.unit);
    }
}

TEST(Periods, CountThatDoesNotFitIsAnError)
{
    int weeks = -1;
    QString number = QStringLiteral("1e12");
    QString unit = QStringLiteral("Years");
    EXPECT_THROW(zav::ConvertWeeksPeriod(weeks, number, unit), std::overflow_error);
    EXPECT_EQ(weeks, -1);
    int days = -1;
    number = QStringLiteral("99999999");
    EXPECT_THROW(zav::ConvertDaysPeriod(days, number, unit), std::overflow_error);
    EXPECT_EQ(days, -1);
}

}  // namespace
