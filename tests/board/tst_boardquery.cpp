/*
 * Checks how the board's card query is built and what RefreshBoard and CheckSlotsRequired do with
 * its rows, using a fresh project database. The Board fixture inserts cards. Each test then sets
 * fields on ctx (view period, date operator, selected date, board flags, options, reanalyse
 * settings) before it calls BoardStatement, reads rows through a ForwardCursor, refreshes a
 * FakeSurface or runs the slots check. Results are read from card references, the CardRefs index
 * table, the prompter's recorded calls and the settings store. Because ctx is read only when one
 * of these runs, it must be set beforehand.
 */
#include "FakeSurface.h"
#include "ProjectFixture.h"
#include "board/BoardQuery.h"
#include "board/RefreshBoard.h"
#include "db/DbError.h"
#include "db/ForwardCursor.h"
#include "db/Transaction.h"
#include "panels/PanelCommands.h"
#include "store/BoardSettingsLoad.h"
#include "store/PanelStore.h"

#include <QLocale>
#include <QTest>
#include <functional>

using namespace zel;

namespace {

const QDate kD(2008, 12, 31); // a Wednesday; its Monday week runs into 2009
const QString kNl = QStringLiteral("\n");

// An unset end makes a one-day card ending on its start, and empty zel20 or zel3 values are stored
// as NULL.
struct CardSpec {
    int panel;
    QDate start;
    QDate end = {};
    bool removed = false;
    QString zel20 = {};
    QString zel3 = {};
    QTime startTime = QTime(9, 0);
};

// A new project signed on as "bob", a read-only user, the date picker on kD, Monday weeks.
struct Board : ProjectFixture {
    // FirstDayOfWeek 2 gives Monday weeks (boardDaysHoldEveryCardSelected uses 1 for Sunday
    // weeks). MaxPanels and PanelCount bound the board, and DisplayFields picks the text shown on
    // each card.
    Board() : ProjectFixture(ProjectOptions().at(QDateTime(kD, QTime(7, 0))).readOnly()) {
        ctx.board.FirstDayOfWeek = 2;
        ctx.board.MaxPanels = 50;
        ctx.board.PanelCount = 8;
        ctx.board.DisplayFields = {QStringLiteral("Zel3")};
    }

    // Every card gets Colour 255, Zel4 "Boiler" and an end time one hour after its start;
    // rowValues checks all three. References follow insertion order, as the newYearCards list
    // assumes.
    void add(const CardSpec& c) {
        insertCard({{"Owning_Panel", c.panel},
                    {"Removed", c.removed},
                    {"Completed", false},
                    {"Colour", 255},
                    {"Zel_Start", c.start},
                    {"Zel_End", c.end.isValid() ? c.end : c.start},
                    {"Start_Time", c.startTime},
                    {"End_Time", c.startTime.addSecs(3600)},
                    {"Zel3", c.zel3.isEmpty() ? QVariant() : c.zel3},
                    {"Zel4", "Boiler"},
                    {"Zel20", c.zel20.isEmpty() ? QVariant() : c.zel20}});
    }
    // All the inserts commit as one transaction; fullPanels and slotsRequired add over a hundred
    // cards this way.
    void addMany(int count, int panel, const QDate& start) {
        Transaction t(db());
        for (int i = 0; i < count; ++i)
            add({panel, start});
        t.commit();
    }

    // The cards around New Year, by reference:
    //  1 p2 29 Dec    2 p3 31 Dec        3 p2 2 Jan 09     4 p1 1 Dec      5 p2 30 Dec-2 Jan
    //  6 p3 31 Dec removed               7 p4 2 Jan 08     8 p1 31 Dec     9 p4 31 Dec "Dummy"
    // 10 p1 1 Feb 09
    void newYearCards() {
        add({2, {2008, 12, 29}});
        add({3, kD, {}, false, {}, QStringLiteral("North")});
        add({2, {2009, 1, 2}});
        add({1, {2008, 12, 1}});
        add({2, {2008, 12, 30}, {2009, 1, 2}});
        add({3, kD, {}, true});
        add({4, {2008, 1, 2}});
        add({1, kD, {}, false, {}, QStringLiteral("North"), QTime(8, 0)});
        add({4, kD, {}, false, QStringLiteral("Dummy"), QStringLiteral("South")});
        add({1, {2009, 2, 1}});
    }

