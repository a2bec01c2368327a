#pragma once

#include <vector>

namespace zel {

// The board from the keyboard: which card an arrow key makes current. Heights are twips
// inside the panel, as the board draws them.

// A card as the keyboard sees it.
struct CardSpot {
    int index = 0; // its board index
    int panel = 0;
    double top = 0, left = 0, height = 0;
};

enum class BoardStep { Up, Down, Left, Right };

// The card an arrow key moves to from the card of board index `current`: Up and Down the
// card above or below in the same panel, Left and Right the card nearest in height in the
// next panel that way with cards. `current` when there is none that way; the first card of
// the board when `current` is not among `cards`; 0 when there are no cards.
int StepFrom(const std::vector<CardSpot>& cards, int current, BoardStep step);

// The card to make current when the current card left the board: in `panel`, the card
// nearest to `top`; else in the nearest panel with cards, the card nearest to `top`; 0 when
// there are no cards.
int NearestCard(const std::vector<CardSpot>& cards, int panel, double top);

} // namespace zel
