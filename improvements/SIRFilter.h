#pragma once

// The improvement-request register's filter record and gSIRFilter; defined
// with the other filter records until each register holds its own.
#include "core/Filters.h"
