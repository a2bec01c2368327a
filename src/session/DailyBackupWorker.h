#pragma once

#include "session/DailyBackup.h"

#include <QObject>
#include <atomic>
#include <utility>

class QThread;

namespace zel {

// Runs the day's backup and the making of the compacted copy on a thread of its own, so the
// board is drawn and usable meanwhile. Signals arrive on the thread that owns the worker.
class DailyBackupWorker : public QObject {
    Q_OBJECT

public:
    explicit DailyBackupWorker(QObject* parent = nullptr);
    // Stops the work and waits for it: the program never ends in the middle of a write.
    ~DailyBackupWorker() override;

    bool isRunning() const { return thread_ != nullptr; }
    void start(const DailyBackupJob& job);
    // Asks the work to stop and waits until it has: a stopped backup leaves no file and a
    // stopped compaction leaves the project as it was.
    void stop();
    const DailyBackupOutcome& outcome() const { return outcome_; }
    // The compacted copy, once: whoever takes it puts it in place or removes it.
    std::optional<CompactedCopy> takeCompacted() {
        return std::exchange(outcome_.compacted, std::nullopt);
    }

signals:
    // What runs and how far it is, for the status bar: "Daily backup 40%".
    void progress(const QString& text);
    // The thread has ended; outcome() holds what it did.
    void finished();

private:
    void ended();

    QThread* thread_ = nullptr;
    std::atomic<bool> stopAsked_{false};
    DailyBackupOutcome outcome_;
};

} // namespace zel
