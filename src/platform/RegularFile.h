#pragma once

#include <QByteArray>
#include <QString>

namespace quintar {

// Size limits of the files the program reads, far above what any real file of that kind
// holds, so that a stray huge file cannot take the machine's memory or time.
inline constexpr qint64 MaxProfileFileBytes = 1 << 20;  // Config.ini, language files
inline constexpr qint64 MaxSkinDocumentBytes = 1 << 20; // skin.xml
inline constexpr qint64 MaxImageFileBytes = 16 << 20;   // a skin's PNG images
inline constexpr qint64 MaxErrorLogBytes = 2 << 20;     // Errors.log: 501 cut lines fit

// How reading a file ended.
enum class FileReadStatus {
    Ok,
    Missing,    // nothing of that name
    NotRegular, // a folder, pipe, device or socket: never opened for reading
    TooLarge,   // more bytes than the limit
    Failed,     // exists but could not be read
};

struct FileRead {
    FileReadStatus status = FileReadStatus::Missing;
    QByteArray bytes; // the whole file when status is Ok
    QString error;    // why not, for a message: "not a regular file", "larger than …"
};

// Reads a regular file (or a link to one) whole, if it holds at most maxBytes. Anything
// else is refused without reading: a pipe would block its reader for good, a device may
// never end. Never blocks on a pipe that appears in the file's place meanwhile.
FileRead ReadRegularFile(const QString& path, qint64 maxBytes);

// What a file system entry is, without opening it.
enum class FileKind { Missing, Regular, Other };
struct FileFacts {
    FileKind kind = FileKind::Missing;
    qint64 size = 0;
};
FileFacts StatFile(const QString& path);

// "Cannot read "<path>": <error>", the message for a failed FileRead.
QString CannotReadMessage(const QString& path, const FileRead& read);

} // namespace quintar
