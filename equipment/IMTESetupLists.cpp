/*
 * Fills the lists of item types, service types, suppliers and preferred suppliers, and stores what
 * the user changes in them. The lists for grids and combos describe their SQL, cells and selection
 * in a ListQuery that FillList carries out, while whole grids are saved through a ConfigGridSaver
 * whose callbacks SaveConfigGrid calls for the rows. Single supplier flags and preferred suppliers
 * are written directly, held against the values the grid showed. Each write needs a permit from
 * one of the limits at the top, which name the tables it may touch.
 */
#include "equipment/IMTESetupLists.h"

#include "core/AccessRights.h"
#include "core/RowAsRead.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/RegisterLoader.h"
#include "core/TextHelpers.h"
#include "equipment/IMTEItemStore.h"
#include "equipment/IMTEVocabulary.h"
#include "lists/ConfigGridSaver.h"
#include "lists/ListQuery.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"

namespace zav {

namespace {

// The tables cover what the callbacks write as well: the items register is named because a changed
// interval can move the service dates of the type's items.
const LevelLimit kSaveIMTETypes{"SaveIMTETypes", kLevelOfficer, Writes{"tblIMTE_ItemTypes", "tblIMTE_ItemsRegister", "tblZAV_KeysGiven"}};
const LevelLimit kSaveIMTEServiceTypes{"SaveIMTEServiceTypes", kLevelOfficer, Writes{"tblIMTE_ServiceTypes", "tblZAV_KeysGiven"}};
const LevelLimit kSaveIMTESuppliers{"SaveIMTESuppliers", kLevelOfficer, Writes{"tblIMTE_SuppliersList", "tblZAV_KeysGiven"}};
const LevelLimit kSaveIMTESupplierParameter{"SaveIMTESupplierParameter", kLevelOfficer, Writes{"tblIMTE_SuppliersList"}};
const LevelLimit kUpdateIMTEPreferredSupplier{"UpdateIMTEPreferredSupplier", kLevelOfficer,
                                              Writes{"tblIMTE_PreferredSuppliers"}.deletingFrom({"tblIMTE_PreferredSuppliers"})};

// Null converts to 0 and shows as "False"; any other number, 1 or -1 alike, shows as "True".
QString trueFalse(const QVariant& flag)
{
    return flag.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
}

// The cells of a row are separated by tabs, so a tab inside a field would push every later field
// one column to the right. Each becomes a space before the join, in a copy that leaves the
// caller's list as it was.
QString joinRow(QStringList fields)
{
    for (QString& f : fields)
        f.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return fields.join(QLatin1Char('\t'));
}

// A flag cell as the savers store it: 1 ticked, else 0 (empty counts as not).
int flagOf(const QString& cell)
{
    return CheckCellValue(cell) != 0 ? 1 : 0;
}

// A changed interval is written, and moves the items, only over the interval
// the grid showed: another user's newer one is never written over. Compared
// as shown, since months shown do not always give back the days stored.
void checkIntervalAsLoaded(const ui::GridModel& grid, int row, int typeID)
{
    // With neither the number nor the unit changed there is no new interval to hold against the
    // stored one.
    if (!grid.cellChanged(row, QStringLiteral("RecommendedInterval")) && !grid.cellChanged(row, QStringLiteral("IntervalUnits")))
        return;
    const QVariant stored =
        db::scalar(gMainConnection(), QStringLiteral("SELECT RecommendedInterval FROM tblIMTE_ItemTypes WHERE ItemTypeID = ?"),
                   {typeID});
    // The stored days are turned into number and unit the way GetIMTETypes shows them, then
    // compared with the cells as loaded. If the grid was loaded with 12 and the stored days now
    // give 6, the write is refused.
    const int days = stored.toInt();
    if (QString::number(DecodeServiceInterval(days)) == grid.loadedCell(row, QStringLiteral("RecommendedInterval")).trimmed()
        && GetServiceIntervalUnit(days) == grid.loadedCell(row, QStringLiteral("IntervalUnits")))
        return;
    // Thrown with the same code that WriteIMTEServiceRecords uses for a record another user
    // changed, and with the interval now stored, so the user sees what the other one entered.
    throw db::DbError(QLatin1String(db::errc::kRowNotFound),
                      QStringLiteral("Another user changed the service interval of %1 to %2 %3 meanwhile: nothing was "
                                     "stored. The list now shows what is stored, with the rest of your changes kept: "
                                     "check them and press Save again.")
                          .arg(ReplaceTabs(grid.loadedCell(row, QStringLiteral("ItemTypeName")), QStringLiteral(" ")))
                          .arg(DecodeServiceInterval(days))
                          .arg(GetServiceIntervalUnit(days)));
}

}  // namespace

void GetIMTETypes(ListControl list, bool addBlankRow, bool activeOnly, const QString& selectName)
{
    // Decides where controlling documents come from: without the vault their code and title are
    // joined from the document register, with it the query leaves that join out.
    const bool vault = gUseNRVDocInfo;
    ListQuery q;
    q.title = QStringLiteral("IMTE - Get IMTE Types");
    // The blank row carries ID 0 and no name, so choosing it gives 0 as the type.
    if (addBlankRow)
        q.firstRows << QStringLiteral("0");
    q.clearComboText = true;
    // All four markers are filled by one call of arg, which does not look for markers in the text
    // it has just put in; chained calls would.
    q.sql = QStringLiteral("SELECT t.ItemTypeID, t.ItemTypeName, t.Category, s.ServiceID, s.ServiceName,"
                           " t.RecommendedInterval, t.fControllingDocID, %1 t.Active"
                           " FROM tblIMTE_ItemTypes t LEFT JOIN tblIMTE_ServiceTypes s ON t.fServiceTypeRequired = s.ServiceID"
                           "%2%3 ORDER BY %4")
                .arg(vault ? QString() : QStringLiteral("d.DocCode, d.DocTitle,"),
                     vault ? QString()
                           : QStringLiteral(" LEFT JOIN tblZAV_DocInfoRegister d ON t.fControllingDocID = d.CatalogueID"),
                     activeOnly ? QStringLiteral(" WHERE t.Active <> 0") : QString(),
                     OrderByName(QStringLiteral("t.ItemTypeName")));
    q.row = [vault](const db::Recordset& rs) {
        const int days = rs.value(QStringLiteral("RecommendedInterval")).toInt();
        // Vault documents are stored with a negative ID, which keeps them apart from register
        // documents in the same column. A stored -57 is shown as 57, and SaveIMTETypes turns the
        // sign back.
        const int stored = rs.value(QStringLiteral("fControllingDocID")).toInt();
        QString docName;
        if (!vault) {
            const QString code = rs.text(QStringLiteral("DocCode"));
            const QString title = rs.text(QStringLiteral("DocTitle"));
            // A document without a code is shown by its title alone, with no space in front.
            docName = code.isEmpty() ? title : code + QLatin1Char(' ') + title;
        }
        // A vault document's text joins with the vault link.
        return joinRow({rs.text(QStringLiteral("ItemTypeID")), rs.text(QStringLiteral("ItemTypeName")),
                        rs.text(QStringLiteral("Category")), rs.text(QStringLiteral("ServiceID")),
                        rs.text(QStringLiteral("ServiceName")), QString::number(DecodeServiceInterval(days)),
                        GetServiceIntervalUnit(days), QString::number(vault ? -stored : stored), docName, QString(),
                        trueFalse(rs.value(QStringLiteral("Active")))});
    };
    // The match is exact, case included, so a name written differently selects no row.
    q.matches = [selectName](const db::Recordset& rs) { return rs.text(QStringLiteral("ItemTypeName")) == selectName; };
    FillList(list, q);
}

void GetIMTEServiceTypes(ListControl list, bool addBlankRow, bool activeOnly, const QString& selectName)
{
    ListQuery q;
    q.title = QStringLiteral("IMTE - Get Service Types");
    if (addBlankRow)
        q.firstRows << QStringLiteral("0");
    q.clearComboText = true;
    q.sql = QStringLiteral("SELECT ServiceID, ServiceName, Active FROM tblIMTE_ServiceTypes%1 ORDER BY %2")
                .arg(ActiveOnlyWhere(activeOnly), OrderByName(QStringLiteral("ServiceName")));
    // The names give both the columns to read and the order of the cells in the list.
    q.row = [](const db::Recordset& rs) { return ListFields(rs, {"ServiceID", "ServiceName", "Active"}); };
    q.matches = [selectName](const db::Recordset& rs) { return rs.text(QStringLiteral("ServiceName")) == selectName; };
    FillList(list, q);
}

bool SaveIMTETypes(const ui::GridModel& grid, bool recompute)
{
    ConfigGridSaver s;
    s.title = QStringLiteral("IMTE - Save IMTE Types");
    s.table = QStringLiteral("tblIMTE_ItemTypes");
    s.keyColumn = QStringLiteral("ItemTypeID");
    s.idCell = QStringLiteral("ItemTypeID");
    // The interval is left to checkIntervalAsLoaded, which compares it as number and unit. The
    // days alone could differ although the user saw the same interval.
    s.checkedByTheSaver = {QStringLiteral("RecommendedInterval")};
    s.writeRow = [](const ui::GridModel& g, int row, db::Recordset& rs) {
        const auto cell = [&g, row](const char* name) { return g.cell(row, QLatin1String(name)); };
        rs.setValue(QStringLiteral("ItemTypeName"), cell("ItemTypeName"));
        rs.setValue(QStringLiteral("Category"), cell("Category"));
        // An empty cell gives 0, the ID on the blank row of GetIMTEServiceTypes.
        rs.setValue(QStringLiteral("fServiceTypeRequired"), cell("ServiceTypeID").trimmed().toInt());
        // Number and unit become one count of days, the only form in which the interval is stored.
        const int days = EncodeServiceInterval(cell("RecommendedInterval").trimmed().toInt(), cell("IntervalUnits"));
        // A negative count is refused along with one above the limit. Throwing before the field is
        // set keeps such an interval out of the row and away from the items' dates.
        if (days < 0 || days > kMaxServiceDays)
            throw db::DbError(QStringLiteral("3001"),
                              QStringLiteral("The interval %1 %2 of %3 is longer than %4 days.")
                                  .arg(cell("RecommendedInterval").trimmed(), cell("IntervalUnits"), cell("ItemTypeName"))
                                  .arg(kMaxServiceDays));
        rs.setValue(QStringLiteral("RecommendedInterval"), days);
        // The opposite of the sign change in GetIMTETypes: with the vault in use, document 57 is
        // stored as -57. An empty cell stays 0 either way.
        const int doc = cell("DocID").trimmed().toInt();
        rs.setValue(QStringLiteral("fControllingDocID"), gUseNRVDocInfo ? -doc : doc);
        rs.setValue(QStringLiteral("Active"), flagOf(cell("Active")));
    };
    s.beforeStoredWrite = [recompute](const ui::GridModel& g, int row, db::Recordset& rs) {
        const int typeID = rs.value(QStringLiteral("ItemTypeID")).toInt();
        // The check has to come first: it throws before any item's service dates are moved by an
        // interval that will not be stored.
        checkIntervalAsLoaded(g, row, typeID);
        // The interval comes from the recordset, already in days as writeRow set it, and not from
        // the grid's number and unit.
        if (recompute)
            UpdateIMTEItemServiceDatesIn(gMainConnection(), typeID, rs.value(QStringLiteral("RecommendedInterval")).toInt());
    };
    // Given the grid as loaded, so a message names the type as the user knew it before renaming
    // it. The duplicate text below takes the edited name instead, because that is the one that
    // clashes.
    s.rowName = [](const ui::GridModel& loaded, int row) {
        return ReplaceTabs(loaded.cell(row, QStringLiteral("ItemTypeName")), QStringLiteral(" "));
    };
    s.duplicateText = [](const ui::GridModel& g, int row) {
        return QStringLiteral("IMTE Type %1 already exists.")
            .arg(ReplaceTabs(g.cell(row, QStringLiteral("ItemTypeName")), QStringLiteral(" ")));
    };
    // Only a pointer is handed over; the limit is a constant of this file and so outlives the
    // saver.
    s.limit = &kSaveIMTETypes;
    return SaveConfigGrid(grid, s);
}

bool SaveIMTEServiceTypes(const ui::GridModel& grid)
{
    ConfigGridSaver s;
    s.title = QStringLiteral("IMTE - Save Service Type");
    s.table = QStringLiteral("tblIMTE_ServiceTypes");
    s.keyColumn = QStringLiteral("ServiceID");
    s.idCell = QStringLiteral("ServiceID");
    s.writeRow = [](const ui::GridModel& g, int row, db::Recordset& rs) {
        // A tab in the name becomes a space on its way into the table, so the stored name fits the
        // tab-separated lists as it is.
        rs.setValue(QStringLiteral("ServiceName"), ReplaceTabs(g.cell(row, QStringLiteral("ServiceName")), QStringLiteral(" ")));
        rs.setValue(QStringLiteral("Active"), flagOf(g.cell(row, QStringLiteral("Active"))));
    };
    s.rowName = [](const ui::GridModel& loaded, int row) {
        return ReplaceTabs(loaded.cell(row, QStringLiteral("ServiceName")), QStringLiteral(" "));
    };
    s.duplicateText = [](const ui::GridModel& g, int row) {
        return QStringLiteral("Service Type %1 already exists.")
            .arg(ReplaceTabs(g.cell(row, QStringLiteral("ServiceName")), QStringLiteral(" ")));
    };
    s.limit = &kSaveIMTEServiceTypes;
    return SaveConfigGrid(grid, s);
}

namespace {

// Both flags give " WHERE Active <> 0 AND ApprovedSupplier <> 0", neither gives an empty text. The
// leading space lets callers put it straight after the table name. The columns carry no alias, so
// it suits queries on the suppliers table alone; GetIMTEPreferredSuppliers, which joins two
// tables, adds its own conditions.
QString supplierWhere(bool activeOnly, bool approvedOnly)
{
    QStringList where;
    if (activeOnly)
        where << QStringLiteral("Active <> 0");
    if (approvedOnly)
        where << QStringLiteral("ApprovedSupplier <> 0");
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

}  // namespace

void GetIMTESuppliersList(ListControl list, bool addBlankRow, bool activeOnly, bool approvedOnly, const QString& selectName)
{
    ListQuery q;
    q.title = QStringLiteral("IMTE - Get Suppliers List");
    if (addBlankRow)
        q.firstRows << QStringLiteral("0\t");
    q.clearComboText = true;
    q.sql = QStringLiteral("SELECT * FROM tblIMTE_SuppliersList%1 ORDER BY %2")
                .arg(supplierWhere(activeOnly, approvedOnly), OrderByName(QStringLiteral("SupplierName")));
    // The cells follow the order in which they are added here: eleven taken as text, then the
    // expiry as a short date, the notes and the two flags. Columns are read by name, so their
    // order in the table does not matter.
    q.row = [](const db::Recordset& rs) {
        QStringList f;
        for (const char* name : {"SupplierID", "SupplierName", "StreetAddress", "City", "State", "Zip", "POAddress",
                                 "ContactName", "ContactPhone", "ContactEmail", "CertificateLink"})
            f << rs.text(QLatin1String(name));
        f << sys::toShortDate(rs.text(QStringLiteral("CertificateExpiry"))) << rs.text(QStringLiteral("Notes"))
          << trueFalse(rs.value(QStringLiteral("ApprovedSupplier"))) << trueFalse(rs.value(QStringLiteral("Active")));
        return joinRow(f);
    };
    q.matches = [selectName](const db::Recordset& rs) { return rs.text(QStringLiteral("SupplierName")) == selectName; };
    FillList(list, q);
}

QList<IMTESupplierEntry> GetIMTESuppliersCombo(bool addBlankRow, bool activeOnly, bool approvedOnly)
{
    QList<IMTESupplierEntry> entries;
    if (addBlankRow)
        entries << IMTESupplierEntry{0, QString()};
    // A failure is shown here and the entries gathered so far are returned, the blank one
    // included, so the caller cannot tell a short list from a failed one.
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT SupplierID, SupplierName FROM tblIMTE_SuppliersList%1 ORDER BY %2")
                                       .arg(supplierWhere(activeOnly, approvedOnly), OrderByName(QStringLiteral("SupplierName"))));
        for (; !rs.eof(); rs.moveNext())
            entries << IMTESupplierEntry{rs.value(QStringLiteral("SupplierID")).toInt(), rs.text(QStringLiteral("SupplierName"))};
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("IMTE - Get Suppliers List 2"), error);
    }
    return entries;
}

