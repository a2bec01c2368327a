/*
 * Tests the main window, frmMDIMain, over a TestContext whose prompter records each message, with
 * its title and icon, instead of showing it. Shell builds the window after an optional setup of
 * the context and counts suspendRefreshRequested signals, which the tests use to tell whether a
 * menu or toolbar handler ran. Most tests trigger actions found by object name, or emit a menu's
 * aboutToShow to run the code that prepares it, and then check the prompter's calls, the emitted
 * signals and the action states. shared_ holds one window for the caption checks, which change
 * nothing; every other test makes its own.
 */
#include "OpenedUrls.h"
#include "TestContext.h"
#include "ui/frmAbout.h"
#include "app/QuitSignals.h"
#include "ui/frmMDIMain.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <csignal>

using zel::AppContext;
using zel::frmMDIMain;
using zel::Rights;

namespace {

// Shared text for two of the three refusals in the refresh test; the refusal on closing the window
// has its own longer wording.
const QString kRefreshRunning = "Leaving ZelCards part way through a Refresh can give errors,\n"
                                "Please wait until the screen has fully refreshed,\n"
                                "or switch Refresh Off - Thanks";

// The contrast ratio of two colours, 1 to 21; text wants at least 4.5 against its background.
double contrast(const QColor& a, const QColor& b) {
    // Relative luminance: each channel in 0..1 is made linear, small values by division by 12.92
    // and the rest by the power curve, then weighted. Black gives 0 and white gives 1, so their
    // ratio is (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A main window over a test context that counts the refresh suspensions.
struct Shell {
    // t owns the context, the prompter and the settings the window uses. It is declared before
    // win, so it is built first and destroyed last.
    TestContext t;
    int suspends = 0;
    std::unique_ptr<frmMDIMain> win;

    // The counter is connected before setup runs and before the window exists, so suspensions
    // caused while building are counted too. setup runs before the window is made, so the
    // constructor sees the changed context.
    explicit Shell(const std::function<void(AppContext&)>& setup = {}) {
        QObject::connect(&t.ctx.controller, &zel::BoardController::suspendRefreshRequested,
                         [this] { ++suspends; });
        if (setup) setup(t.ctx);
        win = std::make_unique<frmMDIMain>(t.ctx);
    }
    // Returns null after a warning that names the missing item.
    QAction* item(const QString& name) const {
        auto* a = win->findChild<QAction*>(name);
        if (!a) qWarning("no item %s", qPrintable(name));
        return a;
    }
    // Emits aboutToShow on the named menu without showing it, which runs whatever the window
    // connected to that signal.
    void open(const char* menu) { emit win->findChild<QMenu*>(menu)->aboutToShow(); }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<Shell> shared_; // one window for the read-only checks

private slots:
    void initTestCase() {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        // Built once before the first test and kept until cleanupTestCase.
        shared_ = std::make_unique<Shell>();
    }
    void cleanupTestCase() { shared_.reset(); }

    // Rows pair an object name with its caption. Toolbar items, the "tbrMain_" names, are checked
    // by tooltip, and menu items by their text, including the "&" that marks the mnemonic.
    void captions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        const char* rows[][2] = {
            {"mnuFileTop", "&File"},
            {"mnuNew", "&New"},
            {"mnuOpen", "&Open"},
            {"mnuAs", "Save &As"},
            {"mnuExit", "E&xit"},
            {"mnuEdit", "&Edit"},
            {"mnuFandR", "Find and &Replace"},
            {"mnuTransfer", "Transfer &ZelCards"},
            {"mnuDelete", "De&lete"},
            {"mnuCompact", "Comp&act"},
            {"mnuPrint", "&Print"},
            {"mnuReports", "&Reports"},
            {"mnuReportsT", "&ZelCards for the Day"},
            {"mnuReportsZ", "&Listing for the Day"},
            {"mnuRptBuilder", "Report &Builder"},
            {"mnuPass", "Pass&word"},
            {"mnuSettings", "Settin&gs"},
            {"mnuSettingsProj", "&Project Settings"},
            {"mnuPerView", "Period &View"},
            {"qryByWeek", "View by &Week"},
            {"qryByMonth", "View by &Month"},
            {"qryByQuarter", "View by &Quarter"},
            {"qryByYear", "View by &Year"},
            {"qryClear", "&Clear View"},
            {"mnuDateDisp", "&Date View"},
            {"qryEqual", "&Date Only"},
            {"qryEqandLess", "Date and &Prior"},
            {"qryEqandGrtr", "Date and &Future"},
            {"qryLess", "Prior &Only"},
            {"qryGrtr", "Fut&ure Only"},
            {"mnuSFont", "Use &Small Fonts"},
            {"mnuBold", "Use &Bold Font"},
            {"mnuBlock", "Block &Time"},
            {"mnuCount", "&Count Cards"},
            {"mnuBtnSwap", "S&wap Drag + Open Buttons"},
            {"mnuSettingsIcon", "Choose &Move Icon"},
            {"mnuRefresh", "&Refresh Interval"},
            {"mnuReminder", "Rem&ind me"},
            {"mnuPnlOne", "Ignore Panel &1"},
            {"mnuDedDate", "Deduce D&ate"},
            {"mnuShowQTime", "Show &Queue Time"},
            {"mnuShowDays", "Show Da&ys Vertically"},
            {"mnuStickyWW", "Stic&ky Within Week"},
            {"mnuHoverText", "Set Card  &Hover Text"},
            {"mnuzoom", "&Zoom"},
            {"mnuzoom100", "&100%"},
            {"mnuzoom75", "&75%"},
            {"mnuzoom66", "&66%"},
            {"mnuzoom50", "&50%"},
            {"mnuzoom33", "&33%"},
            {"mnuHelp", "&Help"},
            {"mnuHelpT", "ZelCards &Help"},
            {"mnuHelpZ", "&Visit www.zelcards.example"},
            {"mnuHelpA", "&About"},
            {"tbrMain_1", "Create a New Project"},
            {"tbrMain_2", "Open an Existing Project"},
            {"tbrMain_3", "Save Project As"},
            {"tbrMain_4", "Screen Print"},
            {"tbrMain_5", "New ZelCard"},
            {"tbrMain_6", "Find Cards"},
            {"tbrMain_7", "Re Analyse the ZelCards"},
            {"tbrMain_8", "Remove Old ZelCards"},
            {"tbrMain_9", "Compact the Database"},
        };
        for (const auto& r : rows)
            QTest::newRow(r[0]) << QString(r[0]) << QString(r[1]);
    }
    void captions() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QAction* a = shared_->item(name);
        QVERIFY(a);
        QCOMPARE(name.startsWith("tbrMain_") ? a->toolTip() : a->text(), caption);
    }

