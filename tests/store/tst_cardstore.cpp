#include "ErrorOf.h"
#include "FailingWrite.h"
#include "ProjectFixture.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "store/CardStore.h"
#include "store/OpenCardMarks.h"
#include "store/UserOptionsRow.h"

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
