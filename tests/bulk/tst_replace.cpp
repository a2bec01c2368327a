/*
 * Tests RunReplace, the replace field list and the window's message helpers against five cards on
 * a fixed day. Each test builds a ReplaceRequest with request(), lets the Board fixture run it
 * through AskThrough with the prompter answering from its queue, and compares one column of the
 * cards a, b, c, r and d, formatted by shown(), with the expected texts. The checks cover which
 * cards match by date, panel and removed status, how each kind of field is rewritten, kept date
 * and time spans, concurrent edits and the order of the OK checks. They also check that a refusal,
 * a No answer or a failed write leaves every card unchanged.
 */
#include "FailingWrite.h"
#include "ProjectFixture.h"
#include "bulk/FindReplace.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "store/ReplaceStore.h"

#include <QTest>

using namespace zel;

namespace {

const QDate kDay(2007, 3, 14);
namespace P = ReplacePosition;

// Five cards: a, b and c on the board's date (a and b on panel 3), r removed on that date,
// d on panel 3 the next day.
struct Board : ProjectFixture {
    // Zel_Ref values returned by insertCard, used to read each card back.
    int a, b, c, r, d;

    Board() {
        a = insertCard({{"Owning_Panel", 3},
                        {"Zel_Start", kDay},
                        {"Zel_End", kDay.addDays(2)},
                        {"Start_Time", QTime(9, 0)},
                        {"End_Time", QTime(10, 30)},
                        {"Zel3", "smith and smithson"},
                        {"Zel7", "box"},
                        {"Removed", false},
                        {"Completed", false}});
        b = insertCard({{"Owning_Panel", 3},
                        {"Zel_Start", kDay},
                        {"Zel3", "Smith"},
                        {"Removed", false},
                        {"Completed", false}});
        c = insertCard({{"Owning_Panel", 4},
                        {"Zel_Start", kDay},
                        {"Zel3", "O'Brien"},
                        {"Zel7", ""},
                        {"Removed", false},
                        {"Completed", false}});
        r = insertCard({{"Owning_Panel", 3},
                        {"Zel_Start", kDay},
                        {"Zel3", "smith"},
                        {"Removed", true},
                        {"Completed", false}});
        d = insertCard({{"Owning_Panel", 3},
                        {"Zel_Start", kDay.addDays(1)},
                        {"Zel3", "smith"},
                        {"Removed", false},
                        {"Completed", false}});
    }

    ReplaceOutcome run(const ReplaceRequest& request) {
        return AskThrough(prompter, RunReplace(ctx, request));
    }
    // Formats a field the way the expected lists write it: "-" for Null, Y or N for Removed and
    // Completed, HH:mm for times and ISO dates for Zel_Start and Zel_End. Any other value goes
    // through QVariant::toString, so an empty text stays empty and differs from Null.
    QString shown(int ref, const QString& column) {
        const QVariant v = cardField(ref, column);
        if (v.isNull()) return "-";
        if (column == "Removed" || column == "Completed") return v.toBool() ? "Y" : "N";
        if (column.contains("Time")) return timeOf(v).toString("HH:mm");
        if (column.startsWith("Zel_S") || column.startsWith("Zel_E"))
            return dateOf(v).toString(Qt::ISODate);
        return v.toString();
    }
    // Always in the order a, b, c, r, d, matching the five entries of every expected list.
    QStringList all(const QString& column) {
        QStringList out;
        for (int ref : {a, b, c, r, d})
            out << shown(ref, column);
        return out;
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& call : prompter.calls)
            out << call.text;
        return out;
    }
};

// The caption is set to the column name, so the final message names the column, and the date is
// always kDay; tests set useDate, the panel and the empty options themselves.
ReplaceRequest request(int position, const QString& column, const QString& find,
                       const QString& replace) {
    ReplaceRequest r;
    r.position = position;
    r.column = column;
    r.caption = column;
    r.find = find;
    r.replace = replace;
    r.date = kDay;
    return r;
}

} // namespace

