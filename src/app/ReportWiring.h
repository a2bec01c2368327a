#pragma once

#include "core/AppContext.h"

namespace zel {

class frmMDIMain;

// The Reports menu's "ZelCards for the Day" and "Listing for the Day": the report of the
// board's view in a preview window, from which the user prints.
void ConnectDayReports(AppContext& ctx, frmMDIMain& main);

} // namespace zel
