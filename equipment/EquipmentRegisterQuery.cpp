/*
 * Builds the SQL for the IMTE equipment register, runs it on the main connection and hands the
 * rows to a grid as cell functions that work out their text when a cell is read. The select list,
 * the joins, the field positions and the cells form one chain keyed by column name, which the full
 * register, a holder's outstanding items and the loading of a single item share. Due and expiry
 * dates are judged twice, in SQL to choose rows and in C++ to word the indicator, so a change to
 * one side has to be weighed against the other. Loading one item also keeps its row as read in a
 * static, which a later call takes away once. The folder functions choose the records folder of an
 * item from its cleaned identifier, its ID and a mark file inside the folder.
 */
#include "equipment/EquipmentRegisterQuery.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/RegisterLoader.h"
#include "core/TextHelpers.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/IMTEServiceRecords.h"
#include "equipment/IMTEVocabulary.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"
#include "users/UserAccounts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <utility>

namespace zav {

namespace {

const QString kReg = QStringLiteral("tblIMTE_ItemsRegister.");

QString reg(const char* column)
{
    return kReg + QLatin1String(column);
}

// A stored date column holding a date (not NULL, not "").
QString hasDate(const QString& column)
{
    // Both tests are needed: an empty text sorts below a date in a text comparison, so without the
    // second one an item with no date would pass each "earlier than" condition built on this.
    return QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(column);
}

// ItemFields finds these columns by name, so a column renamed or dropped here must be changed
// there too. HolderUserName exists only as the alias given in the last entry.
const char* const kItemColumns =
    "tblIMTE_ItemsRegister.ItemID, tblIMTE_ItemsRegister.fItemTypeID, tblIMTE_ItemTypes.ItemTypeName,"
    " tblIMTE_ItemTypes.RecommendedInterval, tblIMTE_ItemsRegister.ItemIdentifier, tblIMTE_ItemsRegister.ItemSerialNo,"
    " tblIMTE_ItemsRegister.ItemModelNo, tblIMTE_ItemsRegister.ItemDescription, tblIMTE_ItemsRegister.ItemManufacturer,"
    " tblIMTE_ItemsRegister.ItemOwner, tblIMTE_ItemTypes.Category, tblIMTE_ItemsRegister.CurrentStatusID,"
    " tblIMTE_ServiceTypes.ServiceID, tblIMTE_ServiceTypes.ServiceName, tblIMTE_ItemsRegister.ServiceDays,"
    " tblIMTE_ItemsRegister.IntervalReason, tblIMTE_ItemsRegister.LastServiceDone, tblIMTE_ItemsRegister.NextServiceDue,"
    " tblIMTE_ItemsRegister.HolderUserID, tblIMTE_ItemsRegister.HolderName, tblIMTE_ItemsRegister.HolderContact,"
    " tblIMTE_ItemsRegister.CurrentLocation, tblIMTE_ItemsRegister.HolderHistory, tblIMTE_ItemTypes.fControllingDocID,"
    " tblIMTE_ItemsRegister.PurchaseDate, tblIMTE_ItemsRegister.Notes, tblIMTE_ItemsRegister.LifeExpiryDate,"
    " tblIMTE_ItemsRegister.LastServicedBy, tblIMTE_ItemsRegister.NotificationSent, tblZAV_Jobs.ProjectID,"
    " tblZAV_Jobs.ProjectNumber, tblZAV_Jobs.ProjectName, tblZAV_Jobs.ClientName,"
    " tblZAV_UserAccess.UserName AS HolderUserName";

// Items whose type is missing are never listed; items without a job or
// whose type names no stored service type are.
QString fromClause(bool vaultDocuments)
{
    // The test HolderUserID > 0 sits in the join and not in a WHERE, so an item without a holding
    // user stays in the list and merely has a NULL user name.
    QString sql = QStringLiteral(
        " FROM tblIMTE_ItemTypes INNER JOIN tblIMTE_ItemsRegister ON tblIMTE_ItemTypes.ItemTypeID = tblIMTE_ItemsRegister.fItemTypeID"
        " LEFT JOIN tblZAV_Jobs ON tblIMTE_ItemsRegister.fProjectID = tblZAV_Jobs.ProjectID"
        " LEFT JOIN tblZAV_UserAccess ON tblIMTE_ItemsRegister.HolderUserID > 0"
        " AND tblZAV_UserAccess.UserID = tblIMTE_ItemsRegister.HolderUserID");
    // selectList names columns of this table under the same condition, so both functions must be
    // given the same flag or the statement refers to a table that is not joined.
    if (!vaultDocuments)
        sql += QStringLiteral(" LEFT JOIN tblZAV_DocInfoRegister ON tblIMTE_ItemTypes.fControllingDocID = tblZAV_DocInfoRegister.CatalogueID");
    sql += QStringLiteral(" LEFT JOIN tblIMTE_ServiceTypes ON tblIMTE_ItemTypes.fServiceTypeRequired = tblIMTE_ServiceTypes.ServiceID");
    return sql;
}

// With the item's whole row first when asked.
QString selectList(bool vaultDocuments, bool wholeItemRow = false)
{
    // With the whole row asked for, the register's own columns that kItemColumns also names come
    // twice, both times from the same row and so with the same value.
    QString sql = QStringLiteral("SELECT ") + (wholeItemRow ? QStringLiteral("tblIMTE_ItemsRegister.*, ") : QString())
                  + QLatin1String(kItemColumns);
    // Without these two columns the positions docCode and docTitle stay negative, which the
    // document cells in gridCells test for.
    if (!vaultDocuments)
        sql += QStringLiteral(", tblZAV_DocInfoRegister.DocCode, tblZAV_DocInfoRegister.DocTitle");
    return sql;
}

// Outstanding drops the service history and document cells, shows the project number alone, takes
// the contact from the caller and uses the shorter indicator. Register works all of these out from
// the row.
enum class GridKind { Register, Outstanding };

// Field positions of the query, looked up once per load.
struct ItemFields
{
    // Looking the names up here spares a search by name for each cell of each row. The object
    // holds plain numbers and no reference to the recordset, so it can be copied into the cell
    // functions and outlive the recordset variable.
    explicit ItemFields(const db::Recordset& rs)
    {
        const auto at = [&rs](const char* name) { return rs.fieldIndex(QLatin1String(name)); };
        itemID = at("ItemID");
        typeID = at("fItemTypeID");
        typeName = at("ItemTypeName");
        recommended = at("RecommendedInterval");
        identifier = at("ItemIdentifier");
        serialNo = at("ItemSerialNo");
        modelNo = at("ItemModelNo");
        description = at("ItemDescription");
        manufacturer = at("ItemManufacturer");
        owner = at("ItemOwner");
        category = at("Category");
        status = at("CurrentStatusID");
        serviceID = at("ServiceID");
        serviceName = at("ServiceName");
        serviceDays = at("ServiceDays");
        reason = at("IntervalReason");
        lastService = at("LastServiceDone");
        nextService = at("NextServiceDue");
        holderUserID = at("HolderUserID");
        holderName = at("HolderName");
        holderContact = at("HolderContact");
        location = at("CurrentLocation");
        history = at("HolderHistory");
        docID = at("fControllingDocID");
        purchase = at("PurchaseDate");
        notes = at("Notes");
        lifeExpiry = at("LifeExpiryDate");
        lastServicedBy = at("LastServicedBy");
        notified = at("NotificationSent");
        projectID = at("ProjectID");
        projectNumber = at("ProjectNumber");
        projectName = at("ProjectName");
        userName = at("HolderUserName");
        docCode = at("DocCode");
        docTitle = at("DocTitle");
    }
    // A negative position means the query has no such column. Only the plain field cells and the
    // document cells check for that, so the other columns must be present in each query used with
    // gridCells.
    int itemID, typeID, typeName, recommended, identifier, serialNo, modelNo, description, manufacturer, owner, category,
        status, serviceID, serviceName, serviceDays, reason, lastService, nextService, holderUserID, holderName,
        holderContact, location, history, docID, purchase, notes, lifeExpiry, lastServicedBy, notified, projectID,
        projectNumber, projectName, userName, docCode, docTitle;
};

QDate dateAt(const db::Recordset& rs, int row, int column)
{
    return sys::dateFromIso(rs.valueAt(row, column).toString());
}

// The 37 cells of an equipment grid from the query's fields.
QList<RowCell> gridCells(const ItemFields& f, GridKind kind, const QDate& today, int preNotify, const QString& holderContact)
{
    // The date cells share one cache through the shared pointer, which lives as long as any of the
    // cell functions that hold it. All captures here are by value, because the cells are called
    // after this function has returned and f may have been a temporary.
    const auto dates = std::make_shared<ShortDateCache>();
    const bool outstanding = kind == GridKind::Outstanding;
    // A column the query does not have gives an empty cell instead of a read at a negative
    // position.
    const auto field = [](int column) -> RowCell {
        return [column](const db::Recordset& rs, int row) { return column < 0 ? QString() : GridText(rs.valueAt(row, column)); };
    };
    const auto date = [dates](int column) -> RowCell {
        return [dates, column](const db::Recordset& rs, int row) { return (*dates)(rs.valueAt(row, column)); };
    };
    const auto empty = [](const db::Recordset&, int) { return QString(); };
    // The register's interval rule: the item's own days with a reason.
    const auto ownInterval = [f, outstanding](const db::Recordset& rs, int row) {
        // In the register, an item's own days count only when a reason is stored with them; among
        // outstanding items any positive number counts. With ServiceDays 90, no reason and a
        // recommended 365, the register works with 365 and the outstanding list with 90.
        const int own = rs.valueAt(row, f.serviceDays).toInt();
        return own > 0 && (outstanding || !GridText(rs.valueAt(row, f.reason)).isEmpty());
    };
    // The raw days, the decoded number and the unit all come through this one choice, so the three
    // cells of a row cannot disagree about which interval applies.
    const auto days = [f, ownInterval](const db::Recordset& rs, int row) {
        return ownInterval(rs, row) ? rs.valueAt(row, f.serviceDays).toInt() : rs.valueAt(row, f.recommended).toInt();
    };
    // A positive HolderUserID is not enough: the user may no longer be stored, and then the left
    // join gives no name and the holder's name kept with the item is shown instead.
    const auto holderIsUser = [f](const db::Recordset& rs, int row) {
        return rs.valueAt(row, f.holderUserID).toInt() > 0 && !GridText(rs.valueAt(row, f.userName)).isEmpty();
    };
    // A cell is known only by its place in this list, so the order has to match the columns of the
    // equipment grid. Adding or moving one entry shifts all that follow, which is why unused
    // places are filled with the empty cell.
    return {
        field(f.itemID),
        field(f.typeID),
        field(f.typeName),
        field(f.identifier),
        field(f.serialNo),
        field(f.modelNo),
        field(f.description),
        field(f.manufacturer),
        field(f.owner),
        field(f.category),
        field(f.status),
        [f](const db::Recordset& rs, int row) { return ConvertIMTEStatus(rs.valueAt(row, f.status).toInt()); },
        field(f.serviceID),
        field(f.serviceName),
        field(f.lastServicedBy),
        [days](const db::Recordset& rs, int row) { return QString::number(days(rs, row)); },
        [days](const db::Recordset& rs, int row) { return QString::number(DecodeServiceInterval(days(rs, row))); },
        [days](const db::Recordset& rs, int row) { return GetServiceIntervalUnit(days(rs, row)); },
        [f, ownInterval](const db::Recordset& rs, int row) {
            // The reason is shown only while the item's own interval is in force, so it never
            // stands beside the recommended interval of the type.
            return ownInterval(rs, row) ? GridText(rs.valueAt(row, f.reason)) : QString();
        },
        date(f.lastService),
        date(f.nextService),
        outstanding ? RowCell(empty) : RowCell([f](const db::Recordset& rs, int row) {
            // This asks for the history of one item each time the cell is read, not when the list
            // is built, so reading the column for many rows costs one call per row.
            return GetIMTEServiceHistory(rs.valueAt(row, f.itemID).toInt());
        }),
        field(f.holderUserID),
        [f, holderIsUser](const db::Recordset& rs, int row) {
            return GridText(rs.valueAt(row, holderIsUser(rs, row) ? f.userName : f.holderName));
        },
        [f, holderIsUser, outstanding, holderContact](const db::Recordset& rs, int row) {
            // The caller has read this contact once for the whole list, which works because the
            // outstanding query selects a single holder. A holder without a user name falls
            // through to the contact stored with the item.
            if (outstanding && holderIsUser(rs, row))
                return holderContact;
            return GridText(rs.valueAt(row, f.holderContact));
        },
        field(f.location),
        [f, outstanding](const db::Recordset& rs, int row) {
            if (outstanding)
                return GridText(rs.valueAt(row, f.projectNumber));
            // No matching job gives NULL, which converts to 0 and so leaves the cell empty.
            if (rs.valueAt(row, f.projectID).toLongLong() <= 0)
                return QString();
            // Number and name are joined with a blank, as in "1042 Bridge". A NULL number leaves
            // the name alone, without a leading blank.
            const QVariant number = rs.valueAt(row, f.projectNumber);
            const QString name = GridText(rs.valueAt(row, f.projectName));
            return number.isNull() ? name : GridText(number) + QLatin1Char(' ') + name;
        },
        field(f.history),
        [f, outstanding](const db::Recordset& rs, int row) {
            if (outstanding)
                return QString();
            // Without the document join there is nothing to check the stored ID against, so its
            // absolute value is shown and 0 becomes empty: -57 shows as "57". With the join, the
            // ID is shown as stored, but only if a document with a title was found.
            const int stored = rs.valueAt(row, f.docID).toInt();
            if (f.docTitle < 0)
                return std::abs(stored) >= 1 ? QString::number(std::abs(stored)) : QString();
            return rs.valueAt(row, f.docTitle).isNull() ? QString() : QString::number(stored);
        },
        [f, outstanding](const db::Recordset& rs, int row) {
            if (outstanding || f.docTitle < 0 || rs.valueAt(row, f.docTitle).isNull())
                return QString();
            const QVariant code = rs.valueAt(row, f.docCode);
            const QString title = GridText(rs.valueAt(row, f.docTitle));
            return code.isNull() ? title : GridText(code) + QLatin1Char(' ') + title;
        },
        empty,
        [f](const db::Recordset& rs, int row) {
            // The time of day is shown only when one was stored: a value at 00:00 counts as a
            // plain date and is shown without its time.
            const QString stored = rs.valueAt(row, f.purchase).toString();
            const QDateTime at = sys::dateTimeFromIso(stored);
            return at.isValid() && at.time() != QTime(0, 0) ? sys::toShortDateTime(stored) : sys::toShortDate(stored);
        },
        field(f.notes),
        [f, outstanding, today, preNotify](const db::Recordset& rs, int row) {
            // The indicator is worked out from the dates each time, with the day and the notice
            // period captured when the list was loaded. A grid left open past midnight keeps its
            // marks until it is loaded again.
            const QDate next = dateAt(rs, row, f.nextService);
            const QDate life = dateAt(rs, row, f.lifeExpiry);
            if (outstanding)
                return IMTEOutstandingIndicator(next, life, today, preNotify);
            return IMTEIndicator(next, life, rs.valueAt(row, f.status).toInt(), rs.valueAt(row, f.notified).toInt(),
                                 today, preNotify);
        },
        date(f.lifeExpiry),
        field(f.notified),
        field(f.projectName),
    };
}

QString statusNot(std::initializer_list<int> statuses)
{
    // A row whose status is NULL fails these comparisons in SQL and is left out. An empty list
    // would give an empty text, which cannot stand beside an AND, so callers pass at least one
    // status.
    QStringList parts;
    for (int s : statuses)
        parts << reg("CurrentStatusID") + QStringLiteral(" <> ") + QString::number(s);
    return parts.join(QStringLiteral(" AND "));
}

}  // namespace

// Returns one word or an empty text. The service date is judged first and the life date second, so
// a word from the life date replaces one from the service date.
QString IMTEIndicator(const QDate& next, const QDate& life, int statusID, int notificationSent, const QDate& today,
                      int preNotify)
{
    QString word;
    if (next.isValid()) {
        // Days from today to the start of the notice period, negative once it has begun. With 30
        // days' notice, a service due on 20 June and today 1 June, the period began on 21 May, so
        // s is -11.
        const qint64 s = today.daysTo(next.addDays(-preNotify));
        // preNotify + s is the number of days left to the service itself, 30 - 11 = 19 in that
        // case, so the item is impending. On the due day it is 0 and still not overdue. This test
        // must come before the plain s < 0, which overdue items meet as well.
        if (s < 0 && preNotify + s < 0)
            word = statusID == kIMTESentForTesting ? QStringLiteral("VERIFY")
                   : notificationSent > 0          ? QStringLiteral("ALERTED!")
                                                   : QStringLiteral("OVERDUE!");
        else if (s < 0)
            word = notificationSent > 0 ? QStringLiteral("NOTIFIED") : QStringLiteral("IMPENDING");
    }
    // The last day of life still counts as life, since only a later day ends it. The word for a
    // service that falls after the end of life can replace only "IMPENDING" or "NOTIFIED": while
    // life lasts, such a service still lies ahead and cannot be overdue.
    if (life.isValid()) {
        if (today > life)
            word = statusID == kIMTERetired || statusID == kIMTEDiscarded ? QStringLiteral("RETIRED") : QStringLiteral("EXPIRED!");
        else if (next.isValid() && next > life)
            word = QStringLiteral("EXPIRING");
    }
    return word;
}

// Works by the same day count as IMTEIndicator but takes no status or notification count, so it
// has no "VERIFY", "ALERTED!" or "NOTIFIED", and it does not announce a service that falls after
// the end of life.
QString IMTEOutstandingIndicator(const QDate& next, const QDate& life, const QDate& today, int preNotify)
{
    QString word;
    if (next.isValid()) {
        const qint64 s = today.daysTo(next.addDays(-preNotify));
        // The sum is again the days left to the service, so an item due today is impending and one
        // due yesterday is overdue.
        if (s < 0)
            word = preNotify + s < 0 ? QStringLiteral("OVERDUE!") : QStringLiteral("IMPENDING");
    }
    if (life.isValid() && today > life)
        word = QStringLiteral("EXPIRED!");
    return word;
}

QString IMTERegisterConditions(const IMTEFilter& f, const db::SqlDialect& d, const QDate& today, QueryParams& params)
{
    QStringList where;
    QStringList statuses;
    // Statuses is a text holding one digit per chosen status, so "03" gives IN (0, 3). Other
    // characters are ignored.
    for (int digit = 0; digit <= 7; ++digit)
        if (f.Statuses.contains(QChar(u'0' + digit)))
            statuses << QString::number(digit);
    // With no status chosen the condition is left out, because an empty IN list is not valid SQL.
    // The result is items of any status.
    if (!statuses.isEmpty())
        where << reg("CurrentStatusID") + QStringLiteral(" IN (") + statuses.join(QStringLiteral(", ")) + QLatin1Char(')');

    const auto on = [&f](IMTEFilter::Criterion c) { return f.UseCriterion[size_t(c)]; };
    // Pairs each switch with its text and its column, so a new text criterion needs only one more
    // entry. The pointers lead into the filter passed in and are used only within this call.
    const struct
    {
        IMTEFilter::Criterion criterion;
        const QString* text;
        const char* column;
    } texts[] = {
        {IMTEFilter::kItemType, &f.ItemTypeName, "tblIMTE_ItemTypes.ItemTypeName"},
        {IMTEFilter::kIdentifier, &f.Identifier, "tblIMTE_ItemsRegister.ItemIdentifier"},
        {IMTEFilter::kSerialNo, &f.SerialNo, "tblIMTE_ItemsRegister.ItemSerialNo"},
        {IMTEFilter::kDescription, &f.Description, "tblIMTE_ItemsRegister.ItemDescription"},
        {IMTEFilter::kModelNo, &f.ModelNo, "tblIMTE_ItemsRegister.ItemModelNo"},
        {IMTEFilter::kManufacturer, &f.Manufacturer, "tblIMTE_ItemsRegister.ItemManufacturer"},
        {IMTEFilter::kOwner, &f.Owner, "tblIMTE_ItemsRegister.ItemOwner"},
        {IMTEFilter::kCategory, &f.Category, "tblIMTE_ItemTypes.Category"},
        {IMTEFilter::kHolder, &f.Holder, "tblIMTE_ItemsRegister.HolderName"},
        {IMTEFilter::kLocation, &f.Location, "tblIMTE_ItemsRegister.CurrentLocation"},
        {IMTEFilter::kProject, &f.Project, "tblZAV_Jobs.ProjectNumber"},
        {IMTEFilter::kServiceType, &f.ServiceType, "tblIMTE_ServiceTypes.ServiceName"},
        {IMTEFilter::kSupplier, &f.Supplier, "tblIMTE_ItemsRegister.LastServicedBy"},
    };
    // A criterion that is switched on but has no text adds no condition. The typed text goes to
    // ContainsCondition together with params, while the dates further down are written into the
    // statement as literals.
    for (const auto& t : texts)
        if (on(t.criterion) && !t.text->isEmpty())
            where << ContainsCondition(d, QLatin1String(t.column), *t.text, params);
    const auto range = [&](const char* column, const QDate& from, const QDate& to) {
        // From the first day whole to 00:00:00 of the last: a stored date
        // on either day passes.
        where << QStringLiteral("%1 >= %2 AND %1 <= %3")
                     .arg(reg(column), d.dateLiteral(from), d.dateTimeLiteral(QDateTime(to, QTime(0, 0))));
    };
    if (on(IMTEFilter::kServicedOn))
        range("LastServiceDone", f.ServicedFrom, f.ServicedTo);
    if (on(IMTEFilter::kNextDue))
        range("NextServiceDue", f.NextDueFrom, f.NextDueTo);
    // Lists items whose life has ended and also those whose life ends no later than their next
    // service, which the grid announces beforehand. When no next service is stored, the second
    // comparison cannot hold and only the first one decides.
    if (f.ShowExpired)
        where << QStringLiteral("(%1 AND (%2 <= %3 OR %2 <= %4))")
                     .arg(hasDate(reg("LifeExpiryDate")), reg("LifeExpiryDate"),
                          d.dateTimeLiteral(QDateTime(today, QTime(0, 0))), reg("NextServiceDue"));
    // What the grid marks "OVERDUE!" or "ALERTED!": the next service has
    // passed, the item is not sent for testing and its life has not ended.
    if (f.ShowOverdue)
        where << QStringLiteral("(%1 AND %2 < %3 AND %4 <> %5 AND (%6 IS NULL OR %6 = '' OR %6 >= %3))")
                     .arg(hasDate(reg("NextServiceDue")), reg("NextServiceDue"), d.dateLiteral(today),
                          reg("CurrentStatusID"), QString::number(kIMTESentForTesting), reg("LifeExpiryDate"));
    return JoinConditions(where);
}

QString IMTERegisterQuery(const IMTEFilter& filter, const QString& sortText, const db::SqlDialect& d, bool vaultDocuments,
                          const QDate& today, QVariantList& values)
{
    // Collects the values that the conditions add while they are built; finish at the end turns
    // them into the caller's list. The statement and values must therefore be used together.
    QueryParams params;
    QString sql = selectList(vaultDocuments) + fromClause(vaultDocuments);
    const QString where = IMTERegisterConditions(filter, d, today, params);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // The expired list is ordered by the date it is about, the end of life, and any other list by
    // the next service. Type name and identifier then order items that share a date.
    const QString dateKey = filter.ShowExpired ? reg("LifeExpiryDate") : reg("NextServiceDue");
    const QString defaultOrder = d.orderAsc(dateKey) + QStringLiteral(", ") + d.orderAsc(QStringLiteral("tblIMTE_ItemTypes.ItemTypeName"))
                                 + QStringLiteral(", ") + d.orderAsc(reg("ItemIdentifier"));
    return params.finish(sql + QStringLiteral(" ORDER BY ") + EquipmentGrid().orderBy(sortText, defaultOrder, d), values);
}

// Fills the grid and returns the row to select: the one with the wanted identifier, else 0, or -1
// when there are no rows.
int GetIMTEItems(ui::GridModel& grid, const IMTEFilter& filter, const QString& sortOrder, const QString& reselectIdentifier)
{
    // Emptied before the query runs, so that after a failure the rows of the previous filter do
    // not stay behind looking like the answer to the new one.
    grid.removeAll();
    try {
        db::Connection& conn = gMainConnection();
        const QDate today = IMTEToday();
        // Held by pointer because the grid takes it over at the end and the cells read from it for
        // as long as the grid shows them.
        auto rs = std::make_unique<db::Recordset>();
        QVariantList params;
        const QString sql = IMTERegisterQuery(filter, sortOrder, conn.dialect(), gUseNRVDocInfo, today, params);
        rs->open(conn, sql, params);
        const ItemFields fields(*rs);
        int reselect = 0;
        // The search runs from the last row upwards, so when several items share the identifier
        // the lowest one in the list is selected. If none matches, the first row stays chosen.
        if (!reselectIdentifier.isEmpty())
            for (int row = rs->recordCount() - 1; row >= 0; --row)
                if (rs->valueAt(row, fields.identifier).toString() == reselectIdentifier) {
                    reselect = row;
                    break;
                }
        QList<RowCell> cells = gridCells(fields, GridKind::Register, today, gIMTEPreNotify, QString());
        // Must be read before the next line moves the recordset away, as rs is null from then on.
        const int rows = rs->recordCount();
        grid.setSource(std::make_unique<RecordsetRows>(std::move(rs), std::move(cells)));
        return rows > 0 ? reselect : -1;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("IMTE - Get Items"), error);
    }
    return grid.count() > 0 ? 0 : -1;
}