class tst_replace : public QObject {
    Q_OBJECT
private slots:
    void replacesInEachKindOfField_data();
    void replacesInEachKindOfField();
    void datesAndTimesKeepTheirSpanWhenAsked_data();
    void datesAndTimesKeepTheirSpanWhenAsked();
    void changesMadeMeanwhileByAnotherUserAreKept();
    void unsuitableReplaceChangesNothing();
    void noToTheSaveQuestionChangesNothing();
    void failureMidRunChangesNothing();
    void checksOfOkInOrder_data();
    void checksOfOkInOrder();
    void noCardsAndNoToTheStatusQuestion();
    void fieldListFollowsTheAliases();
    void windowMessages();
};

void tst_replace::replacesInEachKindOfField_data() {
    // The position is an index into the field list; 7 is Zel3, as fieldListFollowsTheAliases
    // confirms.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<int>("empty"); // 1 Find Empty Fields, 2 Replace with Empty
    QTest::addColumn<bool>("useDate");
    QTest::addColumn<QStringList>("after"); // the column of a, b, c, r, d
    QTest::addColumn<int>("count");

    // Like matches a and b in any case, so the count is 2, but only exact-case text is rewritten:
    // a becomes "Smyth and Smythson" while b keeps "Smith". r is removed and d is on the next day,
    // so neither is touched.
    QTest::newRow("exact-case occurrences only; Like finds any case")
        << 7 << "Zel3"
        << "smith"
        << "Smyth" << 0 << true
        << QStringList{"Smyth and Smythson", "Smith", "O'Brien", "smith", "smith"} << 2;
    // A Find of % replaces the whole value of every matching card: a, b and c, with r and d left
    // out as before.
    QTest::newRow("% sets the whole value")
        << 7 << "Zel3"
        << "%"
        << "x" << 0 << true << QStringList{"x", "x", "x", "smith", "smith"} << 3;
    QTest::newRow("apostrophes in Find and Replace")
        << 7 << "Zel3"
        << "O'B"
        << "D'Ar" << 0 << true
        << QStringList{"smith and smithson", "Smith", "D'Arrien", "smith", "smith"} << 1;
    // With useDate off, the next day's card d matches too, giving 3, while the removed card r
    // still does not.
    QTest::newRow("all dates reach the next day too")
        << 7 << "Zel3"
        << "smith"
        << "Smyth" << 0 << false
        << QStringList{"Smyth and Smythson", "Smith", "O'Brien", "smith", "Smyth"} << 3;
    QTest::newRow("panel move 3 to 5 on the date")
        << P::Panel << "Owning_Panel"
        << "3"
        << "5" << 0 << true << QStringList{"5", "5", "4", "3", "3"} << 2;
    QTest::newRow("panel move 3 to 5 on all dates")
        << P::Panel << "Owning_Panel"
        << "3"
        << "5" << 0 << false << QStringList{"5", "5", "4", "3", "5"} << 3;
    // A Find text that is not just a panel number matches no card, so the count is 0 and NoneFound
    // is reported.
    QTest::newRow("panel Find with an apostrophe finds nothing")
        << P::Panel << "Owning_Panel"
        << "3' or 1=1"
        << "5" << 0 << true << QStringList{"3", "3", "4", "3", "3"} << 0;
    QTest::newRow("removed N to Y")
        << P::Removed << "Removed"
        << "N"
        << "Y" << 0 << true << QStringList{"Y", "Y", "Y", "Y", "N"} << 3;
    // When the Removed field itself is replaced, the removed card r is found: it is the only Y on
    // the day, so the count is 1.
    QTest::newRow("removed Y to N brings removed cards back")
        << P::Removed << "Removed"
        << "Y"
        << "N" << 0 << true << QStringList{"N", "N", "N", "N", "N"} << 1;
    QTest::newRow("completed N to Y")
        << P::Completed << "Completed"
        << "N"
        << "Y" << 0 << true << QStringList{"Y", "Y", "Y", "N", "N"} << 3;
    // Only a holds an "o", so only a becomes Null; c keeps its empty text, shown without a dash.
    QTest::newRow("replace with empty")
        << 11 << "Zel7"
        << "o"
        << "" << 2 << true << QStringList{"-", "-", "", "-", "-"} << 1;
    // Find Empty Fields matches both Null (b) and empty text (c); the Find text itself is empty
    // here.
    QTest::newRow("find empty fields, Null or empty text")
        << 11 << "Zel7"
        << ""
        << "y" << 1 << true << QStringList{"box", "y", "y", "-", "-"} << 2;
    // Every Colour is Null and % finds none of them, so the count is 0.
    QTest::newRow("colour") << P::Colour << "Colour"
                            << "%"
                            << "255" << 0 << false << QStringList{"-", "-", "-", "-", "-"} << 0;
}