    void startState() {
        Shell s;
        QCOMPARE(s.win->windowTitle(), QString("ZelCards"));
        QCOMPARE(s.win->workspace()->objectName(), QString("mdiArea"));
        QStringList bar;
        for (QAction* a : s.win->menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, QStringList({"&File", "&Edit", "&Print", "&Reports", "Pass&word", "Settin&gs",
                                   "&Zoom", "&Help"}));
        // The four recent-project items start hidden while nothing has filled them.
        for (int i = 0; i < 4; ++i)
            QVERIFY(!s.item(QString("mnuFileMRU_%1").arg(i))->isVisible());
        QVERIFY(!s.item("mnuStickyWW")->isEnabled());
        for (const char* option : {"mnuSFont", "mnuBlock", "mnuReminder", "mnuShowDays"})
            QVERIFY2(s.item(option)->isCheckable(), option);
        QVERIFY(s.item("mnuzoom100")->isChecked());
        // Choosing 50% unticks 100%, and zoomFromMenu then returns 0.5.
        s.item("mnuzoom50")->trigger();
        QVERIFY(!s.item("mnuzoom100")->isChecked());
        QCOMPARE(s.win->zoomFromMenu(), 0.5);

        auto* refresh = s.win->findChild<QPushButton*>("cmdRefresh");
        QCOMPARE(refresh->text(), QString("Refresh Off"));
        QCOMPARE(refresh->toolTip(), QString("Refresh - for Multi User Systems"));
        auto* down = s.win->findChild<QPushButton*>("cmdDown");
        QCOMPARE(down->text(), QString("-"));
        QVERIFY(down->font().bold());
        QCOMPARE(down->font().pointSize(), 12);
        QCOMPARE(down->toolTip(), QString("Backwards One Day"));
        QCOMPARE(s.win->findChild<QPushButton*>("cmdUp")->toolTip(), QString("Forward One Day"));
        QVERIFY(s.win->findChild<QDateEdit*>("DTPicker1")->calendarPopup());
        auto* oper = s.win->findChild<QLabel*>("txtOper");
        QVERIFY(!oper->isEnabled());
        // Disabled, yet as readable as any text.
        const QPalette colours = oper->palette();
        // Compares the disabled foreground and background roles of the label's own palette against
        // the 4.5 minimum.
        QVERIFY(contrast(colours.color(QPalette::Disabled, oper->foregroundRole()),
                         colours.color(QPalette::Disabled, oper->backgroundRole())) >= 4.5);
        QVERIFY(s.win->findChild<QComboBox*>("cboAutoField")->isHidden());
        QVERIFY(s.win->findChild<QComboBox*>("cboAutoComp")->isHidden());
        QVERIFY(s.win->findChild<QToolBar*>("coolZelBar"));
    }

