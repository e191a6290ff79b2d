#include "StartupGate.h"

#include <objbase.h>

namespace quintar::win32 {

bool RunningOnSupportedWindows() {
    // The gate reads the version as it is reported, deprecated as the call is.
#if defined(_MSC_VER)
#pragma warning(suppress : 4996)
    return VersionSupported(GetVersion());
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return VersionSupported(GetVersion());
#pragma GCC diagnostic pop
#endif
}

ComApartment::ComApartment()
    : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}

ComApartment::~ComApartment() {
    if (SUCCEEDED(result_)) // S_FALSE too: every successful call is balanced
        CoUninitialize();
}

} // namespace quintar::win32
