/*
 * Makes copies of a card, either on a date schedule or across the following panels. Replicate is a
 * coroutine that awaits a prompt at each check. It refuses bad count or days text, computes the
 * copies' dates with ScheduleDates, asks about unusually large runs, and stops on dates before
 * today when the board forbids them, on horizontal misuse, and on years past 9999. It then places
 * each copy with copyPanel and, when time banding is on, asks about overlapping bookings copy by
 * copy. The kept copies become column rows through copyColumns and are written in one addCards
 * call, recorded as a single change.
 */
#include "card/Replicate.h"

#include "core/ReportError.h"
#include "core/WaitCursor.h"
#include "core/WinColour.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "store/CardStore.h"
#include "undo/CardChanges.h"

#include <algorithm>
#include <array>

namespace zel {

namespace {

// Passed to datePart with the board's first weekday when numbering weeks of the year, matching the
// week-1 rule PanelDate uses.
constexpr int kFirstFourDays = 2;
constexpr int kLastYear = 9999; // dates are written with four-digit years
const QString kNl = QStringLiteral("\n");
const QString kGoOn = QStringLiteral("Do you wish to Continue with Replicate?");

PromptCall countNotNumbers() {
    return {QStringLiteral("You must supply Numbers"), {}};
}

PromptCall countTooBig() {
    return {QStringLiteral("Sorry a Maximum of 999 Replications is allowed"),
            QStringLiteral("Replicate - Occasions too big")};
}

PromptCall countTooSmall() {
    return {QStringLiteral("There is nothing to replicate: please supply a number from 1 to 999"),
            QStringLiteral("Replicate - Occasions too small")};
}

PromptCall daysNotNumeric() {
    return {QStringLiteral("This must be a numeric value please amend and try again"),
            QStringLiteral("Numeric input required"), Prompter::Warning};
}

PromptCall daysTooFew() {
    return {QStringLiteral("The number of days between copies must be 1 or more, please amend "
                           "and try again"),
            QStringLiteral("Numeric input required"), Prompter::Warning};
}

PromptCall largeFrequency(const QString& days) {
    return {days + QStringLiteral(" is a large frequency.") + kNl + kGoOn,
            QStringLiteral("Replicate - Large Frequency"), Prompter::NoIcon,
            Prompter::Yes | Prompter::No};
}

PromptCall pastDate() {
    return {QStringLiteral("You are trying to add a job prior to todays date") + kNl +
                QStringLiteral("You have set your options not to allow this"),
            QStringLiteral("OOOOOpppps")};
}

PromptCall largeNumber(const QString& count, const QString& why) {
    return {count + why + kNl + kGoOn, QStringLiteral("Replicate - Large Number"), Prompter::NoIcon,
            Prompter::Yes | Prompter::No};
}

PromptCall horizontalWithDates() {
    return {QStringLiteral("Please review your request, you can only go Horizontal on a regular "
                           "copy!"),
            QStringLiteral("Dates with Horizontal selected!"), Prompter::Critical};
}

PromptCall moreCardsThanPanels() {
    return {QStringLiteral("Please review your request, you are trying to add more cards "
                           "Horizontally than you have panels!"),
            QStringLiteral("More cards than panels!"), Prompter::Critical};
}

PromptCall pastLastYear() {
    return {QStringLiteral("These copies would run past the year 9999, please amend and try "
                           "again"),
            QStringLiteral("Replicate - Dates too late"), Prompter::Warning};
}

PromptCall bookingQuestion(int count, int panel, bool earlier) {
    return {QStringLiteral("You already have ") + QString::number(count) +
                (count == 1 ? QStringLiteral(" booking ") : QStringLiteral(" bookings ")) +
                (earlier ? QStringLiteral("covered by this Start Time/End Time ")
                         : QStringLiteral("covered by this End Time ")) +
                QStringLiteral("for panel ") + QString::number(panel) + kNl +
                QStringLiteral("Click Yes to add this card anyway, or No to change this card"),
            earlier ? QStringLiteral("Replicate - Earlier Bookings with later finishes")
                    : QStringLiteral("Replicate - Later Bookings where start is before this end "
                                     "time"),
            Prompter::NoIcon, Prompter::Yes | Prompter::No};
}

PromptCall noneAdded() {
    return {QStringLiteral("No ZelCards were added: the copies could not all be written, so "
                           "none of them were kept"),
            QStringLiteral("Replicate ZelCards"), Prompter::Warning};
}

// Both arrays are indexed by the RepeatBy value, so their entries follow that enum's order.
// Example: Weekly with 3 gives "ZelCards added for 3 Weeks".
PromptCall added(RepeatBy by, int number) {
    static const std::array<const char*, kRepeatOptions> units = {
        " Day",      " Occasion", " Week",    " Fortnight",
        " Occasion", " Month",    " Weekday", " Week ahead"};
    QString unit = QLatin1String(units[size_t(by)]);
    // "Week ahead" is pluralised in the middle, so it cannot take the plain trailing "s".
    if (number > 1) unit = by == RepeatBy::WeeksAhead ? QStringLiteral(" Weeks ahead") : unit + 's';
    return {QStringLiteral("ZelCards added for ") + QString::number(number) + unit, {}};
}

// Whatever stops the count box's text from being a number of copies.
std::optional<PromptCall> countRefusal(RepeatBy by, const QString& text) {
    // Only ASCII digits pass, and an empty box is refused as not a number.
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!digits) return countNotNumbers();
    // More than three digits is too big, so "1000" is refused while "007" passes as 7.
    if (auto tooLong = CountLengthRefusal(text)) return tooLong;
    // Weeks ahead may be none: the copy then falls on the card's own date.
    if (text.toInt() < 1 && by != RepeatBy::WeeksAhead) return countTooSmall();
    return std::nullopt;
}

// The panel of copy `k` on `date`: the panel of its date where the panels stand for dates,
// else the next panels across, else the card's own.
int copyPanel(const AppContext& ctx, int cardPanel, const QDate& date, int k, bool horizontal) {
    const QString& period = ctx.view.Period;
    const int firstDay = ctx.board.FirstDayOfWeek;
    if (ctx.options.DeduceDate && (period == QLatin1String("w") || period == QLatin1String("m") ||
                                   period == QLatin1String("y"))) {
        int panel = date.month();
        if (period == QLatin1String("w"))
            panel = datePart(u"w", date, firstDay);
        else if (period == QLatin1String("m"))
            panel = date.day();
        else if (ctx.board.MaxPanels > 50)
            panel = datePart(u"ww", date, firstDay, kFirstFourDays);
        // Ignoring panel 1 shifts every dated panel up by one, so the 1st of the month goes to
        // panel 2.
        return ctx.options.IgnorePanelOne ? panel + 1 : panel;
    }
    // Horizontal copies fill the panels after the card's: a card on panel 3 puts copies 0, 1 and 2
    // on panels 4, 5 and 6.
    return horizontal ? cardPanel + k + 1 : cardPanel;
}

struct Copy {
    QDate date;
    int panel = 0;
};

// One row per copy, a new card created today. Its start and end dates are both the copy's date;
// its times and fields come from the form.
CardColumns copyColumns(const AppContext& ctx, const CardForm& card, const Copy& copy,
                        long colour) {
    const QDate today = ctx.clock.today();
    const QString& login = ctx.session.LoginId;
    // An empty Y position at open is stored as NULL rather than an empty string.
    auto textOrNull = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    CardColumns c = {
        {QStringLiteral("Owning_Panel"), copy.panel},
        {QStringLiteral("Created_date"), today},
        {QStringLiteral("Card_Date"), today},
        {QStringLiteral("X_Coord"), 0},
        {QStringLiteral("Y_Coord"), textOrNull(card.yCoordAtOpen)},
        {QStringLiteral("User_Id"), login},
        {QStringLiteral("Completed"), card.completed},
        {QStringLiteral("Removed"), card.removed},
        {QStringLiteral("Colour"), qlonglong(colour)},
        {QStringLiteral("Zel_Start"), copy.date},
        {QStringLiteral("Zel_End"), copy.date},
        {QStringLiteral("Start_Time"), card.startTime},
        {QStringLiteral("End_Time"), card.endTime},
    };
    if (card.completed) c.emplace_back(QStringLiteral("Completed_Date"), today);
    // A removed card's copies are stamped as removed today by the logged-in user, with a fixed
    // reason.
    if (card.removed) {
        c.emplace_back(QStringLiteral("Removed_Date"), today);
        c.emplace_back(QStringLiteral("Removed_by"), login);
        c.emplace_back(QStringLiteral("Removed_Reason"), QStringLiteral("Via replicate"));
    }
    // Form field i goes to column Zel(i+3), so fields[0] is Zel3. Empty fields and an empty memo
    // are left out of the row.
    for (size_t i = 0; i < card.fields.size(); ++i)
        if (!card.fields[i].isEmpty())
            c.emplace_back(QStringLiteral("Zel%1").arg(i + 3), card.fields[i]);
    if (!card.memo.isEmpty()) c.emplace_back(QStringLiteral("Zel_memo"), card.memo);
    return c;
}

// The copies of this run before `upTo` that the earlier-bookings count would meet, were they
// written already: the same day and panel, and the card's times overlap its own start.
int earlierCopies(const CardForm& card, const std::vector<Copy>& copies, size_t upTo) {
    // Removed cards, and cards whose end time is not after their start, add no count here.
    if (card.removed || !(card.endTime > card.startTime)) return 0;
    const Copy& at = copies[upTo];
    // These copies are not in the store yet, so the store's own count cannot see them.
    return int(std::count_if(copies.begin(), copies.begin() + qsizetype(upTo), [&](const Copy& c) {
        return c.date == at.date && c.panel == at.panel;
    }));
}

} // namespace