    // Which view and option items the Settings menu allows at opening.
    void settingsEnabling_data() {
        // Each row sets four context flags before the window is made, and lists which watched
        // items are disabled and which of two options are ticked; RemindMe is set true in every
        // row.
        QTest::addColumn<bool>("banded");
        QTest::addColumn<bool>("dates");
        QTest::addColumn<bool>("days");
        QTest::addColumn<bool>("block");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QStringList>("checked");
        // The quarter and year views and the four date operators other than equality, disabled
        // together in three of the rows.
        const QStringList notWide = {"qryByQuarter", "qryByYear", "qryEqandLess",
                                     "qryEqandGrtr", "qryLess",   "qryGrtr"};
        // Without bands, Block Time is disabled even though BlockTime is set, and it is not
        // ticked.
        QTest::newRow("dates, no bands")
            << false << true << false << true << QStringList{"mnuBlock", "mnuStickyWW"}
            << QStringList{"mnuReminder"};
        QTest::newRow("dates and bands")
            << true << true << false << true << notWide + QStringList{"mnuStickyWW"}
            << QStringList{"mnuReminder", "mnuBlock"};
        // With bands but BlockTime off, Block Time is enabled but left unticked.
        QTest::newRow("bands, block off")
            << true << true << false << false << notWide + QStringList{"mnuStickyWW"}
            << QStringList{"mnuReminder"};
        // Without dates every date-related item is disabled, and neither option shows ticked even
        // though RemindMe is true.
        QTest::newRow("no dates") << false << false << false << true
                                  << notWide + QStringList{"mnuPerView", "mnuDateDisp",
                                                           "mnuReminder", "mnuBlock", "mnuStickyWW"}
                                  << QStringList{};
        // Days down the panels frees Sticky Within Week but disables Date View, the month, quarter
        // and year views, and Clear View.
        QTest::newRow("days down the panels")
            << false << true << true << false
            << QStringList{"mnuDateDisp", "qryByMonth", "qryByQuarter",
                           "qryByYear",   "qryClear",   "mnuBlock"}
            << QStringList{"mnuReminder"};
    }
    void settingsEnabling() {
        QFETCH(bool, banded);
        QFETCH(bool, dates);
        QFETCH(bool, days);
        QFETCH(bool, block);
        QFETCH(QStringList, disabled);
        QFETCH(QStringList, checked);
        Shell s([&](AppContext& ctx) {
            ctx.board.Time_banding = banded;
            ctx.board.Use_Date = dates;
            ctx.options.ShowDaysVertically = days;
            ctx.options.BlockTime = block;
            ctx.options.RemindMe = true;
        });
        s.open("mnuSettings");
        // One suspension for each opening of the menu.
        QCOMPARE(s.suspends, 1);
        const QStringList watched = {"mnuPerView",   "qryByWeek",    "qryByMonth",  "qryByQuarter",
                                     "qryByYear",    "qryClear",     "mnuDateDisp", "qryEqual",
                                     "qryEqandLess", "qryEqandGrtr", "qryLess",     "qryGrtr",
                                     "mnuReminder",  "mnuBlock",     "mnuStickyWW"};
        for (const QString& name : watched)
            QVERIFY2(s.item(name)->isEnabled() == !disabled.contains(name), qPrintable(name));
        for (const QString& name : {QString("mnuReminder"), QString("mnuBlock")})
            QVERIFY2(s.item(name)->isChecked() == checked.contains(name), qPrintable(name));

        // The next opening applies the rules afresh.
        s.t.ctx.board = {};
        s.t.ctx.board.Use_Date = true;
        s.t.ctx.options.ShowDaysVertically = false;
        s.open("mnuSettings");
        for (const char* name : {"mnuPerView", "mnuDateDisp", "qryByYear", "qryGrtr", "qryClear"})
            QVERIFY2(s.item(name)->isEnabled(), name);
    }

