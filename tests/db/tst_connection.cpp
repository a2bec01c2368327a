#include "DbFixture.h"
#include "ErrorOf.h"

#include "db/DbError.h"
#include "db/PgEngine.h"
#include "db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <sqlite3.h>

using namespace zel;

namespace {

long openError(const QString& path) {
    try {
        Connection c;
        c.open(path);
    } catch (const DbError& e) {
        return e.number();
    }
    return 0;
}

QString integrity(const QString& path) {
    Connection c;
    c.open(path);
    return c.integrityCheck();
}

} // namespace

// Each test runs on a project file and again on a server database; what only a file has (its
// lock file, backups, compaction, copies between files) is tried on the file alone.
class TestConnection : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    ProjectPlaces places;

    QString project(const char* name) {
        const QString path =
            places.fresh(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0));
        Connection c;
        c.create(path);
        buildFixture(c);
        return path;
    }

private slots:
    void initTestCase_data() { engineRows(); }
    void cleanup() { places.clear(); }
    void filesThatAreNotProjects() {
        if (onServer()) QSKIP("a project file's own behaviour");
        QCOMPARE(openError(dir.filePath(QStringLiteral("missing.mdb"))), DbError::kUnspecified);
        const QByteArray garbage("Standard database file, but not ours\0\1\2\3", 40);
        const struct {
            const char* name;
            QByteArray content;
        } files[] = {{"empty.mdb", {}}, {"other.mdb", garbage.repeated(100)}};
        for (const auto& f : files) {
            const QString path = dir.filePath(QString::fromLatin1(f.name));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(f.content);
            file.close();
            QCOMPARE(openError(path), DbError::kObjectNotFound);
            QFile check(path);
            QVERIFY(check.open(QIODevice::ReadOnly));
            QCOMPARE(check.readAll(), f.content); // untouched
            QVERIFY(!QFile::exists(Connection::lockFilePath(path)));
        }
        // A project cut short is refused too.
        const QString good = project("truncated.mdb");
        QFile::resize(good, 1500);
        QVERIFY(openError(good) != 0 || integrity(good) != QLatin1String("ok"));
    }

    void lockFileLivesWhileAnyoneHasTheProjectOpen() {
        if (onServer()) QSKIP("a project file's own behaviour");
        const QString path = project("shared.mdb");
        const QString ldb = Connection::lockFilePath(path);
        QCOMPARE(ldb, QFileInfo(path).dir().filePath(QStringLiteral("shared.ldb")));
        QVERIFY(!QFile::exists(ldb));
        QVERIFY(!Connection::isInUse(path));
        auto first = std::make_unique<Connection>();
        first->open(path);
        Connection second;
        second.open(path);
        QVERIFY(QFile::exists(ldb));
        QVERIFY(Connection::isInUse(path));
        first.reset();
        QVERIFY(QFile::exists(ldb));
        second.close();
        QVERIFY(!QFile::exists(ldb));
        QVERIFY(!Connection::isInUse(path));
    }

    void transactionsAndDataVersion() {
        const QString path = project("tx.mdb");
        Connection a, b;
        a.open(path);
        b.open(path);
        const qint64 before = a.dataVersion();
        QCOMPARE(a.dataVersion(), before); // nothing changed
        {
            Transaction t(b);
            QCOMPARE(b.execute(QStringLiteral("DELETE * FROM tblZelCards")), 6);
            t.rollback();
        }
        QCOMPARE(rowsOf(a, QStringLiteral("SELECT count(*) FROM tblZelCards")), QStringList{"6"});
        b.execute(QStringLiteral("UPDATE tblZelCards SET Zel4 = 'Rome' WHERE Zel_Ref = 1"));
        // Reading changes nothing; this connection's own write does.
        const Connection::ChangeMark mine = b.changeMark();
        QCOMPARE(rowsOf(b, QStringLiteral("SELECT Zel3 FROM tblZelCards WHERE Zel_Ref = 1")),
                 QStringList{"Smith"});
        QCOMPARE(b.changeMark(), mine);
        b.execute(QStringLiteral("UPDATE tblZelCards SET Zel4 = 'Paris' WHERE Zel_Ref = 2"));
        QVERIFY(b.changeMark() != mine);
        // A server tells of the commit a moment after it.
        QTRY_VERIFY_WITH_TIMEOUT(a.dataVersion() != before, 1000);
    }

    // One writer at a time, on both engines: a write while another connection's transaction
    // has written waits, then fails as locked, and leaves its connection ready for the next.
    void oneWriterAtATime() {
        const QString path = project("writers.mdb");
        Connection a, b;
        a.open(path);
        b.open(path);
        b.setBusyTimeout(50);
        const QString update =
            QStringLiteral("UPDATE tblZelCards SET Zel4 = 'Oslo' WHERE Zel_Ref = 1");
        {
            Transaction t(a);
            a.execute(QStringLiteral("UPDATE tblZelCards SET Zel4 = 'Rome' WHERE Zel_Ref = 2"));
            QCOMPARE(errorOf([&] { b.execute(update); }), DbError::kRowLocked);
            QVERIFY(!b.inTransaction());
            QCOMPARE(errorOf([&] {
                         Transaction u(b);
                         b.execute(update);
                     }),
                     DbError::kRowLocked);
            QVERIFY(!b.inTransaction());
            t.commit();
        }
        QCOMPARE(b.execute(update), 1);
        QCOMPARE(rowsOf(a, QStringLiteral("SELECT Zel4 FROM tblZelCards WHERE Zel_Ref IN (1, 2) "
                                          "ORDER BY Zel_Ref")),
                 (QStringList{"Oslo", "Rome"}));
    }

    // The guard undoes what it holds whenever its scope is left without a commit: by an
    // exception, by a failed commit, or after the engine ended the transaction itself.
    void transactionGuardRollsBack() {
        const QString path = project("guard.mdb");
        Connection a;
        a.open(path);
        const QString count = QStringLiteral("SELECT count(*) FROM tblZelCards");
        try {
            Transaction t(a);
            a.execute(QStringLiteral("DELETE * FROM tblZelCards"));
            throw DbError(DbError::kUnspecified, QStringLiteral("stop"));
        } catch (const DbError&) {
        }
        QVERIFY(!a.inTransaction());
        QCOMPARE(rowsOf(a, count), QStringList{"6"});

        {
            Transaction t(a);
            a.execute(QStringLiteral("DELETE * FROM tblZelCards WHERE Zel_Ref = 1"));
            t.commit();
        }
        QCOMPARE(rowsOf(a, count), QStringList{"5"});

        // Another connection reading in a transaction keeps this one from committing a file;
        // a server keeps each its own view.
        if (!onServer()) {
            Connection reader;
            reader.open(path);
            a.setBusyTimeout(10);
            {
                Transaction snapshot(reader);
                QCOMPARE(rowsOf(reader, count), QStringList{"5"});
                Transaction t(a);
                a.execute(QStringLiteral("DELETE * FROM tblZelCards"));
                QCOMPARE(errorOf([&] { t.commit(); }), DbError::kRowLocked);
            }
            QVERIFY(!a.inTransaction());
            QCOMPARE(rowsOf(a, count), QStringList{"5"});
        }

        Transaction t(a);
        QVERIFY(a.inTransaction());
        t.rollback();
        t.rollback(); // nothing left to undo
        QVERIFY(!a.inTransaction());
    }

    void backupWhileAnotherWrites() {
        if (onServer()) QSKIP("a project file's own behaviour");
        const QString path = project("live.mdb");
        Connection reader, writer;
        reader.open(path);
        writer.open(path);
        Transaction pending(writer);
        for (int i = 0; i < 200; ++i)
            writer.execute(QStringLiteral("INSERT INTO tblZelCards (Owning_Panel, Zel3) VALUES (%1, 'w')").arg(i % 9));
        // The writer holds uncommitted rows: the backup is the last committed state.
        const QString copy = dir.filePath(QStringLiteral("backup.mdb"));
        reader.backupTo(copy);
        pending.commit();
        QCOMPARE(integrity(copy), QStringLiteral("ok"));
        Connection c;
        c.open(copy);
        QCOMPARE(rowsOf(c, QStringLiteral("SELECT count(*) FROM tblZelCards")), QStringList{"6"});
        QVERIFY(!QFile::exists(copy + QStringLiteral(".part")));
    }

    void compactKeepsRowsAndCounter() {
        if (onServer()) QSKIP("a project file's own behaviour");
        const QString path = project("big.mdb");
        Connection c;
        c.open(path);
        c.execute(QStringLiteral("DELETE * FROM tblZelCards WHERE Zel_Ref = 6"));
        const QString out = dir.filePath(QStringLiteral("compacted.mdb"));
        c.compactTo(out);
        QVERIFY_THROWS_EXCEPTION(DbError, c.compactTo(out)); // never over an existing file
        Connection d;
        d.open(out);
        QCOMPARE(integrity(out), QStringLiteral("ok"));
        QCOMPARE(rowsOf(d, QStringLiteral("SELECT count(*) FROM tblZelCards")), QStringList{"5"});
        d.execute(QStringLiteral("INSERT INTO tblZelCards (Zel3) VALUES ('after')"));
        QCOMPARE(rowsOf(d, QStringLiteral("SELECT Max(Zel_Ref) FROM tblZelCards")), QStringList{"7"});
    }

    // A name that reads as an address is still only the file of that name.
    void aNameIsAlwaysAPlainFile() {
        if (onServer()) QSKIP("a project file's own behaviour");
        QTemporaryDir here;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(here.path()));
        const QString other = here.filePath(QStringLiteral("x.mdb"));
        {
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep me");
        }
        Connection c;
        c.create(QStringLiteral("file:x.mdb"));
        c.execute(QStringLiteral("CREATE TABLE tblT (Id LONG)"));
        c.close();
        QDir::setCurrent(before);
        QFile f(other);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));
        QCOMPARE(integrity(here.filePath(QStringLiteral("file:x.mdb"))), QStringLiteral("ok"));
    }

    // A colour file whose stored table text carries a second statement: copying from it
    // runs nothing of it, and the project keeps its tables.
    void aCopiedTableRunsNothingOfItsFile() {
        if (onServer()) QSKIP("a project file's own behaviour");
        const QString crafted = dir.filePath(QStringLiteral("Crafted.qvd"));
        {
            Connection m;
            m.create(crafted);
            m.execute(QStringLiteral("CREATE TABLE tblColours (ColNum LONG)"));
        }
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(crafted).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db,
                              "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql = 'CREATE "
                              "TABLE tblColours (ColNum LONG); DROP TABLE tblKeep' WHERE name = "
                              "'tblColours'",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        const QString path = project("victim.mdb");
        Connection c;
        c.open(path);
        c.execute(QStringLiteral("CREATE TABLE tblKeep (Id LONG)"));
        try {
            c.execute(QStringLiteral("Select * INTO tblColours FROM [%1].tblColours").arg(crafted));
            QFAIL("copied");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::kSyntax);
        }
        QVERIFY(c.isTable(QStringLiteral("tblKeep")));
        QVERIFY(!c.isTable(QStringLiteral("tblColours")));
    }

    // A server project: made only in an empty database, named without its password, and
    // its backups and compaction left to the server.
    void aServerProjectsOwnAnswers() {
        if (!onServer()) QSKIP("a server database's own behaviour");
        const QString uri = project("server");
        Connection c;
        c.open(uri);
        QVERIFY(!c.isReadOnly());
        QCOMPARE(c.integrityCheck(), QStringLiteral("ok"));
        QCOMPARE(errorOf([&] { c.backupTo(dir.filePath(QStringLiteral("b.mdb"))); }),
                 DbError::kUnspecified);
        QCOMPARE(errorOf([&] { c.compactTo(dir.filePath(QStringLiteral("c.mdb"))); }),
                 DbError::kUnspecified);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("b.mdb"))));
        QCOMPARE(c.applicationId(), Connection::kApplicationId);
        c.setFormatVersion(3);
        QCOMPARE(c.formatVersion(), 3);
        Connection again;
        QCOMPARE(errorOf([&] { again.create(uri); }), DbError::kUnspecified);
        QString missing = uri;
        missing.replace(QRegularExpression(QStringLiteral("///[^?]*")),
                        QStringLiteral("///zz_no_such_db"));
        QCOMPARE(errorOf([&] { again.open(missing); }), DbError::kUnspecified);
        QCOMPARE(
            ShownServerName(QStringLiteral("postgresql://ann:secret@host/db?password=x&user=ann")),
            QStringLiteral("postgresql://ann@host/db?user=ann"));
        QVERIFY(IsServerProject(QStringLiteral("postgres://host/db")));
        QVERIFY(!IsServerProject(dir.filePath(QStringLiteral("postgresql.mdb"))));
    }

    // Every recordset's open asks whether its table is one, and on a server each asking is a
    // round trip: a table is looked up once, and its own dropping is seen.
    void aServerLooksATableUpOnce() {
        if (!onServer()) QSKIP("a server database's own behaviour");
        Connection c;
        c.open(project("lookups"));
        c.execute(QStringLiteral("CREATE TABLE tblOnce (Id LONG)"));
        Recordset(c, QStringLiteral("SELECT * FROM tblOnce"));
        int lookups = 0;
        c.watchStatements([&](const QByteArray& sql) {
            if (sql.contains("pg_class")) ++lookups;
        });
        for (int i = 0; i < 2; ++i)
            Recordset(c, QStringLiteral("SELECT * FROM tblOnce"));
        c.watchStatements({});
        QCOMPARE(lookups, 0);
        c.execute(QStringLiteral("DROP TABLE tblOnce"));
        QVERIFY(!c.isTable(QStringLiteral("tblOnce")));
    }

    // The size check finds long texts whatever the table is called.
    void shrinkingATextFieldChecksItsTexts() {
        const QString path = project("names.mdb");
        Connection c;
        c.open(path);
        c.execute(QStringLiteral("CREATE TABLE [q\"t] (Name TEXT(50))"));
        c.execute(QStringLiteral("INSERT INTO [q\"t] VALUES ('%1')").arg(QString(40, 'x')));
        try {
            c.execute(QStringLiteral("ALTER TABLE [q\"t] ALTER COLUMN Name TEXT(10)"));
            QFAIL("shrunk");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::kTooLong);
        }
        c.close();
        QCOMPARE(integrity(path), QStringLiteral("ok"));
    }

    // A writer that holds the file past the wait: the open says the project is busy, not
    // that a record is locked.
    void aProjectBusyAtOpenSaysSo() {
        if (onServer()) QSKIP("a project file's own behaviour");
        const QString path = project("busy.mdb");
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        QString text;
        try {
            Connection c;
            c.open(path);
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::kRowLocked);
            text = e.description();
        }
        sqlite3_close(db);
        QCOMPARE(text, "The project '" + path +
                           "' cannot be read: another program has been writing to it for longer "
                           "than the engine waits. Try again when it is done.");
    }

    void selectIntoAnotherFile() {
        if (onServer()) QSKIP("a project file's own behaviour");
        const QString master = dir.filePath(QStringLiteral("Colours.qvd"));
        {
            Connection m;
            m.create(master);
            m.execute(QStringLiteral("CREATE TABLE tblColours (ColNum LONG, ColDesc TEXT(50))"));
            m.execute(QStringLiteral("INSERT INTO tblColours VALUES (255, 'Red')"));
            m.execute(QStringLiteral("INSERT INTO tblColours VALUES (65280, 'Lime')"));
        }
        const QString path = project("target.mdb");
        Connection c;
        c.open(path);
        const QString statement = QStringLiteral("Select * INTO [%1].tblColours FROM [%2].tblColours").arg(path, master);
        c.execute(statement);
        QCOMPARE(rowsOf(c, QStringLiteral("SELECT ColDesc FROM tblColours ORDER BY ColNum")),
                 QStringList({"Red", "Lime"}));
        Recordset rs(c, QStringLiteral("tblColours"));
        QCOMPARE(rs.definedSize(QStringLiteral("ColDesc")), 50);
        try {
            c.execute(statement);
            QFAIL("copied twice");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::kSyntax);
        }
        try {
            c.execute(QStringLiteral("Select * INTO [%1].tblX FROM [%2].tblColours").arg(path, dir.filePath("none.qvd")));
            QFAIL("missing file copied");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::kUnspecified);
        }
        QVERIFY(!QFile::exists(dir.filePath("none.qvd")));
        try {
            c.execute(QStringLiteral("Select * INTO tblY FROM [%1].tblNothing").arg(master));
            QFAIL("missing table copied");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::kObjectNotFound);
        }
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
