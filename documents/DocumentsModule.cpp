#include "documents/DocumentsModule.h"

#include "lists/DetailsListSources.h"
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
}

}  // namespace zav
