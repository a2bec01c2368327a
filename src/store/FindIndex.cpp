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

QString insertRow(const QString& row) {
    return QStringLiteral("INSERT INTO tblFindText(rowid, Alltext) VALUES (%1Zel_Ref, %2);")
        .arg(row, SearchTextExpression(row));
}

// Only a change of the searched text costs an index update: a card dragged to another slot
// or panel does not.
QString changedColumns() {
    QStringList names;
    for (int n = 3; n <= 20; ++n)
        names << QStringLiteral("Zel%1").arg(n);
    names << QStringLiteral("Zel_memo") << QStringLiteral("Zel_Ref");
    return names.join(QStringLiteral(", "));
}

void createTable(Connection& db) {
    // Without the trigrams' positions the index is half the size and made twice as fast; a
    // word then matches the cards holding all its trigrams anywhere, and the Like test that
    // follows on those few cards keeps only the real matches.
    db.executeNative(QStringLiteral("CREATE VIRTUAL TABLE tblFindText USING fts5(Alltext, tokenize "
                                    "= 'trigram', detail = none)"));
}

void createTriggers(Connection& db) {
    db.executeNative(
        QStringLiteral("CREATE TRIGGER FindTextAdd AFTER INSERT ON tblZelCards BEGIN ") +
        insertRow(QStringLiteral("new.")) + QStringLiteral(" END"));
    db.executeNative(QStringLiteral("CREATE TRIGGER FindTextChange AFTER UPDATE OF ") +
                     changedColumns() +
                     QStringLiteral(" ON tblZelCards BEGIN DELETE FROM tblFindText WHERE rowid = "
                                    "old.Zel_Ref; ") +
                     insertRow(QStringLiteral("new.")) + QStringLiteral(" END"));
    db.executeNative(
        QStringLiteral("CREATE TRIGGER FindTextRemove AFTER DELETE ON tblZelCards BEGIN "
                       "DELETE FROM tblFindText WHERE rowid = old.Zel_Ref; END"));
}

qint64 scalar(Connection& db, const QString& sql) {
    ForwardCursor c(db, sql);
    return c.next() ? c.toLongLong(0) : 0;
}

} // namespace

bool HasFindIndex(Connection& db) {
    ForwardCursor known(db,
                        QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE (type = "
                                       "'trigger' AND name IN ('FindTextAdd', 'FindTextChange', "
                                       "'FindTextRemove')) OR (type = 'table' AND name = "
                                       "'tblFindText')"));
    return known.next() && known.toInt(0) == triggerNames().size() + 1;
}

void CreateFindIndex(Connection& db) {
    createTable(db);
    createTriggers(db);
}

void DropFindIndex(Connection& db) {
    for (const QString& name : triggerNames())
        db.executeNative(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
    db.executeNative(QStringLiteral("DROP TABLE IF EXISTS tblFindText"));
}

bool EnsureFindIndex(Connection& db, const std::function<void(int done, int total)>& progress) {
    // Asked before writing: a schema change makes the connection forget its prepared statements.
    if (HasFindIndex(db)) return true;
    if (db.isReadOnly()) return false;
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
