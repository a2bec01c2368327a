#pragma once

#include "card/ui/frmZelTop.h"
#include "core/AppContext.h"

namespace zel {

class frmMDIMain;

// The main window's requests that open the card windows: the toolbar's new card, over the
// board window that `board` gives.
void ConnectCardEditor(AppContext& ctx, frmMDIMain& main, BoardWindowSource board);

} // namespace zel
