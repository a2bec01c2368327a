#include "PanelCommands.h"

#include "core/ReportError.h"
#include "core/WaitCursor.h"
#include "store/PanelStore.h"

#include <QLocale>
#include <cmath>

namespace zel {

namespace {

// A panel number as typed: a whole number, blanks around it allowed. A fraction names no
// panel, so it is refused like any other text that is not a number.
std::optional<int> panelNumber(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || value != std::floor(value) || std::abs(value) > 32767) return std::nullopt;
    return int(value);
}

PromptCall info(const char* text, const char* title) {
    return {QString::fromUtf8(text), QString::fromUtf8(title), Prompter::Information};
}

} // namespace

std::optional<PromptCall> CheckPanelCommand(const PanelCommand& command, int count, int maxPanels) {
    const std::optional<int> n = panelNumber(command.panel);
    if (!n || *n > count)
        return info("A panel must be indicated and be a valid numeric value", "Panel I/D/M");
    if (command.kind == PanelCommand::Insert && count + 1 > maxPanels)
        return info("You need to review your settings this would result in too many panels for "
                    "your choice of panel width",
                    "Panel Insert");
    const std::optional<int> before = panelNumber(command.before);
    if (command.kind == PanelCommand::Move && (!before || *before > count || *before < 1))
        return info("A Before panel must be indicated and be a valid numeric value", "Panel I/D/M");
    if (*n <= 0)
        return PromptCall{
            QStringLiteral("please quit and try again as there is an error with the Panel number"),
            QStringLiteral("Panel number error"), Prompter::Critical};
    // Compared as numbers: "03" and "3" are one panel.
    if (command.kind == PanelCommand::Move && *before == *n)
        return info("This is not a valid Move, the From panel and Before panel can not be the "
                    "same",
                    "From and Before the same");
    // The board is built from the panels' table; one with none left could not load again.
    if (command.kind == PanelCommand::Delete && count <= 1)
        return info("The last panel of a board can not be deleted", "Panel I/D/M");
    return std::nullopt;
}

QString PanelDeleteReason(const QDate& day) {
    return QStringLiteral("During a Panel Delete ") + QLocale().toString(day, QLocale::ShortFormat);
}

PanelCommandOutcome RunPanelCommand(AppContext& ctx, const PanelCommand& command) {
    if (const std::optional<PromptCall> refusal =
            CheckPanelCommand(command, ctx.board.PanelCount, ctx.board.MaxPanels)) {
        ctx.prompter.show(*refusal);
        return PanelCommandOutcome::Refused;
    }
    const int n = *panelNumber(command.panel);
    try {
        WaitCursor wait;
        PanelStore panels(EnsureConnectionOpen(ctx));
        switch (command.kind) {
        case PanelCommand::Insert:
            panels.insertBefore(n, ctx.board.StoredSlotCount);
            break;
        case PanelCommand::Delete:
            panels.remove(n, PanelDeleteReason(ctx.clock.today()));
            break;
        case PanelCommand::Move:
            panels.move(n, *panelNumber(command.before));
            break;
        }
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("PanelIDM Calculation"));
        return PanelCommandOutcome::Failed;
    }
    ctx.controller.reload();
    return PanelCommandOutcome::Done;
}

} // namespace zel
