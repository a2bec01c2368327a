#pragma once

#include "core/AppContext.h"

#include <optional>

namespace zel {

// The two panel numbers kept while the panel dialogs work.
struct PanelClicks {
    int namePanel = 0;       // the label double-clicked: the panel the name dialog changes
    int rightClickPanel = 0; // the label a full user last right-clicked; 0 after any press
};

// What a press on a panel's name label asks of the windows.
enum class LabelPress {
    Nothing,
    ManagePanels, // show the insert, delete and move dialog, then resume the refresh
    ChooseColour, // ChoosePanelColour for the label
};

// A press of `button` on the name label of `panel`. Left and middle presses resume the
// refresh; a full user's right press suspends it and asks for the panel dialog, or with
// Shift, Ctrl or Alt for the label colour.
LabelPress PressPanelLabel(AppContext& ctx, PanelClicks& clicks, int panel, Qt::MouseButton button,
                           Qt::KeyboardModifiers modifiers);

// A double-click on the name label of `panel`: the refusal for a user who may not rename
// panels; otherwise namePanel is set and `opens` tells whether the name dialog shows.
struct LabelDoubleClick {
    std::optional<PromptCall> refusal;
    bool opens = false;
};
LabelDoubleClick DoubleClickPanelLabel(AppContext& ctx, PanelClicks& clicks, int panel);

// Panel names have 1 to 24 characters; a single space empties the name.
inline constexpr int kPanelNameMax = 24;
// The check as the name box loses the focus, and the one of OK.
std::optional<PromptCall> CheckPanelNameOnLeave(const QString& name);
std::optional<PromptCall> CheckPanelNameOnOk(const QString& name);

// Stores the name (a single space stores none) and stacking of `panel`. False when it
// failed, reported.
bool SavePanelName(AppContext& ctx, int panel, const QString& name, bool stacked);

// Asks for the label colour of `panel`, the dialog showing `current`, and stores the choice,
// adding the colour column to a project that lacks it. The colour chosen, or nothing when
// the dialog was cancelled (nothing is stored then) or the store failed (reported).
std::optional<long> ChoosePanelColour(AppContext& ctx, int panel, long current);

} // namespace zel
