#pragma once

#include "core/AppContext.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class QToolBar;

namespace zel {

class DbError;

// The main window: menus, the bar with the toolbar and the date bar, and the workspace
// that holds the board window. It lives for the whole run. Actions whose work belongs to
// other parts of the program are handed out as signals; every one of them is emitted after
// the refresh has been suspended and inside a handler that reports database errors.
class frmMDIMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMDIMain(AppContext& ctx, QWidget* parent = nullptr);

    QMdiArea* workspace() const { return mdiArea_; }

    // Menu items and menus by objectName ("mnuNew", "qryByWeek", "mnuFileTop", "tbrMain_5");
    // a menu is found as its menu action. Null for an unknown name.
    QAction* item(const QString& objectName) const { return items_.value(objectName); }

    // Ticks, texts and the date bar after the board has loaded: option ticks from the
    // options, the period or date item of the view, the zoom item, the status box and the
    // step buttons' tooltips, and the date picker.
    void syncFromContext();
    // Shows the non-empty recent projects as "&1 path" .. "&4 path".
    void fillRecentMenu();
    // The zoom of the ticked Zoom item; ticks 100% when none is ticked.
    double zoomFromMenu();
    // Items whose request nothing answers yet are disabled, their tooltips saying so; call
    // once every part of the program has connected to the window's signals.
    void disableUnansweredItems();

    // The date bar's controls, for the parts that drive them.
    QLabel* txtOper() const { return txtOper_; }
    QPushButton* cmdRefresh() const { return cmdRefresh_; }
    QPushButton* cmdDown() const { return cmdDown_; }
    QPushButton* cmdUp() const { return cmdUp_; }
    QDateEdit* DTPicker1() const { return DTPicker1_; }
    QComboBox* cboAutoField() const { return cboAutoField_; }
    QComboBox* cboAutoComp() const { return cboAutoComp_; }
    QToolBar* tbrMain() const { return tbrMain_; }

    // Asked when the window closes, after the refresh check; false keeps the program open.
    void setCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }

signals:
    // File
    void newProjectRequested();
    void openProjectRequested();
    void openServerProjectRequested();
    void saveAsRequested();
    void recentProjectChosen(int index); // 0..3
    // Edit (toolbar buttons 8 and 9 too)
    void undoRequested();
    void redoRequested();
    void findReplaceRequested();
    void transferRequested();
    void removeOldCardsRequested();
    void compactRequested();
    // Print menu and toolbar button 4
    void screenPrintRequested();
    // Reports
    void dayCardsReportRequested();
    void dayListingReportRequested();
    void reportBuilderRequested();
    // Password menu
    void passwordRequested();
    // Settings. The period and date items keep their ticks until syncFromContext() shows
    // the view the handler chose; an option item is already toggled when its signal comes,
    // and a handler that refuses the change calls syncFromContext() to put the tick back.
    void projectSettingsRequested();
    void periodChosen(const QString& period);   // "w", "m", "q", "y"; empty for Clear View
    void dateOperatorChosen(const QString& op); // " = ", " <= ", " >= ", " < ", " > "
    void optionToggled(const QString& objectName, bool checked);
    void moveIconRequested();
    void refreshIntervalRequested();
    void hoverTextRequested();
    // Zoom: the chosen item is already ticked.
    void zoomChosen(double zoom);
    // Toolbar buttons 5, 6 and 7. A new card has CardRef 0 and ClickedPanel 1.
    void newCardRequested();
    void findRequested();
    void reanalyseRequested();
    // Date bar. dateChanged comes after ViewState::SelectedDate took the new date.
    void refreshSwitchClicked();
    void stepBackRequested();
    void stepForwardRequested();
    void dateChanged(const QDate& date);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void addHistoryItems(QMenu* edit);
    void buildBar();
    QMenu* addMenu(QMenu* parent, const char* name, const QString& caption);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                     std::function<void()> handler, const QString& context);
    // Runs a handler so that no database error leaves it unreported.
    void guarded(const QString& context, const std::function<void()>& handler);

    void onFileMenu();
    void onEditMenu();
    void onSettingsMenu();
    void onNewMenu();
    void onExit();
    void onToolbar(int index);
    void onHelp();
    void onVisit();
    void onAbout();
    void syncViewTicks();

    AppContext& ctx_;
    QHash<QString, QAction*> items_;
    QMdiArea* mdiArea_ = nullptr;
    QToolBar* coolZelBar_ = nullptr;
    QToolBar* tbrMain_ = nullptr;
    QLabel* txtOper_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;
    QPushButton* cmdDown_ = nullptr;
    QPushButton* cmdUp_ = nullptr;
    QDateEdit* DTPicker1_ = nullptr;
    QComboBox* cboAutoField_ = nullptr;
    QComboBox* cboAutoComp_ = nullptr;
    bool syncing_ = false;
    std::function<bool()> closeGuard_;
};

} // namespace zel
