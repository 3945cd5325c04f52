#pragma once

#include "RegisterBench.h"

namespace zavbench {

// A sibling vault of 20,000 documents with 5 versions each (100,000 version
// rows) over 10 categories, on both engines: RetrieveVaultDocumentList as the
// registers' pick-lists call it, beside the same statement through the
// engine's own client.
RegisterBench VaultDocumentListBench();

}  // namespace zavbench
