#pragma once

class QGraphicsView;

namespace zel {

// Sets `view` up to show a board scene as the board window does: one pixel per 15 twips,
// from the top left, repainted whole.
void SetUpBoardView(QGraphicsView& view);

} // namespace zel
