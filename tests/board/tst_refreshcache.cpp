#include "FakeSurface.h"
#include "ProjectFixture.h"
#include "board/PlacementWarnings.h"
#include "board/RefreshBoard.h"
#include "board/RefreshCache.h"
#include "db/SqlText.h"
#include "db/Transaction.h"
#include "store/ChangeJournal.h"
#include "store/OpenCardMarks.h"

#include <QLocale>
#include <QTest>
#include <functional>

using namespace zel;

namespace {

const QDate kD(2008, 12, 31);

// A card on `panel` on `start` for an hour from `at`, in the project `f` has open.
void addCard(ProjectFixture& f, int panel, QTime at = QTime(9, 0), const QDate& start = kD) {
    f.insertCard({{"Owning_Panel", panel},
                  {"Removed", false},
                  {"Completed", false},
                  {"Colour", 255},
                  {"Zel_Start", start},
                  {"Zel_End", start},
                  {"Start_Time", at},
                  {"End_Time", at.addSecs(3600)}});
}

// A dated board of 8 panels on kD, signed on as a read-only "bob", with the engine's
// statements counted as they start.
struct Board : ProjectFixture {
    FakeSurface surface;
    int boardQueries = 0;

    Board() : ProjectFixture(ProjectOptions().at(QDateTime(kD, QTime(7, 0))).readOnly()) {
        ctx.board.Use_Date = true;
        ctx.board.MaxPanels = 50;
        ctx.board.PanelCount = 8;
        ctx.board.SlotSpacing = 350;
        ctx.board.DisplayFields = {QStringLiteral("Zel3")};
        countQueries();
    }

    // Counts the board statements the shared connection runs (only they list Zel_memo).
    void countQueries() {
        db().watchStatements([this](const QByteArray& sql) {
            if (sql.contains("Zel_memo")) ++boardQueries;
        });
    }
    void add(int panel, QTime at = QTime(9, 0), const QDate& start = kD) {
        addCard(*this, panel, at, start);
    }
    // Time bands from 08:00 to 17:00 in 30-minute bands, `units` slots to a band.
    void timeBanded(int units = 2) {
        ctx.board.Time_banding = true;
        ctx.board.Start_Time = QTime(8, 0);
        ctx.board.End_Time = QTime(17, 0);
        ctx.board.Time_banding_int = QTime(0, 30);
        ctx.board.Time_banding_units = units;
        ctx.board.BandCount = 19;
    }

    void refresh() { RefreshBoard(ctx, surface); }
};

// Runs `sql` on a connection of another user's copy of the program.
void byAnotherUser(Board& b, const QString& sql) {
    Connection other;
    other.open(b.path);
    other.execute(sql);
}

} // namespace

