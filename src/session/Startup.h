#pragma once

#include "core/AppContext.h"

#include <functional>

namespace zel {

// The main window's load up to the board: the project path from the command line or the
// most recent project, sign-on or first-time set-up, the user's rights, language and board
// font, and the check that the project file exists. `signOn` shows the sign-on windows and
// returns false when the user abandoned them. Returns false when start-up is abandoned.
bool RunStartup(AppContext& ctx, const QString& commandLine, const std::function<bool(AppContext&)>& signOn);

} // namespace zel
