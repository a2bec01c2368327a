#include "RefreshCache.h"

#include "board/Placement.h"

namespace zel {

RefreshMemoSlot::RefreshMemoSlot() = default;
RefreshMemoSlot::~RefreshMemoSlot() = default;
RefreshMemoSlot::RefreshMemoSlot(const RefreshMemoSlot&) {}
RefreshMemoSlot& RefreshMemoSlot::operator=(const RefreshMemoSlot& other) {
    if (this != &other) memo.reset();
    return *this;
}
RefreshMemoSlot::RefreshMemoSlot(RefreshMemoSlot&&) noexcept = default;
RefreshMemoSlot& RefreshMemoSlot::operator=(RefreshMemoSlot&&) noexcept = default;

namespace {

// Keeps back the messages that want only an OK; passes everything else to the real
// prompter.
class RecordingPrompter : public Prompter {
public:
    RecordingPrompter(Prompter& inner, std::vector<PromptCall>& warnings)
        : inner_(inner), warnings_(warnings) {}
    bool replayable = true;

    int message(const QString& text, const QString& title, Icon icon, int buttons) override {
        if (buttons == Ok) {
            warnings_.push_back({text, title, icon, buttons});
            return Ok;
        }
        replayable = false;
        return inner_.message(text, title, icon, buttons);
    }
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override {
        replayable = false;
        return inner_.input(prompt, title, defaultText);
    }
    QString openFile(const QString& title, const QString& folder, const QString& filter) override {
        replayable = false;
        return inner_.openFile(title, folder, filter);
    }
    QString saveFile(const QString& title, const QString& folder, const QString& filter) override {
        replayable = false;
        return inner_.saveFile(title, folder, filter);
    }
    std::optional<long> chooseColour(long initial, const QString& title) override {
        replayable = false;
        return inner_.chooseColour(initial, title);
    }
    void beep() override {
        replayable = false;
        inner_.beep();
    }

private:
    Prompter& inner_;
    std::vector<PromptCall>& warnings_;
};

} // namespace

RefreshInputs CurrentRefreshInputs(const AppContext& ctx, Connection& db,
                                   const QString& statement) {
    const BoardSettings& b = ctx.board;
    const BoardOptions& o = ctx.options;
    RefreshInputs in;
    in.data = db.changeMark();
    in.statement = statement;
    in.period = ctx.view.Period;
    in.selectedDate = ctx.view.SelectedDate;
    in.reanalyse = ctx.session.ReanalyseMode;
    in.hiddenIndex = ctx.card.HiddenIndex;
    in.panelCount = b.PanelCount;
    in.maxPanels = b.MaxPanels;
    in.slotSpacing = b.SlotSpacing;
    in.cardLeft = b.CardLeft;
    in.cardWidth = b.CardWidth;
    in.firstDayOfWeek = b.FirstDayOfWeek;
    in.bandUnits = b.Time_banding_units;
    in.bandCount = b.BandCount;
    in.timeBanding = b.Time_banding;
    in.useSticky = b.UseSticky;
    in.cardCompColour = b.CardCompColour;
    in.bandLength = b.Time_banding_int;
    in.dayStart = b.Start_Time;
    in.dayEnd = b.End_Time;
    in.showDaysVertically = o.ShowDaysVertically;
    in.stickyWithinWeek = o.StickyWithinWeek;
    in.blockTime = o.BlockTime;
    in.countCards = o.CountCards;
    in.smallFonts = o.SmallFonts;
    in.boldFont = o.BoldFont;
    in.zoom = o.Zoom;
    in.hoverFields = o.HoverFields;
    in.hoverFieldList = o.HoverFieldList;
    return in;
}

ReminderFacts ReminderFactsOf(const CardRow& row) {
    ReminderFacts f;
    f.startDay = row.zelStart.isValid() ? row.zelStart.toJulianDay() : 0;
    // A card without a start time counts from midnight, as a date-time without a time does.
    f.startMs = row.startTime.isValid() ? row.startTime.msecsSinceStartOfDay() : 0;
    f.completed = row.completed;
    return f;
}

PlacementResult PlaceCardsRecorded(AppContext& ctx, const std::vector<CardRow>& rows,
                                   BoardLayout& layout, std::vector<PromptCall>& warnings,
                                   bool& replayable) {
    // The placement reaches the user only through the context's prompter, so it runs on a
    // copy of the context whose prompter keeps the warnings back. It changes nothing but the
    // view state, which is copied back, and it does no database work.
    RecordingPrompter recorder(ctx.prompter, warnings);
    AppContext shadow(recorder, ctx.settings, ctx.clock);
    shadow.session = ctx.session;
    shadow.board = ctx.board;
    shadow.options = ctx.options;
    shadow.view = ctx.view;
    shadow.card = ctx.card;
    shadow.texts = ctx.texts;
    struct CopyBack {
        const ViewState& from;
        ViewState& to;
        ~CopyBack() { to = from; }
    } copyBack{shadow.view, ctx.view};

    PlacementResult placed = PlaceCards(shadow, rows, layout);
    replayable = recorder.replayable;
    return placed;
}

bool UpdateReminders(const AppContext& ctx, RefreshMemo& memo, bool& anyDue) {
    // Compared as times of day, as the placement does: due from the refresh interval before
    // the start until two minutes after it.
    const bool on = ctx.board.Use_Date && ctx.options.RemindMe;
    const QDateTime now = ctx.clock.now();
    const qint64 today = now.date().toJulianDay();
    const qint64 nowMs = now.time().msecsSinceStartOfDay();
    const qint64 before = ctx.options.RefreshIntervalMs;
    bool changed = false;
    anyDue = false;
    for (size_t i = 0; i < memo.shown.cards.size() && i < memo.reminders.size(); ++i) {
        const ReminderFacts& f = memo.reminders[i];
        const bool due = on && !f.completed && f.startDay == today && nowMs > f.startMs - before &&
                         nowMs < f.startMs + 120000;
        anyDue = anyDue || due;
        PlacedCard& card = memo.shown.cards[i];
        if (card.reminder != due) {
            card.reminder = due;
            changed = true;
        }
    }
    return changed;
}

} // namespace zel
