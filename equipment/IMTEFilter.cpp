#include "equipment/IMTEFilter.h"

namespace zav {

// Not among the records the shared location and job number reach.
IMTEFilter gIMTEFilter;

}  // namespace zav
