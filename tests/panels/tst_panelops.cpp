/*
 * Exercises the panel insert, delete and move commands, the panel name and colour saves, and the
 * label press and double-click rules against a PanelBoard or TestContext fixture built afresh in
 * each test. Validation is tested on its own through CheckPanelCommand, with the panel count and
 * limit passed in directly. RunPanelCommand is run end to end and judged by three things: the
 * panel and card strings the fixture reads back, the controller requests it logged, and the
 * prompts its prompter recorded. The failure test makes one chosen UPDATE fail and checks that the
 * whole command is undone. A second connection checks what readers see while a move is running.
 */
#include "FailingWrite.h"
#include "PanelBoard.h"
#include "db/Connection.h"
#include "panels/PanelCommands.h"
#include "panels/PanelLabels.h"
#include "store/PanelStore.h"

#include <QLocale>

using namespace zel;

namespace {

// The fixture's starting panels in order, panel 1 first. As the rename and colour tests read them,
// a trailing * marks a stacked panel and #n a stored label colour. So panel 3 is C, stacked, with
// a colour.
const QString kBefore = QStringLiteral("A B C*#255 D E");
// Each card is its letter followed by the number of the panel it sits on, and z sits on panel 0.
// In the expected rows, an x after the number marks a card removed by a delete.
const QString kCardsBefore = QStringLiteral("a1 b2 c3 d4 e5 z0");

// Builds a command from the text columns of the data tables. Any kind other than insert or delete
// becomes a Move. The panel and before texts are passed unparsed, so the command code does its own
// number checks, as the refusal rows with spaces and fractions rely on.
PanelCommand command(const QString& kind, const QString& panel, const QString& before = {}) {
    const PanelCommand::Kind k = kind == QLatin1String("insert")   ? PanelCommand::Insert
                                 : kind == QLatin1String("delete") ? PanelCommand::Delete
                                                                   : PanelCommand::Move;
    return {k, panel, before};
}

} // namespace

