/*
 * Wires Find Cards to a single frmSearch held through a shared QPointer, which becomes null when
 * the window deletes itself on close. A card opened from the search window reports its closing
 * back to it through cardClosed.
 */
#include "app/FindWiring.h"

#include "app/OpenCard.h"
#include "board/ui/frmMain.h"
#include "bulk/ui/frmSearch.h"
#include "core/ReportError.h"
#include "db/DbError.h"
#include "ui/frmMDIMain.h"

#include <QPointer>

namespace zel {

void ConnectFind(AppContext& ctx, frmMDIMain& main, BoardWindowSource board) {
    auto open = std::make_shared<QPointer<frmSearch>>();
    QObject::connect(&main, &frmMDIMain::findRequested, &main, [&ctx, &main, board, open] {
        // A search window that is already open is brought forward instead of a second one being
        // made.
        if (*open) {
            (*open)->raise();
            (*open)->activateWindow();
            return;
        }
        auto* search = new frmSearch(ctx, &main, [board]() -> QWidget* { return board(); });
        search->setAttribute(Qt::WA_DeleteOnClose);
        *open = search;
        QObject::connect(search, &frmSearch::cardOpenRequested, search,
                         [&ctx, &main, board, search](int ref, long colour) {
                             try {
                                 // OpenCard reads the card to open from ctx.card.CardRef, so that
                                 // is set first.
                                 ctx.card.CardRef = ref;
                                 frmZelTop* top = OpenCard(ctx, &main, board, colour);
                                 QObject::connect(top, &frmZelTop::unloaded, search,
                                                  &frmSearch::cardClosed);
                             } catch (const DbError& e) {
                                 // When the card fails to open, the search window is left enabled
                                 // so the user can go on with it.
                                 search->setEnabled(true);
                                 ReportError(ctx, e, QStringLiteral("Find Display"));
                             }
                         });
        search->show();
    });
}

} // namespace zel