    // Builds the statement from ctx as it stands and reads rows with the fields CardFieldsOf
    // picks, so any ctx change made before the call shows in the result.
    std::vector<CardRow> rows() {
        ForwardCursor rows(db(), BoardStatement(ctx));
        return ReadCardRows(rows, CardFieldsOf(ctx));
    }
    QList<int> refs() {
        QList<int> out;
        for (const CardRow& r : rows())
            out << r.ref;
        return out;
    }
};

} // namespace

class TestBoardQuery : public QObject {
    Q_OBJECT

private slots:
    // A United Kingdom locale formats dates day first, as the date strings in rowValues and
    // slotsRequired expect.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // Rows run panel by panel, then by reference. In "date only", cards 8 (panel 1), 2 (panel 3)
    // and 9 (panel 4) start on the picker date. Card 6 is removed, and card 5 started the day
    // before. With ignoreOne, panel 1 also shows its card on the date, 8, beside the earlier ones.
    void selection_data() {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("useDate");
        QTest::addColumn<bool>("timeBanding");
        QTest::addColumn<bool>("ignoreOne");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QList<int>>("expected"); // by panel, then reference

        const QDate jan2(2009, 1, 2);
        QTest::newRow("date only") << ""
                                   << " = " << true << false << false << kD << QList<int>{8, 2, 9};
        QTest::newRow("before only")
            << ""
            << " < " << true << false << false << kD << QList<int>{4, 1, 5, 7};
        QTest::newRow("before only, panel 1 also the date")
            << ""
            << " < " << true << false << true << kD << QList<int>{4, 8, 1, 5, 7};
        QTest::newRow("date and after")
            << ""
            << " >= " << true << false << false << kD << QList<int>{8, 10, 3, 2, 9};
        // The Monday week of the picker date runs into the next year, yet card 3, on that week's
        // new-year days, is left out. Picking a date among those days takes card 3 alone, so the
        // week is matched within one year.
        QTest::newRow("week 53 stays in 2008")
            << "w"
            << " = " << true << false << false << kD << QList<int>{8, 1, 5, 2, 9};
        QTest::newRow("week 1 of 2009, not of 2008")
            << "w"
            << " = " << true << false << false << jan2 << QList<int>{3};
        // Panel 1 shows every card up to the date: 4 and 8, but not card 10 from the following
        // month.
        QTest::newRow("week with panel 1 showing all until the date")
            << "w"
            << " = " << true << false << true << jan2 << QList<int>{4, 8, 3};
        QTest::newRow("month") << "m"
                               << " = " << true << false << false << kD
                               << QList<int>{4, 8, 1, 5, 2, 9};
        QTest::newRow("year") << "y"
                              << " = " << true << false << false << kD
                              << QList<int>{4, 8, 1, 5, 2, 7, 9};
        // With time banding, cards whose start-to-end range covers the date also count, so card 5,
        // which spans it, joins. The next row shows that Use_Date then makes no difference.
        QTest::newRow("day bands: on the date or spanning it")
            << ""
            << " = " << true << true << false << kD << QList<int>{8, 5, 2, 9};
        QTest::newRow("day bands whatever Use_Date says")
            << ""
            << " = " << false << true << false << kD << QList<int>{8, 5, 2, 9};
        QTest::newRow("day bands, panel 1 by start date")
            << ""
            << " = " << true << true << true << kD << QList<int>{4, 8, 5, 2, 9};
        // With dates off, every card that is not removed is listed: all but card 6.
        QTest::newRow("all cards")
            << ""
            << " = " << false << false << false << kD << QList<int>{4, 8, 10, 1, 3, 5, 2, 7, 9};
    }
    void selection() {
        QFETCH(QString, period);
        QFETCH(QString, op);
        QFETCH(bool, useDate);
        QFETCH(bool, timeBanding);
        QFETCH(bool, ignoreOne);
        QFETCH(QDate, date);
        QFETCH(QList<int>, expected);
        Board b;
        b.newYearCards();
        b.ctx.view.Period = period;
        b.ctx.view.DateOperator = op;
        b.ctx.view.SelectedDate = date;
        b.ctx.board.Use_Date = useDate;
        b.ctx.board.Time_banding = timeBanding;
        b.ctx.options.IgnorePanelOne = ignoreOne;
        QCOMPARE(b.refs(), expected);
    }

