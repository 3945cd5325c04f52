/*
 * Routes requests for parent items to callbacks registered per module number in one shared table,
 * where a second registration replaces the first and an unregistered module gets an empty list or
 * fixed fallback text.
 */
#include "actions/ActionParents.h"

#include <QHash>

namespace zav {

namespace {

QHash<int, ActionParentSource>& sources()
{
    static QHash<int, ActionParentSource> registered;
    return registered;
}

// What the registers answer for an item they cannot find, for a module whose
// register is not built.
QString detailWithoutSource(int moduleNo, const QString& column)
{
    // Column names match in any case: "systemname" gives "Quality" for module 4 and a null string
    // for module 5.
    if (column.compare(QLatin1String("SystemName"), Qt::CaseInsensitive) == 0) {
        if (moduleNo == 4)
            return QStringLiteral("Quality");
        if (moduleNo == 6)
            return QStringLiteral("Safety");
        return QString();
    }
    if (moduleNo == 6
        && (column.compare(QLatin1String("fLocationID"), Qt::CaseInsensitive) == 0
            || column.compare(QLatin1String("fDepartmentID"), Qt::CaseInsensitive) == 0))
        return QStringLiteral("0");
    return QString();
}

}  // namespace

void RegisterActionParentSource(int moduleNo, ActionParentSource source)
{
    sources().insert(moduleNo, std::move(source));
}

QList<ParentItemRow> ActionParentList(int moduleNo, bool includeClosed)
{
    const auto it = sources().constFind(moduleNo);
    // An entry may hold only one of its two callbacks, so the one needed is tested before it is
    // called.
    if (it == sources().constEnd() || !it->list)
        return {};
    return it->list(includeClosed);
}

QString ActionParentDetail(int moduleNo, int id, const QString& column)
{
    const auto it = sources().constFind(moduleNo);
    if (it == sources().constEnd() || !it->detail)
        return detailWithoutSource(moduleNo, column);
    return it->detail(id, column);
}

void ClearActionParentSources()
{
    sources().clear();
}

}  // namespace zav
