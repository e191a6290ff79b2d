#pragma once

#include <functional>

namespace quintar {

// Runs a last step when the process ends through exit() while the guard lives: the toolkit
// ends the program that way, with no event loop left, when the connection to the display
// breaks. Nothing runs once the guard is gone (the program ended its own way), nor when
// exit() is called from a thread other than the one that made the guard. One guard at a
// time.
class UnplannedExitGuard {
public:
    explicit UnplannedExitGuard(std::function<void()> last);
    ~UnplannedExitGuard();
    UnplannedExitGuard(const UnplannedExitGuard&) = delete;
    UnplannedExitGuard& operator=(const UnplannedExitGuard&) = delete;
};

} // namespace quintar
