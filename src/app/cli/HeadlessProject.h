#pragma once

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/SettingsStore.h"

#include <QDate>
#include <QString>

namespace zel {

// The context a subcommand reads a project through: settings kept in memory, a clock pinned to
// `date` when one is given (else the system's), the board on that day, and the rights of a
// full user signed on as `login`. Nobody is at the keyboard: `prompter` answers for them.
class HeadlessProject {
public:
    HeadlessProject(Prompter& prompter, const QString& project, const QDate& date,
                    const QString& login);
    HeadlessProject(const HeadlessProject&) = delete;
    HeadlessProject& operator=(const HeadlessProject&) = delete;

    AppContext& ctx() { return ctx_; }

    // Opens the project so that nothing can change it and loads its board settings. Throws
    // DbError.
    void open();
    // The board's title as its window shows it: the system name, then the day of a dated board.
    QString boardTitle();

private:
    MemorySettingsStore settings_;
    SystemClock systemClock_;
    FixedClock pinned_;
    AppContext ctx_;
};

} // namespace zel
