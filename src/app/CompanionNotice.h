#pragma once

namespace quintar {

// Window command 1131 ("the peak meter ends"), sent to every window of the companion
// application's main class (on the session bus on Linux, its windows on Windows). Each call waits
// for its answer, but never longer than CompanionTimeoutMs in all, so a companion that hangs cannot
// hold up the end.
inline constexpr int CompanionTimeoutMs = 3000;
inline constexpr unsigned CompanionCloseCommand = 1131;

void NotifyCompanion();

} // namespace quintar
