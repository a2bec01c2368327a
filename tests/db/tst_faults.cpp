#include "DbFixture.h"
#include "ErrorOf.h"

#include "db/DbError.h"
#include "db/FaultInjection.h"
#include "db/FileSteps.h"
#include "db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace zel;
namespace faults = zel::faults;

namespace {

const QString kCards =
    QStringLiteral("SELECT Zel_Ref, Zel3, Zel4 FROM tblZelCards ORDER BY Zel_Ref");

// A change of several rows and a new one, made as one transaction.
void change(Connection& db) {
    Transaction t(db);
    db.execute(QStringLiteral("UPDATE tblZelCards SET Zel4 = 'Paris' WHERE Owning_Panel = 2"));
    db.execute(QStringLiteral("INSERT INTO tblZelCards (Owning_Panel, Zel3) VALUES (4, 'Green')"));
    db.execute(QStringLiteral("DELETE * FROM tblZelCards WHERE Zel_Ref = 1"));
    t.commit();
}

struct Disarm {
    ~Disarm() { faults::disarm(); }
};

} // namespace

class TestFaults : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString pristine;
    QStringList before, after;
    qint64 changeWrites = 0;
    int copies = 0;

    QString freshCopy() {
        const QString path = dir.filePath(QStringLiteral("p%1.mdb").arg(++copies));
        QFile::copy(pristine, path);
        return path;
    }

    QStringList rowsAt(const QString& path, QString* verdict = nullptr) {
        Connection db;
        db.open(path);
        if (verdict) *verdict = db.integrityCheck();
        return rowsOf(db, kCards);
    }

