/*
 * Maps a board panel to the date it stands for under Deduce Date, by panel offset from the first
 * counted panel. The offset counts days in week and month views, and months or weeks in the year
 * view. BoardWeekday supplies the week arithmetic from the board's first weekday.
 */
#include "PanelDate.h"

#include "db/JetDate.h"

namespace zel {

int BoardWeekday(const Records& ctx, const QDate& date) {
    return datePart(u"w", date, ctx.board.FirstDayOfWeek);
}

QDate PanelDate(const Records& ctx, int panel) {
    // With panel 1 ignored, panel 2 is offset 0.
    const int first = ctx.options.IgnorePanelOne ? 2 : 1;
    const int offset = panel - first;
    const QDate d = ctx.view.SelectedDate;
    const QString& period = ctx.view.Period;
    if (offset < 0 || !d.isValid()) return {};
    if (period == QLatin1String("w")) {
        if (offset > 6) return {};
        // The weekday is taken as 1 on the board's first day: a date with weekday 3 steps back 2
        // days to the start of its week, then on by the offset.
        return d.addDays(1 - BoardWeekday(ctx, d) + offset);
    }
    if (period == QLatin1String("m")) {
        if (offset > 30) return {};
        return QDate(d.year(), d.month(), 1).addDays(offset);
    }
    if (period == QLatin1String("y")) {
        if (ctx.board.MaxPanels <= 50) {
            if (offset > 11 && ctx.board.MaxPanels < 50) return {};
            return d.addMonths(1 - d.month()).addMonths(offset);
        }
        // Week 1 is the first week with four days in the new year.
        const QDate jan1(d.year(), 1, 1);
        const int w = BoardWeekday(ctx, jan1);
        // Example: if 1 January has weekday 5, week 1 starts 3 days later. If it has weekday 3,
        // week 1 starts 2 days before, in the old year.
        const QDate week1 = jan1.addDays(w > 4 ? 8 - w : 1 - w);
        return week1.addDays(qint64(offset) * 7);
    }
    return {};
}

} // namespace zel
