#include "improvements/ImprovementsModule.h"

#include "core/Globals.h"
#include "improvements/ImprovementLookups.h"
#include "improvements/ImprovementsRegister.h"
#include "improvements/frmZAVDetailsSIR.h"
#include "platform/ui/Prompt.h"
#include "shell/ShellRegistry.h"

namespace zav {

namespace {

constexpr int kModule = 4;

ImprovementsPanelLink& panelLink()
{
    static ImprovementsPanelLink link;
    return link;
}

void newRequest(std::optional<SIRReloadAfter> reload)
{
    gCurrentSIRID = 0;
    ShowSIRDetails(gMainWindow);
    if (reload && panelLink().reload)
        panelLink().reload(*reload);
}

void editRequest()
{
    if (!panelLink().currentSIRID)
        return;
    const std::optional<int> id = panelLink().currentSIRID();
    if (!id) {
        ui::msgBox(QStringLiteral("There are no Improvement Requests to edit."), ui::Buttons::OKOnly, ui::Icon::None,
                   QStringLiteral("ZAV - Edit Improvement"));
        return;
    }
    gCurrentSIRID = *id;
    ShowSIRDetails(gMainWindow);
    if (panelLink().reload)
        panelLink().reload(SIRReloadAfter::MenuEdit);
}

}  // namespace

void SetImprovementsPanelLink(ImprovementsPanelLink link)
{
    panelLink() = std::move(link);
}

void InstallImprovementsModule()
{
    ModuleCommands commands;
    commands.newItem = [] { newRequest(SIRReloadAfter::MenuNew); };
    commands.editItem = [] { editRequest(); };
    commands.toolbarNewItem = [] { newRequest(SIRReloadAfter::ToolbarNew); };
    // The monitor's button: the dialog alone, nothing reloaded.
    commands.raiseNewItem = [] { newRequest(std::nullopt); };
    // Configure Module joins with frmZAVConfigSIR.
    RegisterModuleCommands(kModule, std::move(commands));

    RegisterAlertCheck(AlertCheck::OutstandingIRs, [](const UserRecord& user, bool dueSoon) {
        return CheckOutstandingIRs(user.UserName, dueSoon);
    });
}

}  // namespace zav
