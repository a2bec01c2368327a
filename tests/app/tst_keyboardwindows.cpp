/*
 * Checks keyboard use of the program's windows. Page keys on the board step the chosen date, keys
 * reach the board from its focus sink, every menu item has a shortcut or a mnemonic with no
 * clashes, and Tab visits each window's controls in reading order. A Sample fixture gives a filled
 * project at a fixed moment, with board settings loaded and the view's date set, and every test
 * builds its own. Tab order is checked by walking the focus chain from the window, keeping the
 * controls that Tab can stop on, and comparing each neighbouring pair of on-screen rectangles with
 * SeenAfter.
 */
#include "ProjectFixture.h"
#include "app/NavigationWiring.h"
#include "app/OpenCard.h"
#include "board/ui/BoardScene.h"
#include "board/ui/frmMain.h"
#include "board/ui/frmRefreshInt.h"
#include "bulk/ui/frmDelete.h"
#include "bulk/ui/frmFlip.h"
#include "bulk/ui/frmReplace.h"
#include "bulk/ui/frmSearch.h"
#include "bulk/ui/frmTransfer.h"
#include "card/CardSave.h"
#include "card/ui/frmHover.h"
#include "card/ui/frmReplicate.h"
#include "card/ui/frmZelBase.h"
#include "card/ui/frmZelTop.h"
#include "panels/ui/frmPanelIDM.h"
#include "panels/ui/frmPanelName.h"
#include "reports/ui/frmReportPreview.h"
#include "reports/ui/frmRptBuilder.h"
#include "session/ui/frmFirstTimer.h"
#include "session/ui/frmSetPassword.h"
#include "session/ui/frmSignOn.h"
#include "settings/ui/frmSettings.h"
#include "store/BoardSettingsLoad.h"
#include "ui/VisualTabOrder.h"
#include "ui/frmAbout.h"
#include "ui/frmMDIMain.h"

#include <QAction>
#include <QDateEdit>
#include <QGraphicsView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace zel;

namespace {

// The moment the sample project is filled for; its date is also the day the board shows and the
// day the Page key test steps from.
const QDateTime kBusyDay(QDate(2026, 12, 13), QTime(9, 0));

struct Sample : ProjectFixture {
    // SelectedDate is set after LoadBoardSettings, so this is the last write to it here.
    Sample() : ProjectFixture(ProjectOptions().sample().at(kBusyDay)) {
        LoadBoardSettings(ctx);
        ctx.view.SelectedDate = kBusyDay.date();
    }
};

// The letter after a caption's single "&", or a null character.
QChar mnemonicOf(const QString& caption) {
    // The loop stops one short of the end, so a trailing "&" has no letter and gives nothing. For
    // example, "E&xit" gives 'X', "Save &As" gives 'A', and a caption holding only "&&" skips the
    // pair and returns null. Letters are upper-cased so that 'x' and 'X' clash.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toUpper();
        ++i; // "&&" is an ampersand shown
    }
    return {};
}

// Every item of `actions` has a shortcut or a mnemonic, and no two share a mnemonic; the
// same for the items of each menu among them.
void checkMenu(const QList<QAction*>& actions, const QString& where) {
    // Keyed by the upper-case mnemonic. Each nested call starts a fresh map, so the same letter
    // may appear in a menu and in its submenu.
    QHash<QChar, QString> taken;
    for (QAction* a : actions) {
        // Separators and hidden items are not checked at all.
        if (a->isSeparator() || !a->isVisible()) continue;
        // Names grow with each level, so a failure message gives the whole path from "menu bar"
        // down to the item.
        const QString name = where + QStringLiteral(" > ") + a->text();
        const QChar key = mnemonicOf(a->text());
        QVERIFY2(!key.isNull() || !a->shortcut().isEmpty(),
                 qPrintable(name + QStringLiteral(" has neither a shortcut nor a mnemonic")));
        if (!key.isNull()) {
            QVERIFY2(
                !taken.contains(key),
                qPrintable(name + QStringLiteral(" shares its mnemonic with ") + taken.value(key)));
            taken.insert(key, a->text());
        }
        // Submenus are checked in turn, with the parent's name carried into their messages.
        if (a->menu()) checkMenu(a->menu()->actions(), name);
    }
}

