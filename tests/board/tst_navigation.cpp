/*
 * Tests the board's refresh timer and navigation: how RefreshTimer counts ticks, suspends and
 * resumes, marks timer refreshes and raises reminders, plus the refresh interval dialog, date
 * stepping, choosing views, toggling menu options, the move-icon chooser, and wheel and scroll
 * handling in the board window. Project wraps ProjectFixture as the read-only user bob with dates
 * in use. Timer puts a RefreshTimer over a FakeSurface, with runRefresh swapped for a counter.
 * Results are read back from the fixture's prompter, which records messages and titles and hands
 * out queued answers, and from its requests list or a RecordRequests log of controller actions.
 * Stored values are read from bob's tblOrg row or the settings store.
 */
#include "FakeSurface.h"
#include "ProjectFixture.h"
#include "RequestLog.h"
#include "board/ui/BoardScene.h"
#include "board/Navigation.h"
#include "board/RefreshBoard.h"
#include "board/ui/RefreshTimer.h"
#include "board/ui/frmMain.h"
#include "board/ui/frmRefreshInt.h"
#include "store/BoardSettingsLoad.h"
#include "db/Recordset.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace zel;

namespace {

const QDate kToday(2007, 3, 14); // a Wednesday
// The warning for a refresh interval of zero, and the one shown when refresh goes off while
// RemindMe is on.
const QString kZeroRefresh =
    QStringLiteral("Warning your current Refresh is O seconds AND not set");
const QString kReminderOff =
    QStringLiteral("Warning, setting Refresh off will affect your Reminder!");

// A signed-on user "bob", read only, on a new project, or on `shared` beside another user;
// dates in use, 8 panels.
struct Project : ProjectFixture {
    explicit Project(const QString& shared = {})
        : ProjectFixture(
              ProjectOptions().at(QDateTime(kToday, QTime(8, 0))).readOnly().sharing(shared)) {
        // These are set on the context directly, not in the database; Zel3 is the one display
        // field, which addCard fills.
        ctx.board.Use_Date = true;
        ctx.board.MaxPanels = 32;
        ctx.board.PanelCount = 8;
        ctx.board.DisplayFields = {QStringLiteral("Zel3")};
    }
    // A column of bob's row of tblOrg; invalid when there is no row.
    QVariant userRow(const QString& column) {
        // The row is read afresh on each call, so it shows whatever the code under test has
        // written so far.
        Recordset rs(db(), QStringLiteral("SELECT * from tblOrg where system_name = 'zzzzzzbob'"));
        return rs.eof() ? QVariant() : rs.value(column);
    }
    // Inserts an hour-long card for today in the given panel, neither removed nor completed, so
    // the next refresh shows it.
    void addCard(int panel, const QTime& start) {
        insertCard({{"Owning_Panel", panel},
                    {"Removed", false},
                    {"Completed", false},
                    {"Colour", 255},
                    {"Zel_Start", kToday},
                    {"Zel_End", kToday},
                    {"Start_Time", start},
                    {"End_Time", start.addSecs(3600)},
                    {"Zel3", "Boiler"}});
    }
};

// A timer over a fake board that counts its refreshes and checks none runs with the timer on.
struct Timer {
    TestContext t;
    FakeSurface surface;
    // Every refresh is handed the same FakeSurface.
    RefreshTimer timer{t.ctx, [this] { return &surface; }};
    // The switch whose text, tooltip and enabled state the timer keeps up to date.
    QPushButton cmdRefresh;
    int refreshes = 0;

    Timer() {
        timer.setSwitch(&cmdRefresh);
        // Replaces the real refresh: each run is counted, and fails the test if the timer is still
        // running at that moment.
        timer.runRefresh = [this](AppContext&, BoardSurface&) {
            QVERIFY(!timer.timer().isActive());
            ++refreshes;
        };
    }
};

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // On a server project another user's commit refreshes the board at once, not at the next
    // tick; this user's own commits do not.
    void anotherUsersCommitRefreshesAtOnce() {
        // Skipped without a test server; the second fixture opens the first one's project.
        ZEL_REQUIRE_TEST_SERVER();
        ProjectFixture p(ProjectOptions().onServer());
        ProjectFixture other(ProjectOptions().sharing(p.path));
        p.ctx.options.RefreshIntervalMs = 60000;
        FakeSurface surface;
        RefreshTimer timer(p.ctx, [&] { return &surface; });
        int refreshes = 0;
        timer.runRefresh = [&](AppContext&, BoardSurface&) { ++refreshes; };
        timer.timer().setInterval(60000);
        timer.resume();
        p.db(); // the board's load opens the project
        // After this refresh the timer waits a whole minute, so within the waits below only a
        // commit notice can refresh the board.
        timer.refresh();
        QCOMPARE(refreshes, 1);

        // Waited for longer than the push takes, for a machine busy with other tests.
        other.db().execute(QStringLiteral("UPDATE tblPanel SET Display_name = 'North'"));
        QTRY_COMPARE_WITH_TIMEOUT(refreshes, 2, 5000);

        // This user's own commit must not count.
        p.db().execute(QStringLiteral("UPDATE tblPanel SET Display_name = 'South'"));
        QTest::qWait(300);
        QCOMPARE(refreshes, 2);

        // Suspended, as under a menu: nothing until the timer runs again.
        timer.suspend();
        other.db().execute(QStringLiteral("UPDATE tblPanel SET Display_name = 'East'"));
        QTest::qWait(300);
        QCOMPARE(refreshes, 2);
    }

