/*
 * Keeps what the modules register in one static Registry, with ordered maps keyed by module
 * number, check order or page. The Register functions store or replace an entry, and the Find
 * functions return a pointer into the map, or nullptr. Such a pointer survives later registrations
 * under other keys but dangles after ClearShellRegistry.
 */
#include "shell/ShellRegistry.h"

#include <map>

namespace zav {

namespace {

struct Registry
{
    std::map<int, DashboardPanel> panels;
    std::map<int, ModuleCommands> commands;
    std::map<int, AlertCheck> checks;
    std::map<int, AlertPageSource> pages;
    std::function<void()> migration;
};

Registry& registry()
{
    // Made at first use, so it exists even for a registration that runs during static
    // initialisation.
    static Registry r;
    return r;
}

template <typename Map>
const typename Map::mapped_type* find(const Map& map, const typename Map::key_type& key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

void RegisterDashboardPanel(ZavModule module, DashboardPanel panel)
{
    registry().panels[ModuleNo(module)] = std::move(panel);
}

const DashboardPanel* FindDashboardPanel(ZavModule module)
{
    return find(registry().panels, ModuleNo(module));
}

void RegisterModuleCommands(ZavModule module, ModuleCommands commands)
{
    registry().commands[ModuleNo(module)] = std::move(commands);
}

bool AppendModuleReport(ZavModule module, ReportCommand report)
{
    auto found = registry().commands.find(ModuleNo(module));
    if (found == registry().commands.end())
        return false;
    // Changes the stored entry in place; registering the module's commands again would drop the
    // report.
    found->second.reports.append(std::move(report));
    return true;
}

const ModuleCommands* FindModuleCommands(ZavModule module)
{
    return find(registry().commands, ModuleNo(module));
}

bool IsModuleBuilt(ZavModule module)
{
    // A registered entry counts even when all its members are empty.
    return FindDashboardPanel(module) || FindModuleCommands(module);
}

void RegisterAlertCheck(AlertCheck check)
{
    const int order = check.order;
    registry().checks[order] = std::move(check);
}

const AlertCheckFn* FindAlertCheck(int order)
{
    const AlertCheck* check = find(registry().checks, order);
    // A check without a function counts as not registered.
    return check && check->run ? &check->run : nullptr;
}

QList<const AlertCheck*> AlertChecks()
{
    QList<const AlertCheck*> checks;
    // The map's key order gives the ascending order; the addresses are those of the stored checks,
    // not of copies.
    for (const auto& [order, check] : registry().checks)
        if (check.run)
            checks << &check;
    return checks;
}

void RegisterAlertPage(int page, AlertPageSource source)
{
    registry().pages[page] = std::move(source);
}

const AlertPageSource* FindAlertPage(int page)
{
    return find(registry().pages, page);
}

void RegisterMigrationWizard(std::function<void()> wizard)
{
    registry().migration = std::move(wizard);
}

const std::function<void()>& MigrationWizard()
{
    // An empty function until a wizard is registered.
    return registry().migration;
}

void ClearShellRegistry()
{
    registry() = Registry();
}

}  // namespace zav
