/*
 * Drives the frmDelete window and the main window's Remove Old menu wiring against a three-card
 * board whose clock reads 15 January 2008 at 09:00. The tests click the window's controls as a
 * user would and read back the cards left, the prompter's messages and the board requests the
 * window makes. Those requests show the board refresh held when the window opens and released only
 * after a deletion.
 */
#include "ProjectFixture.h"
#include "app/RemoveOldWiring.h"
#include "bulk/ui/frmDelete.h"
#include "ui/frmMDIMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace zel;

namespace {

// A board with panels named in part and three January cards, one of them on panel 2.
struct Board : ProjectFixture {
    // Every card and the From picker's starting date use this fixed clock day, 15 January 2008.
    Board() : ProjectFixture(ProjectOptions().at(QDateTime(QDate(2008, 1, 15), QTime(9, 0)))) {
        // Gives panel 2 a display name so the panel list can be checked to show it.
        db().execute("UPDATE tblPanel SET Display_name = 'Kitchen' WHERE Panel = 2");
        for (int panel : {1, 2, 3})
            insertCard({{"Owning_Panel", panel},
                        {"Zel_Start", QDate(2008, 1, 15)},
                        {"Zel3", QString("p%1").arg(panel)},
                        {"Removed", false}});
    }
    QStringList left() { return column("SELECT Zel3 FROM tblZelCards ORDER BY Zel_Ref"); }
};

} // namespace

class TestRemoveOldWindow : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheSelectionOff() {
        Board b;
        frmDelete w(b.ctx);
        QCOMPARE(w.windowTitle(), "Delete ZelCards");
        QCOMPARE(b.requests, QStringList{"suspend"});
        QVERIFY(w.optAllRecs()->isChecked());
        for (QWidget* off : std::initializer_list<QWidget*>{w.chkRemoved(), w.cboDeletepanel(),
                                                            w.DTPickerFrom(), w.DTPickerTo()})
            QVERIFY(!off->isEnabled());
        // No panel is chosen at first, so the box shows its "All" placeholder; item 1 is panel 2,
        // as the OK test deleting p2 after picking index 1 shows.
        QCOMPARE(w.cboDeletepanel()->currentText(), "");
        QCOMPARE(w.cboDeletepanel()->placeholderText(), "All");
        QCOMPARE(w.cboDeletepanel()->itemText(1), "Kitchen");
        QCOMPARE(w.DTPickerFrom()->date(), QDate(2008, 1, 15));
        w.optSelection()->click();
        QVERIFY(w.chkRemoved()->isEnabled() && w.DTPickerTo()->isEnabled());
        w.chkRemoved()->setChecked(true);
        // Going back to all cards disables the removed box without clearing it, so the selection
        // still carries removedOnly.
        w.optAllRecs()->click();
        QVERIFY(!w.chkRemoved()->isEnabled());
        QVERIFY(w.selection().removedOnly);
    }

    void okDeletesAPanelsCardsAndRefreshesTheBoard() {
        Board b;
        frmDelete w(b.ctx);
        w.show();
        w.optSelection()->click();
        w.cboDeletepanel()->setCurrentIndex(1);
        b.prompter.answers << Prompter::Yes;
        w.cmdOK()->click();
        QCOMPARE(b.left(), (QStringList{"p1", "p3"}));
        QCOMPARE(b.prompter.messages().last(),
                 "1 ZelCards have been Deleted \nFor efficiency you should now compact the "
                 "database");
        // A completed deletion closes the window as accepted, and the board requests show refresh
        // then resume after the first suspend.
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(b.requests, (QStringList{"suspend", "refresh", "resume"}));
        QVERIFY(!w.pbrMain()->isVisible());
    }

    void answeringNoLeavesTheWindowOpen() {
        Board b;
        frmDelete w(b.ctx);
        w.show();
        b.prompter.answers << Prompter::No;
        w.cmdOK()->click();
        QVERIFY(w.isVisible());
        QCOMPARE(b.left().size(), 3);
        // Answering No leaves suspend as the only request: the board is neither refreshed nor
        // resumed.
        QCOMPARE(b.requests, QStringList{"suspend"});
    }

    void leavingAnEarlierToDateWarns() {
        Board b;
        frmDelete w(b.ctx);
        w.show();
        w.optSelection()->click();
        w.DTPickerTo()->setDate(QDate(2008, 1, 1));
        w.DTPickerTo()->setFocus();
        // Focus changes are delivered through the event loop, so each move is followed by
        // processEvents before the warning is read.
        QApplication::processEvents();
        w.cmdOK()->setFocus();
        QApplication::processEvents();
        QCOMPARE(b.prompter.titles(), QStringList{"Delete ZelCards"});
        QCOMPARE(b.prompter.messages(), QStringList{"Your To date is Earlier than your From date\n"
                                                    "This will cause ZelCard selection to fail!"});
    }

    void theMenuAdvisesSavingFirstThenOpensTheWindow() {
        Board b;
        frmMDIMain main(b.ctx);
        ConnectRemoveOld(b.ctx, main);
        main.show();
        bool opened = false;
        // The zero-delay timer can only fire inside an event loop, so it runs while the window is
        // shown modally during the emit and cancels it so the emit can return.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<frmDelete*>(QApplication::activeModalWidget());
            opened = w != nullptr;
            if (w) w->cmdCancel()->click();
        });
        emit main.removeOldCardsRequested();
        QVERIFY(opened);
        QCOMPARE(b.prompter.calls.first().text,
                 "Before you do this I strongly advise that you save the database\n" + b.path +
                     "\nThe current size is: " + QString::number(QFileInfo(b.path).size()));
        QCOMPARE(b.prompter.calls.first().title, main.windowTitle() + " Remove Old Records");
        QCOMPARE(b.prompter.calls.at(1).kind, "save"); // the Save As step, here abandoned
        QCOMPARE(b.left().size(), 3);
    }
};

QTEST_MAIN(TestRemoveOldWindow)
#include "tst_removeoldwindow.moc"
