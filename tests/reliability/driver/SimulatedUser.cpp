/*
 * Drives one simulated user of a shared project through the program's own board, card, replicate,
 * find-and-replace and panel code, choosing each action from a seeded random stream. start loads
 * the board. Each step call then does one action, or reloads instead when the load failed or the
 * controller asked for it. Each action logs an op line before it runs, and an ack only when its
 * outcome reports the write done, with the system clock read around the write. Every message the
 * unattended prompter collected is then drained and logged as a refusal, an ordinary note or an
 * error.
 */
#include "SimulatedUser.h"

#include "board/BoardLayout.h"
#include "board/DragDrop.h"
#include "board/RefreshBoard.h"
#include "bulk/FindReplace.h"
#include "card/CardLoad.h"
#include "card/CardSave.h"
#include "card/PanelDate.h"
#include "card/Replicate.h"
#include "core/Conversation.h"
#include "core/ReportError.h"
#include "core/UnattendedPrompter.h"
#include "db/DbError.h"
#include "panels/PanelCommands.h"
#include "session/BoardLoad.h"
#include "store/BoardSettingsLoad.h"
#include "store/CardStore.h"

#include <QRegularExpression>
#include <QThread>
#include <algorithm>

using namespace zel;

// A card opened for editing: its reference and the form as loaded, ready to be changed and saved.
struct CardOpen {
    CardForm form;
    int ref = 0;
};

namespace {

// Messages a user of a shared project is told when another user got there first or holds
// what they need: the documented refusals.
const QRegularExpression kRefusal(QStringLiteral(
    "has been changed by another user|^Cant lock the record|has this ZelCard|"
    "locked by another user|^No ZelCards were added: the copies could not all be written"));
// The questions and notes of a normal run on a busy board. Anything else is an error.
const QRegularExpression kOrdinary(QStringLiteral(
    "^\\d+ ZelCards are about to be changed|^\\d+ ZelCards have been replaced|"
    "No ZelCards found|^ZelCards added for \\d+ Days?$|^You already have \\d+ booking|"
    "^You need to increase your slot spacing|^You need to increase the number of slots|"
    "^You have too many cards in one of the panels|^The display for .* requires at least|"
    "too many panels for your choice of panel width|can not be the same|"
    "panel is out of Range|DATE will NOT be DEDUCED|outside the scope of your panel|"
    "^There are insufficient slots for time banding"));

} // namespace

// The clock starts at nine on the options' day, and the seed makes the action sequence repeatable.
// A reload request from the controller only sets a flag; the next step acts on it.
SimulatedUser::SimulatedUser(const Options& options, soak::LogWriter& log)
    : o_(options), log_(log), clock_(QDateTime(options.today, QTime(9, 0))),
      ctx_(prompts_, settings_, clock_), random_(options.seed) {
    ctx_.session.ProjectPath = o_.project;
    ctx_.session.LoginId = o_.login;
    ctx_.session.Strength = Rights::fullUser();
    ctx_.view.SelectedDate = o_.today;
    QObject::connect(&ctx_.controller, &BoardController::reloadRequested,
                     [this] { reloadAsked_ = true; });
}

// Returns whether the first load succeeded; step retries a failed one.
bool SimulatedUser::start() {
    loaded_ = reload();
    logMessages(QStringLiteral("load"));
    return loaded_;
}

bool SimulatedUser::reload() {
    // Cleared before loading, so a request raised while the board loads stays set for the next
    // step.
    reloadAsked_ = false;
    std::optional<DailyBackupJob> backup;
    return LoadBoard(
        ctx_,
        [this] {
            // The board as a window of 1920 by 1040 pixels builds it.
            surface_.board = BuildBoardLayout(ctx_);
            ArrangeBoard(ctx_.board, ctx_.options, surface_.board, 28800, 28500, 15600);
            ForgetLastRefresh(surface_);
        },
        backup);
}

