/*
 * Drives board refreshes from four sources: the tmrRefresh tick, the refresh switch, the board
 * controller's requests, and commit notices read from the open project's socket. Each path ends in
 * refresh(), which stops the timer, runs runRefresh on the current surface, starts listening on
 * the notice socket, and restarts the timer if refresh is neither suspended nor set to 0. The code
 * shares state through ctx_.view (RefreshSuspended, RefreshInProgress, RefreshByTimer) and
 * ctx_.options.RefreshIntervalMs. Notices are heard only after the first refresh has called
 * listen().
 */
#include "RefreshTimer.h"

#include "board/RefreshBoard.h"
#include "core/ReportError.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ServerNotices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopedValueRollback>
#include <QSocketNotifier>
#include <QWidget>

namespace zel {

namespace {

constexpr int kSecond = 1000;
// For example, 90000 ms gives 90 seconds, which is above 60: the timer then runs at 1000 ms and
// refreshes on the 90th tick.
constexpr int kLongestPlainInterval = 60; // seconds; above it the ticks are counted

const QString kRefreshOff = QStringLiteral("Refresh Off");
const QString kRefreshOn = QStringLiteral("Refresh On");
// Commits heard within this long of the first share one refresh.
constexpr int kGatherMs = 150;

} // namespace

RefreshTimer::RefreshTimer(AppContext& ctx, std::function<BoardSurface*()> surface, QObject* parent)
    : QObject(parent), runRefresh(&RefreshBoard), ctx_(ctx), surface_(std::move(surface)) {
    timer_.setObjectName(QStringLiteral("tmrRefresh"));
    connect(&timer_, &QTimer::timeout, this, &RefreshTimer::tick);
    soon_.setSingleShot(true);
    soon_.setInterval(kGatherMs);
    // A burst of commits ends here, kGatherMs after the first of them was heard.
    connect(&soon_, &QTimer::timeout, this, [this] {
        // Only when the timer would refresh now: switched on, and nothing holding it off.
        if (!timer_.isActive() || ctx_.view.RefreshInProgress) return;
        // The rollback puts RefreshByTimer back when the scope ends, even when refresh throws.
        const QScopedValueRollback<bool> byTimer(ctx_.view.RefreshByTimer, true);
        try {
            refresh();
        } catch (const DbError& e) {
            ReportError(ctx_, e, QStringLiteral("Timer Control"));
        }
    });
}

RefreshTimer::~RefreshTimer() = default;

void RefreshTimer::listen() {
    Connection& db = ctx_.connection.get();
    const int socket = NoticeSocket(db);
    // The same socket keeps its notifier, so one socket never gets a second notifier.
    if (notices_ && int(notices_->socket()) == socket) return;
    // The old notifier is dropped before the socket is checked, so a closed project's socket is no
    // longer watched.
    notices_.reset();
    if (socket < 0) return;
    notices_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    connect(notices_.get(), &QSocketNotifier::activated, this, &RefreshTimer::heard);
}

void RefreshTimer::heard() {
    Connection& db = ctx_.connection.get();
    if (!notices_ || NoticeSocket(db) != int(notices_->socket())) {
        // The project was closed or another opened: listen afresh at the next refresh.
        notices_.reset();
        return;
    }
    // Reading takes the notices in; the refresh's own check of the project's change mark
    // decides whether anything this board shows changed.
    const qint64 before = heard_;
    // dataVersion is compared with the last value heard. Only a change starts soon_, and a soon_
    // already running takes in later commits. Three commits within 150 ms therefore give one
    // refresh.
    heard_ = db.dataVersion();
    if (heard_ != before && !soon_.isActive()) soon_.start();
}

void RefreshTimer::install() {
    BoardController& c = ctx_.controller;
    // Direct connections run these slots inside the controller's emit, so the timer has stopped
    // before the emit returns.
    connect(&c, &BoardController::suspendRefreshRequested, this, &RefreshTimer::suspend,
            Qt::DirectConnection);
    connect(&c, &BoardController::resumeRefreshRequested, this, &RefreshTimer::resume,
            Qt::DirectConnection);
    connect(&c, &BoardController::refreshRequested, this, &RefreshTimer::refresh,
            Qt::DirectConnection);
}

void RefreshTimer::setCaption(const QString& caption) {
    if (switch_) switch_->setText(caption);
}

void RefreshTimer::setTip(const QString& tip) {
    if (switch_) switch_->setToolTip(tip);
}

void RefreshTimer::enable() {
    if (!timer_.isActive()) timer_.start();
}

void RefreshTimer::suspend() {
    ctx_.view.RefreshSuspended = true;
    timer_.stop();
    setCaption(kRefreshOff);
    setTip(QStringLiteral("Refresh switched off during Menu Options"));
}

void RefreshTimer::resume() {
    ctx_.view.RefreshSuspended = false;
    if (ctx_.options.RefreshIntervalMs != 0) {
        // An interval below a second, such as the 0 of an unstarted timer, becomes 1000 ms. The
        // first tick then comes a second later, and tick() sets the real interval.
        if (timer_.interval() < kSecond) timer_.setInterval(kSecond);
        enable();
        setCaption(kRefreshOn);
    } else {
        timer_.stop();
        setCaption(kRefreshOff);
    }
}

void RefreshTimer::refresh() {
    BoardSurface* surface = surface_ ? surface_() : nullptr;
    if (!surface) return;
    // While runRefresh runs the timer is inactive, so the soon_ handler returns without
    // refreshing.
    timer_.stop();
    runRefresh(ctx_, *surface);
    setTip(ctx_.texts.RefreshTip);
    // listen() runs after every refresh, so a project opened since the last refresh gets its
    // socket watched.
    listen();
    // An interval of 0 would make the timer fire without pause; 0 means off.
    if (!ctx_.view.RefreshSuspended && ctx_.options.RefreshIntervalMs != 0) enable();
}

void RefreshTimer::watchIdle(QWidget* mainWindow) {
    main_ = mainWindow;
    connect(&ctx_.controller, &BoardController::resumeWhenIdleRequested, this,
            &RefreshTimer::resumeWhenIdle, Qt::DirectConnection);
    qApp->installEventFilter(this);
}

// Returns false so every event still reaches its target. Hiding any top-level window starts an
// idle check.
bool RefreshTimer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        resumeWhenIdle();
    return false;
}

