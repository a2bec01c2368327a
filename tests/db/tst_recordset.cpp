/*
 * Exercises Recordset against a project file built fresh for each slot. It covers reading fields
 * by name and position, moving and filtering, adding, changing and deleting rows, large sets
 * loaded through BulkInserter, checks on written values, widening a column, and conflicts between
 * two connections to one file. initTestCase_data makes every slot run once for each row engineRows
 * adds. init and cleanup give each slot its own file, so no slot sees another slot's changes.
 * Stored data is checked through Recordset or through rowsOf, which returns rows as |-joined text.
 * Errors are compared through errorOf against DbError numbers.
 */
#include "DbFixture.h"
#include "ErrorOf.h"

#include "db/BulkInserter.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QLocale>
#include <QtTest>

using namespace zel;

class TestRecordset : public QObject {
    Q_OBJECT
    ProjectPlaces places;
    QString path;
    // Created on a new file in init and closed in cleanup before the files are cleared.
    Connection db;

private slots:
    void initTestCase_data() { engineRows(); }
    void init() {
        // A UK locale makes a short date such as 14/03/2007 read day first, which
        // addsChangesAndDeletes relies on.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        path = places.fresh(QString::fromLatin1(QTest::currentTestFunction()));
        db.create(path);
        buildFixture(db);
    }
    void cleanup() {
        // Closing first means the file is no longer in use when places removes it.
        db.close();
        places.clear();
    }

    void readsFieldsByTypeNameAndPosition() {
        Recordset rs(db, QStringLiteral("Select * from tblZelCards where tblZelCards.Zel_Ref =2"));
        QCOMPARE(rs.recordCount(), 1);
        // Field names match regardless of case, as ZEL3 and zel4 show.
        QCOMPARE(rs.value(QStringLiteral("ZEL3")), QVariant(QStringLiteral("jones")));
        QCOMPARE(rs.value(0), QVariant(2)); // Owning_Panel
        QCOMPARE(rs.value(QStringLiteral("Removed")), QVariant(false));
        QCOMPARE(rs.value(QStringLiteral("Zel_Start")), QVariant(QDate(2007, 3, 14)));
        QCOMPARE(rs.value(QStringLiteral("Start_Time")), QVariant(QTime(8, 0)));
        QVERIFY(rs.value(QStringLiteral("Zel_memo")).isNull());
        // definedSize reports the text column's declared size.
        QCOMPARE(rs.definedSize(QStringLiteral("Zel3")), 30);
        QCOMPARE(rs.definedSize(QStringLiteral("zel4")), 50);
        QCOMPARE(rs.field(rs.fieldIndex(QStringLiteral("Zel_Ref"))).type, ColumnInfo::Type::Counter);
        QCOMPARE(errorOf([&] { rs.value(QStringLiteral("Zel99")); }), DbError::kNoSuchField);
        rs.moveNext();
        // After moving past the only row the set is at eof, and reading any field throws
        // kNoCurrentRow.
        QVERIFY(rs.eof());
        QCOMPARE(errorOf([&] { rs.value(0); }), DbError::kNoCurrentRow);
    }

    void movesAndFilters() {
        Recordset rs(db, QStringLiteral("SELECT * from tblZelCards"));
        QCOMPARE(rs.recordCount(), 6);
        rs.moveLast();
        QCOMPARE(rs.value(QStringLiteral("Zel_Ref")).toInt(), 6);
        rs.movePrevious();
        QCOMPARE(rs.value(QStringLiteral("Zel_Ref")).toInt(), 5);
        const struct {
            const char* filter;
            int count;
        } cases[] = {
            {"Removed = False", 5},
            {"Owning_panel = 2", 3},
            {"Zel_Start = #03/14/07#", 3},
            {"Zel_Start = #03/14/07# and Removed = False", 2},
            {"Owning_Panel = 1 OR (Zel3 = 'BROWN' AND Completed = True)", 3},
            {"Zel3 Is Null", 1},
            {"Zel3 Like 'sm%'", 2},
            {"", 6},
        };
        // Each filter replaces the previous one rather than adding to it, and the empty filter
        // brings back all 6 rows. Counting by moving checks that the rows visited agree with
        // recordCount.
        for (const auto& c : cases) {
            rs.setFilter(QString::fromLatin1(c.filter));
            QCOMPARE(rs.recordCount(), c.count);
            int seen = 0;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                ++seen;
            QCOMPARE(seen, c.count);
        }
        // A filter on an unknown column throws kNoSuchField.
        QCOMPARE(errorOf([&] { rs.setFilter(QStringLiteral("Nothing = 1")); }), DbError::kNoSuchField);
    }