void SimulatedUser::step() {
    // Counted even when the step only reloads.
    ++actions_;
    // A board that failed to load is closed; the user opens it again before anything else.
    if (reloadAsked_ || !loaded_) {
        loaded_ = reload();
        logMessages(QStringLiteral("load"));
        return;
    }
    // Out of 100, the actions are: 20 timer refreshes, 20 saves, 15 saves after a pause, 10
    // same-day drops, 10 drops on another day, 7 replicates, 7 replaces, 4 panel inserts and 7
    // panel moves.
    const int roll = std::uniform_int_distribution<int>(1, 100)(random_);
    if (roll <= 20)
        refresh(true);
    else if (roll <= 40)
        saveCard(false);
    else if (roll <= 55)
        saveCard(true);
    else if (roll <= 65)
        dropCard(false);
    else if (roll <= 75)
        dropCard(true);
    else if (roll <= 82)
        replicate();
    else if (roll <= 89)
        replace();
    else if (roll <= 93)
        panelCommand(true);
    else
        panelCommand(false);
}

// Gives the login and a count from 1 for this user, such as login-3. Each written value is
// therefore distinct within a user and, when logins differ, across users, so the checker can trace
// values back to acks.
QString SimulatedUser::token() {
    return o_.login + QLatin1Char('-') + QString::number(++tokens_);
}

bool SimulatedUser::logMessages(const QString& kind) {
    bool error = false;
    // std::exchange empties the prompter's list as it is read, so each message is logged once. A
    // message matching both patterns is a refusal; one matching neither is an error and makes the
    // result true.
    for (const UnattendedPrompter::Shown& shown : std::exchange(prompts_.shown, {})) {
        const QString& text = shown.text;
        if (kRefusal.match(text).hasMatch()) {
            log_.refused(kind, text);
        } else if (kOrdinary.match(text).hasMatch()) {
            log_.note(kind, text);
        } else {
            log_.error(kind, text);
            error = true;
        }
    }
    return error;
}

void SimulatedUser::refresh(bool byTimer) {
    log_.op(QStringLiteral("refresh"));
    showBoard(byTimer);
}

void SimulatedUser::showBoard(bool byTimer) {
    // Set only for this refresh; left on, the refreshes made by pickCard would also run as timer
    // refreshes.
    ctx_.view.RefreshByTimer = byTimer;
    RefreshBoard(ctx_, surface_);
    ctx_.view.RefreshByTimer = false;
    logMessages(QStringLiteral("refresh"));
}

int SimulatedUser::pickCard() {
    // Moves the view to a day from two before to three after today, refreshes, and picks a card of
    // the last shown entry. It returns 0 when there is nothing to pick, and callers treat 0 as no
    // card.
    ctx_.view.SelectedDate = o_.today.addDays(std::uniform_int_distribution<int>(-2, 3)(random_));
    showBoard(false);
    if (surface_.shown.empty() || surface_.shown.back().cards.empty()) return 0;
    const auto& cards = surface_.shown.back().cards;
    return cards[std::uniform_int_distribution<size_t>(0, cards.size() - 1)(random_)].index;
}

bool SimulatedUser::openCard(int index, CardOpen& out) {
    ctx_.card.BoardIndex = index;
    ctx_.card.CardRef = ctx_.view.CardRefs[size_t(index)];
    ctx_.card.TemplateRef = 0;
    out.ref = ctx_.card.CardRef;
    try {
        auto row = CardStore(EnsureConnectionOpen(ctx_)).row(out.ref);
        if (row->eof()) return false; // deleted since the board showed it
        // Colour is read from the row directly and placed over the form that FormAsLoaded builds.
        const long colour = long(row->value(QStringLiteral("Colour")).toLongLong());
        CardLoad v;
        LoadCardValues(ctx_, v);
        out.form = FormAsLoaded(v);
        out.form.colour = colour;
        return true;
    } catch (const DbError& e) {
        ReportCardLoadError(ctx_, e);
        return false;
    }
}

void SimulatedUser::closeCard() {
    // The card context is emptied whether or not the release succeeds.
    try {
        ReleaseOpenCard(ctx_);
    } catch (const DbError&) {
        // The mark is cleared at the next open; a busy file is no error of the close.
    }
    ctx_.card = {};
}