void tst_replace::replacesInEachKindOfField() {
    QFETCH(int, position);
    QFETCH(QString, column);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(int, empty);
    QFETCH(bool, useDate);
    QFETCH(QStringList, after);
    QFETCH(int, count);
    Board board;
    ReplaceRequest r = request(position, column, find, replace);
    r.findEmpty = empty == 1;
    r.replaceEmpty = empty == 2;
    r.useDate = useDate;

    const ReplaceOutcome out = board.run(r);

    QCOMPARE(board.all(column), after);
    QCOMPARE(out.count, count);
    // A run that matches nothing ends on the none-found message, and the save checks below do not
    // apply.
    if (count == 0) {
        QCOMPARE(out.end, ReplaceEnd::NoneFound);
        QCOMPARE(board.texts().last(), " No ZelCards found. Try again");
        return;
    }
    QCOMPARE(out.end, ReplaceEnd::Saved);
    QVERIFY(board.texts().contains(QString::number(count) +
                                   " ZelCards are about to be changed, Save all changes?"));
    QCOMPARE(board.texts().last(),
             QString::number(count) + " ZelCards have been replaced label " + column);
    // The run itself asks only for refresh and then resume; the suspend seen in the window tests
    // is not part of it.
    QCOMPARE(board.requests, (QStringList{"refresh", "resume"}));
}

void tst_replace::datesAndTimesKeepTheirSpanWhenAsked_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("after"); // start and end of card a

    // The first answer is for the span question, the second for the save question.
    const int yes = Prompter::Yes, no = Prompter::No;
    QTest::newRow("start moved, span kept")
        << P::Start << "2007-03-20" << yes << QStringList{"2007-03-20", "2007-03-22"};
    QTest::newRow("start moved alone")
        << P::Start << "2007-03-20" << no << QStringList{"2007-03-20", "2007-03-16"};
    QTest::newRow("end moved, span kept")
        << P::End << "2007-03-20" << yes << QStringList{"2007-03-18", "2007-03-20"};
    // Card a runs 09:00 to 10:30; a start of 11:15 keeps the 90 minutes and ends at 12:45.
    QTest::newRow("start time moved, length kept")
        << P::StartTime << "11:15" << yes << QStringList{"11:15", "12:45"};
    // An End value with seconds is accepted too: 11:00 minus 90 minutes gives a start of 09:30.
    QTest::newRow("end time moved, length kept")
        << P::EndTime << "11:00:00" << yes << QStringList{"09:30", "11:00"};
    QTest::newRow("end time moved alone")
        << P::EndTime << "11:00" << no << QStringList{"09:00", "11:00"};
}

void tst_replace::datesAndTimesKeepTheirSpanWhenAsked() {
    QFETCH(int, position);
    QFETCH(QString, replace);
    QFETCH(int, answer);
    QFETCH(QStringList, after);
    Board board;
    ReplaceRequest r = request(position, "", "%", replace);
    r.usePanel = true;
    r.panel = 3;
    board.prompter.answers << answer << int(Prompter::Yes);

    QCOMPARE(board.run(r).end, ReplaceEnd::Saved);

    // Start and End sit below P::StartTime and both time positions at or above it, so the time
    // rows read the time columns.
    const bool time = position >= P::StartTime;
    const QStringList columns =
        time ? QStringList{"Start_Time", "End_Time"} : QStringList{"Zel_Start", "Zel_End"};
    QCOMPARE((QStringList{board.shown(board.a, columns[0]), board.shown(board.a, columns[1])}),
             after);
    QCOMPARE(board.prompter.calls.first().text, "Maintain Date/Time Difference?");
    QCOMPARE(board.prompter.calls.first().buttons, Prompter::Yes | Prompter::No);
}

