#include "CardEditorWiring.h"

#include "ui/frmMDIMain.h"
#include "app/OpenCard.h"

namespace zel {

void ConnectCardEditor(AppContext& ctx, frmMDIMain& main, BoardWindowSource board) {
    QObject::connect(&main, &frmMDIMain::newCardRequested, &main,
                     [&ctx, &main, board] { OpenCard(ctx, &main, board); });
}

} // namespace zel