bool SaveIMTESuppliers(const ui::GridModel& grid)
{
    ConfigGridSaver s;
    s.title = QStringLiteral("IMTE - Save Suppliers");
    s.table = QStringLiteral("tblIMTE_SuppliersList");
    s.keyColumn = QStringLiteral("SupplierID");
    s.idCell = QStringLiteral("SupplierID");
    s.writeRow = [](const ui::GridModel& g, int row, db::Recordset& rs) {
        // Tabs are taken out without a space in their place, so two words parted only by a tab run
        // together in the stored text. The names used in messages below get a space instead.
        const auto cell = [&g, row](const char* name) { return ReplaceTabs(g.cell(row, QLatin1String(name)), QString()); };
        rs.setValue(QStringLiteral("SupplierName"), cell("SupplierName"));
        // The grid calls this cell Street while the table has StreetAddress; the cells in the loop
        // after it share their column's name.
        rs.setValue(QStringLiteral("StreetAddress"), cell("Street"));
        for (const char* name :
             {"City", "State", "Zip", "POAddress", "ContactName", "ContactPhone", "ContactEmail", "CertificateLink", "Notes"})
            rs.setValue(QLatin1String(name), cell(name));
        // An expiry cell that holds no date writes nothing, so emptying it leaves the stored date
        // in place.
        if (const QString expiry = IMTEIsoDate(g.cell(row, QStringLiteral("CertificateExpiry"))); !expiry.isEmpty())
            rs.setValue(QStringLiteral("CertificateExpiry"), expiry);
        // The grid's Approved cell goes to the ApprovedSupplier column.
        rs.setValue(QStringLiteral("ApprovedSupplier"), flagOf(g.cell(row, QStringLiteral("Approved"))));
        rs.setValue(QStringLiteral("Active"), flagOf(g.cell(row, QStringLiteral("Active"))));
    };
    s.rowName = [](const ui::GridModel& loaded, int row) {
        return ReplaceTabs(loaded.cell(row, QStringLiteral("SupplierName")), QStringLiteral(" "));
    };
    s.duplicateText = [](const ui::GridModel& g, int row) {
        return QStringLiteral("Supplier %1 already exists.")
            .arg(ReplaceTabs(g.cell(row, QStringLiteral("SupplierName")), QStringLiteral(" ")));
    };
    s.limit = &kSaveIMTESuppliers;
    return SaveConfigGrid(grid, s);
}

