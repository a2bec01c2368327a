#pragma once

#include "core/AppContext.h"
#include "core/Conversation.h"

#include <QUndoCommand>

namespace zel {

// One change of this user's to the project, as the history keeps it: what the change found
// and what it left, so that it can be taken back and made again.
class EditCommand : public QUndoCommand {
public:
    using QUndoCommand::QUndoCommand;

    enum class Way { Back, Forward };

    // Puts the project back as the change found it (Back) or as the change left it (Forward),
    // when what the change touched is still as the other way left it; otherwise says why not
    // and writes nothing. Its messages go to the caller as they come. True when written.
    virtual Conversation<PromptCall, bool> apply(AppContext& ctx, Way way) = 0;

    // The history moves only after apply() succeeded; the stack's own calls change nothing.
    void undo() override {}
    void redo() override {}
};

} // namespace zel
