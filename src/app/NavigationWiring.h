#pragma once

#include "core/AppContext.h"

#include <functional>

namespace zel {

class BoardScene;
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

// Page Up and Page Down on the board `scene` step its date back and forward as the date
// bar's step buttons do, and only while they are enabled.
void ConnectBoardDateKeys(frmMDIMain& main, BoardScene& scene);

} // namespace zel
