#pragma once

#include "core/AppContext.h"
#include "board/BoardModel.h"

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace zel {

// The board refresh timer tmrRefresh and the refresh switch cmdRefresh: what makes other
// users' changes appear on this board. Intervals up to a minute run the timer at the
// interval itself; longer ones count one-second ticks, so the timer never waits minutes on
// a stale interval. Every refresh holds the timer off while it runs, so a refresh never
// starts inside another.
//
// A server project also tells of other users' commits as they are made: the board then
// refreshes at once rather than at the next tick, whenever the timer would refresh it.
class RefreshTimer : public QObject {
    Q_OBJECT
public:
    // `surface` gives the current board's scene, or null when no board is loaded.
    RefreshTimer(AppContext& ctx, std::function<BoardSurface*()> surface,
                 QObject* parent = nullptr);
    ~RefreshTimer() override;

    // Answers the board controller's suspend, resume and refresh requests.
    void install();
    // The switch whose caption and tooltip follow the refresh; may be left unset.
    void setSwitch(QAbstractButton* cmdRefresh) { switch_ = cmdRefresh; }

    void suspend(); // SuspendRefresh
    void resume();  // ResumeRefresh
    // RefreshBoard on the current board with the timer held off, then the switch's tooltip.
    void refresh();
    // One tick of tmrRefresh.
    void tick();
    // A click on cmdRefresh: refresh off (the interval held) or on again.
    void switchClicked();
    // A new project: the timer waits a second before its first tick of the new interval.
    void resetInterval() { timer_.setInterval(1000); }

    // Lets a suspended refresh run again once the user is back at the board alone: every
    // menu, dialog and card window suspends it, and not every one of them ends in a resume.
    // From here on each window that closes (a menu, a message, a dialog, the card windows)
    // starts a check; the refresh resumes when no window but `mainWindow` is open and no
    // refresh is running. Also answers the controller's resumeWhenIdle.
    void watchIdle(QWidget* mainWindow);
    // Checks once the events in hand have run, so a window opened by the same click counts.
    void resumeWhenIdle();
    // Nothing but the main window open, no modal or popup window, no refresh running.
    bool idle() const;

    // The board refresh the timer runs. Tests put a counting one in its place.
    std::function<void(AppContext&, BoardSurface&)> runRefresh;

    QTimer& timer() { return timer_; }
    int heldInterval() const { return held_; }
    int tickCount() const { return ticks_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCaption(const QString& caption);
    void setTip(const QString& tip);
    // Starts the timer unless it runs already, so a resume does not put the next tick off.
    void enable();
    // Listens on the open project's notice socket, if it has one and it is not heard yet.
    void listen();
    // Something arrived on the socket: a refresh soon if another user committed.
    void heard();

    AppContext& ctx_;
    std::function<BoardSurface*()> surface_;
    QTimer timer_;
    QPointer<QAbstractButton> switch_;
    int held_ = 0;  // the interval kept while the switch has the refresh off
    int ticks_ = 0; // one-second ticks counted towards an interval above a minute
    QPointer<QWidget> main_;
    bool idleCheckQueued_ = false;
    std::unique_ptr<QSocketNotifier> notices_;
    QTimer soon_;      // gathers a burst of commits into one refresh
    qint64 heard_ = 0; // the other users' commits heard of so far
};

} // namespace zel
