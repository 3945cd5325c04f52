/*
 * Adds the tables for equipment that needs regular service: the kinds of service, item types,
 * suppliers, items and the records of services done. An item points to its type, a service record
 * to its item and an outcome to its record, while preferred suppliers pair item types with
 * suppliers. Only the service types are seeded. Definitions with many text columns are built in
 * steps on a local variable, since the helper that adds such columns works on a named definition,
 * and are then added to the schema.
 */
#include "core/schema/Tables.h"

namespace zav {

using tables::row;

using db::ColumnType;
using db::TableDef;

namespace {

// Appends one text column per name, all of the same size and without a default, to the definition
// it is given, and returns that same definition. It takes a non-const reference, so a temporary
// TableDef cannot be passed: the caller needs a variable and has to break its chain of column
// calls here.
TableDef& text(TableDef& def, std::initializer_list<const char*> columns, int size = 255)
{
    for (const char* c : columns)
        def.column(QString::fromLatin1(c), ColumnType::Text, size);
    return def;
}

}  // namespace

// Columns are declared in the order of the calls, so the text() calls stand between the chains at
// the place where their columns belong.
void addEquipmentTables(db::Schema& schema)
{
    // The services items need; a new item type asks for 3 until the user
    // chooses another.
    TableDef services(QStringLiteral("tblIMTE_ServiceTypes"));
    services.column(QStringLiteral("ServiceID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("ServiceName"), ColumnType::Text, 255)
        .column(QStringLiteral("Active"), ColumnType::Flag, 0, false, 1)
        .key({QStringLiteral("ServiceID")})
        .unique({QStringLiteral("ServiceName")});
    // Numbers the names in list order: Testing 1, Inspection 2, Recalibration 3. Item types store
    // these numbers, so a new service goes at the end of the list; reordering it would change what
    // a stored 3 means.
    int id = 0;
    for (const char* name : {"Testing", "Inspection", "Recalibration"})
        services.seed(row({{"ServiceID", ++id}, {"ServiceName", QString::fromLatin1(name)}, {"Active", 1}}));
    schema.add(services);

    // fServiceTypeRequired has no default, so the 3 for a new item type has to come from the code
    // that inserts it. fControllingDocID must have a value, with 0 as its default.
    schema.add(TableDef(QStringLiteral("tblIMTE_ItemTypes"))
                   .column(QStringLiteral("ItemTypeID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("ItemTypeName"), ColumnType::Text, 255)
                   .column(QStringLiteral("Category"), ColumnType::Text, 10)
                   .column(QStringLiteral("fServiceTypeRequired"), ColumnType::Integer)
                   .column(QStringLiteral("RecommendedInterval"), ColumnType::Integer, 0, false, 0)
                   .column(QStringLiteral("fControllingDocID"), ColumnType::Integer, 0, true, 0)
                   .column(QStringLiteral("Active"), ColumnType::Flag, 0, false, 1)
                   .key({QStringLiteral("ItemTypeID")})
                   .unique({QStringLiteral("ItemTypeName")}));

    TableDef suppliers(QStringLiteral("tblIMTE_SuppliersList"));
    suppliers.column(QStringLiteral("SupplierID"), ColumnType::Integer, 0, true);
    text(suppliers, {"SupplierName", "StreetAddress", "City", "State", "Zip", "POAddress", "ContactName", "ContactPhone",
                     "ContactEmail", "CertificateLink"});
    // A new supplier is active but not approved until ApprovedSupplier is set, so a list of
    // approved suppliers has to test that flag and not Active alone.
    suppliers.column(QStringLiteral("CertificateExpiry"), ColumnType::Date)
        .column(QStringLiteral("Notes"), ColumnType::Memo)
        .column(QStringLiteral("ApprovedSupplier"), ColumnType::Flag, 0, false, 0)
        .column(QStringLiteral("Active"), ColumnType::Flag, 0, false, 1)
        .key({QStringLiteral("SupplierID")})
        .unique({QStringLiteral("SupplierName")});
    schema.add(suppliers);

    // At most one row per item type and provider.
    schema.add(TableDef(QStringLiteral("tblIMTE_PreferredSuppliers"))
                   .column(QStringLiteral("fItemTypeID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("fSupplierID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("Rating"), ColumnType::Integer, 0, false, 1)
                   .column(QStringLiteral("EstLeadTime"), ColumnType::Integer, 0, false, 0)
                   .column(QStringLiteral("Instruction"), ColumnType::Memo)
                   .key({QStringLiteral("fItemTypeID"), QStringLiteral("fSupplierID")}));

    TableDef items(QStringLiteral("tblIMTE_ItemsRegister"));
    // Only the ItemID is unique. Two items may share an identifier or a serial number as far as
    // this table goes, so a check for duplicates is up to the code that saves them.
    items.column(QStringLiteral("ItemID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("fItemTypeID"), ColumnType::Integer);
    text(items, {"ItemIdentifier", "ItemDescription", "ItemSerialNo", "ItemModelNo", "ItemManufacturer", "ItemOwner"});
    // HolderUserID falls back to 0, not to NULL, and so does fProjectID below; a query for items
    // without a holder among the users has to look for 0.
    items.column(QStringLiteral("PurchaseDate"), ColumnType::Date)
        .column(QStringLiteral("LifeExpiryDate"), ColumnType::Date)
        .column(QStringLiteral("HolderUserID"), ColumnType::Integer, 0, false, 0);
    text(items, {"HolderName", "HolderContact", "CurrentLocation"});
    // The service dates have no default. An item without a NextServiceDue holds NULL, which meets
    // no earlier or later test in SQL, so a search for items due before a day passes it by.
    // ServiceDays starts at 0, so code that adds it to a date gets the same day until an interval
    // is set.
    items.column(QStringLiteral("fProjectID"), ColumnType::Integer, 0, false, 0)
        .column(QStringLiteral("HolderHistory"), ColumnType::Memo)
        .column(QStringLiteral("ServiceDays"), ColumnType::Integer, 0, false, 0)
        .column(QStringLiteral("IntervalReason"), ColumnType::Text, 255)
        .column(QStringLiteral("LastServiceDone"), ColumnType::Date)
        .column(QStringLiteral("LastServicedBy"), ColumnType::Text, 255)
        .column(QStringLiteral("NextServiceDue"), ColumnType::Date)
        .column(QStringLiteral("CurrentStatusID"), ColumnType::Integer, 0, false, 3)
        .column(QStringLiteral("Notes"), ColumnType::Memo)
        .column(QStringLiteral("NotificationSent"), ColumnType::Integer, 0, false, 0)
        .key({QStringLiteral("ItemID")})
        .index({QStringLiteral("HolderUserID")})
        .index({QStringLiteral("fItemTypeID")})
        .index({QStringLiteral("NextServiceDue")});
    schema.add(items);

    TableDef records(QStringLiteral("tblIMTE_ServiceRecords"));
    // An item may have many records, found through the index on fItemID. The three dates may each
    // be empty, so a record can exist from the day an item is sent and get its service and return
    // dates later.
    records.column(QStringLiteral("RecordID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("fItemID"), ColumnType::Integer)
        .column(QStringLiteral("DateSent"), ColumnType::Date)
        .column(QStringLiteral("DateOfService"), ColumnType::Date)
        .column(QStringLiteral("DateReturned"), ColumnType::Date)
        .column(QStringLiteral("InspectorName"), ColumnType::Text, 255)
        .column(QStringLiteral("Notes"), ColumnType::Memo)
        .column(QStringLiteral("ResultsLink"), ColumnType::Memo)
        .key({QStringLiteral("RecordID")})
        .index({QStringLiteral("fItemID")});
    schema.add(records);

    // The outcome of a service record; criterion 0 is the only one kept.
    schema.add(TableDef(QStringLiteral("tblIMTE_ServiceValues"))
                   .column(QStringLiteral("fRecordID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("fCriteriaID"), ColumnType::Integer, 0, true, 0)
                   .column(QStringLiteral("MeasuredValue"), ColumnType::Text, 255)
                   .column(QStringLiteral("Passed"), ColumnType::Flag)
                   .key({QStringLiteral("fRecordID"), QStringLiteral("fCriteriaID")}));
}

}  // namespace zav
