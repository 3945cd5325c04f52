#pragma once

#include "RegisterBench.h"

namespace zavbench {

// The improvement-request register loads (both engines, default filter, a
// text criterion and every sortable column), beside the engine's own client.
RegisterBench ImprovementsRegisterBench();

}  // namespace zavbench
