#include "StartupGate.h"

#include <objbase.h>

namespace quintar::win32 {

bool RunningOnSupportedWindows() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return VersionSupported(GetVersion()); // the gate reads the version as reported
#pragma GCC diagnostic pop
}

ComApartment::ComApartment()
    : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}

ComApartment::~ComApartment() {
    if (SUCCEEDED(result_)) // S_FALSE too: every successful call is balanced
        CoUninitialize();
}

} // namespace quintar::win32
