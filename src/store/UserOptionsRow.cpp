/*
 * Keeps each user's display options in a tblOrg row whose System_name is kRowPrefix followed by
 * the login, reusing the project row's columns: Organisation for the date operator, Address1 for
 * the period, Address2 and Address3 as marker text for two flags, and several BIT and LONG columns
 * for the rest. read maps one such row onto the fields. write and writeRefreshInterval both go
 * through rowToWrite, which finds or appends the row and sets its name and owner, and then call
 * update. Showdaysvert is read and written only when the file has that column.
 */
#include "UserOptionsRow.h"

#include "db/Recordset.h"
#include "db/SqlText.h"

#include <memory>

namespace zel {

namespace {

const QString kRowPrefix = QStringLiteral("zzzzzz");
const QString kIgnorePanelOne = QStringLiteral("labelsinone");
const QString kDeduceDate = QStringLiteral("deddate");
const QString kSticky = QStringLiteral("Showdaysvert");

std::unique_ptr<Recordset> readRow(Connection& db, const QString& login) {
    return std::make_unique<Recordset>(
        db, QStringLiteral("SELECT * from tblOrg where system_name =  ") +
                quoteText(kRowPrefix + login));
}

// The user's row, or a new row of tblOrg named for the user.
std::unique_ptr<Recordset> rowToWrite(Connection& db, const QString& login) {
    std::unique_ptr<Recordset> row = readRow(db, login);
    if (row->eof()) {
        row = std::make_unique<Recordset>(db, QStringLiteral("tblOrg"));
        row->addNew();
    }
    // Rewritten on an existing row too; on a freshly added row these two values are what read will
    // later match on.
    row->setValue(QStringLiteral("System_name"), kRowPrefix + login);
    row->setValue(QStringLiteral("Owner"), login);
    return row;
}

// Empty text is stored as NULL. On reading, NULL's toString() is empty, so an empty value survives
// the round trip.
QVariant textOrNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

QString UserOptionsRow::namePrefix() {
    return kRowPrefix;
}

std::optional<UserOptionsRow> UserOptionsRow::read(Connection& db, const QString& login) {
    const std::unique_ptr<Recordset> row = readRow(db, login);
    if (row->eof()) return std::nullopt;
    const auto text = [&](const char* name) { return row->value(QLatin1String(name)).toString(); };
    const auto flag = [&](const char* name) { return row->value(QLatin1String(name)).toBool(); };
    UserOptionsRow o;
    o.dateOperator = text("Organisation");
    o.period = text("Address1");
    // Any non-empty text counts as set, not only the marker that write stores.
    o.ignorePanelOne = !text("Address2").isEmpty();
    o.deduceDate = !text("Address3").isEmpty();
    o.hoverFields = text("Address4");
    o.refreshIntervalMs = row->value(QStringLiteral("Time_banding_units")).toInt();
    o.showQueueTime = flag("Time_banding");
    // Files without the Showdaysvert column read this option as false.
    o.stickyWithinWeek = row->fieldIndex(kSticky) >= 0 && flag("Showdaysvert");
    o.showDaysVertically = flag("Use_Date");
    o.smallFonts = flag("Warn_NoCards");
    o.boldFont = flag("Reload");
    return o;
}

void UserOptionsRow::write(Connection& db, const QString& login) const {
    const std::unique_ptr<Recordset> row = rowToWrite(db, login);
    Recordset& r = *row;
    r.setValue(QStringLiteral("Organisation"), dateOperator);
    r.setValue(QStringLiteral("Address1"), textOrNull(period));
    r.setValue(QStringLiteral("Address2"),
               textOrNull(ignorePanelOne ? kIgnorePanelOne : QString()));
    r.setValue(QStringLiteral("Address3"), textOrNull(deduceDate ? kDeduceDate : QString()));
    r.setValue(QStringLiteral("Address4"), hoverFields);
    r.setValue(QStringLiteral("Time_banding"), showQueueTime);
    r.setValue(QStringLiteral("Use_Date"), showDaysVertically);
    r.setValue(QStringLiteral("Warn_NoCards"), smallFonts);
    r.setValue(QStringLiteral("Reload"), boldFont);
    // Skipped on files lacking the column, so writing never fails for it.
    if (r.fieldIndex(kSticky) >= 0) r.setValue(kSticky, stickyWithinWeek);
    r.update();
}

// Only Time_banding_units changes; when the user has no row yet, one is added with just the name,
// owner and interval set.
void UserOptionsRow::writeRefreshInterval(Connection& db, const QString& login, int milliseconds) {
    const std::unique_ptr<Recordset> row = rowToWrite(db, login);
    row->setValue(QStringLiteral("Time_banding_units"), milliseconds);
    row->update();
}

} // namespace zel
