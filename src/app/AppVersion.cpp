/*
 * The version from the executable's version resource on Windows, else the build's QPM_VERSION,
 * else an empty string.
 */
#include "AppVersion.h"

#ifdef Q_OS_WIN
#include "FileVersion.h"
#endif

namespace quintar {

QString GetAppVersion() {
#if defined(Q_OS_WIN)
    return QString::fromStdWString(win32::ProgramFileVersion()); // its version resource
#elif defined(QPM_VERSION)
    return QStringLiteral(QPM_VERSION);
#else
    return {};
#endif
}

} // namespace quintar
