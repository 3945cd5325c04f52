#include "documents/DocumentsModule.h"

#include "core/Globals.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentRecord.h"
#include "documents/DocumentsPanel.h"
#include "lists/ConfigState.h"
#include "lists/DetailsListSources.h"
#include "lists/DocumentLists.h"
#include "platform/ui/DataCombo.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

namespace zav {

namespace {

constexpr ZavModule kModule = ZavModule::DocumentedInformation;

// The documents panel of the open dashboard, nullptr when there is none.
DocumentsPanelView* panel()
{
    frmZAV* board = frmZAV::instance();
    return board ? DocumentsPanelView::find(*board) : nullptr;
}

// A new document while no dashboard is open: the dialog alone.
void newDocument()
{
    if (DocumentsPanelView* view = panel()) {
        view->NewDocument();
    } else if (documentsPanelHooks().showDetails && !gUseNRVDocInfo) {
        ClearCurrentDocument();
        gDocDetailsMode = kNewDocument;
        documentsPanelHooks().showDetails(gMainWindow);
    }
}

}  // namespace

void InstallDocumentsModule()
{
    // The improvement and incident dialogs link a document: the approved
    // ones, and the one the record names.
    detailsListSources().GetLinkableDocumentsList = [](ui::DataCombo& list, int documentID) {
        GetLinkableDocumentsList(list, documentID, true, true);
    };
    // A new source of documents: the next reset lists all of its types.
    RegisterDocumentSourceReset([] { gDocumentFilter.TypeIDs.clear(); });

    InstallDocumentsPanel();

    ModuleCommands commands;
    commands.newItem = [] { newDocument(); };
    commands.editItem = [] {
        if (DocumentsPanelView* view = panel())
            view->EditProfile();
    };
    commands.menuEntries.insert(1, [] {
        if (DocumentsPanelView* view = panel())
            view->NewVariant();
    });
    commands.menuEntries.insert(2, [] {
        if (DocumentsPanelView* view = panel())
            view->NewVersion();
    });
    // The type configuration dialog, also opened by the first-run
    // walk-through.
    if (documentsPanelHooks().showConfig)
        commands.configure = [] { documentsPanelHooks().showConfig(gMainWindow); };
    RegisterModuleCommands(kModule, std::move(commands));
}

}  // namespace zav
