#include "BoardView.h"

#include "core/Twips.h"

#include <QGraphicsView>

namespace zel {

void SetUpBoardView(QGraphicsView& view) {
    view.setFrameShape(QFrame::NoFrame);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.setTransform(QTransform::fromScale(Twips::kPixelScale, Twips::kPixelScale));
    view.setRenderHint(QPainter::TextAntialiasing);
    // A refresh changes thousands of cards at once: one repaint of the viewport is cheaper
    // than working out the region each of them covers. The items set what they paint with.
    view.setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    view.setOptimizationFlag(QGraphicsView::DontSavePainterState);
}

} // namespace zel
