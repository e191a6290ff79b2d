#include "ProgramInstance.h"

#include "SingleInstance.h"
#include "WindowCommands.h"

#include <QDBusConnection>

namespace quintar {

struct ProgramInstance::Platform {
    WindowCommandService commands;
    std::unique_ptr<InstanceLockFile> lock;
};

ProgramInstance::ProgramInstance() : platform_(std::make_unique<Platform>()) {}

ProgramInstance::~ProgramInstance() = default;

bool ProgramInstance::Claim() {
    // Owning the main window's bus name is the claim; a lock file stands in without a bus.
    if (platform_->commands.Register(WindowBusName(QStringLiteral("TFmMainPM"))))
        return true;
    if (QDBusConnection::sessionBus().isConnected())
        return false;
    platform_->lock = std::make_unique<InstanceLockFile>(QStringLiteral("QuintarPM"));
    return platform_->lock->Acquired();
}

void ProgramInstance::SetHandler(Handler handler) {
    platform_->commands.SetHandler(std::move(handler));
}

} // namespace quintar
