/*
 * Opens real card windows through OpenCard on a fixture project: the top window, its base window
 * and their two shadows. It checks what they show, how fields are checked when the focus leaves
 * them, and how the windows save, close, place themselves and write to the project. User holds one
 * opened card, keeps the top window in a QPointer so a case can see it deleted, and finds widgets
 * by name across the top window, its base and the top shadow. Many checks run on focus changes, so
 * cases move the focus with leaveTo and let posted events run. The clock is 09:00 on kToday, and
 * dates follow the UK locale set in initTestCase.
 */
#include "OpenedUrls.h"
#include "ProjectFixture.h"
#include "QuietRaise.h"
#include "app/OpenCard.h"
#include "board/ui/frmMain.h"
#include "card/CardOutputs.h"
#include "card/PanelDate.h"
#include "card/ui/CardFace.h"
#include "card/ui/frmZelBase.h"
#include "card/ui/frmZelTop.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "reports/ui/frmReportPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimeEdit>

using namespace zel;

namespace {

// New cards default to this date, and on a Monday-first week board it is day 3.
const QDate kToday(2009, 1, 14); // a Wednesday
// Warning shown when a stored card's panel lies outside 1 to MaxPanels.
const QString kOutOfRange =
    "This record is Black to highlight the fact that the panel is out of Range, please select "
    "a panel\nfrom the drop down, then click the check box to save and correct the record";

// One user's copy of the program on a new project, or on `shared` beside another user: signed
// on as a full user, Monday weeks, fields of 30 characters.
struct User : ProjectFixture {
    // Guarded so it becomes null once the windows delete themselves, which the destructor and
    // readOnlyUser rely on.
    QPointer<frmZelTop> top;

    // Passing another User's path as shared puts both users on one project file, so each sees the
    // other's open-card mark in tblUsers.
    explicit User(const QString& login = "bob", const QString& shared = {})
        : ProjectFixture(ProjectOptions()
                             .at(QDateTime(kToday, QTime(9, 0)))
                             .signedOnAs(login)
                             .sharing(shared)) {
        // 30 is the limit that fieldTooLongIsRefused and dropDownTrimsLongValues test against.
        ctx.view.FieldLength = 30;
        ctx.board.MaxPanels = 20;
        ctx.board.PanelCount = 8;
        ctx.board.FirstDayOfWeek = 2;
        // The colour a new card takes when it is opened without one, as newCardTimesOnABandedBoard
        // reads back.
        ctx.board.Card_Colour = "16744703";
    }
    // Deleting a null QPointer does nothing, so windows that already deleted themselves are not
    // freed twice.
    ~User() { delete top; }

    // Stores a card from 10:00 to 11:30 with the memo Gate code 4. The arguments set the panel,
    // dates, completion, Zel3 and Zel13.
    int add(int panel = 3, QDate start = kToday, QDate end = kToday, bool completed = false,
            const QString& zel3 = {}, const QString& zel13 = {}) {
        return insertCard({{"Owning_Panel", panel},
                           {"Completed", completed},
                           {"Removed", false},
                           {"Colour", 255},
                           {"Y_Coord", 1300},
                           {"Zel_Start", start},
                           {"Zel_End", end},
                           {"Start_Time", QTime(10, 0)},
                           {"End_Time", QTime(11, 30)},
                           {"Zel3", zel3},
                           {"Zel13", zel13},
                           {"Zel_memo", "Gate code 4"}});
    }
    // Null when the login has no tblUsers row, which is how a case tells that opening wrote
    // nothing.
    QVariant openRef(const QString& login) {
        Recordset rs(db(), "select * from tblUsers where userid = " + quoteText(login));
        return rs.eof() ? QVariant() : rs.value("zelrefopen");
    }

    // ref 0 opens a new card, or a copy when TemplateRef is set. The colour is handed to OpenCard,
    // and board tells the windows which board window to work with.
    frmZelTop* open(int ref = 0, std::optional<long> colour = {}, QWidget* owner = nullptr,
                    BoardWindowSource board = {}) {
        ctx.card.CardRef = ref;
        top = OpenCard(ctx, owner, std::move(board), colour);
        // Activated so that later focus moves land in the card window.
        QApplication::setActiveWindow(top);
        return top;
    }
    // Looks in the top window, then the base window, then the top shadow, and returns null if none
    // has a child of that name.
    template <class T = QWidget> T* w(const QString& name) {
        if (auto* found = top->findChild<T*>(name)) return found;
        if (auto* found = top->base()->findChild<T*>(name)) return found;
        return top->topShadow()->findChild<T*>(name);
    }
    // Moves the focus inside the active card window and lets deferred focus moves run.
    void leaveTo(QWidget* from, QWidget* to) {
        // Focus only moves inside the active window, so each side's window is activated before it
        // takes the focus.
        QApplication::setActiveWindow(from->window());
        from->setFocus();
        if (to->window() != from->window()) QApplication::setActiveWindow(to->window());
        to->setFocus();
        // Lets focus-out checks and deferred focus moves run before the case checks their effects.
        QCoreApplication::processEvents();
    }
};

// The widest text a date picker of `format` shows over a whole year.
int widestDate(const QFontMetrics& fm, const QString& format) {
    // The widest rendering over every day of 2009 in the default locale, so the longest month or
    // day name is covered.
    int widest = 0;
    for (QDate d(2009, 1, 1); d.year() == 2009; d = d.addDays(1))
        widest = std::max(widest, fm.horizontalAdvance(QLocale().toString(d, format)));
    return widest;
}

// Where a label's text ends, and a little room after it.
QRect labelTextRect(const QLabel* label) {
    // Starts at the label's position in its parent, is as high as the label, and is 2 pixels wider
    // than its text.
    return QRect(label->pos(),
                 QSize(label->fontMetrics().horizontalAdvance(label->text()) + 2, label->height()));
}

} // namespace

class TestCardWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // Stops a closed card window from ending the application between cases.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QuietenRaiseWarnings();
    }

    void existingCardOpens_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("startTip");
        QTest::addColumn<QString>("endTip");
        // Start tips count the days elapsed until today. End tips count the days until a future
        // end, or show a past or present end as -3 days ago or 0 days ago.
        QTest::newRow("starting today")
            << kToday << kToday.addDays(2) << "0 days elapsed until today"
            << "2 days until this date";
        QTest::newRow("ended three days ago")
            << kToday.addDays(-10) << kToday.addDays(-3) << "10 days elapsed until today"
            << "-3 days ago";
        QTest::newRow("ending today")
            << kToday.addDays(-1) << kToday << "1 days elapsed until today"
            << "0 days ago";
    }
    void existingCardOpens() {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, startTip);
        QFETCH(QString, endTip);
        User bob;
        // Panel 5, completed, with Boiler in Zel3 and Flat 2 in Zel13.
        const int ref = bob.add(5, start, end, true, "Boiler", "Flat 2");
        bob.open(ref, 255);

        QCOMPARE(bob.w<QDateEdit>("dtpStartDate")->toolTip(), startTip);
        QCOMPARE(bob.w<QDateEdit>("dtpEndDate")->toolTip(), endTip);
        QCOMPARE(bob.w<QDateEdit>("dtpStartDate")->date(), start);
        QCOMPARE(bob.w<QDateEdit>("dtpEndDate")->date(), end);
        QCOMPARE(bob.w<QTimeEdit>("dtpStartTime")->time(), QTime(10, 0));
        QCOMPARE(bob.w<QTimeEdit>("dtpEndTime")->time(), QTime(11, 30));
        QCOMPARE(bob.w<QLineEdit>("txtZelRef")->text(), QString::number(ref));
        QCOMPARE(bob.w<QLineEdit>("txtZel3")->text(), "Boiler");
        QCOMPARE(bob.w<QLineEdit>("txtZel13")->text(), "Flat 2");
        QCOMPARE(bob.w<QPlainTextEdit>("txtMemo")->toPlainText(), "Gate code 4");
        // The panel list is indexed from 0, so panel 5 is index 4.
        QCOMPARE(bob.w<QComboBox>("cboPanel")->currentIndex(), 4);
        QCOMPARE(bob.w<QComboBox>("cboPanel")->currentText(), "Panel 5");
        QVERIFY(bob.w<QAbstractButton>("Check1")->isChecked());
        QCOMPARE(bob.w<QPushButton>("btnPrint")->toolTip(),
                 "Print Stored Details for this card #" + QString::number(ref));
        QVERIFY(bob.w<QPushButton>("btnPrint")->isEnabled());
        QCOMPARE(bob.w<QPushButton>("btnReplicate")->toolTip(), "Replicate this card");
        QVERIFY(bob.w<QPushButton>("btnReplicate")->isEnabled());
        QCOMPARE(bob.w<QPushButton>("btnDone")->toolTip(), "OK save me");
        QCOMPARE(bob.top->cardColour(), 255L);
        // Opening a stored card as a full user marks it open for bob in tblUsers.
        QCOMPARE(bob.openRef("bob").toInt(), ref);
        QVERIFY(bob.prompter.messages().isEmpty());

        // form() returns the values a save would start from, including those read at open.
        const CardForm form = bob.top->form();
        QCOMPARE(form.zelRefText, QString::number(ref));
        QVERIFY(form.completedAtOpen);
        // The height read at open is kept as text.
        QCOMPARE(form.yCoordAtOpen, "1300");
        QVERIFY(!form.rowStampAtOpen.isEmpty());
    }

    void panelOutOfRange_data() {
        QTest::addColumn<int>("panel");
        // Both 0 and 21 lie outside 1 to 20.
        QTest::newRow("panel 0") << 0;
        QTest::newRow("above the maximum") << 21;
    }
    void panelOutOfRange() {
        QFETCH(int, panel);
        User bob;
        bob.open(bob.add(panel));
        QCOMPARE(bob.prompter.messages(), QStringList{kOutOfRange});
        QCOMPARE(bob.prompter.titles(), QStringList{"Panel Out of Range"});
        auto* cbo = bob.w<QComboBox>("cboPanel");
        // Nothing is selected, so the stored number shows only in txtOwning_Panel.
        QCOMPARE(cbo->currentIndex(), -1);
        QCOMPARE(bob.w<QLineEdit>("txtOwning_Panel")->text(), QString::number(panel));
        // Leaving the list with nothing picked leaves panel 0 for the save to correct.
        bob.leaveTo(cbo, bob.w("txtZel3"));
        // The box changes from the stored number to 0.
        QCOMPARE(bob.w<QLineEdit>("txtOwning_Panel")->text(), "0");
    }

    // A new card with TemplateRef set copies the template's fields, times and panel, but takes
    // today's date, clears completion and has no reference until it is saved.
    void fastCreateCopy() {
        User bob;
        const int tmpl =
            bob.add(6, kToday.addDays(-30), kToday.addDays(-29), true, "Boiler", "Flat 2");
        bob.ctx.card.TemplateRef = tmpl;
        // The colour passed here comes back unchanged from cardColour().
        bob.open(0, 65280);

        QCOMPARE(bob.w<QLineEdit>("txtZelRef")->text(), QString());
        QCOMPARE(bob.w<QLineEdit>("txtZel3")->text(), "Boiler");
        QCOMPARE(bob.w<QLineEdit>("txtZel13")->text(), "Flat 2");
        QCOMPARE(bob.w<QTimeEdit>("dtpStartTime")->time(), QTime(10, 0));
        // Panel 6 is index 5.
        QCOMPARE(bob.w<QComboBox>("cboPanel")->currentIndex(), 5);
        QCOMPARE(bob.w<QDateEdit>("dtpStartDate")->date(), kToday);
        QCOMPARE(bob.w<QDateEdit>("dtpEndDate")->date(), kToday);
        // The start date text is in day-first form.
        QCOMPARE(bob.w<QLineEdit>("txtZel_Start")->text(), "14/01/2009");
        QVERIFY(!bob.w<QAbstractButton>("Check1")->isChecked());
        QVERIFY(!bob.w<QPushButton>("btnReplicate")->isEnabled());
        QCOMPARE(bob.top->cardColour(), 65280L);
        QVERIFY(bob.openRef("bob").isNull()); // no tblUsers write
        // CardRef holds the template's reference while the copy is open.
        QCOMPARE(bob.ctx.card.CardRef, tmpl);
        QVERIFY(!bob.top->form().completedAtOpen);

        // Not stored yet: "P" puts out the template's stored details.
        OpenedUrls opened;
        // tblColours is created before P is pressed, here and in printOutputs.
        bob.db().execute("CREATE TABLE tblColours (ColNum LONG, ColDesc TEXT(50))");
        QVERIFY(bob.w<QPushButton>("btnPrint")->isEnabled());
        QTest::mouseClick(bob.w<QPushButton>("btnPrint"), Qt::RightButton);
        // OpenedUrls records each URL the program asks to open, here the template's details file.
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(CardDetailsPath(bob.path, tmpl))});
    }

    // A read-only user can look but not save or replicate, and is not tracked as holding the card.
    void readOnlyUser() {
        User bob;
        bob.ctx.session.Strength = Rights::readOnlyUser();
        const int ref = bob.add();
        // A stale mark of 77 shows that opening does not write the mark for this user.
        bob.db().execute("INSERT INTO tblUsers (userId, zelrefopen) VALUES ('bob', 77)");
        bob.open(ref, 255);
        QVERIFY(!bob.w<QPushButton>("btnDone")->isEnabled());
        QVERIFY(!bob.w<QPushButton>("btnReplicate")->isEnabled());
        QCOMPARE(bob.openRef("bob").toInt(), 77); // not tracked

        QTest::mouseClick(bob.w<QPushButton>("btnExit"), Qt::LeftButton);
        // Leaving with X still clears bob's mark and the card reference, and lets the board
        // resume.
        QCOMPARE(bob.openRef("bob").toInt(), 0);
        QCOMPARE(bob.ctx.card.CardRef, 0);
        QCOMPARE(bob.requested("resume"), 1);
        // The windows delete themselves later; running deferred deletes makes the QPointer null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!bob.top);
    }

    void anotherUserHasTheCardOpen() {
        // ann and bob share one project file, and ann opens the card first.
        User ann("ann"), bob("bob", ann.path);
        const int ref = ann.add();
        ann.open(ref, 255);
        QVERIFY(ann.prompter.messages().isEmpty());

        bob.open(ref, 255);
        // bob is told who holds the card and its reference, with a Warning icon, and still gets
        // the windows.
        QCOMPARE(bob.prompter.messages(),
                 QStringList{"ann has this ZelCard #" + QString::number(ref) + " open"});
        QCOMPARE(bob.prompter.titles(), QStringList{"Another user has the card open"});
        QCOMPARE(bob.prompter.calls.first().icon, int(Prompter::Warning));
        QVERIFY(bob.top->isVisible()); // warned, not refused

        // ann leaving clears only her own mark, and bob's stays on the card.
        ann.top->exitNoChange();
        QCOMPARE(ann.openRef("ann").toInt(), 0);
        QCOMPARE(bob.openRef("bob").toInt(), ref);
    }

    // With 45-minute bands, a band pressed at 14:00 gives 14:00 to 14:45. No press, or a press at
    // midnight, gives 12:00 to 12:30.
    void newCardTimesOnABandedBoard_data() {
        QTest::addColumn<QTime>("pressed");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::newRow("from the toolbar") << QTime() << QTime(12, 0) << QTime(12, 30);
        QTest::newRow("pressed at midnight") << QTime(0, 0) << QTime(12, 0) << QTime(12, 30);
        QTest::newRow("pressed on a band") << QTime(14, 0) << QTime(14, 0) << QTime(14, 45);
    }
    void newCardTimesOnABandedBoard() {
        QFETCH(QTime, pressed);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        User bob;
        bob.ctx.board.Time_banding = true;
        bob.ctx.board.Time_banding_int = QTime(0, 45);
        // Panel 1 is pressed, so the list shows index 0 and the panel box shows 1.
        bob.ctx.card.ClickedPanel = 1;
        bob.ctx.card.ClickedBandStart = pressed;
        bob.open();
        QCOMPARE(bob.w<QTimeEdit>("dtpStartTime")->time(), start);
        QCOMPARE(bob.w<QTimeEdit>("dtpEndTime")->time(), end);
        QCOMPARE(bob.top->cardColour(), 16744703L);
        QCOMPARE(bob.w<QLineEdit>("txtOwning_Panel")->text(), "1");
        QCOMPARE(bob.w<QComboBox>("cboPanel")->currentIndex(), 0);
        QVERIFY(!bob.w<QPushButton>("btnReplicate")->isEnabled());
        // Print and replicate stay disabled, and nothing is marked open until the card is stored.
        QVERIFY(!bob.w<QPushButton>("btnPrint")->isEnabled());
        QVERIFY(bob.openRef("bob").isNull());
    }

    // Dates are deduced from the selected date and the pressed panel on Monday-first boards.
    void newCardDate_data() {
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("ignoreOne");
        QTest::addColumn<int>("maxPanels");
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<int>("panel");
        QTest::addColumn<QDate>("expected");
        QTest::addColumn<QString>("message");
        const QDate feb(2009, 2, 14);
        // On a week board panel 5 is the fifth day, Friday 16 January. With panel 1 ignored, panel
        // 5 is Thursday 15 January.
        QTest::newRow("week") << "w" << false << 20 << kToday << 5 << QDate(2009, 1, 16) << "";
        QTest::newRow("week, panel 1 ignored")
            << "w" << true << 20 << kToday << 5 << QDate(2009, 1, 15) << "";
        // Panel 1 itself, when ignored, and panel 8, past a week's seven days, both leave the
        // selected date.
        QTest::newRow("week, ignored panel 1 itself")
            << "w" << true << 20 << kToday << 1 << kToday << "";
        QTest::newRow("week, past its end") << "w" << false << 20 << kToday << 8 << kToday << "";
        // A month board with 40 panels puts panel 10 on 10 January.
        QTest::newRow("month") << "m" << false << 40 << kToday << 10 << QDate(2009, 1, 10) << "";
        // February 2009 has 28 days, so panel 30 lies outside it; the date stays and a message
        // explains why.
        QTest::newRow("month, into the next")
            << "m" << false << 40 << feb << 30 << feb
            << "This moves into the next month, the DATE will NOT be DEDUCED";
        // A year board with 20 panels works in months: panel 6 is June, keeping the selected day,
        // the 14th.
        QTest::newRow("year of months, June")
            << "y" << false << 20 << kToday << 6 << QDate(2009, 6, 14) << "";
        // 31 January on panel 2 is clipped to the last day of February 2009, the 28th.
        QTest::newRow("year of months, day clipped")
            << "y" << false << 20 << QDate(2009, 1, 31) << 2 << QDate(2009, 2, 28) << "";
        // There is no month 13, so the date stays.
        QTest::newRow("year of months, past December")
            << "y" << false << 20 << kToday << 13 << kToday << "";
        // 1 January 2009 is a Thursday: week 1 starts on Monday 29 December 2008.
        QTest::newRow("year of weeks, week 1")
            << "y" << false << 54 << kToday << 1 << QDate(2008, 12, 29) << "";
        // Week 3 of 2009 starts on Monday 12 January.
        QTest::newRow("year of weeks, week 3")
            << "y" << false << 54 << kToday << 3 << QDate(2009, 1, 12) << "";
        QTest::newRow("quarter") << "q" << false << 20 << kToday << 3 << kToday << "";
    }
    void newCardDate() {
        QFETCH(QDate, selected);
        QFETCH(QDate, expected);
        QFETCH(QString, message);
        QFETCH(QString, period);
        QFETCH(bool, ignoreOne);
        QFETCH(int, maxPanels);
        QFETCH(int, panel);
        User bob;
        bob.ctx.options.DeduceDate = true;
        bob.ctx.view.Period = period;
        bob.ctx.options.IgnorePanelOne = ignoreOne;
        bob.ctx.board.MaxPanels = maxPanels;
        bob.ctx.view.SelectedDate = selected;
        bob.ctx.card.ClickedPanel = panel;
        // Computed before opening, so the case can check that PanelDate found a date whenever the
        // windows changed the date or warned.
        const QDate panelDate = PanelDate(bob.ctx, bob.ctx.card.ClickedPanel);
        bob.open();
        QCOMPARE(bob.w<QDateEdit>("dtpStartDate")->date(), expected);
        QCOMPARE(bob.w<QDateEdit>("dtpEndDate")->date(), expected);
        QCOMPARE(bob.prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (expected != selected || !message.isEmpty()) QVERIFY(panelDate.isValid());
    }

    // With days shown vertically and two units per day, the test writes each height as 600 + 2 ×
    // days × 350 + 10. So 610 falls in the first day band (Monday 12 January), and 600 + 2 × 4 ×
    // 350 + 10 = 3410 falls in the fifth (Friday 16 January).
    void newCardDayFromHeight_data() {
        QTest::addColumn<double>("y");
        QTest::addColumn<QDate>("expected");
        QTest::addColumn<bool>("warned");
        QTest::newRow("first day band") << 610.0 << QDate(2009, 1, 12) << false;
        QTest::newRow("fifth day band") << 600.0 + 2 * 4 * 350 + 10 << QDate(2009, 1, 16) << false;
        // 600 + 2 × 7 × 350 + 10 = 5510 lies past the seventh band, so the date stays at today and
        // an information prompt warns.
        QTest::newRow("below the seventh") << 600.0 + 2 * 7 * 350 + 10 << kToday << true;
    }
    void newCardDayFromHeight() {
        QFETCH(double, y);
        QFETCH(QDate, expected);
        QFETCH(bool, warned);
        User bob;
        bob.ctx.options.ShowDaysVertically = true;
        bob.ctx.board.Time_banding_units = 2;
        bob.ctx.card.ClickedY = y;
        bob.ctx.card.ClickedPanel = 2;
        bob.open();
        QCOMPARE(bob.w<QDateEdit>("dtpStartDate")->date(), expected);
        QCOMPARE(bob.w<QDateEdit>("dtpEndDate")->date(), expected);
        if (warned) {
            QCOMPARE(bob.prompter.messages(),
                     QStringList{"This would take you into next week - date not changed"});
            QCOMPARE(bob.prompter.calls.first().icon, int(Prompter::Information));
        } else {
            QVERIFY(bob.prompter.messages().isEmpty());
        }
    }

    // Text over the field length is refused when the focus leaves the field, and the focus goes
    // back to it.
    void fieldTooLongIsRefused() {
        User bob;
        bob.open();
        // One character over the limit of 30.
        const QString text31(31, 'x');
        const QString tooLong = "The data you have entered in this field is greater \nthan 30 "
                                "characters. Try inserting or pasting less data";
        auto* zel5 = bob.w<QLineEdit>("txtZel5");
        zel5->setText(text31);
        bob.leaveTo(zel5, bob.w("txtZel6"));
        QCOMPARE(bob.prompter.messages(), QStringList{tooLong});
        QCOMPARE(bob.prompter.titles(), QStringList{"ZelCard Top"});
        QVERIFY(zel5->hasFocus());
        // The text is left exactly as typed.
        QCOMPARE(zel5->text(), text31); // refused, not cut

        // A 30-character text passes.
        zel5->setText(QString(30, 'x'));
        // Thirty characters pass, so no second message is added.
        bob.leaveTo(zel5, bob.w("txtZel6"));
        QCOMPARE(bob.prompter.messages().size(), 1);

        auto* zel15 = bob.w<QLineEdit>("txtZel15");
        zel15->setText(text31);
        bob.leaveTo(zel15, bob.w("txtZel16"));
        // Zel15 is on the base window, whose check uses its own title.
        QCOMPARE(bob.prompter.titles(), (QStringList{"ZelCard Top", "ZelCard Base"}));
        QVERIFY(zel15->hasFocus());
    }

    void dropDownTrimsLongValues() {
        User bob;
        const QString text31 = "Thirty one characters of text!!";
        QCOMPARE(text31.size(), 31);
        // Two Alpha rows and one 31-character value give a list of two entries.
        bob.add(2, kToday, kToday, false, "Alpha");
        bob.add(2, kToday, kToday, false, "Alpha");
        bob.add(2, kToday, kToday, false, text31);
        // Combome on lblZel3 makes Zel3 offer a drop-down list built from the Zel3 values of the
        // stored cards.
        bob.db().execute("UPDATE tblTCA SET Combome = True WHERE Zel_Cardname = 'lblZel3'");
        bob.open();
        const QString trimmed = "The length of this field must not exceed 30 characters and will "
                                "be trimmed";

        auto* zel3 = bob.w<QLineEdit>("txtZel3");
        auto* cbo = bob.w<QComboBox>("cboTop");
        // Entering Zel3 shows cboTop over the same rectangle and gives it the focus.
        bob.leaveTo(bob.w("btnExit"), zel3);
        QVERIFY(cbo->isVisible());
        QVERIFY(cbo->hasFocus());
        QCOMPARE(cbo->geometry(), zel3->geometry());
        QCOMPARE(cbo->count(), 2); // grouped, in order
        QCOMPARE(cbo->itemText(0), "Alpha");

        cbo->setCurrentIndex(1);
        // Qt emits activated only for user actions, so it is emitted here by hand; the windows act
        // on activation.
        emit cbo->activated(1);
        QCoreApplication::processEvents();
        QCOMPARE(bob.prompter.messages(), QStringList{trimmed});
        QCOMPARE(bob.prompter.titles(), QStringList{"Drop Down Validation"});
        // The chosen value is cut to its first 30 characters, the list is hidden and the focus
        // moves on to Zel4.
        QCOMPARE(zel3->text(), text31.left(30));
        QVERIFY(!cbo->isVisible());
        QVERIFY(bob.w("txtZel4")->hasFocus());

        // Typed past the limit: a beep while typing, trimmed when left.
        bob.leaveTo(bob.w("txtZel4"), zel3);
        cbo->setEditText(text31);
        // Typing past 30 characters beeps instead of prompting.
        QTest::keyClick(cbo, Qt::Key_A);
        QCOMPARE(bob.prompter.calls.last().kind, "beep");
        // Leaving the list trims the typed text into Zel3, with the same prompt title.
        bob.leaveTo(cbo, bob.w("txtZel7"));
        QCOMPARE(bob.prompter.titles().last(), "Drop Down Validation");
        QCOMPARE(zel3->text().size(), 30);
        QVERIFY(!cbo->isVisible());
    }

    // "X" leaves without saving, so it checks nothing: a field too long must not hold it.
    void exitWithAFieldTooLong() {
        // The focus moves onto btnExit first, yet the too-long field raises no prompt, and the
        // click closes the card and clears its mark.
        User bob;
        const int ref = bob.add();
        bob.open(ref, 255);
        auto* zel5 = bob.w<QLineEdit>("txtZel5");
        zel5->setText(QString(31, 'x'));
        bob.leaveTo(zel5, bob.w("btnExit"));
        QTest::mouseClick(bob.w<QPushButton>("btnExit"), Qt::LeftButton);
        QVERIFY(bob.prompter.messages().isEmpty());
        QVERIFY(!bob.top->isVisible());
        QCOMPARE(bob.openRef("bob").toInt(), 0);
    }

    // A card window deleted while a field has the focus checks nothing on its way out (the
    // sanitizer build catches a handler that still reaches the window).
    void deletedWhileShown() {
        // Deleting the windows while a field that would fail its check has the focus must show no
        // prompt.
        User bob;
        bob.open(bob.add(), 255);
        auto* zel5 = bob.w<QLineEdit>("txtZel5");
        zel5->setText(QString(31, 'x'));
        QApplication::setActiveWindow(bob.top);
        zel5->setFocus();
        delete bob.top;
        QVERIFY(!bob.top);
        QVERIFY(bob.prompter.messages().isEmpty());
    }

    // Every way a card window closes lets the refresh run again.
    void refreshResumesAfterEveryClose_data() {
        // X exits, Done saves the unchanged card, and closeForExit is the path taken when the
        // program closes.
        QTest::addColumn<QString>("how");
        QTest::newRow("X") << "exit";
        QTest::newRow("saved") << "save";
        QTest::newRow("program closing") << "close";
    }
    void refreshResumesAfterEveryClose() {
        QFETCH(QString, how);
        User bob;
        bob.open(bob.add(), 255);
        // Each way must hide the windows and request exactly one resume.
        if (how == "exit")
            QTest::mouseClick(bob.w<QPushButton>("btnExit"), Qt::LeftButton);
        else if (how == "save")
            QTest::mouseClick(bob.w<QPushButton>("btnDone"), Qt::LeftButton);
        else
            QVERIFY(bob.top->closeForExit());
        QVERIFY(!bob.top->isVisible());
        QCOMPARE(bob.requested("resume"), 1);
    }

    // Closing the program with a card open asks about its changes and never leaves the card
    // marked open for the other users.
    void programClosesWithACardOpen_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("zel3");
        // Answer 0 queues nothing, since an unchanged card asks no question.
        QTest::newRow("unchanged: no question") << false << 0 << true << "Boiler";
        QTest::newRow("Yes saves") << true << int(Prompter::Yes) << true << "Radiator";
        QTest::newRow("No discards") << true << int(Prompter::No) << true << "Boiler";
        // Cancel keeps the card open and stops the program from closing.
        QTest::newRow("Cancel stays") << true << int(Prompter::Cancel) << false << "Boiler";
    }
    void programClosesWithACardOpen() {
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QString, zel3);
        User bob;
        const int ref = bob.add(3, kToday, kToday, false, "Boiler");
        bob.open(ref, 255);
        if (edited) bob.w<QLineEdit>("txtZel3")->setText("Radiator");
        if (answer) bob.prompter.answers << answer;

        // closeForExit reports whether the card let the program close.
        QCOMPARE(bob.top->closeForExit(), closed);
        QCOMPARE(bob.top->isVisible(), !closed);
        // The open mark is cleared whenever the card closes and kept while it stays open.
        QCOMPARE(bob.openRef("bob").toInt(), closed ? 0 : ref);
        Recordset rs(bob.db(), "SELECT Zel3 FROM tblZelCards WHERE Zel_Ref = " +
                                   QString::number(ref));
        // Only Yes writes the edit to the row.
        QCOMPARE(rs.value("Zel3").toString(), zel3);
        if (!edited) {
            QVERIFY(bob.prompter.calls.isEmpty());
            return;
        }
        const auto& ask = bob.prompter.calls.first();
        QCOMPARE(ask.text, "ZelCard #" + QString::number(ref) +
                               " has changes that are not saved.\n"
                               "Save them before you leave ZelCards?");
        QCOMPARE(ask.title, QString("Exit ZelCards"));
        // The question offers Yes, No and Cancel together.
        QCOMPARE(ask.buttons, int(Prompter::Yes | Prompter::No | Prompter::Cancel));
    }

    void aliasesAndPostcodeButton() {
        User bob;
        bob.ctx.board.PostcodeLookup = true;
        // A Display_name with Showme true replaces a label's text; with Showme false the label
        // keeps its default text.
        bob.db().execute("UPDATE tblTCA SET Display_name = 'Postcode', Showme = True "
                         "WHERE Zel_Cardname = 'lblZel12'");
        bob.db().execute("UPDATE tblTCA SET Display_name = 'Customer', Showme = True "
                         "WHERE Zel_Cardname = 'lblZel6'");
        bob.db().execute("UPDATE tblTCA SET Display_name = 'Hidden', Showme = False "
                         "WHERE Zel_Cardname = 'lblZel16'");
        bob.open();
        QCOMPARE(bob.w<QLabel>("lblZel12")->text(), "Postcode");
        // Some label names use a lower-case z and are looked up as written.
        QCOMPARE(bob.w<QLabel>("lblzel6")->text(), "Customer");
        QCOMPARE(bob.w<QLabel>("lblzel16")->text(), "Zel16");
        QCOMPARE(bob.w<QLabel>("lblComplete")->text(), "Complete");
        // With PostcodeLookup on, a Find button appears on Zel12's row.
        auto* find = bob.w<QPushButton>("cmdPca");
        auto* zel12 = bob.w<QLineEdit>("txtZel12");
        QVERIFY(find->isVisible());
        QCOMPARE(find->text(), "Find");
        // The button takes the end of Zel12's row, beside the shortened box.
        QVERIFY(find->geometry().left() > zel12->geometry().right());
        // Its right edge lines up with txtZel11's right edge.
        QCOMPARE(find->geometry().right(), bob.w("txtZel11")->geometry().right());
        QVERIFY(find->width() >= find->fontMetrics().horizontalAdvance("Find"));

        // Leaving Zel12 with Zel8 empty goes to the lookup button.
        bob.leaveTo(zel12, bob.w("txtZel3"));
        // Once posted focus moves have run, Find holds the focus because Zel8 is empty.
        QCoreApplication::processEvents();
        QVERIFY(find->hasFocus());
    }

    // The postcode label opens a map by its alias; a base label opens its field's text.
    void labelsLaunch() {
        User bob;
        // The PostCode alias makes lblZel12 open a map search for Zel12's text, with the space
        // encoded as %20.
        bob.db().execute("UPDATE tblTCA SET Display_name = 'PostCode', Showme = True "
                         "WHERE Zel_Cardname = 'lblZel12'");
        OpenedUrls opened;
        bob.open();
        bob.w<QLineEdit>("txtZel12")->setText("SW1A 1AA");
        // An address in Zel15 makes lblZel15 open a mailto link.
        bob.w<QLineEdit>("txtZel15")->setText("ann@example.com");
        // A path to a file that does not exist makes lblZel20 prompt with an error title instead
        // of opening anything.
        bob.w<QLineEdit>("txtZel20")->setText(bob.file("missing.txt"));
        QTest::mouseClick(bob.w<QLabel>("lblZel12"), Qt::LeftButton);
        QTest::mouseClick(bob.w<QLabel>("lblZel15"), Qt::LeftButton);
        QTest::mouseClick(bob.w<QLabel>("lblZel13"), Qt::LeftButton); // empty: nothing
        QTest::mouseClick(bob.w<QLabel>("lblZel20"), Qt::LeftButton);
        // Only two URLs open: the empty field and the missing file give none.
        QCOMPARE(opened.urls, QList<QUrl>({QUrl("https://maps.google.com/?q=SW1A%201AA"),
                                      QUrl("mailto:ann@example.com")}));
        QCOMPARE(bob.prompter.titles(), QStringList("Incorrect path or file name"));
    }

    // "P": a right click writes the details file and opens it, a left click previews the
    // card, each with the buttons hidden meanwhile.
    void printOutputs() {
        User bob;
        // SystemTitle starts the preview title, giving Board - #ref.
        bob.ctx.texts.SystemTitle = "Board";
        bob.db().execute("CREATE TABLE tblColours (ColNum LONG, ColDesc TEXT(50))");
        const int ref = bob.add();
        OpenedUrls opened;
        bob.open(ref);
        auto* print = bob.w<QPushButton>("btnPrint");
        QVERIFY(print->isEnabled());
        // A right click writes the details file and opens it without any prompt.
        QTest::mouseClick(print, Qt::RightButton);
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(CardDetailsPath(bob.path, ref))});
        QVERIFY(QFile::exists(CardDetailsPath(bob.path, ref)));
        QVERIFY(bob.prompter.calls.isEmpty());

        // A left click opens a report preview as a child of the top window.
        QTest::mouseClick(print, Qt::LeftButton);
        auto* preview = bob.top->findChild<frmReportPreview*>();
        QVERIFY(preview);
        QCOMPARE(preview->model().pages.at(0).find("lblTitle")->text,
                 QString("Board - #%1").arg(ref));
        preview->close();

        QStringList shown;
        // writeCardDetails runs while the file is written; this hook records which buttons are
        // visible at that moment.
        bob.top->writeCardDetails = [&] {
            for (const char* name : {"btnDone", "btnExit", "btnReplicate", "btnPrint"})
                if (bob.w(name)->isVisible()) shown << name;
        };
        QTest::mouseClick(print, Qt::RightButton);
        // No button was visible during the write, and all four are back after it.
        QCOMPARE(shown, QStringList());
        for (const char* name : {"btnDone", "btnExit", "btnReplicate", "btnPrint"})
            QVERIFY(bob.w(name)->isVisible());
    }

    // "Find" fills the address the lookup found: Zel9 takes line 3 when line 2 is empty.
    void findFillsTheAddress() {
        User bob;
        bob.ctx.board.PostcodeLookup = true;
        bob.db().execute("UPDATE tblTCA SET Display_name = 'Postcode', Showme = True "
                         "WHERE Zel_Cardname = 'lblZel12'");
        bob.open(bob.add());
        bob.top->findPostcode = [](const QString& postcode) {
            return std::optional(PostcodeAddress{"1 High St", "", "Upper St", "London",
                                                 "Greater London", postcode + "X"});
        };
        bob.w<QLineEdit>("txtZel12")->setText("N1");
        QTest::mouseClick(bob.w<QPushButton>("cmdPca"), Qt::LeftButton);
        QStringList address;
        for (int zel = 8; zel <= 12; ++zel)
            address << bob.w<QLineEdit>(QString("txtZel%1").arg(zel))->text();
        QCOMPARE(address,
                 QStringList({"1 High St", "Upper St", "London", "Greater London", "N1X"}));
    }

    void datesAndTimes() {
        User bob;
        bob.open(bob.add(), 255);
        auto* startDate = bob.w<QDateEdit>("dtpStartDate");
        auto* endDate = bob.w<QDateEdit>("dtpEndDate");
        auto* startTime = bob.w<QTimeEdit>("dtpStartTime");
        auto* endTime = bob.w<QTimeEdit>("dtpEndTime");

        // An existing card keeps a later end date, and follows a start moved past it.
        endDate->setDate(kToday.addDays(5));
        // With the end 5 days out and the start moved to 2 days, the end is kept. Moving the start
        // to 7 days drags the end to 7.
        startDate->setDate(kToday.addDays(2));
        bob.leaveTo(startDate, bob.w("txtZel3"));
        QCOMPARE(endDate->date(), kToday.addDays(5));
        startDate->setDate(kToday.addDays(7));
        bob.leaveTo(startDate, bob.w("txtZel3"));
        QCOMPARE(endDate->date(), kToday.addDays(7));

        // An end before the start gives an error and puts the focus back on the start date; the
        // end is left as entered.
        endDate->setDate(kToday.addDays(6));
        bob.leaveTo(endDate, bob.w("txtZel3"));
        QCOMPARE(bob.prompter.messages(), QStringList{"Your End Date is before Your Start Date"});
        QCOMPARE(bob.prompter.titles(), QStringList{"End Date Error"});
        QVERIFY(startDate->hasFocus());
        QCOMPARE(endDate->date(), kToday.addDays(6)); // not corrected

        endDate->setDate(kToday.addDays(7));
        // A start time later than the end on the same day does not move an existing card's end
        // time.
        startTime->setTime(QTime(15, 0));
        bob.leaveTo(startTime, bob.w("txtZel3"));
        QCOMPARE(endTime->time(), QTime(11, 30)); // an existing card keeps its end
        // An end time before the start on the same day is refused, with the focus on the start
        // time.
        endTime->setTime(QTime(14, 0));
        bob.leaveTo(endTime, bob.w("txtZel3"));
        QCOMPARE(bob.prompter.messages().last(), "Your End Time is before Your Start Time");
        QCOMPARE(bob.prompter.titles().last(), "End Time Error");
        QVERIFY(startTime->hasFocus());

        // On different days an earlier end time is fine.
        endDate->setDate(kToday.addDays(8));
        // With the end a day after the start, 14:00 is accepted, so only two messages remain.
        bob.leaveTo(endTime, bob.w("txtZel3"));
        QCOMPARE(bob.prompter.messages().size(), 2);
    }

    void newCardDatesAndTimesFollow() {
        User bob;
        // A one-hour band: a start of 08:15 gives an end of 09:15.
        bob.ctx.board.Time_banding_int = QTime(1, 0);
        bob.open();
        auto* startDate = bob.w<QDateEdit>("dtpStartDate");
        auto* endDate = bob.w<QDateEdit>("dtpEndDate");
        // For a new card the end date follows the start even backwards, from 9 days out to 3.
        endDate->setDate(kToday.addDays(9));
        startDate->setDate(kToday.addDays(3));
        bob.leaveTo(startDate, bob.w("txtZel3"));
        QCOMPARE(endDate->date(), kToday.addDays(3));

        bob.w<QTimeEdit>("dtpStartTime")->setTime(QTime(8, 15));
        bob.leaveTo(bob.w("dtpStartTime"), bob.w("txtZel3"));
        QCOMPARE(bob.w<QTimeEdit>("dtpEndTime")->time(), QTime(9, 15));
    }

    void colourByStrength_data() {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("strength");
        QTest::addColumn<bool>("changes");
        // Strengths 1 and 3 cannot recolour an existing card, 4 and 9 can, and a new card can be
        // recoloured even by a read-only user.
        QTest::newRow("new card, read only") << false << "1" << true;
        QTest::newRow("existing, read only") << true << "1" << false;
        QTest::newRow("existing, strength 3") << true << "3" << false;
        QTest::newRow("existing, strength 4") << true << "4" << true;
        QTest::newRow("existing, full user") << true << "9" << true;
    }
    void colourByStrength() {
        QFETCH(bool, existing);
        QFETCH(bool, changes);
        QFETCH(QString, strength);
        User bob;
        bob.ctx.session.Strength = Rights::parse(strength);
        // An existing card opens with an explicit colour; a new card takes the board's colour.
        bob.open(existing ? bob.add() : 0, existing ? std::optional<long>(16777215) : std::nullopt);
        const long before = bob.top->cardColour();
        bob.prompter.answers.enqueue(qlonglong(0x800000)); // navy
        auto* face = bob.w("picZelTop");
        // A double click near the right edge of the top face, 60 pixels down, opens the colour
        // prompt.
        QTest::mouseDClick(face, Qt::LeftButton, {}, QPoint(face->width() - 2, 60));
        QCOMPARE(bob.prompter.calls.size(), changes ? 1 : 0);
        QCOMPARE(bob.top->cardColour(), changes ? 0x800000L : before);
        if (changes) {
            QCOMPARE(bob.prompter.calls.first().kind, "colour");
            // The prompt is given the current colour as its starting text.
            QCOMPARE(bob.prompter.calls.first().text, QString::number(before));
            // Light text on the dark card, on both windows.
            for (const char* label : {"lblZel3", "lblZel20"})
                QCOMPARE(bob.w<QLabel>(label)->palette().color(QPalette::WindowText),
                         QColor(Qt::white));
            // Both windows' labels turn white, and the base window's face takes the same colour.
            QCOMPARE(bob.top->base()->face()->colour(), 0x800000L);
        }
    }

    // The pickers, the panel list and the labels are as wide as their texts, in every locale
    // and with long captions and panel names; no label runs into the box beside it.
    void controlsFitTheirTexts_data() {
        QTest::addColumn<QString>("locale");
        // Two locales with different date formats, so the pickers must fit either.
        QTest::newRow("day/month/year") << "en_GB";
        QTest::newRow("month names") << "C";
    }
    void controlsFitTheirTexts() {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        // Restores the UK default even when a check fails and the case returns early.
        const auto restore = qScopeGuard(
            [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); });
        User bob;
        // A long panel name and long captions on four labels test the layout at its widest.
        bob.db().execute("UPDATE tblPanel SET Display_name = 'Hillside Care Home' WHERE Panel = 3");
        for (const char* key : {"lblZel_Start", "lblZel3", "lblZel8", "lblZel13"})
            bob.db().execute(QString("UPDATE tblTCA SET Display_name = 'Customer reference', "
                                     "Showme = True WHERE Zel_Cardname = '%1'")
                                 .arg(key));
        bob.open(bob.add(3), 255);

        for (const char* name : {"dtpStartDate", "dtpEndDate"}) {
            auto* picker = bob.w<QDateEdit>(name);
            // The picker's inner line edit is measured against the widest date of the year plus 5
            // pixels.
            auto* text = picker->findChild<QLineEdit*>();
            // A line edit keeps two pixels each side and one for the caret.
            QVERIFY2(text->width() >= widestDate(text->fontMetrics(), picker->displayFormat()) + 5,
                     name);
        }
        auto* panel = bob.w<QComboBox>("cboPanel");
        QCOMPARE(panel->currentText(), "Hillside Care Home");
        // Asks the style for the combo's text area, which leaves out the arrow.
        QStyleOptionComboBox option;
        option.initFrom(panel);
        option.rect = panel->rect();
        const QRect shown = panel->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, panel);
        QVERIFY(shown.width() >= panel->fontMetrics().horizontalAdvance(panel->currentText()));

        for (QWidget* window :
             {static_cast<QWidget*>(bob.top), static_cast<QWidget*>(bob.top->base())}) {
            // Every label on both windows must be at least as wide as its size hint, keep its text
            // clear of each visible sibling, and lie inside its window.
            for (QLabel* label : window->findChildren<QLabel*>()) {
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
                const QRect text = labelTextRect(label);
                for (QWidget* other :
                     label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (other == label || !other->isVisibleTo(window)) continue;
                    QVERIFY2(!text.intersects(other->geometry()),
                             qPrintable(label->text() + " and " + other->objectName()));
                }
                QVERIFY(window->rect().contains(label->geometry()));
            }
        }
    }

    // The booking question hides the card; its shadows must not stay behind on the board.
    void shadowsHideWithTheWindows() {
        User bob;
        bob.open(bob.add(), 255);
        frmZelTop& windows = *bob.top;
        const QList<QWidget*> all = {bob.top.data(), bob.top->base(), bob.top->topShadow(),
                                     bob.top->baseShadow()};
        // hideWindows and showWindows act on the top window, the base window and both shadows
        // together.
        windows.hideWindows();
        for (QWidget* w : all)
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        windows.showWindows();
        for (QWidget* w : all)
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    }

    void memoStamp() {
        User bob;
        bob.open(bob.add(), 255);
        auto* memo = bob.w<QPlainTextEdit>("txtMemo");
        // A double click inserts today's date and the user, then two blank lines, before the old
        // memo.
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
        QCOMPARE(memo->toPlainText(), "14/01/2009 - bob\n\n\nGate code 4");
        // The stamp is 16 characters, so position 17 is just after its newline, on the first blank
        // line.
        QCOMPARE(memo->textCursor().position(), 3 + 14);
        QVERIFY(!memo->textCursor().hasSelection());
    }

    // The card windows work with the board window their opener gives, wherever it lies: it is
    // disabled while the card is open, and its focus sink has the focus when the card closes.
    void boardGivenByTheOpener() {
        User bob;
        QMainWindow main;
        main.show();
        frmMain board(bob.ctx); // a window of its own, not inside the owner
        board.show();
        // The opener's source returns a separate frmMain. The card disables it while open and uses
        // its board scene.
        bob.open(0, std::nullopt, &main, [&board] { return &board; });
        QVERIFY(!board.isEnabled());
        QCOMPARE(bob.top->boardScene(), board.boardScene());

        bob.top->exitNoChange();
        QVERIFY(board.isEnabled());
        // On exit the board is enabled again and its txtDummy holds the focus.
        QCOMPARE(board.focusWidget(), static_cast<QWidget*>(board.txtDummy()));
    }

    void windowsPlacedAndFollowing() {
        User bob;
        QMainWindow main;
        // The main window sits at (50, 40) and is 900 × 600 pixels.
        main.setGeometry(50, 40, 900, 600);
        auto* menu = main.menuBar();
        main.show();
        bob.open(0, std::nullopt, &main);
        const QPoint origin = main.geometry().topLeft();
        // Centred on the main window: 900 x 600 pixels are 13500 x 9000 twips.
        QCOMPARE(bob.top->pos(), origin + QPoint(qRound(5050 / 15.0), qRound(2460 / 15.0)));
        // The top window's offset is 5050 and 2460 twips at 15 twips per pixel, that is 337 and
        // 164 pixels; the base window sits 443 and 300 pixels from the same corner.
        QCOMPARE(bob.top->base()->pos(), origin + QPoint(443, 300));
        QVERIFY(bob.top->topShadow()->isVisible());
        // The shadow is shown but disabled, and the main window's menu bar is disabled while the
        // card is open.
        QVERIFY(!bob.top->topShadow()->isEnabled());
        QVERIFY(!menu->isEnabled());
        QVERIFY(bob.w("btnExit")->hasFocus());

        // A right press on the top face shows the reposition hint in the window title.
        QTest::mousePress(bob.w("picZelTop"), Qt::RightButton);
        QCOMPARE(bob.top->windowTitle(), "Click and drag to reposition");
        // Moving the top window drags the others: the top shadow 7 pixels right and down, the base
        // 106 pixels in and overlapping the top's frame by 3 pixels, and the base shadow 7 pixels
        // off the base.
        bob.top->move(origin + QPoint(20, 30));
        QCoreApplication::processEvents();
        const QRect top = bob.top->frameGeometry();
        QCOMPARE(bob.top->topShadow()->pos(), top.topLeft() + QPoint(7, 7));
        QCOMPARE(bob.top->base()->pos(), QPoint(top.left() + 106, top.bottom() + 1 - 3));
        QCOMPARE(bob.top->baseShadow()->pos(), bob.top->base()->pos() + QPoint(7, 7));

        // Leaving re-enables the menu bar.
        bob.top->exitNoChange();
        QVERIFY(menu->isEnabled());
    }
};

// Creates a full QApplication, which these widget cases need.
QTEST_MAIN(TestCardWindows)
#include "tst_cardwindows.moc"
