/*
 * Drives the panel dialogs through real mouse and keyboard events on a board window inside a main
 * window. The tests check the dialogs' texts, what they store and which controller requests they
 * cause. Shell builds the windows over the PanelBoard fixture, wires the labels and has each
 * refresh request re-place the cards. Its press and doubleClick aim events at a label's centre in
 * the view, and dialog finds a visible dialog among the main window's children. Each test builds
 * its own Shell, so the panels start from the fixture's state.
 */
#include "PanelBoard.h"
#include "app/PanelWiring.h"
#include "board/RefreshBoard.h"
#include "board/ui/BoardScene.h"
#include "board/ui/frmMain.h"
#include "panels/ui/frmPanelIDM.h"
#include "panels/ui/frmPanelName.h"
#include "store/BoardSettingsLoad.h"
#include "ui/frmMDIMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace zel;

namespace {

// The panels of PanelBoard on a board window inside a main window, their labels wired to
// the panel dialogs and a refresh placing the cards again.
struct Shell : PanelBoard {
    PanelClicks clicks;
    std::unique_ptr<frmMDIMain> main;
    QPointer<frmMain> board;

    Shell() {
        // Settings are loaded first and the panel limit is then forced to 20, so the tests do not
        // depend on the stored value.
        LoadBoardSettings(ctx);
        ctx.board.MaxPanels = 20;
        main = std::make_unique<frmMDIMain>(ctx);
        // board is a QPointer deleted in the destructor, before the unique_ptr main is destroyed.
        // If the window is destroyed earlier, the pointer becomes null and the delete does
        // nothing.
        board = new frmMain(ctx);
        board->resize(900, 500);
        board->show();
        board->buildBoard();
        ConnectPanelLabels(ctx, *main, *board, clicks);
        QObject::connect(&ctx.controller, &BoardController::refreshRequested,
                         [this] { RefreshBoard(ctx, *board->boardScene()); });
        // Drops any requests made while building, so each test's request log starts empty.
        requests.clear();
    }
    ~Shell() { delete board; }

    BoardScene* scene() const { return board->boardScene(); }
    // Returns the centre of the label's scene rectangle in viewport coordinates, which is where
    // press and doubleClick send their events.
    QPoint label(int panel) const {
        return board->view()->mapFromScene(
            scene()->panelLabelItem(panel)->sceneBoundingRect().center());
    }
    void press(int panel, Qt::MouseButton button, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(board->view()->viewport(), button, keys, label(panel));
        QTest::mouseRelease(board->view()->viewport(), button, keys, label(panel));
    }
    void doubleClick(int panel) {
        QWidget* viewport = board->view()->viewport();
        // A complete single press comes first, as with a real double-click. The label's own press
        // handling (the resume request nameDialog expects) therefore runs before the double-click.
        press(panel, Qt::LeftButton);
        QTest::mousePress(viewport, Qt::LeftButton, {}, label(panel));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, label(panel));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, label(panel));
    }
    template <class T> T* dialog() const {
        // Only a visible dialog counts, so a closed or hidden one reads as absent.
        for (T* open : main->findChildren<T*>())
            if (open->isVisible()) return open;
        return nullptr;
    }
};

void leaveTo(QWidget* from, QWidget* to) {
    // Focus events reach only the active window, so the window is activated first. Processing
    // events lets the box's leave check run before the caller looks at prompts.
    QApplication::setActiveWindow(from->window());
    from->setFocus();
    to->setFocus();
    QCoreApplication::processEvents();
}

} // namespace

class TestPanelWindows : public QObject {
    Q_OBJECT

private slots:
    // Keeps the application alive when the last window closes, since windows and dialogs are
    // opened and closed throughout the tests.
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

