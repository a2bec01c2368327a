#pragma once

#include "board/BoardModel.h"
#include "board/BoardQuery.h"
#include "board/Placement.h"
#include "core/Prompter.h"
#include "db/Connection.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace zel {

// What the cards of a refresh depend on besides the project's data and the layout's panels
// (the memo lives in the layout, so a new layout starts without one): the statement and the
// fields its rows are read with, and the placement's input. Each is what its step takes, so
// nothing else can change the cards. Reminders, the refresh tooltip and the no-cards warning
// are left out: every refresh works them out anew.
struct RefreshKey {
    QString statement;
    CardFields fields;
    PlacementInput placement;

    bool operator==(const RefreshKey&) const = default;
};

// What a card's reminder depends on.
struct ReminderFacts {
    qint64 startDay = 0; // Julian day of Zel_Start; 0 when it has none
    int startMs = 0;     // Start_Time in milliseconds of the day
    bool completed = false;
};

ReminderFacts ReminderFactsOf(const CardRow& row);

// When reminders are given, and the time to judge them by.
struct ReminderRule {
    bool on = false;   // dated boards with "Remind Me"
    qint64 leadMs = 0; // the refresh interval: due from this long before the start
    QDateTime now;
};

// Due from the lead before the card's start until two minutes after it, on its start day,
// unless it is completed. Compared as times of day.
bool ReminderDue(const ReminderRule& rule, const ReminderFacts& card);

// The outcome of the last full refresh of a board.
struct RefreshMemo {
    RefreshKey key;
    // The project as the cards were read, or as it was last found to hold the same cards;
    // and the journal's latest write then, none when the file has no complete journal.
    Connection::ChangeMark data;
    std::optional<qint64> journalMark;
    // The placement's outcome, warnings and all. Its cards move to `shown` when every one is
    // shown, as they are but for an overfull board: a day's cards are not copied.
    PlacementResult placed;
    PlacementResult shown;                // what the surface was given
    std::vector<ReminderFacts> reminders; // one for each shown card
    int fieldLength = 50;
    bool noRows = false, overfull = false;

    // Every card the placement made.
    const std::vector<PlacedCard>& placedCards() const {
        return overfull ? placed.cards : shown.cards;
    }
};

// Marks the shown cards that are due for a reminder by `rule`. Returns true when a card's
// mark changed; `anyDue` tells whether any card is due.
bool UpdateReminders(const ReminderRule& rule, RefreshMemo& memo, bool& anyDue);

} // namespace zel