// `asRead` works both ways: it comes in as the flag the grid showed and goes out as the flag now
// stored, after a successful write as well as after another user's change. The next call is
// thereby compared with the right value.
bool SaveIMTESupplierParameter(int supplierID, const QString& fieldName, const QVariant& value, QVariant& asRead)
{
    const QString title = QStringLiteral("IMTE - Save Supplier Parameter");
    // Only the two flags the providers grid writes at once reach the table.
    if (fieldName != QLatin1String("ApprovedSupplier") && fieldName != QLatin1String("Active"))
        return false;
    const Permit permit = kSaveIMTESupplierParameter.open(title);
    if (!permit)
        return false;
    try {
        // Written only over the flag the grid showed; a provider gone
        // meanwhile has nothing to write.
        db::Connection& conn = gMainConnection();
        try {
            UpdateColumnAsRead(conn, QStringLiteral("tblIMTE_SuppliersList"), {{QStringLiteral("SupplierID"), supplierID}},
                               fieldName, flagOf(asRead.toString()), flagOf(value.toString()));
        } catch (const db::DbError& error) {
            // Any failure other than a change meanwhile goes on to the outer handler, which shows
            // it and returns false.
            if (!error.isRowChanged())
                throw;
            // A column name cannot be bound as a parameter, so it is put into the text. The check
            // at the top lets through only two names, and it must stay ahead of this query.
            const QVariant stored = db::scalar(
                conn, QStringLiteral("SELECT %1 FROM tblIMTE_SuppliersList WHERE SupplierID = ?").arg(fieldName), {supplierID});
            if (!stored.isValid())
                return true;
            // Another user who set the same flag meanwhile did what this
            // write does; else, once told, the user's next change goes over
            // the stored flag.
            asRead = stored.toInt() != 0 ? 1 : 0;
            // Example: the grid showed 0, the user ticks it, and another user has stored 1
            // meanwhile. The write is refused, but the stored flag is already the wanted one, so
            // the call succeeds without a message.
            if (asRead.toInt() == flagOf(value.toString()))
                return true;
            ShowError(title, error);
            return false;
        }
        asRead = flagOf(value.toString());
        return true;
    } catch (const std::exception& error) {
        ShowError(title, error);
    }
    return false;
}

