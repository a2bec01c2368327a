/*
 * Drives the card save conversation against the fixture's project database. Each case builds a
 * Board, prepares a CardForm (either for a new card or by opening a stored row) and hands it to
 * save(). save() runs SaveCard step by step: it replays each step's window actions into
 * FakeWindows and answers each prompt from the fixture's prompter. A case can then check the
 * outcome, the prompts in order, the window calls in order and the columns written. Every Board is
 * fresh, its clock is fixed at 08:00 on kToday, and initTestCase makes dates in messages read day
 * first.
 */
#include "OpenedCard.h"
#include "ProjectFixture.h"
#include "card/CardSave.h"
#include "db/Recordset.h"
#include "db/Transaction.h"

#include <QLocale>
#include <QTest>

using namespace zel;

namespace {

// Every Board starts on this date. The past-job check and the Card_Date and Created_date columns
// are measured against it, so yesterday is 9 June 2009.
const QDate kToday(2009, 6, 10); // a Wednesday
// Friday of the same week as kToday. With Monday as the first day, a week board deduces panel 5
// for it, or panel 6 when panel 1 is ignored.
const QDate kFriday(2009, 6, 12);
// Exact message the save shows when it cannot lock the record in time; lockedRecord compares it
// word for word.
const QString kNoLock = QStringLiteral("Cant lock the record, wait a second then try again");
// Message shown when the stored row no longer matches what the card windows read at open. Every
// rowChangedByAnotherUser case ends with it as the last prompt.
const QString kChanged =
    QStringLiteral("This ZelCard has been changed by another user since you "
                   "opened it\nClose it and open it again to see their changes");

// Records what the save asks of the card windows.
class FakeWindows {
public:
    // One string per action, in the order the save sends them, so a case can compare the whole
    // sequence or count one kind.
    QStringList calls;
    // Turns one action into a log entry. ShowStartDate and ShowPanelText also log the form's value
    // at that moment, so a case sees which date or panel the save pushed back into the windows.
    void act(CardWindowsAction action, const CardForm& form) {
        switch (action) {
        case CardWindowsAction::Hide:
            calls << "hide";
            break;
        case CardWindowsAction::Show:
            calls << "show";
            break;
        case CardWindowsAction::FocusStartTime:
            calls << "focusStartTime";
            break;
        case CardWindowsAction::FocusClose:
            calls << "focusClose";
            break;
        case CardWindowsAction::ShowStartDate:
            // The date is logged in ISO form so deducedPanel can match it exactly, for example
            // startDate 2009-12-28.
            calls << "startDate " + form.startDate.toString(Qt::ISODate);
            break;
        case CardWindowsAction::ShowPanelText:
            calls << "panel " + form.panelText;
            break;
        case CardWindowsAction::Close:
            calls << "close";
            break;
        }
    }
};

// Column values for one stored card. The defaults match newCard's defaults, so an unnamed row is a
// 09:00 to 10:00 booking on panel 3 today, the same slot a default new card asks for.
struct CardRow {
    int panel = 3;
    QDate start = kToday;
    QTime startTime = QTime(9, 0);
    QTime endTime = QTime(10, 0);
    // Stored in the Removed column; the bookingCounts rows show that a removed row is never
    // counted as a booking.
    bool removed = false;
};

// A new project signed on as "bob", a read-only user, Monday weeks, 20 panels.
struct Board : ProjectFixture {
    // Receives the window actions of every step that save() runs on this Board.
    FakeWindows windows;

    // The clock is 08:00 on kToday, so today in every message and date column is 10 June 2009, and
    // yesterday is before it.
    Board() : ProjectFixture(ProjectOptions().at(QDateTime(kToday, QTime(8, 0))).readOnly()) {
        // 20 panels is the upper bound that panelOutOfRangeWrittenAsOne passes with 21;
        // deducedPanel changes it per row to pick months or weeks on a year board.
        ctx.board.MaxPanels = 20;
        // Per the fixture comment this makes weeks start on Monday; the week rows of deducedPanel
        // count days from it.
        ctx.board.FirstDayOfWeek = 2;
        // Gives bob a tblUsers row with no card open. open() writes a reference into it, and
        // existingCardColumns shows that a finished save puts it back to 0.
        db().execute(QStringLiteral("INSERT INTO tblUsers (userId, zelrefopen) VALUES ('bob', 0)"));
    }