    void editMenuTellsReadOnlyUserEveryTime() {
        // Each opening repeats the refusal, so two openings give two messages and two suspensions,
        // while Find and Replace stays enabled; a full user gets no prompt at all.
        Shell reader([](AppContext& ctx) { ctx.session.Strength = Rights::readOnlyUser(); });
        reader.open("mnuEdit");
        reader.open("mnuEdit");
        QCOMPARE(reader.t.prompter.messages(),
                 QStringList(2, "Sorry your administrator has decided you are Read Only"));
        QCOMPARE(reader.t.prompter.titles().first(), QString("Edit Menu Options Rejection"));
        QCOMPARE(reader.suspends, 2);
        QVERIFY(reader.item("mnuFandR")->isEnabled());

        Shell writer([](AppContext& ctx) { ctx.session.Strength = Rights::fullUser(); });
        writer.open("mnuEdit");
        QVERIFY(writer.t.prompter.calls.isEmpty());
    }

    // strength goes through Rights::parse. Levels 8 and 9 may create a project, lower levels are
    // refused with the level named in the title, and empty, non-digit or two-digit input is
    // treated as level 1.
    void newProjectRights_data() {
        QTest::addColumn<QString>("strength");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("shown"); // the level the refusal's title names
        QTest::newRow("1") << "1" << false << "1";
        QTest::newRow("4") << "4" << false << "4";
        QTest::newRow("7") << "7" << false << "7";
        QTest::newRow("8") << "8" << true << "";
        QTest::newRow("9") << "9" << true << "";
        QTest::newRow("empty") << "" << false << "1";
        // A level the program cannot read grants nothing.
        QTest::newRow("a letter") << "a" << false << "1";
        QTest::newRow("two digits") << "10" << false << "1";
    }
    void newProjectRights() {
        QFETCH(QString, strength);
        QFETCH(bool, allowed);
        QFETCH(QString, shown);
        Shell s([&](AppContext& ctx) { ctx.session.Strength = Rights::parse(strength); });
        QSignalSpy wanted(s.win.get(), &frmMDIMain::newProjectRequested);
        s.item("mnuNew")->trigger();
        QCOMPARE(wanted.count(), allowed ? 1 : 0);
        if (!allowed) {
            QCOMPARE(s.t.prompter.calls.size(), 1);
            const auto& call = s.t.prompter.calls.first();
            QCOMPARE(call.text, QString("Sorry you are not allowed to create a new project"));
            QCOMPARE(call.title, "ZelCards Create - " + shown);
            QCOMPARE(call.icon, int(zel::Prompter::Warning));
        }
        // The toolbar's New makes no rights test.
        s.item("tbrMain_1")->trigger();
        // So the toolbar's New raises the request even after the menu refused: 1 in total when
        // refused, 2 when allowed; together the two triggers give a single suspension.
        QCOMPARE(wanted.count(), allowed ? 2 : 1);
        QCOMPARE(s.suspends, 1);
    }

    void toolbarInReanalyseMode() {
        // In Re Analyse mode both New ZelCard and Re Analyse are refused, each with its own
        // message and title, and neither signal fires; each refusal still counts one suspension.
        Shell s([](AppContext& ctx) { ctx.session.ReanalyseMode = true; });
        QSignalSpy card(s.win.get(), &frmMDIMain::newCardRequested);
        QSignalSpy flip(s.win.get(), &frmMDIMain::reanalyseRequested);
        s.item("tbrMain_5")->trigger();
        s.item("tbrMain_7")->trigger();
        QCOMPARE(card.count() + flip.count(), 0);
        QCOMPARE(s.t.prompter.messages(),
                 QStringList({"It is inadvisable to Create ZelCards in Re Analyse mode",
                              "You must Re Open the project before further Analysis\n"
                              "The Data has already been re analysed once"}));
        QCOMPARE(s.t.prompter.titles(),
                 QStringList({"Sorry No Creation during Flip mode", "Re Analyse Denied"}));
        QCOMPARE(s.suspends, 2);
    }

