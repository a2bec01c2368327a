/*
 * Turns mouse, key and drag events on the board scene into selecting, opening and moving cards,
 * and into panel actions. An event filter on the scene sends each event to a handler, and hitTest
 * maps a scene point to a panel, its label or a card. A drag runs to its end inside startDrag. The
 * scene's drop event only records the point, and dropAt moves the card after the drag returns,
 * between suspendRefresh and resumeWhenIdle. Ctrl+arrow moves call dropAt with a point from
 * keyDropPoint. While a drag hovers near an edge, edgeTimer_ scrolls the view until scrollEdges
 * moves no bar.
 */
#include "BoardInteraction.h"

#include "board/ui/BoardScene.h"
#include "board/ui/frmDraginfo.h"
#include "core/Twips.h"
#include "core/WinColour.h"

#include <QDrag>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace zel {

namespace {

// Milliseconds between edge-scroll steps while a drag hovers near an edge.
constexpr int kEdgeTickMs = 30;
// Edge zones and steps in twips. The left zone is as deep as the top one: the board fills
// its window, so a zone at the window's very edge could hardly be reached.
constexpr int kNearEdge = 400, kFarEdge = 1000;
constexpr int kHorizontalStep = 30, kVerticalStep = 50;
// A step up is refused once the new point is at or above this y in panel coordinates.
constexpr double kSlotsTop = 600; // slot line 0 inside a panel
constexpr int kKeptInView = 20;   // pixels the view keeps around the current card

// Sizes and steps of at least one pixel, however few twips they are.
int pixels(double twips) {
    // Twips::toPixels can round a small value to 0. The floor keeps pixmap sizes and scroll steps
    // usable.
    return std::max(1, Twips::toPixels(twips));
}

QGraphicsView* viewOf(const QGraphicsSceneEvent* event) {
    // The event's widget is the view's viewport, so its parent is the QGraphicsView. Returns null
    // when the event has no widget.
    return event->widget() ? qobject_cast<QGraphicsView*>(event->widget()->parentWidget())
                           : nullptr;
}

// The card as it looks on the board, at screen size.
QPixmap cardPicture(QGraphicsItem* card) {
    const QRectF r = card->boundingRect();
    QPixmap picture(QSize(pixels(r.width()), pixels(r.height())));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The bounding rect is in twips and the pixmap in pixels. Scaling the painter lets the card
    // paint in twips and still fill the pixmap, with a default option and no widget.
    painter.scale(Twips::kPixelScale, Twips::kPixelScale);
    QStyleOptionGraphicsItem option;
    card->paint(&painter, &option, nullptr);
    return picture;
}

} // namespace

const char* const BoardInteraction::kMimeType = "application/x-zelcards-card";

BoardInteraction::BoardInteraction(AppContext& ctx, BoardScene& scene)
    : QObject(&scene), ctx_(ctx), scene_(scene) {
    // Kept replaceable. By default it runs a blocking move drag and returns once the drag is over.
    execDrag = [](QDrag& drag) { return drag.exec(Qt::MoveAction); };
    edgeTimer_.setInterval(kEdgeTickMs);
    connect(&edgeTimer_, &QTimer::timeout, this, [this] {
        // The timer stops itself on the first tick that moves no bar.
        if (!scrollEdges()) edgeTimer_.stop();
    });
    // Installed on the scene, so every scene event reaches eventFilter before the items see it.
    scene.installEventFilter(this);
}

BoardInteraction::~BoardInteraction() {
    // draginfo_ is created without a parent, so it is deleted here.
    delete draginfo_;
}

BoardInteraction::Hit BoardInteraction::hitTest(const QPointF& scenePos) const {
    Hit hit;
    // The first item whose top-level item is a registered panel decides the hit. data(0) of that
    // top-level item is the panel number. Titles and time lines belong to other top-level items
    // and are skipped.
    for (QGraphicsItem* item : scene_.items(scenePos)) { // topmost first
        QGraphicsItem* top = item->topLevelItem();
        const int panel = top->data(0).toInt();
        if (scene_.panelItem(panel) != top) continue; // titles and time lines
        hit.panel = panel;
        hit.inPanel = top->mapFromScene(scenePos);
        // The label sets onLabel. A child whose data(0) is 100 or more counts as a card. Anything
        // else inside the panel leaves only the panel and the point, and cardIndex 0 means no
        // card.
        if (item == scene_.panelLabelItem(panel))
            hit.onLabel = true;
        else if (item != top && item->data(0).toInt() >= 100)
            hit.cardIndex = item->data(0).toInt();
        return hit;
    }
    return hit;
}