namespace {

// The item row of the last LoadCurrentIMTEItem.
RowAsRead& loadedItemRead()
{
    // Shared by LoadCurrentIMTEItem, which fills it, and TakeCurrentIMTEItemRead, which empties
    // it. There is one for the whole program, so loading a second item replaces the row of the
    // first.
    static RowAsRead read;
    return read;
}

}  // namespace

bool LoadCurrentIMTEItem(int itemID)
{
    // The current item and its kept row are both cleared before anything can fail, so an
    // unsuccessful load does not leave the previous item in place under the new ID.
    ClearCurrentIMTEItem();
    loadedItemRead() = RowAsRead();
    try {
        db::Connection& conn = gMainConnection();
        auto rs = std::make_unique<db::Recordset>();
        // Every column of the item's own row comes with the joined ones, so
        // that the boxes and the row as read are one read.
        rs->open(conn, selectList(gUseNRVDocInfo, true) + fromClause(gUseNRVDocInfo) + QStringLiteral(" WHERE tblIMTE_ItemsRegister.ItemID = ?"),
                 {itemID});
        // Thrown rather than returned, so that a missing item takes the same path as a database
        // error: the message is shown and the result is false.
        if (rs->eof())
            throw db::DbError(QStringLiteral("3021"), QStringLiteral("The IMTE item no longer exists."));
        // Copied out now because the recordset is handed to the grid below. The column names come
        // from the table's own description, so joined names such as the client's do not get into
        // the row.
        RowAsRead read;
        for (const db::TableInfo::Column& column : conn.tableInfo(QStringLiteral("tblIMTE_ItemsRegister")).columns)
            read.row.insert(column.name, rs->value(column.name));
        QList<RowCell> cells = gridCells(ItemFields(*rs), GridKind::Register, IMTEToday(), gIMTEPreNotify, QString());
        // A grid that lives only within this call, so that the item's boxes are filled from the
        // same cell rules as the register list instead of a second set.
        ui::GridModel grid;
        grid.setColumns(EquipmentGrid().gridColumns());
        grid.setSource(std::make_unique<RecordsetRows>(std::move(rs), std::move(cells)));
        FillCurrentIMTEItem(grid, 0);
        // Kept only after the fill has gone through. An exception before this point leaves the
        // stored row empty, so it cannot belong to an item that was not loaded.
        loadedItemRead() = std::move(read);
        return true;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("IMTE - Get Items"), error);
    }
    return false;
}

