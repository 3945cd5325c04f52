#include "documents/DocumentFilter.h"

namespace zav {

// Not among the records the shared location and job number reach.
DocumentFilter gDocumentFilter;

}  // namespace zav
