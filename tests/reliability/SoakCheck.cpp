/*
 * Reads the users' soak logs into a SoakRecord and compares the project's state after the soak
 * with what those logs say was acknowledged. read is called once per user and adds to the same
 * totals; the figure methods summarise those totals, and CheckSoak runs three checks over the
 * collected acks. The checks order writes only by each ack's begun and ended times: a write counts
 * as possibly replaced when another write ended after it began. LatestEnds holds pointers into the
 * acks vector, so that vector must not change while a check runs.
 */
#include "SoakCheck.h"

#include <QFile>
#include <QPair>
#include <QRegularExpression>
#include <algorithm>

using soak::Ack;

// Each line is split on tabs after its newline is chopped; split yields at least one field, so
// f[0] exists, and value() gives an empty string for any field a short line lacks. Note lines and
// unknown types are skipped, and an ack line counts only with exactly eight fields. Totals add to
// those of earlier calls. Returns false only when the log cannot be opened.
bool SoakRecord::read(const QString& path, const QString& user) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    while (!file.atEnd()) {
        const QStringList f =
            QString::fromUtf8(file.readLine()).chopped(1).split(QLatin1Char('\t'));
        if (f[0] == QLatin1String("op")) {
            ++actions;
            ++actionsByKind[f.value(1)];
        } else if (f[0] == QLatin1String("refused")) {
            refusals << f.value(2);
            ++refusalsByKind[f.value(1)];
        } else if (f[0] == QLatin1String("error")) {
            // Errors carry the user and kind, so CheckSoak can report them as faults just as they
            // stand.
            errors << user + QStringLiteral(" (") + f.value(1) + QStringLiteral("): ") + f.value(2);
        } else if (f[0] == QLatin1String("ack") && f.size() == 8) {
            acks.push_back(
                {user, f[1], f[2].toLongLong(), f[3].toLongLong(), f[4], f[5], f[6], f[7].toInt()});
            ++acksByKind[f[1]];
        }
    }
    return true;
}

// Gives one line per kind with at least one op line, in the map's alphabetical order, so a kind
// acknowledged or refused but never begun gets no line. The kind is left-aligned in 13 characters
// and the numbers are right-aligned.
QStringList SoakRecord::figures() const {
    QStringList out;
    for (auto it = actionsByKind.cbegin(); it != actionsByKind.cend(); ++it)
        out << QStringLiteral("%1: %2 actions, %3 writes acknowledged, %4 refused")
                   .arg(it.key(), -13)
                   .arg(it.value(), 6)
                   .arg(acksByKind.value(it.key()), 6)
                   .arg(refusalsByKind.value(it.key()), 5);
    return out;
}

QString SoakRecord::saveFigures(int seconds) const {
    std::vector<qint64> times;
    for (const Ack& a : acks)
        if (a.kind == QLatin1String("save") || a.kind == QLatin1String("save-late"))
            times.push_back(a.ended - a.begun);
    // Zero or negative seconds report the same as no saves, which keeps the rate's division from
    // using them.
    if (times.empty() || seconds <= 0) return QStringLiteral("card saves: none written");
    std::sort(times.begin(), times.end());
    // Index of the 95th percentile, with the rank rounded up: for 20 saves it is (1900+99)/100-1 =
    // 18, the 19th fastest; for one save it is (95+99)/100-1 = 0. The min bounds it by the last
    // index.
    const size_t p95 = std::min(times.size() - 1, (times.size() * 95 + 99) / 100 - 1);
    // Durations are nanoseconds and are shown as milliseconds to one decimal.
    return QStringLiteral("card saves: %1 written, %2 a second, 95% within %3 ms")
        .arg(times.size())
        .arg(double(times.size()) / seconds, 0, 'f', 1)
        .arg(double(times[p95]) / 1e6, 0, 'f', 1);
}

// Collapses each refusal to a pattern before counting. The literal backslash-n that escaped wrote
// for line breaks becomes a space, whitespace runs shrink to one space, every digit run becomes N,
// and the text is cut to 200 characters. Messages naming card 12 and card 7 thus count as one line
// with 2.
QStringList SoakRecord::refusalReasons() const {
    // The same message about another card or user is the same refusal.
    static const QRegularExpression number(QStringLiteral("\\d+"));
    QMap<QString, int> counts;
    for (const QString& r : refusals)
        ++counts[QString(r)
                     .replace(QStringLiteral("\\n"), QStringLiteral(" "))
                     .simplified()
                     .replace(number, QStringLiteral("N"))
                     .left(200)];
    QList<QPair<int, QString>> sorted;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        sorted.append({it.value(), it.key()});
    // Most frequent first; equal counts fall back to ascending text, so the order is the same from
    // run to run.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    QStringList out;
    for (const auto& [count, text] : sorted)
        out << QStringLiteral("%1 x %2").arg(count, 6).arg(text);
    return out;
}

