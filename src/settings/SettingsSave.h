#pragma once

#include "core/Conversation.h"
#include "settings/SettingsForm.h"

namespace zel {

class Connection;

// Stores the settings dialog's values in the project: its row of tblOrg, the aliases of
// tblTCA and the panels of tblPanel, with the slot spacing OK settled on. The superuser is
// first asked whether to widen card fields of 30 characters to 50. Everything, the widening
// and the Showdaysvert column included, is written in one transaction: a failure part way
// leaves the project as it was, and other users' boards never read half a change. Returns
// false when nothing was stored because the file has no aliases; throws DbError.
Conversation<PromptCall, bool> SaveSettings(Connection& db, const SettingsForm& form,
                                            int slotSpacing, const QString& loginId);

} // namespace zel