    // A database error under a handler ends in the error reporter, not out of the event loop.
    void newCardWithoutProjectIsReported() {
        // A project path that cannot exist makes the handler's database work fail; the last
        // message must end with the handler's module name.
        Shell s([](AppContext& ctx) { ctx.session.ProjectPath = "/nonexistent/Gone.mdb"; });
        QSignalSpy card(s.win.get(), &frmMDIMain::newCardRequested);
        s.item("tbrMain_5")->trigger();
        QCOMPARE(card.count(), 0);
        QVERIFY(!s.t.prompter.messages().isEmpty());
        QVERIFY(s.t.prompter.messages().last().endsWith(
            "Error found during module Menu - New ZelCard"));
    }

    void exitAndCloseRefusedDuringRefresh() {
        // While RefreshInProgress is set, the Exit item, closing the window and opening the File
        // menu each give one message, in that order and with the titles listed below.
        Shell s([](AppContext& ctx) { ctx.view.RefreshInProgress = true; });
        s.win->show();
        s.item("mnuExit")->trigger();
        QVERIFY(s.win->isVisible());
        QVERIFY(!s.win->close());
        QVERIFY(s.win->isVisible());
        s.open("mnuFileTop");
        QCOMPARE(s.t.prompter.messages(),
                 QStringList({kRefreshRunning,
                              "Leaving ZelCards part way through a Refresh can give errors,\n"
                              "Please wait until the screen has fully refreshed, or switch "
                              "Refresh Off - Thanks.\n"
                              "Use the folder icon (Open an Existing Project) as an escape route",
                              kRefreshRunning}));
        QCOMPARE(s.t.prompter.titles(),
                 QStringList({"Exit ZelCards", "Exit ZelCards", "ZelCards File Menu"}));
        QCOMPARE(s.suspends, 1); // the File menu still opens

        // Once the refresh ends, Exit hides the window with no new message: still three calls, and
        // a second suspension.
        s.t.ctx.view.RefreshInProgress = false;
        s.item("mnuExit")->trigger();
        QVERIFY(!s.win->isVisible());
        QCOMPARE(s.suspends, 2);
        QCOMPARE(s.t.prompter.calls.size(), 3);
    }

    void helpFile() {
        // A fresh, empty program folder, so Help/ZelCards.html is missing at first.
        QTemporaryDir folder;
        Shell s([&](AppContext& ctx) { ctx.session.ProgramFolder = folder.path(); });
        // Records each URL the program asks to open; setting works to false later makes those
        // requests fail.
        OpenedUrls opened;
        // Native separators, because the message shows the path in that form.
        const QString path = QDir::toNativeSeparators(folder.path() + "/Help/ZelCards.html");
        s.item("mnuHelpT")->trigger();
        QCOMPARE(s.t.prompter.messages(),
                 QStringList("The file you require " + path +
                             " can not be found\n"
                             "Try and locate it yourself or reinstall the Help files into this "
                             "directory"));
        QVERIFY(opened.urls.isEmpty());

        // An empty file at the expected path is enough for the help page to open.
        QVERIFY(QDir(folder.path()).mkdir("Help"));
        QFile page(path);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        s.item("mnuHelpT")->trigger();
        s.item("mnuHelpZ")->trigger();
        QCOMPARE(opened.urls,
                 QList<QUrl>({QUrl::fromLocalFile(path), QUrl("https://www.zelcards.example")}));
        // The only prompt is still the missing-file one from the first try.
        QCOMPARE(s.t.prompter.calls.size(), 1);
        // F1 opens the page too.
        s.win->show();
        // The window must be active for the F1 key to reach it.
        QVERIFY(QTest::qWaitForWindowActive(s.win.get()));
        QTest::keyClick(s.win.get(), Qt::Key_F1);
        QCOMPARE(opened.urls.size(), 3);
        QCOMPARE(opened.urls.last(), QUrl::fromLocalFile(path));

        // A desktop with nothing to open them says so to the user.
        opened.works = false;
        s.item("mnuHelpT")->trigger();
        s.item("mnuHelpZ")->trigger();
        const QString how = "\nSet up a program for it on your desktop, or open it yourself.";
        // mid(1) skips the earlier missing-file message; each failed open names its target and
        // adds the same advice.
        QCOMPARE(s.t.prompter.messages().mid(1),
                 QStringList({"Nothing on this computer could open " + path + how,
                              "Nothing on this computer could open https://www.zelcards.example" +
                                  how}));
    }