class TestPanelOps : public QObject {
    Q_OBJECT

private slots:
    // Fixes the default locale to UK English so locale-dependent text, such as the date in the
    // removal reason checked below, has one form whatever the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // Insert, delete and move on panels A to E: the panels after, in number order, and every
    // card's panel after. Cards follow their panel; the cards of a deleted panel are removed
    // and keep its number; a card parked on panel 0 joins a moved panel.
    void operations_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("panelsAfter");
        QTest::addColumn<QString>("cardsAfter");
        QTest::newRow("insert before the first") << "insert"
                                                 << "1"
                                                 << ""
                                                 << "Inserted A B C*#255 D E"
                                                 << "a2 b3 c4 d5 e6 z0";
        // Inserting at 3 pushes C, D and E one place on, so their cards go from 3, 4, 5 to 4, 5,
        // 6, while z on panel 0 stays put.
        QTest::newRow("insert between") << "insert"
                                        << "3"
                                        << ""
                                        << "A B Inserted C*#255 D E"
                                        << "a1 b2 c4 d5 e6 z0";
        QTest::newRow("insert before the last") << "insert"
                                                << "5"
                                                << ""
                                                << "A B C*#255 D Inserted E"
                                                << "a1 b2 c3 d4 e6 z0";
        // Deleting panel 1 moves every later panel down one: b goes from 2 to 1, and so on through
        // e from 5 to 4.
        QTest::newRow("delete the first") << "delete"
                                          << "1"
                                          << ""
                                          << "B C*#255 D E"
                                          << "a1x b1 c2 d3 e4 z0";
        QTest::newRow("delete a middle one") << "delete"
                                             << "3"
                                             << ""
                                             << "A B D E"
                                             << "a1 b2 c3x d3 e4 z0";
        QTest::newRow("delete the last") << "delete"
                                         << "5"
                                         << ""
                                         << "A B C*#255 D"
                                         << "a1 b2 c3 d4 e5x z0";
        // Moving B (2) before E (5) leaves B just ahead of E at number 4. C and D close the gap to
        // 2 and 3, E keeps 5, and z follows B from 0 to 4.
        QTest::newRow("move right") << "move"
                                    << "2"
                                    << "5"
                                    << "A C*#255 D B E"
                                    << "a1 b4 c2 d3 e5 z4";
        // A passes over the stacked C; stacking makes no difference to the renumbering.
        QTest::newRow("move right across the stacked one") << "move"
                                                           << "1"
                                                           << "5"
                                                           << "B C*#255 D A E"
                                                           << "a4 b1 c2 d3 e5 z4";
        QTest::newRow("move the stacked one right") << "move"
                                                    << "3"
                                                    << "5"
                                                    << "A B D C*#255 E"
                                                    << "a1 b2 c4 d3 e5 z4";
        // Moving E (5) before B (2) makes E number 2 and shifts B, C and D to 3, 4 and 5, and z
        // joins E at 2.
        QTest::newRow("move left") << "move"
                                   << "5"
                                   << "2"
                                   << "A E B C*#255 D"
                                   << "a1 b3 c4 d5 e2 z2";
        QTest::newRow("move left to the front") << "move"
                                                << "4"
                                                << "1"
                                                << "D A B C*#255 E"
                                                << "a2 b3 c4 d1 e5 z1";
        // Moving 3 before 4 leaves the order as it was, yet it still runs as a move: z joins panel
        // 3.
        QTest::newRow("move before the next one") << "move"
                                                  << "3"
                                                  << "4" << kBefore << "a1 b2 c3 d4 e5 z3";
    }
    void operations() {
        QFETCH(QString, kind);
        QFETCH(QString, panel);
        QFETCH(QString, before);
        QFETCH(QString, panelsAfter);
        QFETCH(QString, cardsAfter);
        PanelBoard b;
        // Confirms the fixture starts from kBefore, so the expected strings in the table describe
        // the change alone.
        QCOMPARE(b.panels(), kBefore);
        QCOMPARE(RunPanelCommand(b.ctx, command(kind, panel, before)), PanelCommandOutcome::Done);
        QCOMPARE(b.panels(), panelsAfter);
        QCOMPARE(b.cards(), cardsAfter);
        // A completed command asks for exactly one reload and shows no prompt.
        QCOMPARE(b.requests, QStringList{"reload"});
        QVERIFY(b.prompter.calls.isEmpty());
    }

    // The new panel is empty and has the board's slot count; the removed cards say why.
    void insertedPanelAndRemovalReason() {
        PanelBoard b;
        RunPanelCommand(b.ctx, command("insert", "2"));
        Recordset inserted(b.db(), "SELECT * FROM tblPanel WHERE Panel = 2");
        QCOMPARE(inserted.value("Display_name").toString(), QString("Inserted"));
        QCOMPARE(inserted.value("Slots_Number").toInt(), 30);
        QCOMPARE(inserted.value("Suspended_flag").toBool(), false);

        // Inserting at 2 gave A Inserted B C D E, so deleting panel 4 removes C. Card c should
        // carry a reason, and d, now on panel 4, should have none.
        RunPanelCommand(b.ctx, command("delete", "4"));
        Recordset removed(b.db(), "SELECT Removed_Reason FROM tblZelCards WHERE Zel3 = 'c'");
        // The date part follows the UK day/month/year order fixed in initTestCase.
        QCOMPARE(removed.value(0).toString(), QString("During a Panel Delete 14/01/2009"));
        Recordset kept(b.db(), "SELECT Removed_Reason FROM tblZelCards WHERE Zel3 = 'd'");
        QVERIFY(kept.value(0).isNull());
    }

    // Every refusal, in the order the checks run, for a board of `count` panels that may
    // hold `max`.
    void refusals_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        const QString panelText = "A panel must be indicated and be a valid numeric value";
        const QString beforeText = "A Before panel must be indicated and be a valid numeric value";
        const QString tooMany = "You need to review your settings this would result in too many "
                                "panels for your choice of panel width";
        const QString badNumber =
            "please quit and try again as there is an error with the Panel number";
        const QString same =
            "This is not a valid Move, the From panel and Before panel can not be the same";
        // In this table only a panel number of zero or below, on a delete or a move, is raised as
        // critical; every other refusal is informational.
        const int info = Prompter::Information;
        QTest::newRow("no panel") << "delete"
                                  << ""
                                  << "" << 5 << 20 << panelText << "Panel I/D/M" << info;
        QTest::newRow("not a number") << "insert"
                                      << "two"
                                      << "" << 5 << 20 << panelText << "Panel I/D/M" << info;
        QTest::newRow("a fraction") << "delete"
                                    << "2.5"
                                    << "" << 5 << 20 << panelText << "Panel I/D/M" << info;
        // Deleting 6 on a five-panel board gets the same text as a missing number, not the
        // critical one reserved for numbers of zero or below.
        QTest::newRow("beyond the board") << "delete"
                                          << "6"
                                          << "" << 5 << 20 << panelText << "Panel I/D/M" << info;
        // An insert needs room for one more panel: 20 of 20 is refused here, while 19 of 20 passes
        // in acceptedAtTheEdges.
        QTest::newRow("insert into a full board")
            << "insert"
            << "2"
            << "" << 20 << 20 << tooMany << "Panel Insert" << info;
        // Even with panel 0 the full-board text comes back, so for an insert the capacity check
        // comes before any check on the number.
        QTest::newRow("full board before panel 0")
            << "insert"
            << "0"
            << "" << 20 << 20 << tooMany << "Panel Insert" << info;
        QTest::newRow("move before nothing")
            << "move"
            << "2"
            << "" << 5 << 20 << beforeText << "Panel I/D/M" << info;
        // Before must name an existing panel from 1 to count. Both 0 and count + 1 are refused, so
        // a move cannot target the end of the board; moving before panel 5 is as far right as a
        // panel can go.
        QTest::newRow("move before panel 0")
            << "move"
            << "2"
            << "0" << 5 << 20 << beforeText << "Panel I/D/M" << info;
        QTest::newRow("move to the very end")
            << "move"
            << "2"
            << "6" << 5 << 20 << beforeText << "Panel I/D/M" << info;
        QTest::newRow("delete panel 0")
            << "delete"
            << "0"
            << "" << 5 << 20 << badNumber << "Panel number error" << int(Prompter::Critical);
        QTest::newRow("move panel -1")
            << "move"
            << "-1"
            << "2" << 5 << 20 << badNumber << "Panel number error" << int(Prompter::Critical);
        QTest::newRow("move before itself")
            << "move"
            << "3"
            << "3" << 5 << 20 << same << "From and Before the same" << info;
        // The numbers are compared after parsing, so a leading space and zero still make 3 equal
        // 3.
        QTest::newRow("move before itself, written otherwise")
            << "move"
            << "3"
            << " 03" << 5 << 20 << same << "From and Before the same" << info;
        // A one-panel board refuses a delete even though panel 1 is in range.
        QTest::newRow("delete the only panel")
            << "delete"
            << "1"
            << "" << 1 << 20 << "The last panel of a board can not be deleted"
            << "Panel I/D/M" << info;
    }
    void refusals() {
        QFETCH(QString, kind);
        QFETCH(QString, panel);
        QFETCH(QString, before);
        QFETCH(int, count);
        QFETCH(int, max);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);
        // Only the checking function is called, with count and max given directly, so no board or
        // database is involved.
        const std::optional<PromptCall> refusal =
            CheckPanelCommand(command(kind, panel, before), count, max);
        QVERIFY(refusal);
        // Every refusal in the table is asked with its own icon and an OK button alone.
        QCOMPARE(*refusal, (PromptCall{text, title, Prompter::Icon(icon), Prompter::Ok}));
    }

    // Boundary commands that must pass: the last free slot, a number padded with spaces, and moves
    // between the first and last panels in both directions.
    void acceptedAtTheEdges() {
        QVERIFY(!CheckPanelCommand(command("insert", "5"), 19, 20)); // the board's last slot
        QVERIFY(!CheckPanelCommand(command("delete", " 2 "), 5, 20));
        QVERIFY(!CheckPanelCommand(command("move", "5", "1"), 5, 20));
        QVERIFY(!CheckPanelCommand(command("move", "1", "5"), 5, 20));
    }

    // A refusal is shown and nothing is written or reloaded.
    void refusedCommandChangesNothing() {
        PanelBoard b;
        // 2 before 2 is caught by the same check as 3 before 3 in the refusal table.
        QCOMPARE(RunPanelCommand(b.ctx, command("move", "2", "2")), PanelCommandOutcome::Refused);
        QCOMPARE(b.prompter.titles(), QStringList{"From and Before the same"});
        QCOMPARE(b.panels(), kBefore);
        // The request log stays empty, because a refusal asks the controller for nothing.
        QVERIFY(b.requests.isEmpty());
    }

    // A statement failing at the last step (the closing renumbering, where panel number 902
    // cannot be written) leaves every panel and card as it was, and the failure is
    // reported under the operation's name.
    void failurePartWayWritesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("before");
        QTest::newRow("insert") << "insert"
                                << "2"
                                << "";
        QTest::newRow("delete") << "delete"
                                << "2"
                                << "";
        QTest::newRow("move right") << "move"
                                    << "2"
                                    << "5";
        QTest::newRow("move left") << "move"
                                   << "4"
                                   << "1";
    }
    void failurePartWayWritesNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, panel);
        QFETCH(QString, before);
        PanelBoard b;
        b.ctx.connection.replace();
        // Makes any tblPanel UPDATE whose new Panel value is 902 fail, and the test only goes on
        // if this could be set up. Since each kind writes 902 only in its closing renumbering, the
        // earlier statements have already run. Unchanged panels and cards afterwards therefore
        // show that those statements were undone.
        QVERIFY(FailWritesWhere(b.path, "tblPanel", "UPDATE", "NEW.Panel = 902"));
        QCOMPARE(RunPanelCommand(b.ctx, command(kind, panel, before)), PanelCommandOutcome::Failed);
        // There is exactly one message: the database error text, ending with the operation's
        // module name.
        QCOMPARE(b.prompter.messages().size(), 1);
        QVERIFY(b.prompter.messages()[0].contains("disk I/O error"));
        QVERIFY(
            b.prompter.messages()[0].endsWith("Error found during module PanelIDM Calculation"));
        QCOMPARE(b.panels(), kBefore);
        QCOMPARE(b.cards(), kCardsBefore);
        // A failed command asks for no reload.
        QVERIFY(b.requests.isEmpty());
    }

    // Another user reading the panels while a move is under way sees them as they were.
    void othersSeeOldOrNewPanels() {
        PanelBoard b;
        Connection other;
        other.open(b.path);
        QStringList seen;
        int updates = 0;
        // Counts UPDATE statements as the moving connection issues them. At the fourth one, it
        // reads the panels through the other connection while the move is still running. Only one
        // reading is taken, which the comparison below confirms.
        b.db().watchStatements([&](const QByteArray& sql) {
            if (sql.startsWith("UPDATE") && ++updates == 4) seen << PanelBoard::panelsOf(other);
        });
        QCOMPARE(RunPanelCommand(b.ctx, command("move", "1", "5")), PanelCommandOutcome::Done);
        // Removes the watcher before seen and updates, which it captures by reference, go out of
        // scope; b outlives both.
        b.db().watchStatements({});
        // During the move the other connection still sees the starting order. Afterwards it sees
        // the whole move, with A just before E.
        QCOMPARE(seen, QStringList{kBefore});
        QCOMPARE(PanelBoard::panelsOf(other), QString("B C*#255 D A E"));
    }

    void panelNameChecks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        // The empty name is refused, while a single space passes, because it is how a name is
        // cleared (see renameAndStack).
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one space") << " " << true;
        QTest::newRow("24 characters") << QString(24, 'n') << true;
        QTest::newRow("25 characters") << QString(25, 'n') << false;
    }
    void panelNameChecks() {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        const std::optional<PromptCall> leave = CheckPanelNameOnLeave(name);
        const std::optional<PromptCall> ok = CheckPanelNameOnOk(name);
        // The check on leaving the box and the check at OK agree on every row; only their texts
        // differ.
        QCOMPARE(!leave, allowed);
        QCOMPARE(!ok, allowed);
        if (allowed) return;
        QCOMPARE(*leave, (PromptCall{"Between 1 and of 24 Characters are allowed", {}}));
        QCOMPARE(*ok, (PromptCall{"Length must be between 1 and 24 characters", {}}));
    }

    // A name and stacking stored; a single space stores no name; a panel beyond the table
    // is reported.
    void renameAndStack() {
        PanelBoard b;
        // Saving B as Crew 7 with stacking turns it into "Crew 7*". Saving C as a single space,
        // unstacked, clears both its name and its *, but its colour #255 remains.
        QVERIFY(SavePanelName(b.ctx, 2, "Crew 7", true));
        QVERIFY(SavePanelName(b.ctx, 3, " ", false));
        QCOMPARE(b.panels(), QString("A Crew 7* #255 D E"));
        Recordset emptied(b.db(), "SELECT Display_name FROM tblPanel WHERE Panel = 3");
        QVERIFY(emptied.value(0).isNull());
        QVERIFY(b.prompter.calls.isEmpty());

        // Panel 9 has no row, so the save returns false and reports one error under the OK-click
        // module name.
        QVERIFY(!SavePanelName(b.ctx, 9, "Nowhere", false));
        QCOMPARE(b.prompter.messages().size(), 1);
        QVERIFY(b.prompter.messages()[0].endsWith("Error found during module Panel OK Click"));
    }

    // The colour dialog starts at the label's colour under the user's spelling; the choice is
    // stored, on a project without the column once the column is added; a cancel stores
    // nothing.
    void labelColour() {
        PanelBoard b;
        b.ctx.connection.replace();
        // Dropping Panel_Colour discards every stored colour, which is why C loses its #255 in the
        // final check.
        b.rawExecute("ALTER TABLE tblPanel DROP COLUMN Panel_Colour");
        // ENU gives the title spelled Label Color; ENG, set later, gives Label Colour.
        b.ctx.session.LanguageAbbrev = "ENU";
        // No answer is queued, so the choice is cancelled: nothing is stored and no value comes
        // back. The call is still recorded, with its starting colour as text.
        QVERIFY(!ChoosePanelColour(b.ctx, 4, 16777215));
        b.prompter.answers << 65280;
        // The value returned is the chosen answer, not the starting colour 12345.
        QCOMPARE(ChoosePanelColour(b.ctx, 4, 12345), std::optional<long>(65280));
        b.ctx.session.LanguageAbbrev = "ENG";
        b.prompter.answers << 255;
        QCOMPARE(ChoosePanelColour(b.ctx, 1, 0), std::optional<long>(255));
        QCOMPARE(b.prompter.calls.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(b.prompter.calls[i].kind, QString("colour"));
        QCOMPARE(b.prompter.calls[0].text, QString("16777215"));
        QCOMPARE(b.prompter.calls[1].title, QString("Label Color"));
        QCOMPARE(b.prompter.calls[2].title, QString("Label Colour"));
        // Only the two accepted choices show: panel 1 with 255 and panel 4 with 65280.
        QCOMPARE(b.panels(), QString("A#255 B C* D#65280 E"));
    }

    // Presses on a label: who may do what, the right-click panel, and the refresh.
    void labelPresses_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("rightClickPanel");
        QTest::addColumn<QStringList>("requests");
        const int none = Qt::NoModifier;
        // At strength 9, a left or middle press offers no action and asks the controller to
        // resume.
        QTest::newRow("left") << "9" << int(Qt::LeftButton) << none << int(LabelPress::Nothing) << 0
                              << QStringList{"resume"};
        QTest::newRow("middle") << "9" << int(Qt::MiddleButton) << none << int(LabelPress::Nothing)
                                << 0 << QStringList{"resume"};
        // A plain right-click at strength 9 records panel 4 for the panel dialog and asks to
        // suspend.
        QTest::newRow("right") << "9" << int(Qt::RightButton) << none
                               << int(LabelPress::ManagePanels) << 4 << QStringList{"suspend"};
        // Any of Shift, Ctrl or Alt turns the right-click into a colour choice.
        QTest::newRow("right with shift")
            << "9" << int(Qt::RightButton) << int(Qt::ShiftModifier)
            << int(LabelPress::ChooseColour) << 4 << QStringList{"suspend"};
        QTest::newRow("right with ctrl")
            << "9" << int(Qt::RightButton) << int(Qt::ControlModifier)
            << int(LabelPress::ChooseColour) << 4 << QStringList{"suspend"};
        QTest::newRow("right with alt")
            << "9" << int(Qt::RightButton) << int(Qt::AltModifier) << int(LabelPress::ChooseColour)
            << 4 << QStringList{"suspend"};
        // Below 9 the right-click is ignored outright: no action, no recorded panel and no
        // request.
        QTest::newRow("right by strength 8") << "8" << int(Qt::RightButton) << none
                                             << int(LabelPress::Nothing) << 0 << QStringList{};
        QTest::newRow("right with shift, read only")
            << "1" << int(Qt::RightButton) << int(Qt::ShiftModifier) << int(LabelPress::Nothing)
            << 0 << QStringList{};
    }
    void labelPresses() {
        QFETCH(QString, rights);
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(int, action);
        QFETCH(int, rightClickPanel);
        QFETCH(QStringList, requests);
        TestContext t;
        QStringList log;
        // log collects the controller's requests in order, for the last comparison.
        RecordRequests(t.ctx.controller, log);
        t.ctx.session.Strength = Rights::parse(rights);
        PanelClicks clicks{0, 7};
        // 4 is the label pressed; the returned action is compared as an int against the table's
        // column.
        QCOMPARE(int(PressPanelLabel(t.ctx, clicks, 4, Qt::MouseButton(button),
                                     Qt::KeyboardModifiers(modifiers))),
                 action);
        QCOMPARE(clicks.rightClickPanel, rightClickPanel);
        QCOMPARE(log, requests);
    }

    // A double-click: refused below strength 6; opens the name dialog unless a right-click
    // is still pending.
    void labelDoubleClicks() {
        TestContext t;
        PanelClicks clicks;
        t.ctx.session.Strength = Rights::parse("4");
        // Strength 4 is under 6, so a refusal prompt comes back, no dialog opens and namePanel
        // stays 0.
        LabelDoubleClick click = DoubleClickPanelLabel(t.ctx, clicks, 3);
        QCOMPARE(click.refusal, std::optional<PromptCall>(
                                    {"You are a Read Only user so you can't change the label",
                                     "Change Panel Label Denied"}));
        QVERIFY(!click.opens);
        QCOMPARE(clicks.namePanel, 0);

        t.ctx.session.Strength = Rights::parse("6");
        // At strength 6 the dialog opens, and the panel is kept in namePanel for it.
        click = DoubleClickPanelLabel(t.ctx, clicks, 3);
        QVERIFY(!click.refusal);
        QVERIFY(click.opens);
        QCOMPARE(clicks.namePanel, 3);

        // With a right-click pending on panel 2, a double-click on 5 is ignored silently: no
        // refusal, no dialog, and namePanel keeps 3.
        clicks.rightClickPanel = 2;
        click = DoubleClickPanelLabel(t.ctx, clicks, 5);
        QVERIFY(!click.refusal && !click.opens);
        QCOMPARE(clicks.namePanel, 3);
    }
};

// QTEST_GUILESS_MAIN starts a QCoreApplication; nothing in these tests creates widgets.
QTEST_GUILESS_MAIN(TestPanelOps)
#include "tst_panelops.moc"
