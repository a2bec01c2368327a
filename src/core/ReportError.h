#pragma once

#include "core/AppContext.h"
#include "db/DbError.h"

namespace zel {

// The common error reporter at the end of every handler's error path. Error 70 shows the
// "missing or unavailable" message and the Open dialog and keeps the connection; the
// unreachable-file code warns of a broken connection first; every other error shows the
// unexpected-error message. All but 70 replace the shared connection with a closed one.
void ReportError(AppContext& ctx, const DbError& error, const QString& context);

// The unexpected-error message of ReportError, for work that hands its messages back.
PromptCall UnexpectedErrorMessage(const DbError& error, const QString& context);

} // namespace zel
