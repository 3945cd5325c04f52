#pragma once

// SetAllFiltersDefault, with the filter records it writes.
#include "core/Filters.h"
