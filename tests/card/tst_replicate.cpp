/*
 * Checks card replication from schedule rules to the card window. ScheduleDates turns a repeat
 * choice, a start and a count into copy dates. Replicate checks a ReplicateRequest against the
 * open card's CardForm and the board settings, asks its questions, and writes the copies to
 * tblZelCards. frmReplicate drives the same path from the card's window. The Board fixture saves
 * one card and counts every row with a higher Zel_Ref as a copy, so a test that adds other cards
 * first must move cardRef past them. A ScriptedPrompter answers questions from its queue and
 * records each call for comparison.
 */
#include "FailingWrite.h"
#include "ProjectFixture.h"
#include "QuietRaise.h"
#include "app/OpenCard.h"
#include "card/Replicate.h"
#include "card/ui/frmReplicate.h"
#include "card/ui/frmZelTop.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "store/Schema.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace zel;

// Lets RepeatBy travel through addColumn and QFETCH.
Q_DECLARE_METATYPE(zel::RepeatBy)

namespace {

const QDate kToday(2009, 1, 14); // a Wednesday
const long kCompColour = 14671839;

// Turns dates into ISO strings, so data rows compare as string lists and a failure prints readable
// dates.
QStringList iso(const std::vector<QDate>& dates) {
    QStringList out;
    for (const QDate& d : dates)
        out << d.toString(Qt::ISODate);
    return out;
}

// A project signed on as "bob" with one saved card: panel 4 of 8, 10:00 to 11:30 today,
// "Boiler" in Zel3, a memo, stored at height 1300 in colour 255.
struct Board : ProjectFixture {
    // Zel_Ref of the fixture's card. copies() takes every higher reference as a copy.
    int cardRef = 0;

    Board()
        : ProjectFixture(ProjectOptions().file("Cards.mdb").at(QDateTime(kToday, QTime(9, 0)))) {
        ctx.board.MaxPanels = 20;
        ctx.board.PanelCount = 8;
        ctx.board.SlotCount = 30;
        ctx.board.FirstDayOfWeek = 2;
        // Completed copies take this colour, as completedAndRemovedCopies checks.
        ctx.board.CardCompColour = QString::number(kCompColour);
        cardRef = add(4, kToday, QTime(10, 0), QTime(11, 30));
    }

    // Returns the largest Zel_Ref after the insert, which the tests take as the row just added.
    int add(int panel, QDate day, QTime start, QTime end) {
        db().execute(QStringLiteral("INSERT INTO tblZelCards (Owning_Panel, Completed, Removed, "
                                    "Colour, Y_Coord, Zel_Start, Zel_End, Start_Time, End_Time, "
                                    "Zel3, Zel_memo) VALUES (%1, False, False, 255, 1300, %2, "
                                    "%2, %3, %4, 'Boiler', 'Gate code 4')")
                         .arg(panel)
                         .arg(dateLiteral(day), timeLiteral(start), timeLiteral(end)));
        Recordset rs(db(), "SELECT max(Zel_Ref) AS m FROM tblZelCards");
        return rs.value("m").toInt();
    }

    // The open card's windows as the replicate window reads them.
    CardForm card() const {
        CardForm f;
        f.zelRefText = QString::number(cardRef);
        f.startDate = f.endDate = kToday;
        f.startTime = QTime(10, 0);
        f.endTime = QTime(11, 30);
        f.panelText = "4";
        f.colour = 255;
        f.fields[0] = "Boiler";
        f.memo = "Gate code 4";
        f.yCoordAtOpen = "1300";
        return f;
    }

    // Runs Replicate and resolves it through the fixture's prompter, so every message and question
    // lands in prompter.calls.
    ReplicateOutcome run(const ReplicateRequest& r, const CardForm& f) {
        return AskThrough(prompter, Replicate(ctx, f, r));
    }
    ReplicateOutcome run(const ReplicateRequest& r) { return run(r, card()); }

