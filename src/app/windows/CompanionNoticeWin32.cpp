/*
 * Sends the companion close command to windows of class TFmMain.
 */
#include "CompanionNotice.h"

#include "CompanionWindows.h"

namespace quintar {

void NotifyCompanion() {
    win32::NotifyWindowsOfClass("TFmMain", CompanionCloseCommand, CompanionTimeoutMs);
}

} // namespace quintar
