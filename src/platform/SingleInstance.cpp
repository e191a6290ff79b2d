/*
 * Holds a per-user exclusive lock under a given name through an open descriptor until destruction.
 * The constructor picks the folder, opens or creates the file and tries a non-blocking flock. On
 * any failure fd_ stays -1.
 */
#include "SingleInstance.h"

#include <QDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quintar {

InstanceLockFile::InstanceLockFile(const QString& name) {
    QString folder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    QString file = name + QStringLiteral(".lock");
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::tempPath();
        // In the shared temporary folder the user id keeps different users apart, as in
        // name-1000.lock.
        file = QStringLiteral("%1-%2.lock").arg(name).arg(getuid());
    }
    const QByteArray path = QDir(folder).filePath(file).toLocal8Bit();
    // O_NOFOLLOW refuses a symbolic link at that name, and 0600 keeps a new file private to its
    // owner.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

InstanceLockFile::~InstanceLockFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace quintar
