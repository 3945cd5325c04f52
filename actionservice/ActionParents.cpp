/*
 * Keeps one program-wide table of callbacks, keyed by module number, through which actions reach
 * the items they arise from. Registers fill it with RegisterActionParentSource; ActionParentList
 * and ActionParentDetail find the module's entry and forward the call. Without a usable callback
 * they answer with an empty list or a fixed text.
 */
#include "actionservice/ActionParents.h"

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
QString detailWithoutSource(ZavModule module, const QString& column)
{
    if (column.compare(QLatin1String("SystemName"), Qt::CaseInsensitive) == 0) {
        if (module == ZavModule::NonConformanceAndImprovement)
            return QStringLiteral("Quality");
        if (module == ZavModule::AccidentIncidentAndHazard)
            return QStringLiteral("Safety");
        return QString();
    }
    if (module == ZavModule::AccidentIncidentAndHazard
        && (column.compare(QLatin1String("fLocationID"), Qt::CaseInsensitive) == 0
            || column.compare(QLatin1String("fDepartmentID"), Qt::CaseInsensitive) == 0))
        return QStringLiteral("0");
    return QString();
}

}  // namespace

void RegisterActionParentSource(ZavModule module, ActionParentSource source)
{
    // insert replaces an existing entry, so registering a module twice keeps the later source.
    sources().insert(ModuleNo(module), std::move(source));
}

QList<ParentItemRow> ActionParentList(ZavModule module, bool includeClosed)
{
    const auto it = sources().constFind(ModuleNo(module));
    // A source may leave either callback unset; calling an empty std::function would throw, so
    // that case is answered like a missing source.
    if (it == sources().constEnd() || !it->list)
        return {};
    return it->list(includeClosed);
}

QString ActionParentDetail(ZavModule module, int id, const QString& column)
{
    const auto it = sources().constFind(ModuleNo(module));
    if (it == sources().constEnd() || !it->detail)
        return detailWithoutSource(module, column);
    return it->detail(id, column);
}

void ClearActionParentSources()
{
    sources().clear();
}

}  // namespace zav
