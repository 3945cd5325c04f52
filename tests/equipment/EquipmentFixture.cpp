/*
 * Puts a known set of equipment data under each test. SetUp runs the register fixture first, then
 * adds the users, and the add functions write item types, items and service records through the
 * shared insert. References between rows go in as given, so a test can name a type or a user that
 * does not exist. Dates are stored as the ISO text that iso() makes.
 */
#include "EquipmentFixture.h"

#include "core/Globals.h"
#include "equipment/IMTEVocabulary.h"
#include "platform/sys/Dates.h"

namespace zavtest {

QList<zav::ui::GridColumn> Named(std::initializer_list<const char*> names)
{
    QList<zav::ui::GridColumn> columns;
    for (const char* name : names) {
        zav::ui::GridColumn c;
        c.name = QLatin1String(name);
        columns << c;
    }
    return columns;
}

void EquipmentTest::SetUp()
{
    RegisterTest::SetUp();
    // A skip or fatal failure in the parent only ends the parent's SetUp, so it is checked here
    // before more rows are added.
    if (IsSkipped() || HasFatalFailure())
        return;
    // Tests count days against this number: with 14, an item due in 13 days reads IMPENDING and
    // one due in 14 does not.
    zav::gIMTEPreNotify = 14;
    addUser(1, QStringLiteral("Olga Officer"), QStringLiteral("olga@example.com"), zav::kLevelOfficer);
    addUser(2, QStringLiteral("Ulla User"), QStringLiteral("ulla@example.com"), zav::kLevelUser);
    logIn(1, QStringLiteral("Olga Officer"), zav::kLevelOfficer);
}

void EquipmentTest::TearDown()
{
    // The setting is global and would otherwise carry over into tests of other fixtures.
    zav::gIMTEPreNotify = 0;
    RegisterTest::TearDown();
}

void EquipmentTest::addType(int id, const QString& name, int days, QVariantMap more)
{
    // The three arguments replace equal keys in the map, while the defaults further down only fill
    // gaps.
    more.insert(QStringLiteral("ItemTypeID"), id);
    more.insert(QStringLiteral("ItemTypeName"), name);
    more.insert(QStringLiteral("RecommendedInterval"), days);
    if (!more.contains(QStringLiteral("Category")))
        more.insert(QStringLiteral("Category"), QStringLiteral("A"));
    if (!more.contains(QStringLiteral("fServiceTypeRequired")))
        more.insert(QStringLiteral("fServiceTypeRequired"), 3);
    if (!more.contains(QStringLiteral("Active")))
        more.insert(QStringLiteral("Active"), 1);
    insert(QStringLiteral("tblIMTE_ItemTypes"), more);
}

void EquipmentTest::addItem(int id, int typeID, const QString& identifier, QVariantMap more)
{
    more.insert(QStringLiteral("ItemID"), id);
    more.insert(QStringLiteral("fItemTypeID"), typeID);
    more.insert(QStringLiteral("ItemIdentifier"), identifier);
    // Only QDate values are rewritten; a date given as text is stored as it stands.
    for (auto it = more.begin(); it != more.end(); ++it)
        if (it.value().typeId() == QMetaType::QDate)
            it.value() = iso(it.value().toDate());
    // Status 3 is within the default filter's 1 to 5, so an item is listed unless the test says
    // otherwise.
    if (!more.contains(QStringLiteral("CurrentStatusID")))
        more.insert(QStringLiteral("CurrentStatusID"), 3);
    if (!more.contains(QStringLiteral("PurchaseDate")))
        more.insert(QStringLiteral("PurchaseDate"), QStringLiteral("2020-01-01"));
    insert(QStringLiteral("tblIMTE_ItemsRegister"), more);
}

void EquipmentTest::addRecord(int id, int itemID, const QDate& sent, const QDate& serviced, const QDate& returned,
                              const QString& inspector)
{
    QVariantMap row{{"RecordID", id}, {"fItemID", itemID}, {"DateSent", iso(sent)}, {"InspectorName", inspector}};
    // An invalid date leaves its column out of the row.
    if (serviced.isValid())
        row.insert(QStringLiteral("DateOfService"), iso(serviced));
    if (returned.isValid())
        row.insert(QStringLiteral("DateReturned"), iso(returned));
    insert(QStringLiteral("tblIMTE_ServiceRecords"), row);
}

QVariant EquipmentTest::itemField(int id, const char* column)
{
    // A placeholder cannot stand for a column name, so that is put into the text and only the id
    // is bound.
    return value(QStringLiteral("SELECT %1 FROM tblIMTE_ItemsRegister WHERE ItemID = ?").arg(QLatin1String(column)), {id});
}

QString EquipmentTest::iso(const QDate& date)
{
    return zav::sys::isoDate(date);
}

QString EquipmentTest::shown(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate EquipmentTest::today()
{
    return zav::IMTEToday();
}

}  // namespace zavtest
