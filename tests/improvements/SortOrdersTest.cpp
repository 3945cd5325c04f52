/*
 * Checks the builders that turn a clicked column index into the next sort text for the
 * improvements grid and the actions grid. Each builder compares the column's own text with the
 * order held in its global string and returns the new order without storing it; the caller assigns
 * it, as the click sequence at the end does. Two tables pin exact texts for chosen clicks, and a
 * sweep over the column indexes checks the toggling in general. Both globals are shared by the
 * whole process, so the fixture clears them around each test.
 */
#include "actionservice/ActionsGrid.h"
#include "improvements/ImprovementsGrid.h"

#include <gtest/gtest.h>

#include <set>

#include <limits>

namespace {

// Stands for the grid's own order. It is also what a builder returns for a column that does not
// sort, which resets the grid.
const QString kDefault = QStringLiteral("DEFAULT");

// Keeps the shared globals from leaking from one test into the next.
class SortOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Empty is not the same as "DEFAULT": from an empty order a first click gives descending.
        // Each test therefore sets its own starting order before it calls a builder.
        zav::gSIRSortOrder.clear();
        zav::gActionsSortOrder.clear();
    }
    void TearDown() override { SetUp(); }
};

// One click: the order stored before it, the column clicked and the text the builder must return.
struct Click
{
    QString current;
    int index;
    QString expected;
};

// A column sorts ascending only from "DEFAULT" or from its own descending text. Any other order
// gives descending, which is why clicking column 0 after ResponseDue yields "SIRReference DESC".
TEST_F(SortOrderTest, SIRClicks)
{
    // Orders are compared as exact text. "responsedue desc", "default" and the table-qualified
    // form ending in ASC are not recognised, so they count as another column's order and give
    // descending. Only a column's leading keys are turned: "DocCode, DocTitle" both gain DESC,
    // while the closing DateRaised key keeps its direction.
    const Click cases[] = {
        {kDefault, 17, QStringLiteral("ResponseDue")},
        {QStringLiteral("ResponseDue"), 17, QStringLiteral("ResponseDue DESC")},
        {QStringLiteral("ResponseDue DESC"), 17, QStringLiteral("ResponseDue")},
        {QStringLiteral("ResponseDue"), 0, QStringLiteral("SIRReference DESC")},
        {QStringLiteral("tblZAV_ImprovementsRegister.ResponseDue ASC"), 17, QStringLiteral("ResponseDue DESC")},
        {kDefault, 1, QStringLiteral("tblZAV_ImprovementsRegister.DateRaised")},
        {kDefault, 3, QStringLiteral("tblADI_Register.ADIReference, tblZAV_ImprovementsRegister.DateRaised")},
        {QStringLiteral("tblADI_Register.ADIReference, tblZAV_ImprovementsRegister.DateRaised"), 3,
         QStringLiteral("tblADI_Register.ADIReference DESC, tblZAV_ImprovementsRegister.DateRaised")},
        {kDefault, 11, QStringLiteral("ScopeName, tblZAV_ImprovementsRegister.DateRaised DESC")},
        {kDefault, 19, QStringLiteral("ClassificationName, tblZAV_ImprovementsRegister.DateRaised DESC")},
        {QStringLiteral("DocCode, DocTitle, tblZAV_ImprovementsRegister.DateRaised DESC"), 22,
         QStringLiteral("DocCode DESC, DocTitle DESC, tblZAV_ImprovementsRegister.DateRaised DESC")},
        {QStringLiteral("SIRReference"), 35, QStringLiteral("DepartmentName DESC, tblZAV_ImprovementsRegister.DateRaised DESC")},
        {QStringLiteral("responsedue desc"), 17, QStringLiteral("ResponseDue DESC")},
        {QStringLiteral("default"), 13, QStringLiteral("IssuedDate DESC")},
        {QString(), 13, QStringLiteral("IssuedDate DESC")},
        {kDefault, 9, kDefault},
        {kDefault, 2, kDefault},
        {QStringLiteral("ResponseDue"), 36, kDefault},
        {QStringLiteral("ResponseDue"), -1, kDefault},
    };
    for (const Click& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current.toStdString() << " / " << c.index);
        zav::gSIRSortOrder = c.current;
        EXPECT_EQ(zav::GetSIRSortOrder(c.index), c.expected);
        // The builder must leave the global alone; storing the new order is the caller's step.
        EXPECT_EQ(zav::gSIRSortOrder, c.current);
    }
}

