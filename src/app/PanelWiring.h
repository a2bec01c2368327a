#pragma once

#include "core/AppContext.h"
#include "panels/PanelLabels.h"

namespace zel {

class frmMDIMain;
class frmMain;

// Connects the name labels of the board window `board` to the panel dialogs: a double-click
// opens the name dialog, a right-click the insert, delete and move dialog or, with Shift,
// Ctrl or Alt held, the label colour. `clicks` lives for the whole run; the dialogs belong
// to `main`, so a board reload leaves them be.
void ConnectPanelLabels(AppContext& ctx, frmMDIMain& main, frmMain& board, PanelClicks& clicks);

} // namespace zel