    void addsChangesAndDeletes() {
        {
            // A bare table name, trailing space included, opens the whole table for adding.
            Recordset rs(db, QStringLiteral("tblZelCards "));
            rs.addNew();
            rs.setValue(QStringLiteral("Owning_Panel"), 4);
            rs.setValue(QStringLiteral("Zel_Start"), QStringLiteral("14/03/2007")); // the user's short date
            rs.setValue(QStringLiteral("Start_Time"), QTime(9, 30));
            // Qt::Checked, which is 2, is stored as True.
            rs.setValue(QStringLiteral("Completed"), int(Qt::Checked));
            rs.setValue(QStringLiteral("Y_Coord"), 1012.5); // halves round to even
            rs.setValue(QStringLiteral("Zel3"), QStringLiteral("New"));
            rs.update();
            // After update the current row holds the new counter, 7, one past the six fixture
            // rows.
            QCOMPARE(rs.value(QStringLiteral("Zel_Ref")).toInt(), 7);
            QCOMPARE(rs.value(QStringLiteral("Removed")), QVariant(false)); // the column's default
        }
        QCOMPARE(rowsOf(db, QStringLiteral("SELECT Zel_Start, Start_Time, Completed, Y_Coord FROM tblZelCards "
                                           "WHERE Zel_Ref = 7")),
                 QStringList{"2007-03-14|09:30:00|True|1012"});
        {
            Recordset rs(db, QStringLiteral("SELECT * from tblZelCards where Zel_Ref = 7"));
            // A null QVariant writes Null.
            rs.setValue(QStringLiteral("Zel3"), QVariant());
            rs.setValue(QStringLiteral("Completed"), false);
            rs.update();
            rs.deleteRow();
            // After deleteRow the set counts no rows.
            QCOMPARE(rs.recordCount(), 0);
        }
        // The engine never hands out a reference again, even the highest one deleted.
        Recordset rs(db, QStringLiteral("tblZelCards"));
        rs.addNew();
        rs.update();
        QCOMPARE(rs.value(QStringLiteral("Zel_Ref")).toInt(), 8);
    }

