#pragma once

#include "db/Connection.h"
#include "db/Transaction.h"
#include "store/SampleProject.h"
#include "store/Schema.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTest>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

// Bad files of every kind a user can hand the program where it wants a project, and a
// snapshot of a folder to show that nothing in it changed.

namespace badfiles {

// What the folder holds: each file's SHA-256, each folder marked. A file changed, added or
// left behind shows as a difference.
using Snapshot = QMap<QString, QByteArray>;

inline Snapshot snapshot(const QString& folder) {
    Snapshot out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            out.insert(name, "<folder>");
            continue;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            out.insert(name, "<unreadable>");
            continue;
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&f);
        out.insert(name, hash.result().toHex());
    }
    return out;
}

// What differs between two snapshots, in name order: "+name" added, "-name" gone, "~name"
// changed.
inline QStringList difference(const Snapshot& before, const Snapshot& after) {
    QMap<QString, QString> out;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()))
            out.insert(it.key(), QLatin1Char('+') + it.key());
        else if (before.value(it.key()) != it.value())
            out.insert(it.key(), QLatin1Char('~') + it.key());
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key())) out.insert(it.key(), QLatin1Char('-') + it.key());
    return out.values();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

inline QByteArray junk() {
    QByteArray bytes;
    quint32 x = 2463534242u;
    for (int i = 0; i < 8192; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        bytes.append(char(x & 0xff));
    }
    return bytes;
}

inline void native(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
             SQLITE_OK);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

// Whether this process can write a file it has made read-only: a superuser can.
inline bool writesIgnoreModes(const QString& folder) {
    const QString probe = folder + QStringLiteral("/probe");
    writeFile(probe, "x");
    QFile::setPermissions(probe, QFile::ReadOwner);
    const bool ignored = ::access(QFile::encodeName(probe).constData(), W_OK) == 0;
    QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(probe);
    return ignored;
}

// The kinds of file a user can hand the program where it wants a project.
enum class Kind {
    Junk,
    Empty,
    Truncated,
    ReadOnly,
    Busy,
    InUse,
    Folder,
    Foreign,
    Older,
    TooOld,
    Newer
};

inline const char* kindName(Kind k) {
    switch (k) {
    case Kind::Junk:
        return "junk";
    case Kind::Empty:
        return "empty";
    case Kind::Truncated:
        return "truncated";
    case Kind::ReadOnly:
        return "read-only";
    case Kind::Busy:
        return "busy";
    case Kind::InUse:
        return "in use";
    case Kind::Folder:
        return "folder";
    case Kind::Foreign:
        return "another program's database";
    case Kind::Older:
        return "older project";
    case Kind::TooOld:
        return "too old";
    case Kind::Newer:
        return "newer project";
    }
    return "";
}

// Another user's copy of the program on the bad file, for as long as the test runs.
struct Holder {
    zel::Connection db;
    std::unique_ptr<zel::Transaction> writing;
};

// Makes the bad file of kind `k` at `path`.
inline void make(Kind k, const QString& path, Holder& holder) {
    switch (k) {
    case Kind::Junk:
        writeFile(path, junk());
        break;
    case Kind::Empty:
        writeFile(path, {});
        break;
    case Kind::Truncated: {
        const QString whole = path + QStringLiteral(".whole");
        zel::CreateProject(whole);
        {
            zel::Connection c;
            c.open(whole);
            zel::FillSampleProject(c, QDate(2007, 3, 14));
        }
        QFile f(whole);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        QVERIFY(bytes.size() > 8 * 4096);
        writeFile(path, bytes.left(bytes.size() / 2));
        QFile::remove(whole);
        break;
    }
    case Kind::ReadOnly:
        zel::CreateProject(path);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        break;
    case Kind::Busy:
        zel::CreateProject(path);
        holder.db.open(path);
        holder.writing = std::make_unique<zel::Transaction>(holder.db);
        holder.db.execute(QStringLiteral("UPDATE tblOrg SET System_name = 'Half done'"));
        break;
    case Kind::InUse:
        zel::CreateProject(path);
        holder.db.open(path);
        break;
    case Kind::Folder:
        QVERIFY(QDir().mkpath(path));
        break;
    case Kind::Foreign:
        native(path, "CREATE TABLE invoices (id INTEGER PRIMARY KEY, total REAL);"
                     "INSERT INTO invoices (total) VALUES (12.5);");
        break;
    case Kind::Older: {
        zel::CreateProject(path);
        native(path, "PRAGMA user_version = 0;"
                     "DROP INDEX CardsByDay;"
                     "ALTER TABLE tblPanel DROP COLUMN Panel_Colour;"
                     "ALTER TABLE tblOrg DROP COLUMN Showdaysvert;");
        break;
    }
    case Kind::TooOld:
        zel::CreateProject(path);
        native(path, "DROP TABLE tblOrg;");
        break;
    case Kind::Newer:
        zel::CreateProject(path);
        native(path, "PRAGMA user_version = 2;");
        break;
    }
}

inline const QList<Kind> kAllKinds = {Kind::Junk,  Kind::Empty,  Kind::Truncated, Kind::ReadOnly,
                                      Kind::Busy,  Kind::InUse,  Kind::Folder,    Kind::Foreign,
                                      Kind::Older, Kind::TooOld, Kind::Newer};

} // namespace badfiles
