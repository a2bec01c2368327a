#pragma once

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <sqlite3.h>

// Everything a project file holds, as sorted lines of text, to say that a file is exactly as
// it was before an operation or exactly as the operation leaves it. Left out, as it differs
// between two runs of the same operation without anything being wrong:
// - the change journal (tblChangeLog): its sequence numbers count every write ever made,
//   a rolled-back one included, and it holds when each write was made;
// - where each table lies in the file (the schema's page numbers), which compaction changes;
// - the find index's own tables: their contents are the index's bookkeeping over the cards,
//   which are compared themselves;
// - the folder of the run, where a value names a file in it (`folder`, shown as "<folder>").
struct ProjectSnapshot {
    QStringList lines;
    QString error; // why the file could not be read; empty when it was

    bool operator==(const ProjectSnapshot& o) const {
        return error.isEmpty() && o.error.isEmpty() && lines == o.lines;
    }

    static ProjectSnapshot of(const QString& path, const QString& folder = {}) {
        ProjectSnapshot s;
        s.folder_ = folder;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK) {
            s.error = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_close(db);
            return s;
        }
        QStringList tables;
        QSet<QString> skipped{QStringLiteral("tblchangelog")};
        s.read(db,
               "SELECT type, name, tbl_name, sql FROM sqlite_schema WHERE name NOT LIKE "
               "'sqlite_autoindex%' ORDER BY type, name",
               QStringLiteral("schema"), [&](sqlite3_stmt* st) {
                   const QString type = text(st, 0), name = text(st, 1), sql = text(st, 3);
                   if (type == QLatin1String("table") &&
                       sql.startsWith(QLatin1String("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive))
                       skipped << name.toLower() + QLatin1Char('_');
                   else if (type == QLatin1String("table"))
                       tables << name;
               });
        for (const QString& table : std::as_const(tables)) {
            const QString lower = table.toLower();
            bool skip = skipped.contains(lower);
            for (const QString& prefix : skipped)
                skip = skip || (prefix.endsWith(QLatin1Char('_')) && lower.startsWith(prefix));
            if (skip) continue;
            const QString sql = QStringLiteral("SELECT * FROM \"%1\"").arg(table);
            s.read(db, sql.toUtf8(), table, {});
        }
        sqlite3_close(db);
        return s;
    }

    static ProjectSnapshot of(const QString& path, const QString& destination,
                              const QString& folder) {
        ProjectSnapshot s = of(path, folder), d = of(destination, folder);
        for (QString& line : d.lines)
            line.prepend(QStringLiteral("destination "));
        s.lines += d.lines;
        if (s.error.isEmpty()) s.error = d.error;
        return s;
    }

    // The lines only one side has, a few of each: what a failed comparison shows.
    QString diff(const ProjectSnapshot& other, int most = 8) const {
        if (!error.isEmpty() || !other.error.isEmpty())
            return QStringLiteral("unreadable: ") + error + QLatin1Char(' ') + other.error;
        const QSet<QString> mine(lines.begin(), lines.end()),
            theirs(other.lines.begin(), other.lines.end());
        QStringList out;
        auto list = [&](const QStringList& from, const QSet<QString>& not_in, const char* sign) {
            int shown = 0;
            for (const QString& line : from)
                if (!not_in.contains(line) && shown++ < most)
                    out << QLatin1String(sign) + line.left(200);
        };
        list(lines, theirs, "- ");
        list(other.lines, mine, "+ ");
        return out.join(QLatin1Char('\n'));
    }

private:
    QString folder_;

    static QString text(sqlite3_stmt* st, int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    }
    QString value(sqlite3_stmt* st, int i) const {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL:
            return QStringLiteral("NULL");
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(st, i));
        case SQLITE_FLOAT:
            return QString::number(sqlite3_column_double(st, i), 'g', 17);
        case SQLITE_BLOB:
            return QStringLiteral("x'") +
                   QString::fromLatin1(
                       QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                  sqlite3_column_bytes(st, i))
                           .toHex()) +
                   QLatin1Char('\'');
        default:
            QString t = text(st, i);
            if (!folder_.isEmpty()) t.replace(folder_, QStringLiteral("<folder>"));
            return QLatin1Char('\'') + t + QLatin1Char('\'');
        }
    }
    void read(sqlite3* db, const QByteArray& sql, const QString& table,
              const std::function<void(sqlite3_stmt*)>& each) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errmsg(db));
            return;
        }
        QStringList rows;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                fields << value(st, i);
            rows << table + QLatin1String(": ") + fields.join(QLatin1Char('|'));
            if (each) each(st);
        }
        if (rc != SQLITE_DONE) error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        rows.sort();
        lines += rows;
    }
};