RowAsRead TakeCurrentIMTEItemRead(int itemID)
{
    // The row is removed whatever the check below decides, so it can be used once: a second call,
    // or one for a different item, gets an empty row and the next load must supply a new one.
    RowAsRead read = std::exchange(loadedItemRead(), RowAsRead());
    bool ok = false;
    // A row without an ItemID gives 0 with ok false and is refused. The conversion sets ok before
    // the last test reads it, so the order of the three tests matters.
    if (itemID < 1 || read.value(QStringLiteral("ItemID")).toLongLong(&ok) != itemID || !ok)
        return RowAsRead();
    return read;
}

namespace {

// A text as a folder name: what a file name cannot hold becomes "_".
QString cleanFolderName(const QString& text)
{
    return CleanFileName(text, QStringLiteral("_")).trimmed();
}

// Every item with its type's name, for the folder names items hold.
const QString kItemsWithTypes = QStringLiteral("SELECT i.ItemID, i.ItemIdentifier, t.ItemTypeName FROM tblIMTE_ItemsRegister i"
                                               " INNER JOIN tblIMTE_ItemTypes t ON t.ItemTypeID = i.fItemTypeID");

}  // namespace

// Gives the plain cleaned identifier to the item with the lowest ID and "name (ID)" to later ones
// of the same type folder. If items 12 and 40 are called "A/1" and "A_1", both clean to "A_1": 12
// gets "A_1" and 40 gets "A_1 (40)".
QString IMTERecordsFolderName(int itemID, const QString& typeName, const QString& identifier)
{
    const QString name = cleanFolderName(identifier);
    // An item not yet stored has no ID to tell it apart, so for it the fallback is an empty text,
    // which the caller must take as "no name". An identifier that cleans to nothing leaves just
    // "(40)" once trimmed.
    const QString withID = itemID > 0 ? QStringLiteral("%1 (%2)").arg(name).arg(itemID).trimmed() : QString();
    if (name.isEmpty())
        return withID;
    const QString typeFolder = cleanFolderName(typeName);
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), kItemsWithTypes);
        for (; !rs.eof(); rs.moveNext()) {
            const int other = rs.value(QStringLiteral("ItemID")).toInt();
            // Items with a higher ID are passed over, so adding one later does not change the name
            // of an earlier item. For an item without an ID, every stored item counts.
            if (other == itemID || (itemID > 0 && other > itemID))
                continue;
            // The cleaned names are compared, not the stored ones, because different identifiers
            // or types can end up as the same folder.
            if (cleanFolderName(rs.text(QStringLiteral("ItemIdentifier"))) == name
                && cleanFolderName(rs.text(QStringLiteral("ItemTypeName"))) == typeFolder)
                return withID;
        }
    } catch (const std::exception&) {
    }
    // Also reached when the items could not be read. For a stored item, IMTEItemFolder therefore
    // tests a plain name again with anotherItemsFolder, which answers true on such a failure.
    return name;
}

