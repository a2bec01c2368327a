#pragma once

#include <QObject>

namespace zel {

// What plain code asks of the windows around the board. Each request is a signal: the
// desktop program connects the refresh timer and the application to them, a test connects
// what it wants to watch, and a request nobody answers does nothing. Receivers connect
// directly, so a request has run by the time the call returns, in the order it was asked.
class BoardController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void openProject() { emit openProjectRequested(); }
    // The board window unloaded and loaded again from the project.
    void reload() { emit reloadRequested(); }
    // The cards placed again on the board window as it is.
    void refresh() { emit refreshRequested(); }
    void suspendRefresh() { emit suspendRefreshRequested(); }
    void resumeRefresh() { emit resumeRefreshRequested(); }
    // resumeRefresh once nothing but the board is open (a dialog or card window holds it).
    void resumeWhenIdle() { emit resumeWhenIdleRequested(); }
    // A card was saved: lists of stored values may have gained one.
    void cardSaved() { emit cardSavedNotice(); }
    // A long piece of work on the window thread tells how far it has got, in the status bar.
    void showProgress(const QString& text) { emit progressShown(text); }

signals:
    void openProjectRequested();
    void reloadRequested();
    void refreshRequested();
    void suspendRefreshRequested();
    void resumeRefreshRequested();
    void resumeWhenIdleRequested();
    void cardSavedNotice();
    void progressShown(const QString& text);
};

} // namespace zel
