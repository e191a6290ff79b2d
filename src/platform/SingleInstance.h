#pragma once

#include <QString>

namespace quintar {

// Holds a lock file for the life of the object: the single-instance guard where the session
// bus cannot be reached. The lock goes with the process, so it never goes stale.
class InstanceLockFile {
public:
    // $XDG_RUNTIME_DIR/<name>.lock, else the temporary folder with the user id in the name.
    explicit InstanceLockFile(const QString& name);
    ~InstanceLockFile();
    InstanceLockFile(const InstanceLockFile&) = delete;
    InstanceLockFile& operator=(const InstanceLockFile&) = delete;

    // False when another process holds the lock (or the file cannot be opened).
    bool Acquired() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace quintar
