#pragma once

#include "core/AppContext.h"
#include "board/BoardModel.h"
#include "store/ChangeJournal.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace zel {

class ForwardCursor;

// The statement that selects the cards of the current view: by the view (day bands, period,
// date or all cards), Ignore Panel 1, Block Time and re-analyse mode, in the order the
// placement needs. A custom sort order is used only when it lists known card columns; the
// re-analyse field must be a card column, else DbError (unknown column) is thrown.
QString BoardStatement(const Records& ctx);

// The days whose cards BoardStatement can select, or more; every day when it cannot say.
DayRange BoardDays(const Records& ctx);

// The ORDER BY continuation used when no usable custom sort order is set.
QString DefaultSortSuffix(const BoardOptions& options);

// A stored sort continuation (", tblZelCards.Zel3, Zel_Start DESC") as known card columns,
// each "Column" or "Column ASC|DESC"; nullopt when it is anything else. Empty text is an
// empty list.
std::optional<QStringList> ParseSortSuffix(const QString& suffix);

// True for a column of tblZelCards (case ignored).
bool IsCardColumn(const QString& name);

// The fields a card shows: its display fields, in order (empty ones are not shown), and the
// fields of its tooltip.
struct CardFields {
    std::array<QString, 5> display;
    QStringList hover;

    bool operator==(const CardFields&) const = default;
};

// The board's display fields and the user's hover fields.
CardFields CardFieldsOf(const Records& ctx);

// Every row of an open board statement, in order, read once as the cursor brings them.
// Display and hover values are read by name as the card shows them; a hover column the rows
// lack is left out.
std::vector<CardRow> ReadCardRows(ForwardCursor& rows, const CardFields& fields);

// The text a card shows for a value: dates and times in the system's form, Yes/No as
// True/False, empty for Null.
QString CardValueText(const QVariant& value);

// When cards did not fit: works out the slots and panels the view needs, tells the user,
// and leaves the reload override for the next board load. Runs once per board.
void CheckSlotsRequired(AppContext& ctx);

} // namespace zel
