/*
 * Main window: a central MDI area, a menu bar and one fixed tool bar band. The band holds nine
 * picture buttons, two hidden combo boxes, a read-only operator text, a refresh switch, and a date
 * picker between step buttons. Most items only emit a signal, and the work is done by whatever
 * connects to it. Every menu, item and tool button is registered by object name in items_, where
 * item() and the sync methods find it. Handlers run through guarded(), so a DbError becomes a
 * report under that item's context. Many entry points first suspend the refresh controller, and
 * leaving is refused while a refresh runs.
 */
#include "frmMDIMain.h"
#include "ui/VisualTabOrder.h"

#include "board/BoardOptionTable.h"
#include "bulk/Reanalyse.h"
#include "db/ProjectName.h"
#include "session/ProjectFiles.h"

#include "MainMenus.h"
#include "NotYetAvailable.h"
#include "core/ReportError.h"
#include "core/UrlOpener.h"
#include "frmAbout.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QUndoStack>
#include <cmath>

namespace zel {

namespace {

// Shown by the File menu and the Exit item. The close event uses a longer text of its own.
const QString kRefreshRunning =
    QStringLiteral("Leaving ZelCards part way through a Refresh can give errors,\n"
                   "Please wait until the screen has fully refreshed,\n"
                   "or switch Refresh Off - Thanks");

// One entry per tool bar button, giving the picture file, its tip and the context name for
// guarded().
struct ToolButton {
    const char* picture;
    const char* tip;
    const char* context; // for errors of the work it starts
};

// Button i uses entry i-1 and is named tbrMain_i. The switch in onToolbar uses the same 1-based
// numbers, so the entries must stay in this order.
const ToolButton kToolButtons[9] = {
    {"New.bmp", "Create a New Project", "Create New Project"},
    {"Open.bmp", "Open an Existing Project", "Open Project"},
    {"Save.bmp", "Save Project As", "Save As"},
    {"Print.bmp", "Screen Print", "Print Screen Click"},
    {"ceriseT.ico", "New ZelCard", "Menu - New ZelCard"},
    {"Find.bmp", "Find Cards", "Find Cards"},
    {"Arw09rt.ico", "Re Analyse the ZelCards", "Re Analyse"},
    {"Delete.bmp", "Remove Old ZelCards", "Remove Old ZelCards"},
    {"Disks04.ico", "Compact the Database", "Compact Errors"},
};

// A menu caption without its mnemonic's "&", as the errors of its item name it.
QString plainCaption(const char* caption) {
    // Every '&' is removed, so "Settin&gs" gives "Settings".
    return QString::fromLatin1(caption).remove(QLatin1Char('&'));
}

} // namespace

frmMDIMain::frmMDIMain(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    // Called before any control exists. Per its declaration, the order is sorted again when the
    // window is shown or its layout changes.
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmMDIMain"));
    setWindowTitle(QStringLiteral("ZelCards"));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea_);
    // The menus are built before the bar, and both are built before syncFromContext. That method
    // looks up menu items and uses txtOper_, cmdDown_, cmdUp_ and DTPicker1_, which buildBar
    // creates.
    buildMenus();
    buildBar();
    syncFromContext();
}

// With no parent the menu goes on the menu bar. Its menu action takes the same object name and is
// stored in items_, so a whole submenu can be found and changed by name.
QMenu* frmMDIMain::addMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setToolTipsVisible(true); // an item not available yet says so
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(menu->objectName());
    items_.insert(menu->objectName(), menu->menuAction());
    return menu;
}

QAction* frmMDIMain::addItem(QMenu* menu, const char* name, const QString& caption,
                             std::function<void()> handler, const QString& context) {
    // With no menu the action sits directly on the menu bar, as Print and Password do.
    QAction* action = menu ? menu->addAction(caption) : menuBar()->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    items_.insert(action->objectName(), action);
    // The handler is moved into the slot. Each trigger runs it under guarded(), so a DbError is
    // reported under the given context.
    connect(action, &QAction::triggered, this,
            [this, handler = std::move(handler), context] { guarded(context, handler); });
    return action;
}