DropOutcome BoardInteraction::dropAt(int index, const QPointF& scenePos) {
    const Hit hit = hitTest(scenePos);
    // Panel 0 means the point is over no panel.
    if (!hit.panel) return DropOutcome::Refused;
    // DropCard gets the y in panel coordinates, and AskThrough puts any questions it has through
    // the prompter.
    return AskThrough(ctx_.prompter, DropCard(ctx_, index, hit.panel, hit.inPanel.y()));
}

std::optional<QPointF> BoardInteraction::keyDropPoint(int index, BoardStep step) const {
    const QGraphicsItem* card = scene_.cardItem(index);
    // The card must exist and sit inside a panel.
    if (!card || !card->parentItem()) return std::nullopt;
    const BoardLayout& layout = scene_.layout();
    const std::vector<double>& lines = layout.slotLineY;
    // Spacing comes from the first two slot lines, or from the setting when there are fewer. There
    // is no point without slot lines or with spacing of zero or less.
    const double spacing = lines.size() >= 2 ? lines[1] - lines[0] : ctx_.board.SlotSpacing;
    if (lines.empty() || spacing <= 0) return std::nullopt;
    // A banded card moves a whole band: its time changes only then.
    const double slot =
        spacing * (ctx_.board.Time_banding ? std::max(1, ctx_.board.Time_banding_units) : 1);
    // Half a slot below the card's top: inside the slot, and the time band, the card starts in.
    QPointF at = card->pos() + QPointF(card->boundingRect().width() / 2, spacing / 2);
    int panel = card->parentItem()->data(0).toInt();
    switch (step) {
    case BoardStep::Up:
        at.ry() -= slot;
        if (at.y() <= kSlotsTop) return std::nullopt;
        break;
    case BoardStep::Down:
        at.ry() += slot;
        // A step down is refused at or below the last slot line.
        if (at.y() >= lines.back()) return std::nullopt;
        break;
    case BoardStep::Left:
    case BoardStep::Right:
        // Left and right keep the point and change the panel. A missing neighbour, such as panel 0
        // or one past the last, gives no point.
        panel += step == BoardStep::Left ? -1 : 1;
        break;
    }
    const QGraphicsItem* target = scene_.panelItem(panel);
    if (!target) return std::nullopt;
    return target->mapToScene(at);
}

bool BoardInteraction::eventFilter(QObject* watched, QEvent* event) {
    // Only the scene's events are handled. Returning true consumes the event, so the scene's items
    // do not get it.
    if (watched != &scene_) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent*>(event));
    case QEvent::GraphicsSceneMousePress:
        return mousePress(static_cast<QGraphicsSceneMouseEvent*>(event));
    case QEvent::GraphicsSceneMouseRelease:
        return mouseRelease(static_cast<QGraphicsSceneMouseEvent*>(event));
    case QEvent::GraphicsSceneMouseDoubleClick:
        return mouseDoubleClick(static_cast<QGraphicsSceneMouseEvent*>(event));
    case QEvent::GraphicsSceneDragEnter:
    case QEvent::GraphicsSceneDragMove:
        dragMove(static_cast<QGraphicsSceneDragDropEvent*>(event));
        // Drag enter and drag move both go through dragMove and are always consumed.
        return true;
    case QEvent::GraphicsSceneDragLeave:
        edgeTimer_.stop();
        return true;
    case QEvent::GraphicsSceneDrop: {
        auto* drop = static_cast<QGraphicsSceneDragDropEvent*>(event);
        // Accepted only for a drag started here (draggedIndex_ non-zero), carrying the card
        // format, and over a panel.
        const bool ours = draggedIndex_ && drop->mimeData()->hasFormat(kMimeType) &&
                          hitTest(drop->scenePos()).panel;
        if (ours) {
            // The drop itself runs once the drag has ended: it may ask questions.
            droppedAt_ = drop->scenePos();
            drop->setDropAction(Qt::MoveAction);
        }
        drop->setAccepted(ours);
        return true;
    }
    default:
        return false;
    }
}

bool BoardInteraction::mousePress(QGraphicsSceneMouseEvent* event) {
    const Hit hit = hitTest(event->scenePos());
    // Cleared on every press, so a release acts only after a left press on empty panel space.
    pressedPanel_ = 0;
    if (hit.cardIndex) {
        scene_.setCurrentCard(hit.cardIndex);
        const bool swap = ctx_.options.SwapButtons;
        const Qt::MouseButton open = swap ? Qt::RightButton : Qt::LeftButton;
        const Qt::MouseButton drag = swap ? Qt::LeftButton : Qt::RightButton;
        // SwapButtons swaps the open and drag buttons. Any other button only makes the card
        // current.
        if (event->button() == open)
            emit scene_.cardOpenRequested(hit.cardIndex);
        else if (event->button() == drag)
            startDrag(hit.cardIndex, event);
        event->accept();
        return true;
    }
    if (hit.onLabel) {
        event->accept();
        emit scene_.panelLabelPressed(hit.panel, event->button(), event->modifiers());
        return true;
    }
    if (!hit.panel) return false;
    // A press on empty panel space passes its y to PointToBand whatever the button. Only a left
    // press arms the release.
    PointToBand(ctx_, hit.inPanel.y());
    if (event->button() == Qt::LeftButton) pressedPanel_ = hit.panel;
    event->accept();
    return true;
}

