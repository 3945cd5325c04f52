#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The reference numbers of the registers that number their items from a
// prefix setting: the prefix, with "%YY%" standing for the item's two-digit
// year, followed by a counter of the series.
namespace zav {

namespace db {
class Connection;
}

struct ReferenceSeries
{
    QString prefix;  // resolved: no "%YY%" left
    int width = 6;   // digits of the counter, at least
};

// The prefix with every "%YY%" (upper case only) replaced by the date's
// two-digit year, and the counter width: 4 with the token, else 6.
ReferenceSeries ExpandReferencePrefix(const QString& prefix, const QDate& date);

// The next reference of the series after the given references: the highest
// counter among those that are the prefix (any case) followed by digits only,
// read as a number of any length, plus one, written with at least `width`
// digits (10000 follows 9999); the first reference of the series when none
// is of that form.
QString NextReferenceInSeries(const ReferenceSeries& series, const QStringList& references);

// The values of table.column that begin with the prefix (any case; the
// prefix matched literally). Throws DbError.
QStringList ReferencesBeginningWith(db::Connection& connection, const QString& table, const QString& column,
                                    const QString& prefix);

// Where a register keeps its references.
struct ReferenceColumn
{
    QString table;         // e.g. tblRisk_ItemsRegister
    QString keyColumn;     // e.g. ROItemID
    QString column;        // e.g. ROReference
    QString prefixSetting; // the settings column of the prefix, e.g. RiskReferencePrefix
};

// The next reference of the series of an item raised on that date, read from
// the register. nullopt after the box "Error (<n>) <description>" titled
// errorTitle when the setting or the register could not be read.
std::optional<QString> GetNextReference(const ReferenceColumn& where, const QDate& raised, const QString& errorTitle);

// Holds the register's series of the prefix setting for that date until the
// transaction open on the connection ends, so that a reference read after
// the hold sees every item stored under an earlier one: on PostgreSQL a
// transaction lock named after the table and the series; on SQLite the
// transaction's write lock, taken as it began, holds every series already.
// A save that stores a reference takes the hold before it reads the series
// or tests a typed reference, on the connection it stores the item with.
// Throws DbError.
void HoldReferenceSeries(db::Connection& connection, const ReferenceColumn& where, const QDate& raised);
// The same hold of the series of a resolved prefix of table.
void HoldReferencePrefix(db::Connection& connection, const QString& table, const QString& prefix);

// Throws DbError 3022, in words that name the reference, when an item other
// than id (every item for an id below 1) holds it, in any case; nothing for
// an empty reference.
void RefuseHeldReference(db::Connection& connection, const ReferenceColumn& where, int id, const QString& reference);

// The reference a save stores, under the hold of the series of that date:
// the one `next` gives when the reference is empty and there is a `next`
// (none when it gives none), else the reference, refused as
// RefuseHeldReference does. Called last before the item is stored, in the
// transaction that stores it. Throws DbError; with a `next`, a series that
// could not be held gives none after the box "Error (<n>) <description>"
// titled nextTitle, as the look-up's own failure does.
std::optional<QString> ReferenceToStore(db::Connection& connection, const ReferenceColumn& where, const QDate& raised,
                                        int id, const QString& reference,
                                        const std::function<std::optional<QString>()>& next,
                                        const QString& nextTitle = QString());

// True for an empty reference, or when no item other than id (every item
// for an id below 1) has exactly this reference. Any failure gives false,
// silently.
bool IsReferenceFree(const ReferenceColumn& where, int id, const QString& reference);

// The reference a new row takes when none is typed: the one `next` gives
// (none when it gives none, the user having given up), asked again while
// `isFree` finds it taken; the fifth taken one throws DbError 3022.
std::optional<QString> TakeFreeReference(const std::function<std::optional<QString>()>& next,
                                         const std::function<bool(const QString&)>& isFree);

}  // namespace zav
