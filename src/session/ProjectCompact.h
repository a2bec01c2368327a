#pragma once

#include "core/AppContext.h"

namespace zel {

// The Compact command: after the user's go-ahead, saves a copy of the project (Save As) and
// compacts the project in place. Shows its own messages and reports its own errors.
void CompactProject(AppContext& ctx);

} // namespace zel
