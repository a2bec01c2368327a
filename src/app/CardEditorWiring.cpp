/*
 * Routes two of the main window's requests: a new card goes through OpenCard with the board
 * source, and hover text reuses one frmHover that the lambda holds through a shared pointer.
 */
#include "CardEditorWiring.h"

#include "ui/frmMDIMain.h"
#include "app/OpenCard.h"
#include "card/ui/frmHover.h"

#include <QPointer>
#include <memory>

namespace zel {

void ConnectCardEditor(AppContext& ctx, frmMDIMain& main, BoardWindowSource board) {
    QObject::connect(&main, &frmMDIMain::newCardRequested, &main,
                     [&ctx, &main, board] { OpenCard(ctx, &main, board); });
    // One hover dialog at a time; asking again brings it forward.
    auto hover = std::make_shared<QPointer<frmHover>>();
    QObject::connect(&main, &frmMDIMain::hoverTextRequested, &main, [&ctx, &main, hover] {
        // The QPointer becomes null once the dialog deletes itself on close, so the next request
        // builds a fresh dialog.
        if (!*hover) {
            *hover = new frmHover(ctx, &main);
            (*hover)->setAttribute(Qt::WA_DeleteOnClose);
        }
        (*hover)->show();
        (*hover)->raise();
    });
}

} // namespace zel
