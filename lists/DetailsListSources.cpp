#include "lists/DetailsListSources.h"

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
