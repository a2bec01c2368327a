#pragma once

#include "core/AppContext.h"

namespace zel {

class frmMDIMain;

// The Edit menu's "De&lete" and the toolbar's "Remove Old ZelCards": the advice to save the
// project with its size, the Save As step, then the Delete window.
void ConnectRemoveOld(AppContext& ctx, frmMDIMain& main);

} // namespace zel
