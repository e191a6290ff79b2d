/*
 * Relays SIGTERM, SIGINT and SIGHUP to handler_ on the thread that runs the Qt event loop, by way
 * of a socket pair. The signal handler only writes the signal's number as one byte into one end,
 * and a QSocketNotifier on the other end reads it and calls handler_. The pair is global because
 * the signal handler can reach no object.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace quintar {
namespace {

int g_pipe[2] = {-1, -1}; // written by the signal handler, read on the main thread

void OnSignal(int signal) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    // Only write is used here, as it may be called from a signal handler; a byte that cannot be
    // written calls no handler.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    // Without the pair no handler is installed, and the signals keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        if (::read(g_pipe[0], &byte, 1) == 1 && handler_)
            handler_(byte);
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes interrupted system calls instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    // Default handling comes back before the pair is closed, so no handler writes to a closed
    // descriptor.
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::signal(s, SIG_DFL);
    delete notifier_;
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace quintar