// Undo and Redo are available while the history holds a change to take back or make again;
// their tips name it.
void frmMDIMain::addHistoryItems(QMenu* edit) {
    QAction* undo = addItem(
        edit, "mnuUndo", QStringLiteral("&Undo"), [this] { emit undoRequested(); },
        QStringLiteral("Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = addItem(
        edit, "mnuRedo", QStringLiteral("R&edo"), [this] { emit redoRequested(); },
        QStringLiteral("Redo"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // sync runs on every index or clean-state change of the history. It is also called once below,
    // so the items are right before any signal arrives.
    const QUndoStack& history = ctx_.history;
    const auto sync = [&history, undo, redo] {
        undo->setEnabled(history.canUndo());
        redo->setEnabled(history.canRedo());
        // An empty tip when there is nothing to undo or redo. The status tip copies it so the
        // status bar shows the same words.
        undo->setToolTip(history.canUndo() ? QStringLiteral("Undo ") + history.undoText()
                                           : QString());
        redo->setToolTip(history.canRedo() ? QStringLiteral("Redo ") + history.redoText()
                                           : QString());
        undo->setStatusTip(undo->toolTip());
        redo->setStatusTip(redo->toolTip());
    };
    connect(&history, &QUndoStack::indexChanged, this, sync);
    connect(&history, &QUndoStack::cleanChanged, this, sync);
    sync();
    edit->addSeparator();
}

void frmMDIMain::buildMenus() {
    // Copied into each handler that only needs the refresh held off.
    auto suspend = [this] { ctx_.controller.suspendRefresh(); };

    QMenu* file = addMenu(nullptr, "mnuFileTop", QStringLiteral("&File"));
    // This runs each time the File menu opens, before any item is chosen, so the refresh is
    // suspended while the user browses.
    connect(file, &QMenu::aboutToShow, this,
            [this] { guarded(QStringLiteral("File Menu"), [this] { onFileMenu(); }); });
    addItem(
        file, "mnuNew", QStringLiteral("&New"), [this] { onNewMenu(); },
        QStringLiteral("Create New Project"));
    addItem(
        file, "mnuOpen", QStringLiteral("&Open"), [this] { emit openProjectRequested(); },
        QStringLiteral("Open Project"));
    addItem(
        file, "mnuOpenServer", QStringLiteral("Open Ser&ver Project..."),
        [this] { emit openServerProjectRequested(); }, QStringLiteral("Open Server Project"));
    addItem(
        file, "mnuAs", QStringLiteral("Save &As"), [this] { emit saveAsRequested(); },
        QStringLiteral("Save As"));
    file->addSeparator();
    // Four recent-project slots, named mnuFileMRU_0 to mnuFileMRU_3, start hidden with no text.
    // fillRecentMenu gives them captions later, and each one passes its slot number to the signal.
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "mnuFileMRU_" + QByteArray::number(i);
        QAction* mru = addItem(
            file, name.constData(), QString(), [this, i] { emit recentProjectChosen(i); },
            QStringLiteral("Most Recently Used"));
        mru->setVisible(false);
    }
    file->addSeparator();
    addItem(
        file, "mnuExit", QStringLiteral("E&xit"), [this] { onExit(); },
        QStringLiteral("Exit ZelCards"));

    QMenu* edit = addMenu(nullptr, "mnuEdit", QStringLiteral("&Edit"));
    connect(edit, &QMenu::aboutToShow, this,
            [this] { guarded(QStringLiteral("Edit Menu"), [this] { onEditMenu(); }); });
    addHistoryItems(edit);
    addItem(
        edit, "mnuFandR", QStringLiteral("Find and &Replace"),
        [this] { emit findReplaceRequested(); }, QStringLiteral("Find and Replace"));
    addItem(
        edit, "mnuTransfer", QStringLiteral("Transfer &ZelCards"),
        [this] { emit transferRequested(); }, QStringLiteral("Transfer ZelCards"));
    addItem(
        edit, "mnuDelete", QStringLiteral("De&lete"), [this] { emit removeOldCardsRequested(); },
        QStringLiteral("Remove Old ZelCards"));
    addItem(
        edit, "mnuCompact", QStringLiteral("Comp&act"), [this] { emit compactRequested(); },
        QStringLiteral("Compact Errors"));

    // A bare menu bar action, not a menu. It suspends the refresh before asking for the print.
    addItem(
        nullptr, "mnuPrint", QStringLiteral("&Print"),
        [this, suspend] {
            suspend();
            emit screenPrintRequested();
        },
        QStringLiteral("Print Screen Click"));

    QMenu* reports = addMenu(nullptr, "mnuReports", QStringLiteral("&Reports"));
    // Opening Reports only suspends the refresh; it has no handler of its own.
    connect(reports, &QMenu::aboutToShow, this,
            [this, suspend] { guarded(QStringLiteral("Reports Menu"), suspend); });
    addItem(
        reports, "mnuReportsT", QStringLiteral("&ZelCards for the Day"),
        [this] { emit dayCardsReportRequested(); }, QStringLiteral("ZelCards for the Day"));
    addItem(
        reports, "mnuReportsZ", QStringLiteral("&Listing for the Day"),
        [this] { emit dayListingReportRequested(); }, QStringLiteral("Listing for the Day"));
    addItem(
        reports, "mnuRptBuilder", QStringLiteral("Report &Builder"),
        [this] { emit reportBuilderRequested(); }, QStringLiteral("Report Builder"));

    addItem(
        nullptr, "mnuPass", QStringLiteral("Pass&word"),
        [this, suspend] {
            suspend();
            emit passwordRequested();
        },
        QStringLiteral("Change Passwords"));

    QMenu* settings = addMenu(nullptr, "mnuSettings", QStringLiteral("Settin&gs"));
    connect(settings, &QMenu::aboutToShow, this,
            [this] { guarded(QStringLiteral("Settings Menu"), [this] { onSettingsMenu(); }); });
    addItem(
        settings, "mnuSettingsProj", QStringLiteral("&Project Settings"),
        [this] { emit projectSettingsRequested(); }, QStringLiteral("Project Settings"));
    settings->addSeparator();
    // The view items show the view in force, which only the handler's choice changes.
    QMenu* period = addMenu(settings, "mnuPerView", QStringLiteral("Period &View"));
    // The period items are checkable but not grouped. Qt flips the clicked tick, then
    // syncViewTicks resets every tick from ctx_.view before the choice is emitted.
    for (const ViewItem& v : kPeriodItems) {
        QAction* a = addItem(
            period, v.name, QString::fromLatin1(v.caption),
            [this, v] {
                syncViewTicks();
                emit periodChosen(QString::fromLatin1(v.value));
            },
            plainCaption(v.caption));
        a->setCheckable(true);
    }
    QMenu* date = addMenu(settings, "mnuDateDisp", QStringLiteral("&Date View"));
    for (const ViewItem& v : kDateItems) {
        QAction* a = addItem(
            date, v.name, QString::fromLatin1(v.caption),
            [this, v] {
                syncViewTicks();
                emit dateOperatorChosen(QString::fromLatin1(v.value));
            },
            plainCaption(v.caption));
        a->setCheckable(true);
    }
    settings->addSeparator();
    // The toggled option is looked up by name in items_, because the action does not exist yet
    // when its handler is built. It is read after Qt has flipped the tick, so it reports the new
    // state.
    for (const BoardOptionItem& option : kBoardOptionItems) {
        const QString name = QString::fromLatin1(option.objectName);
        addItem(
            settings, option.objectName, QString::fromLatin1(option.caption),
            [this, name] { emit optionToggled(name, items_.value(name)->isChecked()); },
            plainCaption(option.caption))
            ->setCheckable(true);
        // Choose Move Icon and Refresh Interval sit among the options, after the button swap.
        if (option.id != BoardOption::SwapButtons) continue;
        addItem(
            settings, "mnuSettingsIcon", QStringLiteral("Choose &Move Icon"),
            [this] { emit moveIconRequested(); }, QStringLiteral("Choose Move Icon"));
        addItem(
            settings, "mnuRefresh", QStringLiteral("&Refresh Interval"),
            [this] { emit refreshIntervalRequested(); }, QStringLiteral("Refresh Interval"));
    }
    // This starts disabled. onSettingsMenu changes it only if SettingsMenuRules name it.
    items_.value(QStringLiteral("mnuStickyWW"))->setEnabled(false);
    settings->addSeparator();
    // Ticked while the hover list differs from the default, so a click must not flip it.
    QAction* hover = addItem(
        settings, "mnuHoverText", QStringLiteral("Set Card  &Hover Text"),
        [this] {
            QAction* h = items_.value(QStringLiteral("mnuHoverText"));
            // This undoes Qt's own flip, so the tick keeps the state syncFromContext gave it until
            // the next sync.
            h->setChecked(!h->isChecked());
            emit hoverTextRequested();
        },
        QStringLiteral("Set Card Hover Text"));
    hover->setCheckable(true);

    QMenu* zoom = addMenu(nullptr, "mnuzoom", QStringLiteral("&Zoom"));
    auto* zoomGroup = new QActionGroup(this);
    // An exclusive group, so ticking one zoom item unticks the rest, including ticks set from
    // code.
    zoomGroup->setExclusive(true);
    for (const ZoomItem& z : kZoomItems) {
        QAction* a = addItem(
            zoom, z.name, QString::fromLatin1(z.caption), [this, z] { emit zoomChosen(z.zoom); },
            QStringLiteral("Zoom error"));
        a->setCheckable(true);
        zoomGroup->addAction(a);
    }
    // kZoomItems must hold an item named mnuzoom100. syncFromContext and zoomFromMenu fall back to
    // it too.
    items_.value(QStringLiteral("mnuzoom100"))->setChecked(true);

    QMenu* help = addMenu(nullptr, "mnuHelp", QStringLiteral("&Help"));
    connect(help, &QMenu::aboutToShow, this,
            [this, suspend] { guarded(QStringLiteral("Help Menu"), suspend); });
    QAction* helpPage = addItem(
        help, "mnuHelpT", QStringLiteral("ZelCards &Help"), [this] { onHelp(); },
        QStringLiteral("Help File"));
    helpPage->setShortcut(QKeySequence::HelpContents); // F1, in every window of the program
    helpPage->setShortcutContext(Qt::ApplicationShortcut);
    addItem(
        help, "mnuHelpZ", QStringLiteral("&Visit ") + QString::fromLatin1(kWebDomain),
        [this] { onVisit(); }, QStringLiteral("Visit Web Site"));
    addItem(
        help, "mnuHelpA", QStringLiteral("&About"), [this] { onAbout(); }, QStringLiteral("About"));
}

void frmMDIMain::buildBar() {
    coolZelBar_ = new QToolBar(this);
    coolZelBar_->setObjectName(QStringLiteral("coolZelBar"));
    coolZelBar_->setMovable(false);
    coolZelBar_->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, coolZelBar_);

    // The band's row layout lets the picture buttons and the other controls share one line. The
    // two stretches keep txtOper_ centred between them.
    auto* band = new QWidget(coolZelBar_);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(2, 2, 2, 2);

    tbrMain_ = new QToolBar(band);
    tbrMain_->setObjectName(QStringLiteral("tbrMain"));
    tbrMain_->setIconSize(QSize(24, 24));
    const QDir pictures(ctx_.session.IconPath);
    // Counting from 1 keeps the names tbrMain_1 to tbrMain_9 in step with onToolbar's cases and
    // with the names in disableUnansweredItems.
    for (int i = 1; i <= 9; ++i) {
        const ToolButton& b = kToolButtons[i - 1];
        QAction* a = tbrMain_->addAction(QString::fromLatin1(b.tip));
        a->setObjectName(QStringLiteral("tbrMain_%1").arg(i));
        a->setToolTip(QString::fromLatin1(b.tip));
        // A missing or unreadable picture leaves the button with its text only.
        if (!ctx_.session.IconPath.isEmpty()) {
            const QPixmap picture(pictures.filePath(QString::fromLatin1(b.picture)));
            if (!picture.isNull()) a->setIcon(QIcon(picture));
        }
        // The buttons bypass addItem. onToolbar does the guarding and the refresh handling itself.
        items_.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [this, i] { onToolbar(i); });
    }
    row->addWidget(tbrMain_);

    cboAutoField_ = new QComboBox(band);
    cboAutoField_->setObjectName(QStringLiteral("cboAutoField"));
    cboAutoField_->setToolTip(QStringLiteral("Fast Card Find "));
    cboAutoField_->setFixedWidth(73);
    // Both combo boxes start hidden, and nothing here shows them.
    cboAutoField_->hide();
    row->addWidget(cboAutoField_);
    cboAutoComp_ = new QComboBox(band);
    cboAutoComp_->setObjectName(QStringLiteral("cboAutoComp"));
    cboAutoComp_->setToolTip(QStringLiteral("Fast Card Create "));
    cboAutoComp_->setFixedWidth(80);
    cboAutoComp_->hide();
    row->addWidget(cboAutoComp_);
    row->addStretch(1);

    txtOper_ = new QLabel(band);
    txtOper_->setObjectName(QStringLiteral("txtOper"));
    txtOper_->setAlignment(Qt::AlignCenter);
    txtOper_->setWordWrap(true);
    txtOper_->setFixedWidth(200);
    txtOper_->setEnabled(false); // a status box the user cannot type into
    // Greyed like a disabled control its text could hardly be read; it keeps the normal colour.
    // On a tool bar a label takes the buttons' colours unless told otherwise.
    txtOper_->setForegroundRole(QPalette::WindowText);
    txtOper_->setBackgroundRole(QPalette::Window);
    QPalette operColours = txtOper_->palette();
    // The disabled text colour is set to the active one, so the label reads normally while it
    // refuses input.
    operColours.setColor(QPalette::Disabled, QPalette::WindowText,
                         operColours.color(QPalette::Active, QPalette::WindowText));
    txtOper_->setPalette(operColours);
    row->addWidget(txtOper_);
    row->addStretch(1);

    cmdRefresh_ = new QPushButton(QStringLiteral("Refresh Off"), band);
    cmdRefresh_->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh_->setToolTip(QStringLiteral("Refresh - for Multi User Systems"));
    row->addWidget(cmdRefresh_);

    QFont stepFont = font();
    stepFont.setBold(true);
    stepFont.setPointSize(12);
    cmdDown_ = new QPushButton(QStringLiteral("-"), band);
    cmdDown_->setObjectName(QStringLiteral("cmdDown"));
    cmdDown_->setFont(stepFont);
    cmdDown_->setFixedSize(24, 24);
    row->addWidget(cmdDown_);

    DTPicker1_ = new QDateEdit(band);
    DTPicker1_->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1_->setCalendarPopup(true);
    DTPicker1_->setKeyboardTracking(false); // a date typed in counts once it is complete
    // This starts on today's clock date. syncFromContext replaces it with the view's selected date
    // when that date is valid.
    DTPicker1_->setDate(ctx_.clock.today());
    row->addWidget(DTPicker1_);

    cmdUp_ = new QPushButton(QStringLiteral("+"), band);
    cmdUp_->setObjectName(QStringLiteral("cmdUp"));
    cmdUp_->setFont(stepFont);
    cmdUp_->setFixedSize(24, 24);
    row->addWidget(cmdUp_);

    coolZelBar_->addWidget(band);

    connect(cmdRefresh_, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("Refresh Click"), [this] { emit refreshSwitchClicked(); });
    });
    connect(cmdDown_, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("Backwards Click"), [this] { emit stepBackRequested(); });
    });
    connect(cmdUp_, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("Forwards Click"), [this] { emit stepForwardRequested(); });
    });
    connect(DTPicker1_, &QDateEdit::dateChanged, this, [this](QDate date) {
        // syncFromContext sets the date with syncing_ raised. This return keeps that change from
        // being written back to ctx_.view or emitted. Only a change made by the user stores
        // SelectedDate and emits dateChanged.
        if (syncing_) return;
        guarded(QStringLiteral("Date Picker Close Up"), [this, date] {
            ctx_.view.SelectedDate = date;
            emit dateChanged(date);
        });
    });
    // Picking a date must not race the refresh timer.
    DTPicker1_->installEventFilter(this);
    // The parts of the picker are filtered as well, because clicks land on them rather than on the
    // picker. This covers only the children present now.
    for (QWidget* part : DTPicker1_->findChildren<QWidget*>())
        part->installEventFilter(this);
}

