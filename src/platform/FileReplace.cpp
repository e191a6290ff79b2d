/*
 * Replaces a file's bytes by writing a QSaveFile beside it and committing it over the old file.
 * When that temporary cannot be opened, an existing file is instead written where it lies. On
 * Windows the in-place write goes to the win32 layer with native separators; elsewhere it uses
 * POSIX calls.
 */
#include "FileReplace.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include "FileAccess.h"
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quintar {

#ifdef Q_OS_WIN
bool WriteFileInPlace(const QString& path, const QByteArray& bytes) {
    return win32::WriteFileInPlace(QDir::toNativeSeparators(path).toStdWString(),
                                   bytes.toStdString());
}
#else
bool WriteFileInPlace(const QString& path, const QByteArray& bytes) {
    // No O_CREAT or O_TRUNC, so the file must already exist and keeps its bytes until they are
    // overwritten; O_NONBLOCK keeps opening a FIFO from blocking.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Closes the descriptor on every return below, failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const off_t size = off_t(bytes.size());
    // Reserves space only when the file grows; EOPNOTSUPP or EINVAL means the filesystem cannot
    // reserve, so writing goes on, while any other error stops before a byte changes.
    if (size > st.st_size) {
        const int reserved = ::posix_fallocate(fd, 0, size);
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            return false;
    }
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n =
            ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    // Cuts off the old tail when the new content is shorter: a 100-byte file given 60 bytes ends
    // at 60.
    return ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
}
#endif

bool ReplaceFileContents(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // A short write cancels, leaving the target as it was.
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    }
    // No new file could be made beside it: write the existing one where it is.
    return QFile::exists(path) && WriteFileInPlace(path, bytes);
}

} // namespace quintar