    // Enough rows and text that the set's memory grows past the size where it is moved
    // rather than copied: every value must still read back, empty texts apart from Nulls.
    void keepsEveryValueOfALargeSet() {
        // Zel3 cycles through Null for i % 3 == 0, empty text for 1, and "card i" for 2. Memo
        // lengths run from 40 to 739 characters, with letters cycling a to z.
        const int rows = 12000;
        const auto memo = [](int i) { return QString(40 + i % 700, QChar(u'a' + i % 26)); };
        {
            // One transaction covers the whole load. finish() comes before commit().
            Transaction t(db);
            BulkInserter out(db, QStringLiteral("tblZelCards"),
                             {QStringLiteral("Owning_Panel"), QStringLiteral("Zel3"), QStringLiteral("Zel_memo")});
            for (int i = 0; i < rows; ++i) {
                out.set(0, i % 100);
                if (i % 3 == 1) out.set(1, QString());
                if (i % 3 == 2) out.set(1, QStringLiteral("card %1").arg(i));
                out.set(2, memo(i));
                out.insert();
            }
            out.finish();
            t.commit();
        }
        // Zel_Ref > 6 skips the fixture rows, so bulk row i has Zel_Ref 7 + i.
        Recordset rs(
            db, QStringLiteral(
                    "SELECT Zel3, Zel_memo FROM tblZelCards WHERE Zel_Ref > 6 ORDER BY Zel_Ref"));
        // The added row with an empty Zel3 comes last, which makes rows + 1. The loop below ends
        // on it.
        rs.addNew();
        rs.setValue(QStringLiteral("Zel3"), QString());
        rs.update();
        QCOMPARE(rs.recordCount(), rows + 1);
        rs.moveFirst();
        for (int i = 0; i < rows; ++i, rs.moveNext()) {
            const QVariant zel3 = rs.value(0);
            if (i % 3 == 0) QVERIFY2(zel3.isNull(), qPrintable(QString::number(i)));
            if (i % 3 == 1) QVERIFY2(!zel3.isNull() && zel3.toString().isEmpty(), qPrintable(QString::number(i)));
            if (i % 3 == 2) QCOMPARE(zel3.toString(), QStringLiteral("card %1").arg(i));
            QCOMPARE(rs.value(1).toString(), memo(i));
        }
        QVERIFY(!rs.value(0).isNull());
        QVERIFY(rs.value(0).toString().isEmpty());
        // A set whose only text is empty holds no text bytes at all.
        Recordset one(db, QStringLiteral("SELECT Zel3 FROM tblZelCards WHERE Zel_Ref = 8"));
        QVERIFY(!one.value(0).isNull());
        QVERIFY(one.value(0).toString().isEmpty());
    }

    // A table read in the order its rows were written keeps a changed row in its place: the
    // project row stays the first of tblOrg.
    void changedRowsKeepTheirPlace() {
        // Three Recordset updates of tblOrg's first row, then one SQL update. Each must keep that
        // row first.
        for (int i = 0; i < 3; ++i) {
            Recordset org(db, QStringLiteral("select * from tblOrg"));
            org.setValue(QStringLiteral("Owner"), QStringLiteral("me %1").arg(i));
            org.update();
        }
        db.execute(QStringLiteral("UPDATE tblOrg SET Owner = 'me again' WHERE Owner = 'me 2'"));
        // With no ORDER BY, rowsOf returns rows in written order.
        QCOMPARE(rowsOf(db, QStringLiteral("select System_name, Owner from tblOrg")),
                 QStringList({"zzzzzzzz project|me again", "zzzzzzbob|bob"}));
    }

    void refusesBadValuesWithoutWriting() {
        Recordset rs(db, QStringLiteral("SELECT * from tblZelCards where Zel_Ref = 1"));
        // 31 characters is one over Zel3's size of 30.
        const QString tooLong(31, QLatin1Char('x'));
        QCOMPARE(errorOf([&] { rs.setValue(QStringLiteral("Zel3"), tooLong); }), DbError::kTooLong);
        QCOMPARE(errorOf([&] { rs.setValue(QStringLiteral("Zel_Start"), QStringLiteral("not a date")); }),
                 DbError::kTypeMismatch);
        QCOMPARE(errorOf([&] { rs.setValue(QStringLiteral("Owning_Panel"), QStringLiteral("abc")); }),
                 DbError::kTypeMismatch);
        // The counter column cannot be written.
        QCOMPARE(errorOf([&] { rs.setValue(QStringLiteral("Zel_Ref"), 99); }), DbError::kNotUpdatable);
        rs.setValue(QStringLiteral("Zel3"), QString(30, QLatin1Char('y'))); // exactly the size is fine
        rs.update();
        Recordset grouped(db, QStringLiteral("SELECT Owning_Panel, count(*) FROM tblZelCards GROUP BY Owning_Panel"));
        // A grouped set cannot be written.
        QCOMPARE(errorOf([&] { grouped.setValue(0, 5); }), DbError::kNotUpdatable);
    }

