/*
 * File access on Windows by wide path. StatFile reads attributes without opening anything.
 * ReadRegularFile first refuses device names and entries that StatFile classes as Other. It then
 * opens the file with full sharing, checks the handle again, and reads to the end under a byte
 * limit. WriteFileInPlace overwrites an existing regular file through the same two checks.
 * FolderTakesFiles tests whether files can be made by creating one and removing it. Handle closes
 * each opened handle on every return path.
 */
#include "FileAccess.h"

#include "WinError.h"

#include <windows.h>

#include <algorithm>

namespace quintar::win32 {
namespace {

// A handle closed on every way out.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    // Only INVALID_HANDLE_VALUE counts as empty, which is what CreateFileW returns on failure.
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

bool NotFound(DWORD error) {
    // A malformed name is reported as Missing, the same as an absent file or folder.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME;
}

// A disk file that is not a folder: the handle's own facts, whatever the name led to.
bool RegularHandle(HANDLE file, long long* size) {
    BY_HANDLE_FILE_INFORMATION info{};
    // FILE_TYPE_DISK rejects pipes, consoles and character devices that a name may still open.
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    *size = (static_cast<long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

} // namespace

FileFacts StatFile(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // An empty path, or any failure to read the attributes (access denied included), reports
    // Missing with size 0.
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return {};
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return {FileKind::Other, 0};
    return {FileKind::Regular,
            (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

ReadResult ReadRegularFile(const std::wstring& path, long long maxBytes) {
    ReadResult result;
    if (path.empty())
        return result;
    // Device and pipe names (\\.\ and \\?\GLOBALROOT) are refused before they are opened:
    // opening a pipe takes it from its owner. Whatever else the name leads to is checked on
    // the handle, before anything is read.
    const bool deviceName =
        path.rfind(L"\\\\.\\", 0) == 0 || path.rfind(L"\\\\?\\GLOBALROOT", 0) == 0;
    // A Missing result from StatFile does not stop the read here; the open that follows reports
    // Missing or Failed with the system's reason.
    if (deviceName || StatFile(path).kind == FileKind::Other) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        result.status = NotFound(error) ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = SystemMessage(error);
        return result;
    }
    long long size = 0;
    // The handle is checked again because the name may point elsewhere by the time it is opened.
    if (!RegularHandle(file.get(), &size)) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    if (size > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    // To the end rather than by the size: the file may grow meanwhile.
    std::string bytes(size_t(size) + 1, '\0');
    size_t length = 0;
    // The buffer has one byte more than the stated size, so filling it shows the file grew. With
    // maxBytes 10 and size 4, the buffer is 5. If 5 bytes arrive, it grows to min(5*2+4096, 11) =
    // 11. If all 11 fill, 11 > 10 gives TooLarge.
    for (;;) {
        if (length == bytes.size()) {
            if (static_cast<long long>(length) > maxBytes) {
                result.status = ReadStatus::TooLarge;
                return result;
            }
            bytes.resize(size_t(
                std::min<long long>(static_cast<long long>(length) * 2 + 4096, maxBytes + 1)));
        }
        DWORD got = 0;
        // Each read asks for at most 1 GiB, since ReadFile counts bytes in a DWORD.
        const DWORD want = DWORD(std::min<size_t>(bytes.size() - length, 1u << 30));
        if (!ReadFile(file.get(), bytes.data() + length, want, &got, nullptr)) {
            result.status = ReadStatus::Failed;
            result.error = SystemMessage(GetLastError());
            return result;
        }
        // A successful read of zero bytes is end of file.
        if (got == 0)
            break;
        length += got;
    }
    bytes.resize(length);
    result.status = ReadStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

bool WriteFileInPlace(const std::wstring& path, const std::string& bytes) {
    // A missing file, folder or device is refused before opening. OPEN_EXISTING below never
    // creates a file either.
    if (StatFile(path).kind != FileKind::Regular)
        return false;
    const Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    long long size = 0;
    if (!file.valid() || !RegularHandle(file.get(), &size))
        return false;
    for (size_t done = 0; done < bytes.size();) {
        DWORD wrote = 0;
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 30));
        // A write that reports zero bytes ends the attempt rather than looping forever.
        if (!WriteFile(file.get(), bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0)
            return false;
        done += wrote;
    }
    // The file pointer stands at bytes.size(), so SetEndOfFile cuts off the old tail: a 100-byte
    // file written with 40 bytes ends at 40.
    return SetEndOfFile(file.get()) && FlushFileBuffers(file.get());
}

bool FolderTakesFiles(const std::wstring& folder) {
    wchar_t name[MAX_PATH];
    // With unique 0 the system picks an unused name and creates that file, so success shows the
    // folder accepts new files.
    if (!GetTempFileNameW(folder.c_str(), L"qpm", 0, name)) // makes the file
        return false;
    // The answer rests on creating the file; the result of deleting it is not checked.
    DeleteFileW(name);
    return true;
}

} // namespace quintar::win32
