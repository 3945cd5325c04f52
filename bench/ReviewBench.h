#pragma once

#include "RegisterBench.h"

namespace zavbench {

// The leadership panel's three loads and the action dialog's meeting list
// on 10,000 objectives, 10,000 meetings with 50,000 attendees and 50,000
// review actions (both engines), beside the same statements through the
// engine's own client.
RegisterBench ReviewRegisterBench();

}  // namespace zavbench
