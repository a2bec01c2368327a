/*
 * Drives the frmReplace window with clicks, typing and focus changes over two cards on kDay: smith
 * on panel 2 and Jones on panel 3. The Replacer fixture sets an alias, a panel count of four and
 * the ENG language before opening the window over a plain parent widget and waiting until it is
 * active. Tests read back the window's controls, the prompter's calls as kind and text, the cards'
 * values and the board requests. The last test goes through the main window's menu signal wired by
 * ConnectReplace.
 */
#include "ProjectFixture.h"
#include "app/ReplaceWiring.h"
#include "bulk/ui/frmReplace.h"
#include "ui/frmMDIMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace zel;

namespace {

const QDate kDay(2007, 3, 14);

// Two cards on the board's date and a Find and Replace window over a stand-in main window.
struct Replacer : ProjectFixture {
    QWidget main;
    frmReplace* w = nullptr;
    int smith = 0, jones = 0;
    // True once the window became the active window, which the first test requires.
    bool active = false;

    Replacer() {
        smith = insertCard(
            {{"Owning_Panel", 2}, {"Zel_Start", kDay}, {"Zel3", "smith"}, {"Removed", false}});
        jones = insertCard(
            {{"Owning_Panel", 3}, {"Zel_Start", kDay}, {"Zel3", "Jones"}, {"Removed", false}});
        db().execute("UPDATE tblTCA SET Display_name = 'Client' WHERE Zel_Cardname = 'lblZel3'");
        // Gives the panel combo its four entries.
        ctx.board.PanelCount = 4;
        ctx.session.LanguageAbbrev = "ENG";
        w = new frmReplace(ctx, &main);
        main.show();
        w->show();
        w->activateWindow();
        active = QTest::qWaitForWindowActive(w);
    }
    ~Replacer() { delete w; }

    // The next control the Tab key reaches.
    static QWidget* nextTab(QWidget* from) {
        // Follows the focus chain past widgets without Tab focus; the chain must hold one that has
        // it, or the loop does not end.
        QWidget* next = from->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& call : prompter.calls)
            out << call.kind + ":" + call.text;
        return out;
    }
};

} // namespace

class tst_replacewindow : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsTextsAndHoldsTheRefresh();
    void optionButtonsAndClear();
    void replacesFromOk();
    void refusesColourLettersAndLongTexts();
    void cancelClosesWithoutResuming();
    void menuOpensItUnlessReadOnly();
};

void tst_replacewindow::opensWithItsTextsAndHoldsTheRefresh() {
    Replacer f;
    QVERIFY(f.active);
    QCOMPARE(f.w->windowTitle(), "ZelCards Find and Replace");
    QVERIFY(f.w->isModal());
    QCOMPARE(f.requests, QStringList{"suspend"});
    QVERIFY(f.w->chkDate()->isChecked());
    QVERIFY(!f.w->chkPanel()->isChecked());
    QVERIFY(f.w->cboPanel()->isHidden());
    QCOMPARE(f.w->cboPanel()->count(), 4);
    // 27 entries, with the Zel3 alias at 7 and Colour at 25 in the ENG spelling.
    QCOMPARE(f.w->cboRplB()->count(), 27);
    QCOMPARE(f.w->cboRplB()->itemText(7), "Client");
    QCOMPARE(f.w->cboRplB()->itemText(25), "Colour");
    QCOMPARE(f.w->lblUsrView()->text(), "");
    QVERIFY(f.w->lblSysview()->isHidden());
    QCOMPARE(f.w->cmdMain(0)->text(), "Cancel");
    QVERIFY(f.w->cmdMain(1)->isDefault());
    QCOMPARE(f.w->cmdMain(2)->toolTip(), "Use this button to Clear the Selection");
    // Tab order runs from Replace to OK, then Cancel, then Clear.
    QCOMPARE(Replacer::nextTab(f.w->txtReplace()), f.w->cmdMain(1));
    QCOMPARE(Replacer::nextTab(f.w->cmdMain(1)), f.w->cmdMain(0));
    QCOMPARE(Replacer::nextTab(f.w->cmdMain(0)), f.w->cmdMain(2));

    f.w->chkPanel()->click();
    QVERIFY(f.w->cboPanel()->isVisible());
}

