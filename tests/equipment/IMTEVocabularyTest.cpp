// The equipment words: statuses, categories, service intervals, the current
// item from a grid row, and the indicator words of the register and the
// alert panel.
#include "EquipmentFixture.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/EquipmentRegisterQuery.h"
#include "equipment/IMTEVocabulary.h"
#include "lists/ListControl.h"
#include "platform/ui/GridModel.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace zav;

// Feeds the equipment vocabulary fixed inputs and compares the words, codes and day counts that
// come back. Intervals and indicators are checked from tables, where one row is one case and its
// inputs go into the failure text; the lists and the current item pass through a GridModel whose
// columns are named before it is filled. Two globals carry state between calls:
// FillCurrentIMTEItem writes gCurrentIMTEItem, and GetIMTESortOrder works from gIMTESortOrder,
// which the caller must assign itself. The sort test puts its global back to DEFAULT at the end,
// and the grid row test restores the default locale.
TEST(IMTEVocabularyTest, IntervalsEncodeAndDecodeByTheMonthTable)
{
    // Unit words match in either case but must have the right number: "weeks" counts, while "Week"
    // and "Years" give 0. Months are no plain multiple of 30: 14 months is 426 (14 * 365 / 12 =
    // 425.8), yet 13 months is 390. The half days of 6 and 18 months (182.5 and 547.5) go to 182
    // and 548.
    const struct
    {
        int count;
        const char* unit;
        int days;
    } encode[] = {{2, "weeks", 14},  {1, "Year", 365},   {1, "Years", 0},   {1, "Week", 0},    {6, "Month", 182},
                  {13, "Month", 390}, {14, "Month", 426}, {15, "Month", 456}, {18, "Month", 548}, {24, "Month", 730},
                  {11, "Month", 335}, {1, "Month", 30},   {0, "Days", 0},    {45, "DAYS", 45},  {90, "Year", 32850}};
    for (const auto& c : encode)
        EXPECT_EQ(EncodeServiceInterval(c.count, QLatin1String(c.unit)), c.days) << c.count << " " << c.unit;
    // 90 * 365 = 32850 is past 32767, so a signed 16-bit count would turn negative and slip under
    // the limit.
    EXPECT_GT(EncodeServiceInterval(90, QStringLiteral("Year")), kMaxServiceDays) << "counted, never wrapped";

    // Decoding is not the exact inverse of encoding: 24 months encode to 730, which reads back as
    // 2 years. Months win over weeks where both fit, as with 364 (52 weeks) and 210 (30 weeks).
    // 364 and 366 both read as 12 months. 35000 is 5000 whole weeks, but 35001 fits no larger unit
    // and stays in days.
    const struct
    {
        int days;
        int count;
        const char* unit;
    } decode[] = {{0, 0, "Year"},      {14, 2, "Weeks"},   {45, 45, "Days"}, {730, 2, "Year"},   {364, 12, "Month"},
                  {366, 12, "Month"},  {548, 18, "Month"}, {60, 2, "Month"}, {210, 7, "Month"},  {335, 11, "Month"},
                  {670, 22, "Month"}, {182, 6, "Month"},  {35000, 5000, "Weeks"}, {35001, 35001, "Days"}};
    for (const auto& c : decode) {
        EXPECT_EQ(DecodeServiceInterval(c.days), c.count) << c.days;
        EXPECT_EQ(GetServiceIntervalUnit(c.days), QLatin1String(c.unit)) << c.days;
    }
}

