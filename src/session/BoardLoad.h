#pragma once

#include "core/AppContext.h"
#include "session/DailyBackup.h"

#include <optional>

namespace zel {

// The board window's load up to a filled board: the checks for the daily backup, a new
// connection, the date, the settings and the board itself. Returns false when the board
// window must close; every failure has been shown to the user by then. `dailyBackup` is
// the backup the day still owes, to be run once the board is drawn.
bool LoadBoard(AppContext& ctx, const std::function<void()>& buildBoard,
               std::optional<DailyBackupJob>& dailyBackup);

} // namespace zel
