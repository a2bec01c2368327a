#pragma once

#include "core/Prompter.h"
#include "store/ProjectSettingsStore.h"

#include <QString>
#include <optional>
#include <vector>

namespace zel {

// The fields a card's tooltip shows, chosen one at a time: a text of column names of
// tblZelCards, each followed by ";", of at most 50 characters.

// One choice of the hover dialog: its text and the column it adds (none for the default).
struct HoverChoice {
    QString text;
    QString column;
    bool operator==(const HoverChoice&) const = default;
};

// Every row of tblTCA by alias (by field name when it has none), then "As Entered" for the
// reference, the colour spelt as `languageAbbrev` spells it, and "Default Values".
std::vector<HoverChoice> HoverChoices(const std::vector<ProjectSettingsStore::FieldAlias>& rows,
                                      const QString& languageAbbrev);

// What the dialog shows of the choices so far, and the list they make. The dialog opens on
// the list as it stands, and picks add to it until Clear empties both.
struct HoverPicks {
    QString shown; // "Zel_Start;Zel_End;Customer; Job; "
    QString list;  // "Zel_Start;Zel_End;Zel3;Zel4;"
};

// Adds `choice` to `picks`, or returns why not: a choice is taken once.
std::optional<PromptCall> PickHover(HoverPicks& picks, const HoverChoice& choice);

// Why OK cannot store the list, when it cannot.
std::optional<PromptCall> HoverListRefusal(const QString& list);

} // namespace zel
