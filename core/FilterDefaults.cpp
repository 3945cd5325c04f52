/*
 * Keeps one office location and job number in step across records that other code owns.
 * Registration stores the addresses of a record's two fields in a shared list; a later set walks
 * that list and writes through the addresses. RememberFilterPlace saves both values as preferences
 * and also pushes them into the records. A record registered after a set is not filled in by that
 * set.
 */
#include "core/FilterDefaults.h"

#include "core/AccessRights.h"
#include "core/ConfigStores.h"

#include <QList>

#include <cmath>
#include <limits>
#include <optional>

namespace zav {

namespace {

struct DefaultFields
{
    int* locationID;
    QString* projectNo;
};

// Built on first use: registers fill it from their own static initialisers.
QList<DefaultFields>& registered()
{
    static QList<DefaultFields> fields;
    return fields;
}

// Gives the value as an int, or nothing when it would not survive unchanged. Types that fit an int
// return at once; the others pass through a double, where one test rejects NaN, infinities,
// fractions and values out of range. The text " 12.0 " gives 12, while "12.5", "abc" and a bool
// give nothing.
std::optional<int> wholeNumber(const QVariant& value)
{
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toInt();
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble();
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        break;
    }
    default:
        return std::nullopt;
    }
    if (!std::isfinite(number) || number != std::trunc(number) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

}  // namespace

void RegisterFilterDefaults(int& locationID, QString& projectNo)
{
    // The address of the location field identifies a record, so registering it again adds no
    // second entry.
    for (const DefaultFields& f : registered())
        if (f.locationID == &locationID)
            return;
    registered().append({&locationID, &projectNo});
}


void SetAllFiltersDefault(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("LOCATION")) {
        // Converted once, before any record is written.
        const std::optional<int> locationId = wholeNumber(value);
        if (!locationId)
            return;
        for (const DefaultFields& f : registered())
            *f.locationID = *locationId;
    } else if (key == QLatin1String("PROJECTNO")) {
        const QString projectNo = value.toString();
        for (const DefaultFields& f : registered())
            *f.projectNo = projectNo;
    }
}

void RememberFilterPlace(const QString& location, int locationID, const QString& projectNo)
{
    SaveRegSetting(location.trimmed(), QStringLiteral("Location"));
    SetAllFiltersDefault(QStringLiteral("LOCATION"), locationID);
    const QString trimmed = projectNo.trimmed();
    SaveRegSetting(trimmed, QStringLiteral("ProjectNo"));
    SetAllFiltersDefault(QStringLiteral("PROJECTNO"), trimmed);
}

}  // namespace zav
