#include "UndoBoard.h"
#include "bulk/RemoveOld.h"
#include "panels/PanelLabels.h"

#include <QLocale>
#include <QTest>

using namespace zel;

namespace {

// Each kind of change, made on the board: false when it was not made.
using Change = std::function<bool(UndoBoard&)>;

const std::vector<std::pair<const char*, Change>>& changes() {
    using K = PanelCommand;
    static const std::vector<std::pair<const char*, Change>> all{
        {"drop on another panel",
         [](UndoBoard& b) { return b.drop("b", 4, 1650) == DropOutcome::Saved; }},
        {"card save", [](UndoBoard& b) { return b.edit("d", "Boiler") == SaveOutcome::Saved; }},
        {"new card", [](UndoBoard& b) { return b.add("new", 2) == SaveOutcome::Saved; }},
        {"replicate", [](UndoBoard& b) { return b.replicate("d", 3) == ReplicateEnd::Written; }},
        {"find and replace",
         [](UndoBoard& b) { return b.replace("%", "job") == ReplaceEnd::Saved; }},
        {"panel insert",
         [](UndoBoard& b) { return b.panels(K::Insert, 3) == PanelCommandOutcome::Done; }},
        {"panel delete",
         [](UndoBoard& b) { return b.panels(K::Delete, 3) == PanelCommandOutcome::Done; }},
        {"panel move right",
         [](UndoBoard& b) { return b.panels(K::Move, 2, 5) == PanelCommandOutcome::Done; }},
        {"panel move left",
         [](UndoBoard& b) { return b.panels(K::Move, 4, 1) == PanelCommandOutcome::Done; }},
        {"panel rename",
         [](UndoBoard& b) { return SavePanelName(b.ctx, 3, QStringLiteral(" "), false); }},
        {"panel colour",
         [](UndoBoard& b) {
             b.prompter.answers.enqueue(65280);
             return ChoosePanelColour(b.ctx, 4, 0).has_value();
         }},
    };
    return all;
}

const Change& change(const QString& name) {
    for (const auto& [n, c] : changes())
        if (name == QLatin1String(n)) return c;
    qFatal("no such change");
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void eachChangeTakenBackAndMadeAgain_data() {
        QTest::addColumn<QString>("kind");
        for (const auto& [name, c] : changes())
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Undo leaves every card and panel exactly as before the change, redo exactly as the
    // change left them, and so on back and forth, without a word to the user.
    void eachChangeTakenBackAndMadeAgain() {
        QFETCH(QString, kind);
        UndoBoard b;
        const QStringList before = b.state();
        QVERIFY(change(kind)(b));
        const QStringList after = b.state();
        QVERIFY(after != before);
        const qsizetype said = b.prompter.calls.size();
        QCOMPARE(b.ctx.history.count(), 1);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(b.undo());
            QCOMPARE(b.state(), before);
            QVERIFY2(b.redo(), qPrintable(b.lastMessage()));
            QCOMPARE(b.state(), after);
        }
        QCOMPARE(b.prompter.calls.size(), said);
    }

    // A run of changes of every kind is taken back one by one, newest first, through each
    // state it passed, and made again in order; a new change then ends what could be redone.
    void changesInSequence() {
        UndoBoard b;
        std::vector<QStringList> states{b.state()};
        for (const char* kind :
             {"drop on another panel", "panel rename", "card save", "panel insert", "replicate",
              "panel move left", "new card", "find and replace", "panel colour", "panel delete"}) {
            QVERIFY2(change(QString::fromLatin1(kind))(b), kind);
            states.push_back(b.state());
        }
        for (size_t i = states.size() - 1; i > 0; --i) {
            QVERIFY(b.undo());
            QCOMPARE(b.state(), states[i - 1]);
        }
        QVERIFY(!b.undo());
        for (size_t i = 1; i < states.size(); ++i) {
            QVERIFY(b.redo());
            QCOMPARE(b.state(), states[i]);
        }
        QVERIFY(!b.redo());
        QVERIFY(b.undo() && b.undo());
        QVERIFY(change("panel insert")(b));
        QVERIFY(!b.ctx.history.canRedo());
        QVERIFY(b.undo());
        QCOMPARE(b.state(), states[states.size() - 3]);
    }

    // What another user did since is never overwritten: the undo or redo is refused with a
    // message naming what they touched, nothing is written and the history stays where it
    // was, so that it works once their change is gone.
    void refusedAfterAnotherUsersChange_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("meanwhile"); // another user's statement; %1 the card
        // The card it touches, named in the message: by its name before the change, or after
        // theirs for a card they add; the newest card when empty.
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("message"); // %1 the card's reference
        QTest::addColumn<QString>("putBack"); // the statement that undoes theirs
        const QString changed("Undo | ZelCard #%1 has been changed by another user since you "
                              "changed it.\nNothing has been undone.");
        QTest::newRow("a dropped card edited")
            << "drop on another panel"
            << "UPDATE tblZelCards SET Zel7 = 'urgent' WHERE Zel3 = 'b'"
            << "b" << changed << "UPDATE tblZelCards SET Zel7 = Null WHERE Zel3 = 'b'";
        QTest::newRow("a saved card moved")
            << "card save"
            << "UPDATE tblZelCards SET Owning_Panel = 5 WHERE Zel3 = 'd'"
            << "d" << changed << "UPDATE tblZelCards SET Owning_Panel = 4 WHERE Zel3 = 'd'";
        QTest::newRow("a new card deleted") << "new card"
                                            << "DELETE FROM tblZelCards WHERE Zel_Ref = %1"
                                            << "" << changed << "";
        QTest::newRow("one of the copies edited")
            << "replicate"
            << "UPDATE tblZelCards SET Zel7 = 'x' WHERE Zel_Ref = (SELECT "
               "max(Zel_Ref) FROM tblZelCards)"
            << "" << changed << "UPDATE tblZelCards SET Zel7 = Null WHERE Zel7 = 'x'";
        QTest::newRow("a replaced card removed")
            << "find and replace"
            << "UPDATE tblZelCards SET Removed = True WHERE Zel_Ref = %1"
            << "b" << changed << "UPDATE tblZelCards SET Removed = False WHERE Owning_Panel = 2";
        QTest::newRow("a card open elsewhere")
            << "drop on another panel"
            << "INSERT INTO tblUsers (userId, zelrefopen) VALUES ('ann', %1)"
            << "b"
            << "Undo | ann has ZelCard #%1 open, try again later or ask the other user to "
               "exit.\nNothing has been undone."
            << "DELETE FROM tblUsers WHERE userId = 'ann'";
        QTest::newRow("a card placed on the inserted panel")
            << "panel insert"
            << "INSERT INTO tblZelCards (Owning_Panel, Removed, Completed, "
               "Zel3) VALUES (3, False, False, 'late')"
            << "late"
            << "Undo | ZelCard #%1 has been placed on panel 3 by another user since you "
               "changed the panels.\nNothing has been undone."
            << "DELETE FROM tblZelCards WHERE Zel3 = 'late'";
        QTest::newRow("a moved panel renamed")
            << "panel move right"
            << "UPDATE tblPanel SET Display_name = 'Bee' WHERE Panel = 4"
            << ""
            << "Undo | Panel 4 has been changed by another user since you changed it.\nNothing "
               "has been undone."
            << "UPDATE tblPanel SET Display_name = 'B' WHERE Panel = 4";
        QTest::newRow("a card of the deleted panel restored")
            << "panel delete"
            << "UPDATE tblZelCards SET Removed = False WHERE Zel3 = 'c'"
            << "c" << changed << "UPDATE tblZelCards SET Removed = True WHERE Zel3 = 'c'";
        QTest::newRow("a renamed panel coloured")
            << "panel rename"
            << "UPDATE tblPanel SET Panel_Colour = '5' WHERE Panel = 3"
            << ""
            << "Undo | Panel 3 has been changed by another user since you changed it.\nNothing "
               "has been undone."
            << "UPDATE tblPanel SET Panel_Colour = '255' WHERE Panel = 3";
    }
    void refusedAfterAnotherUsersChange() {
        QFETCH(QString, kind);
        QFETCH(QString, meanwhile);
        QFETCH(QString, card);
        QFETCH(QString, message);
        QFETCH(QString, putBack);
        UndoBoard b;
        const QStringList before = b.state();
        int ref = card.isEmpty() ? 0 : b.ref(card);
        QVERIFY(change(kind)(b));
        if (!ref && card.isEmpty())
            ref = b.scalar(QStringLiteral("SELECT max(Zel_Ref) FROM tblZelCards")).toInt();
        {
            std::unique_ptr<ProjectFixture> ann = b.other();
            ann->db().execute(meanwhile.contains("%1") ? meanwhile.arg(ref) : meanwhile);
        }
        if (!ref) ref = b.ref(card); // theirs
        const QStringList theirs = b.state();
        QVERIFY(!b.undo());
        QCOMPARE(b.lastMessage(), message.contains("%1") ? message.arg(ref) : message);
        QCOMPARE(b.state(), theirs);
        QCOMPARE(b.ctx.history.index(), 1);
        if (putBack.isEmpty()) return;
        b.other()->db().execute(putBack);
        QVERIFY(b.undo());
        QCOMPARE(b.state(), before);
    }

