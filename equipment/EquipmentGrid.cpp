/*
 * Describes the equipment register grid as data and answers heading clicks from that description.
 * The table of column designs is turned into a RegisterDescription on the first call of
 * EquipmentGrid, and later callers share that one read-only object. The column names and the click
 * sort are both taken from it. The current order lives in gIMTESortOrder, which GetIMTESortOrder
 * reads but leaves to its caller to change.
 */
#include "equipment/EquipmentGrid.h"

namespace zav {

QString gIMTESortOrder = kDefaultSortOrder;

namespace {

const QString kTypeThenIdentifier =
    QStringLiteral("tblIMTE_ItemTypes.ItemTypeName, tblIMTE_ItemsRegister.ItemIdentifier");

// What follows a column's own key in its sort, to order rows whose values are equal. TypeName adds
// just the identifier, because the type is already its main key; Identifier, SerialNo, ModelNo and
// Description add nothing.
enum class Then { None, Identifier, TypeAndIdentifier };

struct Design
{
    const char* name;
    const char* caption;
    int width;
    bool hidden;
    const char* sortKey;  // "" = the column does not sort
    // A table row that leaves this out is ordered by type and identifier after its own key:
    // Manufacturer sorts by ItemManufacturer, then ItemTypeName, then ItemIdentifier.
    Then then = Then::TypeAndIdentifier;
    char align = 'l';  // 'c' centred, 'r' right-aligned
};

// The columns in model order. Hidden ones still carry data that other code reads by name, such as
// ItemID as the key and Notes for the panel's text box, so renaming an entry means changing those
// lookups too.
constexpr Design kColumns[] = {
    {"ItemID", "ItemID", 3200, true, ""},
    {"TypeID", "TypeID", 3200, true, ""},
    {"TypeName", "Item Type", 3466, false, "tblIMTE_ItemTypes.ItemTypeName", Then::Identifier},
    {"Identifier", "Identifier", 2143, false, "tblIMTE_ItemsRegister.ItemIdentifier", Then::None, 'c'},
    {"SerialNo", "Serial No", 2117, false, "tblIMTE_ItemsRegister.ItemSerialNo", Then::None},
    {"ModelNo", "Model No", 2117, false, "tblIMTE_ItemsRegister.ItemModelNo", Then::None},
    {"Description", "Description", 3200, false, "tblIMTE_ItemsRegister.ItemDescription", Then::None},
    {"Manufacturer", "Manufacturer", 2858, false, "tblIMTE_ItemsRegister.ItemManufacturer"},
    {"Owner", "Owner", 2434, false, "tblIMTE_ItemsRegister.ItemOwner", Then::TypeAndIdentifier, 'c'},
    {"Category", "Category", 1482, false, "tblIMTE_ItemTypes.Category", Then::TypeAndIdentifier, 'c'},
    {"StatusID", "StatusID", 3200, true, ""},
    {"Status", "Current Status", 3200, false, "tblIMTE_ItemsRegister.CurrentStatusID", Then::TypeAndIdentifier, 'c'},
    {"ServiceTypeID", "ServiceTypeID", 3200, true, ""},
    {"ServiceType", "Service Required", 3200, false, "tblIMTE_ServiceTypes.ServiceName", Then::TypeAndIdentifier, 'c'},
    {"LastServicedBy", "Last Serviced By", 3200, false, "tblIMTE_ItemsRegister.LastServicedBy"},
    {"ServiceDays", "ServiceDays", 3200, true, ""},
    {"ServiceInterval", "Interval", 1323, false, "", Then::None, 'c'},
    {"IntervalUnits", "", 1164, false, "", Then::None, 'c'},
    {"IntervalReason", "IntervalReason", 3200, true, ""},
    {"LastService", "Last Service", 2117, false, "tblIMTE_ItemsRegister.LastServiceDone", Then::TypeAndIdentifier, 'r'},
    {"NextService", "Next Service", 2117, false, "tblIMTE_ItemsRegister.NextServiceDue", Then::TypeAndIdentifier, 'r'},
    {"ServiceHistory", "ServiceHistory", 3200, true, ""},
    {"UserID", "UserID", 3200, true, ""},
    {"HolderName", "Responsible Person", 2778, false, "tblIMTE_ItemsRegister.HolderName"},
    {"HolderContact", "Holder Contact", 3200, true, ""},
    {"Location", "Item Location", 2381, false, "tblIMTE_ItemsRegister.CurrentLocation"},
    {"ProjectNo", "Project No", 2355, false, "tblZAV_Jobs.ProjectNumber", Then::TypeAndIdentifier, 'c'},
    {"HolderHistory", "HolderHistory", 3200, true, ""},
    {"DocID", "DocID", 3200, true, ""},
    {"DocName", "Controlling Document", 3200, false, ""},
    {"DocLink", "DocLink", 3200, true, ""},
    {"PurchaseDate", "PurchaseDate", 3200, true, ""},
    {"Notes", "Notes", 3200, true, ""},
    {"Indicator", "", 1773, false, "", Then::None, 'c'},
    {"LifeExpiryDate", "Life Expires", 2117, false, "tblIMTE_ItemsRegister.LifeExpiryDate", Then::TypeAndIdentifier, 'r'},
    {"NotificationSent", "NotificationSent", 3200, true, ""},
    {"ProjectName", "ProjectName", 3200, true, ""},
};

RegisterDescription build()
{
    RegisterDescription d;
    for (const Design& design : kColumns) {
        const QString then = design.then == Then::Identifier ? QStringLiteral("tblIMTE_ItemsRegister.ItemIdentifier")
                             : design.then == Then::TypeAndIdentifier ? kTypeThenIdentifier
                                                                      : QString();
        RegisterColumn c = DesignedColumn(
            {design.name, design.caption, design.width, design.hidden, design.align == 'c', design.sortKey}, then);
        // Set apart because the DesignedColumn call is given only the centred flag; 'l' leaves
        // both flags off.
        c.rightAligned = design.align == 'r';
        d.columns << c;
    }
    // The index goes unchecked into the list, so each name passed must be in kColumns. The
    // returned reference holds only while no column is added, which is why the colours come after
    // the loop.
    const auto at = [&d](const char* name) -> RegisterColumn& { return d.columns[d.columnIndex(QLatin1String(name))]; };
    at("TypeName").backColor = QColor(183, 255, 255);
    at("Identifier").backColor = QColor(255, 185, 151);
    at("Status").backColor = QColor(179, 255, 179);
    at("Indicator").backColor = QColor(255, 255, 255);
    at("Indicator").textColor = QColor(196, 0, 0);

    d.keyColumn = QStringLiteral("ItemID");
    d.layoutName = QStringLiteral("IMTEGrid");
    // The 21 columns not hidden in kColumns, in an order of their own: Category is second here but
    // eighth among the visible columns there. The two lists are kept in step by hand.
    for (const char* name : {"TypeName", "Category", "Identifier", "Description", "SerialNo", "ModelNo", "Manufacturer",
                             "Owner", "Status", "ServiceType", "ServiceInterval", "IntervalUnits", "LastService",
                             "LastServicedBy", "NextService", "LifeExpiryDate", "Indicator", "HolderName", "Location",
                             "ProjectNo", "DocName"})
        d.displayOrder << QLatin1String(name);
    // Repeats the 17 non-empty sort keys of kColumns, each as both fields of its SortColumn. A
    // column made sortable above has to be added here as well to appear in this list.
    for (const char* sql :
         {"tblIMTE_ItemTypes.ItemTypeName", "tblIMTE_ItemsRegister.ItemIdentifier", "tblIMTE_ItemsRegister.ItemSerialNo",
          "tblIMTE_ItemsRegister.ItemModelNo", "tblIMTE_ItemsRegister.ItemDescription",
          "tblIMTE_ItemsRegister.ItemManufacturer", "tblIMTE_ItemsRegister.ItemOwner", "tblIMTE_ItemTypes.Category",
          "tblIMTE_ItemsRegister.CurrentStatusID", "tblIMTE_ServiceTypes.ServiceName",
          "tblIMTE_ItemsRegister.LastServicedBy", "tblIMTE_ItemsRegister.LastServiceDone",
          "tblIMTE_ItemsRegister.NextServiceDue", "tblIMTE_ItemsRegister.HolderName",
          "tblIMTE_ItemsRegister.CurrentLocation", "tblZAV_Jobs.ProjectNumber", "tblIMTE_ItemsRegister.LifeExpiryDate"})
        d.sortColumns << SortColumn{QLatin1String(sql), QLatin1String(sql)};
    return d;
}

}  // namespace

const RegisterDescription& EquipmentGrid()
{
    // Lives until the program ends, so a caller may keep its address, as the register panel's
    // setup does.
    static const RegisterDescription description = build();
    return description;
}

QStringList EquipmentGridColumnNames()
{
    return EquipmentGrid().columnNames();
}

QString GetIMTESortOrder(int columnIndex)
{
    // Tested first because the Indicator has an empty sort key: handled like the other columns
    // without a key, such as DocName, it would reset the order to "DEFAULT" instead of keeping it.
    if (columnIndex == EquipmentGrid().columnIndex(QStringLiteral("Indicator")))
        return gIMTESortOrder;
    return EquipmentGrid().clickedSortText(gIMTESortOrder, columnIndex);
}

}  // namespace zav
