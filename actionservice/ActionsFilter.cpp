#include "actionservice/ActionsFilter.h"

#include "core/FilterDefaults.h"

namespace zav {

ActionsFilter gCorrectiveActionsFilter;
ActionsFilter gReviewActionsFilter;
ActionsFilter gSIRActionsFilter;
ActionsFilter gHSEActionsFilter;
ActionsFilter gRiskActionsFilter;

namespace {
// The location and job number a filter dialog stores reach all five.
[[maybe_unused]] const bool registered = RegisterFilterDefaults(gCorrectiveActionsFilter) && RegisterFilterDefaults(gReviewActionsFilter)
                        && RegisterFilterDefaults(gSIRActionsFilter) && RegisterFilterDefaults(gHSEActionsFilter)
                        && RegisterFilterDefaults(gRiskActionsFilter);
}  // namespace

}  // namespace zav