    // Items whose feature nothing provides yet are disabled and say so; the rest stay.
    void unansweredItemsAreDisabled() {
        Shell s;
        // Find is given a handler before the call, and Find Cards, tbrMain_6, is among the items
        // that must stay enabled.
        QObject::connect(s.win.get(), &frmMDIMain::findRequested, [] {});
        s.win->disableUnansweredItems();
        // The suffix is added to each item's own caption, for example "Screen Print" followed by
        // the suffix.
        const QString later = " - not available yet: it comes with a later version of ZelCards";
        for (const char* name :
             {"mnuFandR", "mnuTransfer", "mnuDelete", "mnuPrint", "mnuReportsT", "mnuReportsZ",
              "mnuRptBuilder", "mnuSettingsProj", "mnuHoverText", "tbrMain_4", "tbrMain_7",
              "tbrMain_8"}) {
            QVERIFY2(!s.item(name)->isEnabled(), name);
            QVERIFY2(s.item(name)->toolTip().endsWith(later), name);
        }
        QCOMPARE(s.item("tbrMain_4")->toolTip(), "Screen Print" + later);
        QCOMPARE(s.item("mnuFandR")->toolTip(), "Find and Replace" + later);
        for (const char* name : {"tbrMain_6", "mnuCompact", "mnuOpen", "mnuPass", "tbrMain_5"})
            QVERIFY2(s.item(name)->isEnabled(), name);
        // A disabled item's click does nothing, and leaves the refresh alone.
        s.item("tbrMain_7")->trigger();
        QCOMPARE(s.suspends, 0);
    }

    // A desktop session that ends, or a kill, reaches the event loop as a call, so the
    // program can clear its open card before it goes.
    void terminationSignalsReachTheEventLoop() {
        QObject owner;
        int quits = 0;
        // The callback is tied to owner, which lives only for this test.
        zel::QuitOnTerminationSignals(&owner, [&] { ++quits; });
        ::raise(SIGTERM);
        // raise sends SIGTERM to this process; QTRY_COMPARE keeps the event loop turning until the
        // callback has run once.
        QTRY_COMPARE(quits, 1);
    }

    // The program closes only when the open card lets it.
    void closeAsksTheOpenCard() {
        Shell s;
        int resumes = 0;
        QObject::connect(&s.t.ctx.controller, &zel::BoardController::resumeWhenIdleRequested,
                         [&] { ++resumes; });
        bool leave = false;
        // While the guard returns false, close() fails, the window stays, and
        // resumeWhenIdleRequested is emitted once.
        s.win->setCloseGuard([&] { return leave; });
        s.win->show();
        QVERIFY(!s.win->close());
        QVERIFY(s.win->isVisible());
        QCOMPARE(resumes, 1); // staying: the refresh may run again
        leave = true;
        QVERIFY(s.win->close());
    }

    void pictures() {
        // The build's own pictures all load.
        Shell built([](AppContext& ctx) {
            // ZEL_BIN_DIR names the build's picture folder; IconPath ends with "/" in every case
            // here.
            ctx.session.IconPath = qEnvironmentVariable("ZEL_BIN_DIR") + "/";
        });
        for (int i = 1; i <= 9; ++i)
            QVERIFY2(!built.item(QString("tbrMain_%1").arg(i))->icon().isNull(),
                     qPrintable(QString::number(i)));

        // A folder with one picture, or none at all, still gives a working window.
        QTemporaryDir folder;
        // A 24 by 24 red bitmap saved as New.bmp gives the first toolbar item a picture; the
        // second item, which has no file, gets a null icon.
        QImage one(24, 24, QImage::Format_RGB32);
        one.fill(Qt::red);
        QVERIFY(one.save(folder.filePath("New.bmp")));
        Shell partial([&](AppContext& ctx) { ctx.session.IconPath = folder.path() + "/"; });
        QVERIFY(!partial.item("tbrMain_1")->icon().isNull());
        QVERIFY(partial.item("tbrMain_2")->icon().isNull());
        // With no pictures at all, the Open item still emits openProjectRequested.
        Shell none([](AppContext& ctx) { ctx.session.IconPath = "/nonexistent/pictures/"; });
        QSignalSpy open(none.win.get(), &frmMDIMain::openProjectRequested);
        none.item("tbrMain_2")->trigger();
        QCOMPARE(open.count(), 1);
    }

