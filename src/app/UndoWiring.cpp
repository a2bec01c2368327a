/*
 * Connects the undo and redo requests so that UndoChange or RedoChange runs against the context,
 * with its conversation carried through the prompter by AskThrough.
 */
#include "UndoWiring.h"

#include "core/Conversation.h"
#include "ui/frmMDIMain.h"
#include "undo/History.h"

namespace zel {

void ConnectUndo(AppContext& ctx, frmMDIMain& main) {
    QObject::connect(&main, &frmMDIMain::undoRequested, &main,
                     [&ctx] { AskThrough(ctx.prompter, UndoChange(ctx)); });
    QObject::connect(&main, &frmMDIMain::redoRequested, &main,
                     [&ctx] { AskThrough(ctx.prompter, RedoChange(ctx)); });
}

} // namespace zel
