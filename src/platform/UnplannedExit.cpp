#include "UnplannedExit.h"

#include <cstdlib>
#include <memory>
#include <thread>

namespace quintar {
namespace {

// exit() knows only plain functions: the step waits here.
struct LastStep {
    std::function<void()> run;
    std::thread::id thread;
};
LastStep* g_lastStep = nullptr;

void RunLastStep() {
    const std::unique_ptr<LastStep> step(g_lastStep);
    g_lastStep = nullptr;
    if (step && step->run && std::this_thread::get_id() == step->thread)
        step->run();
}

} // namespace

UnplannedExitGuard::UnplannedExitGuard(std::function<void()> last) {
    // Registered after whatever the step uses was set up, so it runs before that is torn
    // down (exit() runs its handlers in reverse order).
    static const bool registered = std::atexit(RunLastStep) == 0;
    if (registered)
        g_lastStep = new LastStep{std::move(last), std::this_thread::get_id()};
}

UnplannedExitGuard::~UnplannedExitGuard() {
    delete g_lastStep;
    g_lastStep = nullptr;
}

} // namespace quintar
