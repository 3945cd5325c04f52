#pragma once

#include "lists/ListControl.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// The equipment set-up lists: item types, service types, service providers
// and the preferred providers of each item type, with their fillers and the
// savers of the configuration dialog. The savers need a ZAV Officer (the
// level stored now). Nothing is ever deleted but a preferred provider.
namespace zav {

namespace ui {
class GridModel;
}

// Item-type rows of 11 fields: ItemTypeID, ItemTypeName, Category,
// ServiceID, ServiceName, the recommended interval's count and unit, DocID
// (the vault's id positive), DocName, an empty DocLink and Active
// ("True"/"False"); a type whose service type is missing is listed with
// an empty ServiceID and ServiceName. After
// a blank row "0" when asked; the last type named selectName (exactly) is
// made current, else row 0. Failures: "IMTE - Get IMTE Types".
void GetIMTETypes(ListControl list, bool addBlankRow, bool activeOnly, const QString& selectName);
// Service-type rows ServiceID, ServiceName, Active. Failures: "IMTE - Get
// Service Types".
void GetIMTEServiceTypes(ListControl list, bool addBlankRow, bool activeOnly, const QString& selectName);

// Writes the item-types grid (ItemTypeID, ItemTypeName, Category,
// ServiceTypeID, RecommendedInterval, IntervalUnits, DocID, Active) into
// tblIMTE_ItemTypes. With recompute, a stored type whose interval changed
// moves the next-service dates of its items (UpdateIMTEItemServiceDates) in
// the write of that type's row: a refused row leaves its items as they were.
// A name another type holds: "IMTE Type <name> already exists." and that row
// is left out. An interval above 32,767 days, or a changed interval over one
// another user changed since the grid was filled, stores nothing. True when
// the grid was stored.
bool SaveIMTETypes(const ui::GridModel& grid, bool recompute);
// The service-types grid (ServiceID, ServiceName, Active); names are stored
// with TABs as blanks, trimmed.
bool SaveIMTEServiceTypes(const ui::GridModel& grid);

// Provider rows of 15 fields: SupplierID, SupplierName, Street, City, State,
// Zip, POAddress, ContactName, ContactPhone, ContactEmail, CertificateLink,
// CertificateExpiry (short date), Notes, Approved, Active ("True"/"False").
// Failures: "IMTE - Get Suppliers List".
void GetIMTESuppliersList(ListControl list, bool addBlankRow, bool activeOnly, bool approvedOnly,
                          const QString& selectName);

struct IMTESupplierEntry
{
    int supplierID = 0;
    QString name;
};
// The providers by name, for a list of names with their ids. Failures:
// "IMTE - Get Suppliers List 2"; the entries read stay.
QList<IMTESupplierEntry> GetIMTESuppliersCombo(bool addBlankRow, bool activeOnly, bool approvedOnly);

// Writes the providers grid into tblIMTE_SuppliersList (texts with TABs
// dropped and trimmed; an expiry that reads as no date leaves the stored
// one). A name another provider holds: "Supplier <name> already exists.".
bool SaveIMTESuppliers(const ui::GridModel& grid);
// Writes one flag ("ApprovedSupplier" or "Active") of one provider at once,
// over the flag as the grid showed it (asRead, a cell text or 0/1): another
// user's change meanwhile is never written over (a box, false; asRead then
// holds the stored flag, 0 or 1). After a write asRead holds the flag
// written. Any other column is refused. Failures: "IMTE - Save Supplier
// Parameter".
bool SaveIMTESupplierParameter(int supplierID, const QString& fieldName, const QVariant& value, QVariant& asRead);

// Preferred-provider rows of 6 fields: an empty Tag, SupplierID,
// SupplierName, Rating, LeadTime, Instruction; by rating, then turnaround;
// after a blank row "\t0" when asked. Failures: "IMTE - Get Preferred
// Supplier".
void GetIMTEPreferredSuppliers(ListControl list, int itemTypeID, bool activeOnly, bool approvedOnly, bool addBlankRow);

struct IMTESupplierRecord
{
    int SupplierID = 0;
    QString SupplierName;
    QString StreetAddress;
    QString City;
    QString State;
    QString Zip;
    QString POAddress;
    QString ContactName;
    QString ContactPhone;
    QString ContactEmail;
    QString CertificateLink;
    QDate CertificateExpiry;
    QString Notes;
    bool ApprovedSupplier = false;
    int Rating = 0;
    int EstLeadTime = 0;
    QString Instruction;
    bool Active = false;
};
// The first active preferred provider of the type (approved or not), the
// record reset first (expiry today). Failures: "IMTE - Get Preferred
// Supplier".
void GetIMTEPreferredSupplierDetails(int itemTypeID, IMTESupplierRecord& record);

struct IMTEPreferredSupplierRecord
{
    int fItemTypeID = 0;
    int fSupplierID = 0;
    int Rating = 1;
    int EstLeadTime = 0;
    QString Instruction;
};
// "ADD" adds the pair unless it has a row; "REMOVE" deletes its row;
// "INSTRUCTION" writes the instruction of its row; any other mode writes
// the row's rating, turnaround and instruction. Modes compare exactly. The
// two writes of a stored row need the row as the grid showed it (asRead):
// only the values changed against it are written, and only while the
// stored row still holds them there; another user's change meanwhile
// stores nothing and is said in a box titled "IMTE - Update Preferred
// Supplier". Other failures are silent; false when nothing could be
// written.
bool UpdateIMTEPreferredSupplier(const IMTEPreferredSupplierRecord& record, const QString& mode,
                                 const IMTEPreferredSupplierRecord* asRead = nullptr);

}  // namespace zav