namespace {

const QString kFolderMark = QStringLiteral(".zavora-item");

// The item a records folder was given to (its mark), 0 when unmarked.
int folderMark(const QString& folder)
{
    QFile mark(folder + QLatin1Char('/') + kFolderMark);
    if (!mark.open(QIODevice::ReadOnly))
        return 0;
    // Reading stops at 32 bytes, enough for an ID and its line end. Content that is not a number
    // gives 0 and so counts as unmarked.
    return mark.read(32).trimmed().toInt();
}

// Whether an unmarked folder of the name is another stored item's: one
// under a type of the same folder whose own cleaned identifier is the name,
// or, for a name "<text> (<n>)", item n whose identifier cleans to <text>.
bool anotherItemsFolder(int itemID, const QString& typeName, const QString& name)
{
    const QString typeFolder = cleanFolderName(typeName);
    // The first group takes as much as it can, so only the last number in brackets is read as an
    // ID: "Gauge (2) (17)" splits into "Gauge (2)" and 17.
    const QRegularExpression numbered(QStringLiteral("^(.*) \\((\\d+)\\)$"));
    const QRegularExpressionMatch m = numbered.match(name);
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), kItemsWithTypes);
        for (; !rs.eof(); rs.moveNext()) {
            const int other = rs.value(QStringLiteral("ItemID")).toInt();
            if (other == itemID || cleanFolderName(rs.text(QStringLiteral("ItemTypeName"))) != typeFolder)
                continue;
            const QString otherName = cleanFolderName(rs.text(QStringLiteral("ItemIdentifier")));
            // The lower ID has the plain name, the same rule by which IMTERecordsFolderName hands
            // names out. The two must be changed together.
            if (otherName == name && other < itemID)
                return true;
            // Here the order of IDs does not matter, since the number names its owner. If item 9
            // is identified as "Gauge (17)" and item 17 as "Gauge", the folder "Gauge (17)" is
            // held to be item 17's.
            if (m.hasMatch() && m.captured(2).toInt() == other && otherName == m.captured(1))
                return true;
        }
    } catch (const std::exception&) {
        return true;  // unknown: not taken
    }
    return false;
}

