/*
 * Runs RunDailyBackup on a QThread made anew for each start, turning its progress into status
 * texts and letting stop() end it through an atomic flag. ended() deletes the thread and emits
 * finished, reached either through the queued QThread::finished signal or straight from stop()
 * after the wait.
 */
#include "DailyBackupWorker.h"

#include <QFile>
#include <QThread>

namespace zel {

DailyBackupWorker::DailyBackupWorker(QObject* parent) : QObject(parent) {}

DailyBackupWorker::~DailyBackupWorker() {
    // Whoever listened may be half gone by now.
    blockSignals(true);
    stop();
    // A compacted copy nobody took is deleted so no temporary file stays beside the project.
    if (outcome_.compacted) QFile::remove(outcome_.compacted->copy);
}

void DailyBackupWorker::start(const DailyBackupJob& job) {
    // One run at a time; a start while running is ignored.
    if (thread_) return;
    stopAsked_ = false;
    outcome_ = {};
    thread_ = QThread::create([this, job] {
        using Stage = DailyBackupOutcome::Stage;
        int shown = -1;
        Stage shownStage = Stage::Backup;
        outcome_ = RunDailyBackup(job, [&](Stage stage, int percent) {
            // Emits only on a change: repeated callbacks at 40% give one "Daily backup 40%".
            if (percent != shown || stage != shownStage) {
                shown = percent;
                shownStage = stage;
                emit progress((stage == Stage::Backup
                                   ? QStringLiteral("Daily backup %1%")
                                   : QStringLiteral("Compacting the project %1%"))
                                  .arg(percent));
            }
            // False here makes RunDailyBackup stop and leave nothing behind.
            return !stopAsked_.load();
        });
    });
    connect(thread_, &QThread::finished, this, &DailyBackupWorker::ended);
    thread_->start(QThread::LowPriority);
}

void DailyBackupWorker::stop() {
    if (!thread_) return;
    stopAsked_ = true;
    // The thread is waited for before ended() deletes it.
    thread_->wait();
    ended();
}

void DailyBackupWorker::ended() {
    // Called by the queued finished signal and by stop(), whichever comes first.
    if (!thread_) return;
    delete thread_;
    thread_ = nullptr;
    emit finished();
}

} // namespace zel
