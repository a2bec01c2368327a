/*
 * Connects the main window's newCardRequested signal to OpenCard, passing that window along.
 */
#include "CardEditorWiring.h"

#include "app/frmMDIMain.h"
#include "card/OpenCard.h"

namespace zel {

void ConnectCardEditor(AppContext& ctx, frmMDIMain& main) {
    QObject::connect(&main, &frmMDIMain::newCardRequested, &main,
                     [&ctx, &main] { OpenCard(ctx, &main); });
}

} // namespace zel