void RefreshTimer::resumeWhenIdle() {
    // Many windows hidden in one pass share a single queued check.
    if (idleCheckQueued_) return;
    idleCheckQueued_ = true;
    // A delay of 0 runs after the pending events, so a window opened by the same action is already
    // visible.
    QTimer::singleShot(0, this, [this] {
        idleCheckQueued_ = false;
        if (ctx_.view.RefreshSuspended && idle()) resume();
    });
}

bool RefreshTimer::idle() const {
    if (ctx_.view.RefreshInProgress || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return false;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        // Tool tips and the desktop do not count as open windows. Any other visible top-level
        // window, apart from main_, blocks the resume.
        if (w == main_ || !w->isVisible()) continue;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::ToolTip && type != Qt::Desktop) return false;
    }
    return true;
}

void RefreshTimer::tick() {
    const QScopedValueRollback<bool> byTimer(ctx_.view.RefreshByTimer, true);
    try {
        setCaption(kRefreshOn);
        const int ms = ctx_.options.RefreshIntervalMs;
        // An interval of 0 or less stops the timer at its next tick.
        if (ms <= 0) {
            timer_.stop();
            return;
        }
        const int seconds = ms / kSecond;
        if (seconds > kLongestPlainInterval) {
            timer_.setInterval(kSecond);
            // At or past the count, so a shorter interval chosen meanwhile still refreshes.
            if (++ticks_ >= seconds) {
                // If refresh throws, ticks_ keeps its count, so the next tick tries again.
                refresh();
                ticks_ = 0;
            }
        } else {
            timer_.setInterval(ms);
            refresh();
        }
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Timer Control"));
    }
}

void RefreshTimer::switchClicked() {
    // The switch stays disabled while the click is handled and is enabled again at the end.
    if (switch_) switch_->setEnabled(false);
    if (timer_.isActive()) {
        // An active timer means refresh is on. The interval is held in held_ and set to 0, so
        // neither refresh() nor resume() starts the timer again.
        suspend();
        held_ = ctx_.options.RefreshIntervalMs;
        ctx_.options.RefreshIntervalMs = 0;
        setTip(QStringLiteral("Refresh Suspended"));
        if (ctx_.options.RemindMe)
            ctx_.prompter.message(QStringLiteral("Warning, setting Refresh off will affect your "
                                                 "Reminder!"),
                                  QStringLiteral("Refresh Set to zero"), Prompter::Information);
    } else {
        // Turning refresh on refreshes first, then restores any held interval. For example, held_
        // 30000 gives the tip "Refresh Started every 30 seconds". resume() then starts the timer
        // if the interval is not 0.
        refresh();
        if (held_ > 0) {
            ctx_.options.RefreshIntervalMs = held_;
            setTip(QStringLiteral("Refresh Started every ") +
                   QString::number(ctx_.options.RefreshIntervalMs / kSecond) +
                   QStringLiteral(" seconds"));
        }
        if (ctx_.options.RefreshIntervalMs == 0)
            ctx_.prompter.message(
                QStringLiteral("Warning your current Refresh is O seconds AND not set"),
                QStringLiteral("Refresh Rate"), Prompter::Information);
        resume();
    }
    if (switch_) switch_->setEnabled(true);
}

} // namespace zel
