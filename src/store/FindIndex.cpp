#include "FindIndex.h"

#include "Schema.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ForwardCursor.h"
#include "db/Transaction.h"

#include <QStringList>

namespace zel {

namespace {

// Cards indexed per step: a step takes well under a second, so the progress moves.
constexpr int kStep = 50000;

const QStringList& triggerNames() {
    static const QStringList names = {QStringLiteral("FindTextAdd"),
                                      QStringLiteral("FindTextChange"),
                                      QStringLiteral("FindTextRemove")};
    return names;
}

// The server's index over the same text as the file's table, which it keeps itself.
const QString kExpressionIndex = QStringLiteral("find_text");

const QString kRemoveRow = QStringLiteral("DELETE FROM tblFindText WHERE rowid = OLD.Zel_Ref");

QString insertRow() {
    return QStringLiteral("INSERT INTO tblFindText (rowid, Alltext) VALUES (NEW.Zel_Ref, %1)")
        .arg(SearchTextExpression(QStringLiteral("NEW.")));
}

// Only a change of the searched text costs an index update: a card dragged to another slot
// or panel does not.
QStringList changedColumns() {
    QStringList names;
    for (int n = 3; n <= 20; ++n)
        names << QStringLiteral("Zel%1").arg(n);
    names << QStringLiteral("Zel_memo") << QStringLiteral("Zel_Ref");
    return names;
}

TriggerDefinition trigger(int which) {
    TriggerDefinition d;
    d.name = triggerNames()[which];
    d.table = QStringLiteral("tblZelCards");
    d.event = TriggerEvent(which);
    if (d.event == TriggerEvent::Update) d.updateOf = changedColumns();
    if (d.event != TriggerEvent::Insert) d.body << kRemoveRow;
    if (d.event != TriggerEvent::Delete) d.body << insertRow();
    return d;
}

void createTable(Connection& db) {
    // Without the trigrams' positions the index is half the size and made twice as fast; a
    // word then matches the cards holding all its trigrams anywhere, and the Like test that
    // follows on those few cards keeps only the real matches.
    db.executeNative(QStringLiteral("CREATE VIRTUAL TABLE tblFindText USING fts5(Alltext, tokenize "
                                    "= 'trigram', detail = none)"));
}

void createTriggers(Connection& db) {
    for (int which = 0; which < int(triggerNames().size()); ++which)
        db.createTrigger(trigger(which));
}

qint64 scalar(Connection& db, const QString& sql) {
    ForwardCursor c(db, sql);
    return c.next() ? c.toLongLong(0) : 0;
}

void createExpressionIndex(Connection& db) {
    db.createWordIndex(kExpressionIndex, QStringLiteral("tblZelCards"),
                       SearchTextExpression(QString()));
}

} // namespace

bool HasFindIndex(Connection& db) {
    const WordIndexing kind = db.wordIndexing();
    if (kind == WordIndexing::Expression)
        return db.hasSchemaObject(SchemaKind::Index, kExpressionIndex);
    if (kind != WordIndexing::Table || !db.isTable(QStringLiteral("tblFindText"))) return false;
    int triggers = 0;
    for (const SchemaObject& o : db.schemaObjects())
        if (o.kind == SchemaKind::Trigger && triggerNames().contains(o.name, Qt::CaseInsensitive))
            ++triggers;
    return triggers == triggerNames().size();
}

void CreateFindIndex(Connection& db) {
    switch (db.wordIndexing()) {
    case WordIndexing::None:
        return;
    case WordIndexing::Expression:
        try {
            createExpressionIndex(db);
        } catch (const DbError&) {
            // A server without the trigram index leaves Find reading every card.
        }
        return;
    case WordIndexing::Table:
        createTable(db);
        createTriggers(db);
        return;
    }
}

void DropFindIndex(Connection& db) {
    if (db.wordIndexing() == WordIndexing::Expression)
        db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + kExpressionIndex);
    if (db.wordIndexing() != WordIndexing::Table) return;
    for (const QString& name : triggerNames())
        db.dropTrigger(name);
    db.executeNative(QStringLiteral("DROP TABLE IF EXISTS tblFindText"));
}

bool EnsureFindIndex(Connection& db, const std::function<void(int done, int total)>& progress) {
    // Asked before writing: a schema change makes the connection forget its prepared statements.
    if (HasFindIndex(db)) return true;
    if (db.isReadOnly() || db.wordIndexing() == WordIndexing::None) return false;
    if (db.wordIndexing() == WordIndexing::Expression) {
        // Made in one go by the server, beside the other users' writes: the progress has
        // only its start and its end.
        const int total = int(scalar(db, QStringLiteral("SELECT count(*) FROM tblZelCards")));
        if (progress) progress(0, total);
        try {
            createExpressionIndex(db);
        } catch (const DbError&) {
            // No trigram index on this server, or no right to add it.
            return false;
        }
        if (progress) progress(total, total);
        return true;
    }
    try {
        Transaction t(db);
        // Whatever a failed or older attempt left is made again from the cards.
        DropFindIndex(db);
        createTable(db);
        const int total = int(scalar(db, QStringLiteral("SELECT count(*) FROM tblZelCards")));
        const qint64 last = scalar(db, QStringLiteral("SELECT max(Zel_Ref) FROM tblZelCards"));
        if (progress) progress(0, total);
        int done = 0;
        for (qint64 from = 0; from < last; from += kStep) {
            done += db.execute(QStringLiteral("INSERT INTO tblFindText (rowid, Alltext) SELECT "
                                              "Zel_Ref, %1 FROM tblZelCards WHERE Zel_Ref > %2 AND "
                                              "Zel_Ref <= %3")
                                   .arg(SearchTextExpression(QString()))
                                   .arg(from)
                                   .arg(from + kStep));
            if (progress) progress(done, total);
        }
        // One segment instead of one per step: each search then reads one b-tree.
        db.executeNative(
            QStringLiteral("INSERT INTO tblFindText(tblFindText) VALUES ('optimize')"));
        createTriggers(db);
        t.commit();
    } catch (const DbError& e) {
        // Another program holds the write lock, or the file turned out not to be writable.
        if (e.number() == DbError::kUnspecified || e.number() == DbError::kRowLocked ||
            db.isReadOnly())
            return false;
        throw;
    }
    return true;
}

} // namespace zel
