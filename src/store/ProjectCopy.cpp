/*
 * Copies a project's tables row by row into a newly created project, and compares two projects
 * table by table. CopyProject opens the source read-only and creates the destination. Inside one
 * destination transaction and one locked read of the source, it hands each table from tablesOf to
 * CopyTable. CopyTable gives the destination any table or columns it lacks through matchLayout,
 * empties the destination table, then streams the source rows through a ForwardCursor into a
 * BulkInserter. ProjectDifference reuses tablesOf, columnNames and selectAll, so it checks the
 * same tables and columns a copy carries, comparing values through canonical.
 */
#include "ProjectCopy.h"

#include "Schema.h"
#include "Upgrades.h"
#include "ValueIndex.h"
#include "db/BulkInserter.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ForwardCursor.h"
#include "db/ProjectName.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

namespace zel {

namespace {

// What every opening of a project makes again from the cards.
bool madeOnOpening(const QString& table) {
    // The match ignores case, so a source that spells either table differently is still left out
    // of both copying and comparing.
    return table.compare(QLatin1String("tblChangeLog"), Qt::CaseInsensitive) == 0 ||
           table.compare(ValueIndex::kTable, Qt::CaseInsensitive) == 0;
}

// Only schema objects of kind Table are kept, so views and indexes never reach CopyTable; the
// destination gets those from CreateProject instead.
QStringList tablesOf(Connection& db) {
    QStringList tables;
    for (const SchemaObject& o : db.schemaObjects())
        if (o.kind == SchemaKind::Table && !madeOnOpening(o.name)) tables << o.name;
    return tables;
}

QStringList columnNames(const std::vector<TableColumn>& columns) {
    QStringList names;
    for (const TableColumn& c : columns)
        names << c.name;
    return names;
}

// The column's type in the program's SQL, for a table or column the new project lacks.
QString typeText(const TableColumn& c) {
    using T = ColumnInfo::Type;
    switch (c.type) {
    case T::Text:
        // A text column with no positive size, such as 0, is made TEXT(255).
        return QStringLiteral("TEXT(%1)").arg(c.size > 0 ? c.size : 255);
    case T::Short:
        return QStringLiteral("SHORT");
    case T::Long:
        return QStringLiteral("LONG");
    case T::Counter:
        return QStringLiteral("COUNTER");
    case T::Bit:
        return QStringLiteral("BIT");
    case T::DateTime:
        return QStringLiteral("DATETIME");
    case T::Double:
        return QStringLiteral("DOUBLE");
    case T::Memo:
    case T::Other:
        break;
    }
    // Memo, Other and any type not listed above all end here as MEMO.
    return QStringLiteral("MEMO");
}

QString bracketed(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Gives the destination every table and column of the source it lacks.
void matchLayout(Connection& to, const QString& table, const std::vector<TableColumn>& columns) {
    const std::vector<TableColumn> present = to.tableColumns(table);
    // No columns at all means the destination has no such table, so it is made whole from the
    // source's columns.
    if (present.empty()) {
        QStringList defs;
        for (const TableColumn& c : columns)
            defs << bracketed(c.name) + QLatin1Char(' ') + typeText(c);
        to.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                       .arg(bracketed(table), defs.join(QStringLiteral(", "))));
        return;
    }
    const QStringList have = columnNames(present);
    // Existing columns are never dropped or retyped; only names missing case-insensitively are
    // added, each with its own ALTER TABLE.
    for (const TableColumn& c : columns)
        if (!have.contains(c.name, Qt::CaseInsensitive))
            to.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                           .arg(bracketed(table), bracketed(c.name), typeText(c)));
}

QString selectAll(const QString& table, const QStringList& columns) {
    QStringList list;
    for (const QString& c : columns)
        list << bracketed(c);
    return QStringLiteral("SELECT %1 FROM %2")
        .arg(list.join(QStringLiteral(", ")), bracketed(table));
}

} // namespace

