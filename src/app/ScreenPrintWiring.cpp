/*
 * Connects the screen-print request to RunScreenPrint on a picture of the current board window's
 * scene. The printer setup is made once per connection and shared with the lambda, so a setting
 * chosen in one print is reused by the next. A DbError is reported, and the refresh resumes when
 * idle on every path that returns normally.
 */
#include "app/ScreenPrintWiring.h"

#include "board/ui/BoardScene.h"
#include "board/ui/frmMain.h"
#include "core/ReportError.h"
#include "reports/ScreenPrint.h"
#include "reports/ui/ScenePicture.h"
#include "ui/frmMDIMain.h"

#include <QDesktopServices>
#include <QUrl>
#include <memory>

namespace zel {

void OpenWithDesktop(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ConnectScreenPrint(AppContext& ctx, frmMDIMain& main, BoardWindowSource board,
                        OpenWrittenFile open) {
    auto printer = std::make_shared<PrinterSetup>();
    QObject::connect(&main, &frmMDIMain::screenPrintRequested, &main,
                     [&ctx, board = std::move(board), open = std::move(open), printer] {
                         try {
                             // When no board window is open nothing is printed, though the refresh
                             // still resumes.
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
