#pragma once

#include <string>

namespace quintar::win32 {

// What a file system entry is, without opening it.
enum class FileKind { Missing, Regular, Other };
struct FileFacts {
    FileKind kind = FileKind::Missing;
    long long size = 0;
};
FileFacts StatFile(const std::wstring& path);

// How reading a file ended, and what was read.
enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };
struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;  // the whole file when Ok
    std::wstring error; // the system's reason when Failed
};

// Reads a regular file whole when it holds at most maxBytes. A folder, a pipe, a console or
// a device is refused without reading from it; a file that grows past the limit while it is
// read is refused too.
ReadResult ReadRegularFile(const std::wstring& path, long long maxBytes);

// Writes `bytes` over an existing regular file where it is, keeping the file itself (its
// links, its security), cut to their length and flushed to disk. False when the file does
// not exist, is not a regular file or cannot be written.
bool WriteFileInPlace(const std::wstring& path, const std::string& bytes);

// Whether a file can be made in the folder: one is made and removed again.
bool FolderTakesFiles(const std::wstring& folder);

} // namespace quintar::win32
