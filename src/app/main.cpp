// Quintar Peak Meter: a skinned peak meter of the default playback device.

#include "FmMainPM.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"
#include "TrimWorkingSet.h"
#include "WindowCommands.h"

#include <QApplication>
#include <QDBusConnection>
#include <memory>

using namespace quintar;

int main(int argc, char** argv) {
    // The meter sits at exact screen positions and above other windows, which Wayland does
    // not let a program do: run through XWayland there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The meter's frames are small and change 25 times a second: sent plainly they cost less
    // than through shared memory, whose every image waits for a completion event.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quintar-peakmeter"));
    QApplication::setQuitOnLastWindowClosed(false);

    // One copy per user session: the bus name of the main window, or a lock file where
    // there is no session bus. A second copy ends at once and quietly.
    TFmMainPM* form = nullptr;
    WindowCommandService commands([&form](quint32 id) {
        if (form)
            form->HandleWindowCommand(id);
    });
    std::unique_ptr<InstanceLockFile> lock;
    if (!commands.Register(WindowBusName(QStringLiteral("TFmMainPM")))) {
        if (QDBusConnection::sessionBus().isConnected())
            return 0;
        lock = std::make_unique<InstanceLockFile>(QStringLiteral("QuintarPM"));
        if (!lock->Acquired())
            return 0;
    }

    TFmMainPM mainWindow;
    form = &mainWindow;
    TrimWorkingSet();

    // The end of the session, SIGTERM and SIGINT end the program as its close command does.
    TerminationSignals termination([&mainWindow](int) { mainWindow.actnCloseExecute(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainWindow,
                     [&mainWindow](QSessionManager&) { mainWindow.actnCloseExecute(); });
    const int status = QApplication::exec();
    form = nullptr;
    return status;
}
