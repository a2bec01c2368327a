/*
 * Builds one selection condition for tblZelCards and shares it between a count and a delete. The
 * number shown before removing therefore uses the same rows the delete targets.
 */
#include "RemoveOldStore.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "db/Transaction.h"

namespace zel {

QString RemoveOldStore::condition(const OldCardSelection& s) {
    QString w;
    if (s.allCards) {
        w = QStringLiteral(" where tblZelCards.Zel_Ref > 0");
    } else {
        // Panel 0 does not name a panel; it selects with the fixed bound Owning_Panel < 99.
        w = s.panel > 0 ? QStringLiteral(" where tblZelCards.Owning_Panel = %1").arg(s.panel)
                        : QStringLiteral(" where tblZelCards.Owning_Panel < 99");
        // Before the day after `to`, so a start that carries a time still counts on its day.
        w += QStringLiteral(" and tblZelCards.Zel_Start >= %1 and tblZelCards.Zel_Start < %2")
                 .arg(dateLiteral(s.from), dateLiteral(s.to.addDays(1)));
    }
    if (s.removedOnly) w += QStringLiteral(" and tblZelCards.Removed = True");
    return w;
}

int RemoveOldStore::count(const OldCardSelection& selection) {
    Recordset rs(db_, QStringLiteral("SELECT count(*) as numrecs from tblZelCards") +
                          condition(selection));
    // The count comes back as a single row whose column 0 is numrecs.
    return rs.value(0).toInt();
}

int RemoveOldStore::remove(const OldCardSelection& selection) {
    Transaction t(db_);
    // If execute throws, t is never committed. The returned number is what execute reports as
    // deleted.
    const int gone =
        db_.execute(QStringLiteral("DELETE * from tblZelCards") + condition(selection));
    t.commit();
    return gone;
}

} // namespace zel
