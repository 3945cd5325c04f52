#include "documents/DocumentsModule.h"

#include "core/AccessRights.h"
#include "core/Globals.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentRegister.h"
#include "documents/DocumentRecord.h"
#include "documents/DocumentsGrid.h"
#include "documents/DocumentsPanel.h"
#include "documents/DocumentsShared.h"
#include "documents/OfficeDocuments.h"
#include "documents/VariantLists.h"
#include "documents/frmZAVConfigDocInfo.h"
#include "documents/frmZAVDetailsDocInfo.h"
#include "lists/ConfigState.h"
#include "lists/DetailsListSources.h"
#include "lists/DocumentAccess.h"
#include "lists/DocumentLists.h"
#include "platform/ui/DataCombo.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

namespace zav {

namespace {

using docshared::kModule;

// The documents panel of the open dashboard, nullptr when there is none.
DocumentsPanelView* panel()
{
    frmZAV* board = frmZAV::instance();
    return board ? DocumentsPanelView::find(*board) : nullptr;
}

// New Document from the menus: through the panel, which reloads and finds
// the new document; without a dashboard the dialog alone.
void newDocument()
{
    if (gUseNRVDocInfo)
        return;
    if (DocumentsPanelView* view = panel()) {
        view->NewDocument(false);
        return;
    }
    if (gCurrentUser.ZAVAccessLevel >= kLevelOfficer)
        DetectOfficeVersions();
    documentsPanelHooks().showDetails(gMainWindow, kNewDocument, nullptr, -1);
}

}  // namespace


void InstallDocumentsModule()
{
    // The improvement and incident dialogs link a document: the approved
    // ones, and the one the record names.
    detailsListSources().GetLinkableDocumentsList = [](ui::DataCombo& list, int documentID) {
        GetLinkableDocumentsList(list, documentID, true, true);
    };
    // The compliance matrix opens and lists the approved documents; the
    // equipment dialog names and opens a type's controlling document.
    RegisterDocumentAccess({[](int catalogueID, QWidget* owner) { OpenDocumentLatestApproved(catalogueID, owner); },
                            [](ListControl list, int typeID, int catalogueID) {
                                VariantListArgs approved;
                                approved.workStatusDigits = QStringLiteral("46");
                                GetDocumentVariants(list, typeID, catalogueID, approved);
                            },
                            [](int catalogueID) { return RetrieveCatalogFileName(catalogueID); },
                            [] { return DocumentsGrid().gridColumns(); },
                            [](const ui::GridModel& grid, int row, QWidget* owner) { OpenDocumentFile(grid, row, 0, owner); },
                            [] { return gDocumentFilter.TypeIDs; },
                            [](int catalogueID) { return GetOrSetDocumentField(catalogueID, QStringLiteral("Certificate")); }});
    // A new source of documents: the next reset lists all of its types.
    RegisterDocumentSourceReset([] { gDocumentFilter.TypeIDs.clear(); });

    DocumentsPanelHooks& hooks = documentsPanelHooks();
    hooks.showDetails = [](QWidget* parent, short mode, const ui::GridModel* grid, int row) {
        return ShowDocInfoDetails(parent, mode, grid, row);
    };
    hooks.showConfig = [](QWidget* parent) { ShowConfigDocInfo(parent); };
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
    // Also the first-run walk-through's step for documents.
    commands.configure = [] { documentsPanelHooks().showConfig(gMainWindow); };
    RegisterModuleCommands(kModule, std::move(commands));
}

}  // namespace zav
