/*
 * Uses a named mutex to tell whether this process is the first copy of the program running.
 */
#include "InstanceMutex.h"

namespace quintar::win32 {

InstanceMutex::InstanceMutex(const wchar_t* name) {
    handle_ = CreateMutexW(nullptr, FALSE, name);
    // GetLastError is read straight after CreateMutexW, before any other call can overwrite it.
    acquired_ = handle_ != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
}

InstanceMutex::~InstanceMutex() {
    if (handle_)
        CloseHandle(handle_);
}

} // namespace quintar::win32