// The widget's rectangle in the window's coordinates, so widgets with different parents can be
// compared.
QRect rectIn(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The controls of `window` that Tab reaches, in the order it reaches them.
QList<QWidget*> tabStops(QWidget* window) {
    QList<QWidget*> stops;
    // The focus chain is a ring: the walk starts after the window and stops when it comes back to
    // it, or at a null link.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        // Skips widgets of other top-level windows, hidden or disabled widgets, widgets that pass
        // focus to a proxy, widgets whose policy lacks Tab focus, and any widget already listed.
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || w->focusProxy() ||
            (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || stops.contains(w))
            continue;
        stops << w;
    }
    return stops;
}

// Builds failure text of the form "name (Class) at x,y", with the position in window coordinates.
QString describe(const QWidget* w, const QWidget* window) {
    const QRect r = rectIn(w, window);
    return QStringLiteral("%1 (%2) at %3,%4")
        .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
        .arg(r.left())
        .arg(r.top());
}

// Each control Tab reaches in `window` stands after the one before it: lower, or further
// right in the same row.
void checkTabOrder(QWidget* window) {
    // The window is shown and exposed first so that sizes, positions and visibility are real;
    // until it is shown isVisible is false and tabStops would find nothing.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(10); // the layout settles and the order with it
    const QList<QWidget*> stops = tabStops(window);
    const QString name = window->objectName();
    // A window with no stop at all fails, with its object name as the message.
    QVERIFY2(!stops.isEmpty(), qPrintable(name));
    // Only neighbouring stops are compared; the wrap from the last stop back to the first is not
    // checked.
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const QRect a = rectIn(stops[i - 1], window), b = rectIn(stops[i], window);
        QVERIFY2(SeenAfter(a, b),
                 qPrintable(name + QStringLiteral(": ") + describe(stops[i], window) +
                            QStringLiteral(" comes after ") + describe(stops[i - 1], window)));
    }
}

} // namespace

class TestKeyboardWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Fixes the locale so that date text in the windows does not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // Closing a window in one test must not end the application before the other tests run.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    // Page Down and Page Up on the board step its date as the date bar's buttons do, and not
    // while those are disabled.
    void pageKeysStepTheDate() {
        Sample s;
        frmMDIMain main(s.ctx);
        frmMain board(s.ctx);
        // The board getter returns this local board, and the last callback does nothing.
        ConnectNavigation(
            s.ctx, main, [&board] { return &board; }, [] {});
        ConnectBoardDateKeys(main, *board.boardScene());
        board.resize(800, 500);
        board.show();
        board.buildBoard();
        board.view()->setFocus();
        const QDate day = kBusyDay.date();

        // From the busy day, one Page Down and two Page Ups land one day back: +1, -1, -1.
        QTest::keyClick(board.view(), Qt::Key_PageDown);
        QCOMPARE(s.ctx.view.SelectedDate, day.addDays(1));
        QCOMPARE(main.DTPicker1()->date(), day.addDays(1));
        QTest::keyClick(board.view(), Qt::Key_PageUp);
        QTest::keyClick(board.view(), Qt::Key_PageUp);
        QCOMPARE(s.ctx.view.SelectedDate, day.addDays(-1));

        // With the period set to "w" a Page Down moves a week: from one day back, -1 + 7 gives +6.
        s.ctx.view.Period = QStringLiteral("w");
        QTest::keyClick(board.view(), Qt::Key_PageDown);
        QCOMPARE(s.ctx.view.SelectedDate, day.addDays(6));

        // Disabling the forward button blocks Page Down as well, so the date stays at +6.
        main.cmdUp()->setEnabled(false);
        QTest::keyClick(board.view(), Qt::Key_PageDown);
        QCOMPARE(s.ctx.view.SelectedDate, day.addDays(6));
    }

    // The keys reach the board when a closed card left the focus in the board's focus sink.
    void keysPassFromTheFocusSink() {
        Sample s;
        frmMain board(s.ctx);
        board.resize(800, 500);
        board.show();
        board.buildBoard();
        // The Down key starts in the sink; afterwards a card must be current and the focus must
        // have moved on to the view.
        board.txtDummy()->setFocus();
        QTest::keyClick(board.txtDummy(), Qt::Key_Down);
        QVERIFY(board.boardScene()->currentCard());
        QCOMPARE(board.focusWidget(), static_cast<QWidget*>(board.view()));
    }

    void everyMenuItemHasAKey() {
        Sample s;
        frmMDIMain main(s.ctx);
        checkMenu(main.menuBar()->actions(), QStringLiteral("menu bar"));
    }

    // Every window, shown as it opens, tabs through its controls in the order they are seen.
    void tabOrderIsTheVisualOrder_data() {
        QTest::addColumn<QString>("window");
        // Row names match the keys of makers below, apart from frmZelTop and frmZelBase, which are
        // opened as a card instead.
        for (const char* name :
             {"frmMDIMain",    "frmSignOn",    "frmSetPassword",   "frmFirstTimer", "frmAbout",
              "frmSettings",   "frmDelete",    "frmTransfer",      "frmFlip",       "frmReplace",
              "frmRptBuilder", "frmSearch",    "frmRefreshInt",    "frmPanelIDM",   "frmPanelName",
              "frmHover",      "frmReplicate", "frmReportPreview", "frmZelTop",     "frmZelBase"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void tabOrderIsTheVisualOrder() {
        QFETCH(QString, window);
        Sample s;
        // Plain widgets passed where some forms want an owner or a board window. They are declared
        // before w, so they are destroyed after it.
        QWidget owner, boardWindow;
        std::unique_ptr<QWidget> w;
        QPointer<frmZelTop> card;
        // Each maker builds its window only when its row runs; makers.at throws for a name that is
        // not in the map.
        const std::map<QString, std::function<QWidget*()>> makers = {
            {"frmMDIMain", [&] { return new frmMDIMain(s.ctx); }},
            {"frmSignOn", [&] { return new frmSignOn(s.ctx); }},
            {"frmSetPassword", [&] { return new frmSetPassword(s.ctx); }},
            {"frmFirstTimer", [&] { return new frmFirstTimer(s.ctx); }},
            {"frmAbout", [&] { return new frmAbout(s.ctx); }},
            {"frmSettings", [&] { return new frmSettings(s.ctx); }},
            {"frmDelete", [&] { return new frmDelete(s.ctx); }},
            {"frmTransfer", [&] { return new frmTransfer(s.ctx); }},
            {"frmFlip", [&] { return new frmFlip(s.ctx); }},
            {"frmReplace", [&] { return new frmReplace(s.ctx); }},
            {"frmRptBuilder", [&] { return new frmRptBuilder(s.ctx); }},
            {"frmSearch",
             [&] { return new frmSearch(s.ctx, &owner, [&] { return &boardWindow; }); }},
            {"frmRefreshInt", [&] { return new frmRefreshInt(s.ctx, &owner, &boardWindow); }},
            {"frmPanelIDM", [&] { return new frmPanelIDM(s.ctx, 2); }},
            {"frmPanelName",
             [&] {
                 return new frmPanelName(s.ctx, 2, QStringLiteral("Crew"), false, &owner,
                                         &boardWindow);
             }},
            {"frmHover", [&] { return new frmHover(s.ctx, nullptr); }},
            {"frmReplicate", [&] { return new frmReplicate(s.ctx, CardForm{}); }},
            {"frmReportPreview", [&] { return new frmReportPreview(report::PageModel{}); }},
        };
        // Card windows need a real card: CardRef is set to the lowest card reference in the
        // sample, and OpenCard opens that card under owner.
        if (window.startsWith(QLatin1String("frmZel"))) {
            s.ctx.card.CardRef =
                s.scalar(QStringLiteral("SELECT min(Zel_Ref) FROM tblZelCards")).toInt();
            card = OpenCard(s.ctx, &owner, {});
            QVERIFY(card);
            // frmZelTop is checked as the window itself, and frmZelBase through the card's base().
            QWidget* shown =
                window == QLatin1String("frmZelTop") ? static_cast<QWidget*>(card) : card->base();
            checkTabOrder(shown);
            // The card is told to exit without changes before it is deleted; as a QPointer it
            // would read null if it had already been destroyed.
            card->exitNoChange();
            delete card;
            return;
        }
        // Ownership moves to w, so the window is destroyed when the row ends.
        w.reset(makers.at(window)());
        checkTabOrder(w.get());
    }
};

// A full widget application, which these windows need in order to show and take focus.
QTEST_MAIN(TestKeyboardWindows)
#include "tst_keyboardwindows.moc"
