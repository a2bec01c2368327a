#pragma once

#include "core/AppContext.h"
#include "reports/PageModel.h"

#include <QStringList>
#include <optional>

namespace zel {

// What OK hands to the output: the statement, the fields and the boxes of the builder.
struct BuilderRequest {
    QString statement;
    QStringList captions; // one per field, in the order of the statement's columns
    bool memo = false;
    bool group = false, suppress = false, csv = false, useDate = false, includeRemoved = false;
    QString dateText;   // the chosen date criterion
    QString boardTitle; // the board window's title
};

struct BuilderOutcome {
    std::optional<report::PageModel> report; // to preview and print
    QString csvFile;                         // written, to open
};

// Runs the statement on a connection of its own and makes the printed report or the CSV
// file, asking through the prompter as it goes. Neither when there is nothing to show, when
// the user stops, or when an error was reported.
BuilderOutcome RunBuilderOutput(AppContext& ctx, BuilderRequest request);

} // namespace zel
