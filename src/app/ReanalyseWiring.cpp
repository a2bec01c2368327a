/*
 * Each request opens a new, non-modal Re Analyse window that deletes itself when closed, so
 * several can be open at once.
 */
#include "app/ReanalyseWiring.h"

#include "bulk/ui/frmFlip.h"
#include "ui/frmMDIMain.h"

namespace zel {

void ConnectReanalyse(AppContext& ctx, frmMDIMain& main) {
    QObject::connect(&main, &frmMDIMain::reanalyseRequested, &main, [&ctx, &main] {
        auto* window = new frmFlip(ctx, &main);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    });
}

} // namespace zel
