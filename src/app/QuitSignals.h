#pragma once

#include <QObject>
#include <functional>

namespace zel {

// Turns the signals that end a desktop session or a run (SIGTERM, SIGHUP, SIGINT) into a call
// of `onQuit` on the event loop, so the program can leave its project tidy: no card marked
// open, no lock file left behind. Installed once per run.
void QuitOnTerminationSignals(QObject* owner, std::function<void()> onQuit);

} // namespace zel
