#pragma once

#include "board/BoardKeys.h"
#include "board/BoardLayout.h"
#include "board/BoardModel.h"
#include "board/ui/ShapedLines.h"
#include "core/AppContext.h"

#include <QColor>
#include <QFont>
#include <QGraphicsScene>
#include <QImage>
#include <QPixmap>
#include <functional>
#include <utility>
#include <vector>

namespace zel {

class BoardInteraction;
class BoxTextItem;
class CardItem;
class FocusFrame;
class PanelItem;

// The board drawn in twips: panels with their name, totals and slot lines, the time lines
// and their labels, the title with its shadow, and the cards. The structure is built once
// per board load; a refresh replaces only the cards. Items carry their index as data(0):
// the panel number for panels and their labels, panel * 100 + position for cards.
class BoardScene : public QGraphicsScene, public BoardSurface {
    Q_OBJECT
public:
    explicit BoardScene(AppContext& ctx, QObject* parent = nullptr);
    ~BoardScene() override;

    // Builds every structure item for `layout`, dropping whatever was there, cards included.
    void setBoardLayout(BoardLayout layout);
    // Moves the structure to the places in layout(), after ArrangeBoard.
    void arrange();
    // Shows the panel names, colours, captions and totals and the time captions of layout().
    void updateTexts();

    BoardLayout& layout() override { return layout_; }
    void showCards(const PlacementResult& placement) override;
    void rebuild() override;
    // What a "Stop Ripple of Cards" refresh asks for; the board window reloads itself.
    std::function<void()> onRebuild;

    // The tool tip of the topmost item at `at` that has one: a card's hover fields, a label's
    // hint.
    QString toolTipAt(const QPointF& at) const;

    QGraphicsItem* cardItem(int index) const;
    QGraphicsItem* panelItem(int panel) const;
    QGraphicsItem* panelLabelItem(int panel) const;
    int cardCount() const { return int(cardsByIndex_.size()); }

    // The card the keyboard works on (its board index, 0 for none), framed on the board. A
    // refresh keeps the same card current while it is shown, else makes the nearest card
    // current.
    int currentCard() const { return current_; }
    void setCurrentCard(int index);
    // The frame around the current card; null while there is none.
    QGraphicsItem* focusFrame() const;
    // The cards shown, for the arrow keys.
    std::vector<CardSpot> cardSpots() const;

    // The whole canvas, scrolled parts included, at one pixel per 15 twips.
    QImage renderImage();

    // What the mouse does on the board: presses, clicks, double-clicks and card drags.
    BoardInteraction* interaction() const { return interaction_; }

signals:
    // The open button pressed on the card of board index `index`.
    void cardOpenRequested(int index);
    // A new card asked for in `panel`; ClickedPanel, ClickedY and ClickedBandStart are set.
    void panelDoubleClicked(int panel);
    // A press of `button` on the name label of `panel`, with `modifiers` held.
    void panelLabelPressed(int panel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // A double-click on the name label of `panel`.
    void panelLabelDoubleClicked(int panel);
    // Page Up (-1) or Page Down (+1) on the board: the date one step back or forward.
    void dateStepRequested(int direction);

protected:
    void helpEvent(QGraphicsSceneHelpEvent* event) override;

private:
    struct Fonts {
        QFont normal, normalBold, small, smallBold, label, frame, time, totals, title;
    };
    void buildFonts();
    void clearStructure();
    // Puts the focus frame on the current card's item, or hides it.
    void placeFocusFrame();

    AppContext& ctx_;
    BoardInteraction* interaction_ = nullptr;
    BoardLayout layout_;
    Fonts fonts_;
    ShapedLines shapes_; // the card lines in fonts_
    QPixmap reminderPicture_;
    std::vector<PanelItem*> panels_;
    std::vector<BoxTextItem*> labels_, totals_;
    std::vector<QGraphicsLineItem*> timeLines_;
    std::vector<BoxTextItem*> timeLeft_, timeRight_;
    BoxTextItem* title_ = nullptr;
    BoxTextItem* titleShadow_ = nullptr;
    // Each panel's card items, reused from refresh to refresh; those beyond the panel's
    // cards are hidden.
    std::vector<std::vector<CardItem*>> cardPools_;
    std::vector<std::pair<int, CardItem*>> cardsByIndex_; // by index, each index once
    // The current card: its index, and its ref, panel and height to find it after a refresh.
    int current_ = 0;
    int currentRef_ = 0, currentPanel_ = 0;
    double currentTop_ = 0;
    CardItem* framed_ = nullptr; // the item that holds the focus frame
    FocusFrame* frame_ = nullptr;
};

// Builds the board of the loaded settings onto `scene` for a window of outer width
// `windowWidth` and inner size `innerWidth` x `innerHeight` (twips) and fills it with the
// cards: the layout, its date labels, its arrangement, then a board refresh. Returns the
// scroll bars the arrangement asks for. Throws DbError.
ScrollRanges BuildBoard(AppContext& ctx, BoardScene& scene, int windowWidth, int innerWidth,
                        int innerHeight);

} // namespace zel
