#pragma once

#include "core/AppContext.h"
#include "core/Conversation.h"

#include <memory>

namespace zel {

class EditCommand;

// Adds a change this user made, already written, to the top of the history; changes undone
// before it can no longer be made again.
void RecordChange(AppContext& ctx, std::unique_ptr<EditCommand> change);

// Takes back the latest change still made, or makes again the latest one taken back. A
// change that others have touched since is refused, naming what they touched, and the
// history stays as it was. True when the project was written.
Conversation<PromptCall, bool> UndoChange(AppContext& ctx);
Conversation<PromptCall, bool> RedoChange(AppContext& ctx);

// A change that cannot be taken back (removing old cards, a transfer, the project settings,
// a row of slots inserted or deleted) ends the history: the changes before it would find their
// rows changed, and could only be refused as another user's doing.
void EndHistory(AppContext& ctx);

} // namespace zel
