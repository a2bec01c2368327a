#pragma once

#include "core/AppContext.h"
#include "store/TransferStore.h"

#include <functional>
#include <optional>

namespace zel {

// A destination project chosen for a transfer, with its panels for the destination drop-down.
struct TransferDestination {
    QString path;
    QStringList panels;
};

// The destination through the file dialog: refused, with its message shown, when none is
// chosen, when the name does not end in ".mdb", when it is the open project, or when the file
// is not a project.
std::optional<TransferDestination> ChooseTransferDestination(AppContext& ctx);
// The same checks of a destination chosen otherwise: a file, or a server project's address.
std::optional<TransferDestination> CheckTransferDestination(AppContext& ctx, const QString& chosen);

// What the Transfer window holds when OK is pressed.
struct TransferRequest {
    QString destination;         // empty until chosen
    int destinationPanels = 0;   // how many panels the destination board has
    TransferSelection selection; // for OneCard, the reference is asked for on OK
    int destinationPanel = 0;    // 1 for the first; 0 when none is chosen
    bool complete = false, remove = false;
};

struct TransferOutcome {
    bool done = false; // the cards were copied and the window closes
    int count = 0;
    // The card open in the card windows was among them, and was marked so.
    bool openCardCompleted = false, openCardRemoved = false;
};

// The window's hooks while copying: `started` once the user has said Yes, `progress` with the
// percentage done, `copied` when the copying is over, before the closing message.
struct TransferHooks {
    std::function<void()> started;
    std::function<void(int percent)> progress;
    std::function<void()> copied;
};

// OK in the Transfer window: selects the cards, checks they fit the destination board, asks,
// and copies them in one transaction over both files, marking the source cards as asked. Its
// messages and questions go through the prompter. Throws DbError; a failure leaves both
// projects as they were.
TransferOutcome RunTransfer(AppContext& ctx, TransferRequest request,
                            const TransferHooks& hooks = {});

} // namespace zel