bool BoardInteraction::mouseRelease(QGraphicsSceneMouseEvent* event) {
    const int pressed = std::exchange(pressedPanel_, 0);
    if (!pressed || event->button() != Qt::LeftButton) return false;
    const Hit hit = hitTest(event->scenePos());
    // The release must be over the same panel and not on its label or a card. Otherwise nothing
    // happens, but the event is still consumed.
    if (hit.panel == pressed && !hit.onLabel && !hit.cardIndex)
        AskThrough(ctx_.prompter, InsertOrDeleteRow(ctx_));
    return true;
}

bool BoardInteraction::mouseDoubleClick(QGraphicsSceneMouseEvent* event) {
    const Hit hit = hitTest(event->scenePos());
    // Consumed, so a double-click on a card has no effect of its own.
    if (hit.cardIndex) return true; // the press before it has acted on the card
    if (hit.onLabel) {
        if (event->button() == Qt::LeftButton) emit scene_.panelLabelDoubleClicked(hit.panel);
        return true;
    }
    if (!hit.panel || event->button() != Qt::LeftButton) return false;
    // The second press of a double-click came after the first click had snapped the height,
    // and its release is no click of its own.
    SnapClickedY(ctx_);
    // Cleared so the release of the second press does not insert or delete a row.
    pressedPanel_ = 0;
    // PanelDoubleClick returns a refusal to show, or nothing. The signal is emitted only when
    // nothing is refused.
    if (const std::optional<PromptCall> refusal = PanelDoubleClick(ctx_, hit.panel))
        ctx_.prompter.show(*refusal);
    else
        emit scene_.panelDoubleClicked(hit.panel);
    return true;
}

bool BoardInteraction::keyPress(QKeyEvent* event) {
    // The keypad modifier is dropped so keypad arrows and Enter act like the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    std::optional<BoardStep> step;
    switch (event->key()) {
    case Qt::Key_Up:
        step = BoardStep::Up;
        break;
    case Qt::Key_Down:
        step = BoardStep::Down;
        break;
    case Qt::Key_Left:
        step = BoardStep::Left;
        break;
    case Qt::Key_Right:
        step = BoardStep::Right;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers != Qt::NoModifier) return false;
        // As the open button on the card does.
        if (const int current = scene_.currentCard()) emit scene_.cardOpenRequested(current);
        event->accept();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (modifiers != Qt::NoModifier) return false;
        // PageUp steps the date by -1 and PageDown by +1.
        emit scene_.dateStepRequested(event->key() == Qt::Key_PageUp ? -1 : 1);
        event->accept();
        return true;
    default:
        return false;
    }
    // Plain arrows move the selection with StepFrom over the card spots. Ctrl+arrows move the card
    // itself. Any other modifiers leave the key unhandled.
    if (modifiers == Qt::NoModifier)
        makeCurrent(StepFrom(scene_.cardSpots(), scene_.currentCard(), *step));
    else if (modifiers == Qt::ControlModifier)
        moveCurrentCard(*step);
    else
        return false;
    event->accept();
    return true;
}

void BoardInteraction::makeCurrent(int index) {
    // Index 0, as from a StepFrom that finds no card, changes nothing.
    if (!index) return;
    scene_.setCurrentCard(index);
    if (QGraphicsItem* card = scene_.cardItem(index))
        for (QGraphicsView* view : scene_.views())
            view->ensureVisible(card->sceneBoundingRect(), kKeptInView, kKeptInView);
}

void BoardInteraction::moveCurrentCard(BoardStep step) {
    const int index = scene_.currentCard();
    const std::optional<QPointF> at = index ? keyDropPoint(index, step) : std::nullopt;
    // Does nothing without a current card or without a point to move to.
    if (!at) return;
    // As a drag does: no timer refresh while the drop may ask its questions.
    ctx_.controller.suspendRefresh();
    dropAt(index, *at);
    ctx_.controller.resumeWhenIdle();
    // The current card is read again after the drop, because the drop may have refreshed the
    // board.
    makeCurrent(scene_.currentCard()); // the refresh kept it current where it went
}

