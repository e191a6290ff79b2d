// Stands in for other programs in the tests of the Windows platform layer:
//   win32_probe mutex    - a second copy of the program: 0 when another copy holds the
//                          single-instance name, 3 when it got the name itself.
#include "InstanceMutex.h"

#include <cwchar>
#include <shellapi.h>

using namespace quintar::win32;

int wmain(int argc, wchar_t** argv) {
    if (argc >= 2 && std::wcscmp(argv[1], L"mutex") == 0) {
        const InstanceMutex mutex(L"QuintarPM");
        return mutex.Acquired() ? 3 : 0;
    }
    return 2;
}