// Days between copies. Monthly has none because months differ in length, and ScheduleDates steps
// it by months instead.
int IntervalDays(const Schedule& s) {
    switch (s.by) {
    case RepeatBy::Copy:
    case RepeatBy::Monthly:
        return 0;
    case RepeatBy::EveryNDays:
        return s.everyDays;
    case RepeatBy::Weekly:
        return 7;
    case RepeatBy::Fortnightly:
        return 14;
    case RepeatBy::EveryWeeks:
        return 7 * s.everyWeeks;
    case RepeatBy::Weekdays:
        return 1;
    case RepeatBy::WeeksAhead:
        // Weeks ahead is a single jump: a count of 6 gives 42 days after the card's own start
        // date.
        return 7 * s.count;
    }
    return 0;
}

int CopyCount(const Schedule& s) {
    // Weeks ahead always gives one copy whatever the count; a negative count gives none.
    return s.by == RepeatBy::WeeksAhead ? 1 : std::max(s.count, 0);
}

std::vector<QDate> ScheduleDates(const Schedule& s) {
    const int interval = IntervalDays(s);
    std::vector<QDate> dates;
    qint64 skip = 0; // Weekdays: days on from the start, past the weekends met so far
    for (int k = 0; k < CopyCount(s); ++k) {
        switch (s.by) {
        case RepeatBy::Monthly:
            // Each from the start, so that 31 January gives the last day of every month.
            dates.push_back(s.start.addMonths(k));
            break;
        // Weekends are skipped by moving the running offset past them. A Friday start gives
        // Friday, then Monday (offset 3), then Tuesday. A Sunday start begins on Monday.
        case RepeatBy::Weekdays: {
            const int weekday = s.start.addDays(skip).dayOfWeek();
            if (weekday == Qt::Sunday)
                skip += 1;
            else if (weekday == Qt::Saturday)
                skip += 2;
            dates.push_back(s.start.addDays(skip++));
            break;
        }
        case RepeatBy::WeeksAhead:
            // Counted from the card's start date, not from the picker's start.
            dates.push_back(s.cardStart.addDays(interval));
            break;
        default:
            dates.push_back(s.start.addDays(qint64(k) * interval));
        }
    }
    return dates;
}

