#pragma once

#include "card/CardSave.h"
#include "core/AppContext.h"
#include "core/Conversation.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace zel {

// The schedules of the replicate window, in the order of its option buttons.
enum class RepeatBy {
    Copy,        // all on the start date
    EveryNDays,  // every n days
    Weekly,      // every 7 days
    Fortnightly, // every 14 days
    EveryWeeks,  // every 4 weeks (6 in planner projects)
    Monthly,     // the same day of each month, or the month's last day
    Weekdays,    // consecutive days, Monday to Friday
    WeeksAhead,  // one copy a number of weeks after the card's own start date
};
inline constexpr int kRepeatOptions = 8;

// One schedule: what its dates are worked out from.
struct Schedule {
    RepeatBy by = RepeatBy::Copy;
    QDate start;       // the first date of the schedule
    int count = 1;     // copies; for WeeksAhead the weeks ahead
    int everyDays = 1; // the n of EveryNDays
    int everyWeeks = 4;
    QDate cardStart; // WeeksAhead counts from the card's own start date
};

// Days between copies: 0 for Copy and Monthly, whose dates are not days apart, 1 for Weekdays.
int IntervalDays(const Schedule& s);
// How many copies the schedule makes: one for WeeksAhead, `count` for the others.
int CopyCount(const Schedule& s);
// The date of each copy, in order.
std::vector<QDate> ScheduleDates(const Schedule& s);

// "Every 4 Weeks" is every 6 weeks in planner projects (file names ending "planner.mdb").
int EveryWeeksFor(const QString& projectPath);
QString OptionCaption(RepeatBy by, const QString& projectPath);
// The caption above the number box when the option is chosen.
QString CountCaption(RepeatBy by);
// The text the number box takes when the option is chosen, if it changes.
std::optional<QString> CountTextFor(RepeatBy by);

// A key typed into the number box is refused unless it is a digit or not printable.
std::optional<PromptCall> CountKeyRefusal(QChar key);
// Leaving the number box: at most three digits.
std::optional<PromptCall> CountLengthRefusal(const QString& text);

// What the replicate window holds when the user presses OK.
struct ReplicateRequest {
    RepeatBy by = RepeatBy::Copy;
    QString daysText = QStringLiteral("1");  // txtDays
    QString countText = QStringLiteral("1"); // txtOccs
    QDate start;                             // DTPickerRep
    bool warnOfConflicts = false;            // chkRep
    bool horizontal = false;                 // chkRep2
};

enum class ReplicateEnd {
    Refused, // a check or a No stopped it with nothing written; the window stays open
    FixDays, // txtDays is not a whole number of days: select it and put the focus there
    Written, // copies were added; the window closes
};

struct ReplicateOutcome {
    ReplicateEnd end = ReplicateEnd::Refused;
    int written = 0;
    // The colour the card windows take: completed copies are written in the completed-card
    // colour, and so is the card.
    std::optional<long> cardColour;
};

using Replication = Conversation<PromptCall, ReplicateOutcome>;

// The OK of the replicate window for the open card `card`: the checks and their questions,
// the dates and panels of the copies, the booking counts of each copy when asked for, then
// all the copies written at once, or none when a write fails, and the count added. A No to a
// booking question adds the copies before that one. Sets RefreshOnExit when copies were added.
Replication Replicate(AppContext& ctx, const CardForm& card, ReplicateRequest request);

} // namespace zel