void CopyTable(Connection& from, Connection& to, const QString& table) {
    const std::vector<TableColumn> columns = from.tableColumns(table);
    // A source table with no columns is skipped, leaving the destination's table, if any, as it
    // was.
    if (columns.empty()) return;
    matchLayout(to, table, columns);
    const QStringList names = columnNames(columns);
    // The destination's own rows go first, so a new project's default rows are replaced rather
    // than doubled.
    to.execute(QStringLiteral("DELETE FROM %1").arg(bracketed(table)));
    ForwardCursor rows(from, selectAll(table, names));
    // The cards keep their numbers.
    BulkInserter insert(to, table, names, BulkInserter::Counters::Given);
    while (rows.next()) {
        for (int i = 0; i < names.size(); ++i)
            insert.set(i, rows.value(i));
        insert.insert();
    }
    // Rows still held by the inserter are written only here, so leaving out this call would lose
    // the last batch.
    insert.finish();
}

namespace {

// A value as both engines give it back: Yes/No and dates in one spelling each.
QString canonical(const QVariant& v) {
    // Null gets a spelling of its own, so it differs from an empty string or a zero.
    if (v.isNull()) return QStringLiteral("<Null>");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::Double:
        // Seventeen significant digits are enough to tell apart any two different doubles, so a
        // copy that changed a value slightly still shows up as a difference.
        return QString::number(v.toDouble(), 'g', 17);
    default:
        return v.toString();
    }
}

} // namespace

void CopyProject(const QString& source, const QString& destination,
                 const std::function<void(const QString& table)>& progress) {
    Connection from;
    from.open(source, Connection::Access::ReadOnly);
    RequireProjectTables(from);
    // The destination is created before the try, so a refused destination that already existed is
    // never removed by the catch below.
    CreateProject(destination);
    try {
        // The connection lives inside the try, so stack unwinding destroys it before the catch
        // tries to remove the file.
        Connection to;
        to.open(destination);
        // A table a project gets when first opened is made as it would be, its key and all.
        if (from.isTable(QStringLiteral("tblReports"))) EnsureReportsTable(to);
        Transaction t(to);
        // One reading of the source, whatever others write meanwhile.
        Transaction reading(from);
        // The read transaction and lock are taken after the destination transaction, so they are
        // released first when the block ends.
        from.takeReadLock();
        for (const QString& table : tablesOf(from)) {
            if (progress) progress(table);
            CopyTable(from, to, table);
        }
        to.setFormatVersion(from.formatVersion());
        t.commit();
    } catch (...) {
        // Only a destination that is a project file is removed; a server database is left as the
        // failure leaves it.
        if (IsProjectFile(destination)) QFile::remove(destination);
        throw;
    }
}

QString ProjectDifference(Connection& original, Connection& copy) {
    for (const QString& table : tablesOf(original)) {
        const QStringList names = columnNames(original.tableColumns(table));
        const QStringList have = columnNames(copy.tableColumns(table));
        // An empty column list means the copy has no such table.
        if (have.isEmpty()) return QStringLiteral("The copy has no table %1.").arg(table);
        for (const QString& name : names)
            if (!have.contains(name, Qt::CaseInsensitive))
                return QStringLiteral("The copy's table %1 has no column %2.").arg(table, name);
        // Both cursors select the original's columns in the same order, so columns the copy has
        // beyond the original's are ignored; rows are paired in the order each engine returns
        // them.
        ForwardCursor a(original, selectAll(table, names));
        ForwardCursor b(copy, selectAll(table, names));
        for (int row = 1;; ++row) {
            const bool more = a.next();
            // If the original still has a row and the copy does not, more is true and the copy has
            // fewer rows; the reverse gives more.
            if (more != b.next())
                return QStringLiteral("The copy's table %1 has %2 rows than the original.")
                    .arg(table, more ? QStringLiteral("fewer") : QStringLiteral("more"));
            if (!more) break;
            for (int i = 0; i < names.size(); ++i)
                if (canonical(a.value(i)) != canonical(b.value(i)))
                    return QStringLiteral("Row %1 of table %2 differs in %3: %4 against %5.")
                        .arg(QString::number(row), table, names[i], canonical(a.value(i)),
                             canonical(b.value(i)));
        }
    }
    return {};
}

} // namespace zel
