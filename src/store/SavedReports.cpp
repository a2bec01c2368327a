/*
 * Keeps named report layouts in tblReports, one row per Reportname, read and written through
 * Recordset. names and find treat a missing table (kObjectNotFound) as having no reports and
 * rethrow every other DbError. save calls EnsureReportsTable first, so the table exists before the
 * name lookup. It then updates a matching row in place, or appends a row carrying the name, and
 * the shared write helper fills the other columns. remove sends a DELETE directly. Flags are
 * stored as 1 or 0 and read back as true for any nonzero value.
 */
#include "SavedReports.h"

#include "db/DbError.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "store/Upgrades.h"

namespace zel {

namespace {

QString byName(const QString& name) {
    // The name goes into the statement as a quoteText literal, not a bound parameter; find and
    // save match rows with this same query.
    return QStringLiteral("SELECT * from tblReports where Reportname = ") + quoteText(name);
}

// The table is missing until the first save; every other failure is the caller's.
bool missingTable(const DbError& e) {
    return e.number() == DbError::kObjectNotFound;
}

// Reportname is never set here: save sets it on a new row, and an existing row keeps its own.
// Columns not named here, such as Incitems, are left as they are, and update() stores the row.
void write(Recordset& rs, const SavedReport& r) {
    rs.setValue(QStringLiteral("Updatedby"), r.updatedBy);
    rs.setValue(QStringLiteral("Reportqry"), r.columns);
    rs.setValue(QStringLiteral("Reportshow"), r.captions);
    rs.setValue(QStringLiteral("Grouped"), r.grouped ? 1 : 0);
    rs.setValue(QStringLiteral("Supressed"), r.suppressed ? 1 : 0);
    rs.setValue(QStringLiteral("Usedate"), r.useDate ? 1 : 0);
    rs.setValue(QStringLiteral("Incremoved"), r.includeRemoved ? 1 : 0);
    rs.setValue(QStringLiteral("Fieldsnum"), r.fieldCount);
    rs.update();
}

} // namespace

QStringList SavedReports::names() {
    QStringList out;
    try {
        Recordset rs(db_, QStringLiteral("Select * from tblReports"));
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(QStringLiteral("Reportname")).toString();
    } catch (const DbError& e) {
        if (!missingTable(e)) throw;
    }
    return out;
}

std::optional<SavedReport> SavedReports::find(const QString& name) {
    try {
        Recordset rs(db_, byName(name));
        // Reportname is the table's primary key, so at most one row matches; eof on opening means
        // no report has that name.
        if (rs.eof()) return std::nullopt;
        SavedReport r;
        r.name = rs.value(QStringLiteral("Reportname")).toString();
        r.updatedBy = rs.value(QStringLiteral("Updatedby")).toString();
        r.columns = rs.value(QStringLiteral("Reportqry")).toString();
        r.captions = rs.value(QStringLiteral("Reportshow")).toString();
        r.grouped = rs.value(QStringLiteral("Grouped")).toInt() != 0;
        r.suppressed = rs.value(QStringLiteral("Supressed")).toInt() != 0;
        r.useDate = rs.value(QStringLiteral("Usedate")).toInt() != 0;
        r.includeRemoved = rs.value(QStringLiteral("Incremoved")).toInt() != 0;
        r.fieldCount = rs.value(QStringLiteral("Fieldsnum")).toInt();
        return r;
    } catch (const DbError& e) {
        if (missingTable(e)) return std::nullopt;
        throw;
    }
}

void SavedReports::save(const SavedReport& report) {
    EnsureReportsTable(db_);
    Recordset rs(db_, byName(report.name));
    if (rs.eof()) {
        // The empty lookup is closed before a second recordset is opened on the bare table name to
        // append the row.
        rs.close();
        Recordset table(db_, QStringLiteral("tblReports"));
        table.addNew();
        table.setValue(QStringLiteral("Reportname"), report.name);
        write(table, report);
        return;
    }
    write(rs, report);
}

void SavedReports::remove(const QString& name) {
    db_.execute(QStringLiteral("DELETE FROM tblReports where Reportname = ") + quoteText(name));
}

} // namespace zel
