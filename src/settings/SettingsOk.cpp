/*
 * Decides whether the settings dialog may save. It runs as a coroutine that yields each message as
 * a PromptCall and resumes with the button pressed. Checks run in a fixed order: permissions and
 * re-analyse mode, the boxes again, time-banding slots, sort and date conflicts, labels without an
 * alias, then how many slots a panel can hold at the card height its heading needs. The first
 * failing check ends with a decision to stay, carrying the box or check box to focus if there is
 * one; passing all gives the slot spacing to save with.
 */
#include "SettingsOk.h"

#include "core/Rounding.h"
#include "settings/SettingsChecks.h"

namespace zel {

namespace {

constexpr int kBoardHeight = 31380; // board units a panel's slots may take
constexpr int kAskBelowSlots = 90;
constexpr int kMaxSlots = 100;
const QString kTimeBandingIssue = QStringLiteral("Time Banding Issue");
const QString kOwnQuery = QStringLiteral("You have opted for your own query (see Sort Order)\n");

int minutesOf(const QTime& t) {
    return t.hour() * 60 + t.minute();
}

// A time box or the spacing box that cannot be stored or reckoned with: the message, and the
// box to go back to. The boxes are checked as they are left only while time banding is on.
std::optional<std::pair<PromptCall, int>> unusableTimeBox(const SettingsForm& form) {
    const std::pair<int, const QString*> boxes[] = {{SettingsBox::StartTime, &form.startTime},
                                                    {SettingsBox::EndTime, &form.endTime},
                                                    {SettingsBox::Interval, &form.interval}};
    // All three times are checked whether or not time banding is on, and bandingSlots dereferences
    // their BoxTime results.
    for (const auto& [box, text] : boxes)
        if (!BoxTime(*text))
            return std::pair{PromptCall{QStringLiteral("Please supply the value in the format "
                                                       "13:59:59"),
                                        kTimeBandingIssue},
                             box};
    // The interval has already parsed above. minutesOf drops seconds, so "00:00:30" counts as zero
    // here, which keeps the division in RequiredSlots off a zero interval.
    if (minutesOf(*BoxTime(form.interval)) == 0)
        return std::pair{PromptCall{QStringLiteral("The Slot Interval must be at least one minute"),
                                    kTimeBandingIssue},
                         SettingsBox::Interval};
    bool whole = false;
    const int spacing = form.spacing.toInt(&whole);
    if (!whole || spacing < 0)
        return std::pair{PromptCall{QStringLiteral("The Slot Spacing must be a whole number"),
                                    kTimeBandingIssue},
                         SettingsBox::Spacing};
    return std::nullopt;
}

// The boxes' own checks again: a box may have been changed without being left, or the panel
// size lowered below the panels asked for; then the time boxes, which are checked as they
// are left only while time banding is on.
std::optional<std::pair<PromptCall, int>> refusedBox(const SettingsForm& form) {
    const std::pair<int, const QString*> boxes[] = {
        {SettingsBox::Panels, &form.panels},
        {SettingsBox::Slots, &form.slotCount},
        {SettingsBox::ProjectName, &form.organisation[0]}};
    // The first refused box wins, in the order panels, slots, project name; its message is shown
    // and its box gets the focus.
    for (const auto& [box, text] : boxes)
        if (const auto refusal = CheckLeavingBox(box, *text, form))
            return std::pair{refusal->message, box};
    return unusableTimeBox(form);
}

PromptCall readOnlyRefusal() {
    return {QStringLiteral("Your permissions are for Read Only\n"
                           "You can not amend these Settings\n"
                           "If this is incorrect please contact your administrator."),
            QStringLiteral("Save Settings Denied"), Prompter::Warning};
}

PromptCall reanalyseRefusal() {
    return {QStringLiteral("It is not permissable to Save Settings in Re Analyse mode"),
            QStringLiteral("Sorry No Save Settings during Flip mode")};
}

// Time banding's slots against the slots asked for: a question, a refusal, or nothing.
std::optional<PromptCall> bandingSlots(const SettingsForm& form, const QString& caption) {
    if (!form.timeBanding) return std::nullopt;
    const int required = RequiredSlots(*BoxTime(form.startTime), *BoxTime(form.endTime),
                                       *BoxTime(form.interval), form.spacing.toInt());
    // The question is asked only below 90 required slots, and above 100 the warning is shown
    // instead. For 09:00:00 to 17:00:00 every 00:30:00 with spacing 1, 17 slots are needed, so
    // "20" in the slots box asks.
    if (required != form.slotCount.toInt() && required < kAskBelowSlots)
        return PromptCall{QStringLiteral("You are using Time Banding \n"
                                         "so the number of slots required is: ") +
                              QString::number(required) +
                              QStringLiteral("\nShould I use the value (") + form.slotCount +
                              QStringLiteral(") you have supplied?"),
                          caption, Prompter::Question, Prompter::Yes | Prompter::No};
    if (required > kMaxSlots)
        return PromptCall{QStringLiteral("Your combination of Start, End, Interval and Spacing "
                                         "\nresults in a value (") +
                              QString::number(required) +
                              QStringLiteral(") greater than the allowable maximum (100)"),
                          kTimeBandingIssue, Prompter::Warning};
    return std::nullopt;
}

// The conflicts between the sort order, the dates and time banding.
std::optional<PromptCall> selectionConflict(const SettingsForm& form) {
    if (!form.useDate && form.timeBanding)
        return PromptCall{QStringLiteral("Warning there is a conflict!\n"
                                         "You have opted to use No Date with Time Banding.\n\n"
                                         "Please amend one or the other!"),
                          QStringLiteral("No Date when Sorting"), Prompter::Warning};
    if (form.customSort && form.sortWords.isEmpty())
        return PromptCall{kOwnQuery + QStringLiteral("but no fields have been selected, please "
                                                     "correct - uncheck or select!"),
                          QStringLiteral("No Selection Criteria"), Prompter::Warning};
    if (form.customSort && form.timeBanding)
        return PromptCall{kOwnQuery + QStringLiteral("but this conflicts with your choice for "
                                                     "Time Banding!"),
                          QStringLiteral("Own Query Conflict"), Prompter::Warning};
    return std::nullopt;
}

// The first alias row shown without an alias, 1 to 25; 0 for none.
int aliasRowWithoutAlias(const SettingsForm& form) {
    // Rows count from 1 so that 400 + row gives the alias box index, 401 to 425.
    for (int row = 1; row <= int(form.aliases.size()); ++row) {
        const AliasEntry& alias = form.aliases[size_t(row - 1)];
        if (alias.shown && alias.alias.isEmpty()) return row;
    }
    return 0;
}

PromptCall aliasRefusal(int row) {
    return {QStringLiteral("You have chosen to display a label but have\n"
                           "not made an entry for label number ") +
                QString::number(row),
            QStringLiteral("Alias Settings"), Prompter::Information};
}

PromptCall resizeQuestion(int fields) {
    return {QStringLiteral("You are using Block and ") + QString::number(fields) +
                QStringLiteral(" lines, do you want me to make the card bigger?"),
            QStringLiteral("Resize a card"), Prompter::Question, Prompter::Yes | Prompter::No};
}

PromptCall slotLimitRefusal(int slotSpacing) {
    return {QStringLiteral("Please review your slot requirement or your display heading "
                           "requirement,\n"
                           "due to your display selection the maximum number of slots you can "
                           "have is ") +
                QString::number(SlotLimit(slotSpacing)),
            QStringLiteral("Available Slots Error"), Prompter::Critical};
}

} // namespace

int SlotSpacingFor(int fields) {
    // Two fields or fewer share the smallest spacing; five or more share the largest.
    if (fields <= 2) return 310;
    if (fields == 3) return 520;
    if (fields == 4) return 695;
    return 780;
}

int SlotLimit(int slotSpacing) {
    // Integer division: 31380 / 310 gives 101 slots, / 520 gives 60, / 695 gives 45 and / 780
    // gives 40.
    return kBoardHeight / slotSpacing;
}

int HeadingFieldCount(const QString& cardDisp) {
    // A card face without ";" counts as no fields; otherwise a trailing ";" is dropped, so "1;3;"
    // and "1;3" both give 2.
    if (!cardDisp.contains(QLatin1Char(';'))) return 0;
    QStringList codes = cardDisp.split(QLatin1Char(';'));
    if (codes.last().isEmpty()) codes.removeLast();
    return int(codes.size());
}

int RequiredSlots(const QTime& start, const QTime& end, const QTime& interval, int spacing) {
    // An end at or before the start runs past midnight. 22:00 to 02:00 is -1200 + 1440 = 240
    // minutes. An end of "24:00:00", read as 00:00, after 09:00 gives 900, and equal times give
    // 1440.
    int span = minutesOf(end) - minutesOf(start);
    if (end <= start) span += 24 * 60;
    // The count takes both ends: 240 minutes at 30-minute intervals is 8 + 1 = 9 slots, times the
    // spacing, then passed through roundEven.
    return roundEven(spacing * (double(span) / minutesOf(interval) + 1.0));
}

// Every message is built outside this body: a temporary of a braced list or of a long
// expression cannot be kept across a co_await.
Conversation<PromptCall, SettingsOkDecision> CheckSettingsForSave(const SettingsForm& form,
                                                                  SettingsOkContext context) {
    SettingsOkDecision stay;
    // The first two refusals name no box to focus, so the decision keeps its defaults.
    if (context.strength.readOnly()) {
        co_await readOnlyRefusal();
        co_return stay;
    }
    if (context.reanalyseMode) {
        co_await reanalyseRefusal();
        co_return stay;
    }
    if (const auto refused = refusedBox(form)) {
        co_await refused->first;
        stay.focusBox = refused->second;
        co_return stay;
    }
    if (const auto banding = bandingSlots(form, context.caption)) {
        const int answer = co_await *banding;
        // A prompt with only an Ok button ends in stay; the Yes/No question continues only on Yes,
        // keeping the user's slot count.
        if (banding->buttons == Prompter::Ok || answer != Prompter::Yes) co_return stay;
    }
    if (const auto conflict = selectionConflict(form)) {
        co_await *conflict;
        co_return stay;
    }
    if (const int row = aliasRowWithoutAlias(form)) {
        co_await aliasRefusal(row);
        stay.focusCheck = 400 + row;
        co_return stay;
    }
    // The user's heading picks count if there are any; otherwise the card face as loaded counts.
    const int fields =
        HeadingFieldCount(form.headingCode.isEmpty() ? form.cardDisp : form.headingCode);
    int spacing = SlotSpacingFor(fields);
    if (context.blockTime && fields > 2) {
        const int answer = co_await resizeQuestion(fields);
        // Yes keeps the larger spacing the heading needs; No takes the block spacing instead.
        if (answer == Prompter::No) spacing = kBlockSlotSpacing;
    }
    // Four heading fields give spacing 695 and a limit of 45, so "50" in the slots box is refused.
    if (form.slotCount.toInt() > SlotLimit(spacing)) {
        co_await slotLimitRefusal(spacing);
        co_return stay;
    }
    co_return SettingsOkDecision{true, spacing, -1, -1};
}

} // namespace zel
