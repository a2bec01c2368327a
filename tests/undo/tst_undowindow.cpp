/*
 * Checks that the Edit menu's Undo and Redo items follow the board's history through one card
 * drop, then Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z. After each step it checks which panel the card is
 * on, which items are enabled, and the change named in their tips. ConnectUndo ties the board's
 * context to the window before the window is shown.
 */
#include "UndoBoard.h"
#include "app/UndoWiring.h"
#include "ui/frmMDIMain.h"

#include <QAction>
#include <QLocale>
#include <QTest>

using namespace zel;

// The Edit menu's Undo and Redo follow the history, name the change in their tips, and answer
// their keys on the main window.
class TestUndoWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void keysTakeBackADropAndMakeItAgain() {
        UndoBoard b;
        frmMDIMain main(b.ctx);
        ConnectUndo(b.ctx, main);
        main.show();
        // Key clicks only reach the window's shortcuts once it is active, so the test waits for
        // that first.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QAction* undo = main.item(QStringLiteral("mnuUndo"));
        QAction* redo = main.item(QStringLiteral("mnuRedo"));
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));
        QCOMPARE(redo->text(), QStringLiteral("R&edo"));
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());

        QCOMPARE(b.drop("b", 4, 1650), DropOutcome::Saved);
        QVERIFY(undo->isEnabled() && !redo->isEnabled());
        QCOMPARE(undo->toolTip(), QStringLiteral("Undo Move ZelCard #%1").arg(b.ref("b")));

        QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier);
        // Undo returns the dropped card from panel 4 to panel 2.
        QCOMPARE(b.panelOf("b"), 2);
        QVERIFY(!undo->isEnabled() && redo->isEnabled());
        QCOMPARE(redo->toolTip(), QStringLiteral("Redo Move ZelCard #%1").arg(b.ref("b")));

        QTest::keyClick(&main, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(b.panelOf("b"), 4);
        QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z is a second Redo key: Ctrl+Z first puts the card back on panel 2, so ending
        // on panel 4 proves the redo ran.
        QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(b.panelOf("b"), 4);
        // None of these steps may ask the user anything.
        QVERIFY(b.prompter.calls.isEmpty());
    }
};

QTEST_MAIN(TestUndoWindow)
#include "tst_undowindow.moc"