void GetIMTEPreferredSuppliers(ListControl list, int itemTypeID, bool activeOnly, bool approvedOnly, bool addBlankRow)
{
    ListQuery q;
    q.title = QStringLiteral("IMTE - Get Preferred Supplier");
    // The first cell is empty and the ID stands second, the same layout as the rows below.
    if (addBlankRow)
        q.firstRows << QStringLiteral("\t0");
    // The inner join leaves out a preference whose supplier is no longer in the suppliers table.
    QString sql = QStringLiteral("SELECT p.fSupplierID, s.SupplierName, p.Rating, p.EstLeadTime, p.Instruction"
                                 " FROM tblIMTE_PreferredSuppliers p INNER JOIN tblIMTE_SuppliersList s"
                                 " ON s.SupplierID = p.fSupplierID WHERE p.fItemTypeID = ?");
    // The conditions must be added before the ORDER BY that completes the statement.
    if (approvedOnly)
        sql += QStringLiteral(" AND s.ApprovedSupplier <> 0");
    if (activeOnly)
        sql += QStringLiteral(" AND s.Active <> 0");
    // The lowest rating comes first, then the shortest lead time, then the name.
    // GetIMTEPreferredSupplierDetails sorts the same way to pick its one supplier.
    q.sql = sql + QStringLiteral(" ORDER BY p.Rating, p.EstLeadTime, ") + OrderByName(QStringLiteral("s.SupplierName"));
    q.params = {itemTypeID};
    q.row = [](const db::Recordset& rs) {
        return joinRow({QString(), rs.text(QStringLiteral("fSupplierID")), rs.text(QStringLiteral("SupplierName")),
                        rs.text(QStringLiteral("Rating")), rs.text(QStringLiteral("EstLeadTime")),
                        rs.text(QStringLiteral("Instruction"))});
    };
    FillList(list, q);
}