// Lookups fall back instead of failing: an unknown code reads "Unknown", and a name that matches
// no status gives code 1, so a result of 1 does not prove that the name was found.
TEST(IMTEVocabularyTest, StatusesAndCategoriesByNameAndCode)
{
    EXPECT_EQ(ConvertIMTEStatus(9), QStringLiteral("Unknown"));
    EXPECT_EQ(ConvertIMTEStatus(0), QStringLiteral("Discarded"));
    EXPECT_EQ(ConvertIMTEStatus(6), QStringLiteral("Retired from Service"));
    EXPECT_EQ(IMTEStatusID(QStringLiteral("Sent For Testing")), 5);
    EXPECT_EQ(IMTEStatusID(QStringLiteral("sent for testing")), 1) << "names compare exactly";

    ui::GridModel list;
    list.setColumns(zavtest::Named({"StatusID", "StatusName"}));
    GetIMTEStatusList(list, QString());
    ASSERT_EQ(list.count(), 8);
    QStringList order;
    for (int r = 0; r < 8; ++r)
        order << list.cell(r, 0);
    // The list has its own fixed order, not that of the codes.
    EXPECT_EQ(order, (QStringList{"3", "4", "5", "0", "6", "2", "1", "7"}));

    // A category code is accepted in lower case, unlike a status name.
    EXPECT_EQ(GetIMTECategoryDescription(QStringLiteral("d")).left(11), QStringLiteral("Ancilliarie"));
    EXPECT_EQ(GetIMTECategoryDescription(QStringLiteral("E")), QStringLiteral("Category Unknown"));
    ui::GridModel categories;
    categories.setColumns(zavtest::Named({"CategoryID", "CategoryCode", "Description"}));
    FillIMTECategories(categories, true, QString());
    EXPECT_EQ(categories.count(), 5);
    EXPECT_EQ(categories.cell(0, 1), QString()) << "the blank row first";
    EXPECT_EQ(categories.cell(3, 1), QStringLiteral("C"));
}

TEST(IMTEVocabularyTest, TheCurrentItemComesFromAGridRowByColumnName)
{
    // Dates are written in the default locale's format, so the test fixes it to get dd/MM/yyyy on
    // any machine. The checks below are EXPECTs, which do not return early, so the restoring line
    // at the end is reached.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    ui::GridModel grid;
    grid.setColumns(EquipmentGrid().gridColumns());
    // The grid has columns but no row yet, so this fills the defaults: id 0 and today as purchase
    // date.
    FillCurrentIMTEItem(grid, 0);
    EXPECT_EQ(gCurrentIMTEItem.ItemID, 0);
    EXPECT_EQ(gCurrentIMTEItem.PurchaseDate, IMTEToday().toString(QStringLiteral("dd/MM/yyyy")));

    // One cell for each of the 37 grid columns, joined by tabs as addItem takes them. A changed
    // column order would shift these positions.
    QStringList cells(37);
    cells[0] = QStringLiteral("12");
    cells[3] = QStringLiteral("PG/07");
    cells[10] = QStringLiteral("5");
    cells[15] = QStringLiteral("182");
    cells[24] = QStringLiteral("h@example.com");
    cells[35] = QStringLiteral("2");
    grid.addItem(cells.join(QLatin1Char('\t')));
    gCurrentIMTEItem.ProjectID = 9;
    FillCurrentIMTEItem(grid, 0);
    EXPECT_EQ(gCurrentIMTEItem.ItemID, 12);
    EXPECT_EQ(gCurrentIMTEItem.Identifier, QStringLiteral("PG/07"));
    EXPECT_EQ(gCurrentIMTEItem.StatusID, 5);
    EXPECT_EQ(gCurrentIMTEItem.ServiceDays, 182);
    EXPECT_EQ(gCurrentIMTEItem.HolderContact, QStringLiteral("h@example.com"));
    EXPECT_EQ(gCurrentIMTEItem.NotificationSent, 2);
    EXPECT_EQ(gCurrentIMTEItem.DocID, 0) << "an empty cell reads 0";
    EXPECT_EQ(gCurrentIMTEItem.ProjectID, 9) << "the dialog sets the project";
    QLocale::setDefault(previous);
}

