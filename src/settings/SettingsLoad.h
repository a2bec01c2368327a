#pragma once

#include "core/AppContext.h"
#include "settings/SettingsForm.h"

namespace zel {

class Connection;

// What the settings dialog opens with: the project's row of tblOrg, its panels and aliases,
// and what the board load made of them (`board`: the panel size, the colours, the sort order
// and the card face). Throws DbError; a column the file lacks is DbError::kNoSuchField.
SettingsForm LoadSettingsForm(Connection& db, const BoardSettings& board);

// The card fields the heading and sort lists offer, in tblTCA order. Throws DbError.
SettingsFields LoadSettingsFields(Connection& db);

// The card face in words, as the Panels tab shows it: the caption of each shown field after
// two blanks, in tblTCA order.
QString CardFaceWords(const SettingsFields& fields, const std::array<QString, 5>& displayFields);

// A time as the time boxes show it.
QString BoxTimeText(const QTime& time);

} // namespace zel