    void syncFromContext() {
        // Many context fields are set at once, then syncFromContext copies them to ticks, texts
        // and the date picker without emitting dateChanged.
        Shell s([](AppContext& ctx) { ctx.board.Use_Date = true; });
        AppContext& ctx = s.t.ctx;
        ctx.view.Period = "w";
        ctx.options.Zoom = 0.66;
        ctx.options.IgnorePanelOne = true;
        ctx.options.DeduceDateEnabled = false;
        ctx.options.HoverFields = "Zel3;";
        ctx.texts.OperText = "Week View";
        ctx.texts.DownTip = "Backwards One Week";
        ctx.view.SelectedDate = QDate(2009, 4, 6);
        QSignalSpy dateSpy(s.win.get(), &frmMDIMain::dateChanged);
        s.win->syncFromContext();
        QCOMPARE(dateSpy.count(), 0);
        QVERIFY(s.item("qryByWeek")->isChecked());
        QVERIFY(!s.item("qryEqual")->isChecked());
        QVERIFY(s.item("mnuzoom66")->isChecked());
        QVERIFY(s.item("mnuPnlOne")->isChecked());
        QVERIFY(!s.item("mnuSFont")->isChecked());
        QVERIFY(!s.item("mnuDedDate")->isEnabled());
        QVERIFY(s.item("mnuHoverText")->isChecked());
        QCOMPARE(s.win->txtOper()->text(), QString("Week View"));
        QCOMPARE(s.win->cmdDown()->toolTip(), QString("Backwards One Week"));
        QCOMPARE(s.win->DTPicker1()->date(), QDate(2009, 4, 6));

        // A view item asks; the ticks show the view only once the handler changed it.
        QSignalSpy period(s.win.get(), &frmMDIMain::periodChosen);
        s.item("qryByMonth")->trigger();
        QCOMPARE(period.count(), 1);
        QCOMPARE(period.first().first().toString(), QString("m"));
        QVERIFY(!s.item("qryByMonth")->isChecked());
        QVERIFY(s.item("qryByWeek")->isChecked());

        // Clearing Period and setting the " <= " operator moves the tick from the week view to
        // Date and Prior; with Use_Date off, that date item is no longer ticked.
        ctx.view.Period.clear();
        ctx.view.DateOperator = " <= ";
        s.win->syncFromContext();
        QVERIFY(!s.item("qryByWeek")->isChecked());
        QVERIFY(s.item("qryEqandLess")->isChecked());
        ctx.board.Use_Date = false;
        s.win->syncFromContext();
        QVERIFY(!s.item("qryEqandLess")->isChecked());

        // The user's date goes into the view before anyone hears of it.
        s.win->DTPicker1()->setDate(QDate(2009, 4, 7));
        // Setting the picker's date counts as a user change: one dateChanged, and SelectedDate
        // already holds the new day.
        QCOMPARE(dateSpy.count(), 1);
        QCOMPARE(ctx.view.SelectedDate, QDate(2009, 4, 7));
    }

