/*
 * Works out the panel a card is saved in from its start date when Deduce Date applies, and adjusts
 * the form's start date and panel text to match. DeducePanel picks a rule by view period, with the
 * year view split into months or weeks by MaxPanels. It then shifts the result for Ignore Panel 1,
 * lifts results below 1 to 1, and records each visible change as a CardSaveStep for the caller to
 * replay. The week helpers use datePart with the board's first day of week.
 */
#include "card/DeducedPanel.h"

#include "board/BoardModel.h"
#include "db/JetDate.h"

namespace zel {

namespace {

constexpr int kFirstFourDays = 2;

// The first day of week 1 of `year`: the week that has four days in the new year.
QDate firstWeekStart(int year, int firstDayOfWeek) {
    const QDate jan1(year, 1, 1);
    const int w = datePart(u"w", jan1, firstDayOfWeek);
    // If 1 January is weekday 3, week 1 starts two days earlier (1 - 3 = -2). If it is weekday 6,
    // the week lies mostly in the old year, so week 1 starts two days later (8 - 6).
    return jan1.addDays(w > 4 ? 8 - w : 1 - w);
}

// Late-December days that belong to the next year's first week are week 1 here, so that
// the year-boundary rule below can move them.
int weekOfYear(const QDate& d, int firstDayOfWeek) {
    if (d >= firstWeekStart(d.year() + 1, firstDayOfWeek)) return 1;
    return datePart(u"ww", d, firstDayOfWeek, kFirstFourDays);
}

QDate mondayOfWeek(const QDate& d, int firstDayOfWeek) {
    const QDate weekStart = d.addDays(1 - datePart(u"w", d, firstDayOfWeek));
    // weekStart is the board's first day of the week. The modulo then steps 0 to 6 days forward to
    // the first Monday on or after it: a Sunday start (7) adds 1 day, a Monday start adds none.
    return weekStart.addDays((8 - weekStart.dayOfWeek()) % 7);
}

void moveToMonday(const AppContext& ctx, CardForm& form, std::vector<CardSaveStep>& steps,
                  int panel) {
    form.startDate = mondayOfWeek(form.startDate, ctx.board.FirstDayOfWeek);
    // The step redisplays the moved start date and warns the user; the prompt title carries the
    // panel number.
    steps.push_back(
        {{CardWindowsAction::ShowStartDate},
         PromptCall{QStringLiteral(
                        "This card has been changed to the start of the week to avoid confusion"),
                    QStringLiteral("Card date changed to ") + QString::number(panel),
                    Prompter::Warning}});
}

int yearOfWeeksPanel(const AppContext& ctx, CardForm& form, std::vector<CardSaveStep>& steps) {
    const QDate start = form.startDate;
    int panel = weekOfYear(start, ctx.board.FirstDayOfWeek);
    const int dayOfYear = start.dayOfYear();
    // Within the first six days of the year, a non-Monday date still in week 52 or 53 moves to its
    // Monday and keeps that week. After day 7, week 1 can only be a late-December day, so it
    // becomes panel 53 and also moves.
    if (dayOfYear < 7 && panel > 51 && start.dayOfWeek() != Qt::Monday) {
        moveToMonday(ctx, form, steps, panel);
    } else if (dayOfYear > 7 && panel == 1) {
        panel = 53;
        moveToMonday(ctx, form, steps, panel);
    }
    return panel;
}

} // namespace

DeducedPanel DeducePanel(const AppContext& ctx, CardForm& form, int writtenPanel, bool existing) {
    const QString period = ctx.view.Period;
    DeducedPanel out;
    // When no deduction applies, the result has no panel and no steps.
    if (!ctx.options.DeduceDate || ctx.options.ShowDaysVertically ||
        (period != QLatin1String("w") && period != QLatin1String("m") &&
         period != QLatin1String("y")))
        return out;

    const bool ignorePanelOne = ctx.options.IgnorePanelOne;
    const QDate start = form.startDate;
    // The panel text is the starting value; only the week view keeps it, for panels beyond the
    // days.
    int panel = form.panelText.trimmed().toInt();
    if (period == QLatin1String("m")) {
        // In the month view the panel is the day of the month: the 17th gives panel 17.
        panel = start.day();
    } else if (period == QLatin1String("w")) {
        // Panels past the week's days are not days; they keep their cards.
        if ((writtenPanel < 9 && ignorePanelOne) || writtenPanel < 8)
            panel = datePart(u"w", start, ctx.board.FirstDayOfWeek);
        else if (ignorePanelOne)
            panel -= 1;
    } else if (ctx.board.MaxPanels <= 50) {
        // A year view of at most 50 panels shows months, so March gives panel 3.
        panel = start.month();
    } else {
        panel = yearOfWeeksPanel(ctx, form, out.steps);
    }

    // Panel 1 then holds the cards outside the dated panels: a card that belongs there stays.
    if (ignorePanelOne) {
        // The reference is an existing card's current panel, or the clicked panel for a new card.
        // A reference below 2 keeps the card there, except a copy, which shifts by one like other
        // cards.
        const int reference =
            existing ? PanelOfCardIndex(ctx.card.BoardIndex) : ctx.card.ClickedPanel;
        const bool copy = !existing && ctx.card.TemplateRef > 0;
        if (reference < 2)
            panel = copy ? panel + 1 : reference;
        else
            panel += 1;
    }

    // A panel of 0 or less is raised to 1 after the critical prompt, whose text includes the value
    // found.
    if (panel < 1) {
        out.steps.push_back(
            {{},
             PromptCall{
                 QStringLiteral(
                     "This ZelCard was about to be saved in panel 0, so it has been put in "
                     "panel 1.\nPlease note the steps that led to this and report them to the "
                     "ZelCards support team (support@zelcards.example).\npanel was ") +
                     QString::number(panel),
                 QStringLiteral("Potential Panel Zero Card"), Prompter::Critical}});
        panel = 1;
    }
    const QString text = QString::number(panel);
    // A step to redisplay the panel text is added only when the deduced number differs from the
    // form's text.
    if (text != form.panelText) {
        form.panelText = text;
        out.steps.push_back({{CardWindowsAction::ShowPanelText}, std::nullopt});
    }
    out.panel = panel;
    return out;
}

} // namespace zel