void SimulatedUser::saveCard(bool pause) {
    const QString kind = pause ? QStringLiteral("save-late") : QStringLiteral("save");
    log_.op(kind);
    const int index = pickCard();
    CardOpen card;
    if (index == 0 || !openCard(index, card)) {
        logMessages(kind);
        closeCard();
        return;
    }
    // A user who reads the card for a while gives others the time to change it.
    if (pause) QThread::msleep(std::uniform_int_distribution<int>(5, 60)(random_));
    // begun is read after the pause, so the ack's window covers only the save itself.
    soak::Ack ack{
        o_.login, kind, soak::nowNs(), 0, QString::number(card.ref), QStringLiteral("Zel5"),
        token(),  1};
    // The token goes into the form's third field, which the ack names Zel5.
    card.form.fields[2] = ack.value;
    // Stays Stopped when the save throws, so no ack is logged for it.
    SaveOutcome outcome = SaveOutcome::Stopped;
    try {
        // Each step of the save asks its prompt through the prompter or, when it has none, goes on
        // as if Ok were chosen.
        outcome = RunConversation(SaveCard(ctx_, card.form), [this](const CardSaveStep& step) {
            return step.prompt ? ctx_.prompter.show(*step.prompt) : int(Prompter::Ok);
        });
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("ZelTop Done"));
    }
    ack.ended = soak::nowNs();
    if (outcome == SaveOutcome::Saved) log_.ack(ack);
    logMessages(kind);
    closeCard();
}

void SimulatedUser::dropCard(bool onAnotherDay) {
    const QString kind = onAnotherDay ? QStringLiteral("drop-day") : QStringLiteral("drop");
    log_.op(kind);
    // In the week view with Deduce Date on, each panel stands for a day of the week and a
    // card dropped on it takes that day.
    if (onAnotherDay) {
        ctx_.view.Period = QStringLiteral("w");
        ctx_.options.DeduceDate = true;
    }
    const int index = pickCard();
    // The target panel is any of the board's panels, and y is one of thirteen heights 450 apart,
    // from 1400 to 6800.
    const int panel = std::uniform_int_distribution<int>(1, ctx_.board.PanelCount)(random_);
    const double y = 1400 + 450 * std::uniform_int_distribution<int>(0, 12)(random_);
    if (index != 0) {
        const int ref = ctx_.view.CardRefs[size_t(index)];
        // Read before the drop; the invalid date used for the same-day kind means no date is
        // deduced.
        const QDate day = onAnotherDay ? PanelDate(ctx_, panel) : QDate();
        PointToBand(ctx_, y);
        soak::Ack ack{o_.login,
                      kind,
                      soak::nowNs(),
                      0,
                      QString::number(ref),
                      QStringLiteral("Owning_Panel"),
                      QString::number(panel),
                      1};
        const DropOutcome outcome = AskThrough(ctx_.prompter, DropCard(ctx_, index, panel, y));
        ack.ended = soak::nowNs();
        // The date counts as deduced only if no message from this drop said it would not be.
        // prompts_.shown is read here, before logMessages empties it.
        const bool deduced =
            day.isValid() &&
            std::none_of(prompts_.shown.cbegin(), prompts_.shown.cend(), [](const auto& m) {
                return m.text.contains(QLatin1String("NOT be DEDUCED"));
            });
        // A saved drop is acknowledged as a write to Owning_Panel and, when the date was deduced,
        // as a second ack on Zel_Start with the same times, which checkTokens reads.
        if (outcome == DropOutcome::Saved) {
            log_.ack(ack);
            if (deduced) {
                ack.column = QStringLiteral("Zel_Start");
                ack.value = day.toString(Qt::ISODate);
                log_.ack(ack);
            }
        }
        logMessages(kind);
        // The card context is reset without a release, unlike closeCard.
        ctx_.card = {};
    }
    if (onAnotherDay) {
        ctx_.view.Period.clear();
        ctx_.options.DeduceDate = false;
    }
}

