#include "AppVersion.h"

namespace quintar {

QString GetAppVersion() {
#ifdef QPM_VERSION
    return QStringLiteral(QPM_VERSION);
#else
    return {};
#endif
}

} // namespace quintar
