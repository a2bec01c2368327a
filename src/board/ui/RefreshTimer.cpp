#include "RefreshTimer.h"

#include "core/ReportError.h"
#include "board/RefreshBoard.h"
#include "db/DbError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopedValueRollback>
#include <QWidget>

namespace zel {

namespace {

constexpr int kSecond = 1000;
constexpr int kLongestPlainInterval = 60; // seconds; above it the ticks are counted

const QString kRefreshOff = QStringLiteral("Refresh Off");
const QString kRefreshOn = QStringLiteral("Refresh On");

} // namespace

RefreshTimer::RefreshTimer(AppContext& ctx, std::function<BoardSurface*()> surface, QObject* parent)
    : QObject(parent), runRefresh(&RefreshBoard), ctx_(ctx), surface_(std::move(surface)) {
    timer_.setObjectName(QStringLiteral("tmrRefresh"));
    connect(&timer_, &QTimer::timeout, this, &RefreshTimer::tick);
}

void RefreshTimer::install() {
    BoardController& c = ctx_.controller;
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
    timer_.stop();
    runRefresh(ctx_, *surface);
    setTip(ctx_.texts.RefreshTip);
    // An interval of 0 would make the timer fire without pause; 0 means off.
    if (!ctx_.view.RefreshSuspended && ctx_.options.RefreshIntervalMs != 0) enable();
}

void RefreshTimer::watchIdle(QWidget* mainWindow) {
    main_ = mainWindow;
    connect(&ctx_.controller, &BoardController::resumeWhenIdleRequested, this,
            &RefreshTimer::resumeWhenIdle, Qt::DirectConnection);
    qApp->installEventFilter(this);
}

bool RefreshTimer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        resumeWhenIdle();
    return false;
}

void RefreshTimer::resumeWhenIdle() {
    if (idleCheckQueued_) return;
    idleCheckQueued_ = true;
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
        if (ms <= 0) {
            timer_.stop();
            return;
        }
        const int seconds = ms / kSecond;
        if (seconds > kLongestPlainInterval) {
            timer_.setInterval(kSecond);
            // At or past the count, so a shorter interval chosen meanwhile still refreshes.
            if (++ticks_ >= seconds) {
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
    if (switch_) switch_->setEnabled(false);
    if (timer_.isActive()) {
        suspend();
        held_ = ctx_.options.RefreshIntervalMs;
        ctx_.options.RefreshIntervalMs = 0;
        setTip(QStringLiteral("Refresh Suspended"));
        if (ctx_.options.RemindMe)
            ctx_.prompter.message(QStringLiteral("Warning, setting Refresh off will affect your "
                                                 "Reminder!"),
                                  QStringLiteral("Refresh Set to zero"), Prompter::Information);
    } else {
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
