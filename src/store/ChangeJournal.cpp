#include "ChangeJournal.h"

#include "db/Connection.h"
#include "db/ForwardCursor.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "db/Transaction.h"
#include "store/UserOptionsRow.h"
#include "store/ValueIndex.h"

#include <QHash>
#include <algorithm>

namespace zel {

namespace {

// The numbered trigger names say which way of journaling made them, so a project journaled in
// another way is made over.
const QString kJournal = QStringLiteral("tblChangeLog");
const QString kTriggerPrefix = QStringLiteral("trgJournal");
const QString kTriggerVersion = QStringLiteral("trgJournal2_");

// Seq never gives a number twice, even after rows are removed, so a number asked about
// can never stand for a later write. A card's dates are kept as stored, before the write
// (Start1, End1) and after it (Start2, End2), and read as days only when asked: the
// triggers stay small, and a trigger runs with every statement that writes.
const QString kJournalTable = QStringLiteral(
    "CREATE TABLE tblChangeLog (Seq COUNTER PRIMARY KEY, Tbl TEXT(64) NOT NULL, Op LONG, "
    "Start1 DATETIME, End1 DATETIME, Start2 DATETIME, End2 DATETIME)");
const QStringList kJournalColumns = {"Seq", "Tbl", "Op", "Start1", "End1", "Start2", "End2"};

// Stand for days that cannot be read: before and after every "yyyy-MM-dd".
const QString kBeforeAll = QStringLiteral("");
const QString kAfterAll = QStringLiteral("~");

QString triggerName(const QString& table, TriggerEvent w) {
    static const char* const words[] = {"Insert", "Update", "Delete"};
    return kTriggerVersion + table + QLatin1Char('_') + QLatin1String(words[int(w)]);
}

// What the journal says of a write to `table`: the table's name, and for cards the days.
QString journalRow(const QString& table, TriggerEvent w) {
    const bool cards = table.compare(QLatin1String("tblZelCards"), Qt::CaseInsensitive) == 0;
    const bool org = table.compare(QLatin1String("tblOrg"), Qt::CaseInsensitive) == 0;
    if (cards) {
        const QString name = quoteText(table);
        switch (w) {
        case TriggerEvent::Insert:
            return QStringLiteral("(Tbl, Op, Start2, End2) VALUES (%1, 0, NEW.Zel_Start, "
                                  "NEW.Zel_End)")
                .arg(name);
        case TriggerEvent::Update:
            return QStringLiteral("(Tbl, Op, Start1, End1, Start2, End2) VALUES (%1, 1, "
                                  "OLD.Zel_Start, OLD.Zel_End, NEW.Zel_Start, NEW.Zel_End)")
                .arg(name);
        case TriggerEvent::Delete:
            return QStringLiteral("(Tbl, Op, Start1, End1) VALUES (%1, 2, OLD.Zel_Start, "
                                  "OLD.Zel_End)")
                .arg(name);
        }
    }
    if (org) {
        const QString pattern = quoteText(UserOptionsRow::namePrefix() + QLatin1Char('%'));
        const auto user = [&](const char* row) {
            return QStringLiteral("%1.System_name LIKE %2").arg(QLatin1String(row), pattern);
        };
        const QString isUser = w == TriggerEvent::Insert ? user("NEW")
                               : w == TriggerEvent::Delete
                                   ? user("OLD")
                                   : user("OLD") + QStringLiteral(" AND ") + user("NEW");
        return QStringLiteral("(Tbl) VALUES (CASE WHEN %1 THEN %2 ELSE %3 END)")
            .arg(isUser, quoteText(ChangeJournal::kUserOptionRows), quoteText(table));
    }
    return QStringLiteral("(Tbl) VALUES (%1)").arg(quoteText(table));
}

TriggerDefinition journalTrigger(const QString& table, TriggerEvent w) {
    TriggerDefinition d;
    d.name = triggerName(table, w);
    d.table = table;
    d.event = w;
    d.body = {QStringLiteral("INSERT INTO tblChangeLog ") + journalRow(table, w),
              QStringLiteral("DELETE FROM tblChangeLog WHERE Seq <= (SELECT max(Seq) FROM "
                             "tblChangeLog) - %1")
                  .arg(ChangeJournal::kKept)};
    return d;
}

constexpr TriggerEvent kEvents[] = {TriggerEvent::Insert, TriggerEvent::Update,
                                    TriggerEvent::Delete};

// The project's own layout: its tables, whether the journal is there as made now, and the
// text of each trigger by name.
struct Layout {
    QStringList tables;
    bool journal = false, journalAsMade = false;
    QHash<QString, QString> triggers;
};

Layout readLayout(Connection& db) {
    Layout l;
    for (const SchemaObject& o : db.schemaObjects()) {
        if (o.kind == SchemaKind::Trigger)
            l.triggers.insert(o.name, o.text);
        else if (o.kind != SchemaKind::Table)
            continue;
        else if (o.name.compare(kJournal, Qt::CaseInsensitive) == 0)
            l.journal = true;
        // The value lists' table changes only with the cards, whose own triggers tell of the
        // write; no board reads it.
        else if (o.name.compare(ValueIndex::kTable, Qt::CaseInsensitive) != 0)
            l.tables << o.name;
    }
    if (l.journal) {
        QStringList columns;
        for (const TableColumn& c : db.tableColumns(kJournal))
            columns << c.name;
        l.journalAsMade = columns == kJournalColumns;
    }
    return l;
}

bool isComplete(Connection& db, const Layout& l) {
    if (!l.journalAsMade) return false;
    for (const QString& table : l.tables)
        for (TriggerEvent w : kEvents) {
            const TriggerDefinition d = journalTrigger(table, w);
            const auto found = l.triggers.constFind(d.name);
            if (found == l.triggers.constEnd() || *found != db.triggerText(d)) return false;
        }
    return true;
}

QString dayText(const std::optional<QDate>& d, const QString& open) {
    if (!d || d->year() < 1000 || d->year() > 9999) return open;
    return d->toString(QStringLiteral("yyyy-MM-dd"));
}

// The day of a stored date ("2024-05-15" or "2024-05-15 10:30:00"); empty for anything else.
QString storedDay(const ForwardCursor& row, int column) {
    const QString text = row.toString(column);
    if (text.size() < 10) return {};
    for (int i = 0; i < 10; ++i)
        if ((i == 4 || i == 7) ? text[i] != QLatin1Char('-') : !text[i].isDigit()) return {};
    return text.left(10);
}

// Whether a card with the dates of `startColumn` and the column after it can show on a day
// from `first` to `last`: a board picks cards by their start, and a time-banded day also
// by the days from start to end. A start that cannot be read reaches every day; an end that
// cannot be read, every later day.
bool cardMeets(const ForwardCursor& row, int startColumn, const QString& first,
               const QString& last) {
    const QString start = storedDay(row, startColumn);
    if (start.isEmpty()) return true;
    const QString end =
        row.value(startColumn + 1).isNull() ? start : storedDay(row, startColumn + 1);
    const QString lo = end.isEmpty() ? start : std::min(start, end);
    const QString hi = end.isEmpty() ? kAfterAll : std::max(start, end);
    return lo <= last && hi >= first;
}

} // namespace

bool ChangeJournal::install() {
    // Read inside the transaction, so two copies loading the board at once cannot both make it.
    Transaction t(db_);
    const Layout now = readLayout(db_);
    if (isComplete(db_, now)) return false;
    for (auto it = now.triggers.begin(); it != now.triggers.end(); ++it)
        if (it.key().startsWith(kTriggerPrefix)) db_.dropTrigger(it.key());
    if (!now.journalAsMade) {
        if (now.journal) db_.execute(QStringLiteral("DROP TABLE tblChangeLog"));
        db_.execute(kJournalTable);
    }
    for (const QString& table : now.tables)
        for (TriggerEvent w : kEvents)
            db_.createTrigger(journalTrigger(table, w));
    t.commit();
    return true;
}

bool ChangeJournal::complete() {
    return isComplete(db_, readLayout(db_));
}

qint64 ChangeJournal::last() {
    Recordset rs(db_, QStringLiteral("SELECT max(Seq) AS Latest FROM tblChangeLog"));
    return rs.value(0).toLongLong();
}

ChangeJournal::Since ChangeJournal::since(qint64 mark, const DayRange& days,
                                          const QStringList& ignored) {
    const QString first = dayText(days.first, kBeforeAll);
    const QString last = dayText(days.last, kAfterAll);
    // The same text at every tick, so it is translated and prepared once; newest first, so
    // only the writes after the mark are read. One statement sees the journal of one moment.
    ForwardCursor rows(db_, QStringLiteral("SELECT Seq, Tbl, Op, Start1, End1, Start2, End2 "
                                           "FROM tblChangeLog ORDER BY Seq DESC"));
    Since out;
    bool newest = true;
    qint64 expected = 0; // the number the next row must have, when none is missing
    while (rows.next()) {
        const qint64 seq = rows.toLongLong(0);
        if (newest)
            out.last = seq;
        else if (seq != expected)
            return out;
        newest = false;
        if (seq <= mark) break;
        expected = seq - 1;
        const QString table = rows.toString(1);
        if (ignored.contains(table, Qt::CaseInsensitive)) continue;
        const int op = rows.toInt(2);
        // One write that matters is enough; what came before it no longer does.
        if (table.compare(QLatin1String("tblZelCards"), Qt::CaseInsensitive) != 0 ||
            (op != 0 && cardMeets(rows, 3, first, last)) ||
            (op != 2 && cardMeets(rows, 5, first, last))) {
            out.answer = Answer::Touched;
            return out;
        }
    }
    // Nothing after the mark, or the rows just after it trimmed away: the journal cannot say.
    if (out.last > mark && expected == mark) out.answer = Answer::Untouched;
    return out;
}

} // namespace zel
