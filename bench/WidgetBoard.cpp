/*
 * Draws the board with real widgets. The constructor makes a shown window with one boxed frame per
 * panel, plus the normal and bold card fonts. Each showCards call deletes the previous buttons and
 * creates one push button per placed card inside its panel's frame. With Events::AfterEachCard,
 * pending events are processed after every deletion and creation; otherwise they wait until later.
 */
#include "WidgetBoard.h"

#include "board/Placement.h"
#include "board/ui/BoardScene.h"
#include "core/Twips.h"
#include "core/WinColour.h"

#include <QCoreApplication>

namespace zel::bench {

WidgetBoard::WidgetBoard(const AppContext& ctx, const BoardLayout& layout, Events events)
    : layout_(layout), events_(events) {
    window_.resize(Twips::toPixels(layout_.canvasWidth), Twips::toPixels(layout_.canvasHeight));
    for (const PanelInfo& p : layout_.panels) {
        auto* frame = new QFrame(&window_);
        frame->setFrameShape(QFrame::Box);
        frame->setGeometry(Twips::toPixels(QRect(p.left, p.top, p.width, p.height)));
        frames_.push_back(frame);
    }
    font_ = QFont(ctx.session.BoardFontName);
    font_.setPointSize(ctx.board.CardFontSize);
    bold_ = font_;
    bold_.setBold(true);
    window_.show();
    // Handles the show events now rather than inside the first showCards.
    QCoreApplication::processEvents();
}

WidgetBoard::~WidgetBoard() = default; // the window owns the frames and buttons

void WidgetBoard::showCards(const PlacementResult& placement) {
    const bool eachCard = events_ == Events::AfterEachCard;
    for (QPushButton* b : buttons_) {
        // Deleting the button also detaches it from its frame, so no frame keeps a dangling child.
        delete b;
        if (eachCard) QCoreApplication::processEvents();
    }
    buttons_.clear();
    for (const PlacedCard& card : placement.cards) {
        // Panels are numbered from 1, so panel n uses frames_[n - 1]; a card whose panel has no
        // frame is skipped, not drawn.
        if (card.panel < 1 || card.panel > int(frames_.size())) continue;
        auto* button = new QPushButton(frames_[size_t(card.panel - 1)]);
        button->setGeometry(Twips::toPixels(QRect(card.left, card.top, card.width, card.height)));
        button->setText(card.caption.join(QLatin1Char('\n')));
        button->setToolTip(CardTooltip(card.hover));
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, WinColour(card.colour).toQColor());
        button->setPalette(palette);
        button->setFont(card.bold ? bold_ : font_);
        button->show();
        buttons_.push_back(button);
        if (eachCard) QCoreApplication::processEvents();
    }
}

} // namespace zel::bench
