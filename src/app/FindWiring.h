#pragma once

#include "card/ui/frmZelTop.h"
#include "core/AppContext.h"

namespace zel {

class frmMDIMain;

// The toolbar's "Find Cards" opens the Find window (one at a time); a row clicked in it opens
// its card, and the card closing makes the window search again.
void ConnectFind(AppContext& ctx, frmMDIMain& main, BoardWindowSource board);

} // namespace zel
