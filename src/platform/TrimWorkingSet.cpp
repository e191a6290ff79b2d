#include "TrimWorkingSet.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quintar {

void TrimWorkingSet() {
#if defined(_WIN32)
    // Pages the process does not touch go back to the system until it needs them again.
    SetProcessWorkingSetSize(GetCurrentProcess(), SIZE_T(-1), SIZE_T(-1));
#elif defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace quintar
