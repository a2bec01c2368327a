#pragma once

#include "core/AppContext.h"

namespace zel {

class frmMDIMain;

// The toolbar's "Re Analyse the ZelCards" opens the Re Analyse window beside the board.
void ConnectReanalyse(AppContext& ctx, frmMDIMain& main);

} // namespace zel
