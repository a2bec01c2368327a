/*
 * Handles presses and double-clicks on a panel's name label, and stores the name, stacking and
 * label colour they lead to. PanelClicks carries the last right-clicked panel from a press to the
 * double-click that follows it, so a right double-click opens no name dialog. Each store reads the
 * panel's row before and after the write and records the pair as one history step.
 */
#include "PanelLabels.h"

#include "core/Locale.h"
#include "core/ReportError.h"
#include "store/PanelStore.h"
#include "store/Upgrades.h"
#include "undo/PanelChanges.h"

namespace zel {

LabelPress PressPanelLabel(AppContext& ctx, PanelClicks& clicks, int panel, Qt::MouseButton button,
                           Qt::KeyboardModifiers modifiers) {
    // Every press clears the right-click panel first; only a full user's right press sets it
    // again.
    clicks.rightClickPanel = 0;
    if (button == Qt::LeftButton || button == Qt::MiddleButton) {
        ctx.controller.resumeRefresh();
        return LabelPress::Nothing;
    }
    if (button != Qt::RightButton || !ctx.session.Strength.isFullUser()) return LabelPress::Nothing;
    ctx.controller.suspendRefresh();
    clicks.rightClickPanel = panel;
    const bool held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return held ? LabelPress::ChooseColour : LabelPress::ManagePanels;
}

LabelDoubleClick DoubleClickPanelLabel(AppContext& ctx, PanelClicks& clicks, int panel) {
    if (!ctx.session.Strength.canRenamePanels())
        return {PromptCall{QStringLiteral("You are a Read Only user so you can't change the label"),
                           QStringLiteral("Change Panel Label Denied")},
                false};
    // The press just before a right double-click set rightClickPanel, so this returns neither a
    // refusal nor an opening.
    if (clicks.rightClickPanel != 0) return {};
    clicks.namePanel = panel;
    return {std::nullopt, true};
}

std::optional<PromptCall> CheckPanelNameOnLeave(const QString& name) {
    // Length counts UTF-16 units; the two checks differ only in their message.
    if (name.size() >= 1 && name.size() <= kPanelNameMax) return std::nullopt;
    return PromptCall{QStringLiteral("Between 1 and of 24 Characters are allowed"), {}};
}

std::optional<PromptCall> CheckPanelNameOnOk(const QString& name) {
    if (name.size() >= 1 && name.size() <= kPanelNameMax) return std::nullopt;
    return PromptCall{QStringLiteral("Length must be between 1 and 24 characters"), {}};
}

namespace {

// Scans every panel row, and gives nothing when the panel has none.
std::optional<StoredPanel> panelRow(PanelStore& store, int panel) {
    for (const StoredPanel& row : store.panels())
        if (row.panel == panel) return row;
    return std::nullopt;
}

void recordRow(AppContext& ctx, const QString& what, const std::optional<StoredPanel>& before,
               const std::optional<StoredPanel>& after) {
    // Nothing is recorded unless both rows were found. The step is named with the panel number
    // read after the write.
    if (before && after) RecordPanelRow(ctx, what + QString::number(after->panel), *before, *after);
}

} // namespace

bool SavePanelName(AppContext& ctx, int panel, const QString& name, bool stacked) {
    // Only a single space empties the name; two spaces are stored as they stand.
    const bool empty = name == QLatin1String(" ");
    try {
        PanelStore store(EnsureConnectionOpen(ctx));
        const std::optional<StoredPanel> found = panelRow(store, panel);
        store.setNameAndStack(panel, empty ? std::nullopt : std::optional<QString>(name), stacked);
        recordRow(ctx, QStringLiteral("Rename panel "), found, panelRow(store, panel));
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Panel OK Click"));
        return false;
    }
    return true;
}

std::optional<long> ChoosePanelColour(AppContext& ctx, int panel, long current) {
    // The dialog title pairs "Label " with the colour word of the session's language.
    const QString title = QStringLiteral("Label ") + ColourWord(ctx.session.LanguageAbbrev);
    const std::optional<long> chosen = ctx.prompter.chooseColour(current, title);
    // A cancelled dialog returns before any connection is opened.
    if (!chosen) return std::nullopt;
    try {
        // A project too old for the column gets it here; should that fail, the write below
        // says why.
        EnsurePanelColourColumn(EnsureConnectionOpen(ctx));
    } catch (const DbError&) {
    }
    try {
        PanelStore store(EnsureConnectionOpen(ctx));
        const std::optional<StoredPanel> found = panelRow(store, panel);
        store.setColour(panel, *chosen);
        recordRow(ctx, QStringLiteral("Colour of panel "), found, panelRow(store, panel));
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Panel Label Right Click"));
        return std::nullopt;
    }
    return chosen;
}

} // namespace zel
