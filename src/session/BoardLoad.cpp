#include "BoardLoad.h"

#include "session/DailyBackup.h"
#include "core/ReportError.h"
#include "store/BoardSettingsLoad.h"
#include "store/ChangeJournal.h"
#include "store/Upgrades.h"
#include "db/DbError.h"

namespace zel {

bool LoadBoard(AppContext& ctx, const std::function<void()>& buildBoard,
               std::optional<DailyBackupJob>& dailyBackup) {
    dailyBackup.reset();
    try {
        // Only the cheap checks here; the backup itself waits until the board is drawn.
        dailyBackup = PlanDailyBackup(ctx);
        ctx.connection.replace();
        if (!ctx.view.KeepDate || !ctx.view.SelectedDate.isValid())
            ctx.view.SelectedDate = ctx.clock.today();
        // A file that cannot be opened fails at its first statement, below, where the
        // user is told what to do about it.
        try {
            // Files made before the board's index get it here, once; a file that cannot
            // be written (read-only, or busy) still loads without it.
            EnsureCardIndex(EnsureConnectionOpen(ctx));
        } catch (const DbError&) {
        }
        try {
            // Lets the refresh timer tell other users' writes that touch this board from
            // those that do not; without it every write refreshes the board.
            ChangeJournal(EnsureConnectionOpen(ctx)).install();
        } catch (const DbError&) {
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
