/*
 * After the modal Transfer window closes, passes its outcome to every child card window of main
 * that is not closing.
 */
#include "app/TransferWiring.h"

#include "bulk/ui/frmTransfer.h"
#include "card/ui/frmZelTop.h"
#include "ui/frmMDIMain.h"

namespace zel {

void ConnectTransfer(AppContext& ctx, frmMDIMain& main) {
    QObject::connect(&main, &frmMDIMain::transferRequested, &main, [&ctx, &main] {
        frmTransfer window(ctx, &main);
        window.exec();
        for (frmZelTop* card : main.findChildren<frmZelTop*>())
            if (!card->closing()) card->markTransferred(window.outcome());
    });
}

} // namespace zel