// Whether another folder of the type folder carries the same item's mark:
// then one of them is a copy (a mark is written once, in one folder).
bool markCopied(const QString& typeFolder, const QString& name, int mark)
{
    // Hidden folders are included, as a copy may be hidden. The count bounds the work in a very
    // large folder; when it runs out, the answer is that no copy was found.
    QDirIterator it(typeFolder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (int seen = 0; it.hasNext() && seen < 100000; ++seen) {
        it.next();
        // The folder being asked about is left out, and so are links, because a link shows the
        // mark of the folder it leads to without being a second copy.
        if (it.fileName() != name && !it.fileInfo().isSymLink() && folderMark(it.filePath()) == mark)
            return true;
    }
    return false;
}

// A folder that is a link: judged by where it leads.
bool leadsElsewhere(const QString& folder)
{
    // With a slash at its end a path stands for what the link leads to, and the link itself would
    // go unnoticed, so the slashes are taken off first.
    QString path = folder;
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QFileInfo(path).isSymLink();
}

}  // namespace

// Returns the path of the item's existing folder, or of one that may be created, or an empty text
// when neither can be given. It creates and marks nothing. The name is appended directly to
// typeFolder, which must therefore end in a separator.
QString IMTEItemFolder(const QString& typeFolder, int itemID, const QString& typeName, const QString& identifier)
{
    if (itemID < 1) {
        const QString name = IMTERecordsFolderName(itemID, typeName, identifier);
        return name.isEmpty() ? QString() : typeFolder + name;
    }
    const QString plain = cleanFolderName(identifier);
    // Both names the item may have had are tried, the plain one first: for identifier "A/1" and ID
    // 40 these are "A_1" and "A_1 (40)".
    const QString withID = QStringLiteral("%1 (%2)").arg(plain).arg(itemID).trimmed();
    QStringList names;
    if (!plain.isEmpty())
        names << plain;
    names << withID;
    // A folder the item was given (its mark) or one made before folders
    // were marked that is its by the rule of then.
    for (const QString& name : names) {
        const QString folder = typeFolder + name;
        if (!QFileInfo(folder).isDir())
            continue;
        // 0 means unmarked. A mark settles ownership without asking the database, so a marked
        // folder remains the item's own even if another item would now have the better claim to
        // the name.
        const int mark = folderMark(folder);
        // A link leads to a folder of its own: it is this item's only when
        // what it leads to is marked so; never taken over unmarked.
        if (leadsElsewhere(folder)) {
            if (mark == itemID)
                return folder;
            continue;
        }
        // An unmarked folder is taken only if no other stored item has a claim to its name. When
        // the items cannot be read, anotherItemsFolder reports a claim and the folder is passed
        // over.
        if (mark == itemID || (mark == 0 && !anotherItemsFolder(itemID, typeName, name)))
            return folder;
        // Another item's mark that another folder carries too: a copy,
        // refused rather than passed over for a new, empty folder.
        if (mark != 0 && markCopied(typeFolder, name, mark))
            return QString();
    }
    // A new folder: the plain name unless another item had it first, or
    // another item's folder stands under it.
    const QString first = IMTERecordsFolderName(itemID, typeName, identifier);
    // The plain name is checked once more, since it may look like another item's numbered name or
    // have been returned because the items could not be read. A name under which something already
    // stands is skipped, as the loop above has just turned it down.
    for (const QString& name : {first, withID}) {
        const QString folder = typeFolder + name;
        if (!name.isEmpty() && !QFileInfo::exists(folder)
            && (name != plain || !anotherItemsFolder(itemID, typeName, name)))
            return folder;
    }
    // Neither name is free. The caller gets no folder rather than one that may hold another item's
    // records.
    return QString();
}

