/*
 * Tests the re-analysis window, frmFlip, covering the suspend request when it opens, its drop-down
 * of fields with nothing chosen, the warning for OK without a field, and a successful run. On that
 * run the first-use pause lets events through, and the window asks for a refresh and then a
 * resume. The last case opens the window through ConnectReanalyse from the main window's toolbar
 * request.
 */
#include "ProjectFixture.h"
#include "app/ReanalyseWiring.h"
#include "bulk/ui/frmFlip.h"
#include "ui/frmMDIMain.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zel;

namespace {

// Two cards on panel 2 with different Zel4 values, so re-analysing by Zel4 gives two ranks.
struct Board : ProjectFixture {
    Board() {
        ctx.board.MaxPanels = 20;
        for (const char* name : {"Smith", "Brown"})
            insertCard({{"Owning_Panel", 2},
                        {"Zel_Start", QDate(2007, 3, 14)},
                        {"Zel4", QString::fromLatin1(name)},
                        {"Removed", false}});
    }
};

} // namespace

class TestReanalyseWindow : public QObject {
    Q_OBJECT
private slots:
    void opensWithNothingChosen() {
        Board b;
        frmFlip w(b.ctx);
        QCOMPARE(w.windowTitle(), "Re Analyse the Data");
        QCOMPARE(b.requests, QStringList{"suspend"});
        QCOMPARE(w.cboFlip()->count(), 18);
        // With no alias set, item 1 shows the field name Zel4 itself.
        QCOMPARE(w.cboFlip()->itemText(1), "Zel4");
        QCOMPARE(w.cboFlip()->currentIndex(), -1);
        QVERIFY(w.cmdOK()->isDefault());
        // Tab moves from Cancel to OK.
        QCOMPARE(w.cmdCancel()->nextInFocusChain(), w.cmdOK());
    }

    void okWithoutAFieldSaysSoAndCloses() {
        Board b;
        frmFlip w(b.ctx);
        w.show();
        w.cmdOK()->click();
        QCOMPARE(b.prompter.messages(),
                 QStringList{"You must select something from the drop down list"});
        QCOMPARE(b.prompter.titles(), QStringList{"Flip data error"});
        // The window hides without setting the mode or asking for a resume.
        QVERIFY(!w.isVisible());
        QVERIFY(!b.ctx.session.ReanalyseMode);
        QCOMPARE(b.requests, QStringList{"suspend"});
    }

    // The first re-analysis pauses with events running; closing the window meanwhile waits
    // for the end.
    void okRegroupsTheBoard() {
        Board b;
        frmFlip w(b.ctx);
        // A short pause keeps the test quick while still leaving time for the timer to fire during
        // it.
        w.setFirstUsePause(std::chrono::milliseconds(200));
        w.show();
        w.cboFlip()->setCurrentIndex(1);
        bool stayed = false;
        // The timer fires while the pause runs events; the close must wait, so the window is still
        // visible.
        QTimer::singleShot(20, [&] {
            w.close();
            stayed = w.isVisible();
        });
        w.cmdOK()->click();
        QVERIFY(stayed);
        QVERIFY(b.prompter.calls.isEmpty());
        QVERIFY(b.ctx.session.ReanalyseMode);
        QVERIFY(b.ctx.session.ReanalysedOnce);
        QCOMPARE(b.ctx.session.ReanalyseField, "Zel4");
        QCOMPARE(b.column("SELECT flipfield FROM tblFlip ORDER BY rank"),
                 (QStringList{"Brown", "Smith"}));
        // The refresh comes before the resume, after the window's own suspend.
        QCOMPARE(b.requests, (QStringList{"suspend", "refresh", "resume"}));
        QVERIFY(!w.isVisible());
    }

    // The toolbar's request opens the window beside the board, not over it.
    void theToolbarOpensItOnce() {
        Board b;
        frmMDIMain main(b.ctx);
        ConnectReanalyse(b.ctx, main);
        emit main.reanalyseRequested();
        auto* w = main.findChild<frmFlip*>();
        QVERIFY(w && w->isVisible() && !w->isModal());
        w->close();
        // Lets the window finish closing before main is destroyed.
        QApplication::processEvents();
    }
};

QTEST_MAIN(TestReanalyseWindow)
#include "tst_reanalysewindow.moc"
