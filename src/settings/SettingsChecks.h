#pragma once

#include "core/Prompter.h"
#include "settings/SettingsForm.h"

#include <QChar>
#include <QTime>
#include <optional>

namespace zel {

// The text boxes of the settings dialog by their index (tab x 100 + row).
namespace SettingsBox {
inline constexpr int Panels = 0, Heading = 1, Slots = 2;
inline constexpr int StartTime = 202, EndTime = 203, Interval = 204, Spacing = 205;
inline constexpr int FirstAlias = 401, LastAlias = 425;
inline constexpr int ProjectName = 501;
} // namespace SettingsBox

// A key typed into a box that the box does not take: the message to show after a beep.
std::optional<PromptCall> RefusedKey(int box, QChar typed);
// Enter moves on to the next control in the boxes that take only numbers or times.
bool EnterMovesOn(int box);

// What leaving a box finds wrong: the message, and the text the box is given instead, if any.
// The focus goes back to the box.
struct BoxRefusal {
    PromptCall message;
    std::optional<QString> replacement;
};
std::optional<BoxRefusal> CheckLeavingBox(int box, const QString& text, const SettingsForm& form);

// A time box's text as a time of day: "hh:mm:ss", with "24:00:00" for the midnight that ends
// a day. None for anything else.
std::optional<QTime> BoxTime(const QString& text);

// The question asked when a check box is left with time banding and sticky positioning both
// ticked; none otherwise. `caption` is the dialog's.
std::optional<PromptCall> StickyQuestion(const SettingsForm& form, const QString& caption);

// The panel-size list's entries: captions and the code each stands for.
struct PanelSize {
    const char* caption;
    int code;
};
extern const PanelSize kPanelSizes[8];
// The entry of the code the dialog opens with.
int PanelSizeEntry(int code);

// The three lists of the dialog. A pick shows the returned messages in order; `refused` sends
// the focus back to the list.
struct ComboPick {
    std::vector<PromptCall> messages;
    bool refused = false;
};
// The sort-field list: entry `index` of the card fields, then "As Entered" and the colour.
ComboPick PickSortField(SettingsForm& form, const SettingsFields& fields, int index,
                        const QString& languageAbbrev);
// The panel-size list.
ComboPick PickPanelSize(SettingsForm& form, int entry);
// The card display heading list: entry `index` (from 0) of the card fields, then "As Entered".
ComboPick PickHeadingField(SettingsForm& form, const SettingsFields& fields, int index);

// The sort list's captions and the columns they sort by, after the card fields.
QStringList SortCaptions(const SettingsFields& fields, const QString& languageAbbrev);
QStringList HeadingCaptions(const SettingsFields& fields);

} // namespace zel
