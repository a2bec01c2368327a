#pragma once

#include <QDate>

namespace zel {

class Connection;

// Boards of this shape are what GenerateCards fills: 54 panels of 100 slots, and on the
// chosen day 99 shown cards in every panel (one short of the hundredth, which would spill
// into the next panel's button indexes).
inline constexpr int kGeneratedPanels = 54;
inline constexpr int kGeneratedSlots = 100;
inline constexpr int kGeneratedCardsPerPanel = 99;

// Turns a project into a large made-up board for trying the program at scale: the dated day
// view of 54 panels with 100 slots each, and `cards` cards in place of the project's own.
// `day` gets a full board (up to 99 shown cards in every panel, plus a few removed ones), and
// so does `secondDay` when it is valid, with cards of its own: switching between the two
// redraws every card. The rest are spread over the two years before and the year after
// `day`. Every text field and the memo hold text; some cards are removed and many of the past
// ones completed. The same arguments always give the same cards. The project is left without
// Find's index, which the next board load makes (EnsureFindIndex). Runs in one transaction;
// throws DbError and then leaves the project as it was.
void GenerateCards(Connection& db, int cards, const QDate& day, const QDate& secondDay = {});

} // namespace zel
