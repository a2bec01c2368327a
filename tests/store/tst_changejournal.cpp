/*
 * Tests that the change journal tells whether another copy of the program has written anything a
 * board showing certain days reads. Each test takes a mark from `last()`, writes through the
 * second copy in `Journaled`, then asks `since(mark, days, kUnread)` and checks whether the answer
 * is Touched, Untouched or Unknown. The journal is installed in the fixture's constructor, so each
 * test starts with its triggers in place. Each test runs once for every engine row that
 * `engineRows()` supplies.
 */
#include "EngineRows.h"
#include "ErrorOf.h"
#include "ProjectFixture.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlText.h"
#include "db/Transaction.h"
#include "store/CardStore.h"
#include "store/ChangeJournal.h"
#include "store/OpenCardMarks.h"

#include <QTest>
#include <functional>

using namespace zel;

namespace {

const QDate kDay(2007, 3, 14);
// The tables and rows whose writes `since()` is told to ignore; the tests below show a claim on
// tblUsers and a new user options row both give Untouched.
const QStringList kUnread = {QStringLiteral("tblUsers"), ChangeJournal::kUserOptionRows};

using Answer = ChangeJournal::Answer;

// A project with the journal, and a second copy of the program on the same project.
struct Journaled : ProjectFixture {
    // Built after the base class, so `path` already names the project this copy shares.
    ProjectFixture other{ProjectOptions().sharing(path)};

    Journaled() : ProjectFixture(ProjectOptions().onServer(onServer())) {
        ChangeJournal(db()).install();
    }

    // Every query passes the same ignored tables, so answers differ only by mark and days.
    ChangeJournal::Since since(qint64 mark, const DayRange& days) {
        return ChangeJournal(db()).since(mark, days, kUnread);
    }
    // A card from `start` to `end` (either may be Null) added by the other copy.
    int otherCard(const QVariant& start, const QVariant& end) {
        // Only the panel and the two dates are set; the other columns keep their defaults.
        return other.insertCard({{"Owning_Panel", 1}, {"Zel_Start", start}, {"Zel_End", end}});
    }
};

} // namespace

class TestChangeJournal : public QObject {
    Q_OBJECT

private slots:
    // Qt runs every test function once for each data row added here.
    void initTestCase_data() { engineRows(); }

    // `install()` returns true only when it had something to add or replace, so a second call on a
    // complete journal returns false.
    void installIsIdempotentAndCoversNewTables() {
        ProjectFixture f(ProjectOptions().onServer(onServer()));
        ChangeJournal journal(f.db());
        QVERIFY(!journal.complete());
        QVERIFY(journal.install());
        QVERIFY(journal.complete());
        QVERIFY(!journal.install());

        // A table made later has no triggers yet: the journal cannot speak for it.
        f.db().execute(QStringLiteral("CREATE TABLE tblExtra (Name TEXT(50))"));
        QVERIFY(!journal.complete());
        QVERIFY(journal.install());
        QVERIFY(journal.complete());

        // A trigger of another making is replaced; the journal's rows stay numbered on.
        f.insertCard({{"Owning_Panel", 1}});
        // The card insert above was journaled, so the journal's last number is already above zero.
        const qint64 before = journal.last();
        QVERIFY(before > 0);
        // A trigger with a journal name whose body never writes to the journal; `complete()` must
        // notice it by its body, not by its name.
        TriggerDefinition otherMaking;
        otherMaking.name = QStringLiteral("trgJournal2_tblPanel_Update");
        otherMaking.table = QStringLiteral("tblPanel");
        otherMaking.event = TriggerEvent::Update;
        otherMaking.body = {QStringLiteral("DELETE FROM tblExtra WHERE Name = 'never'")};
        f.db().dropTrigger(otherMaking.name);
        f.db().createTrigger(otherMaking);
        QVERIFY(!journal.complete());
        QVERIFY(journal.install());
        QVERIFY(journal.complete());
        f.db().execute(
            QStringLiteral("UPDATE tblPanel SET Display_name = 'North' WHERE Panel = 1"));
        // One update gives exactly one new row, numbered on from before the reinstall, so
        // reinstalling does not restart the numbering.
        QCOMPARE(journal.last(), before + 1);
    }

