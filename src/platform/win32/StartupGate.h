#pragma once

#include <windows.h>

namespace quintar::win32 {

// Windows Vista (major version 6) or later, which the Core Audio peak source needs.
// `version` is what GetVersion gives: the major version in its low byte.
constexpr bool VersionSupported(DWORD version) {
    return (version & 0xFF) >= 6;
}
bool RunningOnSupportedWindows();

// The calling thread in a single-threaded COM apartment for the object's life: the
// apartment the peak source's objects are made and used in.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    // False when the thread could not join (it is in a multithreaded apartment already).
    bool Joined() const { return SUCCEEDED(result_); }

private:
    HRESULT result_;
};

} // namespace quintar::win32
