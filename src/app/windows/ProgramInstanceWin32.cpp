#include "ProgramInstance.h"

#include "CommandWindow.h"
#include "InstanceMutex.h"
#include "StartupGate.h"

#include <optional>

namespace quintar {

struct ProgramInstance::Platform {
    // The thread's COM apartment (the toolkit may have joined one already), in which the
    // peak source's objects are made.
    win32::ComApartment apartment;
    std::optional<win32::InstanceMutex> mutex;
    std::optional<win32::CommandWindow> window;
};

ProgramInstance::ProgramInstance() : platform_(std::make_unique<Platform>()) {}

ProgramInstance::~ProgramInstance() = default;

bool ProgramInstance::Claim() {
    if (!win32::RunningOnSupportedWindows())
        return false;
    platform_->mutex.emplace(L"QuintarPM");
    return platform_->mutex->Acquired();
}

void ProgramInstance::SetHandler(Handler handler) {
    // Senders find the window by its class; without it they know nobody took the command.
    platform_->window.reset();
    if (handler)
        platform_->window.emplace(L"TFmMainPM", std::move(handler));
}

} // namespace quintar