    // The text is compared verbatim, down to the spacing and the month/day/year date literal
    // between # signs. DisplayFields are appended after the fixed columns even when they repeat
    // one.
    void statementText() {
        Board b;
        b.ctx.board.Use_Date = true;
        b.ctx.view.DateOperator = QStringLiteral(" <= ");
        b.ctx.board.DisplayFields = {QStringLiteral("Zel3"), QStringLiteral("Zel_Ref")};
        QCOMPARE(BoardStatement(b.ctx),
                 QStringLiteral(
                     "Select Zel_Ref, Owning_Panel, Colour, Completed, Removed, Y_Coord, X_Coord, "
                     "Zel_Start, Zel_End, Start_Time, End_Time,Zel3, Zel4, Zel5, Zel6, Zel7, Zel8, "
                     "Zel9, Zel10, Zel11, Zel12, Zel13, Zel14, Zel15, Zel16, Zel17, Zel18, Zel19, "
                     "Zel20, Zel_memo, Zel3, Zel_Ref from tblZelCards where tblZelCards.Zel_Start "
                     "<= #12/31/2008# and tblZelCards.Removed = False ORDER BY "
                     "tblZelCards.Owning_Panel, tblZelCards.Zel_Ref"));

        // In reanalyse mode the rows come from qryAllRecs joined to tblFlip, and the rank stands
        // in as Owning_Panel. The lower-case field name appears as Zel5 in both the join and the
        // ordering.
        b.ctx.session.ReanalyseMode = true;
        b.ctx.session.ReanalyseField = QStringLiteral("zel5");
        b.ctx.board.Time_banding = true;
        QCOMPARE(BoardStatement(b.ctx),
                 QStringLiteral("SELECT qryAllRecs.*, tblFlip.rank AS Owning_Panel FROM tblFlip "
                                "INNER JOIN qryAllRecs ON tblFlip.flipfield =  qryAllRecs.Zel5 "
                                "where qryAllRecs.Zel_Start = #12/31/2008# and qryAllRecs.Removed "
                                "= False OR (qryAllRecs.Zel_Start <= #12/31/2008# and "
                                "qryAllRecs.Zel_End  >= #12/31/2008#) and qryAllRecs.Removed = "
                                "False ORDER BY qryAllrecs.Zel5, qryAllRecs.Zel_Start, "
                                "qryAllRecs.Start_Time, qryAllRecs.Zel_Ref"));
    }

    // In reanalyse mode the panel comes from the tblFlip rank of each card's Zel3 value: North
    // gives rank 1 and South rank 2. On the picker date that makes cards 2 and 8 panel 1 and card
    // 9 panel 2.
    void reanalyseGroupsByRank() {
        Board b;
        b.newYearCards();
        b.db().execute(QStringLiteral("INSERT INTO tblFlip (flipfield, rank) VALUES ('North', 1)"));
        b.db().execute(QStringLiteral("INSERT INTO tblFlip (flipfield, rank) VALUES ('South', 2)"));
        b.ctx.session.ReanalyseMode = true;
        b.ctx.session.ReanalyseField = QStringLiteral("Zel3");
        b.ctx.board.Use_Date = true;
        b.ctx.options.IgnorePanelOne = true; // plays no part here
        QList<QPair<int, int>> got;
        for (const CardRow& r : b.rows())
            got << qMakePair(r.ref, r.owningPanel);
        QCOMPARE(got, (QList<QPair<int, int>>{{2, 1}, {8, 1}, {9, 2}}));

        // A field that carries SQL beyond a column name makes BoardStatement throw DbError instead
        // of returning a statement.
        b.ctx.session.ReanalyseField = QStringLiteral("Zel3 from tblOrg --");
        QVERIFY_THROWS_EXCEPTION(DbError, BoardStatement(b.ctx));
    }

