#pragma once

#include <windows.h>

namespace quintar::win32 {

// The single-instance guard: a named mutex, local to the user's logon (no namespace prefix),
// created without owning it. Its handle stays open for the object's life, so the name
// exists exactly as long as the first copy of the program runs.
class InstanceMutex {
public:
    explicit InstanceMutex(const wchar_t* name);
    ~InstanceMutex();
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;
    // False when another process holds the name (also when the name belongs to an object the
    // user may not open, which is another copy as well).
    bool Acquired() const { return acquired_; }

private:
    HANDLE handle_ = nullptr;
    bool acquired_ = false;
};

} // namespace quintar::win32
