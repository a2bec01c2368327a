#pragma once

#include "core/AppContext.h"

#include <QStringList>

namespace zel {

// The board's panels as the bulk windows' drop-downs list them: each one's name, or its
// number when it has none. Throws DbError.
QStringList PanelEntries(AppContext& ctx);

} // namespace zel