// Only DbError is caught and reported under context. Any other exception passes on to the caller.
void frmMDIMain::guarded(const QString& context, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const DbError& e) {
        ReportError(ctx_, e, context);
    }
}

// A press on the picker or any watched part suspends the refresh, and losing focus resumes it once
// idle. The event is never consumed: it always goes on to the base class.
bool frmMDIMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::FocusOut) && DTPicker1_) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == DTPicker1_ || DTPicker1_->isAncestorOf(w))) {
            // A click that picks no date leaves the refresh to resume with the focus.
            if (type == QEvent::FocusOut)
                ctx_.controller.resumeWhenIdle();
            else
                guarded(QStringLiteral("Date Picker Click"),
                        [this] { ctx_.controller.suspendRefresh(); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMDIMain::onFileMenu() {
    // The warning only informs. The menu still opens, and the refresh is suspended either way.
    if (ctx_.view.RefreshInProgress)
        ctx_.prompter.message(kRefreshRunning, QStringLiteral("ZelCards File Menu"));
    ctx_.controller.suspendRefresh();
}

void frmMDIMain::onEditMenu() {
    ctx_.controller.suspendRefresh();
    // A server keeps its own databases compact; the item says so, and tells more if chosen.
    if (QAction* compact = item(QStringLiteral("mnuCompact")))
        compact->setText(IsProjectFile(ctx_.session.ProjectPath)
                             ? QStringLiteral("Comp&act")
                             : QStringLiteral("Comp&act (the server's business)"));
    // The items stay available: each one checks the rights it needs.
    if (ctx_.session.Strength.readOnly())
        ctx_.prompter.message(
            QStringLiteral("Sorry your administrator has decided you are Read Only"),
            QStringLiteral("Edit Menu Options Rejection"));
}

void frmMDIMain::onSettingsMenu() {
    ctx_.controller.suspendRefresh();
    // Each rule may set enabled, checked, both or neither. A field left unset leaves the item as
    // it is, and a name not found in items_ is skipped.
    for (const MenuItemRule& rule : SettingsMenuRules(ctx_.board, ctx_.options)) {
        QAction* a = item(rule.name);
        if (!a) continue;
        if (rule.enabled) a->setEnabled(*rule.enabled);
        if (rule.checked) a->setChecked(*rule.checked);
    }
}

void frmMDIMain::onNewMenu() {
    // A user without the right gets a warning whose title carries the formatted strength, and no
    // signal is sent.
    if (!ctx_.session.Strength.canCreateProjects()) {
        ctx_.prompter.message(QStringLiteral("Sorry you are not allowed to create a new project"),
                              QStringLiteral("ZelCards Create - ") + ctx_.session.Strength.format(),
                              Prompter::Warning);
        return;
    }
    emit newProjectRequested();
}

void frmMDIMain::onExit() {
    if (ctx_.view.RefreshInProgress) {
        ctx_.prompter.message(kRefreshRunning, QStringLiteral("Exit ZelCards"));
        return;
    }
    // close() goes through closeEvent, which runs its own checks.
    close();
}

void frmMDIMain::closeEvent(QCloseEvent* event) {
    try {
        // This is checked before anything is suspended, so a refused close leaves the refresh
        // untouched.
        if (ctx_.view.RefreshInProgress) {
            ctx_.prompter.message(
                QStringLiteral("Leaving ZelCards part way through a Refresh can give errors,\n"
                               "Please wait until the screen has fully refreshed, or switch "
                               "Refresh Off - Thanks.\n"
                               "Use the folder icon (Open an Existing Project) as an escape route"),
                QStringLiteral("Exit ZelCards"));
            event->ignore();
            return;
        }
        ctx_.controller.suspendRefresh();
        // closeGuard_ may veto the close. The refresh was suspended just above, so it is resumed
        // here.
        if (closeGuard_ && !closeGuard_()) {
            event->ignore();
            ctx_.controller.resumeWhenIdle();
            return;
        }
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Exit ZelCards"));
    }
    // This is reached after a reported DbError as well, so an error in these checks still lets the
    // window close.
    event->accept();
}

// index runs from 1 to 9, as set in buildBar. The early returns inside the lambda leave only the
// lambda. A caught DbError also ends there, so resumeWhenIdle below runs in every one of these
// cases.
void frmMDIMain::onToolbar(int index) {
    const ToolButton& b = kToolButtons[index - 1];
    guarded(QString::fromLatin1(b.context), [this, index] {
        ctx_.controller.suspendRefresh();
        switch (index) {
        case 1: // no rights test here, unlike the New menu item
            emit newProjectRequested();
            break;
        case 2:
            emit openProjectRequested();
            break;
        case 3:
            emit saveAsRequested();
            break;
        case 4:
            emit screenPrintRequested();
            break;
        case 5:
            if (ctx_.session.ReanalyseMode) {
                ctx_.prompter.message(
                    QStringLiteral("It is inadvisable to Create ZelCards in Re Analyse mode"),
                    QStringLiteral("Sorry No Creation during Flip mode"));
                return;
            }
            EnsureConnectionOpen(ctx_);
            // These values are set before the signal, so its receivers read them.
            ctx_.card.CardRef = 0;
            ctx_.card.ClickedPanel = 1;
            emit newCardRequested();
            break;
        case 6:
            emit findRequested();
            break;
        case 7:
            if (ctx_.session.ReanalyseMode) {
                ctx_.prompter.show(ReanalyseDenied());
                return;
            }
            emit reanalyseRequested();
            break;
        case 8:
            emit removeOldCardsRequested();
            break;
        case 9:
            emit compactRequested();
            break;
        }
    });
    ctx_.controller.resumeWhenIdle();
}

// Disables each listed menu item or button whose signal has no receiver yet, and adds a
// not-available note to its tip. This must run after the receivers are connected. Nothing here
// enables an item again, and items whose signals have receivers are left alone. A signal reached
// from both a menu and the tool bar is listed once for each.
void frmMDIMain::disableUnansweredItems() {
    struct Request {
        const char* item;
        void (frmMDIMain::*signal)();
    };
    static const Request requests[] = {
        {"mnuFandR", &frmMDIMain::findReplaceRequested},
        {"mnuTransfer", &frmMDIMain::transferRequested},
        {"mnuDelete", &frmMDIMain::removeOldCardsRequested},
        {"tbrMain_8", &frmMDIMain::removeOldCardsRequested},
        {"mnuPrint", &frmMDIMain::screenPrintRequested},
        {"tbrMain_4", &frmMDIMain::screenPrintRequested},
        {"mnuReportsT", &frmMDIMain::dayCardsReportRequested},
        {"mnuReportsZ", &frmMDIMain::dayListingReportRequested},
        {"mnuRptBuilder", &frmMDIMain::reportBuilderRequested},
        {"mnuSettingsProj", &frmMDIMain::projectSettingsRequested},
        {"mnuHoverText", &frmMDIMain::hoverTextRequested},
        {"tbrMain_6", &frmMDIMain::findRequested},
        {"tbrMain_7", &frmMDIMain::reanalyseRequested},
    };
    for (const Request& r : requests) {
        // The signal counts as answered as soon as any receiver is connected to it.
        if (isSignalConnected(QMetaMethod::fromSignal(r.signal))) continue;
        QAction* a = item(QString::fromLatin1(r.item));
        a->setEnabled(false);
        // The note is built from the current tip. Menus show their tips, so it appears on menu
        // items as well as on buttons.
        a->setToolTip(NotYetAvailableTip(a->toolTip()));
    }
}

void frmMDIMain::onHelp() {
    const QString path = HelpFilePath(ctx_.session);
    // The help file is opened only if it exists as a file. Otherwise the message names the full
    // path that was looked for.
    if (QFileInfo(path).isFile()) {
        OpenOrSay(ctx_.prompter, QUrl::fromLocalFile(path), path);
        return;
    }
    ctx_.prompter.message(QStringLiteral("The file you require ") + path +
                          QStringLiteral(" can not be found") + QStringLiteral("\n") +
                          QStringLiteral("Try and locate it yourself or reinstall the Help files "
                                         "into this directory"));
}

void frmMDIMain::onVisit() {
    const QUrl site(QStringLiteral("https://") + QString::fromLatin1(kWebDomain));
    OpenOrSay(ctx_.prompter, site, site.toString());
}

void frmMDIMain::onAbout() {
    // Not modal; a second request brings the open one forward.
    auto* about = findChild<frmAbout*>();
    if (!about) {
        about = new frmAbout(ctx_, this);
        about->setAttribute(Qt::WA_DeleteOnClose);
    }
    about->show();
    about->raise();
    about->activateWindow();
}

void frmMDIMain::syncViewTicks() {
    const QString& period = ctx_.view.Period;
    for (const ViewItem& v : kPeriodItems)
        item(QString::fromLatin1(v.name))->setChecked(*v.value && period == QLatin1String(v.value));
    // Date items are ticked only when no period is set and the board uses dates. Operators are
    // compared trimmed: a DateOperator of " >= " ticks an item whose value trims to ">=".
    const bool dateItem = period.isEmpty() && ctx_.board.Use_Date;
    const QString op = ctx_.view.DateOperator.trimmed();
    for (const ViewItem& v : kDateItems)
        item(QString::fromLatin1(v.name))
            ->setChecked(dateItem && op == QLatin1String(v.value).trimmed());
}

void frmMDIMain::syncFromContext() {
    // This raises syncing_ and restores its old value on return. The setDate below then fires
    // dateChanged, but that handler returns early.
    const QScopedValueRollback<bool> quiet(syncing_, true);
    const BoardOptions& o = ctx_.options;
    for (const BoardOptionItem& option : kBoardOptionItems)
        item(QString::fromLatin1(option.objectName))->setChecked(o.*option.field);
    item(QStringLiteral("mnuDedDate"))->setEnabled(o.DeduceDateEnabled);
    item(QStringLiteral("mnuHoverText"))
        ->setChecked(!o.HoverFields.isEmpty() && o.HoverFields != BoardOptions().HoverFields);

    QAction* zoom = item(QStringLiteral("mnuzoom100"));
    for (const ZoomItem& z : kZoomItems)
        if (std::abs(z.zoom - o.Zoom) < 0.005) zoom = item(QString::fromLatin1(z.name));
    zoom->setChecked(true);

    syncViewTicks();
    txtOper_->setText(ctx_.texts.OperText);
    cmdDown_->setToolTip(ctx_.texts.DownTip);
    cmdUp_->setToolTip(ctx_.texts.UpTip);
    // An invalid date leaves the picker showing what it had.
    if (ctx_.view.SelectedDate.isValid()) DTPicker1_->setDate(ctx_.view.SelectedDate);
}

void frmMDIMain::fillRecentMenu() {
    // Only the first four captions are used. Slots with no caption, or an empty one, are hidden.
    const QStringList captions = FillRecentEntries(ctx_);
    for (int i = 0; i < 4; ++i) {
        QAction* entry = item(QStringLiteral("mnuFileMRU_%1").arg(i));
        const QString caption = i < captions.size() ? captions[i] : QString();
        entry->setText(caption);
        entry->setVisible(!caption.isEmpty());
    }
}

double frmMDIMain::zoomFromMenu() {
    // The first ticked zoom item gives the result. If none is ticked, mnuzoom100 is ticked again
    // and 1.0 is returned.
    for (const ZoomItem& z : kZoomItems)
        if (item(QString::fromLatin1(z.name))->isChecked()) return z.zoom;
    item(QStringLiteral("mnuzoom100"))->setChecked(true);
    return 1.0;
}

} // namespace zel