    void widensDefinedSize() {
        QCOMPARE(Recordset(db, QStringLiteral("tblZelCards")).definedSize(QStringLiteral("Zel3")), 30);
        // Widens Zel3 from 30 to 50.
        db.execute(QStringLiteral("alter table tblZelCards alter column Zel3 text(50);"));
        db.execute(QStringLiteral("alter table tblZelCards alter column Zel3 text(50);")); // twice is harmless
        Recordset rs(db, QStringLiteral("SELECT * FROM tblZelCards WHERE Zel_Ref = 1"));
        QCOMPARE(rs.definedSize(QStringLiteral("Zel3")), 50);
        rs.setValue(QStringLiteral("Zel3"), QString(50, QLatin1Char('z')));
        rs.update();
        // 51 characters is one over the new size.
        QCOMPARE(errorOf([&] { db.execute(QStringLiteral("UPDATE tblZelCards SET Zel3 = '%1'")
                                              .arg(QString(51, QLatin1Char('z')))); }),
                 DbError::kTooLong);
        // Another connection sees the new size.
        Connection other;
        other.open(path);
        QCOMPARE(Recordset(other, QStringLiteral("qryAllRecs")).definedSize(QStringLiteral("Zel3")), 50);
        // Narrowing below the longest value is refused.
        QCOMPARE(errorOf([&] { db.execute(QStringLiteral("alter table tblZelCards alter column Zel3 text(30)")); }),
                 DbError::kTooLong);
    }

    void twoConnectionsUpdatingOneRow() {
        Connection other;
        other.open(path);
        // Both sets read row 1 before either one writes.
        Recordset mine(db, QStringLiteral("SELECT * from tblZelCards where Zel_Ref = 1"));
        Recordset theirs(other, QStringLiteral("SELECT * from tblZelCards where Zel_Ref = 1"));
        // Zel3 is changed only in letter case, yet mine's update is still refused, so the row
        // comparison is case-sensitive. Zel4 stays London.
        theirs.setValue(QStringLiteral("Zel3"), QStringLiteral("smith")); // a change of letter case only
        theirs.update();
        mine.setValue(QStringLiteral("Zel4"), QStringLiteral("Paris"));
        QCOMPARE(errorOf([&] { mine.update(); }), DbError::kRowChanged);
        QCOMPARE(rowsOf(db, QStringLiteral("SELECT Zel3, Zel4 FROM tblZelCards WHERE Zel_Ref = 1")),
                 QStringList{"smith|London"});
        // A row deleted by the other user cannot be deleted or changed either.
        Recordset again(db, QStringLiteral("SELECT * from tblZelCards where Zel_Ref = 2"));
        other.execute(QStringLiteral("DELETE * FROM tblZelCards WHERE Zel_Ref = 2"));
        // The row is gone, so deleteRow is refused with kRowChanged.
        QCOMPARE(errorOf([&] { again.deleteRow(); }), DbError::kRowChanged);
    }

    void lockedRowReportsLockError() {
        Connection other;
        other.open(path);
        // The open transaction holds the row changed by other until rollback.
        Transaction holding(other);
        other.execute(QStringLiteral("UPDATE tblZelCards SET Zel4 = 'x' WHERE Zel_Ref = 1"));
        Recordset rs(db, QStringLiteral("SELECT * from tblZelCards where Zel_Ref = 1"));
        rs.setValue(QStringLiteral("Zel4"), QStringLiteral("y"));
        // A short busy timeout makes update give up and report kRowLocked.
        db.setBusyTimeout(100);
        QCOMPARE(errorOf([&] { rs.update(); }), DbError::kRowLocked);
        // Releases the lock before the connections are closed.
        holding.rollback();
    }
};

// Supplies main without a GUI application.
QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
