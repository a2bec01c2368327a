#pragma once

#include <QFile>
#include <QString>
#include <sqlite3.h>

// Makes every later write to `table` of the project at `path` that meets `when` (an SQLite
// expression over NEW or OLD) fail, as a full disk or a broken file would part way through an
// operation. Tests use it to show that an operation changes all or nothing. `event` is
// "UPDATE", "INSERT" or "DELETE".
inline bool FailWritesWhere(const QString& path, const QString& table, const QString& event,
                            const QString& when) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK;
    const QString sql = QStringLiteral("CREATE TRIGGER zc_fail_%1_%2 BEFORE %2 ON %1 WHEN %3 "
                                       "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                            .arg(table, event, when);
    ok = ok && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}