void MarkIMTEItemFolder(const QString& folder, int itemID)
{
    // Never through a link: the folder it leads to may be another item's.
    if (itemID < 1 || !QFileInfo(folder).isDir() || leadsElsewhere(folder) || folderMark(folder) != 0)
        return;
    // NewOnly makes the opening fail if a mark file already exists, even one whose content read as
    // 0 above, so an existing mark is not overwritten.
    QFile mark(folder + QLatin1Char('/') + kFolderMark);
    if (mark.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        mark.write(QByteArray::number(itemID) + '\n');
}

// Selects one holder's items whose service falls within the notice period or whose life has ended.
// An item sent for testing is left out for its service date but is still listed once its life has
// ended; discarded and retired items are left out altogether.
QString OutstandingIMTEQuery(int holderUserID, const db::SqlDialect& d, const QDateTime& now, int preNotify)
{
    // The period is counted from the moment of the call, not from the start of the day: with 30
    // days' notice at 10:00 on 1 June, services due before 10:00 on 1 July are listed.
    const QString d1 = d.dateTimeLiteral(now.addDays(preNotify));
    const QString d0 = d.dateTimeLiteral(now);
    // The document columns are selected whatever the document setting is, but the outstanding
    // cells leave them empty. The second arg call fills the three lowest places still open, %10 to
    // %12, so the nine before it must all be filled first.
    return selectList(false) + fromClause(false)
           + QStringLiteral(" WHERE tblIMTE_ItemsRegister.HolderUserID = %1 AND ((%2 AND %3 AND %4 < %5) OR (%6 AND %7 AND %8 <= %9))"
                            " ORDER BY %10, %11, %12")
                 .arg(QString::number(holderUserID), statusNot({kIMTESentForTesting, kIMTEDiscarded, kIMTERetired}),
                      hasDate(reg("NextServiceDue")), reg("NextServiceDue"), d1,
                      statusNot({kIMTEDiscarded, kIMTERetired}), hasDate(reg("LifeExpiryDate")), reg("LifeExpiryDate"), d0)
                 .arg(d.orderAsc(reg("NextServiceDue")), d.orderAsc(QStringLiteral("tblIMTE_ItemTypes.ItemTypeName")),
                      d.orderAsc(reg("ItemIdentifier")));
}

// Returns the number of rows, unlike GetIMTEItems, which returns the row to select. A holder below
// 1 gives an empty grid and 0 without a query.
int GetOutstandingIMTEItems(ui::GridModel& grid, int holderUserID)
{
    grid.removeAll();
    if (holderUserID < 1)
        return 0;
    try {
        db::Connection& conn = gMainConnection();
        // Taken once and used for both the query and the marks, so that a load around midnight
        // does not choose rows by one day and mark them by another.
        const QDateTime now = sys::now();
        auto rs = std::make_unique<db::Recordset>();
        rs->open(conn, OutstandingIMTEQuery(holderUserID, conn.dialect(), now, gIMTEPreNotify));
        // Every row is the one holder's: his address is read once.
        const QString contact = rs->recordCount() > 0 ? GetUserField(QStringLiteral("EmailContact"), holderUserID) : QString();
        QList<RowCell> cells = gridCells(ItemFields(*rs), GridKind::Outstanding, now.date(), gIMTEPreNotify, contact);
        const int rows = rs->recordCount();
        grid.setSource(std::make_unique<RecordsetRows>(std::move(rs), std::move(cells)));
        return rows;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Outstanding IMTE Items"), error);
    }
    return grid.count();
}

// Gives only the FROM and WHERE parts; the caller puts its SELECT in front and may pass further
// joins, which can use the aliases r, t and s. The service type is an inner join here, so items
// whose type names no stored service type are left out.
QString IMTEServiceNoticeItems(const db::SqlDialect& d, const QDateTime& now, int preNotify, const QString& joins)
{
    const QString next = QStringLiteral("r.NextServiceDue");
    const QString life = QStringLiteral("r.LifeExpiryDate");
    // The conditions widen from ended to due to soon, and the count of notices sent decides which
    // still apply. An item with none sent qualifies for any of them; after one, a service still 10
    // days off no longer lists it, but a passed due date does; after two, only an ended life does.
    const QString soon = QStringLiteral("(%1 AND %2 < %3)").arg(hasDate(next), next, d.dateTimeLiteral(now.addDays(preNotify)));
    const QString due = QStringLiteral("(%1 AND %2 <= %3)").arg(hasDate(next), next, d.dateTimeLiteral(now));
    const QString ended = QStringLiteral("(%1 AND %2 <= %3)").arg(hasDate(life), life, d.dateTimeLiteral(now));
    // All places are filled in a single arg call, so a percent sign inside joins is not taken for
    // a place. %6 and %7 occur several times and each occurrence is filled.
    return QStringLiteral(
               " FROM ((tblIMTE_ItemsRegister r INNER JOIN tblIMTE_ItemTypes t ON r.fItemTypeID = t.ItemTypeID)"
               " INNER JOIN tblIMTE_ServiceTypes s ON t.fServiceTypeRequired = s.ServiceID)%1"
               " WHERE r.HolderContact IS NOT NULL AND r.HolderContact <> '' AND r.CurrentStatusID NOT IN (%2, %3, %4)"
               " AND ((r.NotificationSent = 0 AND (%5 OR %6 OR %7)) OR (r.NotificationSent = 1 AND (%6 OR %7))"
               " OR (r.NotificationSent = 2 AND %7))")
        .arg(joins, QString::number(kIMTESentForTesting), QString::number(kIMTEDiscarded), QString::number(kIMTERetired),
             soon, due, ended);
}

// Asks only whether there is at least one item, so one ID is selected, without an order, and the
// result is limited to one row.
QString CheckOutstandingIMTEQuery(int holderUserID, const db::SqlDialect& d, const QDateTime& now, int preNotify)
{
    // Below 0: what the batch notices would list, nothing else.
    if (holderUserID < 0)
        return QStringLiteral("SELECT r.ItemID") + IMTEServiceNoticeItems(d, now, preNotify) + d.limit(1);
    // For a single holder the register table alone is read, because neither condition needs the
    // item's type, job or documents. The three statuses are left out for both the service and the
    // life condition.
    const QString next = reg("NextServiceDue");
    const QString life = reg("LifeExpiryDate");
    const QString nextBefore = QStringLiteral("(%1 AND %2 < %3)").arg(hasDate(next), next, d.dateTimeLiteral(now.addDays(preNotify)));
    const QString lifeEnded = QStringLiteral("(%1 AND %2 <= %3)").arg(hasDate(life), life, d.dateTimeLiteral(now));
    return QStringLiteral("SELECT tblIMTE_ItemsRegister.ItemID FROM tblIMTE_ItemsRegister WHERE "
                          "tblIMTE_ItemsRegister.HolderUserID = %1 AND %2 AND (%3 OR %4)")
               .arg(QString::number(holderUserID), statusNot({kIMTESentForTesting, kIMTEDiscarded, kIMTERetired}),
                    nextBefore, lifeEnded)
           + d.limit(1);
}

// A positive ID asks about that holder and a negative one about the batch notices; 0 stands for
// nobody and is answered without a query.
bool CheckOutstandingIMTEItems(int holderUserID)
{
    if (holderUserID == 0)
        return false;
    try {
        db::Connection& conn = gMainConnection();
        const QDateTime now = sys::now();
        // The selected ID itself is not used: a valid value means that a row was found. After a
        // database error the message is shown and the answer is false, so false alone does not
        // prove that nothing is outstanding.
        return db::scalar(conn, CheckOutstandingIMTEQuery(holderUserID, conn.dialect(), now, gIMTEPreNotify)).isValid();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Check Outstanding IMTE Items"), error);
    }
    return false;
}

}  // namespace zav
