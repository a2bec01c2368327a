#pragma once

#include "core/AppContext.h"

namespace zel {

class frmMDIMain;

// The Edit menu's "Undo" and "Redo" take back and make again this user's changes to the open
// project, with their refusals and questions shown as they come.
void ConnectUndo(AppContext& ctx, frmMDIMain& main);

} // namespace zel
