#pragma once

namespace zav {

namespace ui {
class DataCombo;
}

// Fills a register filter's document list: the documents the register's
// items name (choosing `registerDocumentID`), or, where the documents are
// kept in the vault, the approved ones the user can see (choosing
// `vaultDocumentID`).
void FillFilterDocuments(ui::DataCombo& list, int module, int registerDocumentID, int vaultDocumentID);

}  // namespace zav
