#include "ValueIndex.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ForwardCursor.h"
#include "db/SqlText.h"
#include "db/Transaction.h"

#include <QSet>
#include <optional>

namespace zel {

namespace {

// One row per field, choice of panels and value, the value compared as the card fields compare
// it; the key is the order the lists are read in, so a list is one run of the table.
const QString kTableStatement = QStringLiteral(
    "CREATE TABLE tblFieldValues (FieldNo INTEGER NOT NULL, Placed INTEGER NOT NULL, "
    "FieldValue TEXT COLLATE NOCASE NOT NULL, NewestRef INTEGER NOT NULL, "
    "PRIMARY KEY (FieldNo, Placed, FieldValue)) WITHOUT ROWID");

const char* const kEvents[] = {"Insert", "Delete", "Update"};

// The first value of `column` after the walk's current one `w.v` (or the first of all when
// `after` is false), read from the index alone: the value as the card with the lowest
// reference among those that hold it spells it, as grouping the cards gives it.
QString nextValue(const QString& index, const QString& column, bool ignorePanelOne, bool after) {
    QString sql = QStringLiteral("(SELECT %1 FROM tblZelCards INDEXED BY %2 WHERE %1 IS NOT NULL")
                      .arg(column, index);
    if (ignorePanelOne) sql += QStringLiteral(" AND Owning_Panel > 1");
    if (after) sql += QStringLiteral(" AND %1 > w.v").arg(column);
    return sql + QStringLiteral(" ORDER BY %1, Zel_Ref LIMIT 1)").arg(column);
}

// Each value once, in order, found by jumping from one value to the next in the index rather
// than grouping every card; at most `limit` values when it is above 0.
QString valueWalk(const QString& index, const QString& column, bool ignorePanelOne, int limit) {
    const QString more = limit > 0 ? QStringLiteral(" AND w.n < %1").arg(limit) : QString();
    return QStringLiteral("(WITH RECURSIVE w(v, n) AS (SELECT ") +
           nextValue(index, column, ignorePanelOne, false) +
           QStringLiteral(", 1 UNION ALL SELECT ") +
           nextValue(index, column, ignorePanelOne, true) +
           QStringLiteral(", w.n - -1 FROM w WHERE w.v IS NOT NULL") + more +
           QStringLiteral(") SELECT v FROM w WHERE v IS NOT NULL) AS w");
}

// The highest reference among the cards holding the walk's current value.
QString newestOfWalk(const QString& index, const QString& column, bool ignorePanelOne) {
    QString sql = QStringLiteral("(SELECT max(Zel_Ref) FROM tblZelCards INDEXED BY %1 WHERE %2 "
                                 "IS NOT NULL AND %2 = w.v")
                      .arg(index, column);
    if (ignorePanelOne) sql += QStringLiteral(" AND Owning_Panel > 1");
    return sql + QLatin1Char(')');
}

} // namespace

ValueIndex::ValueIndex(Connection& db, int field, bool ignorePanelOne)
    : db_(db), field_(field), column_(QStringLiteral("Zel%1").arg(field)),
      name_(QStringLiteral("ZelValues%1%2")
                .arg(field)
                .arg(ignorePanelOne ? QStringLiteral("Placed") : QString())),
      ignorePanelOne_(ignorePanelOne) {}

QString ValueIndex::triggerName(const char* event) const {
    return QStringLiteral("trg%1_%2").arg(name_, QLatin1String(event));
}

// Puts the row of the value that card row `row` (OLD or NEW) holds back as the cards now have
// it: the spelling of the lowest reference and the highest reference, or no row when no card
// holds the value any more. Both read the ends of the value's run in the index.
QStringList ValueIndex::refresh(const char* row) const {
    const QString cards =
        QStringLiteral("FROM tblZelCards WHERE %1 IS NOT NULL%2 AND %1 = %3.%1")
            .arg(column_, ignorePanelOne_ ? QStringLiteral(" AND Owning_Panel > 1") : QString(),
                 QLatin1String(row));
    const QString key =
        QStringLiteral("FieldNo = %1 AND Placed = %2").arg(field_).arg(ignorePanelOne_ ? 1 : 0);
    return {QStringLiteral("DELETE FROM tblFieldValues WHERE %1 AND FieldValue = %2.%3")
                .arg(key, QLatin1String(row), column_),
            QStringLiteral("INSERT INTO tblFieldValues (FieldNo, Placed, FieldValue, NewestRef) "
                           "SELECT %1, %2, %3, (SELECT max(Zel_Ref) %4) %4 ORDER BY Zel_Ref "
                           "LIMIT 1")
                .arg(QString::number(field_), QString::number(ignorePanelOne_ ? 1 : 0), column_,
                     cards)};
}

ValueIndex::Source ValueIndex::ensure() {
    // Asked before making anything: a CREATE, even one that finds the index there, makes the
    // connection forget every statement it has prepared.
    QStringList names = {name_, kTable};
    for (const char* event : kEvents)
        names << triggerName(event);
    QSet<QString> present;
    for (const SchemaObject& o : db_.schemaObjects())
        if (names.contains(o.name, Qt::CaseInsensitive)) present.insert(o.name);
    const bool haveIndex = present.contains(name_);
    if (present.size() == 5) return Source::Table;
    if (db_.inTransaction()) return haveIndex ? Source::Index : Source::Cards;
    try {
        build(haveIndex, present.contains(kTable));
        return Source::Table;
    } catch (const DbError&) {
    }
    // An index made by an earlier version of the program is still worth walking.
    return haveIndex ? Source::Index : Source::Cards;
}

void ValueIndex::build(bool haveIndex, bool haveTable) {
    Transaction t(db_);
    if (!haveTable) db_.executeNative(kTableStatement);
    if (!haveIndex) {
        // Partial: cards without the value, often most of them, cost neither space nor writes.
        // The card's reference is the row's key, which every index entry ends with already:
        // the entries are in (value, reference) order without spelling it out, a fifth smaller.
        QString sql = QStringLiteral("CREATE INDEX %1 ON tblZelCards (%2) WHERE %2 IS NOT NULL")
                          .arg(name_, column_);
        if (ignorePanelOne_) sql += QStringLiteral(" AND Owning_Panel > 1");
        db_.executeNative(sql);
    }
    // Some of the triggers without the others, or rows left by a dropped one, say nothing of
    // what the rows hold: they are made afresh.
    for (const char* event : kEvents)
        db_.dropTrigger(triggerName(event));
    const int placed = ignorePanelOne_ ? 1 : 0;
    db_.executeNative(
        QStringLiteral("DELETE FROM tblFieldValues WHERE FieldNo = %1 AND Placed = %2")
            .arg(field_)
            .arg(placed));
    db_.executeNative(QStringLiteral("INSERT INTO tblFieldValues (FieldNo, Placed, FieldValue, "
                                     "NewestRef) SELECT %1, %2, w.v, ")
                          .arg(field_)
                          .arg(placed) +
                      newestOfWalk(name_, column_, ignorePanelOne_) + QStringLiteral(" FROM ") +
                      valueWalk(name_, column_, ignorePanelOne_, 0));

    // Only a write that can change a value's row runs the refresh: a card moved between two
    // panels other than 1, or a value written again as it was, does not. The value is compared
    // exactly, so that a change of case alone still refreshes the spelling.
    const auto placedCard = [&](const char* row) {
        return ignorePanelOne_ ? QStringLiteral(" AND %1.Owning_Panel > 1").arg(QLatin1String(row))
                               : QString();
    };
    const QString c = column_;
    QStringList updateOf = {c, QStringLiteral("Zel_Ref")};
    QString changed = QStringLiteral("OLD.%1 IS NOT NEW.%1 COLLATE BINARY OR OLD.Zel_Ref IS NOT "
                                     "NEW.Zel_Ref")
                          .arg(c);
    if (ignorePanelOne_) {
        updateOf << QStringLiteral("Owning_Panel");
        changed += QStringLiteral(" OR (OLD.Owning_Panel > 1) IS NOT (NEW.Owning_Panel > 1)");
    }
    const auto trigger = [&](const char* event, TriggerEvent on, const QString& when,
                             const QStringList& body) {
        TriggerDefinition d;
        d.name = triggerName(event);
        d.table = QStringLiteral("tblZelCards");
        d.event = on;
        if (on == TriggerEvent::Update) d.updateOf = updateOf;
        d.when = when;
        d.body = body;
        db_.createTrigger(d);
    };
    trigger("Insert", TriggerEvent::Insert,
            QStringLiteral("NEW.%1 IS NOT NULL").arg(c) + placedCard("NEW"), refresh("NEW"));
    trigger("Delete", TriggerEvent::Delete,
            QStringLiteral("OLD.%1 IS NOT NULL").arg(c) + placedCard("OLD"), refresh("OLD"));
    trigger("Update", TriggerEvent::Update, changed, refresh("OLD") + refresh("NEW"));
    t.commit();
}

QString ValueIndex::listQuery(Source source, bool latest, int limit) const {
    if (source == Source::Table) {
        QString sql = QStringLiteral("SELECT FieldValue%1 FROM tblFieldValues WHERE FieldNo = %2 "
                                     "AND Placed = %3 ORDER BY FieldValue")
                          .arg(latest ? QStringLiteral(", NewestRef") : QString())
                          .arg(field_)
                          .arg(ignorePanelOne_ ? 1 : 0);
        if (limit > 0) sql += QStringLiteral(" LIMIT %1").arg(limit);
        return sql;
    }
    return QStringLiteral("SELECT w.v") +
           (latest ? QStringLiteral(", ") + newestOfWalk(name_, column_, ignorePanelOne_)
                   : QString()) +
           QStringLiteral(" FROM ") + valueWalk(name_, column_, ignorePanelOne_, limit);
}

void ValueIndex::drop(Connection& db, int field) {
    std::optional<Transaction> t;
    if (!db.inTransaction()) t.emplace(db);
    for (bool ignorePanelOne : {false, true}) {
        const ValueIndex v(db, field, ignorePanelOne);
        for (const char* event : kEvents)
            db.dropTrigger(v.triggerName(event));
        db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + v.name_);
    }
    if (db.isTable(kTable))
        db.executeNative(
            QStringLiteral("DELETE FROM tblFieldValues WHERE FieldNo = %1").arg(field));
    if (t) t->commit();
}

} // namespace zel
