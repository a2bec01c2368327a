/*
 * Carries POSIX termination signals over to the Qt event loop through a socket pair. The handler
 * writes one byte to one end. A socket notifier on the other end reads that byte and calls onQuit
 * on the loop's thread. The pair is file-scope state shared by the handler and the notifier.
 */
#include "QuitSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace zel {

namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &byte, 1);
}

} // namespace

void QuitOnTerminationSignals(QObject* owner, std::function<void()> onQuit) {
    // A second call returns at once because the pair already exists. If socketpair fails, no
    // handler is installed.
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner,
                     [notifier, onQuit = std::move(onQuit)] {
                         char byte = 0;
                         [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &byte, 1);
                         notifier->setEnabled(false); // one quit is enough
                         onQuit();
                     });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls that the signal interrupts resume instead of failing.
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &action, nullptr);
}

} // namespace zel
