/*
 * Qt Test cases for the Find window, frmSearch, that check its texts and starting state, how it
 * locks and releases the board and the main window's other widgets, and how words entered with
 * Find, And or Or build up criteria and fill a grid. The Finder fixture inserts three cards, gives
 * the Zel3 label an alias and opens a window whose board callback returns a plain widget. Its
 * helpers type a word and press a button, then read back only the grid columns that are not
 * hidden. The last case uses the real main window and ConnectFind instead, so a card opened from
 * the grid can re-run the search when it closes.
 */
#include "ProjectFixture.h"
#include "app/FindWiring.h"
#include "bulk/ui/frmSearch.h"
#include "card/ui/frmZelTop.h"
#include "ui/frmMDIMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace zel;

namespace {

// Fixed date for the cards' Zel_Start, so the date shown in the grid can be compared in the
// locale's short format.
const QDate kDay(2007, 3, 14);

// A project with three cards and a Find window over a stand-in main window and board.
struct Finder : ProjectFixture {
    // Passed to frmSearch as the parent; menuPart, its child, is expected to be disabled while the
    // window is open and enabled again after it closes.
    QWidget main;
    QPushButton* menuPart = new QPushButton(&main);
    // Returned by the callback given to frmSearch; it is disabled while the window is open.
    QWidget board;
    // QPointer because the window has WA_DeleteOnClose, so it becomes null once it has closed and
    // been deleted, and the destructor's delete then does nothing.
    QPointer<frmSearch> w;
    int smith = 0, jones = 0, gone = 0;