    // Removing old cards cannot be taken back, and ends the history before it: the drop of a
    // card it deleted could only be refused.
    void removingOldCardsEndsTheHistory() {
        UndoBoard b;
        QVERIFY(change("drop on another panel")(b));
        OldCardSelection all;
        all.panel = 4;
        all.from = all.to = QDate(2009, 1, 14);
        QVERIFY(AskThrough(b.prompter, RunRemoveOld(b.ctx, all)).deleted);
        QCOMPARE(b.ctx.history.count(), 0);
    }

    // Redo is held to the same rule: a card changed after its change was taken back stays as
    // the other user left it.
    void redoRefusedAfterAnotherUsersChange() {
        UndoBoard b;
        QVERIFY(change("drop on another panel")(b));
        QVERIFY(b.undo());
        b.other()->db().execute(
            QStringLiteral("UPDATE tblZelCards SET Zel7 = 'urgent' WHERE Zel3 = 'b'"));
        QVERIFY(!b.redo());
        QCOMPARE(b.lastMessage(), QStringLiteral("Redo | ZelCard #%1 has been changed by another "
                                                 "user since you changed it.\nNothing has been "
                                                 "redone.")
                                      .arg(b.ref("b")));
        QCOMPARE(b.panelOf("b"), 2);
        QVERIFY(b.ctx.history.canRedo());
    }
};

QTEST_GUILESS_MAIN(TestUndo)
#include "tst_undo.moc"
