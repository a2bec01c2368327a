#pragma once

#include "core/AppContext.h"
#include "core/Prompter.h"
#include "board/BoardModel.h"
#include "board/PlacementWarnings.h"
#include "db/Connection.h"

#include <QLocale>
#include <vector>

namespace zel {

// What the cards of a refresh depend on, apart from the layout's panels (the memo lives in
// the layout, so a new layout starts without one): the data, the statement, and every
// setting, option and view value that the placement or the scene reads. Reminders, the
// refresh tooltip and the no-cards warning are left out: every refresh works them out anew.
struct RefreshInputs {
    Connection::ChangeMark data;
    QString statement;
    QLocale locale; // the default locale: dates and times in captions and tooltips
    QString period;
    QDate selectedDate;
    bool reanalyse = false;
    int hiddenIndex = 0;
    int panelCount = 0, maxPanels = 0, slotSpacing = 0, cardLeft = 0, cardWidth = 0;
    int firstDayOfWeek = 0, bandUnits = 0, bandCount = 0;
    bool timeBanding = false, useSticky = false;
    QString cardCompColour;
    QTime bandLength, dayStart, dayEnd;
    bool showDaysVertically = false, stickyWithinWeek = false, blockTime = false;
    bool countCards = false, smallFonts = false, boldFont = false;
    double zoom = 1.0;
    QString hoverFields;
    QStringList hoverFieldList;

    bool operator==(const RefreshInputs&) const = default;
};

RefreshInputs CurrentRefreshInputs(const AppContext& ctx, Connection& db, const QString& statement);

// What a card's reminder depends on.
struct ReminderFacts {
    qint64 startDay = 0; // Julian day of Zel_Start; 0 when it has none
    int startMs = 0;     // Start_Time in milliseconds of the day
    bool completed = false;
};

// The outcome of the last full refresh of a board.
struct RefreshMemo {
    RefreshInputs inputs;
    PlacementResult shown;                // what the surface was given
    std::vector<ReminderFacts> reminders; // one for each shown card
    std::vector<int> cardRefs;            // ViewState::CardRefs after the placement
    std::vector<PromptCall> placementWarnings;
    int fieldLength = 50;
    int cardCount = 0; // rows less "Dummy" ones
    bool noRows = false, overfull = false, needMoreSlots = false;
    bool replayable = true; // false: the placement asked the user something; never reused
};

ReminderFacts ReminderFactsOf(const CardRow& row);

// Places the rows as PlaceCards does, keeping back its warnings (the messages that want only
// an OK) in `warnings` for the refresh to give together; an unchanged board gives them again
// without placing anything. Returns false in `replayable` when the placement asked the user
// something, which goes to the user at once.
PlacementResult PlaceCardsRecorded(AppContext& ctx, const std::vector<CardRow>& rows,
                                   BoardLayout& layout, std::vector<PromptCall>& warnings,
                                   bool& replayable);

// Marks the shown cards that are due for a reminder now. Returns true when a card's mark
// changed; `anyDue` tells whether any card is due.
bool UpdateReminders(const AppContext& ctx, RefreshMemo& memo, bool& anyDue);

} // namespace zel