    // Menus, messages, dialogs and card windows suspend the refresh; once the last of them
    // closes and the user is back at the board alone, it runs again.
    void refreshResumesWhenTheBoardIsAloneAgain() {
        Timer t;
        t.t.ctx.options.RefreshIntervalMs = 30000;
        QWidget main;
        main.show();
        t.timer.watchIdle(&main);
        // Three rounds of events give the idle watcher time to see windows open and close.
        const auto settle = [] {
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        };

        t.timer.suspend();
        QMenu menu;
        menu.addAction(QStringLiteral("Item"));
        menu.popup(QPoint(10, 10));
        settle();
        QVERIFY(t.t.ctx.view.RefreshSuspended); // a menu is open
        menu.hide();
        settle();
        QVERIFY(!t.t.ctx.view.RefreshSuspended);
        QVERIFY(t.timer.timer().isActive());

        // A window still open (a card, a dialog) keeps it held when another one closes.
        t.timer.suspend();
        QWidget card, message;
        card.show();
        message.show();
        message.hide();
        settle();
        QVERIFY(t.t.ctx.view.RefreshSuspended);
        card.hide();
        settle();
        QVERIFY(!t.t.ctx.view.RefreshSuspended);

        // Never in the middle of a refresh; the refresh itself ends by starting the timer.
        t.timer.suspend();
        // With RefreshInProgress set, resumeWhenIdle leaves the timer suspended even though no
        // window is open.
        t.t.ctx.view.RefreshInProgress = true;
        t.timer.resumeWhenIdle();
        settle();
        QVERIFY(t.t.ctx.view.RefreshSuspended);
    }

