#pragma once

#include "core/AppContext.h"
#include "core/Prompter.h"
#include "store/CardStore.h"
#include "store/ProjectSettingsStore.h"

#include <optional>
#include <vector>

namespace zel {

// A new card made from an earlier one: the user chooses a text field, then one of the values
// stored in it, and the card windows open on a copy of the newest card holding that value.

// One item of the field chooser.
struct FastCreateField {
    int field = 0; // 3 to 20: Zel3 .. Zel20
    QString text;  // the field's alias, or its name when it has none

    QString column() const { return QStringLiteral("tblZelCards.Zel%1").arg(field); }
    bool operator==(const FastCreateField&) const = default;
};

// The chooser's items from the rows of tblTCA in their stored order: the text fields follow
// the seven keys stored first. A row that names no text field is left out, so a damaged
// table can never put anything but a known column into a statement.
std::vector<FastCreateField> FastCreateFields(
    const std::vector<ProjectSettingsStore::FieldAlias>& rows);

// The value list for `field`: each value once with the newest card that holds it. Throws
// DbError.
std::vector<CardStore::LatestCard> FastCreateValues(AppContext& ctx, int field);

// Why picking a value opens nothing, when it does not.
std::optional<PromptCall> FastCreateRefusal(const SessionState& session);

} // namespace zel
