/*
 * Keeps one shared set of list routines, empty at first; setting it replaces the whole set.
 */
#include "lists/DetailsListSources.h"
#include "core/AccessRights.h"

namespace zav {

DetailsListSources& detailsListSources()
{
    static DetailsListSources sources;
    return sources;
}


void SetDetailsListSources(DetailsListSources sources)
{
    detailsListSources() = std::move(sources);
}

}  // namespace zav