// Every sortable column: ascending after "DEFAULT", then alternating; both
// texts name the column and differ.
TEST_F(SortOrderTest, EverySortableColumnToggles)
{
    // Pairs each builder with the global it reads, so that one loop serves both grids. The set
    // lists the columns that sort; every other index must give "DEFAULT".
    const struct
    {
        const char* grid;
        QString* global;
        QString (*builder)(int);
        int columns;
        std::set<int> sortable;
    } grids[] = {
        {"SIR", &zav::gSIRSortOrder, zav::GetSIRSortOrder, 36,
         {0, 1, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 16, 17, 18, 19, 22, 30, 31, 35}},
        {"actions", &zav::gActionsSortOrder, zav::GetActionsSortOrder, 26,
         {1, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 17, 19, 22, 25}},
    };
    for (const auto& g : grids) {
        // Runs past both ends, for the 36 SIR columns from -2 to 37, so indexes outside the grid
        // are tried as well.
        for (int index = -2; index <= g.columns + 1; ++index) {
            SCOPED_TRACE(::testing::Message() << g.grid << " column " << index);
            *g.global = kDefault;
            const QString ascending = g.builder(index);
            if (!g.sortable.count(index)) {
                EXPECT_EQ(ascending, kDefault);
                continue;
            }
            EXPECT_NE(ascending, kDefault);
            *g.global = ascending;
            const QString descending = g.builder(index);
            EXPECT_NE(descending, ascending);
            // Only the part before the first comma is checked, since a closing date key keeps its
            // own direction and may have no DESC.
            EXPECT_TRUE(descending.section(QLatin1Char(','), 0, 0).endsWith(QLatin1String(" DESC")));
            *g.global = descending;
            EXPECT_EQ(g.builder(index), ascending);
            // After another column's order, descending comes first.
            *g.global = QStringLiteral("SomeOtherColumn");
            EXPECT_EQ(g.builder(index), descending);
        }
    }
}

TEST_F(SortOrderTest, ActionsClicks)
{
    // The closing DateRaised key has a direction fixed by column: ascending for column 4,
    // descending for column 10, whichever way the leading keys run. Column 5 sorts by three
    // references at once, ahead of the date.
    const Click cases[] = {
        {QStringLiteral("Location DESC, tblZAV_ActionsRegister.DateRaised"), 4,
         QStringLiteral("Location, tblZAV_ActionsRegister.DateRaised")},
        {QStringLiteral("Location, tblZAV_ActionsRegister.DateRaised"), 4,
         QStringLiteral("Location DESC, tblZAV_ActionsRegister.DateRaised")},
        {kDefault, 22, QStringLiteral("ModuleNo, tblZAV_ActionsRegister.DateRaised")},
        {QStringLiteral("ModuleNo, tblZAV_ActionsRegister.DateRaised"), 22,
         QStringLiteral("ModuleNo DESC, tblZAV_ActionsRegister.DateRaised")},
        {kDefault, 21, kDefault},
        {kDefault, 5, QStringLiteral("SIRReference, IHReference, ROReference, tblZAV_ActionsRegister.DateRaised")},
        {QStringLiteral("tblZAV_ActionsRegister.ByWhen ASC"), 12, QStringLiteral("ByWhen DESC")},
        {kDefault, 10, QStringLiteral("ProjectNumber, ProjectName, tblZAV_ActionsRegister.DateRaised DESC")},
        {QStringLiteral("ProjectNumber, ProjectName, tblZAV_ActionsRegister.DateRaised DESC"), 10,
         QStringLiteral("ProjectNumber DESC, ProjectName DESC, tblZAV_ActionsRegister.DateRaised DESC")},
        {kDefault, 14, QStringLiteral("ByDepartment, tblZAV_ActionsRegister.DateRaised")},
        {kDefault, 0, kDefault},
        {kDefault, 2, kDefault},
        {kDefault, 26, kDefault},
        {kDefault, -1, kDefault},
    };
    for (const Click& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current.toStdString() << " / " << c.index);
        zav::gActionsSortOrder = c.current;
        EXPECT_EQ(zav::GetActionsSortOrder(c.index), c.expected);
        EXPECT_EQ(zav::gActionsSortOrder, c.current);
    }
}

// A header click stores the result; a sequence of clicks then reads as the
// Part tells it.
TEST_F(SortOrderTest, ClickSequence)
{
    // Column 9 does not sort and puts the order back to "DEFAULT". That is why column 0 gives
    // descending when clicked straight after ResponseDue, but ascending after the click on 9.
    zav::gSIRSortOrder = kDefault;
    const struct
    {
        int index;
        const char* expected;
    } clicks[] = {{17, "ResponseDue"}, {17, "ResponseDue DESC"}, {17, "ResponseDue"}, {0, "SIRReference DESC"},
                  {9, "DEFAULT"},      {0, "SIRReference"},      {0, "SIRReference DESC"}};
    for (const auto& click : clicks) {
        // The result is stored back, so each expectation builds on the click before it.
        zav::gSIRSortOrder = zav::GetSIRSortOrder(click.index);
        EXPECT_EQ(zav::gSIRSortOrder, QString::fromLatin1(click.expected)) << click.index;
    }
}

}  // namespace