    // On a file opened read-only, `install()` fails with an error, and the journal still reports
    // itself incomplete.
    void readOnlyFileIsLeftAlone() {
        ProjectFixture f(ProjectOptions().onServer(onServer()));
        f.close();
        Connection reader;
        reader.open(f.path, Connection::Access::ReadOnly);
        ChangeJournal journal(reader);
        QVERIFY(errorOf([&] { journal.install(); }) != 0);
        QVERIFY(!journal.complete());
    }

    // Which writes of another copy touch a view of which days.
    void cardDays_data() {
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("end");
        // 99 leaves that end of the DayRange unset, so the view is open on that side.
        QTest::addColumn<int>("firstOffset"); // the view's first day from kDay; 99: open
        QTest::addColumn<int>("lastOffset");
        QTest::addColumn<bool>("touched");
        const QVariant none;
        const auto day = [](int offset) { return QVariant(kDay.addDays(offset)); };
        QTest::newRow("on the day") << day(0) << day(0) << 0 << 0 << true;
        QTest::newRow("the day before") << day(-1) << day(-1) << 0 << 0 << false;
        QTest::newRow("the day after, no end") << day(1) << none << 0 << 0 << false;
        QTest::newRow("spans the day") << day(-3) << day(2) << 0 << 0 << true;
        // A card whose end lies before its start still counts for the view.
        QTest::newRow("ends before it starts") << day(1) << day(-1) << 0 << 0 << true;
        QTest::newRow("no start") << none << day(5) << 0 << 0 << true;
        QTest::newRow("earlier, view open before") << day(-40) << day(-40) << 99 << 0 << true;
        QTest::newRow("later, view open before") << day(1) << day(1) << 99 << 0 << false;
        QTest::newRow("later, view open after") << day(40) << day(40) << 0 << 99 << true;
        // The view runs from kDay-6 to kDay+6, so a card on day +3 falls inside it and one on day
        // +7 falls outside.
        QTest::newRow("in a week") << day(3) << day(3) << -6 << 6 << true;
        QTest::newRow("out of a week") << day(7) << day(7) << -6 << 6 << false;
    }
    void cardDays() {
        QFETCH(QVariant, start);
        QFETCH(QVariant, end);
        QFETCH(int, firstOffset);
        QFETCH(int, lastOffset);
        QFETCH(bool, touched);
        Journaled j;
        DayRange view;
        if (firstOffset != 99) view.first = kDay.addDays(firstOffset);
        if (lastOffset != 99) view.last = kDay.addDays(lastOffset);
        const Answer expected = touched ? Answer::Touched : Answer::Untouched;

        // The mark is taken before the insert, so only the other copy's write lies after it.
        qint64 mark = ChangeJournal(j.db()).last();
        const int ref = j.otherCard(start, end);
        QCOMPARE(j.since(mark, view).answer, expected);

        // Moved away to a day no view here shows: the old days still count.
        mark = ChangeJournal(j.db()).last();
        j.other.db().execute(QStringLiteral("UPDATE tblZelCards SET Zel_Start = %1, Zel_End = %1 "
                                            "WHERE Zel_Ref = %2")
                                 .arg(dateLiteral(QDate(2090, 1, 1)))
                                 .arg(ref));
        if (lastOffset == 99) return; // 2090 lies in the view
        QCOMPARE(j.since(mark, view).answer, expected);

        // Moved back: the new days count.
        mark = ChangeJournal(j.db()).last();
        // The card gets back its first dates; `literal()` writes a Null for an empty QVariant.
        j.other.db().execute(
            QStringLiteral("UPDATE tblZelCards SET Zel_Start = %1, Zel_End = %2 WHERE Zel_Ref = %3")
                .arg(ProjectFixture::literal(start), ProjectFixture::literal(end))
                .arg(ref));
        QCOMPARE(j.since(mark, view).answer, expected);

        mark = ChangeJournal(j.db()).last();
        // A deleted card counts by the days it had before the delete.
        j.other.db().execute(QStringLiteral("DELETE FROM tblZelCards WHERE Zel_Ref = %1").arg(ref));
        QCOMPARE(j.since(mark, view).answer, expected);
    }

