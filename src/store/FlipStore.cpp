/*
 * Fills tblFlip with the distinct values of one card column, each numbered by a window function
 * over the grouped rows, and reads them back by that number. values() only reflects the column
 * given to the last rank() that committed.
 */
#include "FlipStore.h"

#include "db/Connection.h"
#include "db/ForwardCursor.h"
#include "db/Transaction.h"

namespace zel {

int FlipStore::rank(const QString& column, bool ignorePanelOne) {
    const QString field = QStringLiteral("tblZelCards.") + column;
    // Numbered in the grouping's order, which is the order of the lists read from it.
    QString insert = QStringLiteral("INSERT INTO tblFlip ( flipfield, rank ) SELECT ") + field +
                     QStringLiteral(", row_number() OVER (ORDER BY ") + field +
                     QStringLiteral(") From tblZelCards where tblZelCards.Removed = False");
    if (ignorePanelOne) insert += QStringLiteral(" and tblZelCards.Owning_Panel > 1");
    insert += QStringLiteral(" GROUP BY ") + field;

    // Clearing and refilling in one transaction means a failed insert leaves the previous ranking
    // in place, not an empty table.
    Transaction t(db_);
    db_.execute(QStringLiteral("DELETE * from tblFlip"));
    // The rows inserted are one per distinct value, so the count returned is the number of panels
    // the regrouped board needs.
    const int count = db_.execute(insert);
    t.commit();
    return count;
}

std::vector<FlipStore::Value> FlipStore::values() {
    std::vector<Value> out;
    ForwardCursor rows(db_, QStringLiteral("Select flipfield, rank from tblFlip ORDER BY rank"));
    while (rows.next()) {
        const QVariant v = rows.value(0);
        // A null field becomes nullopt rather than an empty string, so cards with the field left
        // empty keep a rank of their own.
        out.push_back({rows.toInt(1), v.isNull() ? std::nullopt
                                                 : std::optional<QString>(v.toString())});
    }
    return out;
}

} // namespace zel