void tst_replacewindow::optionButtonsAndClear() {
    Replacer f;
    f.w->optFindnull()->click();
    QVERIFY(!f.w->txtFind()->isEnabled());
    QVERIFY(f.w->txtReplace()->isEnabled());
    f.w->optReplNull()->click();
    QVERIFY(f.w->txtFind()->isEnabled());
    QVERIFY(!f.w->txtReplace()->isEnabled());

    // chooseField shows the caption and the table-qualified column name.
    f.w->chooseField(7);
    QCOMPARE(f.w->lblUsrView()->text(), "Client");
    QCOMPARE(f.w->lblSysview()->text(), "tblZelCards.Zel3");
    f.w->txtFind()->setText("a");
    // Clear empties both labels and the Find text and unsets both empty options, enabling Replace
    // again.
    f.w->cmdMain(2)->click();
    QCOMPARE(f.w->lblUsrView()->text(), "");
    QCOMPARE(f.w->lblSysview()->text(), "");
    QCOMPARE(f.w->txtFind()->text(), "");
    QVERIFY(f.w->txtReplace()->isEnabled());
    QVERIFY(!f.w->optFindnull()->isChecked() && !f.w->optReplNull()->isChecked());

    // With no field chosen, OK only shows a message and puts focus on the field list.
    f.w->cmdMain(1)->click();
    QCOMPARE(f.texts(), QStringList{"message:You must select a field or choose Cancel"});
    QCOMPARE(f.w->focusWidget(), f.w->cboRplB());
}

void tst_replacewindow::replacesFromOk() {
    Replacer f;
    f.w->chooseField(7);
    f.w->txtFind()->setText("smith");
    f.w->txtReplace()->setText("Smyth");
    f.w->cmdMain(1)->click();

    QCOMPARE(f.cardField(f.smith, "Zel3").toString(), "Smyth");
    QCOMPARE(f.cardField(f.jones, "Zel3").toString(), "Jones");
    QCOMPARE(f.texts(),
             (QStringList{"message:1 ZelCards are about to be changed, Save all changes?",
                          "message:1 ZelCards have been replaced label Client"}));
    QCOMPARE(f.requests, (QStringList{"suspend", "refresh", "resume"}));
    // The window stays open after a successful replace, so a second OK can run on the same field.
    QVERIFY(f.w->isVisible());

    f.prompter.calls.clear();
    f.w->txtFind()->setText("nobody");
    f.w->cmdMain(1)->click();
    QCOMPARE(f.texts(), QStringList{"message: No ZelCards found. Try again"});
}

void tst_replacewindow::refusesColourLettersAndLongTexts() {
    Replacer f;
    // Choosing the colour field warns first, in the ENG spelling set by the fixture.
    f.w->chooseField(25);
    QCOMPARE(f.prompter.calls.last().title, "Changing Colours of ZelCards");
    f.prompter.calls.clear();

    f.w->txtReplace()->setFocus();
    // The letter is dropped with a beep and a message, while the digits are typed.
    QTest::keyClicks(f.w->txtReplace(), "1a2");
    QCOMPARE(f.w->txtReplace()->text(), "12");
    QCOMPARE(f.texts(),
             (QStringList{"beep:", "message:Only Numerics are valid for colour replacement,\ntry "
                                   "creating a report which contains colour to\nidentify and "
                                   "replace the colour you want. Be Careful"}));

    f.prompter.calls.clear();
    f.w->chooseField(8);
    f.w->txtReplace()->setText(QString(31, '9'));
    // Moving focus away from a 31-character Replace text shows the length message; QTRY_COMPARE
    // keeps processing events until focus is back in Replace.
    f.w->txtFind()->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.texts(), QStringList{"message:The length of this field is too long"});
    QTRY_COMPARE(f.w->focusWidget(), f.w->txtReplace());
}

void tst_replacewindow::cancelClosesWithoutResuming() {
    Replacer f;
    f.w->cmdMain(0)->click();
    QVERIFY(!f.w->isVisible());
    // Unlike a completed replace, Cancel asks for no refresh and no resume.
    QCOMPARE(f.requests, QStringList{"suspend"});
}

void tst_replacewindow::menuOpensItUnlessReadOnly() {
    ProjectFixture p(ProjectOptions().readOnly());
    frmMDIMain main(p.ctx);
    ConnectReplace(p.ctx, main);
    emit main.findReplaceRequested();
    // Read-only rights stop the menu at a single refusal, before any window opens.
    QCOMPARE(p.prompter.calls.size(), 1);
    QCOMPARE(p.prompter.calls[0].title, "Sorry No Replace in Read Only Mode");

    p.ctx.session.Strength = Rights::fullUser();
    QString opened;
    // Fires inside the window's modal event loop; reject closes the window so the emit returns.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = w->objectName();
            QMetaObject::invokeMethod(w, "reject");
        }
    });
    emit main.findReplaceRequested();
    QCOMPARE(opened, "frmReplace");
}

QTEST_MAIN(tst_replacewindow)
#include "tst_replacewindow.moc"