    void tablesTheBoardReadsAndThoseItDoesNot() {
        Journaled j;
        // Each write is judged on its own: a fresh mark, the write, then the answer for a view of
        // kDay alone.
        const auto after = [&](const std::function<void()>& write) {
            const qint64 mark = ChangeJournal(j.db()).last();
            write();
            return j.since(mark, DayRange::day(kDay)).answer;
        };
        // The claim writes only tblUsers, which kUnread excludes.
        QCOMPARE(after([&] { OpenCardMarks(j.other.db(), QStringLiteral("ann")).claim(4, kDay); }),
                 Answer::Untouched);
        QCOMPARE(
            after([&] {
                // A tblOrg row named with the user prefix is a user's options row, which kUnread
                // also excludes.
                j.other.db().execute(QStringLiteral(
                    "INSERT INTO tblOrg (System_name, Organisation) VALUES ('zzzzzzann', ' = ')"));
            }),
            Answer::Untouched);
        // The project's own row in the same table is read by the board, so changing it counts.
        QCOMPARE(after([&] {
                     j.other.db().execute(QStringLiteral(
                         "UPDATE tblOrg SET Slots_Num = 40 WHERE System_name = 'ZelCard System'"));
                 }),
                 Answer::Touched);
        QCOMPARE(after([&] {
                     j.other.db().execute(QStringLiteral(
                         "UPDATE tblPanel SET Display_name = 'North' WHERE Panel = 2"));
                 }),
                 Answer::Touched);
        QCOMPARE(after([&] {
                     j.other.db().execute(QStringLiteral(
                         "INSERT INTO tblFlip (flipfield, rank) VALUES ('North', 1)"));
                 }),
                 Answer::Touched);
        // A user's row renamed into the project's is no longer only that user's.
        QCOMPARE(after([&] {
                     // Once the row has a name without the user prefix, it is no longer excluded,
                     // so the rename counts.
                     j.other.db().execute(QStringLiteral(
                         "UPDATE tblOrg SET System_name = 'x' WHERE System_name = 'zzzzzzann'"));
                 }),
                 Answer::Touched);
        // Nothing journaled after the mark: the change the caller saw is not the journal's.
        QCOMPARE(j.since(ChangeJournal(j.db()).last(), DayRange::day(kDay)).answer,
                 Answer::Unknown);
    }

    // The value lists' table changes only with the cards and no board reads it: making it
    // leaves the journal whole, and what its triggers write is not journaled.
    void valueListsAreNotJournaled() {
        Journaled j;
        // Reading field values through the other copy makes the value table and its triggers.
        CardStore(j.other.db()).fieldValues(3, false);
        QVERIFY(ChangeJournal(j.db()).complete());
        // The new value table needs no journal triggers, so `install()` finds nothing to add.
        QVERIFY(!ChangeJournal(j.db()).install());
        const qint64 mark = ChangeJournal(j.db()).last();
        j.other.insertCard({{"Owning_Panel", 2},
                            {"Zel_Start", kDay.addDays(5)},
                            {"Zel3", QStringLiteral("Smith")}});
        QCOMPARE(j.since(mark, DayRange::day(kDay)).answer, Answer::Untouched);
        // Exactly one journal row, for the card insert; the value table's triggers add none.
        QCOMPARE(ChangeJournal(j.db()).last(), mark + 1);
    }

    void trimmedPastTheMarkCannotTell() {
        Journaled j;
        const qint64 mark = ChangeJournal(j.db()).last();
        Connection& other = j.other.db();
        OpenCardMarks(other, QStringLiteral("ann")).claim(1, kDay);
        // This answer also shows that the mark is still within the rows the journal keeps.
        QCOMPARE(j.since(mark, DayRange::day(kDay)).answer, Answer::Untouched);
        {
            Transaction t(other);
            // Each of these updates is journaled, so with the claim at least kKept+1 rows now
            // follow the mark, and the row just after it has been trimmed away.
            for (int i = 0; i < ChangeJournal::kKept; ++i)
                other.execute(QStringLiteral("UPDATE tblUsers SET zelrefopen = %1").arg(i));
            t.commit();
        }
        const ChangeJournal::Since since = j.since(mark, DayRange::day(kDay));
        QCOMPARE(since.answer, Answer::Unknown);
        // `since` still reports the journal's newest number, though it cannot answer.
        QVERIFY(since.last > mark + ChangeJournal::kKept);
        // Trimming leaves exactly kKept rows in the log.
        QCOMPARE(j.scalar(QStringLiteral("SELECT count(*) FROM tblChangeLog")).toInt(),
                 ChangeJournal::kKept);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestChangeJournal)
#include "tst_changejournal.moc"
