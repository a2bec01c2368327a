#pragma once

#include "core/AppContext.h"
#include "core/Conversation.h"
#include "store/RemoveOldStore.h"

namespace zel {

// The advice shown before the Delete window opens: save the project first, and its size.
PromptCall RemoveOldAdvice(const QString& mainCaption, const QString& projectPath, qint64 bytes);

// The warning when a To date is left earlier than its From date; nullopt when in order.
std::optional<PromptCall> ToDateWarning(const QDate& from, const QDate& to, const QString& title);

struct RemoveOldOutcome {
    bool deleted = false; // the window closes and the board is rebuilt
    int count = 0;
};

using RemoveOldRun = Conversation<PromptCall, RemoveOldOutcome>;

// OK in the Delete window: counts the selection, asks before deleting, copies the project into
// its backup folder and only then deletes the cards in one transaction, and advises
// compacting. A failed copy deletes nothing. Throws DbError.
RemoveOldRun RunRemoveOld(AppContext& ctx, OldCardSelection selection);

} // namespace zel
