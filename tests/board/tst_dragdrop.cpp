/*
 * Tests the board's drag-and-drop rules on a fixture project. They check where a dropped card is
 * stored, which dates it takes from the panel it lands on, when a drop is refused or gives way to
 * another user's save, how a superuser inserts or deletes a slot row, and how mouse events on a
 * built scene drive all of this. Most tests call DropCard, PointToBand, InsertOrDeleteRow or
 * PanelDoubleClick on the fixture's context, then read the card back with cardField. Prompts go
 * through the fixture's prompter, whose queued answers pick a branch and whose recorded calls are
 * checked with the fixture's request list.
 */
#include "ProjectFixture.h"
#include "board/ui/BoardInteraction.h"
#include "board/BoardLayout.h"
#include "board/ui/BoardScene.h"
#include "board/DragDrop.h"
#include "board/RefreshBoard.h"
#include "board/ui/frmDraginfo.h"
#include "store/BoardSettingsLoad.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLocale>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace zel;

namespace {

// The date-picker day used by most tests. With Monday weeks it falls in the week of Monday 12 to
// Sunday 18 March 2007.
const QDate kWednesday(2007, 3, 14);

// A new project signed on as "bob", a full user, with the date picker on Wednesday 14 March
// 2007, Monday weeks and S = 350 at full size.
struct Board : ProjectFixture {
    // The project clock is set to 09:00 on that Wednesday, so anything that reads "now" sees the
    // same day as the date picker.
    Board() : ProjectFixture(ProjectOptions().at(QDateTime(kWednesday, QTime(9, 0)))) {
        // Board indices such as 201 index straight into this table, so it must be large enough for
        // every panel's indices; zero marks an empty slot.
        ctx.view.CardRefs.assign(6000, 0);
        ctx.board.FirstDayOfWeek = 2;
        // The slot spacing that every height below is measured against. At full size the slot
        // lines fall at 950, 1300, 1650, 2000 and so on.
        ctx.board.SlotSpacing = 350;
    }

    // A card on panel 2 (board index 201) from `start` to `end`, 10:00 to 11:30; its ref.
    int addCard(const QDate& start = {2007, 3, 1}, const QDate& end = {2007, 3, 3},
                double y = 1300) {
        // Inserts directly into the card table. Start and end are 1 and 3 March by default, so
        // deduced dates must keep a two-day span.
        const int ref = insertCard({{"Owning_Panel", 2},
                                    {"Removed", false},
                                    {"Completed", false},
                                    {"Colour", 255},
                                    {"Zel_Start", start},
                                    {"Zel_End", end},
                                    {"Start_Time", QTime(10, 0)},
                                    {"End_Time", QTime(11, 30)},
                                    {"Y_Coord", y},
                                    {"X_Coord", 0},
                                    {"Zel3", "Boiler"}});
        // Each drop in these tests names board index 201, so the newest card replaces any earlier
        // one at that index.
        ctx.view.CardRefs[201] = ref;
        return ref;
    }
    QDate date(int ref, const QString& name) {
        const QVariant v = cardField(ref, name);
        // A date field may come back from the store as a date-time or as a plain date; both are
        // reduced to the date so comparisons don't depend on the column type.
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    }
    QTime time(int ref, const QString& name) {
        const QVariant v = cardField(ref, name);
        // Same normalisation as date(), keeping only the time of day.
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
    }
    // DropCard's questions and messages are answered and recorded by the fixture's prompter, so
    // each test can queue answers and inspect what was shown.
    DropOutcome drop(int index, int panel, double y) {
        return AskThrough(prompter, DropCard(ctx, index, panel, y));
    }
};

} // namespace

