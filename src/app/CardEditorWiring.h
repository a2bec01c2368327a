#pragma once

#include "card/ui/frmZelTop.h"
#include "core/AppContext.h"

namespace zel {

class frmMDIMain;

// The main window's requests of the card editor: the toolbar's new card, opened over the
// board window that `board` gives, and the hover text dialog.
void ConnectCardEditor(AppContext& ctx, frmMDIMain& main, BoardWindowSource board);

} // namespace zel