    // A double-click on a label opens the name dialog on that panel; the name is checked as
    // the box is left and at OK; OK stores the name and stacking, shows them on the label and
    // refreshes the board; Cancel leaves a bad name unchecked and stores nothing.
    void nameDialog() {
        Shell s;
        s.doubleClick(2);
        frmPanelName* d = s.dialog<frmPanelName>();
        QVERIFY(d);
        QApplication::setActiveWindow(d);
        QCOMPARE(d->windowTitle(), QString("Update Panel Name"));
        QCOMPARE(d->lblPN()->text(),
                 QString("Enter a suitable name (max 24)\nUse A Space to Empty"));
        QCOMPARE(d->txtPN()->text(), QString("B"));
        QCOMPARE(d->txtPN()->selectedText(), QString("B"));
        QCOMPARE(d->chkStack()->text(), QString("Stack this panel"));
        QVERIFY(!d->chkStack()->isChecked());
        // Both windows stay disabled while the dialog is open.
        QVERIFY(!s.main->isEnabled() && !s.board->isEnabled());
        QCOMPARE(s.requests.first(), QString("resume")); // the press before it
        QCOMPARE(s.requests.last(), QString("suspend"));

        d->txtPN()->setText(QString(25, 'x'));
        // Leaving the box with a 25-character name shows the leave check's text and puts focus
        // back in the box.
        leaveTo(d->txtPN(), d->cmdOK());
        QCOMPARE(s.prompter.messages(),
                 QStringList{"Between 1 and of 24 Characters are allowed"});
        QVERIFY(d->txtPN()->hasFocus());
        QTest::mouseClick(d->cmdOK(), Qt::LeftButton);
        QCOMPARE(s.prompter.messages().size(), 2); // the same check again, nothing stored
        QCOMPARE(s.panels(), PanelBoard::kBefore());

        d->txtPN()->setText("Crew 7");
        d->chkStack()->setChecked(true);
        QTest::mouseClick(d->cmdOK(), Qt::LeftButton);
        QCOMPARE(s.prompter.messages().size(), 2);
        QVERIFY(!s.dialog<frmPanelName>());
        // Only panel 2 changes, and the refresh gives the scene the new name and a Stack tag.
        QCOMPARE(s.panels(), QString("A Crew 7* C*#255 D E"));
        QCOMPARE(s.scene()->layout().panel(2)->name, QString("Crew 7"));
        QCOMPARE(s.scene()->layout().panel(2)->tag, QString("Stack"));
        QCOMPARE(s.requests.last(), QString("refresh"));
        QVERIFY(s.main->isEnabled() && s.board->isEnabled());

        s.doubleClick(3);
        d = s.dialog<frmPanelName>();
        QApplication::setActiveWindow(d);
        // C starts stacked, so the box is already checked when the dialog opens on panel 3.
        QVERIFY(d->chkStack()->isChecked());
        d->txtPN()->clear();
        // Pressing Cancel takes focus from the emptied box, yet no message is added, so Cancel
        // skips the leave check.
        QTest::mousePress(d->cmdCancel(), Qt::LeftButton);
        QTest::mouseRelease(d->cmdCancel(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!s.dialog<frmPanelName>());
        QCOMPARE(s.prompter.messages().size(), 2);
        QCOMPARE(s.panels(), QString("A Crew 7* C*#255 D E"));
        QVERIFY(s.main->isEnabled() && s.board->isEnabled());

        // A user below strength 6 is refused.
        s.ctx.session.Strength = Rights::parse("4");
        s.doubleClick(3);
        QVERIFY(!s.dialog<frmPanelName>());
        QCOMPARE(s.prompter.titles().last(), QString("Change Panel Label Denied"));
    }

    // A right-click on a label opens the panel dialog on that panel; a move refused keeps it
    // open, one accepted writes, asks for the reload and closes it.
    void panelDialog() {
        Shell s;
        s.press(4, Qt::RightButton);
        frmPanelIDM* d = s.dialog<frmPanelIDM>();
        QVERIFY(d);
        // A right-click alone asks to suspend and then to resume.
        QCOMPARE(s.requests, QStringList({"suspend", "resume"}));
        QCOMPARE(d->windowTitle(), QString("Panel Insert Delete and Move"));
        QCOMPARE(d->fraIDM()->title(), QString("Panels"));
        QCOMPARE(d->optMain(0)->text(), QString("Insert Panel Before"));
        QCOMPARE(d->optMain(1)->text(), QString("Delete Panel Number"));
        QCOMPARE(d->optMain(2)->text(), QString("Move Panel Number to Before"));
        QCOMPARE(d->lblMain()->text(),
                 QString("WARNING: In all cases you should ensure that you have a recent copy of "
                         "the board.\nAll other Users should exit. These are serious changes!"));
        QCOMPARE(d->txtMain()->text(), QString("4"));
        QCOMPARE(d->txtMain()->toolTip(), QString("Enter the appropriate panel number here"));
        QVERIFY(!d->txtPan()->isVisible());
        for (int i = 0; i < 3; ++i)
            QVERIFY(!d->optMain(i)->isChecked());

        QTest::mouseClick(d->cmdMain(1), Qt::LeftButton); // no choice: nothing
        QVERIFY(d->isVisible());
        QVERIFY(s.prompter.calls.isEmpty());

        // A right-click on another label while it is open offers that panel.
        s.press(5, Qt::RightButton);
        // The open dialog is reused rather than a second one being shown.
        QCOMPARE(s.dialog<frmPanelIDM>(), d);
        QCOMPARE(d->txtMain()->text(), QString("5"));

        QTest::mouseClick(d->optMain(2), Qt::LeftButton, {},
                          QPoint(8, d->optMain(2)->height() / 2));
        // Choosing the move option shows the Before box and changes the tooltips.
        QVERIFY(d->txtPan()->isVisible());
        QCOMPARE(d->txtMain()->toolTip(), QString("Enter the Moving Panel number here"));
        QCOMPARE(d->txtPan()->toolTip(), QString("Enter the Before Panel number here"));
        d->txtPan()->setText("5");
        QTest::mouseClick(d->cmdMain(1), Qt::LeftButton);
        QCOMPARE(s.prompter.titles(), QStringList{"From and Before the same"});
        QVERIFY(d->isVisible());

        d->txtPan()->setText("2");
        QTest::mouseClick(d->cmdMain(1), Qt::LeftButton);
        // 5 before 2 gives the same order as the "move left" row in tst_panelops.
        QCOMPARE(s.panels(), QString("A E B C*#255 D"));
        QCOMPARE(s.requests.last(), QString("reload"));
        QVERIFY(!s.dialog<frmPanelIDM>());

        s.press(1, Qt::RightButton);
        d = s.dialog<frmPanelIDM>();
        // The other command button closes the dialog.
        QTest::mouseClick(d->cmdMain(0), Qt::LeftButton);
        QVERIFY(!s.dialog<frmPanelIDM>());

        // Below strength 9 a right-click does nothing.
        s.ctx.session.Strength = Rights::parse("8");
        s.press(1, Qt::RightButton);
        QVERIFY(!s.dialog<frmPanelIDM>());
    }

    // A right-click with Shift asks for the label's colour, starting at the one it shows, and
    // paints and stores the choice.
    void labelColour() {
        Shell s;
        // Read before the press, so the dialog's starting value can be compared with the colour
        // the label showed.
        const long shown = s.scene()->layout().panel(2)->labelColour;
        s.prompter.answers << 65535;
        s.press(2, Qt::RightButton, Qt::ShiftModifier);
        QCOMPARE(s.prompter.calls.size(), 1);
        QCOMPARE(s.prompter.calls[0].kind, QString("colour"));
        QCOMPARE(s.prompter.calls[0].text, QString::number(shown));
        QCOMPARE(s.prompter.calls[0].title, QString("Label Colour"));
        QCOMPARE(s.scene()->layout().panel(2)->labelColour, 65535L);
        QCOMPARE(s.panels(), QString("A B#65535 C*#255 D E"));
        // Only the suspend request is logged: storing a colour asks for neither a refresh nor a
        // reload.
        QCOMPARE(s.requests, QStringList{"suspend"});
    }
};

// QTEST_MAIN starts a full QApplication, which the windows here need.
QTEST_MAIN(TestPanelWindows)
#include "tst_panelwindows.moc"
