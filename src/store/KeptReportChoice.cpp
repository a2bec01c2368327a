/*
 * Reads and writes one user's kept report choice in the tblOrg row whose System_name is
 * UserOptionsRow's prefix followed by the login. read() gives the defaults when that row is
 * missing or not marked kept. write() updates the row it finds, or adds one when there is none.
 */
#include "KeptReportChoice.h"

#include "db/Recordset.h"
#include "db/SqlText.h"
#include "store/UserOptionsRow.h"

#include <memory>

namespace zel {

namespace {

QString userRow(const QString& login) {
    return QStringLiteral("SELECT * from tblOrg where system_name = ") +
           quoteText(UserOptionsRow::namePrefix() + login);
}

QVariant textOrNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

KeptReportChoice KeptReportChoice::read(Connection& db, const QString& login) {
    KeptReportChoice out;
    Recordset rs(db, userRow(login));
    // A row whose Use_Customqry is off reads as nothing kept, even when CustomQry still holds
    // text.
    if (rs.eof() || !rs.value(QStringLiteral("Use_Customqry")).toBool()) return out;
    out.kept = true;
    out.columns = rs.value(QStringLiteral("CustomQry")).toString();
    out.captions = rs.value(QStringLiteral("UserVerofQry")).toString();
    out.fieldCount = rs.value(QStringLiteral("Slots_Num")).toInt();
    return out;
}

void KeptReportChoice::write(Connection& db, const QString& login) const {
    // Held by pointer so that, when the query finds no row, it can be replaced by the whole table
    // opened for adding.
    auto row = std::make_unique<Recordset>(db, userRow(login));
    if (row->eof()) {
        row = std::make_unique<Recordset>(db, QStringLiteral("tblOrg"));
        row->addNew();
    }
    Recordset& rs = *row;
    rs.setValue(QStringLiteral("System_name"), UserOptionsRow::namePrefix() + login);
    rs.setValue(QStringLiteral("Owner"), login);
    rs.setValue(QStringLiteral("Use_Customqry"), kept);
    // An empty list is stored as null; a choice not kept clears both lists and sets Slots_Num to
    // 0.
    rs.setValue(QStringLiteral("CustomQry"), kept ? textOrNull(columns) : QVariant());
    rs.setValue(QStringLiteral("UserVerofQry"), kept ? textOrNull(captions) : QVariant());
    rs.setValue(QStringLiteral("Slots_Num"), kept ? fieldCount : 0);
    rs.update();
}

} // namespace zel