void SimulatedUser::replicate() {
    log_.op(QStringLiteral("replicate"));
    const int index = pickCard();
    CardOpen card;
    if (index == 0 || !openCard(index, card)) {
        logMessages(QStringLiteral("replicate"));
        closeCard();
        return;
    }
    // The copies go to days of their own, far from the days the others change.
    ReplicateRequest request;
    request.by = RepeatBy::Copy;
    // One to three copies, starting 60 to 90 days from today.
    request.countText = QString::number(std::uniform_int_distribution<int>(1, 3)(random_));
    request.start = o_.today.addDays(std::uniform_int_distribution<int>(60, 90)(random_));
    // The ack has no key. Its token goes into the form's fourth field and is what the checker
    // counts copies by in Zel6; the count is filled in from what Replicate reports written.
    soak::Ack ack{o_.login,  QStringLiteral("replicate"), soak::nowNs(), 0,
                  QString(), QStringLiteral("Zel6"),      token(),       0};
    card.form.fields[3] = ack.value;
    ReplicateOutcome outcome;
    try {
        outcome = AskThrough(ctx_.prompter, Replicate(ctx_, card.form, request));
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Replicate ZelCards"));
    }
    ack.ended = soak::nowNs();
    ack.count = outcome.written;
    // Only a Written end is acknowledged, with the number of copies it reports.
    if (outcome.end == ReplicateEnd::Written) log_.ack(ack);
    logMessages(QStringLiteral("replicate"));
    closeCard();
}

void SimulatedUser::replace() {
    log_.op(QStringLiteral("replace"));
    ReplaceRequest r;
    // Finds in the Zel7 column on one day, from two before to three after today, and replaces with
    // this user's next token.
    r.position = 11;
    r.caption = QStringLiteral("Zel7");
    r.column = QStringLiteral("Zel7");
    r.find = QStringLiteral("%");
    r.date = o_.today.addDays(std::uniform_int_distribution<int>(-2, 3)(random_));
    r.useDate = true;
    // The key is the day in ISO form, which checkTokens groups replaces by.
    soak::Ack ack{o_.login,
                  QStringLiteral("replace"),
                  soak::nowNs(),
                  0,
                  r.date.toString(Qt::ISODate),
                  QStringLiteral("Zel7"),
                  token(),
                  0};
    r.replace = ack.value;
    ReplaceOutcome outcome;
    try {
        outcome = AskThrough(ctx_.prompter, RunReplace(ctx_, r));
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Find and Replace Click"));
    }
    ack.ended = soak::nowNs();
    // The count is what the replace reports changed; the checker allows fewer in the project only
    // when a later write may have overwritten some of them.
    ack.count = outcome.count;
    if (outcome.end == ReplaceEnd::Saved) log_.ack(ack);
    logMessages(QStringLiteral("replace"));
}

void SimulatedUser::panelCommand(bool insert) {
    const QString kind = insert ? QStringLiteral("panel-insert") : QStringLiteral("panel-move");
    log_.op(kind);
    const int count = ctx_.board.PanelCount;
    // Each call picks a panel number from 2 to the panel count, or 2 when there are fewer than two
    // panels; the command takes two independent picks.
    auto panel = [&] {
        return QString::number(std::uniform_int_distribution<int>(2, std::max(2, count))(random_));
    };
    PanelCommand command{insert ? PanelCommand::Insert : PanelCommand::Move, panel(), panel()};
    // Insert acks carry count 1 and moves 0, and the panel check compares their sum with the
    // change in the panel total; key and value are empty.
    soak::Ack ack{o_.login,  kind,          soak::nowNs(),
                  0,         QString(),     QStringLiteral("Owning_Panel"),
                  QString(), insert ? 1 : 0};
    const PanelCommandOutcome outcome = RunPanelCommand(ctx_, command);
    ack.ended = soak::nowNs();
    if (outcome == PanelCommandOutcome::Done) log_.ack(ack);
    logMessages(kind);
}