int EveryWeeksFor(const QString& projectPath) {
    // Replicate uses this for the interval and OptionCaption for the text, so the caption always
    // matches the schedule.
    return projectPath.endsWith(QLatin1String("planner.mdb"), Qt::CaseInsensitive) ? 6 : 4;
}

QString OptionCaption(RepeatBy by, const QString& projectPath) {
    static const std::array<const char*, kRepeatOptions> captions = {
        "Copy",
        "For every 'n' Days",
        "Weekly for a number of Weeks",
        "Fortnightly for a number of Weeks",
        nullptr,
        "Monthly for a number of Months",
        "Daily Monday to Friday Only",
        "Once, Card Date plus a no. of Weeks"};
    // The EveryWeeks entry in the table is null; it is always built here, so that entry is never
    // read.
    if (by == RepeatBy::EveryWeeks)
        return QStringLiteral("Every %1 Weeks for a no. of Weeks").arg(EveryWeeksFor(projectPath));
    return QLatin1String(captions[size_t(by)]);
}

QString CountCaption(RepeatBy by) {
    static const std::array<const char*, kRepeatOptions> captions = {
        "Copy n times", "No of Days",   "No of Weeks",     "No of Weeks",
        "No of Weeks",  "No of Months", "Days Mon to Fri", "Weeks ahead"};
    return QLatin1String(captions[size_t(by)]);
}

