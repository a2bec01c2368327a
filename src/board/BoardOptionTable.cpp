/*
 * Links each Settings-menu item to the BoardOptions field it switches, the settings key it is
 * saved under (if any) and what the board does after it changes. The table is listed in menu
 * order. FindBoardOption scans it in that order for a menu object name, so the first entry with
 * that name is the one returned. The context text of the found entry is what an error report from
 * that change carries.
 */
#include "BoardOptionTable.h"

namespace zel {

// clang-format off
const std::array<BoardOptionItem, 11> kBoardOptionItems = {{
    {BoardOption::SmallFonts, "mnuSFont", "Use &Small Fonts", &BoardOptions::SmallFonts,
     nullptr, OptionEffect::RefreshAndResume, "Choose Fonts Click"},
    {BoardOption::BoldFont, "mnuBold", "Use &Bold Font", &BoardOptions::BoldFont,
     nullptr, OptionEffect::RefreshAndResume, "Choose Bold Click"},
    {BoardOption::BlockTime, "mnuBlock", "Block &Time", &BoardOptions::BlockTime,
     "block", OptionEffect::Refresh, "Block Time Click"},
    {BoardOption::CountCards, "mnuCount", "&Count Cards", &BoardOptions::CountCards,
     "showcount", OptionEffect::RefreshAndResume, "Count Click"},
    {BoardOption::SwapButtons, "mnuBtnSwap", "S&wap Drag + Open Buttons", &BoardOptions::SwapButtons,
     "SwapButtons", OptionEffect::None, "Button Swap"},
    {BoardOption::RemindMe, "mnuReminder", "Rem&ind me", &BoardOptions::RemindMe,
     "reminder", OptionEffect::RefreshAndResume, "Remind me Click"},
    {BoardOption::IgnorePanelOne, "mnuPnlOne", "Ignore Panel &1", &BoardOptions::IgnorePanelOne,
     nullptr, OptionEffect::Reload, "Panel One Ignore Click"},
    {BoardOption::DeduceDate, "mnuDedDate", "Deduce D&ate", &BoardOptions::DeduceDate,
     nullptr, OptionEffect::None, "Deduce Date Click"},
    {BoardOption::ShowQueueTime, "mnuShowQTime", "Show &Queue Time", &BoardOptions::ShowQueueTime,
     nullptr, OptionEffect::Rebuild, "Show Queue Time error"},
    {BoardOption::ShowDaysVertically, "mnuShowDays", "Show Da&ys Vertically",
     &BoardOptions::ShowDaysVertically, nullptr, OptionEffect::Reload, "Show Date Click"},
    {BoardOption::StickyWithinWeek, "mnuStickyWW", "Stic&ky Within Week",
     &BoardOptions::StickyWithinWeek, nullptr, OptionEffect::Rebuild, "Stic&ky Within Week"},
}};
// clang-format on

const BoardOptionItem* FindBoardOption(const QString& objectName) {
    // The match on object name is exact and case-sensitive.
    for (const BoardOptionItem& item : kBoardOptionItems)
        if (objectName == QLatin1String(item.objectName)) return &item;
    // Any other name gives null; callers must treat the item as something other than a board
    // option.
    return nullptr;
}

} // namespace zel