    // Stores one card and returns its reference. In a fresh Board the first row stored gets
    // reference 1, which is why later checks read column(1, ...). Zel3 is seeded with Smith so a
    // refused save can be seen to have left it.
    int add(const CardRow& c) {
        return insertCard({{"Owning_Panel", c.panel},
                           {"Removed", c.removed},
                           {"Completed", false},
                           {"Colour", 255},
                           {"Y_Coord", 1300},
                           {"Zel_Start", c.start},
                           {"Zel_End", c.start},
                           {"Start_Time", c.startTime},
                           {"End_Time", c.endTime},
                           {"Zel3", "Smith"}});
    }
    // Reads one field from the first row of any query, or returns a null QVariant when the query
    // finds no row.
    QVariant value(const QString& sql, const char* field) {
        Recordset rs(db(), sql);
        return rs.eof() ? QVariant() : rs.value(QString::fromLatin1(field));
    }
    QVariant column(int ref, const char* field) {
        return cardField(ref, QString::fromLatin1(field));
    }
    // Counts every card row, removed or not, so a stopped save can be shown to have inserted
    // nothing.
    int cardCount() { return scalar(QStringLiteral("SELECT count(*) FROM tblZelCards")).toInt(); }

    // Builds the form that a new card's windows would hold. It also records the pressed panel in
    // the context, as a press on the board would, because the save deduces panels from
    // ClickedPanel.
    CardForm newCard(const CardRow& c) {
        CardForm f;
        f.panelText = QString::number(c.panel);
        f.startDate = f.endDate = c.start;
        f.startTime = c.startTime;
        f.endTime = c.endTime;
        f.colour = 255;
        ctx.card.ClickedPanel = c.panel;
        return f;
    }
    // What the card windows hold after opening the card from its button on the board.
    CardForm open(int ref) {
        // Reads the stored row into a form the way the card windows would show it.
        CardForm f = OpenedCardForm(db(), ref);
        ctx.card.CardRef = ref;
        // The board button index is the panel times 100 plus 1, for example 301 for panel 3.
        // deducedPanel overwrites it to model a 100th card or a card opened from Find.
        ctx.card.BoardIndex = f.panelText.toInt() * 100 + 1;
        // Marks the card as open by bob, as opening it would; existingCardColumns shows the save
        // clears this mark when it closes the card.
        db().execute(
            QStringLiteral("UPDATE tblUsers SET zelrefopen = %1 WHERE userId = 'bob'").arg(ref));
        return f;
    }
    // Runs SaveCard to its end. Each step's window actions go to FakeWindows first, and then its
    // prompt, if it has one, is answered by the prompter. A step without a prompt gets Ok so the
    // conversation goes on. The form is taken by reference, so the log records the values the save
    // has written back into it.
    SaveOutcome save(CardForm& f) {
        return RunConversation(SaveCard(ctx, f), [&](const CardSaveStep& step) {
            for (const CardWindowsAction action : step.windows)
                windows.act(action, f);
            // The prompter's queued answer, or Yes by default as bookingCounts relies on, is what
            // the save sees as the user's reply.
            return step.prompt ? prompter.show(*step.prompt) : int(Prompter::Ok);
        });
    }
};

} // namespace

class TestCardSave : public QObject {
    Q_OBJECT

private slots:
    // UK English makes dates in messages read day first, as in 09/06/2009.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // Columns: whether the card is already stored, the Allow_Retro board option, and whether the
    // save should go through.
    void pastJobs_data() {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("allowRetro");
        QTest::addColumn<bool>("saved");
        // Only a new card dated before today is stopped when past jobs are not allowed. Moving a
        // stored card into the past is accepted even then.
        QTest::newRow("new card dated yesterday") << false << false << false;
        QTest::newRow("existing card moved to yesterday") << true << false << true;
        QTest::newRow("past jobs allowed") << false << true << true;
    }
    void pastJobs() {
        QFETCH(bool, existing);
        QFETCH(bool, allowRetro);
        QFETCH(bool, saved);
        Board b;
        b.ctx.board.Allow_Retro = allowRetro;
        const QDate yesterday = kToday.addDays(-1);
        // An empty CardRow gives the default booking, either stored and opened, or as a new card
        // form.
        CardForm f = existing ? b.open(b.add({})) : b.newCard({});
        f.startDate = f.endDate = yesterday;
        // Counted after the optional insert, so a stopped save must leave this total unchanged.
        const int before = b.cardCount();

        QCOMPARE(b.save(f), saved ? SaveOutcome::Saved : SaveOutcome::Stopped);
        if (saved) {
            // Reference 1 is the only card here: either the opened one or the one the save
            // inserted.
            QCOMPARE(b.column(1, "Zel_Start").toDate(), yesterday);
            return;
        }
        // The message names the entered date and today, both in day-first form from the UK locale.
        QCOMPARE(
            b.prompter.messages(),
            QStringList{"You are trying to add a job prior to todays date\nYou have set your "
                        "options not to allow this, entry for 09/06/2009 today is 10/06/2009"});
        QCOMPARE(b.prompter.titles(), QStringList{"OOOOOpppps"});
        // After the refusal the windows are only shown again; nothing hides, focuses or closes
        // them.
        QCOMPARE(b.windows.calls, QStringList{"show"});
        QCOMPARE(b.cardCount(), before);
    }