// While the user answers the date question another user moves card b to another day and
// lengthens card a: the replace changes the cards as they are when it writes, so b is left
// alone and a keeps the span the other user gave it.
void tst_replace::changesMadeMeanwhileByAnotherUserAreKept() {
    Board board;
    ReplaceRequest r = request(P::Start, "", "%", "2007-03-20");
    r.usePanel = true;
    r.panel = 3;
    board.prompter.answers << int(Prompter::Yes) << int(Prompter::Yes);
    // The prompter runs this on its next message, here the span question, from a second connection
    // to the same project file.
    board.prompter.whileNextMessage = [&] {
        Connection other;
        other.open(board.path);
        other.execute(QString("UPDATE tblZelCards SET Zel_Start = %1 WHERE Zel_Ref = %2")
                          .arg(dateLiteral(QDate(2007, 4, 1)))
                          .arg(board.b));
        other.execute(QString("UPDATE tblZelCards SET Zel_End = %1 WHERE Zel_Ref = %2")
                          .arg(dateLiteral(QDate(2007, 3, 25)))
                          .arg(board.a));
    };

    const ReplaceOutcome out = board.run(r);

    QCOMPARE(out.end, ReplaceEnd::Saved);
    // Only a is still on the panel and day, so the count is 1 and b keeps 1 April.
    QCOMPARE(out.count, 1);
    QCOMPARE(board.shown(board.b, "Zel_Start"), "2007-04-01");
    QCOMPARE(board.shown(board.a, "Zel_Start"), "2007-03-20");
    // When the write happens, a's end is 25 March, 11 days after its start; a new start of 20
    // March plus 11 days gives 31 March.
    QCOMPARE(board.shown(board.a, "Zel_End"), "2007-03-31");
}

void tst_replace::unsuitableReplaceChangesNothing() {
    // "soon" is no date, time or panel number, so each of these positions refuses it.
    const std::pair<int, QString> cases[] = {{P::Start, "%"}, {P::EndTime, "%"}, {P::Panel, "3"}};
    for (const auto& [position, find] : cases) {
        Board board;
        const QStringList before =
            board.all("Zel_Start") + board.all("End_Time") + board.all("Owning_Panel");
        ReplaceRequest r = request(position, "Owning_Panel", find, "soon");
        r.useDate = false;

        QCOMPARE(board.run(r).end, ReplaceEnd::Mismatch);

        QCOMPARE(board.all("Zel_Start") + board.all("End_Time") + board.all("Owning_Panel"),
                 before);
        QCOMPARE(board.prompter.calls.last().text,
                 "Make sure that the value you have entered in Replace is appropriate e.g. Time");
        QCOMPARE(board.prompter.calls.last().title, "Find and Replace Mismatch");
    }
}

void tst_replace::noToTheSaveQuestionChangesNothing() {
    Board board;
    board.prompter.answers << int(Prompter::No);

    const ReplaceOutcome out = board.run(request(7, "Zel3", "%", "x"));

    QCOMPARE(out.end, ReplaceEnd::Discarded);
    QCOMPARE(board.all("Zel3"),
             (QStringList{"smith and smithson", "Smith", "O'Brien", "smith", "smith"}));
    // The save question is the only message, and refresh and resume are still requested even
    // though the changes are discarded.
    QCOMPARE(board.texts(), QStringList{"3 ZelCards are about to be changed, Save all changes?"});
    QCOMPARE(board.requests, (QStringList{"refresh", "resume"}));
}

