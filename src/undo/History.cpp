/*
 * Keeps the undo history in ctx.history and moves along it only after a command has written its
 * change. step applies the command below the stack index for undo or the one at it for redo, and
 * relays that command's prompts to its own caller. Only on success does it call the stack's undo
 * or redo, whose command overrides do nothing, so the call just moves the index.
 */
#include "History.h"

#include "EditCommand.h"

namespace zel {

namespace {

Conversation<PromptCall, bool> step(AppContext& ctx, EditCommand::Way way) {
    QUndoStack& history = ctx.history;
    const bool back = way == EditCommand::Way::Back;
    // With three commands at index 2, undo applies command 1 and redo applies command 2. At index
    // 0, undo has nothing to apply, as does redo at index 3.
    const int at = back ? history.index() - 1 : history.index();
    if (at < 0 || at >= history.count()) co_return false;
    // Every command on the stack is one of ours: RecordChange is the only way on.
    auto* change = static_cast<EditCommand*>(const_cast<QUndoCommand*>(history.command(at)));
    Conversation<PromptCall, bool> run = change->apply(ctx, way);
    while (!run.done())
        run.answer(co_await run.request());
    if (!run.result()) co_return false;
    if (back)
        history.undo();
    else
        history.redo();
    co_return true;
}

} // namespace

void RecordChange(AppContext& ctx, std::unique_ptr<EditCommand> change) {
    ctx.history.push(change.release());
}

void EndHistory(AppContext& ctx) {
    ctx.history.clear();
}

Conversation<PromptCall, bool> UndoChange(AppContext& ctx) {
    return step(ctx, EditCommand::Way::Back);
}

Conversation<PromptCall, bool> RedoChange(AppContext& ctx) {
    return step(ctx, EditCommand::Way::Forward);
}

} // namespace zel
