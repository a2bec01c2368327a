#pragma once

#include "core/AppContext.h"

namespace zel {

// The board window's load up to a filled board: the daily backup, a new connection, the
// date, the settings and the board itself. Returns false when the board window must
// close; every failure has been shown to the user by then.
bool LoadBoard(AppContext& ctx, const std::function<void()>& buildBoard);

} // namespace zel
