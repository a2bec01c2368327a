#pragma once

#include "core/AppContext.h"

namespace zel {

class frmMDIMain;

// The Edit menu's "Transfer &ZelCards" opens the Transfer window.
void ConnectTransfer(AppContext& ctx, frmMDIMain& main);

} // namespace zel
