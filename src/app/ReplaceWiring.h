#pragma once

#include "core/AppContext.h"

namespace zel {

class frmMDIMain;

// The Edit menu's "Find and Replace" opens its window, modal, unless the board is re-analysed
// or the user may only read.
void ConnectReplace(AppContext& ctx, frmMDIMain& main);

} // namespace zel
