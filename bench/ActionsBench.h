#pragma once

#include "RegisterBench.h"

namespace zavbench {

// The corrective-actions register loads (both engines, every filter and
// order), beside the engine's own client.
RegisterBench ActionsRegisterBench();

}  // namespace zavbench
