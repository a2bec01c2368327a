#include "CardRules.h"

namespace zel {

long ContrastColour(long c) {
    // Pure red and the two bright greens read better in black, purple in white.
    if (c == 255 || c == 65280 || c == 0x40FF00) return 0;
    if (c == 0x800080) return 0xFFFFFF;
    const int dark =
        int((c & 255) < 128) + int(((c / 256) & 255) < 128) + int(((c / 65536) & 255) < 128);
    return dark >= 2 ? 0xFFFFFF : 0;
}

bool MayChangeColour(const AppContext& ctx) {
    return ctx.card.CardRef == 0 || ctx.session.Strength >= QLatin1String("4");
}

long ParseColour(const QString& text, long fallback) {
    bool ok = false;
    const long c = text.trimmed().toLong(&ok);
    return ok ? c : fallback;
}

QDate EndDateForStart(bool newCard, const QDate& start, const QDate& end) {
    return newCard || end < start ? start : end;
}

QTime EndTimeForStart(const AppContext& ctx, const QTime& start) {
    const QTime whole = QTime(start.hour(), start.minute(), start.second());
    return whole.addSecs(QTime(0, 0).secsTo(ctx.board.Time_banding_int));
}

bool EndTimeBeforeStart(const QDate& startDate, const QDate& endDate, const QTime& startTime,
                        const QTime& endTime) {
    const auto secs = [](const QTime& t) { return QTime(0, 0).secsTo(t); };
    return startDate == endDate && secs(endTime) < secs(startTime);
}

} // namespace zel
