#include "documents/DocumentsModule.h"

#include "core/Globals.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentRecord.h"
#include "documents/DocumentsGrid.h"
#include "documents/OfficeDocuments.h"
#include "documents/VariantLists.h"
#include "documents/frmZAVConfigDocInfo.h"
#include "documents/frmZAVDetailsDocInfo.h"
#include "lists/DetailsListSources.h"
#include "lists/DocumentAccess.h"
#include "lists/DocumentLists.h"
#include "platform/ui/DataCombo.h"
#include "shell/ShellRegistry.h"

namespace zav {

void InstallDocumentsModule()
{
    // The improvement and incident dialogs link a document: the approved
    // ones, and the one the record names.
    detailsListSources().GetLinkableDocumentsList = [](ui::DataCombo& list, int documentID) {
        GetLinkableDocumentsList(list, documentID, true, true);
    };
    // The compliance matrix opens and lists the approved documents.
    RegisterDocumentAccess({[](int catalogueID, QWidget* owner) { OpenDocumentLatestApproved(catalogueID, owner); },
                            [](ListControl list, int typeID, int catalogueID) {
                                VariantListArgs approved;
                                approved.workStatusDigits = QStringLiteral("46");
                                GetDocumentVariants(list, typeID, catalogueID, approved);
                            },
                            [](int catalogueID) { return RetrieveCatalogFileName(catalogueID); },
                            [] { return DocumentsGrid().gridColumns(); },
                            [](const ui::GridModel& grid, int row, QWidget* owner) { OpenDocumentFile(grid, row, 0, owner); },
                            [] { return gDocumentFilter.TypeIDs; }});

    ModuleCommands commands;
    commands.newItem = [] {
        if (gCurrentUser.ZAVAccessLevel >= kLevelOfficer)
            DetectOfficeVersions();
        ShowDocInfoDetails(gMainWindow, kNewDocument, nullptr, -1);
    };
    commands.configure = [] { ShowConfigDocInfo(gMainWindow); };
    RegisterModuleCommands(ZavModule::DocumentedInformation, std::move(commands));
}

}  // namespace zav
