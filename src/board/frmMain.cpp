/*
 * Hosts the board scene in a QGraphicsView that scales twips down to pixels, and keeps its scroll
 * bars in step with the layout. The constructor wires the scene's rebuild callback and sets up the
 * view. buildBoard calls BuildBoard once, and each resize goes through arrangeBoard, which does
 * nothing until the layout has panels. Both pass the frame width, the width and the height in
 * twips, and then apply the ScrollRanges they get back.
 */
#include "frmMain.h"

#include "board/BoardScene.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

namespace zel {

namespace {

constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel. Example: 22 twips give lround(1.47) = 1 and 23 twips give
// lround(1.53) = 2.
int pixels(int twips) {
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

} // namespace

frmMain::frmMain(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose);

    scene_ = new BoardScene(ctx, this);
    // A Stop Ripple refresh reloads the window that holds the scene, so it waits until the
    // refresh has returned.
    scene_->onRebuild = [&ctx] {
        // A zero-delay single shot on the application object runs from the event loop after the
        // refresh has returned. The lambda holds ctx by reference, so the context must outlive the
        // queued call.
        QTimer::singleShot(0, QCoreApplication::instance(), [&ctx] {
            ctx.view.KeepDate = true;
            ctx.shell.ReloadBoard();
        });
    };

    view_ = new QGraphicsView(scene_, this);
    view_->setObjectName(QStringLiteral("picOutside"));
    view_->setFrameShape(QFrame::NoFrame);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Scene coordinates are twips, so scaling by 1/15 draws 15 twips as one pixel.
    view_->setTransform(QTransform::fromScale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel));
    view_->setRenderHint(QPainter::TextAntialiasing);
    // A refresh changes thousands of cards at once: one repaint of the viewport is cheaper
    // than working out the region each of them covers. The items set what they paint with.
    view_->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // With DontSavePainterState, each item must set the painter state it paints with, because no
    // state is restored between items.
    view_->setOptimizationFlag(QGraphicsView::DontSavePainterState);
    view_->horizontalScrollBar()->setObjectName(QStringLiteral("hsbmain"));
    view_->verticalScrollBar()->setObjectName(QStringLiteral("vsbmain"));
    view_->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    view_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    applyTexts();
}

QGraphicsScene* frmMain::scene() const {
    return scene_;
}

void frmMain::buildBoard() {
    // Inside an MDI subwindow, the subwindow's frame gives the outer width; otherwise this
    // widget's own frame does.
    const QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    bars_ = BuildBoard(ctx_, *scene_, frame->frameGeometry().width() * kTwipsPerPixel,
                       width() * kTwipsPerPixel, height() * kTwipsPerPixel);
    applyScrollRanges();
}

void frmMain::applyTexts() {
    // An empty board caption falls back to the project path.
    setWindowTitle(ctx_.texts.BoardCaption.isEmpty() ? ctx_.session.ProjectPath
                                                     : ctx_.texts.BoardCaption);
    scene_->layout().title = ctx_.texts.SystemTitle;
    scene_->updateTexts();
    view_->setBackgroundBrush(ToQColor(ctx_.board.BackColour));
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The view always covers the whole widget before the board is arranged for the new size.
    view_->setGeometry(rect());
    arrangeBoard();
}

void frmMain::arrangeBoard() {
    if (scene_->layout().panels.empty()) return; // not built yet
    const QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    bars_ = ArrangeBoard(ctx_, scene_->layout(), frame->frameGeometry().width() * kTwipsPerPixel,
                         width() * kTwipsPerPixel, height() * kTwipsPerPixel);
    scene_->arrange();
    scene_->updateTexts();
    applyScrollRanges();
}

void frmMain::applyScrollRanges() {
    // The bars are left alone until a build or an arrange returns ranges with `applied` set.
    if (!bars_.applied) return;
    // The view keeps each bar's maximum in step with the canvas it shows.
    const auto apply = [](QScrollBar* bar, bool visible, int small, int large) {
        // A hidden bar is set back to 0 so the canvas is not left scrolled out of reach.
        if (!visible) bar->setValue(0);
        // The steps in bars_ are twips; each is turned into pixels with a floor of one.
        bar->setSingleStep(std::max(1, pixels(small)));
        bar->setPageStep(std::max(1, pixels(large)));
    };
    view_->setHorizontalScrollBarPolicy(bars_.hVisible ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(bars_.vVisible ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    apply(view_->horizontalScrollBar(), bars_.hVisible, bars_.hSmall, bars_.hLarge);
    apply(view_->verticalScrollBar(), bars_.vVisible, bars_.vSmall, bars_.vLarge);
}

} // namespace zel
