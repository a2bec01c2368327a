#pragma once

#include "core/AppContext.h"

namespace zel {

class frmMDIMain;

// The Settings menu's Project Settings: the project settings dialog, shown modal over `main`.
void ConnectProjectSettings(AppContext& ctx, frmMDIMain& main);

} // namespace zel
