// On Windows the console's control events stand for the signals: Ctrl+C and Ctrl+Break as
// SIGINT, the console's closing, the logoff and the shutdown as SIGTERM. They come on a
// thread of their own; the handler runs on the main thread, and the event waits for it (a
// while at most), since the system ends the process once the event has been answered.
#include "TerminationSignals.h"

#include <QMetaObject>
#include <QPointer>
#include <csignal>
#include <windows.h>

namespace quintar {
namespace {

QPointer<TerminationSignals> g_receiver;
std::function<void(int)>* g_handler = nullptr;

BOOL WINAPI OnControl(DWORD event) {
    const int signal = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
    const HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!done)
        return FALSE;
    const bool posted = g_receiver && QMetaObject::invokeMethod(
                                          g_receiver.data(),
                                          [signal, done] {
                                              if (g_handler)
                                                  (*g_handler)(signal);
                                              SetEvent(done);
                                          },
                                          Qt::QueuedConnection);
    if (posted)
        WaitForSingleObject(done, 5000);
    CloseHandle(done);
    return posted ? TRUE : FALSE;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int signal)> handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    g_receiver = this;
    g_handler = &handler_;
    SetConsoleCtrlHandler(&OnControl, TRUE);
}

TerminationSignals::~TerminationSignals() {
    SetConsoleCtrlHandler(&OnControl, FALSE);
    g_handler = nullptr;
    g_receiver = nullptr;
}

} // namespace quintar
