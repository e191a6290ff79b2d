#include "TrimWorkingSet.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quintar {

void TrimWorkingSet() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace quintar
