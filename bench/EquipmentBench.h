#pragma once

#include "RegisterBench.h"

namespace zavbench {

// The equipment register loads (both engines, default filter, a text
// criterion and every sortable column) and the due checks, beside the
// engine's own client.
RegisterBench EquipmentRegisterBench();

}  // namespace zavbench