void tst_replace::failureMidRunChangesNothing() {
    Board board;
    // The fixture's connection is closed before FailWritesWhere works on the project file. Updates
    // of card c then fail, so one of the three matched cards cannot be written.
    board.close();
    QVERIFY(FailWritesWhere(board.path, "tblZelCards", "UPDATE",
                            QString("NEW.Zel_Ref = %1").arg(board.c)));

    QVERIFY_THROWS_EXCEPTION(DbError, board.run(request(7, "Zel3", "%", "x")));

    // a and b keep their text too and no transaction is left open, so the run's writes are undone
    // as a whole; neither refresh nor resume is requested.
    QCOMPARE(board.all("Zel3"),
             (QStringList{"smith and smithson", "Smith", "O'Brien", "smith", "smith"}));
    QVERIFY(!board.db().inTransaction());
    QVERIFY(board.requests.isEmpty());
}

void tst_replace::checksOfOkInOrder_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("empty"); // 1 Find Empty Fields, 2 Replace with Empty
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<bool>("usePanel");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("end");

    // Each row names the messages shown, where focus should go and how the run ends, in the order
    // the OK checks happen.
    const int stay = int(ReplaceFocus::Stay), refused = int(ReplaceEnd::Refused);
    // Position -1 means no field is chosen; focus goes to the field list.
    QTest::newRow("no field") << -1 << 1 << ""
                              << "" << true
                              << QStringList{"You must select a field or choose Cancel"}
                              << int(ReplaceFocus::FieldList) << refused;
    // Position 0 is Zel_Start, which cannot take an empty value.
    QTest::newRow("empty with a date field")
        << 0 << 2 << "x"
        << "y" << false << QStringList{"You can not use an empty value in with this field"} << stay
        << refused;
    // The find-empty note does not stop the checks: usePanel is set without a panel, so the panel
    // check refuses next.
    QTest::newRow("find empty with a Find text goes on to the panel check")
        << 7 << 1 << "x"
        << "y" << true
        << QStringList{"You have selected find null so the value in Find will be ignored",
                       "You have indicated to use a panel but have not chosen one"}
        << stay << refused;
    // Here the note is followed by a real run, which finds no card containing zzz.
    QTest::newRow("replace empty with a Replace text goes on to the run")
        << 7 << 2 << "zzz"
        << "y" << false
        << QStringList{"You have selected to replace with null so the value in Replace will be "
                       "ignored",
                       " No ZelCards found. Try again"}
        << stay << int(ReplaceEnd::NoneFound);
    QTest::newRow("no Find") << 7 << 0 << ""
                             << "y" << false << QStringList{"You must supply a value to Find with"}
                             << int(ReplaceFocus::Find) << refused;
    QTest::newRow("no Replace") << 7 << 0 << "x"
                                << "" << false
                                << QStringList{"You must supply a value to Replace with"}
                                << int(ReplaceFocus::Replace) << refused;
}

void tst_replace::checksOfOkInOrder() {
    QFETCH(int, position);
    QFETCH(int, empty);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(bool, usePanel);
    QFETCH(QStringList, shown);
    QFETCH(int, focus);
    QFETCH(int, end);
    Board board;
    ReplaceRequest r = request(position, "Zel3", find, replace);
    r.findEmpty = empty == 1;
    r.replaceEmpty = empty == 2;
    r.usePanel = usePanel;

    const ReplaceOutcome out = board.run(r);

    QCOMPARE(board.texts(), shown);
    QCOMPARE(int(out.focus), focus);
    QCOMPARE(int(out.end), end);
    QCOMPARE(board.all("Zel3"),
             (QStringList{"smith and smithson", "Smith", "O'Brien", "smith", "smith"}));
}

void tst_replace::noCardsAndNoToTheStatusQuestion() {
    Board board;
    board.prompter.answers << int(Prompter::No);

    // The No answers the Removed-status question, which is asked before anything else, so the run
    // ends as Refused.
    QCOMPARE(board.run(request(P::Removed, "Removed", "N", "Y")).end, ReplaceEnd::Refused);

    QCOMPARE(board.all("Removed"), (QStringList{"N", "N", "N", "Y", "N"}));
    const auto& asked = board.prompter.calls.first();
    QCOMPARE(asked.text, "This action will set every qualifying ZelCard to Removed, Continue?");
    QCOMPARE(asked.title, "Change Removed Status");
    QCOMPARE(asked.icon, int(Prompter::Question));
    // No board requests follow a refusal at this question.
    QVERIFY(board.requests.isEmpty());
}

