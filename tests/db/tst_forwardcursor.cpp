/*
 * Checks that ForwardCursor reads every field name, index, defined size and value exactly as
 * Recordset does, converting each value the same way, for the statements in
 * readsAsARecordsetDoes_data. Each test gets a new project file from init, built by buildFixture
 * with one extra tblFlip row; off a server, two rows of wrongly typed values are also written
 * straight into the file. cleanup closes the connection and clears the files. The last two tests
 * check that repeated texts keep their values and that errors are raised with the expected
 * numbers.
 */
#include "DbFixture.h"
#include "ErrorOf.h"

#include "db/DbError.h"
#include "db/ForwardCursor.h"
#include "db/Transaction.h"

#include <QLocale>
#include <QtTest>
#include <sqlite3.h>

using namespace zel;

namespace {

// Formats a value for failure messages as its type name and text, or Null, so that two values that
// print alike but differ in type can be told apart.
QString shown(const QVariant& v) {
    return v.isNull() ? QStringLiteral("Null")
                      : QString::fromLatin1(v.typeName()) + ':' + v.toString();
}

} // namespace

// The cursor must read every stored value exactly as a recordset does: the board reads its
// cards through one and the rest of the program through the other.
class TestForwardCursor : public QObject {
    Q_OBJECT
    ProjectPlaces places;
    Connection db;
    int files = 0;

private slots:
    // Global data rows: QtTest runs every test once for each row that engineRows adds.
    void initTestCase_data() { engineRows(); }
    void init() {
        // Set before each test so that conversions that follow the default locale give the same
        // result on every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // The counter gives each test its own file under places; cleanup clears them.
        db.create(places.fresh(QString::number(++files)));
        buildFixture(db);
        // A 'Smith' row in tblFlip lets the re-analysed join in readsAsARecordsetDoes_data match
        // cards whose Zel3 is Smith.
        db.execute(QStringLiteral("INSERT INTO tblFlip (flipfield, rank) VALUES ('Smith', 5)"));
        // Values the program never writes but a file may hold: text where numbers, Yes/No
        // and dates belong, date-times, reals, non-ASCII and empty text. A server's columns
        // hold only values of their types.
        if (onServer()) return;
        // Among others: text in Owning_Panel and in a time column, a month of 13, a date in
        // End_Time, and an empty Zel4.
        const char* odd =
            "INSERT INTO tblZelCards (Owning_Panel, Completed, Removed, Y_Coord, Colour, "
            "Zel_Start, Start_Time, Zel_End, End_Time, Zel3, Zel4, Zel20) VALUES "
            "('x7', 'yes', 0, 12.7, 3.5, '2007-03-14 09:30:00', 'not a time', '2007-3-4', "
            "'25:99:00', 'Ünïcödé', '', 'Dummy'), "
            "(4, 0, -1, NULL, 16777215, '2007-13-01', '09:00:00', NULL, '2007-03-14', "
            "'Smith', 'Leeds', NULL)";
        // A separate raw handle writes the rows straight into the file, past Connection::execute.
        // It is closed before the result is checked, because a failing QCOMPARE returns at once
        // and would leave it open.
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(db.path()).constData(), &raw), SQLITE_OK);
        const int rc = sqlite3_exec(raw, odd, nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        QCOMPARE(rc, SQLITE_OK);
    }
    void cleanup() {
        // Closed first so that the file is not in use when places clears it.
        db.close();
        places.clear();
    }

    void readsAsARecordsetDoes_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("whole table") << "SELECT * from tblZelCards";
        QTest::newRow("board columns, display fields twice")
            << "Select Zel_Ref, Owning_Panel, Colour, Completed, Zel_Start, Start_Time, Zel3, "
               "Zel4, Zel20, Zel_memo, Zel3, Zel4 from tblZelCards where tblZelCards.Removed = "
               "False ORDER BY tblZelCards.Owning_Panel, tblZelCards.Zel_Ref";
        QTest::newRow("re-analysed: the rank wins the bare name")
            << "SELECT qryAllRecs.*, tblFlip.rank AS Owning_Panel FROM tblFlip INNER JOIN "
               "qryAllRecs ON tblFlip.flipfield =  qryAllRecs.Zel3";
        QTest::newRow("grouped")
            << "SELECT TOP 2500 tblZelCards.Zel3 as reqdinfo,  Count(tblZelCards.Zel3) as "
               "Noofrecs from tblZelCards where tblZelCards.Zel3 is Not Null GROUP BY "
               "tblZelCards.Zel3 ORDER BY tblZelCards.Zel3;";
    }
    // Both readers run the same text side by side; the names, indexes and sizes are compared
    // before any row is read.
    void readsAsARecordsetDoes() {
        QFETCH(QString, sql);
        Recordset rs(db, sql);
        ForwardCursor cursor(db, sql);
        QCOMPARE(cursor.fieldCount(), rs.fieldCount());
        for (int i = 0; i < rs.fieldCount(); ++i) {
            QCOMPARE(cursor.field(i).name, rs.field(i).name);
            QCOMPARE(cursor.fieldIndex(rs.field(i).name), rs.fieldIndex(rs.field(i).name));
            QCOMPARE(cursor.definedSize(rs.field(i).name), rs.definedSize(rs.field(i).name));
        }
        int rows = 0;
        // The cursor drives the loop and the recordset follows it row by row, so a recordset that
        // ran out first fails the eof check.
        for (; cursor.next(); rs.moveNext(), ++rows) {
            QVERIFY(!rs.eof());
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                const QString where =
                    rs.field(i).name + QStringLiteral(" of row ") + QString::number(rows + 1);
                // In Qt 6 QVariant equality can hold across numeric types, so the type ids are
                // compared too.
                QVERIFY2(cursor.value(i) == v && cursor.value(i).typeId() == v.typeId(),
                         qPrintable(where + ": " + shown(cursor.value(i)) + " / " + shown(v)));
                QCOMPARE(cursor.toInt(i), v.toInt());
                QCOMPARE(cursor.toLongLong(i), v.toLongLong());
                QCOMPARE(cursor.toDouble(i), v.toDouble());
                QCOMPARE(cursor.toBool(i), v.toBool());
                QCOMPARE(cursor.toString(i), v.toString());
                // The expected date and time come only from a date, time or date-time value; for
                // anything else, text included, the cursor must return an invalid QDate or QTime.
                const QDate date = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date()
                                   : v.typeId() == QMetaType::QDate   ? v.toDate()
                                                                      : QDate();
                const QTime time = v.typeId() == QMetaType::QDateTime ? v.toDateTime().time()
                                   : v.typeId() == QMetaType::QTime   ? v.toTime()
                                                                      : QTime();
                QVERIFY2(cursor.toDate(i) == date, qPrintable(where));
                QVERIFY2(cursor.toTime(i) == time, qPrintable(where));
            }
        }
        // Both readers must end together, at least one row must have been compared, and next()
        // must stay false once the rows are exhausted.
        QVERIFY(rs.eof());
        QVERIFY(rows > 0);
        QVERIFY(!cursor.next());
    }

    // Texts that recur are shared, texts that do not are not, and neither changes a value.
    void recurringTextsReadTheSame() {
        Transaction t(db);
        for (int i = 0; i < 600; ++i)
            db.execute(QStringLiteral("INSERT INTO tblZelCards (Zel3, Zel4) VALUES ('Same', "
                                      "'Card %1')")
                           .arg(i));
        t.commit();
        // Zel3 repeats on all 600 rows while Zel4 differs on each; ordering by Zel_Ref makes the
        // n-th row's Zel4 read 'Card n'.
        ForwardCursor cursor(db, QStringLiteral("SELECT Zel3, Zel4 FROM tblZelCards WHERE "
                                                "Zel3 = 'Same' ORDER BY Zel_Ref"));
        int n = 0;
        while (cursor.next()) {
            QCOMPARE(cursor.toString(0), QStringLiteral("Same"));
            QCOMPARE(cursor.value(1).toString(), QStringLiteral("Card %1").arg(n++));
        }
        QCOMPARE(n, 600);
    }

    void errors() {
        // An unknown table is reported when the cursor is built, before any call to next().
        QCOMPARE(errorOf([&] { ForwardCursor(db, QStringLiteral("SELECT * FROM tblNone")); }),
                 DbError::kObjectNotFound);
        ForwardCursor empty(db, QStringLiteral("SELECT * FROM tblZelCards WHERE Zel_Ref = 0"));
        // The defined size of Zel3 is known even with no current row; 30 fits the 31-character
        // text that TestJetSql finds too long for Zel3.
        QCOMPARE(empty.definedSize(QStringLiteral("Zel3")), 30); // facts without rows
        QVERIFY(!empty.next());
        // With no current row, value() throws rather than returning a null value.
        QCOMPARE(errorOf([&] { empty.value(0); }), DbError::kNoCurrentRow);
        QCOMPARE(errorOf([&] { empty.definedSize(QStringLiteral("Zel99")); }),
                 DbError::kNoSuchField);
        // A statement that returns no rows is run.
        ForwardCursor command(db, QStringLiteral("DELETE * FROM tblFlip"));
        // By the time next() has returned false, the DELETE has run and tblFlip is empty.
        QVERIFY(!command.next());
        QCOMPARE(rowsOf(db, QStringLiteral("SELECT * FROM tblFlip")), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestForwardCursor)
#include "tst_forwardcursor.moc"