    // The copies written, in the order written: "date panel".
    QStringList copies() {
        // Ordering by Zel_Ref gives write order, one "date panel" string per copy.
        Recordset rs(db(), QStringLiteral("SELECT * FROM tblZelCards WHERE Zel_Ref > %1 "
                                          "ORDER BY Zel_Ref")
                               .arg(cardRef));
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.value("Zel_Start").toDate().toString(Qt::ISODate) + " " +
                       rs.value("Owning_Panel").toString();
        return out;
    }
    // Each prompt as "title | text".
    QStringList prompts() const {
        QStringList out;
        // Calls that are not messages appear by kind, such as the beep in fromTheCardWindow. A
        // message with no title starts with " | ".
        for (const ScriptedPrompter::Call& c : prompter.calls)
            out << (c.kind == "message" ? c.title + " | " + c.text : c.kind);
        return out;
    }
};

// Sets only the schedule, count text and start. Days, horizontal and conflict warnings keep their
// defaults.
ReplicateRequest request(RepeatBy by, const QString& count, QDate start = kToday) {
    ReplicateRequest r;
    r.by = by;
    r.countText = count;
    r.start = start;
    return r;
}

// Waits for a modal window named `name` and hands it to `step`; a window that does not come
// fails the test rather than hanging it.
void whenModal(const QString& name, std::function<void(QWidget*)> step) {
    // Polls every 10 ms, because the modal's exec blocks the caller, so this must be set up before
    // the click that opens it. The counter lives on the heap so every copy of the lambda shares
    // it, and it is freed with the timer.
    auto* timer = new QTimer;
    auto* tries = new int(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible() && w->objectName() == name) {
            timer->stop();
            step(w);
        } else if (++*tries > 500) {
            timer->stop();
            if (w) QMetaObject::invokeMethod(w, "reject");
        } else {
            // Neither found nor timed out: the timer keeps running, and the cleanup below is
            // skipped until a later tick.
            return;
        }
        timer->deleteLater();
        delete tries;
    });
    timer->start(10);
}

} // namespace

