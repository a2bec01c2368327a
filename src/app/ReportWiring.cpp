#include "app/ReportWiring.h"

#include "reports/DayReports.h"
#include "reports/ui/frmReportPreview.h"
#include "ui/frmMDIMain.h"

namespace zel {

namespace {

void showDayReport(AppContext& ctx, frmMDIMain& main, DayReportKind kind) {
    if (auto model = RunDayReport(ctx, kind)) {
        auto* preview = new frmReportPreview(std::move(*model), &main);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->show();
    }
    // The menu held the refresh off; it comes back however the report ended, so that no
    // refused answer or error leaves the board without its timer.
    ctx.controller.resumeRefresh();
}

} // namespace

void ConnectDayReports(AppContext& ctx, frmMDIMain& main) {
    QObject::connect(&main, &frmMDIMain::dayCardsReportRequested, &main,
                     [&ctx, &main] { showDayReport(ctx, main, DayReportKind::Cards); });
    QObject::connect(&main, &frmMDIMain::dayListingReportRequested, &main,
                     [&ctx, &main] { showDayReport(ctx, main, DayReportKind::Listing); });
}

} // namespace zel
