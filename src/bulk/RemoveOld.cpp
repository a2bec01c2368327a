/*
 * Builds the Remove Old messages and runs the deletion as a conversation. RunRemoveOld counts the
 * selection and co_awaits each prompt, so the window shows it and hands back the answer. On Yes it
 * backs up the project, deletes the cards and ends the undo history. An early return, at zero
 * cards or on any answer but Yes, leaves the outcome at its defaults with deleted false.
 */
#include "RemoveOld.h"

#include "core/AppContext.h"
#include "session/DailyBackup.h"
#include "undo/History.h"

namespace zel {

namespace {

const QString kTitle = QStringLiteral("Delete ZelCards");

// The messages are built out here: a braced temporary in the coroutine's body does not
// survive its co_await.
PromptCall nothingToDelete() {
    return {QStringLiteral("There are no ZelCards to Delete"), kTitle, Prompter::Warning};
}
PromptCall confirmDelete(int n) {
    return {QStringLiteral("You are about to Delete %1 ZelCards, Do you wish to Continue?").arg(n),
            kTitle, Prompter::Question, Prompter::Yes | Prompter::No};
}
PromptCall deleted(int n) {
    return {QStringLiteral("%1 ZelCards have been Deleted \n"
                           "For efficiency you should now compact the database")
                .arg(n),
            QStringLiteral("Remove Old ZelCards")};
}

} // namespace

PromptCall RemoveOldAdvice(const QString& mainCaption, const QString& projectPath, qint64 bytes) {
    return {QStringLiteral("Before you do this I strongly advise that you save the database\n") +
                projectPath + QStringLiteral("\nThe current size is: ") + QString::number(bytes),
            mainCaption + QStringLiteral(" Remove Old Records")};
}

std::optional<PromptCall> ToDateWarning(const QDate& from, const QDate& to, const QString& title) {
    // Equal dates count as in order; only a To date strictly before From gives a warning.
    if (to >= from) return std::nullopt;
    return PromptCall{QStringLiteral("Your To date is Earlier than your From date\n"
                                     "This will cause ZelCard selection to fail!"),
                      title, Prompter::Information};
}

RemoveOldRun RunRemoveOld(AppContext& ctx, OldCardSelection selection) {
    RemoveOldStore store(EnsureConnectionOpen(ctx));
    const int n = store.count(selection);
    if (n == 0) {
        co_await nothingToDelete();
        co_return RemoveOldOutcome{};
    }
    // Closing the question, or pressing any button but Yes, stops here with nothing deleted.
    if (co_await confirmDelete(n) != Prompter::Yes) co_return RemoveOldOutcome{};

    // Deleted cards are gone for good: a copy of the project as it stands comes first.
    BackupBeforeBulkChange(ctx);
    // The closing message reports gone, the store's own count of removed cards, not the earlier n.
    const int gone = store.remove(selection);
    EndHistory(ctx);
    co_await deleted(gone);
    co_return RemoveOldOutcome{true, gone};
}

} // namespace zel
