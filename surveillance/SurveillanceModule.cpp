#include "surveillance/SurveillanceModule.h"

#include "core/AccessRights.h"
#include "core/Globals.h"
#include "lists/DetailsListSources.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "surveillance/ADIPickList.h"
#include "surveillance/SurveillancePanel.h"
#include "surveillance/frmZAVConfigADI.h"
#include "surveillance/frmZAVDetailsADI.h"

namespace zav {

namespace {

constexpr ZavModule kModule = ZavModule::AuditDrillAndInspection;

// The surveillance panel of the open dashboard, nullptr when there is none.
SurveillancePanelView* panel()
{
    frmZAV* board = frmZAV::instance();
    return board ? SurveillancePanelView::find(*board) : nullptr;
}

}  // namespace


void InstallSurveillanceModule()
{
    // The improvement request names the audit that raised it: a new one
    // from the last year's activities, a stored one from the completed ones.
    detailsListSources().GetADIsList = [](ui::DataCombo& list, DetailsListSources::ADIMode mode, int selectID) {
        const bool recent = mode == DetailsListSources::ADIMode::Recent;
        GetADIsList(list, recent, !recent, false, true, selectID);
    };

    surveillancePanelHooks().showActivity = [](QWidget* parent, int adiID) { return ShowADIDetails(parent, adiID); };
    RegisterDashboardPanel(kModule, SurveillancePanel());

    ModuleCommands commands;
    commands.newItem = [] {
        if (SurveillancePanelView* view = panel())
            view->NewActivity();
        else
            ShowADIDetails(gMainWindow, 0);
    };
    commands.editItem = [] {
        if (SurveillancePanelView* view = panel())
            view->EditActivity();
    };
    commands.configure = [] { ShowConfigADI(gMainWindow); };
    RegisterModuleCommands(kModule, std::move(commands));
}

}  // namespace zav
