#pragma once

#include "board/BoardKeys.h"
#include "board/DragDrop.h"
#include "core/AppContext.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

class QDrag;
class QGraphicsSceneDragDropEvent;
class QGraphicsSceneMouseEvent;
class QGraphicsView;
class QKeyEvent;

namespace zel {

class BoardScene;
class frmDraginfo;

// The mouse and the keyboard on the board: card presses (open or drag), panel presses, clicks
// and double-clicks, and dragging a card over the panels with the board scrolling at the
// view's edges; the arrow keys moving the current card, with Ctrl moving the card itself as a
// drop does, Enter opening it, and Page Up and Page Down stepping the date. Watches the
// scene's events; painting stays with the scene.
class BoardInteraction : public QObject {
    Q_OBJECT
public:
    static const char* const kMimeType; // a dragged card's board index

    BoardInteraction(AppContext& ctx, BoardScene& scene);
    ~BoardInteraction() override;

    // What lies under a scene point: the panel (0 for none), the card's board index (0 for
    // none), whether it is the panel's name label, and the point in the panel's own twips.
    struct Hit {
        int panel = 0;
        int cardIndex = 0;
        bool onLabel = false;
        QPointF inPanel;
    };
    Hit hitTest(const QPointF& scenePos) const;

    // Drops the card of board index `index` at `scenePos`, as the end of a drag does.
    DropOutcome dropAt(int index, const QPointF& scenePos);

    // Where Ctrl with an arrow key drops the card of board index `index`: one slot up or down
    // in its panel, or the next panel left or right at the same height. None at the board's
    // edges.
    std::optional<QPointF> keyDropPoint(int index, BoardStep step) const;

    // Runs a card drag to its end. Tests put a scripted drag in its place.
    std::function<Qt::DropAction(QDrag&)> execDrag;

    frmDraginfo* draginfo() const { return draginfo_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mousePress(QGraphicsSceneMouseEvent* event);
    bool mouseRelease(QGraphicsSceneMouseEvent* event);
    bool mouseDoubleClick(QGraphicsSceneMouseEvent* event);
    bool keyPress(QKeyEvent* event);
    // Makes the card of board index `index` current and scrolls it into view.
    void makeCurrent(int index);
    // Ctrl with an arrow key on the current card.
    void moveCurrentCard(BoardStep step);
    void startDrag(int index, QGraphicsSceneMouseEvent* event);
    void dragMove(QGraphicsSceneDragDropEvent* event);
    bool scrollEdges(); // true when a bar moved
    void endDrag();

    AppContext& ctx_;
    BoardScene& scene_;
    frmDraginfo* draginfo_ = nullptr;
    int draggedIndex_ = 0;             // while one of our cards is dragged
    std::optional<QPointF> droppedAt_; // where that drag was dropped
    int pressedPanel_ = 0;             // a press that a release may turn into a click
    QTimer edgeTimer_;                 // keeps scrolling while the pointer rests at an edge
    QPointer<QGraphicsView> dragView_;
    QPoint dragViewportPos_;
};

} // namespace zel
