// Quintar Peak Meter: a skinned peak meter of the default playback device.

#include "FmMainPM.h"
#include "ProgramInstance.h"
#include "TerminationSignals.h"
#include "TrimWorkingSet.h"
#include "UnplannedExit.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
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
    // The toolkit's own texts (the buttons of a question) in the user's language, as the
    // system's message boxes show them.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

    // One copy per user session: a second copy ends at once and quietly.
    ProgramInstance instance;
    if (!instance.Claim())
        return 0;

    // SIGTERM, SIGINT, SIGHUP and the end of the session always end the program, saving
    // first if it can; one that comes during start-up is carried out once the window exists.
    TFmMainPM* form = nullptr;
    bool endRequested = false;
    TerminationSignals termination([&](int) {
        if (form)
            form->EndSession();
        else
            endRequested = true;
    });

    TFmMainPM mainWindow;
    form = &mainWindow;
    if (endRequested) {
        mainWindow.EndSession();
        return 0;
    }
    instance.SetHandler([&mainWindow](quint32 id) { mainWindow.HandleWindowCommand(id); });
    TrimWorkingSet();

    // The session manager saves before a logout that may yet be cancelled; a quit that does
    // not come from the program itself ends it as the session's end does.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainWindow,
                     [&mainWindow](QSessionManager&) { mainWindow.SaveForSession(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &mainWindow,
                     [&mainWindow] { mainWindow.EndSession(); });
    // A display connection that breaks ends the process at once, from inside the toolkit.
    UnplannedExitGuard unplanned([&mainWindow] { mainWindow.EndAtExit(); });

    const int status = QApplication::exec();
    instance.SetHandler(nullptr); // what comes now is never answered
    form = nullptr;
    return status;
}
