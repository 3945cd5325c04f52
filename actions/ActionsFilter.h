#pragma once

// The actions filter record and its application-wide instances.
#include "core/Filters.h"