private slots:
    void initTestCase() {
        pristine = dir.filePath(QStringLiteral("pristine.mdb"));
        {
            Connection db;
            db.create(pristine);
            buildFixture(db);
        }
        before = rowsAt(pristine);
        const QString path = freshCopy();
        Connection db;
        db.open(path);
        faults::disarm();
        change(db);
        changeWrites = faults::writesSoFar();
        after = rowsOf(db, kCards);
        QVERIFY(before != after);
    }

    // The project, its journal and the journal's removal are all counted; reading is not.
    void countsWritesNotReads() {
        const QString path = freshCopy();
        Connection db;
        db.open(path);
        faults::disarm();
        rowsOf(db, kCards);
        QCOMPARE(faults::writesSoFar(), 0);
        // A journal written and synced, the project written and synced, the journal deleted.
        QVERIFY2(changeWrites >= 5, QByteArray::number(changeWrites));
        QString dummy;
        QVERIFY(ReplaceFile(dir.filePath(QStringLiteral("none")), path + QStringLiteral("x"),
                            &dummy) == false);
        QCOMPARE(faults::writesSoFar(), 1);
    }

    // At every write of the change: a disk I/O error reaches the caller, the transaction is
    // wholly undone, and the file opens whole. A passing fault lets the next try through; a
    // full disk fails every try until it is cleared.
    void eachWriteFailsTheChangeWhole() {
        Disarm disarm;
        for (const auto action : {faults::Action::Fail, faults::Action::FailFrom}) {
            for (qint64 k = 1; k <= changeWrites; ++k) {
                const QByteArray what =
                    (action == faults::Action::Fail ? "Fail at " : "FailFrom at ") +
                    QByteArray::number(k);
                const QString path = freshCopy();
                {
                    Connection db;
                    db.open(path);
                    faults::armAtWrite(k, action);
                    QVERIFY2(errorOf([&] { change(db); }) == DbError::kUnspecified, what);
                    QVERIFY2(!db.inTransaction(), what);
                    const long retry = errorOf([&] { change(db); });
                    QVERIFY2(retry == (action == faults::Action::Fail ? 0 : DbError::kUnspecified),
                             what);
                    faults::disarm();
                }
                QString verdict;
                const QStringList now = rowsAt(path, &verdict);
                QVERIFY2(verdict == QLatin1String("ok"), what + ": " + verdict.toUtf8());
                QVERIFY2(now == (action == faults::Action::Fail ? after : before), what);
            }
        }
    }

    // A statement that fails part way inside a transaction: the guard undoes the earlier
    // statements too, and the connection goes on working.
    void failedWriteInsideTransactionRollsBack() {
        Disarm disarm;
        const QString path = freshCopy();
        Connection db;
        db.open(path);
        db.execute(QStringLiteral("PRAGMA cache_size = 1")); // every statement spills to the file
        try {
            Transaction t(db);
            db.execute(
                QStringLiteral("UPDATE tblZelCards SET Zel4 = 'Paris' WHERE Owning_Panel = 2"));
            faults::armAtWrite(1, faults::Action::Fail);
            db.execute(QStringLiteral("DELETE * FROM tblZelCards"));
            t.commit();
            QFAIL("the write did not fail");
        } catch (const DbError& e) {
            QVERIFY2(e.description().contains(QLatin1String("disk I/O error")),
                     qPrintable(e.description()));
        }
        faults::disarm();
        QVERIFY(!db.inTransaction());
        QCOMPARE(rowsOf(db, kCards), before);
        QCOMPARE(db.integrityCheck(), QStringLiteral("ok"));
        change(db);
        QCOMPARE(rowsOf(db, kCards), after);
    }

    void fileStepsFailWithoutChangingAnything() {
        Disarm disarm;
        const QString from = dir.filePath(QStringLiteral("new.bin")),
                      to = dir.filePath(QStringLiteral("old.bin"));
        for (const auto& [name, content] :
             {std::pair{from, QByteArray("new")}, std::pair{to, QByteArray("old")}}) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        faults::armAtWrite(1, faults::Action::Fail);
        QString why;
        QVERIFY(!ReplaceFile(from, to, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(QFile::exists(from));
        QVERIFY(ReplaceFile(from, to, &why)); // the fault has passed
        QVERIFY(!QFile::exists(from));
        QFile f(to);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new"));
        faults::armAtWrite(1, faults::Action::FailFrom);
        QVERIFY(!SyncFile(to));
        QVERIFY(!SyncFile(to));
    }

    // A backup that cannot take the place of the day's earlier one keeps that one whole.
    void aFailedBackupKeepsTheEarlierOne() {
        Disarm disarm;
        const QString path = freshCopy(), backup = dir.filePath(QStringLiteral("backup.mdb"));
        Connection db;
        db.open(path);
        db.backupTo(backup);
        change(db);
        const QString probe = dir.filePath(QStringLiteral("probe.mdb"));
        db.backupTo(probe);
        faults::disarm();
        db.backupTo(probe);
        // The last two writes are the new copy taking the old one's place and the folder's sync.
        faults::armAtWrite(faults::writesSoFar() - 1, faults::Action::Fail);
        QCOMPARE(errorOf([&] { db.backupTo(backup); }), DbError::kPermissionDenied);
        faults::disarm();
        QString verdict;
        QCOMPARE(rowsAt(backup, &verdict), before);
        QCOMPARE(verdict, QStringLiteral("ok"));
        QVERIFY(!QFile::exists(backup + QStringLiteral(".part")));
    }

    // A compacted copy or a backup that fails at any write leaves nothing beside the project:
    // neither the copy nor a journal of it.
    void aFailedCopyLeavesNoFiles() {
        Disarm disarm;
        const QString path = freshCopy();
        Connection db;
        db.open(path);
        for (const bool compact : {true, false}) {
            const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
            faults::disarm();
            compact ? db.compactTo(copy) : void(db.backupTo(copy));
            const qint64 writes = faults::writesSoFar();
            QVERIFY(QFile::remove(copy));
            for (qint64 k = 1; k <= writes; ++k) {
                const QByteArray what =
                    (compact ? "compact, fail at " : "backup, fail at ") + QByteArray::number(k);
                faults::armAtWrite(k, faults::Action::Fail);
                const long error =
                    errorOf([&] { compact ? db.compactTo(copy) : void(db.backupTo(copy)); });
                faults::disarm();
                if (error == 0) QVERIFY2(QFile::remove(copy), what); // the folder's sync
                const QStringList left = QDir(dir.path()).entryList({QStringLiteral("copy.mdb*")});
                QVERIFY2(left.isEmpty(), what + ": " + left.join(' ').toUtf8());
            }
        }
    }

    // A power cut at the first write, in the middle and at the last: the child dies by
    // SIGKILL, and the file it leaves opens whole with the change done or not at all.
    void killLeavesTheFileWhole() {
        for (const qint64 k : {qint64(1), changeWrites / 2, changeWrites}) {
            const QByteArray what = "Kill at " + QByteArray::number(k);
            const QString path = freshCopy();
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                Connection db;
                db.open(path);
                faults::armAtWrite(k, faults::Action::Kill);
                try {
                    change(db);
                } catch (...) {
                }
                ::_exit(0); // the write did not kill: the parent sees a plain exit
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, what);
            QString verdict;
            const QStringList now = rowsAt(path, &verdict);
            QVERIFY2(verdict == QLatin1String("ok"), what + ": " + verdict.toUtf8());
            QVERIFY2(now == before || now == after, what);
            if (k == 1) QCOMPARE(now, before);
        }
    }
};

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