    // Each option item sits in its place in the Settings menu, is ticked by its own option
    // alone, and names itself when it is switched.
    void optionItems() {
        using zel::BoardOptions;
        // Each item is paired with its member pointer, so the loop can set exactly one option at a
        // time.
        const std::pair<QString, bool BoardOptions::*> options[] = {
            {"mnuSFont", &BoardOptions::SmallFonts},
            {"mnuBold", &BoardOptions::BoldFont},
            {"mnuBlock", &BoardOptions::BlockTime},
            {"mnuCount", &BoardOptions::CountCards},
            {"mnuBtnSwap", &BoardOptions::SwapButtons},
            {"mnuReminder", &BoardOptions::RemindMe},
            {"mnuPnlOne", &BoardOptions::IgnorePanelOne},
            {"mnuDedDate", &BoardOptions::DeduceDate},
            {"mnuShowQTime", &BoardOptions::ShowQueueTime},
            {"mnuShowDays", &BoardOptions::ShowDaysVertically},
            {"mnuStickyWW", &BoardOptions::StickyWithinWeek},
        };
        Shell s;
        QStringList menu;
        for (const QAction* a : s.win->findChild<QMenu*>("mnuSettings")->actions())
            if (!a->isSeparator()) menu << a->objectName();
        // The menu order, with separators left out.
        QCOMPARE(menu,
                 (QStringList{"mnuSettingsProj", "mnuPerView", "mnuDateDisp", "mnuSFont", "mnuBold",
                              "mnuBlock", "mnuCount", "mnuBtnSwap", "mnuSettingsIcon", "mnuRefresh",
                              "mnuReminder", "mnuPnlOne", "mnuDedDate", "mnuShowQTime",
                              "mnuShowDays", "mnuStickyWW", "mnuHoverText"}));

        QSignalSpy toggled(s.win.get(), &frmMDIMain::optionToggled);
        for (const auto& [name, field] : options) {
            // Options go back to their defaults and only this one is set true, so after syncing
            // only its item may be ticked.
            s.t.ctx.options = BoardOptions();
            s.t.ctx.options.*field = true;
            s.win->syncFromContext();
            for (const auto& [other, unused] : options)
                QVERIFY2(s.item(other)->isChecked() == (other == name), qPrintable(other));
            // Enabled by hand, because a disabled action's trigger does nothing.
            s.item(name)->setEnabled(true); // Sticky Within Week waits for days down the panels
            // Triggering a ticked checkable item unticks it, so the signal carries the item's name
            // and false.
            s.item(name)->trigger();
            // takeFirst removes the signal it reads, so the final isEmpty check proves each item
            // signalled exactly once.
            QCOMPARE(toggled.takeFirst(), (QVariantList{name, false}));
        }
        QVERIFY(toggled.isEmpty());
    }

    void recentMenu() {
        Shell s([](AppContext&) {});
        const QString section = "ZelCardSettings";
        // MRUList "ABCD" lists four keys, but only A and C hold a path, so slots 0 and 2 show "&1"
        // and "&3" and slot 1 stays hidden.
        s.t.settings.write(section, "MaxMRU", "4");
        s.t.settings.write(section, "MRUList", "ABCD");
        s.t.settings.write(section, "A", "/p/A.mdb");
        s.t.settings.write(section, "C", "/p/C.mdb");
        s.win->fillRecentMenu();
        QVERIFY(s.item("mnuFileMRU_0")->isVisible());
        QCOMPARE(s.item("mnuFileMRU_0")->text(), QString("&1 /p/A.mdb"));
        QVERIFY(!s.item("mnuFileMRU_1")->isVisible());
        QCOMPARE(s.item("mnuFileMRU_2")->text(), QString("&3 /p/C.mdb"));
        QSignalSpy chosen(s.win.get(), &frmMDIMain::recentProjectChosen);
        s.item("mnuFileMRU_2")->trigger();
        // The signal carries the slot index 2, not the position among the visible items.
        QCOMPARE(chosen.first().first().toInt(), 2);
    }

    void about() {
        Shell s([](AppContext& ctx) { ctx.session.LoginId = "bob"; });
        s.item("mnuHelpA")->trigger();
        // The About window is found as a child of the main window and is not modal.
        auto* about = s.win->findChild<zel::frmAbout*>("frmAbout");
        QVERIFY(about);
        QVERIFY(!about->isModal());
        QCOMPARE(about->windowTitle(), QString("About ZelCards"));
        QCOMPARE(about->findChild<QLabel*>("lblVersion")->text(), QString("Version " ZEL_VERSION));
        QCOMPARE(about->findChild<QLabel*>("lblDescription")->text(),
                 QString("Current User Id: bob"));

        QTemporaryDir emptyPath;
        // PATH points at an empty folder so that no system information program can be found, and
        // it is put back straight after the click, before the checks.
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(emptyPath.path()));
        about->findChild<QPushButton*>("cmdSysInfo")->click();
        qputenv("PATH", oldPath);
        QCOMPARE(s.t.prompter.messages(),
                 QStringList("System Information Is Unavailable At This Time"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
