#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The reference numbers registers give their new items: a prefix from the
// settings row, in which "%YY%" (upper case only) stands for the two-digit
// year of the raise date, followed by a zero-padded counter of 4 digits with
// the year token (one series a year) or 6 without it.
namespace zav {

struct ReferenceSeries
{
    QString prefix;  // with the year put in
    int width = 6;
};

ReferenceSeries ExpandReferencePrefix(const QString& prefix, const QDate& raised);

// The next reference of the series after the given references: the highest
// counter among those that are the prefix followed by digits only, read as a
// number, plus one, written with at least `width` digits (10000 follows
// 9999); the first reference of the series when none is of that form.
QString NextReferenceInSeries(const ReferenceSeries& series, const QStringList& references);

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

// True for an empty reference, or when no item other than id (every item
// for an id below 1) has exactly this reference. Any failure gives false,
// silently.
bool IsReferenceFree(const ReferenceColumn& where, int id, const QString& reference);

}  // namespace zav
