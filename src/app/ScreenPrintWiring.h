#pragma once

#include "card/ui/frmZelTop.h"
#include "core/AppContext.h"


namespace zel {

class frmMDIMain;

// The "&Print" menu and the toolbar's "Screen Print": the whole board saved as a bitmap file,
// which is then opened as a card's file would be, or printed on one page. The printer chosen
// stays chosen for the next print of the run.
void ConnectScreenPrint(AppContext& ctx, frmMDIMain& main, BoardWindowSource board);

} // namespace zel