    // Over a minute the interval is counted in one-second ticks; a minute or less becomes the
    // timer's own interval after the first tick, which refreshes at once.
    void tickCounting_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("ticksToRefresh");
        QTest::addColumn<int>("intervalAfter");
        QTest::newRow("90 s: counted in one-second ticks") << 90 << 90 << 1000;
        QTest::newRow("61 s: counted") << 61 << 61 << 1000;
        QTest::newRow("60 s: the interval itself") << 60 << 1 << 60000;
        QTest::newRow("45 s: the interval itself") << 45 << 1 << 45000;
    }
    void tickCounting() {
        QFETCH(int, seconds);
        QFETCH(int, ticksToRefresh);
        QFETCH(int, intervalAfter);
        Timer t;
        t.t.ctx.options.RefreshIntervalMs = seconds * 1000;
        t.timer.resume();
        QVERIFY(t.timer.timer().isActive());
        QCOMPARE(t.timer.timer().interval(), 1000); // the first tick comes after a second
        QCOMPARE(t.cmdRefresh.text(), QStringLiteral("Refresh On"));
        // All but the last tick leave the board alone.
        for (int i = 1; i < ticksToRefresh; ++i)
            t.timer.tick();
        QCOMPARE(t.refreshes, 0);
        t.timer.tick();
        QCOMPARE(t.refreshes, 1);
        // A refresh resets the tick count and sets the interval for the next wait.
        QCOMPARE(t.timer.tickCount(), 0);
        QCOMPARE(t.timer.timer().interval(), intervalAfter);
        QVERIFY(t.timer.timer().isActive());
    }

    void suspendHoldsTheTimerOff() {
        Timer t;
        t.t.ctx.options.RefreshIntervalMs = 30000;
        t.timer.resume();
        t.timer.suspend();
        QVERIFY(!t.timer.timer().isActive());
        QVERIFY(t.t.ctx.view.RefreshSuspended);
        // Suspension shows on the switch as Refresh Off, with a tooltip naming menu options as the
        // reason.
        QCOMPARE(t.cmdRefresh.text(), QStringLiteral("Refresh Off"));
        QCOMPARE(t.cmdRefresh.toolTip(),
                 QStringLiteral("Refresh switched off during Menu Options"));
        t.timer.refresh(); // a refresh while suspended leaves the timer off
        QVERIFY(!t.timer.timer().isActive());
        t.timer.resume();
        QVERIFY(t.timer.timer().isActive());
    }

    void refreshSwitchKeepsTheInterval() {
        Timer t;
        AppContext& ctx = t.t.ctx;
        ctx.options.RefreshIntervalMs = 30000;
        ctx.options.RemindMe = true;
        t.timer.resume();

        // Switching off zeroes RefreshIntervalMs but holds 30000 aside and, with RemindMe on,
        // warns that reminders are affected; the switch stays enabled so it can be turned back on.
        t.timer.switchClicked();
        QVERIFY(!t.timer.timer().isActive());
        QCOMPARE(ctx.options.RefreshIntervalMs, 0);
        QCOMPARE(t.timer.heldInterval(), 30000);
        QCOMPARE(t.cmdRefresh.text(), QStringLiteral("Refresh Off"));
        QCOMPARE(t.cmdRefresh.toolTip(), QStringLiteral("Refresh Suspended"));
        QCOMPARE(t.t.prompter.messages(), QStringList{kReminderOff});
        QCOMPARE(t.t.prompter.titles(), QStringList{QStringLiteral("Refresh Set to zero")});
        QVERIFY(t.cmdRefresh.isEnabled());

        // Switching on runs one refresh at once, restores the held interval and restarts the
        // timer, with no further message.
        t.timer.switchClicked();
        QCOMPARE(t.refreshes, 1);
        QCOMPARE(ctx.options.RefreshIntervalMs, 30000);
        QVERIFY(t.timer.timer().isActive());
        QCOMPARE(t.cmdRefresh.text(), QStringLiteral("Refresh On"));
        QCOMPARE(t.cmdRefresh.toolTip(), QStringLiteral("Refresh Started every 30 seconds"));
        QCOMPARE(t.t.prompter.messages().size(), 1);
    }

    void refreshSwitchWithoutInterval() {
        Timer t;
        // With no interval held, the click still refreshes once but warns that the interval is
        // zero and leaves the timer off.
        t.timer.switchClicked(); // never set: the timer is not running
        QCOMPARE(t.refreshes, 1);
        QCOMPARE(t.t.prompter.messages(), QStringList{kZeroRefresh});
        QCOMPARE(t.t.prompter.titles(), QStringList{QStringLiteral("Refresh Rate")});
        QVERIFY(!t.timer.timer().isActive());
        QCOMPARE(t.cmdRefresh.text(), QStringLiteral("Refresh Off"));
    }

    void intervalDialog() {
        Project p;
        p.ctx.options.RefreshIntervalMs = 30000;
        p.ctx.options.RemindMe = true;
        QWidget main, board;
        // The dialog disables both windows it is given while it is open.
        frmRefreshInt dlg(p.ctx, &main, &board);
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // The interval shows in seconds and is selected, so typing replaces it.
        QCOMPARE(dlg.txtPN()->text(), QStringLiteral("30"));
        QCOMPARE(dlg.txtPN()->selectedText(), QStringLiteral("30"));
        QVERIFY(!main.isEnabled());
        QVERIFY(!board.isEnabled());
        // The label shows its whole text, beside the box rather than under it; the box
        // holds four digits.
        const auto* label = dlg.findChild<QLabel*>(QStringLiteral("lblPN"));
        QVERIFY(label->width() >= label->sizeHint().width());
        QVERIFY(label->geometry().right() < dlg.txtPN()->geometry().left());
        QVERIFY(dlg.txtPN()->width() >=
                dlg.txtPN()->fontMetrics().horizontalAdvance(QStringLiteral("9999")) + 5);
        QVERIFY(!dlg.cmdOK()->geometry().intersects(dlg.cmdCancel()->geometry()));
        QVERIFY(dlg.rect().contains(dlg.cmdCancel()->geometry()));

        // A letter is refused with a beep and a message and the text stays 30; Escape then puts
        // the stored interval back over an edit.
        dlg.txtPN()->setFocus();
        dlg.txtPN()->setCursorPosition(2);
        QTest::keyClicks(dlg.txtPN(), QStringLiteral("a"));
        QCOMPARE(dlg.txtPN()->text(), QStringLiteral("30"));
        QCOMPARE(p.prompter.calls.first().kind, QStringLiteral("beep"));
        QCOMPARE(p.prompter.messages(), QStringList{QStringLiteral("You must supply Numbers")});
        dlg.txtPN()->setText(QStringLiteral("7"));
        QTest::keyClick(dlg.txtPN(), Qt::Key_Escape); // puts the interval back
        QCOMPARE(dlg.txtPN()->text(), QStringLiteral("30"));

        p.prompter.calls.clear();
        // Five digits break the 1-to-4-character rule: the dialog stays open with focus back in
        // the box, and the interval is unchanged.
        dlg.txtPN()->setText(QStringLiteral("12345"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        QCOMPARE(p.prompter.messages(),
                 QStringList{QStringLiteral("Between 1 and 4 Characters are allowed")});
        QCOMPARE(p.prompter.titles(), QStringList{QStringLiteral("ZelCards Refresh Interval")});
        QVERIFY(dlg.txtPN()->hasFocus());
        QVERIFY(dlg.isVisible());
        QCOMPARE(p.ctx.options.RefreshIntervalMs, 30000);

        p.prompter.calls.clear();
        // Zero is accepted: the dialog closes, main is enabled again, and both warnings show
        // because RemindMe is on.
        dlg.txtPN()->setText(QStringLiteral("0"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QVERIFY(main.isEnabled());
        QCOMPARE(p.ctx.options.RefreshIntervalMs, 0);
        // The interval is stored in milliseconds in the Time_banding_units column of bob's row,
        // which records bob as Owner.
        QCOMPARE(p.userRow(QStringLiteral("Time_banding_units")).toInt(), 0);
        QCOMPARE(p.userRow(QStringLiteral("Owner")).toString(), QStringLiteral("bob"));
        QCOMPARE(p.prompter.messages(), (QStringList{kZeroRefresh, kReminderOff}));
        // Saving asks the controller to refresh and then resume.
        QCOMPARE(p.requests, (QStringList{QStringLiteral("refresh"), QStringLiteral("resume")}));
    }

    void intervalDialogSavesSeconds() {
        Project p;
        // The dialog works without parent windows; 90 seconds is kept and stored as 90000
        // milliseconds, with no message.
        frmRefreshInt dlg(p.ctx, nullptr, nullptr);
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.txtPN()->setText(QStringLiteral("90"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        QCOMPARE(p.ctx.options.RefreshIntervalMs, 90000);
        QCOMPARE(p.userRow(QStringLiteral("Time_banding_units")).toInt(), 90000);
        QVERIFY(p.prompter.messages().isEmpty());
    }

    // With a minute's refresh, a card at 10:00 is due from a minute before to two after.
    void reminderWindow_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("due");
        QTest::newRow("09:58:30") << QTime(9, 58, 30) << false;
        QTest::newRow("09:59:30") << QTime(9, 59, 30) << true;
        QTest::newRow("10:01:30") << QTime(10, 1, 30) << true;
        QTest::newRow("10:02:30") << QTime(10, 2, 30) << false;
    }
    void reminderWindow() {
        QFETCH(QTime, now);
        QFETCH(bool, due);
        Project p;
        // The only card runs 10:00 to 11:00 in panel 2, and the clock is set to the row's time.
        p.addCard(2, QTime(10, 0));
        p.ctx.options.RemindMe = true;
        p.ctx.options.RefreshIntervalMs = 60000;
        p.clock.set(QDateTime(kToday, now));
        FakeSurface surface;
        RefreshTimer timer(p.ctx, [&] { return &surface; });
        // A minute's interval refreshes at the first tick, and the card is shown whether it is due
        // or not.
        timer.tick();
        QCOMPARE(surface.refs(), QList<int>{1});
        if (!due) {
            QVERIFY(p.prompter.calls.isEmpty());
            return;
        }
        // A due card beeps first, then shows a message titled with the current time and the user,
        // and the shown card is flagged as a reminder.
        QCOMPARE(p.prompter.calls.first().kind, QStringLiteral("beep"));
        QCOMPARE(p.prompter.messages(),
                 QStringList{"You have an appointment booked during the next few minutes"});
        QCOMPARE(p.prompter.titles().first(),
                 now.toString(QStringLiteral("H:mm")) + " : bob you have a reminder");
        QVERIFY(surface.shown.back().cards.front().reminder);
    }

    // A tick's refresh is told apart from one the user asks for, also when "Stop Ripple of
    // Cards" makes it a reload of the board window.
    void tickRefreshesAreMarked() {
        Timer t;
        t.t.ctx.options.RefreshIntervalMs = 30000;
        QList<bool> byTimer;
        t.timer.runRefresh = [&](AppContext& ctx, BoardSurface&) {
            // Records RefreshByTimer as each refresh sees it.
            byTimer << ctx.view.RefreshByTimer;
        };
        t.timer.tick();
        t.timer.refresh();
        QCOMPARE(byTimer, (QList<bool>{true, false}));
        // The flag is cleared after the tick's refresh, so a later manual refresh sees false.
        QVERIFY(!t.t.ctx.view.RefreshByTimer);

        Project p;
        p.ctx.options.RefreshIntervalMs = 30000;
        // With Reload set, each refresh comes out as the controller's reloadRequested signal; the
        // flag is read when it is handled, and processEvents lets any queued delivery run.
        p.ctx.board.Reload = true;
        QList<bool> reloads;
        QObject::connect(&p.ctx.controller, &zel::BoardController::reloadRequested,
                         [&] { reloads << p.ctx.view.RefreshByTimer; });
        frmMain board(p.ctx);
        // This timer refreshes the board window's own scene.
        RefreshTimer timer(p.ctx, [&] { return board.boardScene(); });
        timer.tick();
        timer.refresh();
        QCoreApplication::processEvents();
        QCOMPARE(reloads, (QList<bool>{true, false}));
        QVERIFY(!p.ctx.view.RefreshByTimer);
    }

    // A card saved by another copy of the program shows at this one's next tick.
    void otherUsersCardAtNextTick() {
        // theirs opens the same project as mine, as a second copy of the program would.
        Project mine, theirs(mine.path);
        // A five-second interval makes every tick a refresh.
        mine.ctx.options.RefreshIntervalMs = 5000;
        FakeSurface surface;
        RefreshTimer timer(mine.ctx, [&] { return &surface; });
        timer.resume();
        timer.tick();
        // Nothing is shown while the project has no cards.
        QCOMPARE(surface.refs(), QList<int>{});

        theirs.addCard(3, QTime(9, 0));
        timer.tick();
        QCOMPARE(surface.refs(), QList<int>{1});
        QCOMPARE(surface.shown.back().cards.front().panel, 3);
        QVERIFY(timer.timer().isActive());
    }

    // Month, quarter and year steps keep the day of the month where it exists and otherwise fall
    // to the month's last day; an empty period steps one day and w one week.
    void steppedDates_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QDate>("to");
        QTest::newRow("day forward") << kToday << "" << 1 << QDate(2007, 3, 15);
        QTest::newRow("week back") << kToday << "w" << -1 << QDate(2007, 3, 7);
        QTest::newRow("31 January + 1 month")
            << QDate(2007, 1, 31) << "m" << 1 << QDate(2007, 2, 28);
        QTest::newRow("31 January + 1 month, leap year")
            << QDate(2008, 1, 31) << "m" << 1 << QDate(2008, 2, 29);
        QTest::newRow("31 March - 1 month")
            << QDate(2007, 3, 31) << "m" << -1 << QDate(2007, 2, 28);
        // A quarter is three months: 30 November 2007 to 29 February 2008.
        QTest::newRow("quarter forward over the year end")
            << QDate(2007, 11, 30) << "q" << 1 << QDate(2008, 2, 29);
        QTest::newRow("29 February - 1 year")
            << QDate(2008, 2, 29) << "y" << -1 << QDate(2007, 2, 28);
    }
    void steppedDates() {
        QFETCH(QDate, from);
        QFETCH(QString, period);
        QFETCH(int, direction);
        QFETCH(QDate, to);
        QCOMPARE(SteppedDate(from, period, direction), to);
    }

    void stepButtonRefreshesTheBoard() {
        TestContext t;
        QStringList actions;
        RecordRequests(t.ctx.controller, actions);
        t.ctx.board.System_name = "Heating";
        t.ctx.board.Use_Date = true;
        t.ctx.view.Period = "m";
        t.ctx.view.SelectedDate = QDate(2007, 1, 31);
        // Stepping suspends the timer, refreshes and resumes, in that order, and retitles the
        // board with the system name and the new month.
        StepBoardDate(t.ctx, nullptr, 1);
        QCOMPARE(t.ctx.view.SelectedDate, QDate(2007, 2, 28));
        QCOMPARE(actions, (QStringList{"suspend", "refresh", "resume"}));
        QCOMPARE(t.ctx.texts.SystemTitle, QStringLiteral("Heating - February"));
    }

    void viewsRefusedWithTimeBanding_data() {
        // True picks ChoosePeriod and false ChooseDateOperator; title is the title the refusal
        // carries.
        QTest::addColumn<bool>("period");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("title");
        QTest::newRow("quarter") << true << "q"
                                 << "View By Quarter";
        QTest::newRow("year") << true << "y"
                              << "View By Year";
        QTest::newRow("date and prior") << false << " <= "
                                        << "View By Today and Before";
        QTest::newRow("future only") << false << " > "
                                     << "View After";
    }
    void viewsRefusedWithTimeBanding() {
        QFETCH(bool, period);
        QFETCH(QString, value);
        QFETCH(QString, title);
        TestContext t;
        int refreshes = 0;
        QObject::connect(&t.ctx.controller, &zel::BoardController::refreshRequested,
                         [&] { ++refreshes; });
        t.ctx.board.Time_banding = true;
        t.ctx.view.Period = "w";
        t.ctx.texts.OperText = "Week View";
        const bool chosen = period ? ChoosePeriod(t.ctx, nullptr, value)
                                   : ChooseDateOperator(t.ctx, nullptr, value);
        // Under time banding each choice is refused with a single message, leaving the period, the
        // view text and the board untouched.
        QVERIFY(!chosen);
        QCOMPARE(t.prompter.messages(),
                 QStringList{"This option is not available with Time Banding"});
        QCOMPARE(t.prompter.titles(), QStringList{title});
        QCOMPARE(t.ctx.view.Period, QStringLiteral("w"));
        QCOMPARE(t.ctx.texts.OperText, QStringLiteral("Week View"));
        QCOMPARE(refreshes, 0);
    }

    void viewsChosenAreStored() {
        Project p;
        p.ctx.options.DeduceDate = true;
        // A quarter sets the view text and both button tips, stores q in Address1 of bob's row,
        // and asks for a refresh and a resume.
        QVERIFY(ChoosePeriod(p.ctx, nullptr, "q"));
        QCOMPARE(p.ctx.view.Period, QStringLiteral("q"));
        QCOMPARE(p.ctx.texts.OperText, QStringLiteral("Quarter View"));
        QCOMPARE(p.ctx.texts.DownTip, QStringLiteral("Backwards One Quarter"));
        QCOMPARE(p.ctx.texts.UpTip, QStringLiteral("Forwards One Quarter"));
        QCOMPARE(p.userRow("Address1").toString(), QStringLiteral("q"));
        QCOMPARE(p.requests, (QStringList{"refresh", "resume"}));

        // A date operator replaces the period: Period and Address1 are cleared, Deduce Date goes
        // off, and the operator is stored in Organisation.
        QVERIFY(ChooseDateOperator(p.ctx, nullptr, " >= "));
        QCOMPARE(p.ctx.view.Period, QString());
        QVERIFY(!p.ctx.options.DeduceDate);
        QCOMPARE(p.ctx.texts.OperText, QStringLiteral("Selected Date and Future"));
        QCOMPARE(p.ctx.texts.UpTip, QStringLiteral("Forwards One Day"));
        QCOMPARE(p.userRow("Organisation").toString(), QStringLiteral(" >= "));
        QVERIFY(p.userRow("Address1").isNull());
    }

    void optionsStored_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>(
            "stored"); // "key=value" in the settings store, else a user-row column
        QTest::addColumn<QVariant>("value");
        // then lists the controller requests expected, with rebuild standing for the callback
        // ToggleBoardOption is given.
        QTest::addColumn<QStringList>("then");
        const QStringList refreshResume{"refresh", "resume"};
        QTest::newRow("small fonts") << "mnuSFont"
                                     << "Warn_NoCards" << QVariant(true) << refreshResume;
        QTest::newRow("bold") << "mnuBold"
                              << "Reload" << QVariant(true) << refreshResume;
        QTest::newRow("block time") << "mnuBlock"
                                    << "key=block" << QVariant("Y") << QStringList{"refresh"};
        QTest::newRow("count") << "mnuCount"
                               << "key=showcount" << QVariant("Y") << refreshResume;
        QTest::newRow("swap buttons") << "mnuBtnSwap"
                                      << "key=SwapButtons" << QVariant("Y") << QStringList{};
        QTest::newRow("remind me") << "mnuReminder"
                                   << "key=reminder" << QVariant("Y") << refreshResume;
        // Ignore Panel 1 and Show Days ask for a reload, queue time and sticky call the rebuild
        // callback, and swap buttons and deduce date ask for nothing.
        QTest::newRow("ignore panel 1")
            << "mnuPnlOne"
            << "Address2" << QVariant("labelsinone") << QStringList{"reload"};
        QTest::newRow("show days") << "mnuShowDays"
                                   << "Use_Date" << QVariant(true) << QStringList{"reload"};
        QTest::newRow("queue time") << "mnuShowQTime"
                                    << "Time_banding" << QVariant(true) << QStringList{"rebuild"};
        QTest::newRow("sticky") << "mnuStickyWW"
                                << "Showdaysvert" << QVariant(true) << QStringList{"rebuild"};
        QTest::newRow("deduce date") << "mnuDedDate"
                                     << "Address3" << QVariant("deddate") << QStringList{};
    }
    void optionsStored() {
        QFETCH(QString, item);
        QFETCH(QString, stored);
        QFETCH(QVariant, value);
        QFETCH(QStringList, then);
        Project p;
        p.ctx.view.Period = "w";
        p.ctx.options.RefreshIntervalMs = 60000;
        QVERIFY(ToggleBoardOption(p.ctx, item, true, [&] { p.requests << "rebuild"; }));
        QCOMPARE(p.requests, then);
        QVERIFY(p.prompter.messages().isEmpty());
        // Options kept in the settings store write nothing to the project; those kept in the row
        // also write the current period, w, to Address1.
        if (stored.startsWith("key=")) {
            QCOMPARE(p.settings.read("BOB", stored.mid(4)), value.toString());
            QVERIFY(!p.userRow("Owner").isValid()); // nothing written to the project
        } else {
            QCOMPARE(p.userRow(stored).toString(), value.toString());
            QCOMPARE(p.userRow("Address1").toString(), QStringLiteral("w"));
        }
        // Off again.
        QVERIFY(ToggleBoardOption(p.ctx, item, false, [] {}));
        // Turned off, a stored key reads N, and a row column no longer holds the on value.
        if (stored.startsWith("key="))
            QCOMPARE(p.settings.read("bob", stored.mid(4)), QStringLiteral("N"));
        else
            QVERIFY(p.userRow(stored).toString() != value.toString());
    }

    void optionsRefused_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("panels");
        QTest::addColumn<bool>("timeBanding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // Deduce Date needs at least 7 panels and a week, month or year view; Show Days needs a
        // week view; Show Queue Time is refused under time banding. Two of the messages carry no
        // title.
        QTest::newRow("deduce date, 6 panels")
            << "mnuDedDate"
            << "w" << 6 << false
            << "For Deduce Date to work you must have a minimum of 7 panels, you have 6"
            << "";
        QTest::newRow("deduce date, quarter view")
            << "mnuDedDate"
            << "q" << 8 << false
            << "Deduce Date only works if the Period View is set to Week, Month or Year"
            << "Deduce Date Period View not set";
        QTest::newRow("show days, month view")
            << "mnuShowDays"
            << "m" << 8 << false << "Show Date only works if the Period View is set to Week"
            << "Show Date Week View not set";
        QTest::newRow("queue time with time banding")
            << "mnuShowQTime"
            << "w" << 8 << true
            << "Show queue time will not work with timebanding\nHowever it does use the values "
               "on the timebanding tab in Project Settings\nTo use it go to Project Settings, "
               "Check time banding, make your entries, uncheck timebanding"
            << "";
    }
    void optionsRefused() {
        QFETCH(QString, item);
        QFETCH(QString, period);
        QFETCH(int, panels);
        QFETCH(bool, timeBanding);
        QFETCH(QString, text);
        QFETCH(QString, title);
        TestContext t;
        QStringList actions;
        RecordRequests(t.ctx.controller, actions);
        t.ctx.view.Period = period;
        t.ctx.board.PanelCount = panels;
        t.ctx.board.Time_banding = timeBanding;
        // Set beforehand, so the test can see that a refusal leaves it on.
        t.ctx.options.IgnorePanelOne = true;
        const BoardOptions before = t.ctx.options;
        QVERIFY(!ToggleBoardOption(t.ctx, item, true, [&] { actions << "rebuild"; }));
        QCOMPARE(t.prompter.messages(), QStringList{text});
        QCOMPARE(t.prompter.titles(), QStringList{title});
        // A refused option asks for nothing and changes no option.
        QVERIFY(actions.isEmpty());
        QCOMPARE(t.ctx.options.DeduceDate, before.DeduceDate);
        QCOMPARE(t.ctx.options.ShowDaysVertically, before.ShowDaysVertically);
        QCOMPARE(t.ctx.options.ShowQueueTime, before.ShowQueueTime);
        QVERIFY(t.ctx.options.IgnorePanelOne);
    }

    void reminderWithoutRefreshWarns() {
        TestContext t;
        // TestContext starts with no refresh interval: the reminder still turns on, with an
        // information message saying it needs refresh.
        QVERIFY(ToggleBoardOption(t.ctx, "mnuReminder", true, [] {}));
        QCOMPARE(t.prompter.messages(),
                 QStringList{"Warning for Reminder to work as intended Refresh must be activated, "
                             "and it's not!"});
        QCOMPARE(t.prompter.calls.first().icon, int(Prompter::Information));
        QVERIFY(t.ctx.options.RemindMe);
    }

    void moveIcon() {
        TestContext t;
        t.ctx.session.LoginId = "bob";
        t.ctx.session.ProgramFolder = "/opt/zel";
        t.settings.write("bob", "Moveicon", "/opt/zel/zeltray.ico");
        // With no answer queued the chooser counts as cancelled; it is recorded with its title and
        // a text joining the current icon path and the file filter with |, and the setting is left
        // alone.
        ChooseMoveIcon(t.ctx); // cancelled
        QCOMPARE(t.prompter.calls.first().title, QStringLiteral("Choose an icon"));
        QCOMPARE(t.prompter.calls.first().text,
                 QStringLiteral("/opt/zel/zeltray.ico|Icon Files (*.ico)"));
        QCOMPARE(t.prompter.messages(), QStringList{"A new move icon has not been selected"});
        QCOMPARE(t.prompter.titles(), QStringList{"Move Icon not changed"});
        // Written as Moveicon and read as moveicon, so keys are expected to match in either case.
        QCOMPARE(t.settings.read("bob", "moveicon"), QStringLiteral("/opt/zel/zeltray.ico"));
        // A queued answer is taken as the chosen file and stored.
        t.prompter.answers.enqueue(QStringLiteral("/home/bob/truck.ico"));
        ChooseMoveIcon(t.ctx);
        QCOMPARE(t.settings.read("bob", "moveicon"), QStringLiteral("/home/bob/truck.ico"));
    }

    // Values run from 0 to 3000; a notch of 120 moves 240, positive rotation upward. Near the top
    // the value stops at 0, but near the bottom a notch that would pass 3000 leaves it where it
    // is.
    void wheelSteps_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<int>("after");
        QTest::newRow("away at the top stays at the top") << 0 << 120 << 0;
        QTest::newRow("away near the top goes to the top") << 100 << 120 << 0;
        QTest::newRow("away") << 1000 << 120 << 760;
        QTest::newRow("towards") << 1000 << -120 << 1240;
        QTest::newRow("two notches towards") << 1000 << -240 << 1480;
        QTest::newRow("towards near the bottom stays") << 2900 << -120 << 2900;
    }
    void wheelSteps() {
        QFETCH(int, value);
        QFETCH(int, rotation);
        QFETCH(int, after);
        QCOMPARE(WheelScrollValue(value, 0, 3000, rotation), after);
    }

    // The board window itself: the wheel scrolls it, and panel 1 stays at the left while
    // the others scroll under it.
    void boardWindowScrolling() {
        Project p;
        p.ctx.options.IgnorePanelOne = true;
        LoadBoardSettings(p.ctx);
        // Set again after LoadBoardSettings, so it holds whatever the load read.
        p.ctx.options.IgnorePanelOne = true;
        frmMain board(p.ctx);
        board.resize(400, 300);
        board.show();
        // The board is built in a 400 by 300 window, leaving room to scroll both ways.
        board.buildBoard();
        QScrollBar* v = board.view()->verticalScrollBar();
        QScrollBar* h = board.view()->horizontalScrollBar();
        QVERIFY(v->maximum() > 40);
        QVERIFY(h->maximum() > 20);

        const auto wheel = [&](int rotation) {
            QWheelEvent e(QPointF(50, 50), board.mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, rotation), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
            QCoreApplication::sendEvent(board.view()->viewport(), &e);
        };
        // At the top a notch away stays at 0; one towards moves 240 twips, 16 pixels at 15 twips a
        // pixel; one back returns to 0.
        wheel(120);
        QCOMPARE(v->value(), 0);
        wheel(-120);
        QCOMPARE(v->value(), 16); // 240 twips
        wheel(120);
        QCOMPARE(v->value(), 0);

        BoardScene* scene = board.boardScene();
        const int left = scene->layout().panelOneLeft;
        const qreal two = scene->panelItem(2)->pos().x();
        // Scrolling 20 pixels moves panel 1 by 300 twips in the scene, so it stays put on screen
        // while panel 2 keeps its scene position and scrolls; panel 1 is drawn above the others.
        h->setValue(20);
        QCOMPARE(scene->panelItem(1)->pos().x(), qreal(left + 300));
        QCOMPARE(scene->panelItem(2)->pos().x(), two);
        QVERIFY(scene->panelItem(1)->zValue() > scene->panelItem(2)->zValue());
        RefreshBoard(p.ctx, *scene); // a refresh leaves it where it is
        QCOMPARE(scene->panelItem(1)->pos().x(), qreal(left + 300));
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
