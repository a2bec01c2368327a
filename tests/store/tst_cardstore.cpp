#include "ErrorOf.h"
#include "FailingWrite.h"
#include "ProjectFixture.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "db/Transaction.h"
#include "store/CardStore.h"
#include "store/OpenCardMarks.h"
#include "store/UserOptionsRow.h"
#include "store/ValueIndex.h"

#include <QLocale>
#include <QTest>

using namespace zel;

namespace {

const QDate kDay(2007, 3, 14);

// A fresh project.
struct Project : ProjectFixture {
    Project()
        : ProjectFixture(ProjectOptions().file("Store.mdb").at(QDateTime(kDay, QTime(9, 0)))) {}

    // A card on `panel` that runs on kDay from `from` to `to`; returns its reference.
    int addCard(int panel, QTime from, QTime to, const QString& zel3 = {}, bool removed = false) {
        return insertCard({{"Owning_Panel", panel},
                           {"Removed", removed},
                           {"Zel_Start", kDay},
                           {"Zel_End", kDay},
                           {"Start_Time", from},
                           {"End_Time", to},
                           {"Zel3", zel3.isEmpty() ? QVariant() : zel3},
                           {"Y_Coord", 950 + 350 * panel}});
    }
};

} // namespace

class TestCardStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // A card 10:00-11:00 on panel 2 against the cards around it.
    void bookingCounts() {
        Project p;
        p.addCard(2, QTime(9, 0), QTime(10, 30));  // runs into the span
        p.addCard(2, QTime(10, 0), QTime(10, 45)); // starts with it
        const int self = p.addCard(2, QTime(10, 0), QTime(11, 0));
        p.addCard(2, QTime(10, 30), QTime(12, 0));          // starts inside it
        p.addCard(2, QTime(9, 0), QTime(10, 30), {}, true); // removed
        p.addCard(3, QTime(9, 0), QTime(10, 30));           // another panel
        CardStore cards(p.db());
        BookingSpan span{kDay, kDay, QTime(10, 0), QTime(11, 0), 2, std::nullopt};

        QCOMPARE(cards.earlierBookings(span, EarlierStart::AtOrBefore), 3);
        QCOMPARE(cards.earlierBookings(span, EarlierStart::Before), 1);
        QCOMPARE(cards.earlierBookings(span, EarlierStart::Any), 4);
        QCOMPARE(cards.laterBookings(span), 1);
        span.exceptRef = self;
        QCOMPARE(cards.earlierBookings(span, EarlierStart::AtOrBefore), 2);
        span.endDate = kDay.addDays(1); // a span of two days meets none of these
        QCOMPARE(cards.earlierBookings(span, EarlierStart::Any), 0);
        QCOMPARE(cards.laterBookings(span), 0);
    }

    void rowsReadWrittenAndShifted() {
        Project p;
        const int first = p.addCard(1, QTime(9, 0), QTime(10, 0), QStringLiteral("Smith"));
        const int second = p.addCard(4, QTime(9, 0), QTime(10, 0));
        CardStore cards(p.db());
        QCOMPARE(cards.row(first)->value(QStringLiteral("Zel3")).toString(), "Smith");
        QVERIFY(cards.row(99)->eof());

        const auto added = cards.newRow();
        added->setValue(QStringLiteral("Owning_Panel"), 5);
        added->update();
        QCOMPARE(p.column("SELECT Owning_Panel FROM tblZelCards ORDER BY Zel_Ref"),
                 (QStringList{"1", "4", "5"}));

        // Another user's change since the read is never overwritten.
        const auto mine = cards.row(second);
        p.db().execute(QStringLiteral("UPDATE tblZelCards SET Zel3 = 'theirs' WHERE Zel_Ref = %1")
                           .arg(second));
        mine->setValue(QStringLiteral("Zel3"), QStringLiteral("mine"));
        QCOMPARE(errorOf([&] { mine->update(); }), DbError::kRowChanged);

        cards.shiftCardsFrom(1301, -350); // the second card and below, not the first
        QCOMPARE(p.column("SELECT Y_Coord FROM tblZelCards WHERE Y_Coord Is Not Null ORDER BY "
                          "Zel_Ref"),
                 (QStringList{"1300", "2000"}));
        cards.deleteAll();
        QCOMPARE(p.column("SELECT count(*) FROM tblZelCards"), QStringList{"0"});
    }

    // A shift that fails part way leaves every card where it was.
    void shiftIsAllOrNothing() {
        if (ServerRun()) QSKIP("the failure is injected through the file engine");
        Project p;
        for (int panel = 1; panel <= 3; ++panel)
            p.addCard(panel, QTime(9, 0), QTime(10, 0)); // at 1300, 1650 and 2000
        const QStringList before =
            p.column("SELECT Y_Coord FROM tblZelCards WHERE Y_Coord Is Not Null ORDER BY Zel_Ref");
        QVERIFY(FailWritesWhere(p.db().path(), QStringLiteral("tblZelCards"),
                                QStringLiteral("UPDATE"), QStringLiteral("OLD.Y_Coord = 2000")));
        QVERIFY(errorOf([&] { CardStore(p.db()).shiftCardsFrom(1301, 350); }) != 0);
        QVERIFY(!p.db().inTransaction());
        QCOMPARE(p.column("SELECT Y_Coord FROM tblZelCards WHERE Y_Coord Is Not Null ORDER BY "
                          "Zel_Ref"),
                 before);
    }

    void fieldValues() {
        Project p;
        for (const char* name : {"Smith", "jones", "Brown", "Smith", "Adams"})
            p.addCard(2, QTime(9, 0), QTime(10, 0), QLatin1String(name));
        p.addCard(1, QTime(9, 0), QTime(10, 0), QStringLiteral("Zeta"));
        p.addCard(1, QTime(9, 0), QTime(10, 0));
        CardStore cards(p.db());
        QCOMPARE(cards.fieldValues(3, false),
                 (QStringList{"Adams", "Brown", "jones", "Smith", "Zeta"}));
        QCOMPARE(cards.fieldValues(3, true), (QStringList{"Adams", "Brown", "jones", "Smith"}));
        QCOMPARE(cards.fieldValues(20, false), QStringList{});
    }

    // The lists read through the value index give what grouping every card gave before the
    // index existed: the same values, spelt the same, in the same order, cut at the same place.
    void valueListsMatchGrouping() {
        Project p;
        const QStringList pool{"smith",    "Smith", "SMITH",   "\u00c9mile", "\u00e9mile", "Emile",
                               "Zo\u00eb", "zoe",   "",        "O'Neill",    "o'neill",    " lead",
                               "10",       "9",     "a\u00df", "ASS",        "Null"};
        {
            Transaction t(p.db());
            for (int i = 0; i < 4000; ++i) {
                // Now and then a value of its own, so that the drop-down's limit is reached.
                const QString value =
                    i % 11 == 0 ? QStringLiteral("Null")
                    : i % 4 != 0
                        ? quoteText(QString::fromLatin1(i % 2 ? "v%1" : "V%1").arg(i * 7919 % 3989))
                        : quoteText(pool[(i * 31) % pool.size()]);
                const QString panel =
                    i % 13 == 0 ? QStringLiteral("Null") : QString::number(i % 4 + 1);
                p.db().execute(QStringLiteral("INSERT INTO tblZelCards (Owning_Panel, Zel3, Zel4) "
                                              "VALUES (%1, %2, %3)")
                                   .arg(panel, value, i < 40 ? value : QStringLiteral("Null")));
            }
            t.commit();
        }
        CardStore cards(p.db());
        const auto compareAll = [&] {
            for (int field : {3, 4, 5}) {
                for (bool ignore : {false, true}) {
                    const QStringList grouped = cards.groupedFieldValues(field, ignore);
                    const auto groupedLatest = cards.groupedLatestCards(field, ignore);
                    QCOMPARE(cards.fieldValues(field, ignore), grouped);
                    const auto latest = cards.latestCardOfEachValue(field, ignore);
                    QCOMPARE(latest.size(), groupedLatest.size());
                    for (size_t i = 0; i < latest.size(); ++i) {
                        QCOMPARE(latest[i].value, groupedLatest[i].value);
                        QCOMPARE(latest[i].ref, groupedLatest[i].ref);
                    }
                    // A server groups the cards: the table is kept by the file's index walks.
                    QCOMPARE(ValueIndex(p.db(), field, ignore).ensure(),
                             ServerRun() ? ValueIndex::Source::Cards : ValueIndex::Source::Table);
                }
            }
        };
        compareAll();
        QCOMPARE(cards.fieldValues(3, false).size(), 2500);
        if (!ServerRun())
            QCOMPARE(
                p.column(
                    "SELECT name FROM sqlite_schema WHERE name LIKE 'ZelValues%' ORDER BY name"),
                (QStringList{"ZelValues3", "ZelValues3Placed", "ZelValues4", "ZelValues4Placed",
                             "ZelValues5", "ZelValues5Placed"}));

        // Later writes of every kind, each run through the triggers and checked on its own, so
        // that a fault names the write that caused it.
        const char* const writes[] = {
            // New cards: a value of their own, another spelling of a known value, panel 1.
            "INSERT INTO tblZelCards (Owning_Panel, Zel3, Zel4) VALUES (2, 'Aardvark', 'SMITH'), "
            "(1, 'zzz', 'Zo\u00cb'), (3, 'smith', ''), (NULL, 'V5', 'new')",
            // The first card of a value gone, so the next card's spelling shows; every card of
            // a value gone, so the value goes.
            "DELETE FROM tblZelCards WHERE Zel_Ref IN (SELECT min(Zel_Ref) FROM tblZelCards "
            "WHERE Zel3 IS NOT NULL GROUP BY Zel3 HAVING count(*) > 1)",
            "DELETE FROM tblZelCards WHERE Zel3 = 'o''neill' OR Zel4 = 'SMITH'",
            // Values changed, to new ones and to Null and back.
            "UPDATE tblZelCards SET Zel3 = 'Changed ' || (Zel_Ref % 3) WHERE Zel_Ref % 17 = 0",
            "UPDATE tblZelCards SET Zel4 = NULL WHERE Zel_Ref % 3 = 0",
            "UPDATE tblZelCards SET Zel5 = Zel3 WHERE Zel_Ref % 5 = 0",
            // Case alone changed, on the first card of its value among others.
            "UPDATE tblZelCards SET Zel3 = upper(Zel3) WHERE Zel_Ref IN (SELECT min(Zel_Ref) "
            "FROM tblZelCards WHERE Zel3 IS NOT NULL GROUP BY Zel3)",
            "UPDATE tblZelCards SET Zel4 = lower(Zel4), Zel5 = upper(Zel5) WHERE Zel_Ref % 2 = 0",
            // Cards moved into panel 1 and out of it, to Null, and between other panels.
            "UPDATE tblZelCards SET Owning_Panel = 1 WHERE Zel_Ref % 7 = 0",
            "UPDATE tblZelCards SET Owning_Panel = 4 WHERE Owning_Panel = 1 AND Zel_Ref % 3 = 0",
            "UPDATE tblZelCards SET Owning_Panel = NULL WHERE Zel_Ref % 19 = 0",
            "UPDATE tblZelCards SET Owning_Panel = 5 - Owning_Panel WHERE Owning_Panel > 1",
            // A card given a new reference.
            "UPDATE tblZelCards SET Zel_Ref = 100000 WHERE Zel_Ref = (SELECT min(Zel_Ref) FROM "
            "tblZelCards WHERE Zel4 IS NOT NULL)",
            "DELETE FROM tblZelCards WHERE Zel_Ref % 2 = 1",
        };
        for (const char* write : writes) {
            p.db().execute(QString::fromUtf8(write));
            compareAll();
            if (QTest::currentTestFailed()) QFAIL(write);
        }
    }

    // A file that cannot be written gets no value table. Its lists are read by grouping the
    // cards, or by walking the index an earlier version of the program made.
    void valueListsOfReadOnlyFile() {
        if (ServerRun()) QSKIP("an index walk is the file engine's");
        Project p;
        for (const char* name : {"smith", "Brown", "Smith"})
            p.addCard(2, QTime(9, 0), QTime(10, 0), QLatin1String(name));
        p.db().executeNative(QStringLiteral("CREATE INDEX ZelValues3Placed ON tblZelCards (Zel3) "
                                            "WHERE Zel3 IS NOT NULL AND Owning_Panel > 1"));
        const QString path = p.path;
        p.close();
        Connection reader;
        reader.open(path, Connection::Access::ReadOnly);
        CardStore cards(reader);
        QCOMPARE(ValueIndex(reader, 3, false).ensure(), ValueIndex::Source::Cards);
        QCOMPARE(ValueIndex(reader, 3, true).ensure(), ValueIndex::Source::Index);
        for (bool ignore : {false, true}) {
            QCOMPARE(cards.fieldValues(3, ignore), (QStringList{"Brown", "smith"}));
            const auto latest = cards.latestCardOfEachValue(3, ignore);
            QCOMPARE(latest.size(), size_t(2));
            QCOMPARE(latest[1].value, QStringLiteral("smith"));
            QCOMPARE(latest[1].ref, 3);
        }
    }

    // Each user's row marks the card that user has open; the holder is always someone else.
    void openCardMarks() {
        Project p;
        OpenCardMarks bob(p.db(), QStringLiteral("bob")), ann(p.db(), QStringLiteral("o'neill"));
        const auto users = [&] {
            return p.column("SELECT userId & '=' & zelrefopen & ' ' & userdate FROM tblUsers "
                            "ORDER BY userId");
        };
        bob.release(kDay, OpenCardMarks::MissingRow::Leave);
        QCOMPARE(users(), QStringList{});

        bob.claim(7, kDay);
        QVERIFY(!bob.holder(7));
        QCOMPARE(ann.holder(7).value_or("none"), QStringLiteral("bob"));
        ann.claim(7, kDay.addDays(1));
        QCOMPARE(bob.holder(7).value_or("none"), QStringLiteral("o'neill"));
        QCOMPARE(users(), (QStringList{"bob=7 2007-03-14", "o'neill=7 2007-03-15"}));

        bob.release(kDay.addDays(2), OpenCardMarks::MissingRow::Leave);
        ann.release(kDay.addDays(2));
        QCOMPARE(users(), (QStringList{"bob=0 2007-03-16", "o'neill=0 2007-03-16"}));
        QVERIFY(!ann.holder(7));
        OpenCardMarks(p.db(), QStringLiteral("carl")).release(kDay);
        QCOMPARE(users().size(), 3);
    }

    // Every option survives a write and a read; the refresh interval is written apart.
    void userOptionsRoundTrip_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("all set") << true;
        QTest::newRow("none set") << false;
    }
    void userOptionsRoundTrip() {
        QFETCH(bool, on);
        Project p;
        const QString login = QStringLiteral("o'brien");
        QCOMPARE(UserOptionsRow::read(p.db(), login).has_value(), false);

        UserOptionsRow row;
        row.dateOperator = on ? QStringLiteral(" >= ") : QStringLiteral(" = ");
        row.period = on ? QStringLiteral("w") : QString();
        row.ignorePanelOne = row.deduceDate = on;
        row.hoverFields = on ? QStringLiteral("Zel3;Zel9;") : QStringLiteral("Zel4;");
        row.showQueueTime = row.showDaysVertically = on;
        row.smallFonts = row.boldFont = row.stickyWithinWeek = on;
        row.write(p.db(), login);
        UserOptionsRow::writeRefreshInterval(p.db(), login, 45000);
        row.write(p.db(), login); // leaves the interval

        const std::optional<UserOptionsRow> read = UserOptionsRow::read(p.db(), login);
        QVERIFY(read);
        QCOMPARE(read->dateOperator, row.dateOperator);
        QCOMPARE(read->period, row.period);
        QCOMPARE(read->ignorePanelOne, on);
        QCOMPARE(read->deduceDate, on);
        QCOMPARE(read->hoverFields, row.hoverFields);
        QCOMPARE(read->refreshIntervalMs, 45000);
        QCOMPARE(read->showQueueTime, on);
        QCOMPARE(read->showDaysVertically, on);
        QCOMPARE(read->smallFonts, on);
        QCOMPARE(read->boldFont, on);
        QCOMPARE(read->stickyWithinWeek, on);
        // One row for the user beside the project's, named and owned as before.
        QCOMPARE(p.column("SELECT System_name & '/' & Owner FROM tblOrg WHERE System_name "
                          "Like 'zzzzzz%'"),
                 QStringList{"zzzzzzo'brien/o'brien"});
        QCOMPARE(p.column("SELECT count(*) FROM tblOrg"), QStringList{"2"});
        // The packed columns hold what older copies of the program read.
        QCOMPARE(p.column("SELECT Address2 & '/' & Address3 FROM tblOrg WHERE System_name = "
                          "'zzzzzzo''brien'"),
                 QStringList{on ? "labelsinone/deddate" : "/"});
    }
};

QTEST_GUILESS_MAIN(TestCardStore)
#include "tst_cardstore.moc"
