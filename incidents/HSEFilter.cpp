#include "incidents/HSEFilter.h"

#include "core/FilterDefaults.h"

namespace zav {

HSEFilter gHSEFilter;

namespace {
[[maybe_unused]] const bool registered = RegisterFilterDefaults(gHSEFilter);
}

}  // namespace zav
