/*
 * Defines the two shared filter records and registers their defaults at start-up, after both are
 * constructed.
 */
#include "surveillance/ADIFilters.h"

#include "core/FilterDefaults.h"

namespace zav {

ADIFilter gADIFilter;
ADIFindingsFilter gADIFindingsFilter;

namespace {
[[maybe_unused]] const bool registered = RegisterFilterDefaults(gADIFilter) && RegisterFilterDefaults(gADIFindingsFilter);
}

}  // namespace zav
