#pragma once

#include "core/Conversation.h"
#include "core/Rights.h"
#include "settings/SettingsForm.h"

#include <QTime>
#include <optional>

namespace zel {

// The slot spacing a card face of `fields` lines needs, in board units: 310 up to two lines,
// then 520, 695 and 780.
int SlotSpacingFor(int fields);
// The slot spacing a user may choose instead, with Block Time, for a face of three lines or more.
inline constexpr int kBlockSlotSpacing = 420;
// The most slots a board of this slot spacing holds.
int SlotLimit(int slotSpacing);
// The fields a card display heading names: the codes of a list ("3;7;26;"), 0 for a heading
// that is not a list.
int HeadingFieldCount(const QString& cardDisp);
// Slots needed for time bands from `start` to `end` (past midnight when `end` is not later)
// every `interval`, `spacing` slots each; the seconds play no part.
int RequiredSlots(const QTime& start, const QTime& end, const QTime& interval, int spacing);

// Who presses OK, and with which options.
struct SettingsOkContext {
    Rights strength;
    bool reanalyseMode = false;
    bool blockTime = false;
    QString caption; // the dialog's
};

// What OK comes to: save with this slot spacing, or stay with the focus on a control.
struct SettingsOkDecision {
    bool save = false;
    int slotSpacing = 0;
    int focusBox = -1;   // a text box by index, or -1
    int focusCheck = -1; // a check box by index, or -1
};

// The checks of OK in their order, each refusal a message and each question answered by the
// caller; on a pass, the slot spacing to store.
Conversation<PromptCall, SettingsOkDecision> CheckSettingsForSave(const SettingsForm& form,
                                                                  SettingsOkContext context);

} // namespace zel
