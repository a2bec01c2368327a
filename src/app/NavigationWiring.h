#pragma once

#include "core/AppContext.h"

#include <functional>

namespace zel {

class RefreshTimer;
class frmMDIMain;
class frmMain;

// Connects the main window's date bar (picker, step buttons, refresh switch), its Period
// View, Date View and board option items, Choose Move Icon, Refresh Interval and the Zoom
// menu to their handlers, and lets the refresh timer answer the board controller's
// suspend, resume and refresh requests. `board` gives the board window loaded now (null
// while there is none); `reload` unloads the board window and loads it again. Returns the
// refresh timer, owned by `main`.
RefreshTimer* ConnectNavigation(AppContext& ctx, frmMDIMain& main, std::function<frmMain*()> board,
                                std::function<void()> reload);

} // namespace zel