class TestReplicate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // Closing card windows must not end the event loop that later tests and modal dialogs
        // need.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QuietenRaiseWarnings();
    }

    void scheduleDates_data() {
        QTest::addColumn<RepeatBy>("by");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("every"); // days for EveryNDays, weeks for EveryWeeks
        QTest::addColumn<QStringList>("dates");
        const QDate wed(2009, 1, 14);
        // Copy repeats the start date count times.
        QTest::newRow("copy") << RepeatBy::Copy << wed << 3 << 0
                              << QStringList{"2009-01-14", "2009-01-14", "2009-01-14"};
        QTest::newRow("every 3 days") << RepeatBy::EveryNDays << wed << 3 << 3
                                      << QStringList{"2009-01-14", "2009-01-17", "2009-01-20"};
        QTest::newRow("every 2 days over 29 February")
            << RepeatBy::EveryNDays << QDate(2008, 2, 27) << 3 << 2
            << QStringList{"2008-02-27", "2008-02-29", "2008-03-02"};
        QTest::newRow("weekly") << RepeatBy::Weekly << wed << 3 << 0
                                << QStringList{"2009-01-14", "2009-01-21", "2009-01-28"};
        QTest::newRow("fortnightly into February")
            << RepeatBy::Fortnightly << wed << 3 << 0
            << QStringList{"2009-01-14", "2009-01-28", "2009-02-11"};
        // Every 4 weeks steps 28 days and every 6 weeks 42, so 14 January plus 42 days is 25
        // February.
        QTest::newRow("every 4 weeks")
            << RepeatBy::EveryWeeks << wed << 2 << 4 << QStringList{"2009-01-14", "2009-02-11"};
        QTest::newRow("every 6 weeks")
            << RepeatBy::EveryWeeks << wed << 2 << 6 << QStringList{"2009-01-14", "2009-02-25"};
        // Each month is counted from the start, not from the month before. 31 December gives 31
        // January and then 28 February, and returns to 31 March instead of staying on the 28th.
        QTest::newRow("monthly from a month end")
            << RepeatBy::Monthly << QDate(2008, 12, 31) << 4 << 0
            << QStringList{"2008-12-31", "2009-01-31", "2009-02-28", "2009-03-31"};
        QTest::newRow("monthly to 29 February") << RepeatBy::Monthly << QDate(2008, 1, 31) << 2 << 0
                                                << QStringList{"2008-01-31", "2008-02-29"};
        QTest::newRow("monthly from 29 February") << RepeatBy::Monthly << QDate(2008, 2, 29) << 2
                                                  << 0 << QStringList{"2008-02-29", "2008-03-29"};
        // Only weekdays are counted. A weekend start moves to Monday, and Friday is followed by
        // the next Monday.
        QTest::newRow("weekdays from a Friday")
            << RepeatBy::Weekdays << QDate(2009, 1, 16) << 3 << 0
            << QStringList{"2009-01-16", "2009-01-19", "2009-01-20"};
        QTest::newRow("weekdays from a Saturday") << RepeatBy::Weekdays << QDate(2009, 1, 17) << 2
                                                  << 0 << QStringList{"2009-01-19", "2009-01-20"};
        QTest::newRow("weekdays from a Sunday")
            << RepeatBy::Weekdays << QDate(2009, 1, 18) << 1 << 0 << QStringList{"2009-01-19"};
        QTest::newRow("weekdays over two weekends")
            << RepeatBy::Weekdays << wed << 8 << 0
            << QStringList{"2009-01-14", "2009-01-15", "2009-01-16", "2009-01-19",
                           "2009-01-20", "2009-01-21", "2009-01-22", "2009-01-23"};
        QTest::newRow("weekdays over 29 February")
            << RepeatBy::Weekdays << QDate(2008, 2, 28) << 3 << 0
            << QStringList{"2008-02-28", "2008-02-29", "2008-03-03"};
        // The start is the picker's; weeks ahead counts from the card's own date (2 January).
        QTest::newRow("6 weeks ahead")
            << RepeatBy::WeeksAhead << wed << 6 << 0 << QStringList{"2009-02-13"};
        // A count of zero gives no dates.
        QTest::newRow("none") << RepeatBy::Weekly << wed << 0 << 0 << QStringList{};
    }
    void scheduleDates() {
        QFETCH(RepeatBy, by);
        QFETCH(QDate, start);
        QFETCH(int, count);
        QFETCH(int, every);
        QFETCH(QStringList, dates);
        Schedule s;
        s.by = by;
        s.start = start;
        s.count = count;
        // The step is only set for its own kind. cardStart is set for every row, but only
        // WeeksAhead reads it, so 2 January plus six weeks gives 13 February.
        if (by == RepeatBy::EveryNDays) s.everyDays = every;
        if (by == RepeatBy::EveryWeeks) s.everyWeeks = every;
        s.cardStart = QDate(2009, 1, 2);
        QCOMPARE(iso(ScheduleDates(s)), dates);
    }

    void everyWeeksFollowsTheProject() {
        // The project file name decides the step: Shopplanner.MDB gives 6 in any case of its
        // extension, and other names give 4.
        QCOMPARE(OptionCaption(RepeatBy::EveryWeeks, "/p/Cards.mdb"),
                 "Every 4 Weeks for a no. of Weeks");
        QCOMPARE(OptionCaption(RepeatBy::EveryWeeks, "/p/Shopplanner.MDB"),
                 "Every 6 Weeks for a no. of Weeks");
        QCOMPARE(EveryWeeksFor("/p/Shopplanner.MDB"), 6);
        QCOMPARE(EveryWeeksFor("/p/planner.mdb.bak"), 4);
    }

    // A copy is a one-day card with the card's times, texts, height and colour, made today by
    // the user; the card's other columns are not copied.
    void copyTakesTheCardsColumns() {
        Board b;
        CardForm f = b.card();
        f.endDate = kToday.addDays(2);
        // The end date set two days later is ignored. Each copy starts and ends on the picker's
        // date, 21 January.
        const ReplicateOutcome out = b.run(request(RepeatBy::Copy, "3", kToday.addDays(7)), f);
        QCOMPARE(out.end, ReplicateEnd::Written);
        QCOMPARE(out.written, 3);
        // A card that is not completed leaves the colour in the outcome empty.
        QVERIFY(!out.cardColour);
        QCOMPARE(b.prompts(), QStringList{" | ZelCards added for 3 Days"});
        QCOMPARE(b.copies(), (QStringList{"2009-01-21 4", "2009-01-21 4", "2009-01-21 4"}));
        QVERIFY(b.ctx.card.RefreshOnExit);

        Recordset rs(
            b.db(),
            QStringLiteral("SELECT * FROM tblZelCards WHERE Zel_Ref = %1").arg(b.cardRef + 1));
        QCOMPARE(rs.value("Zel_End").toDate(), kToday.addDays(7));
        QCOMPARE(rs.value("Start_Time").toTime(), QTime(10, 0));
        QCOMPARE(rs.value("End_Time").toTime(), QTime(11, 30));
        QCOMPARE(rs.value("Y_Coord").toInt(), 1300);
        // X_Coord and Zel4 are not copied. Creation and card dates come from the fixture's clock,
        // and the user from the signed-on name.
        QCOMPARE(rs.value("X_Coord").toInt(), 0);
        QCOMPARE(rs.value("Colour").toLongLong(), 255);
        QCOMPARE(rs.value("Zel3").toString(), "Boiler");
        QVERIFY(rs.value("Zel4").isNull());
        QCOMPARE(rs.value("Zel_memo").toString(), "Gate code 4");
        QCOMPARE(rs.value("User_Id").toString(), "bob");
        QCOMPARE(rs.value("Created_date").toDate(), kToday);
        QCOMPARE(rs.value("Card_Date").toDate(), kToday);
        QCOMPARE(rs.value("Completed").toBool(), false);
        QVERIFY(rs.value("Completed_Date").isNull());
        QCOMPARE(rs.value("Removed").toBool(), false);
        QVERIFY(rs.value("Removed_Reason").isNull());
    }

    void completedAndRemovedCopies() {
        Board b;
        CardForm f = b.card();
        f.completed = f.removed = true;
        const ReplicateOutcome out = b.run(request(RepeatBy::Weekly, "2"), f);
        // The outcome carries the completed colour, and every copy is stamped completed and
        // removed today by bob with the replicate reason.
        QCOMPARE(out.cardColour, std::optional<long>(kCompColour));
        Recordset rs(b.db(),
                     QStringLiteral("SELECT * FROM tblZelCards WHERE Zel_Ref > %1").arg(b.cardRef));
        QCOMPARE(rs.recordCount(), 2);
        for (; !rs.eof(); rs.moveNext()) {
            QCOMPARE(rs.value("Completed").toBool(), true);
            QCOMPARE(rs.value("Completed_Date").toDate(), kToday);
            QCOMPARE(rs.value("Colour").toLongLong(), kCompColour);
            QCOMPARE(rs.value("Removed").toBool(), true);
            QCOMPARE(rs.value("Removed_Date").toDate(), kToday);
            QCOMPARE(rs.value("Removed_by").toString(), "bob");
            QCOMPARE(rs.value("Removed_Reason").toString(), "Via replicate");
        }
    }

    // What each schedule reports, and that the report counts what was written.
    void countMessage_data() {
        QTest::addColumn<RepeatBy>("by");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("written");
        // Each schedule has its own word, in the singular for one. WeeksAhead always writes
        // exactly one copy whatever the count, and accepts zero, which other kinds refuse.
        QTest::newRow("one copy") << RepeatBy::Copy << "1"
                                  << "ZelCards added for 1 Day" << 1;
        QTest::newRow("n days") << RepeatBy::EveryNDays << "2"
                                << "ZelCards added for 2 Occasions" << 2;
        QTest::newRow("weekly") << RepeatBy::Weekly << "12"
                                << "ZelCards added for 12 Weeks" << 12;
        QTest::newRow("fortnightly") << RepeatBy::Fortnightly << "1"
                                     << "ZelCards added for 1 Fortnight" << 1;
        QTest::newRow("4 weeks") << RepeatBy::EveryWeeks << "3"
                                 << "ZelCards added for 3 Occasions" << 3;
        QTest::newRow("monthly") << RepeatBy::Monthly << "2"
                                 << "ZelCards added for 2 Months" << 2;
        QTest::newRow("weekdays") << RepeatBy::Weekdays << "5"
                                  << "ZelCards added for 5 Weekdays" << 5;
        QTest::newRow("weeks ahead") << RepeatBy::WeeksAhead << "6"
                                     << "ZelCards added for 6 Weeks ahead" << 1;
        QTest::newRow("a week ahead") << RepeatBy::WeeksAhead << "1"
                                      << "ZelCards added for 1 Week ahead" << 1;
        QTest::newRow("no weeks ahead") << RepeatBy::WeeksAhead << "0"
                                        << "ZelCards added for 0 Week ahead" << 1;
    }
    void countMessage() {
        QFETCH(RepeatBy, by);
        QFETCH(QString, count);
        QFETCH(QString, message);
        QFETCH(int, written);
        Board b;
        QCOMPARE(b.run(request(by, count)).written, written);
        QCOMPARE(b.prompter.messages(), QStringList{message});
        QCOMPARE(b.copies().size(), written);
    }

    // Weeks ahead counts from the card's own date, not the picker's.
    void weeksAheadFromTheCardsDate() {
        Board b;
        CardForm f = b.card();
        f.startDate = QDate(2009, 1, 20);
        // 20 January plus 42 days is 3 March. The picker's 1 March is ignored.
        b.run(request(RepeatBy::WeeksAhead, "6", QDate(2009, 3, 1)), f);
        QCOMPARE(b.copies(), QStringList{"2009-03-03 4"});
    }

    // The checks before anything is written: each stops with its message, or asks and goes
    // on only on Yes.
    void checks_data() {
        QTest::addColumn<RepeatBy>("by");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("allowRetro");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("written");
        // The end is compared as an int, so the enum values are taken once here.
        const int refused = int(ReplicateEnd::Refused), fixDays = int(ReplicateEnd::FixDays),
                  written = int(ReplicateEnd::Written);
        const QString goOn = "\nDo you wish to Continue with Replicate?";
        const QString large = "Replicate - Large Number | ";
        // Count text is checked first: letters or empty text, then more than three digits, then
        // zero.
        QTest::newRow("count with a letter")
            << RepeatBy::Weekly << "1"
            << "1a" << false << true << 0 << QStringList{" | You must supply Numbers"} << refused
            << 0;
        QTest::newRow("empty count") << RepeatBy::Copy << "1"
                                     << "" << false << true << 0
                                     << QStringList{" | You must supply Numbers"} << refused << 0;
        QTest::newRow("four digits")
            << RepeatBy::Copy << "1"
            << "1000" << false << true << 0
            << QStringList{"Replicate - Occasions too big | Sorry a Maximum of 999 Replications "
                           "is allowed"}
            << refused << 0;
        QTest::newRow("no copies")
            << RepeatBy::Weekly << "1"
            << "0" << false << true << 0
            << QStringList{"Replicate - Occasions too small | There is nothing to replicate: "
                           "please supply a number from 1 to 999"}
            << refused << 0;
        // The days text is only checked for EveryNDays. Its failures end with FixDays instead of
        // Refused.
        QTest::newRow("days not numeric")
            << RepeatBy::EveryNDays << "abc"
            << "2" << false << true << 0
            << QStringList{"Numeric input required | This must be a numeric value please amend "
                           "and try again"}
            << fixDays << 0;
        QTest::newRow("days not whole")
            << RepeatBy::EveryNDays << "1.5"
            << "2" << false << true << 0
            << QStringList{"Numeric input required | This must be a numeric value please amend "
                           "and try again"}
            << fixDays << 0;
        QTest::newRow("no days between")
            << RepeatBy::EveryNDays << "0"
            << "2" << false << true << 0
            << QStringList{"Numeric input required | The number of days between copies must be "
                           "1 or more, please amend and try again"}
            << fixDays << 0;
        // 365 days passes without a question, while 400 asks, and only Yes goes on.
        QTest::newRow("365 days") << RepeatBy::EveryNDays << "365"
                                  << "2" << false << true << 0
                                  << QStringList{" | ZelCards added for 2 Occasions"} << written
                                  << 2;
        QTest::newRow("400 days, No")
            << RepeatBy::EveryNDays << "400"
            << "2" << false << true << int(Prompter::No)
            << QStringList{"Replicate - Large Frequency | 400 is a large frequency." + goOn}
            << refused << 0;
        QTest::newRow("400 days, Yes")
            << RepeatBy::EveryNDays << "400"
            << "2" << false << true << int(Prompter::Yes)
            << QStringList{"Replicate - Large Frequency | 400 is a large frequency." + goOn,
                           " | ZelCards added for 2 Occasions"}
            << written << 2;
        // For EveryNDays, 366 occasions asks, while weekly passes 52 and asks at 53.
        QTest::newRow("366 occasions")
            << RepeatBy::EveryNDays << "1"
            << "366" << false << true << int(Prompter::No)
            << QStringList{large + "366 is a large number of replications." + goOn} << refused << 0;
        QTest::newRow("52 weeks") << RepeatBy::Weekly << "1"
                                  << "52" << false << true << 0
                                  << QStringList{" | ZelCards added for 52 Weeks"} << written << 52;
        QTest::newRow("53 weeks") << RepeatBy::Weekly << "1"
                                  << "53" << false << true << int(Prompter::No)
                                  << QStringList{large + "53 is a large number of replications." +
                                                 goOn}
                                  << refused << 0;
        // 31 copies exceeds the fixture's 30 slots, so a question is asked.
        QTest::newRow("more copies than slots")
            << RepeatBy::Copy << "1"
            << "31" << false << true << int(Prompter::No)
            << QStringList{large + "31 is greater than the number of slots in a panel." + goOn}
            << refused << 0;
        QTest::newRow("horizontal weekly")
            << RepeatBy::Weekly << "1"
            << "2" << true << true << 0
            << QStringList{"Dates with Horizontal selected! | Please review your request, you "
                           "can only go Horizontal on a regular copy!"}
            << refused << 0;
        // The card is on panel 4 of 8. Four copies go to panels 5 to 8, while a fifth would pass
        // the last panel.
        QTest::newRow("horizontal past the last panel")
            << RepeatBy::Copy << "1"
            << "5" << true << true << 0
            << QStringList{"More cards than panels! | Please review your request, you are "
                           "trying to add more cards Horizontally than you have panels!"}
            << refused << 0;
        QTest::newRow("horizontal to the last panel")
            << RepeatBy::Copy << "1"
            << "4" << true << true << 0 << QStringList{" | ZelCards added for 4 Days"} << written
            << 4;
        // Retro-off rows start yesterday, so only they reach the past-date check.
        QTest::newRow("started yesterday, retro off")
            << RepeatBy::Copy << "1"
            << "1" << false << false << 0
            << QStringList{"OOOOOpppps | You are trying to add a job prior to todays "
                           "date\nYou have set your options not to allow this"}
            << refused << 0;
        // Both questions are answered Yes, then 999 steps of 36500 days are refused for running
        // past the year 9999.
        QTest::newRow("past the year 9999")
            << RepeatBy::EveryNDays << "36500"
            << "999" << false << true << int(Prompter::Yes)
            << QStringList{"Replicate - Large Frequency | 36500 is a large frequency." + goOn,
                           large + "999 is a large number of replications." + goOn,
                           "Replicate - Dates too late | These copies would run past the year "
                           "9999, please amend and try again"}
            << refused << 0;
    }
    void checks() {
        QFETCH(RepeatBy, by);
        QFETCH(QString, days);
        QFETCH(QString, count);
        QFETCH(bool, horizontal);
        QFETCH(bool, allowRetro);
        QFETCH(int, answer);
        QFETCH(QStringList, prompts);
        QFETCH(int, end);
        QFETCH(int, written);
        Board b;
        b.ctx.board.Allow_Retro = allowRetro;
        // Only the retro-off rows start a day early.
        ReplicateRequest r = request(by, count, allowRetro ? kToday : kToday.addDays(-1));
        r.daysText = days;
        r.horizontal = horizontal;
        // Each non-zero answer is queued twice, enough for the rows that ask two questions. A zero
        // answer queues nothing.
        for (int i = 0; answer && i < 2; ++i)
            b.prompter.answers.enqueue(answer);
        const ReplicateOutcome out = b.run(r);
        QCOMPARE(b.prompts(), prompts);
        QCOMPARE(int(out.end), end);
        QCOMPARE(out.written, written);
        QCOMPARE(b.copies().size(), written);
        // RefreshOnExit is set only when some copy was written.
        QCOMPARE(b.ctx.card.RefreshOnExit, written > 0);
    }

    // The past is judged by the copy's date: weeks ahead of a card from last week is not in
    // the past, whatever the picker shows.
    void pastDatesByTheCopy() {
        Board b;
        b.ctx.board.Allow_Retro = false;
        CardForm f = b.card();
        f.startDate = kToday.addDays(-7);
        // Card a week back, one week ahead: the copy lands today and is allowed even though the
        // picker shows a past date.
        b.run(request(RepeatBy::WeeksAhead, "1", kToday.addDays(-7)), f);
        QCOMPARE(b.copies(), QStringList{"2009-01-14 4"});
        b.prompter.calls.clear();
        // Zero weeks ahead puts the copy on the card's own date a week back, which is refused
        // while the picker shows today.
        b.run(request(RepeatBy::WeeksAhead, "0", kToday), f);
        QCOMPARE(b.prompter.titles(), QStringList{"OOOOOpppps"});
    }

    void horizontalCopiesGoAcross() {
        Board b;
        ReplicateRequest r = request(RepeatBy::Copy, "2");
        r.horizontal = true;
        b.run(r);
        // Horizontal copies step one panel across from the card's panel 4.
        QCOMPARE(b.copies(), (QStringList{"2009-01-14 5", "2009-01-14 6"}));
    }

    // Where panels stand for dates, each copy goes to the panel of its date.
    void deducedPanels_data() {
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("ignorePanelOne");
        QTest::addColumn<int>("maxPanels");
        QTest::addColumn<QStringList>("copies");
        // In week view Friday is panel 5, Monday panel 1, and 31 December 2009 panel 4.
        // IgnorePanelOne moves each copy up one panel.
        QTest::newRow("week") << "w" << false << 20
                              << QStringList{"2009-01-16 5", "2009-01-19 1", "2009-12-31 4"};
        QTest::newRow("week, panel 1 apart")
            << "w" << true << 20 << QStringList{"2009-01-16 6", "2009-01-19 2", "2009-12-31 5"};
        // A month view uses the day of the month as the panel.
        QTest::newRow("month") << "m" << false << 40
                               << QStringList{"2009-01-16 16", "2009-01-19 19", "2009-12-31 31"};
        // A year view with 20 panels uses the month number, and with 60 panels the week number, so
        // 31 December gives 53.
        QTest::newRow("year of months")
            << "y" << false << 20 << QStringList{"2009-01-16 1", "2009-01-19 1", "2009-12-31 12"};
        QTest::newRow("year of weeks")
            << "y" << false << 60 << QStringList{"2009-01-16 3", "2009-01-19 4", "2009-12-31 53"};
        QTest::newRow("quarter keeps the card's panel")
            << "q" << false << 20 << QStringList{"2009-01-16 4", "2009-01-19 4", "2009-12-31 4"};
    }
    void deducedPanels() {
        QFETCH(QString, period);
        QFETCH(bool, ignorePanelOne);
        QFETCH(int, maxPanels);
        QFETCH(QStringList, copies);
        Board b;
        b.ctx.options.DeduceDate = true;
        b.ctx.options.IgnorePanelOne = ignorePanelOne;
        b.ctx.view.Period = period;
        b.ctx.board.MaxPanels = maxPanels;
        // Friday, the Monday after, and the last day of the year.
        b.run(request(RepeatBy::Weekdays, "2", QDate(2009, 1, 16)));
        b.run(request(RepeatBy::Copy, "1", QDate(2009, 12, 31)));
        QCOMPARE(b.copies(), copies);
    }

    // On a banded board each copy is counted against the bookings of its day and panel,
    // the copies of the same run included.
    void bookingsPerCopy() {
        Board b;
        b.ctx.board.Time_banding = true;
        b.ctx.board.Time_banding_units = 1;
        const QDate wed2 = kToday.addDays(7), wed3 = kToday.addDays(14);
        // Copies run 10:00 to 11:30. This booking runs to 10:30, past the copy's start, so it
        // counts as an earlier booking.
        b.add(4, wed2, QTime(9, 0), QTime(10, 30)); // ends after the copy starts
        b.add(4, wed3, QTime(11, 0), QTime(12, 0)); // starts before the copy ends
        // Together with the 11:00 booking, two bookings start before the copy's 11:30 end on that
        // day.
        b.add(4, wed3, QTime(10, 15), QTime(10, 45));
        // The booking three weeks on is on panel 3, so it is not counted against panel 4.
        b.add(3, kToday.addDays(21), QTime(10, 0), QTime(11, 0)); // another panel
        // Moves cardRef past the four bookings just added, so copies() lists only the replicated
        // cards.
        b.cardRef += 4;                                           // the copies come after these
        ReplicateRequest r = request(RepeatBy::Weekly, "4", kToday.addDays(7));
        r.warnOfConflicts = true;
        // No answers are queued, yet all four copies are written, so an empty queue lets the run
        // go on.
        const ReplicateOutcome out = b.run(r);
        const QString tail = "\nClick Yes to add this card anyway, or No to change this card";
        QCOMPARE(b.prompts(),
                 (QStringList{"Replicate - Earlier Bookings with later finishes | You already "
                              "have 1 booking covered by this Start Time/End Time for panel 4" +
                                  tail,
                              "Replicate - Later Bookings where start is before this end time | "
                              "You already have 2 bookings covered by this End Time for panel 4" +
                                  tail,
                              " | ZelCards added for 4 Weeks"}));
        QCOMPARE(out.written, 4);
        QCOMPARE(b.copies(),
                 (QStringList{"2009-01-21 4", "2009-01-28 4", "2009-02-04 4", "2009-02-11 4"}));
    }

    void bookingsWithinOneRun_data() {
        QTest::addColumn<int>("units");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("written");
        const QString one = "You already have 1 booking covered by this Start Time/End Time for "
                            "panel 4\nClick Yes to add this card anyway, or No to change this card";
        // Copies of the 10:00 to 11:30 card land on its own day and panel. The first meets the
        // card, the second meets the card and the first copy, and so on.
        const QString two = QString(one).replace("1 booking", "2 bookings");
        const QString three = QString(one).replace("1 booking", "3 bookings");
        // The card itself is on the day: the first copy meets it, each next one more.
        QTest::newRow("yes to all") << 1 << QList<int>{} << QStringList{one, two, three} << 3;
        QTest::newRow("no to the third")
            << 1 << QList<int>{Prompter::Yes, Prompter::Yes, Prompter::No}
            << QStringList{one, two, three} << 2;
        // A No stops the run: no copy is kept when it comes first, and two are kept when it comes
        // third.
        QTest::newRow("no to the first") << 1 << QList<int>{Prompter::No} << QStringList{one} << 0;
        // With two units to a band, the first copy's single booking brings no question, and
        // questions start when the count reaches 2.
        QTest::newRow("two to a band") << 2 << QList<int>{} << QStringList{two, three} << 3;
    }
    void bookingsWithinOneRun() {
        QFETCH(int, units);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, asked);
        QFETCH(int, written);
        Board b;
        b.ctx.board.Time_banding = true;
        b.ctx.board.Time_banding_units = units;
        for (int a : answers)
            b.prompter.answers.enqueue(a);
        ReplicateRequest r = request(RepeatBy::Copy, "3");
        r.warnOfConflicts = true;
        const ReplicateOutcome out = b.run(r);
        QStringList messages = b.prompter.messages();
        // The count message comes only when something was written, so it is removed before the
        // questions are compared.
        if (written)
            QCOMPARE(messages.takeLast(), "ZelCards added for " + QString::number(written) +
                                              (written > 1 ? " Days" : " Day"));
        QCOMPARE(messages, asked);
        QCOMPARE(out.written, written);
        QCOMPARE(b.copies().size(), written);
        QCOMPARE(out.end, written ? ReplicateEnd::Written : ReplicateEnd::Refused);
    }

    void bookingsOnlyWhenAsked() {
        // Conflict questions need both a banded board and warnOfConflicts. Each pass sets only one
        // of them, so only the count message appears.
        for (const bool banded : {false, true}) {
            Board b;
            b.ctx.board.Time_banding = banded;
            ReplicateRequest r = request(RepeatBy::Copy, "2");
            r.warnOfConflicts = !banded;
            b.run(r);
            QCOMPARE(b.prompter.messages(), QStringList{"ZelCards added for 2 Days"});
        }
    }

    // A write that fails part way keeps none of the copies, and says so.
    void allOrNothing() {
        Board b;
        // The insert of the second weekly copy, dated 28 January, fails after the first copy has
        // gone in.
        QVERIFY(FailWritesWhere(b.ctx.session.ProjectPath, "tblZelCards", "INSERT",
                                "NEW.Zel_Start LIKE '2009-01-28%'"));
        const ReplicateOutcome out = b.run(request(RepeatBy::Weekly, "4"));
        QCOMPARE(out.end, ReplicateEnd::Refused);
        QCOMPARE(out.written, 0);
        QCOMPARE(b.copies(), QStringList{});
        QVERIFY(!b.ctx.card.RefreshOnExit);
        // Two prompts come: the error report, then the summary that nothing was kept.
        const QStringList titles = b.prompter.titles();
        QCOMPARE(titles.size(), 2);
        QVERIFY2(
            b.prompter.messages().first().endsWith("Error found during module Replicate ZelCards"),
            qPrintable(b.prompter.messages().first()));
        QCOMPARE(b.prompts().last(), "Replicate ZelCards | No ZelCards were added: the copies "
                                     "could not all be written, so none of them were kept");
    }

    // The user copies a card for the next twelve weeks from its window.
    void fromTheCardWindow() {
        Board b;
        int refreshes = 0;
        // Counts board refreshes, to check that closing the card asks for one.
        QObject::connect(&b.ctx.controller, &BoardController::refreshRequested,
                         [&refreshes] { ++refreshes; });
        b.ctx.card.CardRef = b.cardRef;
        // Opens the fixture's card in its window with colour 255.
        QPointer<frmZelTop> top = OpenCard(b.ctx, nullptr, {}, 255L);
        auto* replicate = top->findChild<QPushButton*>("btnReplicate");
        QVERIFY(replicate->isEnabled());
        QCOMPARE(replicate->toolTip(), "Replicate this card");

        QStringList seen;
        // Set up before the click, because the dialog runs modally and the click does not return
        // until it closes.
        whenModal("frmReplicate", [&](QWidget* w) {
            QCOMPARE(w->windowTitle(), "Replicate a ZelCard");
            // Focus only moves inside the active window, and the focus changes below need it.
            QApplication::setActiveWindow(w);
            auto* occs = w->findChild<QLineEdit*>("txtOccs");
            auto* picker = w->findChild<QDateEdit*>("DTPickerRep");
            // The count box starts hidden, and the picker shows the card's date.
            seen << QString::number(occs->isVisible()) << picker->date().toString(Qt::ISODate);
            // Weeks ahead fills in its own number and the card's date.
            picker->setDate(kToday.addDays(3));
            w->findChild<QRadioButton*>("optRep_7")->click();
            // Weeks ahead fills in 6, puts the picker back to 14 January, and relabels the count
            // box.
            seen << occs->text() << picker->date().toString(Qt::ISODate)
                 << w->findChild<QLabel*>("lblOccs")->text();
            w->findChild<QRadioButton*>("optRep_2")->click();
            // Weekly shows the count box again with 1 and its own label.
            seen << QString::number(occs->isVisible()) << w->findChild<QLabel*>("lblOccs")->text();
            // Letters are refused as they are typed; a fourth digit when leaving the box.
            occs->setFocus();
            occs->selectAll();
            QTest::keyClicks(occs, "1x2");
            seen << occs->text();
            occs->setText("1000");
            w->findChild<QLineEdit*>("txtDays")->setFocus();
            // Gives the focus-out handling time to run. The refused fourth digit keeps focus in
            // the count box.
            QTest::qWait(20);
            seen << QString::number(occs->hasFocus());
            occs->setText("12");
            w->findChild<QPushButton*>("cmdRep_1")->click();
        });
        replicate->click();
        QCOMPARE(seen, (QStringList{"0", "2009-01-14", "6", "2009-01-14", "Weeks ahead", "1",
                                    "No of Weeks", "12", "1"}));
        // The prompts come in order: a beep and the numbers message, then the maximum message,
        // then the count of twelve weeks.
        QCOMPARE(b.prompts(), (QStringList{"beep", " | You must supply Numbers",
                                           "Replicate - Occasions too big | Sorry a Maximum of 999 "
                                           "Replications is allowed",
                                           " | ZelCards added for 12 Weeks"}));
        const QStringList copies = b.copies();
        QCOMPARE(copies.size(), 12);
        // Twelve weekly copies from 14 January end on 1 April, 77 days later.
        QCOMPARE(copies.last(), "2009-04-01 4");

        // The card stays open and unsaved; closing it refreshes the board.
        QVERIFY(top && top->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        const int before = refreshes;
        // The Replicate run set RefreshOnExit, so exiting the card asks for one refresh and clears
        // the flag.
        top->findChild<QPushButton*>("btnExit")->click();
        QCOMPARE(refreshes, before + 1);
        QVERIFY(!b.ctx.card.RefreshOnExit);
        delete top;
    }
};

QTEST_MAIN(TestReplicate)
#include "tst_replicate.moc"
