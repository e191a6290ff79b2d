#pragma once

#include <QString>

namespace quintar {

// The program's file version as the build states it, e.g. "1.1.2.159"; empty when the build
// gave none.
QString GetAppVersion();

} // namespace quintar
