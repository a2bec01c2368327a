#pragma once

#include "core/AppContext.h"

#include <QString>
#include <array>

namespace zel {

// The user's board options that the Settings menu switches on and off, in menu order.
enum class BoardOption {
    SmallFonts,
    BoldFont,
    BlockTime,
    CountCards,
    SwapButtons,
    RemindMe,
    IgnorePanelOne,
    DeduceDate,
    ShowQueueTime,
    ShowDaysVertically,
    StickyWithinWeek,
};

// What the board does once an option has changed.
enum class OptionEffect {
    None,             // read where it acts: a card press, a drop or a new card
    Refresh,          // the cards placed again; the refresh stays as it was
    RefreshAndResume, // the cards placed again and the refresh released
    Reload,           // the board window loaded again from the project
    Rebuild,          // the board window unloaded and loaded without the reload's clearing
};

// One option: its menu item, where it is kept and what changing it does. An option
// without a settings key is kept in the user's options row of the project.
struct BoardOptionItem {
    BoardOption id;
    const char* objectName;
    const char* caption;
    bool BoardOptions::*field;
    const char* settingsKey; // "Y" or "N" under the user's login in the settings store
    OptionEffect effect;
    const char* context; // names the change in an error report
};

extern const std::array<BoardOptionItem, 11> kBoardOptionItems;

// The option of a menu item; null for an item that is not a board option.
const BoardOptionItem* FindBoardOption(const QString& objectName);

} // namespace zel
