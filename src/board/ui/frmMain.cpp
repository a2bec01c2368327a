#include "frmMain.h"

#include "board/ui/BoardScene.h"
#include "board/ui/BoardView.h"
#include "board/Navigation.h"
#include "core/Twips.h"
#include "core/WinColour.h"

#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace zel {

frmMain::frmMain(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose);

    scene_ = new BoardScene(ctx, this);
    // A Stop Ripple refresh reloads the window that holds the scene, so it waits until the
    // refresh has returned.
    scene_->onRebuild = [&ctx] {
        // The reload's refresh stands for the one that asked for it, the timer's included.
        QTimer::singleShot(
            0, QCoreApplication::instance(), [&ctx, byTimer = ctx.view.RefreshByTimer] {
                ctx.view.KeepDate = true;
                const QScopedValueRollback<bool> rollback(ctx.view.RefreshByTimer, byTimer);
                ctx.controller.reload();
            });
    };

    // Made before the view, so the view covers it: it only has to take the focus.
    txtDummy_ = new QLineEdit(this);
    txtDummy_->setObjectName(QStringLiteral("txtDummy"));
    txtDummy_->setFocusPolicy(Qt::ClickFocus); // out of the tab order
    txtDummy_->setGeometry(0, 0, 1, 1);

    view_ = new QGraphicsView(scene_, this);
    view_->setObjectName(QStringLiteral("picOutside"));
    SetUpBoardView(*view_);
    view_->horizontalScrollBar()->setObjectName(QStringLiteral("hsbmain"));
    view_->verticalScrollBar()->setObjectName(QStringLiteral("vsbmain"));
    view_->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    view_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    view_->viewport()->installEventFilter(this);
    txtDummy_->installEventFilter(this);
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &frmMain::keepPanelOneInView);
    applyTexts();
}

frmMain::~frmMain() {
    // The scene goes before the view; the view's scroll bars move as it goes.
    view_->horizontalScrollBar()->disconnect(this);
}

QGraphicsScene* frmMain::scene() const {
    return scene_;
}

void frmMain::buildBoard() {
    const QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    bars_ = BuildBoard(ctx_, *scene_, Twips::fromPixels(frame->frameGeometry().width()),
                       Twips::fromPixels(width()), Twips::fromPixels(height()));
    applyScrollRanges();
}

void frmMain::applyTexts() {
    setWindowTitle(ctx_.texts.BoardCaption.isEmpty() ? ctx_.session.ProjectPath
                                                     : ctx_.texts.BoardCaption);
    scene_->layout().title = ctx_.texts.SystemTitle;
    scene_->updateTexts();
    view_->setBackgroundBrush(WinColour(ctx_.board.BackColour).toQColor());
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_->setGeometry(rect());
    arrangeBoard();
}

void frmMain::arrangeBoard() {
    if (scene_->layout().panels.empty()) return; // not built yet
    const QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    bars_ = ArrangeBoard(ctx_.board, ctx_.options, scene_->layout(),
                         Twips::fromPixels(frame->frameGeometry().width()),
                         Twips::fromPixels(width()), Twips::fromPixels(height()));
    scene_->arrange();
    scene_->updateTexts();
    applyScrollRanges();
    keepPanelOneInView();
}

void frmMain::applyScrollRanges() {
    if (!bars_.applied) return;
    // The view keeps each bar's maximum in step with the canvas it shows.
    const auto apply = [](QScrollBar* bar, bool visible, int small, int large) {
        if (!visible) bar->setValue(0);
        bar->setSingleStep(std::max(1, Twips::toPixels(small)));
        bar->setPageStep(std::max(1, Twips::toPixels(large)));
    };
    view_->setHorizontalScrollBarPolicy(bars_.hVisible ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(bars_.vVisible ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    apply(view_->horizontalScrollBar(), bars_.hVisible, bars_.hSmall, bars_.hLarge);
    apply(view_->verticalScrollBar(), bars_.vVisible, bars_.vSmall, bars_.vLarge);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtDummy_ && event->type() == QEvent::FocusIn) DummyGotFocus(ctx_);
    // The sink has the focus after a card window closed: the board's keys go on to the board.
    if (watched == txtDummy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab) {
            view_->setFocus(Qt::OtherFocusReason);
            QCoreApplication::sendEvent(view_, event);
            return true;
        }
    }
    if (event->type() == QEvent::Wheel && watched == view_->viewport()) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint at = wheel->globalPosition().toPoint();
        mousewheel(int(wheel->buttons()), wheel->angleDelta().y(), at.x(), at.y());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::mousewheel(int, int rotation, int, int) {
    QScrollBar* bar = view_->verticalScrollBar();
    if (view_->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ||
        bar->maximum() <= bar->minimum())
        return;
    bar->setValue(Twips::toPixels(WheelScrollValue(Twips::fromPixels(bar->value()),
                                                   Twips::fromPixels(bar->minimum()),
                                                   Twips::fromPixels(bar->maximum()), rotation)));
}

void frmMain::keepPanelOneInView() {
    if (!ctx_.options.IgnorePanelOne) return;
    BoardLayout& layout = scene_->layout();
    QGraphicsItem* one = scene_->panelItem(1);
    if (!one || layout.panels.empty()) return;
    // The layout keeps its place too, so a refresh that redraws the panels leaves it there.
    PanelInfo& info = layout.panels.front();
    info.left = layout.panelOneLeft + Twips::fromPixels(view_->horizontalScrollBar()->value());
    one->setPos(info.left, info.top);
    if (QGraphicsItem* two = scene_->panelItem(2)) one->setZValue(two->zValue() + 0.5);
}

} // namespace zel
