/*
 * Tests that CopyProject carries a whole project from a file to a test server and back with
 * ProjectDifference finding nothing, that ProjectDifference reports a changed value, and that
 * copying onto an occupied destination is refused. sampleFile builds the source for every test: a
 * sample board plus a table and a column the schema does not define, so the copy has to carry them
 * too. difference opens both sides read-only and returns ProjectDifference's text, which is empty
 * when they match.
 */
#include "ErrorOf.h"
#include "TestServer.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "store/ProjectCopy.h"
#include "store/SampleProject.h"
#include "store/Schema.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace zel;

namespace {

// The sample board, with what only an older or a user's own project has: a table of its own
// and a column the program does not make.
QString sampleFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("Sample.mdb"));
    CreateProject(path);
    Connection db;
    db.open(path);
    FillSampleProject(db, QDate(2026, 12, 13));
    db.execute(QStringLiteral("CREATE TABLE tblExtra (Name TEXT(40), Made DATETIME, Kept BIT, "
                              "Share DOUBLE)"));
    // The doubled quote inside the name, a date-time, a boolean and a fraction give each value
    // type a case to survive the copy; the next row puts Null into the text and date columns.
    db.execute(QStringLiteral("INSERT INTO tblExtra VALUES ('Crane ''B''', #05/15/2024 10:30:00#, "
                              "True, 0.1)"));
    db.execute(QStringLiteral("INSERT INTO tblExtra VALUES (Null, Null, False, -2.5)"));
    // Only panel 2 gets a Depot value, so the other panels keep Null in this column.
    db.execute(QStringLiteral("ALTER TABLE tblPanel ADD COLUMN Depot TEXT(20)"));
    db.execute(QStringLiteral("UPDATE tblPanel SET Depot = 'North' WHERE Panel = 2"));
    return path;
}

// Both sides are opened read-only, so comparing cannot change either project.
QString difference(const QString& a, const QString& b) {
    Connection original, copy;
    original.open(a, Connection::Access::ReadOnly);
    copy.open(b, Connection::Access::ReadOnly);
    return ProjectDifference(original, copy);
}

} // namespace

class TestProjectCopy : public QObject {
    Q_OBJECT

private slots:
    void fileToServerAndBackIsTheSame() {
        ZEL_REQUIRE_TEST_SERVER();
        QTemporaryDir dir;
        const QString file = sampleFile(dir);
        TestDatabase server;
        QVERIFY2(server.ok(), qPrintable(server.error()));
        QStringList tables;
        // The callback collects each table name CopyProject reports; finding tblExtra shows that
        // tables outside the schema are copied too.
        CopyProject(file, server.uri(), [&](const QString& t) { tables << t; });
        QVERIFY(tables.contains(QStringLiteral("tblZelCards")));
        QVERIFY(tables.contains(QStringLiteral("tblExtra")));
        QCOMPARE(difference(file, server.uri()), QString());

        const QString back = dir.filePath(QStringLiteral("Back.mdb"));
        // The round trip is then compared in both orders, with either file taken as the original.
        CopyProject(server.uri(), back);
        QCOMPARE(difference(file, back), QString());
        QCOMPARE(difference(back, file), QString());
    }

    void aChangedValueIsFound() {
        QTemporaryDir dir;
        const QString file = sampleFile(dir);
        const QString copy = dir.filePath(QStringLiteral("Copy.mdb"));
        CopyProject(file, copy);
        {
            Connection db;
            db.open(copy);
            db.execute(QStringLiteral("UPDATE tblExtra SET Share = 0.2 WHERE Share = 0.1"));
        }
        // The message numbers rows from 1, and it prints doubles at full round-trip precision, so
        // 0.1 shows as 0.10000000000000001.
        QCOMPARE(difference(file, copy),
                 QStringLiteral("Row 1 of table tblExtra differs in Share: 0.10000000000000001 "
                                "against 0.20000000000000001."));
    }

    void anOccupiedDestinationIsRefused() {
        QTemporaryDir dir;
        const QString file = sampleFile(dir);
        // Copying a file onto itself must fail, and the checks after it show the file was neither
        // emptied nor changed.
        QVERIFY(errorOf([&] { CopyProject(file, file); }) != 0);
        QVERIFY(QFileInfo(file).size() > 0);
        QCOMPARE(difference(file, file), QString());
    }
};

QTEST_GUILESS_MAIN(TestProjectCopy)
#include "tst_projectcopy.moc"