void GetIMTEPreferredSupplierDetails(int itemTypeID, IMTESupplierRecord& r)
{
    // Cleared first, so that nothing of an earlier supplier remains when none is found. The expiry
    // is set to today and stays so unless a valid date is stored.
    r = IMTESupplierRecord();
    r.CertificateExpiry = IMTEToday();
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT s.*, p.Rating, p.EstLeadTime, p.Instruction FROM tblIMTE_PreferredSuppliers p"
                               " INNER JOIN tblIMTE_SuppliersList s ON s.SupplierID = p.fSupplierID"
                               " WHERE p.fItemTypeID = ? AND s.Active <> 0 ORDER BY p.Rating, p.EstLeadTime, ")
                    + OrderByName(QStringLiteral("s.SupplierName")),
                {itemTypeID});
        // Only the first row is used: with active suppliers rated 2 and 1, the one rated 1 is
        // returned. Having none is no error and shows no message.
        if (rs.eof())
            return;
        const auto text = [&rs](const char* name) { return rs.text(QLatin1String(name)); };
        r.SupplierID = rs.value(QStringLiteral("SupplierID")).toInt();
        r.SupplierName = text("SupplierName");
        r.StreetAddress = text("StreetAddress");
        r.City = text("City");
        r.State = text("State");
        r.Zip = text("Zip");
        r.POAddress = text("POAddress");
        r.ContactName = text("ContactName");
        r.ContactPhone = text("ContactPhone");
        r.ContactEmail = text("ContactEmail");
        r.CertificateLink = text("CertificateLink");
        if (const QDate expiry = sys::dateFromIso(text("CertificateExpiry")); expiry.isValid())
            r.CertificateExpiry = expiry;
        r.Notes = text("Notes");
        r.ApprovedSupplier = rs.value(QStringLiteral("ApprovedSupplier")).toInt() != 0;
        r.Active = rs.value(QStringLiteral("Active")).toInt() != 0;
        r.Rating = rs.value(QStringLiteral("Rating")).toInt();
        r.EstLeadTime = rs.value(QStringLiteral("EstLeadTime")).toInt();
        r.Instruction = text("Instruction");
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("IMTE - Get Preferred Supplier"), error);
    }
}