class TestRefreshCache : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // A tick that finds nothing changed runs no query and redraws nothing, yet the tooltip,
    // the card references and the reminder come as a rebuild would give them.
    void unchangedTickKeepsWhatTheUserSees() {
        Board b;
        b.add(2, QTime(9, 0));
        b.add(3, QTime(11, 0));
        b.ctx.options.RemindMe = true;
        b.ctx.options.RefreshIntervalMs = 300000;
        b.refresh();
        QCOMPARE(b.boardQueries, 1);
        QCOMPARE(b.surface.shown.size(), size_t(1));
        const std::vector<int> refs = b.ctx.view.CardRefs;
        QCOMPARE(refs[201], 1);

        b.clock.set(QDateTime(kD, QTime(7, 30)));
        b.ctx.options.RefreshIntervalMs = 60000;
        b.refresh();
        QCOMPARE(b.boardQueries, 1);
        QCOMPARE(b.surface.shown.size(), size_t(1));
        QCOMPARE(b.ctx.view.CardRefs, refs);
        QCOMPARE(b.ctx.texts.RefreshTip,
                 QStringLiteral("2 ZelCards Displayed, Refresh every 60 seconds"));
        QVERIFY(b.prompter.calls.isEmpty());

        // The 09:00 card falls due: its mark is drawn and the reminder given, still no query.
        b.clock.set(QDateTime(kD, QTime(8, 59, 30)));
        b.refresh();
        QCOMPARE(b.boardQueries, 1);
        QCOMPARE(b.surface.shown.size(), size_t(2));
        QVERIFY(b.surface.shown.back().cards[0].reminder);
        QVERIFY(!b.surface.shown.back().cards[1].reminder);
        QCOMPARE(b.prompter.calls.size(), 2);
        QCOMPARE(b.prompter.calls[0].kind, QStringLiteral("beep"));
        QCOMPARE(b.prompter.calls[1].title, QStringLiteral("8:59 : bob you have a reminder"));

        // Two minutes after the start it is no longer due: the mark goes, no reminder.
        b.clock.set(QDateTime(kD, QTime(9, 2)));
        b.refresh();
        QCOMPARE(b.boardQueries, 1);
        QCOMPARE(b.surface.shown.size(), size_t(3));
        QVERIFY(!b.surface.shown.back().cards[0].reminder);
        QCOMPARE(b.prompter.calls.size(), 2);
    }

    void reminderWindow_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<bool>("due");
        // A card at 10:00 with a 60-second refresh.
        QTest::newRow("one interval before") << QTime(9, 59, 0) << false << 0 << false;
        QTest::newRow("within the interval") << QTime(9, 59, 1) << false << 0 << true;
        QTest::newRow("at the start") << QTime(10, 0) << false << 0 << true;
        QTest::newRow("just under 2 minutes after") << QTime(10, 1, 59) << false << 0 << true;
        QTest::newRow("2 minutes after") << QTime(10, 2) << false << 0 << false;
        QTest::newRow("completed") << QTime(10, 0) << true << 0 << false;
        QTest::newRow("another day") << QTime(10, 0) << false << 1 << false;
    }
    void reminderWindow() {
        QFETCH(QTime, now);
        QFETCH(bool, completed);
        QFETCH(int, dayOffset);
        QFETCH(bool, due);
        const ReminderRule rule{true, 60000, QDateTime(kD, now)};
        CardRow row;
        row.startTime = QTime(10, 0);
        row.completed = completed;
        row.zelStart = kD.addDays(dayOffset);
        QCOMPARE(ReminderDue(rule, ReminderFactsOf(row)), due);
        CardRow later = row;
        later.startTime = QTime(15, 0);
        later.completed = false;
        QVERIFY(!ReminderDue(rule, ReminderFactsOf(later)));
    }

    void reminderNeedsDatesAndTheOption() {
        for (auto [useDate, remind] : {std::pair{false, true}, std::pair{true, false}}) {
            Board b;
            b.add(2, QTime(10, 0));
            b.ctx.board.Use_Date = useDate;
            b.ctx.options.RemindMe = remind;
            b.clock.set(QDateTime(kD, QTime(10, 0, 30)));
            b.refresh();
            QCOMPARE(b.surface.refs(), QList<int>{1});
            QVERIFY(!b.surface.shown.back().cards[0].reminder);
            QVERIFY(!b.ctx.view.ReminderDue);
            QVERIFY(b.prompter.calls.isEmpty());
        }
    }

    // Messages of the board itself and of the placement come at every refresh the user asks
    // for, unchanged or not.
    void unchangedRefreshRepeatsWarnings() {
        Board empty;
        empty.ctx.board.Warn_NoCards = true;
        empty.refresh();
        empty.refresh();
        QCOMPARE(empty.boardQueries, 1);
        QCOMPARE(empty.prompter.messages(),
                 QStringList(2, QStringLiteral("There are No ZelCards for this date")));

        Board banded;
        banded.timeBanded();
        banded.add(2, QTime(7, 30));
        banded.add(9); // beyond the last panel
        banded.refresh();
        const QStringList once = banded.prompter.messages();
        QCOMPARE(once.size(), 2); // the warnings together, then the slots check
        QVERIFY(once[0].startsWith(QStringLiteral("You have an appointment at ")));
        QVERIFY(once[0].endsWith(
            QStringLiteral("\n\nYou need to increase the number of slots or panels")));
        banded.refresh();
        QCOMPARE(banded.boardQueries, 1);
        // The slots check runs once per board; everything else comes again.
        QCOMPARE(banded.prompter.messages(), once + once.mid(0, 1));
        // A tick on the unchanged board says none of it again.
        banded.ctx.view.RefreshByTimer = true;
        banded.refresh();
        QCOMPARE(banded.prompter.messages().size(), 3);
    }

    // A refresh gives its placement's warnings in one message once the cards are shown; a tick
    // of the timer gives them only when they have changed.
    void placementWarningsComeTogether() {
        Board b;
        b.timeBanded(1);
        for (int i = 0; i < 3; ++i)
            b.add(2, QTime(8, 0)); // one slot a band: the second and third have no room
        b.add(3, QTime(7, 30));
        const QString full = QStringLiteral("You need to increase your slot spacing - see "
                                            "settings\nyou already have 1 appointment covering ");
        const QString early = QStringLiteral("You have an appointment at %1 that's earlier than "
                                             "your start time");
        const QString both =
            full + QStringLiteral("08:00\n(2 times)\n\n") + early.arg(QStringLiteral("07:30"));
        b.refresh();
        QCOMPARE(b.prompter.messages(), QStringList{both});
        QCOMPARE(b.prompter.calls[0].title, QString());
        QCOMPARE(b.prompter.calls[0].icon, int(Prompter::Information));
        QCOMPARE(b.surface.shown.size(), size_t(1)); // the cards came first
        b.refresh();
        QCOMPARE(b.prompter.messages(), QStringList(2, both));

        b.ctx.view.RefreshByTimer = true;
        b.refresh();
        QCOMPARE(b.prompter.calls.size(), 2);
        b.add(4, QTime(7, 45));
        b.refresh();
        QCOMPARE(b.boardQueries, 2);
        const QString more = both + QStringLiteral("\n\n") + early.arg(QStringLiteral("07:45"));
        QCOMPARE(b.prompter.messages(), (QStringList{both, both, more}));
        b.refresh();
        QCOMPARE(b.prompter.calls.size(), 3);
    }

    void warningsMessageTitleAndIcon() {
        const PromptCall conflict{QStringLiteral("conflict"), QStringLiteral("Time conflicts"),
                                  Prompter::Warning};
        const PromptCall early{QStringLiteral("early"), {}, Prompter::Information};
        const PromptCall lone = PlacementWarningsMessage({conflict});
        QCOMPARE(lone.text, QStringLiteral("conflict"));
        QCOMPARE(lone.title, QStringLiteral("Time conflicts"));

        const PromptCall shared = PlacementWarningsMessage({conflict, conflict});
        QCOMPARE(shared.text, QStringLiteral("conflict\n(2 times)"));
        QCOMPARE(shared.title, QStringLiteral("Time conflicts"));
        QCOMPARE(shared.icon, Prompter::Warning);

        const PromptCall mixed = PlacementWarningsMessage({early, conflict, early});
        QCOMPARE(mixed.text, QStringLiteral("early\n(2 times)\n\nconflict"));
        QCOMPARE(mixed.title, QString());
        QCOMPARE(mixed.icon, Prompter::Warning);

        QVERIFY(PlacementWarningsMessage({}).text.isEmpty());
    }

    // Anything that may change the cards rebuilds them at the next tick.
    void changesRebuild() {
        const std::vector<std::pair<const char*, std::function<void(Board&)>>> changes = {
            {"another connection adds a card",
             [](Board& b) {
                 ProjectFixture other(ProjectOptions().sharing(b.path));
                 addCard(other, 4, QTime(10, 0));
             }},
            {"this connection changes a card",
             [](Board& b) {
                 b.db().execute(QStringLiteral("UPDATE tblZelCards SET Zel3 = 'North' WHERE "
                                               "Zel_Ref = 1"));
             }},
            {"the connection is opened again",
             [](Board& b) {
                 b.ctx.connection.replace();
                 b.db();
                 b.countQueries();
             }},
            {"another date", [](Board& b) { b.ctx.view.SelectedDate = kD.addDays(1); }},
            {"an option that draws cards", [](Board& b) { b.ctx.options.CountCards = true; }},
            {"an option that moves cards", [](Board& b) { b.ctx.options.BlockTime = true; }},
            {"the completed colour", [](Board& b) { b.ctx.board.CardCompColour = "65280"; }},
            {"the sticky setting", [](Board& b) { b.ctx.board.UseSticky = true; }},
            {"the hover fields",
             [](Board& b) { b.ctx.options.HoverFieldList = {QStringLiteral("Zel3")}; }},
            {"the locale of dates and times",
             [](Board&) { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }},
            {"a card window hides its card", [](Board& b) { b.ctx.card.HiddenIndex = 201; }},
            {"a new layout", [](Board& b) { b.surface.board = BoardLayout(b.surface.board); }},
            {"forgotten", [](Board& b) { ForgetLastRefresh(b.surface); }},
        };
        for (const auto& [name, change] : changes) {
            Board b;
            b.add(2);
            b.refresh();
            b.refresh();
            QCOMPARE(b.boardQueries, 1);
            change(b);
            b.refresh();
            QVERIFY2(b.boardQueries == 1 + 1 && b.surface.shown.size() == 2, name);
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        }
    }
    // With the change journal, a tick reads the cards again only after a write that may
    // have changed them; without it, after any write.
    void writesThatRebuildATick() {
        const QString other = dateLiteral(kD.addDays(3));
        const QString today = dateLiteral(kD);
        struct Case {
            const char* name;
            QString sql;
            bool rebuilds;
        };
        const std::vector<Case> cases = {
            {"a card opened elsewhere",
             "INSERT INTO tblUsers (userId, userdate, zelrefopen) VALUES ('ann', " + today + ", 1)",
             false},
            {"a card added on another day",
             "INSERT INTO tblZelCards (Owning_Panel, Zel_Start, Zel_End, Removed) VALUES (3, " +
                 other + ", " + other + ", False)",
             false},
            {"a card of another day changed",
             "UPDATE tblZelCards SET Zel3 = 'North' WHERE Zel_Ref = 2", false},
            {"another user's options",
             "UPDATE tblOrg SET Organisation = ' <= ' WHERE "
             "System_name = 'zzzzzzann'",
             false},
            {"a card added on the day",
             "INSERT INTO tblZelCards (Owning_Panel, Zel_Start, Zel_End, Removed) VALUES (3, " +
                 today + ", " + today + ", False)",
             true},
            {"a card of the day changed", "UPDATE tblZelCards SET Zel3 = 'North' WHERE Zel_Ref = 1",
             true},
            {"a card of the day deleted", "DELETE FROM tblZelCards WHERE Zel_Ref = 1", true},
            {"a card moved into the day",
             "UPDATE tblZelCards SET Zel_Start = " + today + ", Zel_End = " + today +
                 " WHERE Zel_Ref = 2",
             true},
            {"a card moved out of the day",
             "UPDATE tblZelCards SET Zel_Start = " + other + ", Zel_End = " + other +
                 " WHERE Zel_Ref = 1",
             true},
            {"a panel renamed", "UPDATE tblPanel SET Display_name = 'North' WHERE Panel = 2", true},
            {"the project's settings",
             "UPDATE tblOrg SET Slots_Num = 40 WHERE System_name = 'ZelCard System'", true},
        };
        for (bool journaled : {true, false}) {
            for (const Case& c : cases) {
                Board b;
                b.add(2);
                b.add(4, QTime(9, 0), kD.addDays(1));
                b.db().execute(QStringLiteral("INSERT INTO tblOrg (System_name) VALUES "
                                              "('zzzzzzann')"));
                if (journaled) ChangeJournal(b.db()).install();
                b.refresh();
                byAnotherUser(b, c.sql);
                b.refresh();
                const bool rebuilt = b.boardQueries == 2;
                QVERIFY2(rebuilt == (c.rebuilds || !journaled),
                         qPrintable(QStringLiteral("%1, journal %2").arg(c.name).arg(journaled)));
                // A tick after an untouched write costs no more than one after none at all.
                b.refresh();
                QCOMPARE(b.boardQueries, rebuilt ? 2 : 1);
            }
        }
    }

    // What the journal cannot vouch for reads the cards again: writes to a table made after
    // the journal, or more writes than it keeps.
    void journalThatCannotTellRebuilds() {
        const QString opened = QStringLiteral("INSERT INTO tblUsers (userId) VALUES ('ann')");
        Board late;
        late.add(2);
        ChangeJournal(late.db()).install();
        byAnotherUser(late, QStringLiteral("CREATE TABLE tblExtra (Name TEXT(50))"));
        late.refresh();
        byAnotherUser(late, opened);
        late.refresh();
        QCOMPARE(late.boardQueries, 2);

        Board busy;
        busy.add(2);
        ChangeJournal(busy.db()).install();
        busy.refresh();
        {
            Connection other;
            other.open(busy.path);
            Transaction t(other);
            for (int i = 0; i <= ChangeJournal::kKept; ++i)
                other.execute(opened);
            t.commit();
        }
        busy.refresh();
        QCOMPARE(busy.boardQueries, 2);
    }

    // This copy's own writes go through the same journal.
    void ownUnrelatedWriteKeepsTheCards() {
        Board b;
        b.add(2);
        ChangeJournal(b.db()).install();
        b.refresh();
        OpenCardMarks(b.db(), QStringLiteral("bob")).claim(1, kD);
        b.refresh();
        QCOMPARE(b.boardQueries, 1);
        b.db().execute(QStringLiteral("UPDATE tblZelCards SET Colour = 65280 WHERE Zel_Ref = 1"));
        b.refresh();
        QCOMPARE(b.boardQueries, 2);
        QCOMPARE(b.surface.shown.back().cards[0].colour, 65280L);
    }
};

QTEST_GUILESS_MAIN(TestRefreshCache)
#include "tst_refreshcache.moc"
