/*
 * Holds the shared filter records and writes a common starting location or job number into them.
 * SetAllFiltersDefault picks the field by key and hands a lambda to forEachRegisterFilter, which
 * visits nine records by name and then the registered ones. An area must register before a default
 * is set, since earlier defaults are not replayed.
 */
#include "core/Filters.h"

#include <QList>

#include <cmath>
#include <limits>
#include <optional>

namespace zav {

SIRFilter gSIRFilter;
ADIFilter gADIFilter;
ADIFindingsFilter gADIFindingsFilter;
HSEFilter gHSEFilter;
ActionsFilter gCorrectiveActionsFilter;
ActionsFilter gReviewActionsFilter;
ActionsFilter gSIRActionsFilter;
ActionsFilter gHSEActionsFilter;
ActionsFilter gRiskActionsFilter;
IMTEFilter gIMTEFilter;
DocumentFilter gDocumentFilter;

namespace {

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
        // A 64-bit value beyond 2^53 may be rounded here, but it lies far outside int and is
        // refused below anyway.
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
    // The range test must precede the cast, because converting an out-of-range double to int is
    // undefined. Thus "12.0" gives 12, while "12.5", "nan" and 2147483648 give no value.
    if (!std::isfinite(number) || number != std::trunc(number) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

struct RegisteredFields
{
    int* locationID;
    QString* projectNo;
};

// Filled by the areas' own static initialisers, so built on first use.
QList<RegisteredFields>& registered()
{
    static QList<RegisteredFields> fields;
    return fields;
}

template <typename Apply>
void forEachRegisterFilter(Apply apply)
{
    apply(gSIRFilter);
    apply(gADIFilter);
    apply(gADIFindingsFilter);
    apply(gHSEFilter);
    apply(gCorrectiveActionsFilter);
    apply(gReviewActionsFilter);
    apply(gSIRActionsFilter);
    apply(gHSEActionsFilter);
    apply(gRiskActionsFilter);
    for (const RegisteredFields& f : registered()) {
        // Gives a registered pair the member names the generic lambdas use; as references, they
        // pass each assignment through to the area's own variables.
        struct Fields
        {
            int& LocationID;
            QString& ProjectNo;
        } fields{*f.locationID, *f.projectNo};
        apply(fields);
    }
}

}  // namespace

void RegisterFilterDefaults(int& locationID, QString& projectNo)
{
    // The location field's address alone identifies a record, so registering it again adds
    // nothing.
    for (const RegisteredFields& f : registered())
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
        forEachRegisterFilter([&](auto& filter) { filter.LocationID = *locationId; });
    } else if (key == QLatin1String("PROJECTNO")) {
        // Not checked: an empty value is written too and clears the job numbers.
        const QString projectNo = value.toString();
        forEachRegisterFilter([&](auto& filter) { filter.ProjectNo = projectNo; });
    }
}

}  // namespace zav