void BoardInteraction::startDrag(int index, QGraphicsSceneMouseEvent* event) {
    // The refresh is suspended before the drag starts. Every path through this method resumes it
    // at the end.
    ctx_.controller.suspendRefresh();
    QObject* source = event->widget() ? static_cast<QObject*>(event->widget()) : &scene_;
    QDrag drag(source);
    auto* mime = new QMimeData;
    // The index is stored as decimal text. The drop checks only the format and the drop point, and
    // dropAt moves `index`.
    mime->setData(kMimeType, QByteArray::number(index));
    drag.setMimeData(mime);
    const QString icon = ctx_.settings.read(ctx_.session.LoginId, QStringLiteral("Moveicon"));
    QPixmap picture;
    // A per-login move icon from the settings is used when its file exists and loads. Otherwise
    // the card's own picture is used, held at the point that was pressed.
    if (!icon.isEmpty() && QFile::exists(icon)) picture.load(icon);
    QGraphicsItem* card = scene_.cardItem(index);
    if (picture.isNull() && card) {
        picture = cardPicture(card);
        // The hot spot is the press point in card coordinates, converted from twips to pixels.
        drag.setHotSpot(Twips::toPixels(card->mapFromScene(event->scenePos())));
    }
    if (!picture.isNull()) drag.setPixmap(picture);

    // Set before exec so that dragMove and the drop accept only this drag.
    draggedIndex_ = index;
    droppedAt_.reset();
    execDrag(drag);
    // Copied before endDrag clears it.
    const std::optional<QPointF> dropped = droppedAt_;
    endDrag();
    // The drop runs after the drag state is cleared and the panel-name window hidden, so its
    // questions come with nothing of the drag still showing.
    if (dropped) dropAt(index, *dropped);
    // A drag let go outside the board, or a drop refused, ends here too.
    ctx_.controller.resumeWhenIdle();
}

void BoardInteraction::dragMove(QGraphicsSceneDragDropEvent* event) {
    // Drags that did not start here, or that carry no card, are ignored.
    if (!draggedIndex_ || !event->mimeData()->hasFormat(kMimeType)) {
        event->ignore();
        return;
    }
    dragView_ = viewOf(event);
    if (dragView_) {
        // The viewport position is kept so that timer ticks, which have no event, can go on
        // scrolling.
        dragViewportPos_ = dragView_->mapFromScene(event->scenePos());
        if (scrollEdges())
            edgeTimer_.start();
        else
            edgeTimer_.stop();
    }
    const Hit hit = hitTest(event->scenePos());
    // The floating panel name appears only while the view is scrolled down. It sits near the
    // bottom edge, 2000 twips in from the right.
    if (hit.panel && dragView_ && dragView_->verticalScrollBar()->value() > 0) {
        // The panel's own label may be scrolled out of sight.
        if (!draginfo_) draginfo_ = new frmDraginfo;
        const PanelInfo* panel = scene_.layout().panel(hit.panel);
        const QPoint corner(dragView_->width() - pixels(2000), dragView_->height());
        draginfo_->showPanel(panel->name, WinColour(panel->labelColour).toQColor(),
                             dragView_->mapToGlobal(corner));
    }
    event->setDropAction(Qt::MoveAction);
    // The drag is accepted only over a panel.
    event->setAccepted(hit.panel != 0);
}

bool BoardInteraction::scrollEdges() {
    if (!dragView_) return false;
    const QSize size = dragView_->viewport()->size();
    const int x = Twips::fromPixels(dragViewportPos_.x());
    // The pointer is compared with the zones in twips.
    const int y = Twips::fromPixels(dragViewportPos_.y());
    const auto step = [](QScrollBar* bar, int twips) {
        // The step comes from EdgeScrollStep, given the bar's maximum in twips and the base step,
        // with a floor of one pixel.
        return pixels(EdgeScrollStep(Twips::fromPixels(bar->maximum()), twips));
    };
    bool moved = false;
    QScrollBar* h = dragView_->horizontalScrollBar();
    if (h->isVisible()) {
        const int before = h->value();
        if (x < kNearEdge)
            h->setValue(h->value() - step(h, kHorizontalStep));
        else if (x > Twips::fromPixels(size.width()) - kFarEdge)
            h->setValue(h->value() + step(h, kHorizontalStep));
        // Counts as moved only if the value changed, so a bar at its limit lets the timer stop.
        moved |= h->value() != before;
    }
    QScrollBar* v = dragView_->verticalScrollBar();
    if (v->isVisible()) {
        const int before = v->value();
        if (y < kNearEdge)
            v->setValue(v->value() - step(v, kVerticalStep));
        else if (y > Twips::fromPixels(size.height()) - kFarEdge)
            v->setValue(v->value() + step(v, kVerticalStep));
        moved |= v->value() != before;
    }
    return moved;
}

void BoardInteraction::endDrag() {
    // Resets all drag state. The panel-name window is hidden, not deleted, so the next drag reuses
    // it.
    draggedIndex_ = 0;
    droppedAt_.reset();
    edgeTimer_.stop();
    dragView_ = nullptr;
    if (draginfo_) draginfo_->hide();
}

} // namespace zel
