#include "documents/DocumentsModule.h"

#include "documents/DocumentFiles.h"
#include "documents/DocumentFormat.h"
#include "documents/VariantLists.h"
#include "lists/DetailsListSources.h"
#include "lists/DocumentAccess.h"
#include "lists/DocumentLists.h"
#include "platform/ui/DataCombo.h"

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
                            [](int catalogueID) { return RetrieveCatalogFileName(catalogueID); }});
}

}  // namespace zav
