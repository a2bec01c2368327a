#include "CardEditorWiring.h"

#include "ui/frmMDIMain.h"
#include "app/OpenCard.h"

namespace zel {

void ConnectCardEditor(AppContext& ctx, frmMDIMain& main) {
    QObject::connect(&main, &frmMDIMain::newCardRequested, &main,
                     [&ctx, &main] { OpenCard(ctx, &main); });
}

} // namespace zel