TEST(IMTEVocabularyTest, IndicatorWordsFollowTheDatesTheStatusAndTheStage)
{
    // A fixed day keeps the cases independent of the clock.
    const QDate t(2026, 6, 15);
    const QDate none;
    // The notice window is open at its far end: 30 days ahead with 30 days' notice is silent, 29
    // is IMPENDING. The stage changes the word, so a due item becomes NOTIFIED at stage 1 and an
    // overdue one ALERTED! at stage 2. A passed life end outranks an overdue service, and status 0
    // or 6 outranks both with RETIRED. The offsets of 40000 days would change sign in a 16-bit
    // count.
    const struct
    {
        int nextIn;  // days from today; 99999 = no date
        int lifeIn;
        int status;
        int stage;
        int preNotify;
        const char* word;
    } cases[] = {
        {30, 99999, 3, 0, 30, ""},          {29, 99999, 3, 0, 30, "IMPENDING"}, {0, 99999, 3, 0, 30, "IMPENDING"},
        {0, 99999, 3, 1, 30, "NOTIFIED"},   {-1, 99999, 3, 0, 30, "OVERDUE!"},  {-1, 99999, 3, 2, 30, "ALERTED!"},
        {0, 99999, 3, 0, 0, ""},            {-1, 99999, 5, 0, 30, "VERIFY"},    {-40, -1, 3, 0, 30, "EXPIRED!"},
        {-40, -1, 6, 0, 30, "RETIRED"},     {-40, -1, 0, 0, 30, "RETIRED"},     {10, 0, 3, 0, 30, "EXPIRING"},
        {99999, 99999, 3, 0, 30, ""},       {40000, 99999, 3, 0, 30, ""},       {-40000, 99999, 3, 0, 30, "OVERDUE!"},
    };
    for (const auto& c : cases) {
        const QDate next = c.nextIn == 99999 ? none : t.addDays(c.nextIn);
        const QDate life = c.lifeIn == 99999 ? none : t.addDays(c.lifeIn);
        EXPECT_EQ(IMTEIndicator(next, life, c.status, c.stage, t, c.preNotify), QLatin1String(c.word))
            << c.nextIn << " " << c.lifeIn << " " << c.status << " " << c.stage << " " << c.preNotify;
    }
    // The alert panel's variant takes neither status nor stage, so it has no RETIRED or NOTIFIED
    // to give. It shares the strict window: 13 days ahead of 14 warns, 14 does not.
    EXPECT_EQ(IMTEOutstandingIndicator(t.addDays(13), none, t, 14), QStringLiteral("IMPENDING"));
    EXPECT_EQ(IMTEOutstandingIndicator(t.addDays(14), none, t, 14), QString());
    EXPECT_EQ(IMTEOutstandingIndicator(t.addDays(-1), none, t, 14), QStringLiteral("OVERDUE!"));
    EXPECT_EQ(IMTEOutstandingIndicator(t, none, t, 0), QString());
    EXPECT_EQ(IMTEOutstandingIndicator(t.addDays(-1), t.addDays(-1), t, 14), QStringLiteral("EXPIRED!"));
    EXPECT_EQ(IMTEOutstandingIndicator(t, t, t, 14), QStringLiteral("IMPENDING")) << "expiring today is not expired";
}

TEST(IMTEVocabularyTest, HeaderClicksToggleKeepOrReset)
{
    // Columns are looked up by name, so the test survives a reordered grid.
    const auto index = [](const char* name) { return EquipmentGrid().columnIndex(QLatin1String(name)); };
    gIMTESortOrder = QStringLiteral("DEFAULT");
    gIMTESortOrder = GetIMTESortOrder(index("Identifier"));
    EXPECT_EQ(gIMTESortOrder, QStringLiteral("tblIMTE_ItemsRegister.ItemIdentifier"));
    gIMTESortOrder = GetIMTESortOrder(index("Identifier"));
    EXPECT_EQ(gIMTESortOrder, QStringLiteral("tblIMTE_ItemsRegister.ItemIdentifier DESC"));
    gIMTESortOrder = GetIMTESortOrder(index("Identifier"));
    EXPECT_EQ(gIMTESortOrder, QStringLiteral("tblIMTE_ItemsRegister.ItemIdentifier"));
    // A newly clicked column does not always start ascending: Owner starts with DESC, with type
    // name and identifier to break ties.
    gIMTESortOrder = GetIMTESortOrder(index("Owner"));
    EXPECT_EQ(gIMTESortOrder, QStringLiteral("tblIMTE_ItemsRegister.ItemOwner DESC, tblIMTE_ItemTypes.ItemTypeName, "
                                             "tblIMTE_ItemsRegister.ItemIdentifier"));
    // The results from here on are not assigned, so each call still starts from the Owner order.
    // Indicator keeps that order; the three columns below reset it.
    EXPECT_EQ(GetIMTESortOrder(index("Indicator")), gIMTESortOrder);
    for (const char* name : {"ServiceInterval", "IntervalUnits", "DocName"})
        EXPECT_EQ(GetIMTESortOrder(index(name)), QStringLiteral("DEFAULT")) << name;
    EXPECT_EQ(EquipmentGrid().columns.size(), 37);
    EXPECT_EQ(EquipmentGrid().layoutName, QStringLiteral("IMTEGrid"));
    EXPECT_EQ(EquipmentGrid().columns[index("TypeName")].backColor, QColor(183, 255, 255));
    EXPECT_EQ(EquipmentGrid().gridColumns()[index("Indicator")].textColor, QColor(196, 0, 0));
    gIMTESortOrder = QStringLiteral("DEFAULT");
}
