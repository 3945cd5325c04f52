#pragma once

#include "RegisterBench.h"

namespace zavbench {

// The improvement-request register loads (both engines, default filter, a
// text criterion and every sortable column), beside the engine's own client.
RegisterBench ImprovementsRegisterBench();

// The same register while documents come from the vault: the default load
// with the linked vault documents' texts, beside the register's statement
// and the vault's together.
RegisterBench ImprovementsVaultBench();

}  // namespace zavbench
