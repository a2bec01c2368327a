#pragma once

#include "core/AppContext.h"

namespace zel {

// Start-up's sign-on: the sign-on window when this computer has been set up (IconPath not
// empty), else first-time set-up; the service pass phrase typed at sign-on leads to
// first-time set-up too. Returns false, with StartupAbandoned set, when the user gave up.
bool RunSignOn(AppContext& ctx);

} // namespace zel
