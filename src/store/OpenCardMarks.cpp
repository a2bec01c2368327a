/*
 * Keeps the open-card mark in tblUsers. holder() looks for a row of another login that names the
 * card. claim() and release() both go through mark(), which writes the login, the day and the
 * card, with 0 for none, into this login's row.
 */
#include "OpenCardMarks.h"

#include "db/Recordset.h"
#include "db/SqlText.h"

namespace zel {

std::optional<QString> OpenCardMarks::holder(int ref) {
    Recordset others(db_, QStringLiteral("select * from tblUsers where tblusers.zelrefopen = ") +
                              QString::number(ref) + QStringLiteral(" and tblusers.userid <> ") +
                              quoteText(login_));
    // When several others have the card open, only the first row read is reported.
    if (others.eof()) return std::nullopt;
    return others.value(QStringLiteral("UserId")).toString();
}

void OpenCardMarks::claim(int ref, const QDate& today) {
    mark(ref, today, MissingRow::Make);
}

void OpenCardMarks::release(const QDate& today, MissingRow missing) {
    mark(0, today, missing);
}

void OpenCardMarks::mark(int ref, const QDate& today, MissingRow missing) {
    const auto write = [&](Recordset& users) {
        users.setValue(QStringLiteral("userId"), login_);
        users.setValue(QStringLiteral("userdate"), today);
        users.setValue(QStringLiteral("zelrefopen"), ref);
        users.update();
    };
    Recordset users(db_, QStringLiteral("select * from tblUsers where tblusers.userid = ") +
                             quoteText(login_));
    if (!users.eof()) {
        write(users);
        return;
    }
    // With Leave a user who has no row stays without one; otherwise the query is closed and the
    // table opened to add the row.
    if (missing == MissingRow::Leave) return;
    users.close();
    Recordset table(db_, QStringLiteral("tblUsers "));
    table.addNew();
    write(table);
}

} // namespace zel