    Finder() {
        smith = insertCard({{"Owning_Panel", 2},
                            {"Zel_Start", kDay},
                            {"Zel3", "Smith"},
                            {"Zel4", "Mill Lane"},
                            {"Removed", false}});
        jones = insertCard({{"Owning_Panel", 5},
                            {"Zel_Start", kDay.addDays(3)},
                            {"Zel3", "Jones"},
                            {"Zel_memo", "next to the mill"},
                            {"Removed", false}});
        // A removed card whose only match for "mill" is Zel5, so it counts only while Exclude
        // Removed is unchecked.
        gone = insertCard(
            {{"Owning_Panel", 1}, {"Zel_Start", kDay}, {"Zel5", "Millbank"}, {"Removed", true}});
        // Aliasing Zel3 makes its grid heading read "Client" instead of its default name.
        db().execute("UPDATE tblTCA SET Display_name = 'Client' WHERE Zel_Cardname = 'lblZel3'");
        w = new frmSearch(ctx, &main, [this] { return &board; });
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    ~Finder() { delete w; }

    // Mirrors a user typing a word and then pressing Find, And or Or.
    void type(const QString& word, QPushButton* button) {
        w->txtMain()->setText(word);
        button->click();
    }
    // Hidden columns are skipped so the comparisons see only what the user sees.
    QStringList headings() const {
        QStringList out;
        const QAbstractItemModel* m = w->grid()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (!w->grid()->isColumnHidden(c)) out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    QStringList row(int r) const {
        QStringList out;
        const QAbstractItemModel* m = w->grid()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (!w->grid()->isColumnHidden(c)) out << m->index(r, c).data().toString();
        return out;
    }
};

} // namespace

class tst_findwindow : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsTextsAndHoldsTheBoard();
    void searchesAndShowsTheGrid();
    void refusesEmptyWords();
    void clearForgetsTheCriteria();
    void cardOpenedFromTheGridSearchesAgainWhenItCloses();
};

void tst_findwindow::opensWithItsTextsAndHoldsTheBoard() {
    Finder f;
    QCOMPARE(f.w->windowTitle(), "Search ZelCards");
    QCOMPARE(f.w->lblMain()->text(),
             "Please indicate whether your search is for the day displayed, "
             "or for all ZelCards, and enter your search.");
    QCOMPARE(f.w->optThis()->text(), "Search the displayed date only");
    QCOMPARE(f.w->optAll()->text(), "Search through ALL ZelCards");
    QVERIFY(f.w->optAll()->isChecked());
    QCOMPARE(f.w->Check1()->text(), "Exclude Removed");
    QCOMPARE(f.w->cmdClear()->toolTip(), "Clear the Current Criteria");
    QVERIFY(f.w->cmdMain()->isDefault());
    QVERIFY(f.w->grid()->isHidden());
    // Each control keeps its object name, so lookups by name such as findChild keep working.
    for (const char* name : {"lblMain", "optThis", "optAll", "Check1", "txtMain", "cmdAnd", "cmdOr",
                             "cmdClear", "cmdMain", "lblCriteria", "MSHFlexGrid1"})
        QVERIFY2(f.w->findChild<QWidget*>(name), name);

    // While the window is open the board and the main window's other widgets are locked, and one
    // "suspend" is requested.
    QVERIFY(!f.board.isEnabled());
    QVERIFY(!f.menuPart->isEnabled());
    QVERIFY(f.w->isEnabled());
    QVERIFY(f.ctx.view.FindWindowOpen);
    QCOMPARE(f.requests, QStringList{"suspend"});

    f.w->close();
    QVERIFY(f.board.isEnabled());
    QVERIFY(f.menuPart->isEnabled());
    QVERIFY(!f.ctx.view.FindWindowOpen);
    // Closing undoes each step: the widgets are enabled again, FindWindowOpen is cleared, and
    // "resume" follows "suspend".
    QCOMPARE(f.requests, (QStringList{"suspend", "resume"}));
}

void tst_findwindow::searchesAndShowsTheGrid() {
    Finder f;
    f.type("mill", f.w->cmdMain());
    // Three cards match without regard to case: smith through "Mill Lane", jones through its memo
    // and gone through "Millbank", because removed cards are not yet excluded.
    QCOMPARE(f.prompter.messages(), QStringList{"I have found 3 ZelCards containing mill"});
    QVERIFY(f.w->grid()->isVisible());
    QCOMPARE(f.headings(), (QStringList{"Panel", "Dated", "Client", "Field 2", "Removed"}));
    const QString day = kDay.toString(QLocale().dateFormat(QLocale::ShortFormat));
    QCOMPARE(f.row(0), (QStringList{"2", day, "Smith", "Mill Lane", "False"}));
    QCOMPARE(f.w->lblCriteria()->text(), "mill");
    // The word moves to lblCriteria and the text box is emptied, ready for the next word.
    QVERIFY(f.w->txtMain()->text().isEmpty());

    // A further word narrows the last search; the date scope shows the third field instead.
    f.w->optThis()->click();
    f.w->Check1()->setChecked(true);
    f.type("lane", f.w->cmdMain());
    // With the date scope and Exclude Removed checked, only smith holds both "mill" and "lane".
    QCOMPARE(f.prompter.messages().last(), "I have found 1 ZelCard containing mill AND lane");
    // The date scope drops the Dated column and adds Field 3, which is empty for smith.
    QCOMPARE(f.headings(), (QStringList{"Panel", "Client", "Field 2", "Field 3", "Removed"}));
    QCOMPARE(f.row(0), (QStringList{"2", "Smith", "Mill Lane", "", "False"}));

    // Or widens it; a word with an apostrophe is a word like any other.
    f.type("O'Neil", f.w->cmdOr());
    // Or only records the word and hides the grid; nothing is searched until the next Find.
    QVERIFY(f.w->grid()->isHidden());
    f.type("bank", f.w->cmdMain());
    // With Exclude Removed still checked no card matches, so a "No Joy" message is shown and the
    // grid stays hidden.
    QCOMPARE(f.prompter.messages().last(), "No ZelCards found with this criteria");
    QCOMPARE(f.prompter.calls.last().title, "ZelCard Search - No Joy");
    QVERIFY(f.w->grid()->isHidden());
    // The label holds every word in the order entered, joined by the button used.
    QCOMPARE(f.w->lblCriteria()->text(), "mill AND lane AND O'Neil OR bank");
}

void tst_findwindow::refusesEmptyWords() {
    Finder f;
    // And and Or with an empty box each give the warning and leave the window open.
    f.w->cmdAnd()->click();
    f.w->cmdOr()->click();
    QCOMPARE(f.prompter.messages(), (QStringList{"You did not supply anything to search with!",
                                                 "You did not supply anything to search with!"}));
    QCOMPARE(f.prompter.calls.last().title, "Oooooppppppssss");
    QVERIFY(f.w->isVisible());
    f.w->cmdMain()->click();
    QCOMPARE(f.prompter.messages().size(), 3);
    // Find with an empty box gives a third warning and closes the window; QTRY waits because
    // WA_DeleteOnClose deletes the window later, in the event loop.
    QTRY_VERIFY(!f.w); // Find with nothing typed closes the window
    QVERIFY(f.board.isEnabled());
}

void tst_findwindow::clearForgetsTheCriteria() {
    Finder f;
    f.type("jones", f.w->cmdMain());
    f.type("x", f.w->cmdOr());
    f.w->cmdClear()->click();
    QVERIFY(f.w->lblCriteria()->text().isEmpty());
    QVERIFY(f.w->grid()->isHidden());
    // After Clear, no terms and no pending Or remain, so the next search counts only smith.
    QVERIFY(f.w->criteria().terms().empty());
    QVERIFY(!f.w->criteria().orPending());
    f.type("smith", f.w->cmdMain());
    QCOMPARE(f.prompter.messages().last(), "I have found 1 ZelCard containing smith");
}

void tst_findwindow::cardOpenedFromTheGridSearchesAgainWhenItCloses() {
    ProjectFixture p;
    const int ref = p.insertCard({{"Owning_Panel", 2},
                                  {"Zel_Start", kDay},
                                  {"Zel3", "Smith"},
                                  {"Colour", 65280},
                                  {"Removed", false}});
    frmMDIMain main(p.ctx);
    // ConnectFind opens the window when the main window emits findRequested; here the board
    // callback returns nullptr.
    ConnectFind(p.ctx, main, [] { return nullptr; });
    main.show();
    emit main.findRequested();
    QPointer<frmSearch> w = main.findChild<frmSearch*>();
    QVERIFY(w);
    // A second request while the window is open must not create a second one.
    emit main.findRequested(); // one window at a time
    QCOMPARE(main.findChildren<frmSearch*>().size(), 1);

    w->txtMain()->setText("smith");
    w->cmdMain()->click();
    QCOMPARE(p.prompter.messages().size(), 1);
    // Clicking a cell in the first row opens that card in frmZelTop, sets CardRef and disables the
    // Find window until the card closes.
    emit w->grid()->clicked(w->grid()->model()->index(0, 2));
    QPointer<frmZelTop> top = main.findChild<frmZelTop*>();
    QVERIFY(top);
    QCOMPARE(p.ctx.card.CardRef, ref);
    QCOMPARE(top->cardColour(), 65280);
    QVERIFY(!w->isEnabled());

    // The card is changed directly in the database, so only a fresh search can show the new Zel4
    // value.
    p.db().execute(QString("UPDATE tblZelCards SET Zel4 = 'Lately' WHERE Zel_Ref = %1").arg(ref));
    QVERIFY(top->exitNoChange());
    QVERIFY(w->isEnabled());
    // Model column 3 holds the changed Zel4, which shows the search ran again when the card
    // closed.
    QCOMPARE(w->grid()->model()->index(0, 3).data().toString(), "Lately");
    QCOMPARE(p.prompter.messages().size(), 1); // searched again without a count
    w->close();
    QTRY_VERIFY(!w);
}

QTEST_MAIN(tst_findwindow)
#include "tst_findwindow.moc"