// "ADD" inserts the pair of type and supplier and "REMOVE" deletes it; neither needs `asRead`.
// "INSTRUCTION" writes the instruction alone, and any other mode writes the rating and lead time
// too.
bool UpdateIMTEPreferredSupplier(const IMTEPreferredSupplierRecord& record, const QString& mode,
                                 const IMTEPreferredSupplierRecord* asRead)
{
    const QString title = QStringLiteral("IMTE - Update Preferred Supplier");
    const Permit permit = kUpdateIMTEPreferredSupplier.open(title);
    if (!permit)
        return false;
    const bool adding = mode == QLatin1String("ADD");
    const bool removing = mode == QLatin1String("REMOVE");
    // A write of the row's values needs them as the grid showed them.
    if (!adding && !removing && !asRead)
        return false;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT * FROM tblIMTE_PreferredSuppliers WHERE fItemTypeID = ? AND fSupplierID = ?"),
                {record.fItemTypeID, record.fSupplierID});
        if (adding) {
            // A pair that is already stored counts as added, and its rating, lead time and
            // instruction stay as they are.
            if (!rs.eof())
                return true;
            rs.addNew();
            rs.setValue(QStringLiteral("fItemTypeID"), record.fItemTypeID);
            rs.setValue(QStringLiteral("fSupplierID"), record.fSupplierID);
            rs.setValue(QStringLiteral("Rating"), record.Rating);
            rs.setValue(QStringLiteral("EstLeadTime"), record.EstLeadTime);
            rs.setValue(QStringLiteral("Instruction"), record.Instruction);
            rs.update();
            return true;
        }
        // A row deleted meanwhile counts as done, for a removal as well as for a change of its
        // values; it is not added again.
        if (rs.eof())
            return true;
        if (removing) {
            rs.deleteCurrent();
            return true;
        }
        // The grid shows no instruction for a Null one.
        const QVariant instructionAsRead =
            asRead->Instruction.isEmpty() && rs.isNull(QStringLiteral("Instruction")) ? QVariant() : QVariant(asRead->Instruction);
        // The values the grid showed take the place of those just read, so that the update is held
        // against what the user saw. Otherwise a change stored between the grid's load and this
        // read would go unnoticed.
        rs.setReadValues({{QStringLiteral("Rating"), asRead->Rating},
                          {QStringLiteral("EstLeadTime"), asRead->EstLeadTime},
                          {QStringLiteral("Instruction"), instructionAsRead}});
        const bool instructionOnly = mode == QLatin1String("INSTRUCTION");
        if (!instructionOnly) {
            rs.setValue(QStringLiteral("Rating"), record.Rating);
            rs.setValue(QStringLiteral("EstLeadTime"), record.EstLeadTime);
        }
        // An instruction the user left alone is not written, which also keeps a stored Null from
        // turning into an empty text.
        if (record.Instruction != asRead->Instruction)
            rs.setValue(QStringLiteral("Instruction"), record.Instruction);
        rs.update();
        return true;
    } catch (const db::DbError& error) {
        // Another user's change meanwhile is said; other failures are silent.
        if (error.isRowChanged())
            ShowError(title, error);
    } catch (const std::exception&) {
    }
    return false;
}

}  // namespace zav
