#pragma once

namespace quintar::win32 {

// Sends WM_COMMAND `id` (lParam 0) to every top-level window whose class is exactly
// `className`, as an 8-bit name of at most 99 characters, case and all, and waits for each
// to handle it. The waits together last at most timeoutMs, so a companion that hangs cannot
// hold the caller. Gives how many windows handled it.
int NotifyWindowsOfClass(const char* className, unsigned id, unsigned timeoutMs);

} // namespace quintar::win32
