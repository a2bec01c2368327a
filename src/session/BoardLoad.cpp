#include "BoardLoad.h"

#include "core/ReportError.h"
#include "db/DbError.h"
#include "db/ProjectName.h"
#include "session/DailyBackup.h"
#include "store/BoardSettingsLoad.h"
#include "store/ChangeJournal.h"
#include "store/FindIndex.h"
#include "store/Schema.h"
#include "store/Upgrades.h"

#include <QFileInfo>

namespace zel {

namespace {

// Files made before Find had its index get it at their first load that can write; at a
// million cards that takes a while, so the status bar counts it up.
void MakeFindIndex(AppContext& ctx) {
    try {
        Connection& db = EnsureConnectionOpen(ctx);
        if (HasFindIndex(db)) return;
        int shown = -1;
        EnsureFindIndex(db, [&](int done, int total) {
            const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
            if (percent == shown) return;
            shown = percent;
            ctx.controller.showProgress(QStringLiteral("Making the search index %1%").arg(percent));
        });
        if (shown >= 0) ctx.controller.showProgress(QString());
    } catch (const DbError&) {
        // Find reads every card without it; the next load tries again.
    }
}

} // namespace

bool LoadBoard(AppContext& ctx, const std::function<void()>& buildBoard,
               std::optional<DailyBackupJob>& dailyBackup) {
    dailyBackup.reset();
    try {
        ctx.connection.replace();
        // A file that cannot be opened or is no project fails here, before the backup folder
        // is made beside it or the upgrades below write to it; the user is told what to do
        // about it below. A missing file is the backup's to report.
        if (!ProjectFileMissing(ctx.session.ProjectPath))
            RequireProjectTables(EnsureConnectionOpen(ctx));
        // Only the cheap checks here; the backup itself waits until the board is drawn.
        dailyBackup = PlanDailyBackup(ctx);
        if (!ctx.view.KeepDate || !ctx.view.SelectedDate.isValid())
            ctx.view.SelectedDate = ctx.clock.today();
        try {
            // Files made before the board's index get it here, once; a file that cannot
            // be written (read-only, or busy) still loads without it.
            EnsureCardIndex(EnsureConnectionOpen(ctx));
        } catch (const DbError&) {
        }
        MakeFindIndex(ctx);
        try {
            // Lets the refresh timer tell other users' writes that touch this board from
            // those that do not; without it every write refreshes the board.
            ChangeJournal(EnsureConnectionOpen(ctx)).install();
        } catch (const DbError&) {
        }
        try {
            MarkProjectFormat(EnsureConnectionOpen(ctx));
        } catch (const DbError&) {
            // A file that cannot be written keeps its old mark; it opens as it is.
        }
        LoadBoardSettings(ctx);
        buildBoard();
        return true;
    } catch (const DbError& e) {
        dailyBackup.reset();
        const QString text = QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
        if (e.number() == DbError::kUnspecified) {
            ctx.prompter.message(QStringLiteral("Error ") + text, QStringLiteral("Main Form Load"));
            ctx.connection.replace();
            ctx.controller.openProject();
        } else if (e.number() == DbError::kObjectNotFound) {
            ctx.prompter.message(QStringLiteral("An error was encountered code ") + text,
                                 QStringLiteral("Main Form Load"));
            ctx.connection.replace();
            ctx.controller.openProject();
        } else {
            ReportError(ctx, e, QStringLiteral("Main Form Load"));
        }
        return false;
    }
}

} // namespace zel