class TestDragDrop : public QObject {
    Q_OBJECT

private slots:
    // Fixes the default locale so that locale-dependent text does not vary with the machine
    // running the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // Each row gives the zoom, whether time banding is on, the drop height in board units, and the
    // Y_Coord expected in storage afterwards.
    void storedHeightFollowsZoom_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("banded");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("stored");
        // At full size 700 lies above the first slot line at 950, so an unbanded drop is stored at
        // 950.
        QTest::newRow("above the first slot") << 1.0 << false << 700.0 << 950;
        QTest::newRow("full size") << 1.0 << false << 1400.0 << 1400;
        // With banding on, the same 700 is stored as given, not lifted to the first slot line.
        QTest::newRow("banded keeps its height") << 1.0 << true << 700.0 << 700;
        QTest::newRow("half size") << 0.5 << false << 900.0 << 1200;
        QTest::newRow("half size near the top") << 0.5 << false << 650.0 << 950;
        QTest::newRow("three quarters") << 0.75 << false << 1500.0 << 1800;
    }
    void storedHeightFollowsZoom() {
        QFETCH(double, zoom);
        QFETCH(bool, banded);
        QFETCH(double, y);
        QFETCH(int, stored);
        Board b;
        b.ctx.options.Zoom = zoom;
        // The spacing scales with the zoom and is truncated to whole units; at 0.75 it is
        // int(262.5) = 262.
        b.ctx.board.SlotSpacing = int(350 * zoom);
        b.ctx.board.Time_banding = banded;
        const int ref = b.addCard();
        // Drops the card from panel 2 onto panel 5; with date deduction off, only the panel and
        // height change.
        QCOMPARE(b.drop(201, 5, y), DropOutcome::Saved);
        QCOMPARE(b.cardField(ref, QStringLiteral("Y_Coord")).toInt(), stored);
        QCOMPARE(b.cardField(ref, QStringLiteral("Owning_Panel")).toInt(), 5);
        QCOMPARE(b.cardField(ref, QStringLiteral("X_Coord")).toInt(), 0);
        // Nothing about dates is asked for: they stay.
        QCOMPARE(b.date(ref, QStringLiteral("Zel_Start")), QDate(2007, 3, 1));
        // A saved drop asks for a refresh and then resumes refreshing; it never asks to suspend
        // here because DropCard is called without a mouse drag.
        QCOMPARE(b.requests, (QStringList{"refresh", "resume"}));
        // After a save the pressed height and the card reference are cleared, so a later drop
        // cannot reuse them.
        QCOMPARE(b.ctx.card.ClickedY, 0.0);
        QCOMPARE(b.ctx.card.CardRef, 0);
        QVERIFY(b.prompter.messages().isEmpty());
    }

    // Bands from 08:00, 30 minutes each, two slots to a band: 2000 lies in band 2.
    void bandedDropStartsAtItsBand() {
        // Band starts run 08:00, 08:30, 09:00, so band 2 starts at 09:00.
        Board b;
        b.ctx.board.Time_banding = true;
        b.ctx.board.Start_Time = QTime(8, 0);
        b.ctx.board.Time_banding_int = QTime(0, 30);
        b.ctx.board.Time_banding_units = 2;
        const int ref = b.addCard();
        // PointToBand stores both the snapped height and the band start in the card state that the
        // drop reads next.
        PointToBand(b.ctx, 2000);
        QCOMPARE(b.ctx.card.ClickedBandStart, QTime(9, 0));
        PointToBand(b.ctx, 700); // banded boards keep presses above the first slot
        QCOMPARE(b.ctx.card.ClickedY, 700.0);
        QCOMPARE(b.ctx.card.ClickedBandStart, QTime(8, 0));
        // The drop takes its start time from the band under 2000, and keeps the card's 90-minute
        // length from 10:00 to 11:30.
        QCOMPARE(b.drop(201, 3, 2000), DropOutcome::Saved);
        QCOMPARE(b.time(ref, QStringLiteral("Start_Time")), QTime(9, 0));
        QCOMPARE(b.time(ref, QStringLiteral("End_Time")), QTime(10, 30));
        // A banded board stores the drop height as given rather than snapped to a slot line.
        QCOMPARE(b.cardField(ref, QStringLiteral("Y_Coord")).toInt(), 2000);
    }

    // Each row sets the view period, the panel count, the Ignore Panel 1 option, the selected date
    // and the target panel. It then gives the expected start date and the one expected message, or
    // none.
    void deduceDateFollowsThePanel_data() {
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("maxPanels");
        QTest::addColumn<bool>("ignorePanelOne");
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<int>("panel");
        QTest::addColumn<QDate>("start"); // the stored start date afterwards
        QTest::addColumn<QString>("message");
        const QDate unchanged(2007, 3, 1);
        const QString nextMonth =
            QStringLiteral("This moves into the next month, the DATE will NOT be DEDUCED");
        const QString w = QStringLiteral("w"), m = QStringLiteral("m"), y = QStringLiteral("y");
        // Weeks start on Monday 12 March, so panel 1 is the 12th and panel 5 is Friday 16 March.
        QTest::newRow("week panel 5")
            << w << 20 << false << kWednesday << 5 << QDate(2007, 3, 16) << QString();
        // A week has seven days, so panel 8 names no day and the dates stay as they were.
        QTest::newRow("week panel 8")
            << w << 20 << false << kWednesday << 8 << unchanged << QString();
        // With panel 1 ignored, panel 2 is Monday and panel 5 moves to Thursday 15 March.
        QTest::newRow("week ignoring panel 1")
            << w << 20 << true << kWednesday << 5 << QDate(2007, 3, 15) << QString();
        QTest::newRow("week panel 1 ignored")
            << w << 20 << true << kWednesday << 1 << unchanged << QString();
        // In a month view the panel number is the day of the selected month.
        QTest::newRow("month panel 31")
            << m << 32 << false << kWednesday << 31 << QDate(2007, 3, 31) << QString();
        QTest::newRow("month panel 32")
            << m << 32 << false << kWednesday << 32 << unchanged << QString();
        // February 2007 has 28 days, so panel 30 would fall in March; the dates stay and the
        // message explains why.
        QTest::newRow("February panel 30")
            << m << 32 << false << QDate(2007, 2, 14) << 30 << unchanged << nextMonth;
        // In a year view of up to 20 panels the panel number is the month, keeping the selected
        // day: panel 3 gives 14 March and panel 12 gives 14 December.
        QTest::newRow("year panel 3")
            << y << 20 << false << kWednesday << 3 << kWednesday << QString();
        QTest::newRow("year panel 12")
            << y << 20 << false << kWednesday << 12 << QDate(2007, 12, 14) << QString();
        // 2007 starts on a Monday, so week 54 begins on 7 January 2008.
        QTest::newRow("year of weeks into the next year")
            << y << 54 << false << kWednesday << 54 << unchanged
            << QStringLiteral("This moves into the next Year, the DATE will NOT be DEDUCED");
        // A quarter view deduces nothing and shows no message.
        QTest::newRow("quarter") << QStringLiteral("q") << 20 << false << kWednesday << 3
                                 << unchanged << QString();
    }
    void deduceDateFollowsThePanel() {
        QFETCH(QString, period);
        QFETCH(int, maxPanels);
        QFETCH(bool, ignorePanelOne);
        QFETCH(QDate, selected);
        QFETCH(int, panel);
        QFETCH(QDate, start);
        QFETCH(QString, message);
        Board b;
        b.ctx.options.DeduceDate = true;
        b.ctx.options.IgnorePanelOne = ignorePanelOne;
        b.ctx.view.Period = period;
        b.ctx.view.SelectedDate = selected;
        b.ctx.board.MaxPanels = maxPanels;
        const int ref = b.addCard(); // 1 to 3 March: a span of two days
        // Every row saves the drop, even when the date is left alone.
        QCOMPARE(b.drop(201, panel, 1300), DropOutcome::Saved);
        QCOMPARE(b.date(ref, QStringLiteral("Zel_Start")), start);
        // The end date follows the start at the original two-day distance, whichever start was
        // chosen.
        QCOMPARE(b.date(ref, QStringLiteral("Zel_End")), start.addDays(2));
        QCOMPARE(b.cardField(ref, QStringLiteral("Owning_Panel")).toInt(), panel);
        QCOMPARE(b.prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // Days down the panels: the day row under the drop names the day of the selected week.
    void daysDownThePanels() {
        Board b;
        b.ctx.options.ShowDaysVertically = true;
        const int ref = b.addCard();
        // The drop height picks a row of the selected week instead of the panel number, and the
        // two-day span is kept, giving 16 to 18 March.
        QCOMPARE(b.drop(201, 4, 2000), DropOutcome::Saved); // row 5: Friday
        QCOMPARE(b.date(ref, QStringLiteral("Zel_Start")), QDate(2007, 3, 16));
        QCOMPARE(b.date(ref, QStringLiteral("Zel_End")), QDate(2007, 3, 18));
        // Puts the card back at index 201 so the second drop finds the same card.
        b.ctx.view.CardRefs[201] = ref;
        // Row 9 lies past the seventh day, so the dates stay at 16 March, a message is shown and
        // only the height is saved.
        QCOMPARE(b.drop(201, 4, 3500), DropOutcome::Saved); // row 9
        QCOMPARE(b.date(ref, QStringLiteral("Zel_Start")), QDate(2007, 3, 16));
        QCOMPARE(
            b.prompter.messages(),
            QStringList{QStringLiteral("This would take you into next week - date not changed")});
        QCOMPARE(b.cardField(ref, QStringLiteral("Y_Coord")).toInt(), 3500);
    }

    // Ignore Panel 1 on a dated board: the card moves to the selected date, and only a card
    // leaving panel 1 takes its end date along.
    void panelOneRuleMovesToTheSelectedDate() {
        Board b;
        b.ctx.options.IgnorePanelOne = true;
        // A dated board with panel 1 ignored sets the start to the selected date instead of
        // deducing one from the panel.
        b.ctx.board.Use_Date = true;
        const int ref = b.addCard();
        // Onto panel 3 the start becomes 14 March and the end moves with it to 16 March, keeping
        // the two-day span.
        QCOMPARE(b.drop(201, 3, 1300), DropOutcome::Saved);
        QCOMPARE(b.date(ref, QStringLiteral("Zel_Start")), kWednesday);
        QCOMPARE(b.date(ref, QStringLiteral("Zel_End")), QDate(2007, 3, 16));
        const int other = b.addCard();
        // Onto panel 1 only the start changes to 14 March, and the end stays at 3 March.
        QCOMPARE(b.drop(201, 1, 1300), DropOutcome::Saved);
        QCOMPARE(b.date(other, QStringLiteral("Zel_Start")), kWednesday);
        QCOMPARE(b.date(other, QStringLiteral("Zel_End")), QDate(2007, 3, 3));
    }

    // Each row names a reason for refusal and the text, title and icon of the single warning
    // expected. A %1 in the text stands for the card's ref.
    void refusedDropsChangeNothing_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::newRow("read only")
            << QStringLiteral("read only")
            << QStringLiteral("Your permissions are for Read Only\nYou can "
                              "not move ZelCards around\nIf this is "
                              "incorrect please contact your "
                              "administrator.")
            << QStringLiteral("Move ZelCards Denied") << int(Prompter::Warning);
        QTest::newRow("re-analysed")
            << QStringLiteral("re-analysed")
            << QStringLiteral("It is inadvisable to Drag ZelCards in Re "
                              "Analyse mode")
            << QStringLiteral("Sorry No Drag and Drop in Flip mode") << int(Prompter::NoIcon);
        QTest::newRow("open elsewhere")
            << QStringLiteral("open elsewhere") << QStringLiteral("alice has this ZelCard #%1 open")
            << QStringLiteral("Another user has the card open") << int(Prompter::Warning);
    }
    void refusedDropsChangeNothing() {
        QFETCH(QString, who);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);
        Board b;
        const int ref = b.addCard();
        // Only the condition named by the row is switched on; the other rows keep bob a full user
        // outside Re Analyse mode.
        if (who == QLatin1String("read only")) b.ctx.session.Strength = Rights::readOnlyUser();
        if (who == QLatin1String("re-analysed")) b.ctx.session.ReanalyseMode = true;
        // Bob's own open card never stops him; alice's does.
        b.db().execute(
            QStringLiteral("INSERT INTO tblUsers (userId, zelrefopen) VALUES ('bob', %1)")
                .arg(ref));
        // This second open row, by a different user for the same card, is what refuses the drop.
        if (who == QLatin1String("open elsewhere"))
            b.db().execute(
                QStringLiteral("INSERT INTO tblUsers (userId, zelrefopen) VALUES ('alice', %1)")
                    .arg(ref));
        // Every refusal is tested with the same drop, which would otherwise move the card to panel
        // 6 at 2000.
        QCOMPARE(b.drop(201, 6, 2000), DropOutcome::Refused);
        QCOMPARE(b.prompter.calls.size(), 1);
        QCOMPARE(b.prompter.calls[0].text,
                 text.contains(QLatin1String("%1")) ? text.arg(ref) : text);
        QCOMPARE(b.prompter.calls[0].title, title);
        QCOMPARE(b.prompter.calls[0].icon, icon);
        // Nothing is written: the card keeps its panel 2 and its height of 1300.
        QCOMPARE(b.cardField(ref, QStringLiteral("Owning_Panel")).toInt(), 2);
        QCOMPARE(b.cardField(ref, QStringLiteral("Y_Coord")).toInt(), 1300);
        QVERIFY(b.requests.isEmpty()); // the refresh stays suspended
    }

    // Another user saves the card while this user reads the month message: the drop must not
    // write over that save.
    void cardChangedMeanwhileIsNotOverwritten() {
        Board b;
        // A month view of February with deduction on makes the drop to panel 30 stop on the
        // next-month message. That gives the other user a moment to save the card.
        b.ctx.options.DeduceDate = true;
        b.ctx.view.Period = QStringLiteral("m");
        b.ctx.view.SelectedDate = QDate(2007, 2, 14);
        const int ref = b.addCard();
        // The hook runs while the first message is shown, on its own connection, as a second user
        // would.
        b.prompter.whileNextMessage = [&] {
            Connection alice;
            alice.open(b.ctx.session.ProjectPath);
            // The other user changes a text field and the panel, so the test can see that neither
            // is overwritten.
            alice.execute(
                QStringLiteral("UPDATE tblZelCards SET Zel3 = 'Alice was here', Owning_Panel = 7 "
                               "WHERE Zel_Ref = %1")
                    .arg(ref));
        };
        // Changed is a separate outcome from Saved and Refused: the drop finds the stored card
        // altered since it was read and writes nothing.
        QCOMPARE(b.drop(201, 30, 2000), DropOutcome::Changed);
        QCOMPARE(b.cardField(ref, QStringLiteral("Owning_Panel")).toInt(), 7);
        QCOMPARE(b.cardField(ref, QStringLiteral("Zel3")).toString(),
                 QStringLiteral("Alice was here"));
        QCOMPARE(b.cardField(ref, QStringLiteral("Y_Coord")).toInt(), 1300);
        // The first call is the next-month message and the second is the notice that another user
        // changed the card.
        QCOMPARE(b.prompter.calls.size(), 2);
        QVERIFY(b.prompter.calls[1].text.startsWith(QStringLiteral("ZelCard #%1 has been changed "
                                                                   "by another user")
                                                        .arg(ref)));
        QCOMPARE(b.prompter.calls[1].title, QStringLiteral("Card changed by another user"));
        // The board shows the card as the other user left it.
        QCOMPARE(b.requests, (QStringList{"refresh", "resume"}));
        // The card reference is cleared here too, so a retried drop must pick the card again.
        QCOMPARE(b.ctx.card.CardRef, 0);
    }

    // Each row gives the login, the sticky setting, the queued answers, the expected heights of
    // the four cards and how many questions are asked.
    void superuserInsertsOrDeletesARow_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("sticky");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QList<int>>("heights"); // of the cards stored at 950, 1300, 1400, 2000
        QTest::addColumn<int>("questions");
        const int yes = Prompter::Yes, no = Prompter::No, cancel = Prompter::Cancel;
        // The press at 1400 snaps to the slot line at 1300. Insert moves every card at or below it
        // down one spacing: 1300 to 1650, 1400 to 1750, 2000 to 2350, while 950 stays.
        QTest::newRow("insert") << "superuser" << true << QList<int>{yes, yes}
                                << QList<int>{950, 1650, 1750, 2350} << 2;
        // Answering No to the second question deletes the row: the cards at or below 1300 move up
        // 350, to 950, 1050 and 1650.
        QTest::newRow("delete") << "superuser" << true << QList<int>{yes, no}
                                << QList<int>{950, 950, 1050, 1650} << 2;
        // Cancel at the second question and No at the first both leave every height as it was.
        QTest::newRow("cancelled") << "superuser" << true << QList<int>{yes, cancel}
                                   << QList<int>{950, 1300, 1400, 2000} << 2;
        QTest::newRow("declined") << "superuser" << true << QList<int>{no}
                                  << QList<int>{950, 1300, 1400, 2000} << 1;
        // Without sticky slots, or for any login but superuser, no question is asked and nothing
        // moves.
        QTest::newRow("not sticky")
            << "superuser" << false << QList<int>{} << QList<int>{950, 1300, 1400, 2000} << 0;
        QTest::newRow("other user")
            << "bob" << true << QList<int>{} << QList<int>{950, 1300, 1400, 2000} << 0;
    }
    void superuserInsertsOrDeletesARow() {
        QFETCH(QString, login);
        QFETCH(bool, sticky);
        QFETCH(QList<int>, answers);
        QFETCH(QList<int>, heights);
        QFETCH(int, questions);
        Board b;
        b.ctx.session.LoginId = login;
        b.ctx.board.UseSticky = sticky;
        QList<int> refs;
        for (double y : {950.0, 1300.0, 1400.0, 2000.0})
            refs << b.addCard({2007, 3, 1}, {2007, 3, 1}, y);
        // The prompter answers each question in queue order; an empty queue is enough for rows
        // that ask nothing.
        for (int a : answers)
            b.prompter.answers.enqueue(a);
        b.ctx.card.ClickedY = 1400;
        const bool moved = AskThrough(b.prompter, InsertOrDeleteRow(b.ctx));
        QCOMPARE(b.ctx.card.ClickedY, 1300.0); // the slot line at or above the press
        QList<int> stored;
        for (int ref : refs)
            stored << b.cardField(ref, QStringLiteral("Y_Coord")).toInt();
        QCOMPARE(stored, heights);
        QCOMPARE(b.prompter.calls.size(), questions);
        if (questions)
            QCOMPARE(b.prompter.calls[0].text,
                     QStringLiteral("This action will 'INSERT' or 'DELETE' a row at this "
                                    "position, do you wish to continue?"));
        // A row counts as changed whenever its expected heights differ from the starting ones;
        // only those rows must return true and ask for a full reload.
        const bool changed = heights != QList<int>{950, 1300, 1400, 2000};
        QCOMPARE(moved, changed);
        QCOMPARE(b.requests, changed ? QStringList{"reload"} : QStringList{});
    }

    void doubleClickRefusedWhileReanalysed() {
        Board b;
        // A stale card reference, to check that a double-click on a panel clears it.
        b.ctx.card.CardRef = 12;
        // With nothing to refuse, no prompt is returned, but the panel and the cleared reference
        // are still recorded.
        QVERIFY(!PanelDoubleClick(b.ctx, 4));
        QCOMPARE(b.ctx.card.ClickedPanel, 4);
        QCOMPARE(b.ctx.card.CardRef, 0);
        b.ctx.session.ReanalyseMode = true;
        // A refusal comes back as a prompt to show rather than being shown inside
        // PanelDoubleClick; the test shows it itself.
        const std::optional<PromptCall> refusal = PanelDoubleClick(b.ctx, 5);
        QVERIFY(refusal);
        b.prompter.show(*refusal);
        // The panel is recorded even when creation is refused.
        QCOMPARE(b.ctx.card.ClickedPanel, 5);
        QCOMPARE(b.prompter.messages(),
                 QStringList{"It is inadvisable to Create ZelCards in Re Analyse mode"});
        QCOMPARE(b.prompter.titles(), QStringList{"Sorry No Creation during Flip mode"});
    }

    // The mouse on a built board: opening, dragging a card to another panel and slot, the
    // panel name shown while scrolled, the edge scroll, and a double-click for a new card.
    void mouseOnTheBoard() {
        Board b;
        // Replaces the project's panels with eight panels of 40 slots named Crew 1 to Crew 8, so
        // the panel names and count are known.
        b.db().execute(QStringLiteral("DELETE FROM tblPanel"));
        for (int i = 1; i <= 8; ++i)
            b.db().execute(QStringLiteral("INSERT INTO tblPanel (Panel, Slots_Number, "
                                          "Suspended_flag, Display_name) VALUES (%1, 40, False, "
                                          "'Crew %1')")
                               .arg(i));
        // A one-day card on the selected Wednesday, so the built board shows it at index 201.
        const int ref = b.addCard(kWednesday, kWednesday);
        LoadBoardSettings(b.ctx);
        b.ctx.view.SelectedDate = kWednesday;

        BoardScene scene(b.ctx);
        QGraphicsView view(&scene);
        // One viewport pixel spans 15 board units, which is why the build sizes below are pixel
        // sizes times 15.
        view.setTransform(QTransform::fromScale(1.0 / 15, 1.0 / 15));
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.resize(900, 400);
        BuildBoard(b.ctx, scene, 900 * 15, 900 * 15, 400 * 15);
        // A saved drop asks for a refresh, and this connection rebuilds the scene so the moved
        // card gets its new item.
        QObject::connect(&b.ctx.controller, &BoardController::refreshRequested,
                         [&] { RefreshBoard(b.ctx, scene); });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QGraphicsItem* card = scene.cardItem(201);
        QVERIFY(card);
        const QPoint onCard = view.mapFromScene(card->sceneBoundingRect().center());

        QSignalSpy opened(&scene, &BoardScene::cardOpenRequested);
        // A plain left click on a card only asks to open it, with its board index as the argument.
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, onCard);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, onCard);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toInt(), 201);

        // The drag: the pointer rests near the bottom edge of the scrolled board, then drops
        // on panel 4 at height 1410 of that panel.
        const QPointF target = scene.panelItem(4)->mapToScene(QPointF(810, 1410)); // whole pixels
        int scrolledBy = 0;
        QString shownName;
        // Replaces the blocking system drag with one that sends the drag events straight to the
        // viewport and returns the drop's result as the drag would.
        scene.interaction()->execDrag = [&](QDrag& drag) {
            const QMimeData* mime = drag.mimeData();
            const auto send = [&](QEvent::Type type, const QPoint& at) {
                if (type == QEvent::Drop) {
                    // The drop carries the right button, the one that started this drag.
                    QDropEvent e(at, Qt::MoveAction, mime, Qt::RightButton, {});
                    QApplication::sendEvent(view.viewport(), &e);
                    return e.isAccepted();
                }
                QDragMoveEvent e(at, Qt::MoveAction, mime, Qt::RightButton, {}, type);
                QApplication::sendEvent(view.viewport(), &e);
                return e.isAccepted();
            };
            // Five pixels above the viewport's bottom edge, close enough to start the edge scroll.
            const QPoint bottom(view.viewport()->width() / 2, view.viewport()->height() - 5);
            const int before = view.verticalScrollBar()->value();
            send(QEvent::DragEnter, bottom);
            send(QEvent::DragMove, bottom);
            // Measured between the enter and the first move, so any scroll seen comes from resting
            // near the edge.
            scrolledBy = view.verticalScrollBar()->value() - before;
            frmDraginfo* info = scene.interaction()->draginfo();
            // While the board is scrolled the drag-info window shows the name of the panel under
            // the pointer, which starts with Crew for these panels.
            shownName = info && info->isVisible() ? info->text() : QString();
            const QPoint drop = view.mapFromScene(target);
            send(QEvent::DragMove, drop);
            // The drag reports a move only when the viewport accepted the drop.
            return send(QEvent::Drop, drop) ? Qt::MoveAction : Qt::IgnoreAction;
        };
        // Without swapped buttons the right button starts a drag instead of opening the card, so
        // the open count stays at 1.
        QTest::mousePress(view.viewport(), Qt::RightButton, {}, onCard);
        QCOMPARE(opened.size(), 1);
        QVERIFY(scrolledBy > 0);
        QVERIFY(shownName.startsWith(QLatin1String("Crew")));
        QCOMPARE(b.cardField(ref, QStringLiteral("Owning_Panel")).toInt(), 4);
        // The drop height 1410 is stored as given, not snapped to the slot line.
        QCOMPARE(b.cardField(ref, QStringLiteral("Y_Coord")).toInt(), 1410);
        // A drag from the mouse suspends refreshing first, and after the save resumes both at once
        // and again when idle.
        QCOMPARE(b.requests, (QStringList{"suspend", "refresh", "resume", "resumeWhenIdle"}));
        // After the rebuild the card is shown on panel 4 under index 401.
        QVERIFY(scene.cardItem(401));
        QVERIFY(!scene.interaction()->draginfo()->isVisible());

        // Swapped buttons: the right button opens.
        b.ctx.options.SwapButtons = true;
        // The card's new item is looked up after the rebuild, since the old item from index 201 is
        // gone.
        const QPoint onMoved = view.mapFromScene(scene.cardItem(401)->sceneBoundingRect().center());
        QTest::mousePress(view.viewport(), Qt::RightButton, {}, onMoved);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1][0].toInt(), 401);

        QSignalSpy created(&scene, &BoardScene::panelDoubleClicked);
        const QPoint onPanel =
            view.mapFromScene(scene.panelItem(6)->mapToScene(QPointF(800, 2100)));
        // What a widget receives for a double-click.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onPanel);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, onPanel);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, onPanel);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, onPanel);
        QCOMPARE(created.size(), 1);
        QCOMPARE(created[0][0].toInt(), 6);
        QCOMPARE(b.ctx.card.ClickedPanel, 6);
        // The press at 2100 in panel 6 is stored as the slot line at or above it: 950 + 3 × 350 =
        // 2000.
        QCOMPARE(b.ctx.card.ClickedY, 2000.0); // the slot line above, as after a click
    }
};

// Provides main(), creating the QApplication that the widget test needs.
QTEST_MAIN(TestDragDrop)
#include "tst_dragdrop.moc"
