/*
 * Reads small regular files whole and tells what a file-system entry is, with one implementation
 * per platform. On Windows the work is passed to the win32 layer and its results are mapped onto
 * FileKind and FileReadStatus. Elsewhere the code uses stat, open, fstat and read directly. Both
 * report how a read ended in FileRead.status, with a text in error for CannotReadMessage.
 */
#include "RegularFile.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include "FileAccess.h"
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quintar {
namespace {

QString TooLargeText(qint64 maxBytes) {
    return QStringLiteral("larger than %1 bytes").arg(maxBytes);
}

} // namespace

#ifdef Q_OS_WIN
namespace {

// Device and pipe names are known by their backslashes.
std::wstring Native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

FileFacts StatFile(const QString& path) {
    const win32::FileFacts facts = win32::StatFile(Native(path));
    // Every win32 kind other than Regular and Other maps to Missing.
    return {facts.kind == win32::FileKind::Regular ? FileKind::Regular
            : facts.kind == win32::FileKind::Other ? FileKind::Other
                                                   : FileKind::Missing,
            facts.size};
}

FileRead ReadRegularFile(const QString& path, qint64 maxBytes) {
    win32::ReadResult read = win32::ReadRegularFile(Native(path), maxBytes);
    FileRead result;
    switch (read.status) {
    case win32::ReadStatus::Ok:
        result.status = FileReadStatus::Ok;
        result.bytes = QByteArray(read.bytes.data(), qsizetype(read.bytes.size()));
        break;
    case win32::ReadStatus::Missing:
        result.status = FileReadStatus::Missing;
        break;
    case win32::ReadStatus::NotRegular:
        result.status = FileReadStatus::NotRegular;
        result.error = QStringLiteral("not a regular file");
        break;
    case win32::ReadStatus::TooLarge:
        result.status = FileReadStatus::TooLarge;
        result.error = TooLargeText(maxBytes);
        break;
    case win32::ReadStatus::Failed:
        result.status = FileReadStatus::Failed;
        result.error = QString::fromStdWString(read.error);
        break;
    }
    return result;
}

#else
namespace {

QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes the descriptor on every way out.
struct Descriptor {
    // Negative when open failed, in which case nothing is closed.
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

FileFacts StatFile(const QString& path) {
    struct stat st {};
    // An empty path, or any stat failure and not only a missing entry, gives the default
    // FileFacts: Missing with size 0. stat follows links, so a link to a regular file counts as
    // Regular with the target's size.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other, qint64(st.st_size)};
}

FileRead ReadRegularFile(const QString& path, qint64 maxBytes) {
    FileRead result;
    // An empty path reads as Missing, the status a default FileRead carries, with no error text.
    if (path.isEmpty())
        return result;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        // ENOENT and ENOTDIR both mean nothing of that name; ENOTDIR comes, for example, from a/b
        // where a is a file. These leave the default Missing. Other errors, such as EACCES, are
        // failures.
        if (errno != ENOENT && errno != ENOTDIR) {
            result.status = FileReadStatus::Failed;
            result.error = ErrnoText(errno);
        }
        return result;
    }
    // Shared by both regular-file tests: the one on the path and the one on the opened descriptor.
    const auto notRegular = [&] {
        result.status = FileReadStatus::NotRegular;
        result.error = QStringLiteral("not a regular file");
        return result;
    };
    if (!S_ISREG(st.st_mode))
        return notRegular();

    // Non-blocking, in case a pipe took the file's place since the test above; the test is
    // made again on what was opened.
    Descriptor file{::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (file.fd < 0) {
        // The entry vanished between stat and open; this reports Missing, yet with the errno text
        // set.
        result.status = errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
        result.error = ErrnoText(errno);
        return result;
    }
    // fstat tests what was actually opened; a failed fstat is reported as not regular too.
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return notRegular();
    if (st.st_size > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        result.error = TooLargeText(maxBytes);
        return result;
    }

    // Read to the end rather than by the size: a file may grow, and some report 0.
    QByteArray bytes(qsizetype(std::min<qint64>(st.st_size, maxBytes)) + 1, Qt::Uninitialized);
    qsizetype length = 0;
    for (;;) {
        // The buffer is full, because the file grew or reported too small a size.
        if (length == bytes.size()) {
            // length passes maxBytes only once maxBytes+1 bytes have arrived, which proves the
            // file is over the limit.
            if (length > maxBytes) {
                result.status = FileReadStatus::TooLarge;
                result.error = TooLargeText(maxBytes);
                return result;
            }
            // Doubles plus 4096, capped at maxBytes+1. With one byte read into a one-byte buffer,
            // the buffer grows to 4098. The cap keeps at most one byte beyond the limit in memory.
            bytes.resize(qsizetype(std::min<qint64>(qint64(length) * 2 + 4096, maxBytes + 1)));
        }
        const ssize_t got = ::read(file.fd, bytes.data() + length, size_t(bytes.size() - length));
        if (got < 0) {
            // A read interrupted by a signal before any byte arrived is simply made again.
            if (errno == EINTR)
                continue;
            result.status = FileReadStatus::Failed;
            result.error = ErrnoText(errno);
            return result;
        }
        if (got == 0)
            break;
        length += got;
    }
    // Drops the spare room, leaving exactly the bytes read.
    bytes.truncate(length);
    result.status = FileReadStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

#endif

QString CannotReadMessage(const QString& path, const FileRead& read) {
    // read.error is used as it stands, so a Missing read from stat gives an empty reason;
    // LoadProfileDocument never asks for that case.
    return QStringLiteral("Cannot read \"%1\": %2").arg(path, read.error);
}

} // namespace quintar
