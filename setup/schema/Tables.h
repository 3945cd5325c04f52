#pragma once

#include "platform/db/Schema.h"

// One adder per area, each appending its tables in creation order.
namespace zav {

void addCoreTables(db::Schema& schema);

}  // namespace zav
