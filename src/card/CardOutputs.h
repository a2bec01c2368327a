#pragma once

#include "core/AppContext.h"
#include "reports/PageModel.h"
#include "store/CardDetailsStore.h"

#include <QStringList>
#include <optional>

namespace zel {

// The details file of card `ref` beside the project: the project's name without its
// extension, "_", the reference, ".txt" (board.mdb and card 57 give board_57.txt).
QString CardDetailsPath(const QString& projectPath, int ref);

// The file's text, every line ending in CR LF. `firstLine` is the "Created" or "Generated"
// line; `captions` are the 25 field captions in tblTCA's order.
QString CardDetailsText(const CardDetailsRow& row, int ref, const QStringList& captions,
                        const QString& languageAbbrev, const QString& firstLine);

// "Created   : " with the history's creation row, empty parts for what is missing.
QString CreatedLine(const CardCreation& creation);

// Writes card `ref`'s stored details to its file, replacing an earlier one, and opens the
// file through the desktop. Failures are shown through the prompter; nothing is written
// then.
void WriteCardDetails(AppContext& ctx, int ref);

// The one-card report of card `ref`: rptZelCard titled "<board title> - #<ref>". Nothing
// after saying " No ZelCards found. Try again" (a card whose panel has no row) or reporting
// an error.
std::optional<report::PageModel> CardReport(AppContext& ctx, int ref);

} // namespace zel
