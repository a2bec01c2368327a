#pragma once

#include "card/CardLoad.h"
#include "core/AppContext.h"
#include "core/Conversation.h"
#include "db/Recordset.h"
#include "store/CardImage.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <optional>
#include <vector>

namespace zel {

// What the card windows hold when the user presses "OK save me".
struct CardForm {
    QString zelRefText;                 // txtZelRef: empty for a new card or a copy
    QDate startDate, endDate;           // dtpStartDate, dtpEndDate
    QTime startTime, endTime;           // dtpStartTime, dtpEndTime
    QString panelText;                  // txtOwning_Panel
    bool completed = false, removed = false;
    bool completedAtOpen = false, removedAtOpen = false;
    long colour = 0;                    // picZelTop's back colour
    std::array<QString, 18> fields;     // txtZel3 .. txtZel20
    QString memo;                       // txtMemo
    // txtYcoord: Y_Coord as read at open (the card's own row, or the template's row for a
    // fast-create copy). A plain new card reads no row; its value is not used.
    QString yCoordAtOpen;
    // CardRowStamp of the card's row as the windows read it at open (existing cards only).
    // The save reads the row again and refuses to write when the stamps differ, so that a
    // change another user saved while this card was open is never silently overwritten.
    QString rowStampAtOpen;

    bool operator==(const CardForm&) const = default;
};

// What the card windows hold once they show an existing card as `v` read it (its colour,
// which the caller gives the windows, is left at 0): for programs that drive the save without
// the windows.
CardForm FormAsLoaded(const CardLoad& v);

// What the save asks of the open card windows.
enum class CardWindowsAction {
    Hide, // all four windows, shadows too (before a question)
    Show, // the shadows, the top and the base window again
    FocusStartTime,
    FocusClose,    // the "X" button
    ShowStartDate, // the form's start date, which the save changed
    ShowPanelText, // the form's panel text, which the save changed
    Close,         // unload all four; shows the hidden card button again
};

// One step of a save: what the card windows do first, then the message or question to show,
// if any. The button pressed goes back to the save (OK when there was nothing to show).
struct CardSaveStep {
    std::vector<CardWindowsAction> windows;
    std::optional<PromptCall> prompt;
};

enum class SaveOutcome { Saved, Stopped };

using CardSave = Conversation<CardSaveStep, SaveOutcome>;

// The whole save of btnDone: the past-date rule, re-analyse refusal, a card held by
// another user, the booking counts and their questions, the key checks, the deduced
// panel, the height, the write, then closing the windows and refreshing the board.
// A row changed by another user since the card was opened is reported, not overwritten.
// Updates `form` where the save changes it (the deduced panel and start date); keep it
// until the save is done.
CardSave SaveCard(AppContext& ctx, CardForm& form);

} // namespace zel
