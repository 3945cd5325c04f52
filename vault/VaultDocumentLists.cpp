#include "vault/VaultDocumentLists.h"

#include "platform/ui/DataCombo.h"

namespace zav {

void RetrieveVaultDocumentList(ListControl list, const VaultDocumentListQuery& query)
{
    if (query.clearFirst) {
        list.beginFill();
        if (list.combo())
            list.combo()->setText(QString());
        list.endFill({}, -1);
    }
    // Vault categories are linked by the documents' set-up, which this
    // program does not have yet: with none linked the list stays empty.
}

}  // namespace zav