    // Each row names a way the save is refused, the message and title expected, and the window
    // calls that come with the refusal.
    void refusals_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("windowCalls");
        const QString mismatch = "An exceptional error has occurred please advise Ondrix suppliers "
                                 "of ZelCards\nof the circumstances immediately before this error. "
                                 "The card will not be saved!";
        // Re-analyse mode also moves the focus to the close button. The other two refusals leave
        // the windows alone, and the held-card message has an empty title.
        QTest::newRow("re-analyse mode")
            << "reanalyse"
            << "It is inadvisable to Create or Edit ZelCards in Re Analyse mode"
            << "Sorry No Update during Flip mode" << QStringList{"focusClose"};
        QTest::newRow("held by another user")
            << "held"
            << "ann has this ZelCard open, try again later or ask the other user to exit"
            << "" << QStringList{};
        QTest::newRow("key changed under the window")
            << "key" << mismatch << "Mismatch on key" << QStringList{};
    }
    void refusals() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QStringList, windowCalls);
        Board b;
        const int ref = b.add({});
        CardForm f = b.open(ref);
        // The edit gives a refused save something to write, so column Zel3 can show that it was
        // not written.
        f.fields[0] = QStringLiteral("Jones");
        if (kind == "reanalyse") b.ctx.session.ReanalyseMode = true;
        // A second user row whose zelrefopen holds the same reference makes the card count as held
        // by ann.
        if (kind == "held")
            b.db().execute(
                QStringLiteral("INSERT INTO tblUsers (userId, zelrefopen) VALUES ('ann', %1)")
                    .arg(ref));
        // The form's reference text no longer names the card being saved, so the key check fails.
        if (kind == "key") f.zelRefText = QString::number(ref + 1);

        QCOMPARE(b.save(f), SaveOutcome::Stopped);
        QCOMPARE(b.prompter.messages(), QStringList{text});
        QCOMPARE(b.prompter.titles(), QStringList{title});
        QCOMPARE(b.windows.calls, windowCalls);
        // Zel3 still holds the seeded Smith, so nothing from the form reached the row.
        QCOMPARE(b.column(ref, "Zel3").toString(), QStringLiteral("Smith"));
        // No board refresh is requested when the save is refused.
        QCOMPARE(b.requested("refresh"), 0);
    }

    // Another booking on panel 3 today, 09:00 to 10:00 unless the row says otherwise.
    void bookingCounts_data() {
        // questions lists the titles the save asks in order; the prompter answers each one with
        // Yes, so every row still saves.
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("daysVertically");
        QTest::addColumn<int>("units");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<int>("otherPanel");
        QTest::addColumn<bool>("otherRemoved");
        QTest::addColumn<QStringList>("questions");
        const QString earlier = "Earlier Bookings with later finishes";
        const QString later = "Later Bookings where start is before this end time";
        const QTime t0800(8, 0), t0830(8, 30), t0900(9, 0), t0930(9, 30), t1000(10, 0);
        // clang-format off
        QTest::newRow("new card, same start") << false << false << 1 << t0900 << t0930 << 3 << false << QStringList{earlier};
        QTest::newRow("existing card, same start") << true << false << 1 << t0900 << t0930 << 3 << false << QStringList{};
        // A booking that ends at 10:00 does not cover a card starting at 10:00; one that ends
        // after the start does.
        QTest::newRow("starts inside a booking") << false << false << 1 << t0930 << QTime(10, 30) << 3 << false << QStringList{earlier};
        QTest::newRow("starts when a booking ends") << false << false << 1 << t1000 << QTime(11, 0) << 3 << false << QStringList{};
        // The end works the same way: a booking starting at 09:00 counts against an end of 09:30
        // but not against an end of 09:00.
        QTest::newRow("a booking starts before the end") << false << false << 1 << t0830 << t0930 << 3 << false << QStringList{later};
        QTest::newRow("a booking starts at the end") << false << false << 1 << t0800 << t0900 << 3 << false << QStringList{};
        QTest::newRow("existing card, later booking") << true << false << 1 << t0830 << t0930 << 3 << false << QStringList{later};
        // A removed booking is skipped by both the earlier and the later check.
        QTest::newRow("removed booking") << false << false << 1 << t0900 << t0930 << 3 << true << QStringList{};
        QTest::newRow("removed later booking") << false << false << 1 << t0830 << t0930 << 3 << true << QStringList{};
        // A booking on another panel is never counted.
        QTest::newRow("other panel") << false << false << 1 << t0900 << t0930 << 4 << false << QStringList{};
        // With Time_banding_units at 2, a single overlapping booking leaves room, so nothing is
        // asked.
        QTest::newRow("band holds two") << false << false << 2 << t0900 << t0930 << 3 << false << QStringList{};
        // With days shown vertically, time banding is off, yet the earlier-booking check still
        // applies, here with five units per band.
        QTest::newRow("days vertically, ends after start") << false << true << 5 << t0930 << QTime(10, 30) << 3 << false << QStringList{earlier};
        QTest::newRow("days vertically, ended at start") << false << true << 5 << t1000 << QTime(10, 30) << 3 << false << QStringList{};
        // clang-format on
    }
    void bookingCounts() {
        QFETCH(bool, existing);
        QFETCH(bool, daysVertically);
        QFETCH(int, units);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(int, otherPanel);
        QFETCH(bool, otherRemoved);
        QFETCH(QStringList, questions);
        Board b;
        // Time banding and days vertically are set as opposites in every row.
        b.ctx.board.Time_banding = !daysVertically;
        b.ctx.board.Time_banding_units = units;
        b.ctx.options.ShowDaysVertically = daysVertically;
        // The other booking runs 09:00 to 10:00 today on otherPanel, removed or not as the row
        // says.
        b.add({.panel = otherPanel, .removed = otherRemoved});
        // An existing card is never counted against itself.
        CardForm f = existing ? b.open(b.add({})) : b.newCard({});
        // Only the times change; the date and panel stay as newCard or the stored row gave them.
        f.startTime = start;
        f.endTime = end;

        QCOMPARE(b.save(f), SaveOutcome::Saved); // the prompter answers Yes
        QCOMPARE(b.prompter.titles(), questions);
        // Each question hides the windows first, so the hide count equals the number of questions.
        QCOMPARE(b.windows.calls.count("hide"), questions.size());
        for (const QString& m : b.prompter.messages()) // never counted against itself
            QVERIFY2(m.startsWith("You already have 1 booking "), qPrintable(m));
    }

    // Three bookings on panel 3 face a new card from 09:00 to 10:00: two run 09:00 to 10:00 and
    // one runs 09:30 to 10:00. The first question counts the two that start at 09:00 and finish
    // after it. Yes goes on to the second question, which counts the 09:30 booking starting before
    // the 10:00 end. No stops the save.
    void yesThenNoStopsWithTheWindowsShown() {
        Board b;
        b.ctx.board.Time_banding = true;
        b.add({});
        b.add({});
        b.add({.startTime = QTime(9, 30)});
        CardForm f = b.newCard({});
        // Answers are used in order: Yes to the first question, No to the second.
        b.prompter.answers << Prompter::Yes << Prompter::No;

        QCOMPARE(b.save(f), SaveOutcome::Stopped);
        const QString tail =
            "for panel 3\nClick Yes to add this card anyway, or No to change this card";
        QCOMPARE(
            b.prompter.messages(),
            (QStringList{"You already have 2 bookings covered by this Start Time/End Time " + tail,
                         "You already have 1 booking covered by this End Time " + tail}));
        // Each question hides the windows. No shows them again and puts the focus on the start
        // time so the user can change it.
        QCOMPARE(b.windows.calls, (QStringList{"hide", "hide", "show", "focusStartTime"}));
        // Only the three seeded bookings remain, so the new card was not inserted.
        QCOMPARE(b.cardCount(), 3);
    }

    // Both a panel of 0 and one above MaxPanels (20) are stored as panel 1 without any prompt.
    void panelOutOfRangeWrittenAsOne() {
        // A fresh Board per text keeps the inserted card at reference 1.
        for (const QString& text : {QStringLiteral("0"), QStringLiteral("21")}) {
            Board b;
            CardForm f = b.newCard({});
            f.panelText = text;
            QCOMPARE(b.save(f), SaveOutcome::Saved);
            QCOMPARE(b.column(1, "Owning_Panel").toInt(), 1);
            QCOMPARE(b.prompter.calls.size(), 0);
        }
    }

    // Each row sets the board period, whether panel 1 is ignored, the panel count, how the card
    // was reached and the panel and date it starts with, then gives the panel, start and prompt
    // titles the save should end with.
    void deducedPanel_data() {
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("ignorePanelOne");
        QTest::addColumn<int>("maxPanels");
        QTest::addColumn<QString>("kind"); // new, copy, existing, 100th (its panel's) or find
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("reference"); // the pressed panel, or the panel of the board button
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("expPanel");
        QTest::addColumn<QDate>("expStart");
        QTest::addColumn<QStringList>("titles");
        const QStringList none;
        // Title of the prompt a year-of-weeks board shows when it moves the start date to week
        // 53's Monday.
        const QStringList moved{"Card date changed to 53"};
        // clang-format off
        QTest::newRow("week, Friday") << "w" << false << 20 << "new" << 3 << 3 << kFriday << 5 << kFriday << none;
        QTest::newRow("week, Friday, ignore panel 1") << "w" << true << 20 << "new" << 3 << 3 << kFriday << 6 << kFriday << none;
        // A card opened from panel 1's button keeps panel 1 even when panel 1 is ignored. A card
        // opened from Find, or copied, is deduced like a new card and lands on panel 6.
        QTest::newRow("week, opened from panel 1") << "w" << true << 20 << "existing" << 1 << 1 << kFriday << 1 << kFriday << none;
        // The 100th card's index is 1 × 100 + 100 = 200, yet it still counts as panel 1's and
        // keeps panel 1.
        QTest::newRow("week, 100th card of panel 1") << "w" << true << 20 << "100th" << 1 << 1 << kFriday << 1 << kFriday << none;
        QTest::newRow("week, panel 2 opened from Find") << "w" << true << 20 << "find" << 2 << 0 << kFriday << 6 << kFriday << none;
        QTest::newRow("week, copy from panel 1") << "w" << true << 20 << "copy" << 1 << 0 << kFriday << 6 << kFriday << none;
        // Panel 9 lies past a week's seven days, so the panel is kept whether the card is new or
        // stored.
        QTest::newRow("week, panel 9 kept") << "w" << false << 20 << "existing" << 9 << 9 << kFriday << 9 << kFriday << none;
        QTest::newRow("week, panel 9 kept, ignore panel 1") << "w" << true << 20 << "new" << 9 << 9 << kFriday << 9 << kFriday << none;
        // Month boards give each day its own panel: with 31 panels, 17 June goes to panel 17.
        QTest::newRow("month") << "m" << false << 31 << "new" << 3 << 3 << QDate(2009, 6, 17) << 17 << QDate(2009, 6, 17) << none;
        // With 20 panels a year board works in months, so June is panel 6.
        QTest::newRow("year of months, June") << "y" << false << 20 << "new" << 3 << 3 << kFriday << 6 << kFriday << none;
        // A quarter board deduces nothing and keeps the pressed panel.
        QTest::newRow("quarter deduces nothing") << "q" << false << 20 << "new" << 3 << 3 << kFriday << 3 << kFriday << none;
        // With 54 panels a year board works in ISO weeks: 12 June 2009 is in week 24.
        QTest::newRow("year of weeks, mid year") << "y" << false << 54 << "new" << 3 << 3 << kFriday << 24 << kFriday << none;
        // Saturday 2 January 2010 belongs to week 53 of 2009. The panel becomes 53 and the start
        // moves back to Monday 28 December 2009 with a prompt, while the end date stays as
        // entered.
        QTest::newRow("2 January in last year's week 53") << "y" << false << 54 << "new" << 2 << 2 << QDate(2010, 1, 2) << 53 << QDate(2009, 12, 28) << moved;
        // Tuesday 30 December 2008 is in week 1 of 2009, yet this row expects panel 53 and a start
        // moved back to Monday 29 December 2008, with the same prompt.
        QTest::newRow("30 December in next year's week 1") << "y" << false << 54 << "new" << 2 << 2 << QDate(2008, 12, 30) << 53 << QDate(2008, 12, 29) << moved;
        // Monday 1 January 2007 starts week 1 itself, so nothing moves and nothing is asked.
        QTest::newRow("new year's Monday stays") << "y" << false << 54 << "new" << 2 << 2 << QDate(2007, 1, 1) << 1 << QDate(2007, 1, 1) << none;
        // A toolbar card has no pressed panel (0). With panel 1 ignored it is saved on panel 1,
        // and the save warns with a Potential Panel Zero Card prompt.
        QTest::newRow("toolbar card, ignore panel 1") << "w" << true << 20 << "new" << 3 << 0 << kFriday << 1 << kFriday << QStringList{"Potential Panel Zero Card"};
        // clang-format on
    }
    void deducedPanel() {
        QFETCH(QString, period);
        QFETCH(bool, ignorePanelOne);
        QFETCH(int, maxPanels);
        QFETCH(QString, kind);
        QFETCH(int, panel);
        QFETCH(int, reference);
        QFETCH(QDate, start);
        QFETCH(int, expPanel);
        QFETCH(QDate, expStart);
        QFETCH(QStringList, titles);
        Board b;
        b.ctx.options.DeduceDate = true;
        b.ctx.options.IgnorePanelOne = ignorePanelOne;
        b.ctx.view.Period = period;
        b.ctx.board.MaxPanels = maxPanels;
        CardForm f;
        // Stored cards get a board index from the reference panel: times 100 plus 1, plus 100 for
        // the 100th card, or 0 when opened from Find. For panel 1 that is 101 or 200.
        if (kind == "existing" || kind == "100th" || kind == "find") {
            f = b.open(b.add({.panel = panel, .start = start}));
            b.ctx.card.BoardIndex =
                kind == "find" ? 0 : reference * 100 + (kind == "100th" ? 100 : 1);
        } else {
            f = b.newCard({.panel = panel, .start = start});
            // For a new card the reference is the pressed panel. A copy also carries a nonzero
            // TemplateRef.
            b.ctx.card.ClickedPanel = reference;
            b.ctx.card.TemplateRef = kind == "copy" ? 99 : 0;
        }

        QCOMPARE(b.save(f), SaveOutcome::Saved);
        const int ref = 1;
        QCOMPARE(b.column(ref, "Owning_Panel").toInt(), expPanel);
        QCOMPARE(b.column(ref, "Zel_Start").toDate(), expStart);
        // Zel_End keeps the entered date in every row, even when the start was moved back.
        QCOMPARE(b.column(ref, "Zel_End").toDate(), start);
        QCOMPARE(b.prompter.titles(), titles);
        // The windows are told to show a new start date exactly when the save moved the start.
        QCOMPARE(b.windows.calls.contains("startDate " + expStart.toString(Qt::ISODate)),
                 expStart != start);
        // The panel-zero warning ends by stating that the panel was 0.
        if (!titles.isEmpty() && titles[0] == "Potential Panel Zero Card")
            QVERIFY(b.prompter.messages()[0].endsWith("support@zelcards.example).\npanel was 0"));
    }

    // Each row sets how the card was reached, the zoom, the pressed height, the banding and the
    // height read at open, then gives the Y_Coord the save should store.
    void heights_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("clickedY");
        QTest::addColumn<bool>("banded");
        QTest::addColumn<QString>("yAtOpen");
        QTest::addColumn<int>("expY");
        // clang-format off
        QTest::newRow("press at 1400, 50%") << "new" << 0.5 << 1400.0 << false << "" << 2200;
        QTest::newRow("press at 1400, 100%") << "new" << 1.0 << 1400.0 << false << "" << 1400;
        // A press at 700, or a toolbar card with ClickedY 0, is stored at 950 whatever the zoom.
        QTest::newRow("press above the first slot") << "new" << 1.0 << 700.0 << false << "" << 950;
        QTest::newRow("toolbar, 100%") << "new" << 1.0 << 0.0 << false << "" << 950;
        QTest::newRow("toolbar, 50%") << "new" << 0.5 << 0.0 << false << "" << 950;
        // An existing card keeps the Y_Coord it was opened with and ignores the press.
        QTest::newRow("existing keeps its height") << "existing" << 0.5 << 1400.0 << false << "3000" << 3000;
        // A copy keeps its template's nonzero height. With height 0 it gets 1300 on the banded
        // board and 950 otherwise.
        QTest::newRow("copy keeps the template's height") << "copy" << 1.0 << 0.0 << false << "2000" << 2000;
        QTest::newRow("copy without height, banded") << "copy" << 1.0 << 0.0 << true << "0" << 1300;
        QTest::newRow("copy without height") << "copy" << 1.0 << 0.0 << false << "0" << 950;
        // clang-format on
    }
    void heights() {
        QFETCH(QString, kind);
        QFETCH(double, zoom);
        QFETCH(double, clickedY);
        QFETCH(bool, banded);
        QFETCH(QString, yAtOpen);
        QFETCH(int, expY);
        Board b;
        b.ctx.options.Zoom = zoom;
        b.ctx.board.Time_banding = banded; // 30-minute bands of one card from 09:00
        CardForm f;
        if (kind == "existing") {
            const int ref = b.add({});
            // There is only one row, so this sets the card's height before it is opened.
            b.db().execute("UPDATE tblZelCards SET Y_Coord = " + yAtOpen);
            f = b.open(ref);
        } else {
            // A new card from 10:00 to 10:30, the times the banded row is stored against.
            f = b.newCard({.startTime = QTime(10, 0), .endTime = QTime(10, 30)});
            // For a copy this carries the template's height as text; for a plain new card it is
            // empty.
            f.yCoordAtOpen = yAtOpen;
            b.ctx.card.TemplateRef = kind == "copy" ? 99 : 0;
        }
        // The save clears ClickedY to 0 after using it, as the last check shows.
        b.ctx.card.ClickedY = clickedY;

        QCOMPARE(b.save(f), SaveOutcome::Saved);
        QCOMPARE(b.column(1, "Y_Coord").toInt(), expY);
        // X_Coord is written as 0 in every row.
        QCOMPARE(b.column(1, "X_Coord").toInt(), 0);
        QCOMPARE(b.ctx.card.ClickedY, 0.0);
    }

    // Checks which columns a save of an existing card keeps, clears or overwrites, and what it
    // resets afterwards.
    void existingCardColumns() {
        Board b;
        const int ref = b.add({});
        // Seeds columns the save must keep, clear or overwrite. The date literals are read month
        // first, so Completed_Date is 2 January 2009.
        b.db().execute(
            "UPDATE tblZelCards SET Zel4 = 'Boiler', Zel_memo = 'note', Completed = True, "
            "Completed_Date = #01/02/2009#, Created_date = #01/01/2009#, "
            "Card_Date = #01/01/2009#, X_Coord = 5, User_Id = 'ann'");
        CardForm f = b.open(ref);
        // A clicked panel is set so the save can be seen to reset it to 0.
        b.ctx.card.ClickedPanel = 4;
        // fields[i] maps to column Zel(i+3), so fields[1] is Zel4 and fields[17] is Zel20.
        f.fields[1].clear();
        // Emptied text is stored as null, not as an empty string, as the Zel4 and Zel_memo checks
        // show.
        f.memo.clear();
        f.fields[17] = QStringLiteral("last");
        // Removing the card makes the save fill the removal date, user and reason.
        f.removed = true;

        QCOMPARE(b.save(f), SaveOutcome::Saved);
        QCOMPARE(b.column(ref, "Zel4"), QVariant());
        QCOMPARE(b.column(ref, "Zel_memo"), QVariant());
        QCOMPARE(b.column(ref, "Zel3").toString(), QStringLiteral("Smith"));
        QCOMPARE(b.column(ref, "Zel20").toString(), QStringLiteral("last"));
        QCOMPARE(b.column(ref, "Completed_Date").toDate(), QDate(2009, 1, 2)); // already complete
        QCOMPARE(b.column(ref, "Created_date").toDate(), QDate(2009, 1, 1));
        // Card_Date is rewritten to today on this save, unlike Created_date.
        QCOMPARE(b.column(ref, "Card_Date").toDate(), kToday);
        QCOMPARE(b.column(ref, "X_Coord").toInt(), 0);
        // User_Id takes the saving user, replacing ann.
        QCOMPARE(b.column(ref, "User_Id").toString(), QStringLiteral("bob"));
        QCOMPARE(b.column(ref, "Removed").toBool(), true);
        QCOMPARE(b.column(ref, "Removed_Date").toDate(), kToday);
        QCOMPARE(b.column(ref, "Removed_by").toString(), QStringLiteral("bob"));
        // No reason was captured, so the save stores its own text.
        QCOMPARE(b.column(ref, "Removed_Reason").toString(), QStringLiteral("Never captured"));
        QCOMPARE(b.value("select * from tblUsers where userId = 'bob'", "zelrefopen").toInt(), 0);
        // A finished save closes the windows and requests one board refresh, then clears the card
        // reference, board index and clicked panel.
        QCOMPARE(b.windows.calls, QStringList{"close"});
        QCOMPARE(b.requested("refresh"), 1);
        QCOMPARE(b.ctx.card.CardRef, 0);
        QCOMPARE(b.ctx.card.BoardIndex, 0);
        QCOMPARE(b.ctx.card.ClickedPanel, 0);
    }

    // Checks the columns a save writes for a new card.
    void newCardColumns() {
        Board b;
        CardForm f = b.newCard({});
        // The apostrophe must reach the column intact.
        f.fields[0] = QStringLiteral("O'Brien");
        f.completed = true;

        QCOMPARE(b.save(f), SaveOutcome::Saved);
        QCOMPARE(b.column(1, "Zel3").toString(), QStringLiteral("O'Brien"));
        QCOMPARE(b.column(1, "Zel4"), QVariant());
        QCOMPARE(b.column(1, "Created_date").toDate(), kToday);
        // Completing a new card stamps today's date; a card not removed has no Removed_Date.
        QCOMPARE(b.column(1, "Completed_Date").toDate(), kToday);
        QCOMPARE(b.column(1, "Removed_Date"), QVariant());
        QCOMPARE(b.column(1, "Start_Time").toTime(), QTime(9, 0));
        QCOMPARE(b.column(1, "Colour").toInt(), 255);
    }

    // The row as the card windows showed it must still be there when it is written.
    void rowChangedByAnotherUser_data() {
        // when picks the moment the other user changes or deletes the row relative to the save.
        QTest::addColumn<QString>("when");
        QTest::newRow("changed while the card was open") << "open";
        QTest::newRow("deleted while the card was open") << "deleted";
        QTest::newRow("changed during the save") << "saving";
    }
    // In each case the save must stop with the changed-row message, leave the other user's state
    // in place and not close the windows.
    void rowChangedByAnotherUser() {
        QFETCH(QString, when);
        Board b;
        // A start of 2 January 2010 lets the saving case's year-of-weeks setup move the card to
        // week 53 and prompt, as in deducedPanel.
        const int ref = b.add({.start = QDate(2010, 1, 2)});
        CardForm f = b.open(ref);
        f.fields[0] = QStringLiteral("Mine");
        // A second Connection on the same project file plays the other user.
        Connection other;
        other.open(b.ctx.session.ProjectPath);
        const QString theirs = QStringLiteral("UPDATE tblZelCards SET Zel3 = 'Theirs'");
        // Changed before the save begins, so the row differs from what the windows read at open.
        if (when == "open") other.execute(theirs);
        // Removes every row, this card included.
        if (when == "deleted") other.execute(QStringLiteral("DELETE * FROM tblZelCards"));
        if (when == "saving") {
            // The year-boundary warning comes after the row is read for the write.
            b.ctx.options.DeduceDate = true;
            b.ctx.view.Period = QStringLiteral("y");
            b.ctx.board.MaxPanels = 54;
            // whileNextMessage runs the update during that prompt, after the save has read the row
            // and before it writes.
            b.prompter.whileNextMessage = [&] { other.execute(theirs); };
        }

        // In the saving case the changed-row message follows the week 53 prompt, so only the last
        // prompt is checked.
        QCOMPARE(b.save(f), SaveOutcome::Stopped);
        QCOMPARE(b.prompter.messages().last(), kChanged);
        QCOMPARE(b.prompter.titles().last(), QStringLiteral("ZelTop Done"));
        // The other user's value stays, and a deleted row reads back as a null string.
        QCOMPARE(b.column(ref, "Zel3").toString(), when == "deleted" ? QString() : "Theirs");
        QVERIFY(!b.windows.calls.contains("close"));
        QCOMPARE(b.requested("refresh"), 0);
    }

    // Holds a write lock from another connection while bob saves a new card.
    void lockedRecord() {
        Board b;
        // A 50 ms busy timeout makes the save give up quickly instead of waiting on the other
        // connection.
        b.db().setBusyTimeout(50);
        Connection other;
        other.open(b.ctx.session.ProjectPath);
        // The open transaction and its write to tblOrg keep the database locked until the
        // rollback.
        Transaction holding(other);
        other.execute(QStringLiteral("UPDATE tblOrg SET Owner = 'ann'"));
        CardForm f = b.newCard({});

        QCOMPARE(b.save(f), SaveOutcome::Stopped);
        // Released only after the save has given up, so the reads that follow are not blocked.
        holding.rollback();
        QCOMPARE(b.prompter.messages(), QStringList{kNoLock});
        QCOMPARE(b.prompter.titles(), QStringList{"ZelTop Done"});
        // Nothing was inserted.
        QCOMPARE(b.cardCount(), 0);
        // The lock fails before any window action is sent.
        QVERIFY(b.windows.calls.isEmpty());
    }
};

// Runs without a GUI application; the save reaches the windows only through FakeWindows.
QTEST_GUILESS_MAIN(TestCardSave)
#include "tst_cardsave.moc"
