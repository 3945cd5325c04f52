#pragma once

#include "RegisterBench.h"

namespace zavbench {

// A sibling vault of 20,000 documents with 5 versions each (100,000 version
// rows) over 10 categories, on both engines: RetrieveVaultDocumentList as the
// registers' pick-lists call it, beside the same statement through the
// engine's own client.
RegisterBench VaultDocumentListBench();

// The same vault in the documents grid: the panel's loads (one row a
// document, expanded, keywords on code, title and subject, every sort name)
// beside their statements in the engine's own client, and
// GetVaultDocumentField("CERTIFICATE") for 10,000 documents.
RegisterBench VaultDocumentGridBench();

// That vault's tables and rows, written into a database that has the
// program's schema already.
void WriteVault(zav::db::Connection& c);

// The vault slot opened on the benchmark's main database, which holds the
// vault's tables, as the program reaches the sibling's.
void OpenBenchVault();

}  // namespace zavbench
