#pragma once

#include "core/AppContext.h"

namespace zel {

class frmMDIMain;

// The Reports menu's "Report Builder" opens the builder beside the board.
void ConnectReportBuilder(AppContext& ctx, frmMDIMain& main);

} // namespace zel
