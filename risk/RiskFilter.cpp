#include "risk/RiskFilter.h"

#include "core/FilterDefaults.h"

namespace zav {

RiskFilter gRiskFilter;

namespace {
[[maybe_unused]] const bool registered = RegisterFilterDefaults(gRiskFilter);
}

}  // namespace zav
