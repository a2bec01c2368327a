/*
 * Drives the project settings dialog end to end against a real project database. The Dialog
 * fixture edits tblTCA and tblOrg, loads the board settings into the shared context, then opens
 * frmSettings over an owner window. Most tests read or change the dialog's numbered controls,
 * press its buttons or move the focus. They then check the prompter's recorded calls, the requests
 * list and the tblOrg row the dialog saved. The board must be loaded before the dialog is built,
 * and checks made on focus changes only run once events are processed, which the leave helper
 * does.
 */
#include "ProjectFixture.h"
#include "app/SettingsWiring.h"
#include "db/Recordset.h"
#include "settings/ui/frmSettings.h"
#include "store/BoardSettingsLoad.h"
#include "ui/frmMDIMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace zel;

namespace {

// A project with an alias on the card face and a custom order, its board loaded, the dialog
// open over a window titled "ZelCards".
struct Dialog : ProjectFixture {
    // Parent for the dialog; its title "ZelCards" is what the dialog's own title is built from,
    // giving "ZelCards Settings".
    QWidget owner;
    // Created only after LoadBoardSettings in the constructor, because the dialog fills its
    // controls from the loaded context.
    std::unique_ptr<frmSettings> w;

    Dialog()
        : ProjectFixture(
              ProjectOptions().file("Plan.mdb").at(QDateTime(QDate(2009, 1, 14), QTime(9, 0)))) {
        ctx.session.LanguageAbbrev = "ENG";
        // Gives card field lblZel3 the alias "Customer" and puts it on the card face and in
        // drop-down lists, so the Panels and Alias tabs have a named entry to show.
        db().execute("UPDATE tblTCA SET Display_name = 'Customer', Showme = True, Combome = True "
                     "WHERE Zel_Cardname = 'lblZel3'");
        // Panels_num 55 picks the Sunday-start year board, Card_Disp names the alias rather than a
        // numbered list, and the custom query columns give the Sort Order tab text to display.
        db().execute("UPDATE tblOrg SET Panels_num = 55, Card_Disp = 'Customer', "
                     "Use_Date = True, Use_Customqry = True, CustomQry = ', tblZelCards.Zel4', "
                     "UserVerofQry = 'Zel4; ', Time_banding = False");
        // The dialog reads the board from ctx, so the load must follow the table edits and come
        // before the dialog is made.
        LoadBoardSettings(ctx);
        owner.setWindowTitle("ZelCards");
        w = std::make_unique<frmSettings>(ctx, &owner);
        w->show();
        // Focus moves and key clicks in the tests only reach the dialog while it is the active
        // window.
        QApplication::setActiveWindow(w.get());
    }
    // Opens a new recordset on each call, so it sees whatever the dialog has saved by then.
    QVariant org(const QString& column) {
        return Recordset(db(), "SELECT * from tblOrg").value(column);
    }
    // Moves the focus inside the dialog and lets the deferred checks run.
    void leave(QWidget* from, QWidget* to) {
        from->setFocus();
        // The checks run from the event loop, so without these passes the assertions would see the
        // box before its check had run.
        QCoreApplication::processEvents();
        to->setFocus();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestSettingsWindow : public QObject {
    Q_OBJECT

private slots:
    // Opens the dialog on the fixture project and checks that each tab shows what the database
    // holds, with no prompt raised and only the opening request sent.
    void filledFromProject() {
        Dialog d;
        frmSettings& w = *d.w;
        QVERIFY(w.loaded());
        QCOMPARE(w.windowTitle(), QStringLiteral("ZelCards Settings"));
        QStringList tabs;
        for (int i = 0; i < w.tbsMain()->count(); ++i)
            tabs << w.tbsMain()->tabText(i);
        QCOMPARE(tabs, (QStringList{"Panels", "Colours", "Time Banding + ", "Sort Order", "Alias",
                                    "Organisation"}));
        // Only the current tab's frame is shown; switching to index 4 swaps which frame is
        // visible.
        QVERIFY(w.fraMain(0)->isVisible() && !w.fraMain(4)->isVisible());
        w.tbsMain()->setCurrentIndex(4);
        QVERIFY(!w.fraMain(0)->isVisible() && w.fraMain(4)->isVisible());

        // Panels: a Sunday year board, so the panel-size pick made at load warns of nothing.
        QCOMPARE(w.txtMain(0)->text(), QStringLiteral("8"));
        QCOMPARE(w.cboMain(2)->currentText(), QStringLiteral("Year - Sunday"));
        QCOMPARE(w.txtMain(2)->text(), QStringLiteral("30"));
        // No item is chosen because Card_Disp holds an alias name rather than a numbered list; the
        // label below shows the name instead.
        QCOMPARE(w.cboMain(1)->currentIndex(), -1);
        QCOMPARE(w.cboMain(1)->count(), 26);
        // Item 7 is the lblZel3 alias; choosing it stores list number 8, which okSavesAndReloads
        // expects in Card_Disp.
        QCOMPARE(w.cboMain(1)->itemText(7), QStringLiteral("Customer"));
        QCOMPARE(w.lblMain(7)->text(), QStringLiteral("  Customer"));
        QVERIFY(w.chkMain(3)->isChecked() && !w.chkMain(4)->isChecked());
        QVERIFY(d.prompter.calls.isEmpty());
        // Colours
        QCOMPARE(w.lblMain(102)->text(), QStringLiteral("Default Card Colour"));
        QCOMPARE(w.txtMain(101)->text(), QStringLiteral("Click to Change"));
        QCOMPARE(w.txtMain(105)->palette().color(QPalette::Base), QColor(0x40, 0x40, 0x40));
        // Time banding off: its times may not be typed, the spacing may.
        QVERIFY(!w.chkMain(201)->isChecked());
        QCOMPARE(w.txtMain(202)->text(), QStringLiteral("09:00:00"));
        QVERIFY(!w.txtMain(202)->isEnabled() && w.txtMain(205)->isEnabled());
        w.chkMain(201)->setChecked(true);
        QVERIFY(w.txtMain(204)->isEnabled());
        // Sort order
        QVERIFY(w.chkMain(301)->isChecked() && w.chkMain(302)->isChecked());
        QCOMPARE(w.lblMain(302)->text(), QStringLiteral("Zel4; "));
        QCOMPARE(w.lblMain(303)->text(), QStringLiteral(", tblZelCards.Zel4"));
        // The clear button for the custom order shows because Use_Customqry is on;
        // stickyQuestionBeforeClear checks that it is hidden when that is off.
        QVERIFY(w.cmdMain(2)->isVisibleTo(&w));
        QCOMPARE(w.cboMain(301)->itemText(26), QStringLiteral("Colour"));
        // Alias
        QCOMPARE(w.txtMain(408)->text(), QStringLiteral("Customer"));
        // Each alias text box is enabled by the tick box with the same number: 408 is on for the
        // Customer alias, and ticking 409 enables text box 409.
        QVERIFY(w.txtMain(408)->isEnabled() && !w.txtMain(409)->isEnabled());
        QVERIFY(w.chkMain(458)->isChecked() && !w.chkMain(459)->isChecked());
        QVERIFY(!w.chkMain(457)); // no drop-down list for Completed
        w.chkMain(409)->setChecked(true);
        QVERIFY(w.txtMain(409)->isEnabled());
        // Organisation
        QCOMPARE(w.txtMain(501)->text(), QStringLiteral("ZelCard System"));
        QCOMPARE(w.lblMain(508)->text(), QStringLiteral("Post Code"));
        // Opening sends a single "suspend" request and nothing more while the dialog stays open.
        QCOMPARE(d.requests, QStringList{"suspend"});
    }

    // Edits several tabs, presses OK and checks that each change reached tblOrg and tblPanel and
    // that a reload was requested.
    void okSavesAndReloads() {
        Dialog d;
        frmSettings& w = *d.w;
        w.txtMain(0)->setText("12");
        w.txtMain(2)->setText("40");
        // Each activation appends the chosen name to the heading list; indices 7 and 25 are stored
        // as 8 and 26 in Card_Disp.
        emit w.cboMain(1)->activated(7);  // Customer
        emit w.cboMain(1)->activated(25); // As Entered
        QCOMPARE(w.lblMain(7)->text(), QStringLiteral("Customer; As Entered; "));
        // Index 2 of the size list is the medium board, stored as Panels_num 40, while the 12
        // typed into box 0 becomes 12 tblPanel rows.
        emit w.cboMain(2)->activated(2); // Medium 40 max
        w.chkMain(5)->setChecked(true);
        w.txtMain(502)->setText("Ann");
        // The queued 255 answers the colour prompt that clicking box 103 raises, and it is saved
        // as PanelColour.
        d.prompter.answers.enqueue(255);
        QTest::mouseClick(w.txtMain(103), Qt::LeftButton);
        QCOMPARE(d.prompter.calls.last().title, QStringLiteral("Panel Colour"));
        // cmdMain(1) is OK; it must close the dialog as Accepted without raising any message.
        w.cmdMain(1)->click();

        QVERIFY2(d.prompter.messages().isEmpty(), qPrintable(d.prompter.messages().join('|')));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // A successful save adds "reload" after the opening "suspend".
        QCOMPARE(d.requests, (QStringList{"suspend", "reload"}));
        QCOMPARE(d.org("Card_Disp").toString(), QStringLiteral("8;26;"));
        QCOMPARE(d.org("Panels_num").toInt(), 40);
        QCOMPARE(d.org("Reload").toBool(), true);
        QCOMPARE(d.org("Owner").toString(), QStringLiteral("Ann"));
        QCOMPARE(d.org("PanelColour").toInt(), 255);
        QCOMPARE(d.org("Slots_Num").toInt(), 310);
        QCOMPARE(Recordset(d.db(), "SELECT * from tblPanel").recordCount(), 12);
    }

    // A read-only user's OK is refused with a prompt and leaves the dialog open; Cancel then
    // closes it without writing to tblOrg or asking for a reload.
    void refusedOkAndCancelStoreNothing() {
        Dialog d;
        frmSettings& w = *d.w;
        // The rights are lowered after the dialog has opened, so the refusal comes from the check
        // made when OK is pressed.
        d.ctx.session.Strength = Rights::readOnlyUser();
        w.txtMain(501)->setText("Changed");
        w.cmdMain(1)->click();
        QCOMPARE(d.prompter.titles(), QStringList{"Save Settings Denied"});
        QVERIFY(w.isVisible());
        w.cmdMain(0)->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(d.org("System_name").toString(), QStringLiteral("ZelCard System"));
        QCOMPARE(d.requests, QStringList{"suspend"});
    }

    // Ticking alias box 412 on its own makes OK refuse, and the dialog then switches to the Alias
    // tab with that box focused so the refused row is in view.
    void aliasRefusalShowsItsRow() {
        Dialog d;
        frmSettings& w = *d.w;
        w.chkMain(412)->setChecked(true);
        w.cmdMain(1)->click();
        QCOMPARE(d.prompter.titles(), QStringList{"Alias Settings"});
        QCOMPARE(w.tbsMain()->currentIndex(), 4);
        QCOMPARE(QApplication::focusWidget(), w.chkMain(412));
    }

    // Checks made when a box loses the focus, when Escape is pressed and on each key press.
    void boxesCheckedAsTheyAreLeft() {
        Dialog d;
        frmSettings& w = *d.w;
        w.tbsMain()->setCurrentIndex(2);
        w.chkMain(201)->setChecked(true);
        QLineEdit* start = w.txtMain(202);
        start->setFocus();
        QCoreApplication::processEvents();
        // "9:00" lacks the seconds that the 13:59:59 format wants, so leaving the box raises the
        // format message and sends the focus back.
        start->setText("9:00");
        d.leave(start, w.txtMain(203));
        QCOMPARE(d.prompter.messages(),
                 QStringList{"Please supply the value in the format 13:59:59"});
        QCOMPARE(start->text(), QStringLiteral("08:00:00"));
        QCOMPARE(QApplication::focusWidget(), start);

        // Escape puts back what the box held when it got the focus.
        QLineEdit* spacing = w.txtMain(205);
        spacing->setFocus();
        QCoreApplication::processEvents();
        spacing->setText("7");
        // Escape restores the box without closing the dialog.
        QTest::keyClick(spacing, Qt::Key_Escape);
        QCOMPARE(spacing->text(), QStringLiteral("1"));
        QVERIFY(w.isVisible());

        // Keys the box does not take are refused with a beep.
        w.tbsMain()->setCurrentIndex(0);
        QLineEdit* panels = w.txtMain(0);
        panels->setFocus();
        // End puts the caret after the 8, where a refused key would otherwise be appended.
        QTest::keyClick(panels, Qt::Key_End);
        QTest::keyClick(panels, 'x');
        QCOMPARE(panels->text(), QStringLiteral("8"));
        // Call 0 is the time format message from above, so the beep is call 1, followed by the
        // numbers message.
        QCOMPARE(d.prompter.calls[1].kind, QStringLiteral("beep"));
        QCOMPARE(d.prompter.messages().last(), QStringLiteral("You must supply Numbers"));
    }

    // With the custom order off, ticking its box and leaving raises a question. Answering No keeps
    // the clear button hidden, while a second departure with no answer queued shows it.
    void stickyQuestionBeforeClear() {
        Dialog d;
        frmSettings& w = *d.w;
        d.db().execute("UPDATE tblOrg SET Use_Customqry = False");
        // Reloads so that a second dialog is built with Use_Customqry off; the fixture's dialog
        // stays open until w.reject() at the end.
        LoadBoardSettings(d.ctx);
        frmSettings fresh(d.ctx, &d.owner);
        fresh.show();
        QApplication::setActiveWindow(&fresh);
        QVERIFY(!fresh.cmdMain(2)->isVisibleTo(&fresh));
        fresh.tbsMain()->setCurrentIndex(3);
        fresh.chkMain(201)->setChecked(true);
        fresh.chkMain(202)->setChecked(true);
        fresh.chkMain(302)->setChecked(true);
        d.prompter.answers.enqueue(Prompter::No);
        d.leave(fresh.chkMain(302), fresh.chkMain(301));
        QCOMPARE(d.prompter.titles(), QStringList{"ZelCards Settings"});
        QVERIFY(!fresh.cmdMain(2)->isVisibleTo(&fresh));
        d.leave(fresh.chkMain(302), fresh.chkMain(301));
        QVERIFY(fresh.cmdMain(2)->isVisibleTo(&fresh));
        // Clearing empties the stored order text but leaves the custom-order box ticked.
        fresh.cmdMain(2)->click();
        QVERIFY(fresh.lblMain(302)->text().isEmpty());
        QVERIFY(fresh.chkMain(302)->isChecked());
        w.reject();
    }

    // The project settings menu item must stay enabled through disableUnansweredItems once
    // ConnectProjectSettings has run on the same main window.
    void menuItemOpensTheDialog() {
        TestContext t;
        frmMDIMain main(t.ctx);
        ConnectProjectSettings(t.ctx, main);
        main.disableUnansweredItems();
        QVERIFY(main.item("mnuSettingsProj")->isEnabled());
    }
};

// QTEST_MAIN creates a QApplication, which the dialog's widgets need.
QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
