/*
 * Defines the shared register filter and registers it with RegisterFilterDefaults during static
 * initialisation.
 */
#include "improvements/SIRFilter.h"

#include "core/FilterDefaults.h"

namespace zav {

SIRFilter gSIRFilter;

namespace {
// gSIRFilter must stay defined above this line, so that it is constructed first.
[[maybe_unused]] const bool registered = RegisterFilterDefaults(gSIRFilter);
}

}  // namespace zav
