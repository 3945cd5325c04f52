/*
 * Fills the document list of a register filter from one of two sources, chosen by gUseNRVDocInfo;
 * only the id belonging to that source is used.
 */
#include "vault/FilterDocuments.h"

#include "core/Globals.h"
#include "lists/DocumentLists.h"
#include "platform/sys/Clock.h"
#include "vault/VaultDocumentLists.h"

namespace zav {

void FillFilterDocuments(ui::DataCombo& list, int module, int registerDocumentID, int vaultDocumentID)
{
    if (!gUseNRVDocInfo) {
        GetReferencedDocumentsList(list, module, registerDocumentID, true);
        return;
    }
    VaultDocumentListQuery query;
    query.visibilityKey = QStringLiteral("VISHOJ");
    query.workStatuses = QStringLiteral("46");
    query.createdFrom = QDate(1930, 1, 1);
    // Read at each fill, so the range ends on the current day.
    query.createdTo = sys::today();
    query.documentID = vaultDocumentID;
    RetrieveVaultDocumentList(list, query);
}

}  // namespace zav
