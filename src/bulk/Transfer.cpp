/*
 * Picks and checks a transfer destination, then runs a transfer from the Transfer window.
 * ChooseTransferDestination passes the dialog's file to CheckTransferDestination, whose checks
 * stop at the first refusal and show it through the prompter. RunTransfer completes the selection
 * by its kind and checks panel width when no destination panel is chosen. It then asks to
 * continue, builds a TransferPlan from the request and session, and has TransferStore copy the
 * chosen references while reporting progress through the hooks. Every early return yields a
 * default outcome with done false.
 */
#include "Transfer.h"

#include "db/DbError.h"
#include "db/ProjectName.h"
#include "db/RealPath.h"
#include "undo/History.h"

#include <QFileInfo>

#include <algorithm>

namespace zel {

namespace {

const QString kTitle = QStringLiteral("Transfer ZelCards");

// The defaults give a plain Ok box with no icon. The button pressed is returned, and callers
// compare it with Prompter::Yes.
int say(AppContext& ctx, const QString& text, const QString& title = {},
        Prompter::Icon icon = Prompter::NoIcon, int buttons = Prompter::Ok) {
    return ctx.prompter.message(text, title, icon, buttons);
}

// The card asked for by reference; nullopt when the answer is no number (said so) or the box
// was cancelled.
std::optional<qint64> askReference(AppContext& ctx) {
    // The open card's reference is offered only when it is positive; otherwise the box starts
    // empty.
    const QString offered = ctx.card.CardRef > 0 ? QString::number(ctx.card.CardRef) : QString();
    const std::optional<QString> answer =
        ctx.prompter.input(QStringLiteral("Please enter the unique ZelCard Reference"),
                           QStringLiteral("One Card Selection"), offered);
    if (!answer) return std::nullopt;
    bool number = false;
    // Surrounding spaces are dropped. An answer such as "12a", or an empty one, fails the
    // conversion and is refused with a message.
    const qint64 ref = answer->trimmed().toLongLong(&number);
    if (!number) {
        say(ctx,
            QStringLiteral("Please supply numbers only this can be ascertained by opening the "
                           "card and hovering over the print icon"),
            QStringLiteral("Not a number"), Prompter::Information);
        return std::nullopt;
    }
    return ref;
}

} // namespace

std::optional<TransferDestination> ChooseTransferDestination(AppContext& ctx) {
    const QString& project = ctx.session.ProjectPath;
    // The dialog starts in the open project's folder when that project is a file, and otherwise is
    // given no folder.
    const QString chosen = ctx.prompter.openFile(
        QStringLiteral("Open a Project"),
        IsProjectFile(project) ? QFileInfo(project).absolutePath() : QString(),
        QStringLiteral("mdb Files (*.mdb)"));
    // An empty path means the dialog was cancelled.
    if (chosen.isEmpty()) {
        say(ctx, QStringLiteral("A Destination has not been selected"),
            QStringLiteral("Transfer Destination not chosen"));
        return std::nullopt;
    }
    return CheckTransferDestination(ctx, chosen);
}

std::optional<TransferDestination> CheckTransferDestination(AppContext& ctx,
                                                            const QString& chosen) {
    const bool file = IsProjectFile(chosen);
    // Only paths that IsProjectFile accepts need the .mdb ending; any other chosen path skips this
    // check.
    if (file && !chosen.endsWith(QLatin1String(".mdb"))) {
        say(ctx, QStringLiteral("You are trying to Open an incorrect file format"),
            QStringLiteral("Sorry No Can Do!"));
        return std::nullopt;
    }
    // Through links too: the open project under another name is still the open project.
    if (RealFilePath(chosen) == RealFilePath(ctx.session.ProjectPath)) {
        say(ctx,
            QStringLiteral("You have selected the origin file as the destination file\n"
                           "This is not permissible"),
            kTitle, Prompter::Warning);
        return std::nullopt;
    }
    try {
        // DestinationPanels reads the destination's panels. A DbError there is caught below and
        // refuses the destination.
        TransferDestination destination{chosen, DestinationPanels(chosen)};
        // Asked now: the copy would fail only after the cards were chosen and the user asked.
        const QFileInfo info(chosen);
        // Both the file and its folder must be writable before the destination is accepted.
        if (file && (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())) {
            say(ctx,
                QStringLiteral("%1 cannot be a destination: it cannot be written.").arg(chosen),
                QStringLiteral("Transfer Destination not chosen"), Prompter::Warning);
            return std::nullopt;
        }
        return destination;
    } catch (const DbError& e) {
        say(ctx,
            QStringLiteral("%1 cannot be a destination: it is not a ZelCards project or it "
                           "cannot be read.\n%2")
                .arg(chosen, e.description()),
            QStringLiteral("Transfer Destination not chosen"), Prompter::Warning);
        return std::nullopt;
    }
}

TransferOutcome RunTransfer(AppContext& ctx, TransferRequest request, const TransferHooks& hooks) {
    Connection& db = EnsureConnectionOpen(ctx);
    if (request.destination.isEmpty()) {
        say(ctx, QStringLiteral("You must provide a destination project to Transfer to"), {},
            Prompter::Warning);
        return {};
    }
    TransferSelection& selection = request.selection;
    switch (selection.kind) {
    case TransferSelection::Kind::OneCard: {
        const std::optional<qint64> ref = askReference(ctx);
        if (!ref) return {};
        selection.ref = *ref;
        break;
    }
    case TransferSelection::Kind::All:
        // Each card keeps its panel.
        request.destinationPanel = 0;
        // Any button but Yes leaves removed cards out of the selection.
        selection.includeRemoved = say(ctx, QStringLiteral("Do you want to include Removed Cards?"),
                                       QStringLiteral("Transfer Removed?"), Prompter::Question,
                                       Prompter::Yes | Prompter::No) == Prompter::Yes;
        break;
    case TransferSelection::Kind::Range:
        break;
    }

    TransferStore store(db);
    // A chosen destination panel receives every card, so only kept panels can be too wide. For
    // example, with a 6-panel destination and a selected card on panel 8, the transfer stops and
    // nothing is copied.
    if (request.destinationPanel == 0) {
        const int widest = store.highestPanel(selection);
        if (widest > request.destinationPanels) {
            say(ctx,
                QStringLiteral("The Destination board is %1 panels wide\n"
                               "You are trying to transfer a card to panel %2 this will cause "
                               "problems on the destination board.\n"
                               "Please review your choices - see the destination panel drop "
                               "down. No cards have been moved")
                    .arg(request.destinationPanels)
                    .arg(widest),
                QStringLiteral("Destination panel out of range"), Prompter::Critical);
            return {};
        }
    }
    // The selection is read only after the width check, so an empty result is reported only for
    // selections that fit.
    const std::vector<int> refs = store.selected(selection);
    if (refs.empty()) {
        say(ctx, QStringLiteral("There are no ZelCards to Transfer"), {}, Prompter::Warning);
        return {};
    }
    const int n = int(refs.size());
    if (say(ctx,
            QStringLiteral("You are about to transfer %1 ZelCards, to the %2 project. Continue?")
                .arg(n)
                .arg(request.destination),
            kTitle, Prompter::Question, Prompter::Yes | Prompter::No) != Prompter::Yes)
        return {};

    // started runs only after the Yes, just before the copy begins.
    if (hooks.started) hooks.started();
    TransferPlan plan;
    plan.destination = request.destination;
    plan.selection = selection;
    plan.destinationPanel = request.destinationPanel;
    plan.complete = request.complete;
    plan.remove = request.remove;
    plan.login = ctx.session.LoginId;
    plan.sourcePath = ctx.session.ProjectPath;
    plan.today = ctx.clock.today();
    // done is widened to qint64 before the multiply by 100, so the product cannot overflow int. n
    // is at least 1 here; with n 40 and done 10, the hook receives 25.
    store.copy(plan, refs, [&](int done) {
        if (hooks.progress) hooks.progress(int(qint64(done) * 100 / n));
    });
    // The history is ended only after the copy returns without throwing.
    EndHistory(ctx);
    if (hooks.copied) hooks.copied();
    say(ctx, QStringLiteral("%1 ZelCards have been transferred ").arg(n));
    // Each open-card flag is true only when the open card's reference was among those copied and
    // the plan marked it that way.
    const bool open = std::find(refs.begin(), refs.end(), ctx.card.CardRef) != refs.end();
    return {true, n, open && plan.complete, open && plan.remove};
}

} // namespace zel
