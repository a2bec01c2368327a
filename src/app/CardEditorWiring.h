#pragma once

#include "core/AppContext.h"

namespace zel {

class frmMDIMain;

// The main window's requests that open the card windows: the toolbar's new card.
void ConnectCardEditor(AppContext& ctx, frmMDIMain& main);

} // namespace zel