void tst_replace::fieldListFollowsTheAliases() {
    Board board;
    // Renaming the alias of lblZel3 changes the caption of the Zel3 entry, as checked at index 7.
    board.db().execute("UPDATE tblTCA SET Display_name = 'Client' WHERE Zel_Cardname = 'lblZel3'");

    // The argument becomes the caption of the Colour entry at index 25.
    const std::vector<ReplaceField> fields = ReplaceStore(board.db()).fields("Color");

    QCOMPARE(fields.size(), size_t(27));
    QCOMPARE(fields[0].column, "Zel_Start");
    QCOMPARE(fields[4].column, "Owning_Panel");
    QCOMPARE(fields[6].column, "Completed");
    QCOMPARE(fields[7].caption, "Client");
    QCOMPARE(fields[7].column, "Zel3");
    QCOMPARE(fields[24].caption, "Zel20");
    QCOMPARE(fields[25].caption, "Color");
    QCOMPARE(fields[25].column, "Colour");
    QCOMPARE(fields[26].caption, "Memo field");
    QCOMPARE(fields[26].column, "Zel_memo");
}

void tst_replace::windowMessages() {
    SessionState session;
    session.Strength = Rights::fullUser();
    QCOMPARE(ReplaceRefusal(session), std::nullopt);
    session.Strength = Rights::readOnlyUser();
    QCOMPARE(ReplaceRefusal(session)->title, "Sorry No Replace in Read Only Mode");
    // Strength stays read-only here, so with ReanalyseMode also set, the Flip Mode text is the one
    // returned.
    session.ReanalyseMode = true;
    QCOMPARE(ReplaceRefusal(session)->text, "It is inadvisable to Find and Replace in Flip Mode");

    // For a start time, the second argument decides whether there is a message at all.
    QCOMPARE(FieldChoiceMessage(P::StartTime, false, "ENU"), std::nullopt);
    QCOMPARE(FieldChoiceMessage(P::StartTime, true, "ENU")->title,
             "Start Time or End Time Selected");
    QCOMPARE(FieldChoiceMessage(P::Completed, false, "ENU")->title,
             "Removed or Complete Instruction");
    QCOMPARE(FieldChoiceMessage(P::Colour, false, "ENU"),
             (PromptCall{"Ensure you enter suitable values for Color,\ninvalid values will cause "
                         "the display to fail",
                         "Changing Colors of ZelCards"}));
    // The language abbreviation picks the spelling: ENU gives Color, ENG gives Colour.
    QCOMPARE(FieldChoiceMessage(P::Colour, false, "ENG")->title, "Changing Colours of ZelCards");
    QCOMPARE(FieldChoiceMessage(8, true, "ENG"), std::nullopt);

    // Digits and backspace are allowed; a letter or a minus sign is refused.
    QCOMPARE(ColourKeyRefusal('7', "ENG"), std::nullopt);
    QCOMPARE(ColourKeyRefusal('\b', "ENG"), std::nullopt);
    QCOMPARE(ColourKeyRefusal('a', "ENG"),
             (PromptCall{"Only Numerics are valid for colour replacement,\ntry creating a report "
                         "which contains colour to\nidentify and replace the colour you want. Be "
                         "Careful",
                         "Find and Replace Invalid Colour Code"}));
    QCOMPARE(ColourKeyRefusal('-', "ENU")->title, "Find and Replace Invalid Color Code");

    // 30 characters is the longest accepted Replace text; 31 is refused.
    QCOMPARE(ReplaceLengthRefusal(QString(30, 'x')), std::nullopt);
    QCOMPARE(ReplaceLengthRefusal(QString(31, 'x'))->title, "Find and Replace Replace Length");
}

QTEST_GUILESS_MAIN(tst_replace)
#include "tst_replace.moc"