std::optional<QString> CountTextFor(RepeatBy by) {
    // Preset counts for two options; every other option gets no preset.
    if (by == RepeatBy::Copy) return QStringLiteral("1");
    if (by == RepeatBy::WeeksAhead) return QStringLiteral("6");
    return std::nullopt;
}

std::optional<PromptCall> CountKeyRefusal(QChar key) {
    // Keys that do not print, such as backspace, pass, so editing the box is never refused.
    if (!key.isPrint() || (key >= QLatin1Char('0') && key <= QLatin1Char('9'))) return std::nullopt;
    return countNotNumbers();
}

std::optional<PromptCall> CountLengthRefusal(const QString& text) {
    if (text.size() > 3) return countTooBig();
    return std::nullopt;
}

Replication Replicate(AppContext& ctx, const CardForm& card, ReplicateRequest request) {
    const RepeatBy by = request.by;
    // Every refusal shows its prompt and ends with an empty outcome, so nothing is written.
    if (const std::optional<PromptCall> refusal = countRefusal(by, request.countText)) {
        co_await *refusal;
        co_return ReplicateOutcome{};
    }
    Schedule schedule;
    schedule.by = by;
    schedule.start = request.start;
    schedule.count = request.countText.toInt();
    schedule.everyWeeks = EveryWeeksFor(ctx.session.ProjectPath);
    schedule.cardStart = card.startDate;
    if (by == RepeatBy::EveryNDays) {
        bool whole = false;
        const int days = request.daysText.trimmed().toInt(&whole);
        if (!whole || days < 1) {
            // A number below 1 and a non-number get different messages. The FixDays outcome sends
            // the caller back to the days box.
            co_await (whole ? daysTooFew() : daysNotNumeric());
            co_return ReplicateOutcome{ReplicateEnd::FixDays, 0, std::nullopt};
        }
        // The confirmation quotes the days box as typed.
        if (days >= 366 && co_await largeFrequency(request.daysText) != Prompter::Yes)
            co_return ReplicateOutcome{};
        schedule.everyDays = days;
    }

    const std::vector<QDate> dates = ScheduleDates(schedule);
    // The first copy's date, not the picker's: a copy weeks ahead of the card's own date may
    // fall before today whatever the picker shows.
    if (!ctx.board.Allow_Retro && !dates.empty() &&
        *std::min_element(dates.begin(), dates.end()) < ctx.clock.today()) {
        co_await pastDate();
        co_return ReplicateOutcome{};
    }

    // Weeks ahead may reach here with a count of 0: its interval is then 0, so the copy falls on
    // the card's own date.
    const int count = schedule.count;
    const QString countText = QString::number(count);
    // The large-number warnings apply only to every-n-days over 365 copies and weekly over 52
    // copies.
    const bool tooMany =
        (by == RepeatBy::EveryNDays && count > 365) || (by == RepeatBy::Weekly && count > 52);
    if (tooMany &&
        co_await largeNumber(countText, QStringLiteral(" is a large number of replications.")) !=
            Prompter::Yes)
        co_return ReplicateOutcome{};
    // The slot warning concerns only copies stacked on one panel, so horizontal copies skip it.
    if (by == RepeatBy::Copy && !request.horizontal && count > ctx.board.SlotCount &&
        co_await largeNumber(countText,
                             QStringLiteral(" is greater than the number of slots in a panel.")) !=
            Prompter::Yes)
        co_return ReplicateOutcome{};

    const int cardPanel = card.panelText.trimmed().toInt();
    if (request.horizontal && by != RepeatBy::Copy) {
        co_await horizontalWithDates();
        co_return ReplicateOutcome{};
    }
    // Example: with 10 panels and the card on panel 7, copies may use panels 8 to 10, so 4 copies
    // are refused and 3 are allowed.
    if (request.horizontal && int(dates.size()) > ctx.board.PanelCount - cardPanel) {
        co_await moreCardsThanPanels();
        co_return ReplicateOutcome{};
    }
    // Dates are written with four-digit years, so a run reaching beyond 9999 is refused before any
    // copy is placed.
    if (std::any_of(dates.begin(), dates.end(),
                    [](const QDate& d) { return d.year() > kLastYear; })) {
        co_await pastLastYear();
        co_return ReplicateOutcome{};
    }

    std::vector<Copy> copies;
    for (size_t k = 0; k < dates.size(); ++k)
        copies.push_back(
            {dates[k], copyPanel(ctx, cardPanel, dates[k], int(k), request.horizontal)});

    // Each copy is counted on the panel it goes to, together with the copies before it. A No
    // keeps the copies before the one asked about.
    size_t keep = copies.size();
    if (ctx.board.Time_banding && request.warnOfConflicts) {
        CardStore store(EnsureConnectionOpen(ctx));
        const int units = ctx.board.Time_banding_units;
        // The loop stops at the first No, because keep then no longer equals the copy count.
        for (size_t k = 0; k < copies.size() && keep == copies.size(); ++k) {
            const BookingSpan span{copies[k].date, copies[k].date,  card.startTime,
                                   card.endTime,   copies[k].panel, std::nullopt};
            // A prompt is shown only when the count reaches the board's banding units. With 2
            // units, a single earlier booking passes silently.
            const int earlier = store.earlierBookings(span, EarlierStart::AtOrBefore) +
                                earlierCopies(card, copies, k);
            if (earlier > 0 && earlier >= units &&
                co_await bookingQuestion(earlier, copies[k].panel, true) != Prompter::Yes) {
                // A No to the earlier question skips the later-bookings question for this copy.
                keep = k;
                break;
            }
            const int later = store.laterBookings(span);
            if (later > 0 && later >= units &&
                co_await bookingQuestion(later, copies[k].panel, false) != Prompter::Yes)
                keep = k;
        }
    }
    // A No on the first copy means nothing is written at all.
    if (keep == 0) co_return ReplicateOutcome{};

    // Completed copies show as completed cards do, and so does the card itself from now on.
    std::optional<long> cardColour;
    // The completed colour is parsed with the card's own colour as the fallback. The result is
    // also returned so the caller can recolour the card.
    if (card.completed)
        cardColour = WinColour::parse(ctx.board.CardCompColour, WinColour(card.colour)).value();
    std::vector<CardColumns> rows;
    for (size_t k = 0; k < keep; ++k)
        rows.push_back(copyColumns(ctx, card, copies[k], cardColour.value_or(card.colour)));

    std::optional<DbError> failure;
    try {
        // Held only while the copies are written and recorded.
        const WaitCursor wait;
        std::vector<CardChange> made;
        // All kept rows go in one addCards call, and each copy written becomes one undo entry with
        // no earlier image.
        for (const CardImage& copy : CardStore(EnsureConnectionOpen(ctx)).addCards(rows))
            made.push_back({copy.ref, std::nullopt, copy});
        RecordCardChanges(ctx,
                          QStringLiteral("Replicate ZelCard #") + card.zelRefText.trimmed() +
                              QStringLiteral(" (") + QString::number(made.size()) +
                              QStringLiteral(" copies)"),
                          std::move(made));
    } catch (const DbError& e) {
        failure = e;
    }
    // The error is reported first, then the user is told no cards were added.
    if (failure) {
        ReportError(ctx, *failure, QStringLiteral("Replicate ZelCards"));
        co_await noneAdded();
        co_return ReplicateOutcome{};
    }

    // A copy may show on the board whatever its date: the view may span it.
    ctx.card.RefreshOnExit = true;
    // Weeks ahead reports the number of weeks asked for; the other options report the number of
    // copies written.
    co_await added(by, by == RepeatBy::WeeksAhead ? count : int(keep));
    co_return ReplicateOutcome{ReplicateEnd::Written, int(keep), cardColour};
}

} // namespace zel