    // The suffix is obeyed for bare or qualified column names, with DESC. It leaves the default
    // panel-then-reference order when it holds a second statement, an unknown column or an
    // expression. For example, ", zel_start, Zel_Ref" orders panel 1 as 4, 8, 10 and panel 2 as 1,
    // 5, 3, by start date.
    void customSortOrder_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("known column, descending")
            << ", tblZelCards.Zel_Ref DESC" << QList<int>{10, 8, 4, 5, 3, 1, 2, 9, 7};
        QTest::newRow("bare names, start date then reference")
            << ", zel_start, Zel_Ref" << QList<int>{4, 8, 10, 1, 5, 3, 2, 7, 9};
        QTest::newRow("a second statement is ignored")
            << ", Zel_Ref; DELETE * FROM tblZelCards" << QList<int>{4, 8, 10, 1, 3, 5, 2, 7, 9};
        QTest::newRow("an unknown column is ignored")
            << ", tblZelCards.Nope" << QList<int>{4, 8, 10, 1, 3, 5, 2, 7, 9};
        QTest::newRow("an expression is ignored")
            << ", (SELECT 1)" << QList<int>{4, 8, 10, 1, 3, 5, 2, 7, 9};
    }
    void customSortOrder() {
        QFETCH(QString, suffix);
        QFETCH(QList<int>, expected);
        Board b;
        b.newYearCards();
        b.ctx.board.Use_Customqry = true;
        b.ctx.board.SortSuffix = suffix;
        QCOMPARE(b.refs(), expected);
    }

    // On the picker date the rows are 8, 2 and 9, and card 8 comes first as the only one in panel
    // 1. Display follows DisplayFields, with the date formatted by the locale. Hover drops the
    // unknown column and shows Completed as False, so four names give three values.
    void rowValues() {
        Board b;
        b.newYearCards();
        b.ctx.board.Use_Date = true;
        b.ctx.board.DisplayFields = {QStringLiteral("Zel3"), QStringLiteral("Zel_Start")};
        b.ctx.options.HoverFieldList = {QStringLiteral("Zel4"), QStringLiteral("NoSuchColumn"),
                                        QStringLiteral("Completed"), QStringLiteral("Zel_Ref")};
        const std::vector<CardRow> rows = b.rows();
        QCOMPARE(rows.size(), size_t(3));
        const CardRow& r = rows.front();
        QCOMPARE(r.ref, 8);
        QCOMPARE(r.owningPanel, 1);
        QCOMPARE(r.colour, 255L);
        QCOMPARE(r.zelStart, kD);
        QCOMPARE(r.startTime, QTime(8, 0));
        QCOMPARE(r.endTime, QTime(9, 0));
        QCOMPARE(r.display, (QStringList{"North", "31/12/2008"}));
        QCOMPARE(r.hover, (QStringList{"Boiler", "False", "8"}));
        QCOMPARE(rows.back().zel20, QStringLiteral("Dummy"));
    }

    void refreshCountsAndShows() {
        Board b;
        b.newYearCards();
        b.ctx.board.Use_Date = true;
        FakeSurface surface(8, 30);
        RefreshBoard(b.ctx, surface);
        QCOMPARE(surface.shown.size(), size_t(1));
        // Three rows are placed, but the tip below counts two: the card with Zel20 "Dummy" is
        // shown but not counted.
        QCOMPARE(surface.shown[0].cards.size(), size_t(3)); // the "Dummy" card is shown
        QCOMPARE(b.ctx.texts.RefreshTip, QStringLiteral("2 ZelCards Displayed, Refresh is off"));
        QCOMPARE(b.ctx.view.FieldLength, 50);
        QVERIFY(!b.ctx.view.RefreshInProgress);
        // CardRefs holds 901 entries. A panel's slots start at a hundred times its number plus
        // one, so panel 1's first card is at 101 and panel 4's at 401.
        QCOMPARE(b.ctx.view.CardRefs.size(), size_t(901));
        QCOMPARE(b.ctx.view.CardRefs[101], 8);
        QCOMPARE(b.ctx.view.CardRefs[401], 9);
        QVERIFY(b.prompter.calls.isEmpty());

        // 30000 ms is shown in the tip as 30 seconds.
        b.ctx.options.RefreshIntervalMs = 30000;
        RefreshBoard(b.ctx, surface);
        QCOMPARE(b.ctx.texts.RefreshTip,
                 QStringLiteral("2 ZelCards Displayed, Refresh every 30 seconds"));
    }

    // Without Warn_NoCards an empty board prompts nothing. With it, every refresh warns again and
    // the tip reports zero.
    void refreshNoCardsWarning() {
        Board b;
        b.ctx.board.Use_Date = true;
        FakeSurface surface(8, 30);
        RefreshBoard(b.ctx, surface);
        QVERIFY(b.prompter.calls.isEmpty());
        b.ctx.board.Warn_NoCards = true;
        RefreshBoard(b.ctx, surface);
        RefreshBoard(b.ctx, surface);
        QCOMPARE(b.prompter.messages(),
                 QStringList(2, QStringLiteral("There are No ZelCards for this date")));
        QCOMPARE(b.ctx.texts.RefreshTip, QStringLiteral("0 ZelCards Displayed, Refresh is off"));
    }

    // Answers are queued in the prompter and used in order. Each No shows nothing and keeps assist
    // mode, yet FieldLength still becomes 50. A Yes clears the mode and shows the board, so the
    // fourth refresh does not ask.
    void assistMode() {
        Board b;
        b.newYearCards();
        b.ctx.session.AssistMode = true;
        b.ctx.view.FieldLength = 30;
        FakeSurface surface(8, 30);
        const QString question = QStringLiteral("You are currently in Assist Mode - This will "
                                                "enable you to rectify some problems") +
                                 kNl + QStringLiteral("Do you want to show Cards now?");

        b.prompter.answers << Prompter::No << Prompter::No;
        RefreshBoard(b.ctx, surface);
        RefreshBoard(b.ctx, surface);
        QCOMPARE(b.prompter.messages(), QStringList(2, question));
        const auto& asked = b.prompter.calls.first();
        QCOMPARE(asked.title, QStringLiteral("Assist Mode"));
        QCOMPARE(asked.icon, int(Prompter::Critical));
        QCOMPARE(asked.buttons, Prompter::Yes | Prompter::No);
        QVERIFY(surface.shown.empty());
        QCOMPARE(b.ctx.view.FieldLength, 50);
        QVERIFY(b.ctx.session.AssistMode);

        b.prompter.answers << Prompter::Yes;
        RefreshBoard(b.ctx, surface);
        QVERIFY(!b.ctx.session.AssistMode);
        QCOMPARE(surface.shown.size(), size_t(1));
        RefreshBoard(b.ctx, surface);
        QCOMPARE(b.prompter.messages().size(), 3); // not asked again
    }

    // With Reload set, a refresh rebuilds the surface once, shows no cards and sets KeepDate.
    void stopRippleRebuilds() {
        Board b;
        b.ctx.board.Reload = true;
        FakeSurface surface(8, 30);
        RefreshBoard(b.ctx, surface);
        QCOMPARE(surface.rebuilds, 1);
        QVERIFY(surface.shown.empty());
        QVERIFY(b.ctx.view.KeepDate);
    }

    // An unknown reanalyse column makes the refresh fail. It is reported once, tagged MainRefresh,
    // and RefreshInProgress is cleared instead of left set.
    void refreshErrorReported() {
        Board b;
        b.ctx.session.ReanalyseMode = true;
        b.ctx.session.ReanalyseField = QStringLiteral("NotAColumn");
        FakeSurface surface(8, 30);
        RefreshBoard(b.ctx, surface);
        QCOMPARE(b.prompter.messages().size(), 1);
        QVERIFY(b.prompter.messages()[0].endsWith(
            QStringLiteral("Error found during module MainRefresh")));
        QVERIFY(!b.ctx.view.RefreshInProgress);
    }

    // A panel of 100 slots holds 101 cards in sequence, but has only a hundred indexes.
    void fullPanels_data() {
        // Panel 2 gets inPanelTwo cards on the date and panel 3 gets one more. With 100 in panel 2
        // all 101 cards are placed and panel 3's card takes index 301. With 101, only 100 of the
        // 102 cards are placed and one warning is given.
        QTest::addColumn<int>("inPanelTwo");
        QTest::addColumn<int>("shown");
        QTest::newRow("100 cards fill panel 2") << 100 << 101;
        QTest::newRow("the 101st is one too many") << 101 << 100;
    }
    void fullPanels() {
        QFETCH(int, inPanelTwo);
        QFETCH(int, shown);
        Board b;
        b.ctx.board.Use_Date = true;
        b.addMany(inPanelTwo, 2, kD);
        b.add({3, kD});
        FakeSurface surface(8, 100);
        RefreshBoard(b.ctx, surface);
        const std::vector<PlacedCard>& cards = surface.shown.back().cards;
        QCOMPARE(int(cards.size()), shown);
        // In both rows the hundredth card of panel 2 sits at index 300, which PanelOfCardIndex
        // maps back to panel 2, and that index holds card reference 100.
        QCOMPARE(cards[99].index, 300);
        QCOMPARE(PanelOfCardIndex(cards[99].index), 2);
        QCOMPARE(b.ctx.view.CardRefs[300], 100);
        if (inPanelTwo == 100) {
            QVERIFY(b.prompter.calls.isEmpty());
            QCOMPARE(b.ctx.view.CardRefs[301], 101); // panel 3's first card
        } else {
            QCOMPARE(b.prompter.messages(),
                     QStringList{QStringLiteral("You have too many cards in one of the panels, "
                                                "reduce the number") +
                                 kNl +
                                 QStringLiteral(" of cards to the number of slots or less. Change "
                                                "the view or move cards out")});
        }
    }

    // A 300000 ms refresh interval is five minutes. At 8:58 the 9:00 card falls within it, so the
    // refresh beeps and then shows a reminder titled with the clock time and the user.
    void reminder() {
        Board b;
        b.add({2, kD, {}, false, {}, {}, QTime(9, 0)});
        b.ctx.board.Use_Date = true;
        b.ctx.options.RemindMe = true;
        b.ctx.options.RefreshIntervalMs = 300000;
        b.clock.set(QDateTime(kD, QTime(8, 58)));
        FakeSurface surface(8, 30);
        RefreshBoard(b.ctx, surface);
        QCOMPARE(b.prompter.calls.size(), 2);
        QCOMPARE(b.prompter.calls[0].kind, QStringLiteral("beep"));
        QCOMPARE(b.prompter.calls[1].text,
                 QStringLiteral("You have an appointment booked during the next 5 Minutes"));
        QCOMPARE(b.prompter.calls[1].title, QStringLiteral("8:58 : bob you have a reminder"));
    }

    // busiest cards go into panel 2 and one into panel highestPanel. 130 exceeds the slot limit of
    // 100, so an extra warning comes first, and 100 is stored while the message still says 130.
    // The removed card in panel 45 does not raise the panel count.
    void slotsRequired_data() {
        QTest::addColumn<int>("busiest");
        QTest::addColumn<int>("highestPanel");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("stored"); // Slots_num, Panels_num
        const QString tail = QStringLiteral(" Panels") + kNl + kNl +
                             QStringLiteral("Exit then Re Start with Assist Mode checked then") +
                             kNl + kNl + QStringLiteral("Adjust Your Values in Project Settings.");
        QTest::newRow("130 capped at 100, panel 40 asks for 50")
            << 130 << 40
            << QStringList{QStringLiteral("The maximum number of slots has been") + kNl +
                               QStringLiteral(" allocated, please review your work"),
                           QStringLiteral("The display for 31/12/2008 requires at least 130 "
                                          "Slots and 50") +
                               tail}
            << QStringList{"100", "50"};
        QTest::newRow("12 and 12")
            << 12 << 12
            << QStringList{QStringLiteral("The display for 31/12/2008 requires at least 12 Slots "
                                          "and 12") +
                           tail}
            << QStringList{"12", "12"};
    }
    // The check stores Reload as True with both counts in bob's settings, marks SlotsCheckDone and
    // clears RefreshInProgress. A second call on the same board adds no message.
    void slotsRequired() {
        QFETCH(int, busiest);
        QFETCH(int, highestPanel);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, stored);
        Board b;
        b.ctx.board.Use_Date = true;
        b.addMany(busiest, 2, kD);
        b.add({highestPanel, kD});
        b.add({45, kD, {}, true}); // removed cards count for nothing
        b.ctx.view.RefreshInProgress = true;
        CheckSlotsRequired(b.ctx);
        QCOMPARE(b.prompter.messages(), messages);
        QCOMPARE(b.prompter.calls.last().title, QStringLiteral("More Panels or Slots Required"));
        QCOMPARE(b.prompter.calls.last().icon, int(Prompter::Critical));
        QCOMPARE(b.settings.read("bob", "Reload"), QStringLiteral("True"));
        QCOMPARE(b.settings.read("bob", "Slots_num"), stored[0]);
        QCOMPARE(b.settings.read("bob", "Panels_num"), stored[1]);
        QVERIFY(b.ctx.view.SlotsCheckDone);
        QVERIFY(!b.ctx.view.RefreshInProgress);

        CheckSlotsRequired(b.ctx); // once per board
        QCOMPARE(b.prompter.messages(), messages);
    }

    void slotsRequiredTimeBanded() {
        Board b;
        b.ctx.board.Time_banding = true;
        b.ctx.board.Start_Time = QTime(8, 0);
        b.ctx.board.Time_banding_int = QTime(0, 30);
        b.ctx.board.Time_banding_units = 2;
        // The spanning card counts by its start time on the earlier day, and the removed 16:00
        // card is ignored. The highest live panel is 3, which is the number stored.
        b.add({2, kD, {}, false, {}, {}, QTime(9, 0)});
        b.add({3, {2008, 12, 30}, {2009, 1, 1}, false, {}, {}, QTime(11, 15)});
        b.add({4, kD, {}, true, {}, {}, QTime(16, 0)}); // removed
        CheckSlotsRequired(b.ctx);
        // 11:15 is 195 minutes in: band 6, so 7 bands of 2 slots.
        QCOMPARE(b.settings.read("bob", "Slots_num"), QStringLiteral("14"));
        QCOMPARE(b.settings.read("bob", "Panels_num"), QStringLiteral("3"));
    }

    // A board built for its cards may show fewer slots than its panels have; a panel inserted
    // on it still takes the stored count, so the board keeps one slot count.
    void panelInsertedOnABoardBuiltForItsCards() {
        Board b;
        // Reload True with Slots_num 8 makes LoadBoardSettings take 8 slots, fewer than the panel
        // table holds. The panel inserted at 2 must still get the stored slot count.
        const PanelStore::Last stored = PanelStore(b.db()).last();
        QVERIFY(stored.slotCount > 8);
        b.settings.write("bob", "Reload", "True");
        b.settings.write("bob", "Slots_num", "8");
        b.settings.write("bob", "Panels_num", QString::number(stored.panel));
        LoadBoardSettings(b.ctx);
        QCOMPARE(b.ctx.board.SlotCount, 8);

        QCOMPARE(RunPanelCommand(b.ctx, {PanelCommand::Insert, QStringLiteral("2"), {}}),
                 PanelCommandOutcome::Done);
        QCOMPARE(b.scalar("SELECT Slots_Number FROM tblPanel WHERE Panel = 2").toInt(),
                 stored.slotCount);
    }

    void slotsRequiredErrorAndRefreshPath() {
        Board b;
        b.ctx.board.Use_Date = true;
        b.add({9, kD});
        // Panel 9 lies past the eight panels the surface draws. The refresh first says slots or
        // panels must grow, then the slots check adds its titled message, and NeedMoreSlots ends
        // up cleared.
        FakeSurface surface(8, 30); // panel 9 is beyond the board
        b.ctx.session.ReanalyseMode = false;
        RefreshBoard(b.ctx, surface);
        QCOMPARE(b.prompter.messages().first(),
                 QStringLiteral("You need to increase the number of slots or panels"));
        QCOMPARE(b.prompter.titles().last(), QStringLiteral("More Panels or Slots Required"));
        QVERIFY(!b.ctx.view.NeedMoreSlots);

        // Re-analysed with nothing in tblFlip: no panel to name.
        Board r;
        // With tblFlip empty, the check reports the Get Panels error with code 3021 as its only
        // prompt. It stores no Reload and leaves SlotsCheckDone false.
        r.ctx.session.ReanalyseMode = true;
        r.ctx.session.ReanalyseField = QStringLiteral("Zel3");
        r.add({2, kD, {}, false, {}, QStringLiteral("North")});
        CheckSlotsRequired(r.ctx);
        QCOMPARE(r.prompter.calls.size(), 1);
        QVERIFY(r.prompter.calls[0].text.startsWith(
            QStringLiteral("An Unexpected error occurred in Get Panels, try a reload 3021 ")));
        QCOMPARE(r.prompter.calls[0].title, QStringLiteral("Get Panels calculation"));
        QVERIFY(r.settings.read("bob", "Reload").isEmpty());
        QVERIFY(!r.ctx.view.SlotsCheckDone);
    }

    // A tick trusts BoardDays to say which writes can change the board: every card a view
    // selects must lie on those days, whatever the view.
    void boardDaysHoldEveryCardSelected() {
        Board b;
        b.newYearCards();
        // These cards sit on the edges of the views: one a week before the picker date, one at the
        // end of a quarter, one on panel 1 spanning months, and the first and last days of a
        // Monday and a Sunday week.
        b.add({3, {2008, 12, 24}});
        b.add({2, {2009, 3, 31}});
        b.add({1, {2008, 10, 1}, {2009, 4, 2}});
        // The ends of the Monday and the Sunday week of Sunday 15 February.
        b.add({2, {2009, 2, 9}});
        b.add({3, {2009, 2, 21}});
        struct View {
            const char* name;
            std::function<void(Records&)> set;
        };
        const std::vector<View> views = {
            {"the date", [](Records&) {}},
            {"up to the date", [](Records& r) { r.view.DateOperator = QStringLiteral(" <= "); }},
            {"before it", [](Records& r) { r.view.DateOperator = QStringLiteral(" < "); }},
            {"from the date", [](Records& r) { r.view.DateOperator = QStringLiteral(" >= "); }},
            {"after it", [](Records& r) { r.view.DateOperator = QStringLiteral(" > "); }},
            {"a Monday week", [](Records& r) { r.view.Period = QStringLiteral("w"); }},
            {"a Sunday week",
             [](Records& r) {
                 r.view.Period = QStringLiteral("w");
                 r.board.FirstDayOfWeek = 1;
             }},
            {"a month", [](Records& r) { r.view.Period = QStringLiteral("m"); }},
            {"a quarter", [](Records& r) { r.view.Period = QStringLiteral("q"); }},
            {"a year", [](Records& r) { r.view.Period = QStringLiteral("y"); }},
            {"a time-banded day", [](Records& r) { r.board.Time_banding = true; }},
            {"no dates", [](Records& r) { r.board.Use_Date = false; }},
            {"panel 1 apart", [](Records& r) { r.options.IgnorePanelOne = true; }},
            {"panel 1 apart in a week",
             [](Records& r) {
                 r.options.IgnorePanelOne = true;
                 r.view.Period = QStringLiteral("w");
             }},
        };
        // ctx is changed in place, so every field a lambda sets is reset before each view and one
        // view's settings cannot leak into the next.
        for (const View& v : views) {
            for (const QDate& day : {kD, QDate(2009, 1, 2), QDate(2009, 2, 15)}) {
                Records& r = b.ctx;
                r.board.Use_Date = true;
                r.board.Time_banding = false;
                r.board.FirstDayOfWeek = 2;
                r.options.IgnorePanelOne = false;
                r.view.Period.clear();
                r.view.DateOperator = QStringLiteral(" = ");
                r.view.SelectedDate = day;
                v.set(r);
                const DayRange days = BoardDays(r);
                for (const CardRow& row : b.rows()) {
                    // A missing end of the day range means no bound on that side. The max covers a
                    // card whose end lies before its start.
                    const QDate last = std::max(row.zelStart, row.zelEnd);
                    const bool within = (!days.first || last >= *days.first) &&
                                        (!days.last || row.zelStart <= *days.last);
                    QVERIFY2(within, qPrintable(QStringLiteral("%1 on %2: card %3")
                                                    .arg(v.name, day.toString(Qt::ISODate))
                                                    .arg(row.ref)));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestBoardQuery)
#include "tst_boardquery.moc"
