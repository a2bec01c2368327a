/*
 * Builds the refresh timer under the main window and connects the date bar, the view menus and
 * zoom to the board navigation handlers, each of which then pushes the context back into the
 * windows. The board is fetched through `board` at each call and never held. Every handler
 * therefore finds the board loaded now, or null between loads.
 */
#include "NavigationWiring.h"

#include "ui/frmMDIMain.h"
#include "board/ui/BoardScene.h"
#include "board/Navigation.h"
#include "board/ui/RefreshTimer.h"
#include "board/ui/frmMain.h"
#include "board/ui/frmRefreshInt.h"

#include <QPushButton>

namespace zel {

RefreshTimer* ConnectNavigation(AppContext& ctx, frmMDIMain& main, std::function<frmMain*()> board,
                                std::function<void()> reload) {
    // Gives null when no board window is loaded, and that null is what the handlers receive.
    const auto surface = [board]() -> BoardSurface* {
        frmMain* b = board ? board() : nullptr;
        return b ? b->boardScene() : nullptr;
    };
    auto* timer = new RefreshTimer(ctx, surface, &main);
    timer->setSwitch(main.cmdRefresh());
    timer->install();
    timer->watchIdle(&main);

    // The windows show what a handler left in the context.
    const auto show = [&main, board] {
        main.syncFromContext();
        if (frmMain* b = board ? board() : nullptr) b->applyTexts();
    };

    QObject::connect(&main, &frmMDIMain::periodChosen, timer,
                     [&ctx, surface, show](const QString& p) {
                         ChoosePeriod(ctx, surface(), p);
                         show();
                     });
    QObject::connect(&main, &frmMDIMain::dateOperatorChosen, timer,
                     [&ctx, surface, show](const QString& op) {
                         ChooseDateOperator(ctx, surface(), op);
                         show();
                     });
    QObject::connect(&main, &frmMDIMain::optionToggled, timer,
                     [&ctx, reload, show](const QString& item, bool checked) {
                         ToggleBoardOption(ctx, item, checked, reload);
                         show();
                     });
    QObject::connect(&main, &frmMDIMain::moveIconRequested, timer, [&ctx] { ChooseMoveIcon(ctx); });
    QObject::connect(&main, &frmMDIMain::refreshIntervalRequested, timer, [&ctx, &main, board] {
        auto* dialog = new frmRefreshInt(ctx, &main, board ? board() : nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
    // Application connects its own zoomChosen slot before this one, and slots run in connection
    // order, so ctx.options.Zoom already holds the new zoom when ZoomChosen runs.
    QObject::connect(&main, &frmMDIMain::zoomChosen, timer,
                     [&ctx, reload](double) { ZoomChosen(ctx, reload); });
    QObject::connect(&main, &frmMDIMain::refreshSwitchClicked, timer,
                     [timer] { timer->switchClicked(); });

    const auto step = [&ctx, &main, surface, show](int direction) {
        // Both step buttons are disabled while a step runs. The board's Page Up and Page Down keys
        // click these buttons, so the keys do nothing either until the buttons are enabled again.
        main.cmdDown()->setEnabled(false);
        main.cmdUp()->setEnabled(false);
        StepBoardDate(ctx, surface(), direction);
        show();
        main.cmdDown()->setEnabled(true);
        main.cmdUp()->setEnabled(true);
    };
    QObject::connect(&main, &frmMDIMain::stepBackRequested, timer, [step] { step(-1); });
    QObject::connect(&main, &frmMDIMain::stepForwardRequested, timer, [step] { step(1); });
    QObject::connect(&main, &frmMDIMain::dateChanged, timer, [&ctx, surface, show](const QDate&) {
        DatePickerCloseUp(ctx, surface());
        show();
    });
    return timer;
}

void ConnectBoardDateKeys(frmMDIMain& main, BoardScene& scene) {
    // A negative direction clicks the back button (cmdDown) and any other direction the forward
    // one, so the keys share the buttons' path and their enabling.
    QObject::connect(&scene, &BoardScene::dateStepRequested, &main, [&main](int direction) {
        (direction < 0 ? main.cmdDown() : main.cmdUp())->click();
    });
}

} // namespace zel
