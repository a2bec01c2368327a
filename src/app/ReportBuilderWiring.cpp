#include "app/ReportBuilderWiring.h"

#include "reports/ui/frmRptBuilder.h"
#include "ui/frmMDIMain.h"

namespace zel {

void ConnectReportBuilder(AppContext& ctx, frmMDIMain& main) {
    QObject::connect(&main, &frmMDIMain::reportBuilderRequested, &main, [&ctx, &main] {
        // The builder holds the refresh off until it closes, as the menu left it.
        auto* window = new frmRptBuilder(ctx, &main);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    });
}

} // namespace zel
