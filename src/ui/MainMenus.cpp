#include "MainMenus.h"

#include "frmMDIMain.h"

#include <QActionGroup>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

namespace zel {

const ViewItem kPeriodItems[5] = {
    {"qryByWeek", "View by Week", "w"},       {"qryByMonth", "View by Month", "m"},
    {"qryByQuarter", "View by Quarter", "q"}, {"qryByYear", "View by Year", "y"},
    {"qryClear", "Clear View", ""},
};

const ViewItem kDateItems[5] = {
    {"qryEqual", "Date Only", " = "},
    {"qryEqandLess", "Date and Prior", " <= "},
    {"qryEqandGrtr", "Date and Future", " >= "},
    {"qryLess", "Prior Only", " < "},
    {"qryGrtr", "Future Only", " > "},
};

const ZoomItem kZoomItems[5] = {
    {"mnuzoom100", "100%", 1.0}, {"mnuzoom75", "75%", 0.75}, {"mnuzoom66", "66%", 0.66},
    {"mnuzoom50", "50%", 0.5},   {"mnuzoom33", "33%", 0.33},
};

std::vector<MenuItemRule> SettingsMenuRules(const BoardSettings& board,
                                            const BoardOptions& options) {
    std::vector<MenuItemRule> rules;
    auto enable = [&](std::initializer_list<const char*> names, bool on) {
        for (const char* n : names)
            rules.push_back({QString::fromLatin1(n), on, std::nullopt});
    };
    const bool banded = board.Time_banding;
    const bool dates = board.Use_Date;

    enable({"mnuPerView", "qryByWeek", "qryByMonth", "qryClear", "mnuDateDisp", "qryEqual"}, true);
    // The wider views need whole days to compare, which time bands do not give.
    enable({"qryByQuarter", "qryByYear", "qryEqandLess", "qryEqandGrtr", "qryLess", "qryGrtr"},
           !banded && dates);
    if (!dates) enable({"mnuPerView", "mnuDateDisp"}, false);

    if (dates)
        rules.push_back({QStringLiteral("mnuReminder"), true, std::nullopt});
    else
        rules.push_back({QStringLiteral("mnuReminder"), false, false});

    if (banded)
        rules.push_back({QStringLiteral("mnuBlock"), true, options.BlockTime});
    else
        rules.push_back({QStringLiteral("mnuBlock"), false, false});

    if (options.ShowDaysVertically)
        enable({"mnuDateDisp", "qryByMonth", "qryByQuarter", "qryByYear", "qryClear"}, false);
    // Sticky Within Week only means something while the days run down the panels.
    enable({"mnuStickyWW"}, options.ShowDaysVertically);
    return rules;
}

QString HelpFilePath(const SessionState& session) {
    return QDir::toNativeSeparators(
        QDir::cleanPath(session.ProgramFolder + QStringLiteral("/Help/ZelCards.html")));
}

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
    QAction* action = menu ? menu->addAction(caption) : menuBar()->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    items_.insert(action->objectName(), action);
    connect(action, &QAction::triggered, this,
            [this, handler = std::move(handler), context] { guarded(context, handler); });
    return action;
}

