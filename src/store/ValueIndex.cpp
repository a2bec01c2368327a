#include "ValueIndex.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ForwardCursor.h"
#include "db/SqlText.h"

namespace zel {

ValueIndex::ValueIndex(Connection& db, int field, bool ignorePanelOne)
    : db_(db), column_(QStringLiteral("Zel%1").arg(field)),
      name_(QStringLiteral("ZelValues%1%2")
                .arg(field)
                .arg(ignorePanelOne ? QStringLiteral("Placed") : QString())),
      ignorePanelOne_(ignorePanelOne) {}

QString ValueIndex::ensure() {
    // Asked before making it: a CREATE, even one that finds the index there, makes the
    // connection forget every statement it has prepared.
    ForwardCursor known(db_, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = ") +
                                 quoteText(QStringLiteral("index")) +
                                 QStringLiteral(" AND name = ") + quoteText(name_));
    if (known.next()) return name_;
    // Partial: cards without the value, often most of them, cost neither space nor writes.
    // The card's reference is the row's key, which every index entry ends with already: the
    // entries are in (value, reference) order without spelling it out, a fifth smaller.
    QString sql =
        QStringLiteral("CREATE INDEX %1 ON tblZelCards (%2) WHERE %2 IS NOT NULL")
            .arg(name_, column_);
    if (ignorePanelOne_) sql += QStringLiteral(" AND Owning_Panel > 1");
    try {
        db_.execute(sql);
    } catch (const DbError&) {
        return {};
    }
    return name_;
}

void ValueIndex::drop(Connection& db, int field) {
    for (bool ignorePanelOne : {false, true})
        db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + ValueIndex(db, field, ignorePanelOne).name_);
}

} // namespace zel
