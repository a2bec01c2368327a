#include "card/CardSave.h"

#include "board/BoardModel.h"
#include "card/BookingConflicts.h"
#include "card/DeducedPanel.h"
#include "core/ReportError.h"
#include "db/DbError.h"
#include "store/CardStore.h"
#include "store/OpenCardMarks.h"
#include "undo/CardChanges.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <memory>

namespace zel {

namespace {

const QString kDoneTitle = QStringLiteral("ZelTop Done");
constexpr int kFirstSlotY = 950;

QString shortDate(const QDate& d) {
    return QLocale().toString(d, QLocale::ShortFormat);
}

PromptCall changedByAnotherUser() {
    return {QStringLiteral("This ZelCard has been changed by another user since you opened it\n"
                           "Close it and open it again to see their changes"),
            kDoneTitle, Prompter::Warning};
}

// The card's key is not the one the windows opened, before or after the row was read.
PromptCall keyMismatch(bool onRetrieval) {
    return {QStringLiteral(
                "An exceptional error has occurred please advise Ondrix suppliers of ZelCards\n"
                "of the circumstances immediately before this error. The card will not be "
                "saved!"),
            onRetrieval ? QStringLiteral("Mismatch on key on retrieval")
                        : QStringLiteral("Mismatch on key"),
            Prompter::Critical};
}

PromptCall pastDateRefusal(const QDate& start, const QDate& today) {
    return {QStringLiteral("You are trying to add a job prior to todays date\nYou have set your "
                           "options not to allow this, entry for ") +
                shortDate(start) + QStringLiteral(" today is ") + shortDate(today),
            QStringLiteral("OOOOOpppps")};
}

PromptCall reanalyseRefusal() {
    return {QStringLiteral("It is inadvisable to Create or Edit ZelCards in Re Analyse mode"),
            QStringLiteral("Sorry No Update during Flip mode")};
}

PromptCall lockedMessage() {
    return {QStringLiteral("Cant lock the record, wait a second then try again"), kDoneTitle};
}

// The refusal when another user holds the card open; otherwise this user's row stops
// claiming it.
std::optional<PromptCall> heldByAnotherUser(AppContext& ctx, Connection& db) {
    OpenCardMarks marks(db, ctx.session.LoginId);
    if (const std::optional<QString> holder = marks.holder(ctx.card.CardRef))
        return PromptCall{*holder + QStringLiteral(" has this ZelCard open, try again later or "
                                                   "ask the other user to exit"),
                          {}};
    marks.release(ctx.clock.today(), OpenCardMarks::MissingRow::Leave);
    return std::nullopt;
}

int rounded(double v) {
    return int(std::nearbyint(v));
} // halves to even

// A new card sits where the panel was pressed (at 100% zoom), never above the first slot.
// A copy of a card that has no height starts at its time band, or at the first slot.
int newCardYCoord(const AppContext& ctx, const CardForm& form) {
    const bool copy = ctx.card.TemplateRef > 0;
    double clickedY = ctx.card.ClickedY;
    int height = copy ? form.yCoordAtOpen.toInt() : 0;
    if (copy && form.yCoordAtOpen == QLatin1String("0")) {
        const BoardSettings& b = ctx.board;
        const int band = b.Time_banding_int.hour() * 60 + b.Time_banding_int.minute();
        if (b.Time_banding && band > 0) {
            const int minutes = int(b.Start_Time.secsTo(form.startTime) / 60);
            clickedY = 600.0 + double(minutes) * b.SlotSpacing * b.Time_banding_units / band;
        } else {
            clickedY = kFirstSlotY;
        }
    }
    if (clickedY > 0) height = rounded(clickedY);
    if (ctx.options.Zoom < 1) height = rounded((clickedY - 600) / ctx.options.Zoom + 600);
    return height > kFirstSlotY ? height : kFirstSlotY;
}

QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void writeColumns(const AppContext& ctx, const CardForm& form, Recordset& row) {
    const QDate today = ctx.clock.today();
    const QString& login = ctx.session.LoginId;
    row.setValue(QStringLiteral("User_Id"), login);
    row.setValue(QStringLiteral("Completed"), form.completed);
    if (form.completed && !form.completedAtOpen)
        row.setValue(QStringLiteral("Completed_Date"), today);
    row.setValue(QStringLiteral("Card_Date"), today);
    row.setValue(QStringLiteral("Removed"), form.removed);
    if (form.removed && !form.removedAtOpen) {
        row.setValue(QStringLiteral("Removed_Date"), today);
        row.setValue(QStringLiteral("Removed_by"), login);
        row.setValue(QStringLiteral("Removed_Reason"), QStringLiteral("Never captured"));
    }
    row.setValue(QStringLiteral("Colour"), qlonglong(form.colour));
    if (form.startDate.isValid()) row.setValue(QStringLiteral("Zel_Start"), form.startDate);
    if (form.startTime.isValid()) row.setValue(QStringLiteral("Start_Time"), form.startTime);
    if (form.endDate.isValid()) row.setValue(QStringLiteral("Zel_End"), form.endDate);
    if (form.endTime.isValid()) row.setValue(QStringLiteral("End_Time"), form.endTime);
    for (size_t i = 0; i < form.fields.size(); ++i)
        row.setValue(QStringLiteral("Zel%1").arg(i + 3), textOrNull(form.fields[i]));
    row.setValue(QStringLiteral("Zel_memo"), textOrNull(form.memo));
}

// The steps of a save are built out here: a braced list inside the save's body is an array
// temporary, which the compiler cannot keep across a co_await.
CardSaveStep tell(const PromptCall& message) {
    return {{}, message};
}
CardSaveStep ask(CardWindowsAction first, const PromptCall& question) {
    return {{first}, question};
}
CardSaveStep act(CardWindowsAction action) {
    return {{action}, std::nullopt};
}
CardSaveStep act(CardWindowsAction first, CardWindowsAction then) {
    return {{first, then}, std::nullopt};
}

// The card's own row, or a new one, to write the card into; or why it may not be written.
struct RowToWrite {
    std::unique_ptr<Recordset> row;
    std::optional<PromptCall> refusal;
};

RowToWrite readRow(AppContext& ctx, Connection& db, const CardForm& form, bool existing) {
    RowToWrite out;
    if (!existing) {
        out.row = CardStore(db).newRow();
        return out;
    }
    if (form.zelRefText.trimmed().toInt() != ctx.card.CardRef) {
        out.refusal = keyMismatch(false);
        return out;
    }
    out.row = CardStore(db).row(ctx.card.CardRef);
    if (out.row->eof() || CardRowStamp(*out.row) != form.rowStampAtOpen)
        out.refusal = changedByAnotherUser();
    else if (out.row->value(QStringLiteral("Zel_Ref")).toInt() != form.zelRefText.trimmed().toInt())
        out.refusal = keyMismatch(true);
    return out;
}

// Writes the panel of the panel text (out of range as 1) and a new card's creation date.
// Returns the panel written.
int stagePanel(AppContext& ctx, const CardForm& form, Recordset& row, bool existing) {
    const QString panelText = form.panelText.trimmed();
    int written = existing ? row.value(QStringLiteral("Owning_Panel")).toInt() : 0;
    if (!panelText.isEmpty()) {
        const int value = panelText.toInt();
        written = value < 1 || value > ctx.board.MaxPanels ? 1 : value;
        row.setValue(QStringLiteral("Owning_Panel"), written);
    }
    if (!existing) row.setValue(QStringLiteral("Created_date"), ctx.clock.today());
    if (existing && ctx.card.BoardIndex == 0) // opened from the Find window: only its panel
        ctx.card.BoardIndex = CardIndex(written, 1);
    return written;
}

void stageColumns(const AppContext& ctx, const CardForm& form, Recordset& row, bool existing,
                  std::optional<int> deducedPanel) {
    if (deducedPanel) row.setValue(QStringLiteral("Owning_Panel"), *deducedPanel);
    row.setValue(QStringLiteral("X_Coord"), 0);
    row.setValue(QStringLiteral("Y_Coord"),
                 existing ? QVariant(form.yCoordAtOpen) : QVariant(newCardYCoord(ctx, form)));
    writeColumns(ctx, form, row);
}

} // namespace

CardForm FormAsLoaded(const CardLoad& v) {
    CardForm f;
    f.zelRefText = v.zelRef;
    f.startDate = v.startDate;
    f.endDate = v.endDate;
    f.startTime = v.startTime;
    f.endTime = v.endTime;
    f.panelText = v.panelText;
    f.completed = f.completedAtOpen = v.completed;
    f.removed = f.removedAtOpen = v.removed;
    f.fields = v.fields;
    f.memo = v.memo;
    f.yCoordAtOpen = v.yCoord;
    f.rowStampAtOpen = v.rowStamp;
    return f;
}

CardSave SaveCard(AppContext& ctx, CardForm& form) {
    using Action = CardWindowsAction;
    bool hidden = false; // a question hid the windows and a Yes left them so
    // Whatever stops the save, the user gets the card windows back.
    const auto windowsBack = [&hidden] { return hidden ? act(Action::Show) : CardSaveStep(); };

    std::optional<DbError> failure;
    try {
        const bool existing = !form.zelRefText.trimmed().isEmpty();
        const QDate today = ctx.clock.today();
        if (!ctx.board.Allow_Retro && !existing && form.startDate < today) {
            co_await tell(pastDateRefusal(form.startDate, today));
            co_await act(Action::Show);
            co_return SaveOutcome::Stopped;
        }
        if (ctx.session.ReanalyseMode) {
            co_await tell(reanalyseRefusal());
            co_await act(Action::FocusClose);
            co_return SaveOutcome::Stopped;
        }
        Connection& db = EnsureConnectionOpen(ctx);
        if (existing) {
            if (const std::optional<PromptCall> held = heldByAnotherUser(ctx, db)) {
                co_await tell(*held);
                co_return SaveOutcome::Stopped;
            }
        }
        {
            // Each question hides the windows; a No gives them back for the start time.
            Conversation<PromptCall, bool> bookings = ConfirmBookings(ctx, form, existing);
            while (!bookings.done()) {
                hidden = true;
                bookings.answer(co_await ask(Action::Hide, bookings.request()));
            }
            if (!bookings.result()) {
                hidden = false;
                co_await act(Action::Show, Action::FocusStartTime);
                co_return SaveOutcome::Stopped;
            }
        }

        const RowToWrite target = readRow(ctx, db, form, existing);
        if (target.refusal) {
            co_await tell(*target.refusal);
            co_await windowsBack();
            co_return SaveOutcome::Stopped;
        }
        Recordset& row = *target.row;
        const std::optional<CardImage> found =
            existing ? std::optional<CardImage>(ImageOf(row)) : std::nullopt;
        const int written = stagePanel(ctx, form, row, existing);
        // The row stays read while the user reads these: a change saved meanwhile is caught.
        const DeducedPanel deduced = DeducePanel(ctx, form, written, existing);
        for (const CardSaveStep& step : deduced.steps)
            co_await step;
        stageColumns(ctx, form, row, existing, deduced.panel);
        if (!WriteCardRow(row)) {
            co_await tell(changedByAnotherUser());
            co_await windowsBack();
            co_return SaveOutcome::Stopped;
        }
        {
            const CardImage left = ImageOf(row);
            RecordCardChanges(
                ctx,
                (existing ? QStringLiteral("Save ZelCard #") : QStringLiteral("New ZelCard #")) +
                    QString::number(left.ref),
                {{left.ref, found, left}}, CardRules::Booked);
        }
        // Kept until the row is written, so that a save tried again still knows the press.
        ctx.card.ClickedY = 0;
        co_await act(Action::Close);
        ctx.card.CardRef = 0;
        ctx.card.BoardIndex = 0;
        ctx.card.ClickedPanel = 0;
        ctx.controller.refresh();
        ctx.controller.cardSaved();
        co_return SaveOutcome::Saved;
    } catch (const DbError& e) {
        failure = e;
    }
    if (failure->number() == DbError::kRowLocked)
        co_await tell(lockedMessage());
    else if (failure->number() != 5)
        ReportError(ctx, *failure, kDoneTitle);
    co_await windowsBack();
    co_return SaveOutcome::Stopped;
}

} // namespace zel
