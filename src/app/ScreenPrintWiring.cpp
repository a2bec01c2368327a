#include "app/ScreenPrintWiring.h"

#include "board/ui/BoardScene.h"
#include "board/ui/frmMain.h"
#include "card/LaunchTarget.h"
#include "core/ReportError.h"
#include "reports/ScreenPrint.h"
#include "reports/ui/ScenePicture.h"
#include "ui/frmMDIMain.h"

#include <memory>

namespace zel {

void ConnectScreenPrint(AppContext& ctx, frmMDIMain& main, BoardWindowSource board) {
    auto printer = std::make_shared<PrinterSetup>();
    const auto open = [&ctx](const QString& path) { Launch(ctx, path); };
    QObject::connect(&main, &frmMDIMain::screenPrintRequested, &main,
                     [&ctx, board = std::move(board), open, printer] {
                         try {
                             if (frmMain* window = board()) {
                                 ScenePicture picture(*window->boardScene());
                                 RunScreenPrint(ctx, picture, *printer, open);
                             }
                         } catch (const DbError& e) {
                             ReportError(ctx, e, QStringLiteral("Print Screen Click"));
                         }
                         // The menu held the refresh off, however the print ended.
                         ctx.controller.resumeWhenIdle();
                     });
}

} // namespace zel