namespace {

// Whether `later` may have been committed after `w`: their times do not rule it out.
bool mayFollow(const Ack& later, const Ack& w) {
    // An ack never follows itself, and one that ended exactly when w began does not count as
    // following it.
    return &later != &w && later.ended > w.begun;
}

// Answers "did any write of this group but w end after w began?" at once for groups of
// thousands: the two latest ends are enough.
class LatestEnds {
public:
    // Keeps the two acks with the greatest ended times, first_ holding the greater; on a tie with
    // first_, the ack added earlier stays in first_.
    void add(const Ack& a) {
        if (!first_ || a.ended > first_->ended) {
            second_ = first_;
            first_ = &a;
        } else if (!second_ || a.ended > second_->ended) {
            second_ = &a;
        }
    }
    // If any ack of the group other than w ended after w began, the latest-ending such ack did, so
    // checking it is enough: first_, or second_ when w is first_. An empty group, or one holding
    // only w, answers false.
    bool anyMayFollow(const Ack& w) const {
        const Ack* other = first_ == &w ? second_ : first_;
        return other && other->ended > w.begun;
    }

private:
    const Ack* first_ = nullptr;
    const Ack* second_ = nullptr;
};

QString describe(const Ack& a) {
    return QStringLiteral("%1's %2 of %3 %4 = %5").arg(a.user, a.kind, a.key, a.column, a.value);
}

// Saves and drops: one column of one card each.
void checkCardWrites(const std::vector<Ack>& acks, const ProjectState& before,
                     const ProjectState& after, QStringList& faults) {
    QHash<QString, std::vector<const Ack*>> byCell;
    QHash<QString, LatestEnds> dayDrops;
    LatestEnds panelOps;
    // Builds three indexes: saves and plain drops by card and column, drop-day acks by card and
    // column, and every panel command in one group, since a panel command touches every card.
    for (const Ack& a : acks) {
        const QString cell = a.key + QLatin1Char('/') + a.column;
        if (a.kind.startsWith(QLatin1String("save")) || a.kind == QLatin1String("drop"))
            byCell[cell].push_back(&a);
        // A drop on another day writes the card's panel and day too.
        if (a.kind == QLatin1String("drop-day")) dayDrops[cell].add(a);
        if (a.kind.startsWith(QLatin1String("panel-"))) panelOps.add(a);
    }
    for (auto it = byCell.cbegin(); it != byCell.cend(); ++it) {
        for (const Ack* w : it.value()) {
            // A card missing from the project reads as an empty value. A write whose value is
            // still there passes.
            const QString now = after.cards.value(w->key.toInt()).value(w->column);
            if (now == w->value) continue;
            // Otherwise the write counts as replaced only in three cases: a write to the same cell
            // that may have come later holds exactly the value now there; any drop-day of that
            // cell may have come later; or, for the panel column, any panel command may have come
            // later.
            bool replaced = false;
            for (const Ack* other : it.value())
                replaced = replaced || (mayFollow(*other, *w) && other->value == now);
            replaced = replaced || dayDrops.value(it.key()).anyMayFollow(*w);
            // Inserting or moving a panel renumbers every card's panel.
            if (w->column == QLatin1String("Owning_Panel"))
                replaced = replaced || panelOps.anyMayFollow(*w);
            if (!replaced)
                faults << QStringLiteral("lost: %1; the file holds %2").arg(describe(*w), now);
        }
    }
    // A card's own text field holds what it started with or what a save was told it wrote.
    for (auto it = before.cards.cbegin(); it != before.cards.cend(); ++it) {
        // Only cards present before the soak are checked here.
        const QString now = after.cards.value(it.key()).value(QStringLiteral("Zel5"));
        if (now == it.value().value(QStringLiteral("Zel5"))) continue;
        bool told = false;
        for (const Ack* w : byCell.value(QString::number(it.key()) + QStringLiteral("/Zel5")))
            told = told || w->value == now;
        if (!told)
            faults << QStringLiteral("card %1's Zel5 holds %2, which no save reported")
                          .arg(it.key())
                          .arg(now);
    }
}

// How many cards hold each value of `column`, leaving out the copies replicate made.
QHash<QString, int> countsOf(const ProjectState& state, const QString& column,
                             const QSet<QString>& copies) {
    // Cards whose Zel6 is one of the tokens in copies are skipped; an empty set counts every card.
    QHash<QString, int> counts;
    for (const auto& card : state.cards)
        if (!copies.contains(card.value(QStringLiteral("Zel6")))) ++counts[card.value(column)];
    return counts;
}

// Replicate and Find and Replace: tokens in a column of many cards.
void checkTokens(const std::vector<Ack>& acks, const ProjectState& after, QStringList& faults) {
    // copies holds every replicate token, and told holds every token a user was told was written.
    // Replaces are indexed overall and by their key, the ISO day they ran on; datedDrops holds
    // every ack that set Zel_Start.
    QSet<QString> copies, told;
    LatestEnds replaces, datedDrops;
    QHash<QString, LatestEnds> replacesOfDay;
    for (const Ack& a : acks) {
        if (a.kind == QLatin1String("replicate")) copies << a.value;
        if (a.kind == QLatin1String("replace")) {
            replaces.add(a);
            replacesOfDay[a.key].add(a);
        }
        if (a.column == QLatin1String("Zel_Start")) datedDrops.add(a);
    }
    // Copies are counted by their Zel6 token over all cards. Replaced cards are counted by their
    // Zel7 token, leaving out the cards that replicate made, which countsOf recognises by their
    // Zel6 token.
    const QHash<QString, int> copyCounts = countsOf(after, QStringLiteral("Zel6"), {});
    const QHash<QString, int> replaceCounts = countsOf(after, QStringLiteral("Zel7"), copies);
    for (const Ack& a : acks) {
        if (a.kind == QLatin1String("replicate")) {
            told << a.value;
            const int n = copyCounts.value(a.value);
            // A replicate must be found exactly as many times as it reported writing.
            if (n != a.count)
                faults << QStringLiteral("%1 wrote %2 copies; the file holds %3")
                              .arg(describe(a))
                              .arg(a.count)
                              .arg(n);
        } else if (a.kind == QLatin1String("replace")) {
            told << a.value;
            const int n = replaceCounts.value(a.value);
            // A later replace overwrites the cards of its day, which may by then include
            // cards this one changed and another user dropped on that day.
            const bool replaced = replacesOfDay[a.key].anyMayFollow(a) ||
                                  (datedDrops.anyMayFollow(a) && replaces.anyMayFollow(a));
            // A replace may fall short of its count only when a later write may have overwritten
            // some of its cards. More cards than reported, or fewer with no such write, is a
            // fault. A replace of 5 cards followed by another replace of the same day may leave 3.
            if (n != a.count && !(replaced && n < a.count))
                faults << QStringLiteral("%1 changed %2 cards; the file holds %3")
                              .arg(describe(a))
                              .arg(a.count)
                              .arg(n);
        }
    }
    // Every value shaped like a token in Zel6 or Zel7 of any card, copies included, must be a
    // token that some replicate or replace acknowledged. A token-shaped value contains a hyphen
    // and starts with 'u'.
    for (const auto& card : after.cards)
        for (const QString& column : {QStringLiteral("Zel6"), QStringLiteral("Zel7")}) {
            const QString value = card.value(column);
            if (value.contains(QLatin1Char('-')) && value.startsWith(QLatin1Char('u')) &&
                !told.contains(value))
                faults << QStringLiteral("%1 holds %2, which no user was told was written")
                              .arg(column, value);
        }
}

// Each acknowledged panel command adds its count, 1 for an insert and 0 for a move, so the panel
// total must grow by exactly the number of inserts acknowledged.
void checkPanels(const std::vector<Ack>& acks, const ProjectState& before,
                 const ProjectState& after, QStringList& faults) {
    qsizetype inserted = 0;
    for (const Ack& a : acks)
        if (a.kind.startsWith(QLatin1String("panel-"))) inserted += a.count;
    if (after.panelNumbers.size() != before.panelNumbers.size() + inserted)
        faults << QStringLiteral("%1 panels before, %2 inserts reported, %3 panels after")
                      .arg(before.panelNumbers.size())
                      .arg(inserted)
                      .arg(after.panelNumbers.size());
    // Panels must be numbered 1 to n in order, as text; only the first mismatch is reported,
    // together with the full list.
    for (qsizetype i = 0; i < after.panelNumbers.size(); ++i)
        if (after.panelNumbers[i] != QString::number(i + 1)) {
            faults << QStringLiteral("panels are not numbered 1 to %1: %2")
                          .arg(after.panelNumbers.size())
                          .arg(after.panelNumbers.join(QLatin1Char(',')));
            break;
        }
    // An inserted panel takes the board's slot count, whoever inserted it.
    for (qsizetype i = 0; i < after.panelSlots.size(); ++i)
        if (!before.panelSlots.contains(after.panelSlots[i]))
            faults << QStringLiteral("panel %1 has %2 slots; the board's panels have %3")
                          .arg(i + 1)
                          .arg(after.panelSlots[i], before.panelSlots.value(0));
}

} // namespace

// Faults begin with every error a user logged; the card-write, token and panel checks then append
// theirs in that order. An empty list means nothing was found.
QStringList CheckSoak(const SoakRecord& record, const ProjectState& before,
                      const ProjectState& after) {
    QStringList faults = record.errors;
    checkCardWrites(record.acks, before, after, faults);
    checkTokens(record.acks, after, faults);
    checkPanels(record.acks, before, after, faults);
    return faults;
}