void frmMDIMain::buildMenus() {
    auto suspend = [this] { ctx_.controller.suspendRefresh(); };

    QMenu* file = addMenu(nullptr, "mnuFileTop", QStringLiteral("&File"));
    connect(file, &QMenu::aboutToShow, this,
            [this] { guarded(QStringLiteral("File Menu"), [this] { onFileMenu(); }); });
    addItem(
        file, "mnuNew", QStringLiteral("&New"), [this] { onNewMenu(); },
        QStringLiteral("Create New Project"));
    addItem(
        file, "mnuOpen", QStringLiteral("&Open"), [this] { emit openProjectRequested(); },
        QStringLiteral("Open Project"));
    addItem(
        file, "mnuAs", QStringLiteral("Save &As"), [this] { emit saveAsRequested(); },
        QStringLiteral("Save As"));
    file->addSeparator();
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

    addItem(
        nullptr, "mnuPrint", QStringLiteral("&Print"),
        [this, suspend] {
            suspend();
            emit screenPrintRequested();
        },
        QStringLiteral("Print Screen Click"));

    QMenu* reports = addMenu(nullptr, "mnuReports", QStringLiteral("&Reports"));
    connect(reports, &QMenu::aboutToShow, this,
            [this, suspend] { guarded(QStringLiteral("Reports Menu"), suspend); });
    addItem(
        reports, "mnuReportsT", QStringLiteral("ZelCards for the Day"),
        [this] { emit dayCardsReportRequested(); }, QStringLiteral("ZelCards for the Day"));
    addItem(
        reports, "mnuReportsZ", QStringLiteral("Listing for the Day"),
        [this] { emit dayListingReportRequested(); }, QStringLiteral("Listing for the Day"));
    addItem(
        reports, "mnuRptBuilder", QStringLiteral("Report Builder"),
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
        settings, "mnuSettingsProj", QStringLiteral("Project Settings"),
        [this] { emit projectSettingsRequested(); }, QStringLiteral("Project Settings"));
    settings->addSeparator();
    // The view items show the view in force, which only the handler's choice changes.
    QMenu* period = addMenu(settings, "mnuPerView", QStringLiteral("Period View"));
    for (const ViewItem& v : kPeriodItems) {
        QAction* a = addItem(
            period, v.name, QString::fromLatin1(v.caption),
            [this, v] {
                syncViewTicks();
                emit periodChosen(QString::fromLatin1(v.value));
            },
            QString::fromLatin1(v.caption));
        a->setCheckable(true);
    }
    QMenu* date = addMenu(settings, "mnuDateDisp", QStringLiteral("Date View"));
    for (const ViewItem& v : kDateItems) {
        QAction* a = addItem(
            date, v.name, QString::fromLatin1(v.caption),
            [this, v] {
                syncViewTicks();
                emit dateOperatorChosen(QString::fromLatin1(v.value));
            },
            QString::fromLatin1(v.caption));
        a->setCheckable(true);
    }
    settings->addSeparator();
    auto option = [&](const char* name, const char* caption) {
        const QString n = QString::fromLatin1(name);
        addItem(
            settings, name, QString::fromLatin1(caption),
            [this, n] { emit optionToggled(n, items_.value(n)->isChecked()); },
            QString::fromLatin1(caption))
            ->setCheckable(true);
    };
    option("mnuSFont", "Use Small Fonts");
    option("mnuBold", "Use Bold Font");
    option("mnuBlock", "Block Time");
    option("mnuCount", "Count Cards");
    option("mnuBtnSwap", "Swap Drag + Open Buttons");
    addItem(
        settings, "mnuSettingsIcon", QStringLiteral("Choose Move Icon"),
        [this] { emit moveIconRequested(); }, QStringLiteral("Choose Move Icon"));
    addItem(
        settings, "mnuRefresh", QStringLiteral("Refresh Interval"),
        [this] { emit refreshIntervalRequested(); }, QStringLiteral("Refresh Interval"));
    option("mnuReminder", "Remind me");
    option("mnuPnlOne", "Ignore Panel 1");
    option("mnuDedDate", "Deduce Date");
    option("mnuShowQTime", "Show Queue Time");
    option("mnuShowDays", "Show Days Vertically");
    option("mnuStickyWW", "Sticky Within Week");
    items_.value(QStringLiteral("mnuStickyWW"))->setEnabled(false);
    settings->addSeparator();
    // Ticked while the hover list differs from the default, so a click must not flip it.
    QAction* hover = addItem(
        settings, "mnuHoverText", QStringLiteral("Set Card  Hover Text"),
        [this] {
            QAction* h = items_.value(QStringLiteral("mnuHoverText"));
            h->setChecked(!h->isChecked());
            emit hoverTextRequested();
        },
        QStringLiteral("Set Card Hover Text"));
    hover->setCheckable(true);

    QMenu* zoom = addMenu(nullptr, "mnuzoom", QStringLiteral("&Zoom"));
    auto* zoomGroup = new QActionGroup(this);
    zoomGroup->setExclusive(true);
    for (const ZoomItem& z : kZoomItems) {
        QAction* a = addItem(
            zoom, z.name, QString::fromLatin1(z.caption), [this, z] { emit zoomChosen(z.zoom); },
            QStringLiteral("Zoom error"));
        a->setCheckable(true);
        zoomGroup->addAction(a);
    }
    items_.value(QStringLiteral("mnuzoom100"))->setChecked(true);

    QMenu* help = addMenu(nullptr, "mnuHelp", QStringLiteral("&Help"));
    connect(help, &QMenu::aboutToShow, this,
            [this, suspend] { guarded(QStringLiteral("Help Menu"), suspend); });
    addItem(
        help, "mnuHelpT", QStringLiteral("ZelCards Help"), [this] { onHelp(); },
        QStringLiteral("Help File"));
    addItem(
        help, "mnuHelpZ", QStringLiteral("Visit ") + QString::fromLatin1(kWebDomain),
        [this] { onVisit(); }, QStringLiteral("Visit Web Site"));
    addItem(
        help, "mnuHelpA", QStringLiteral("About"), [this] { onAbout(); }, QStringLiteral("About"));
}

} // namespace zel
