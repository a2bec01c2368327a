#pragma once

#include "core/AppContext.h"
#include "board/BoardModel.h"

#include <QFont>
#include <QFrame>
#include <QPushButton>
#include <QWidget>
#include <vector>

namespace zel::bench {

// The board as a board of controls draws it: a frame per panel and, at every refresh, every
// card button destroyed and one push button created per card, with its caption, colour,
// tooltip and font. What the board scene is measured against, two ways: as such a board
// behaves, letting pending window events run after each button it removes or adds so that
// the board fills visibly, and as bare widget work with the events left for later.
class WidgetBoard : public BoardSurface {
public:
    enum class Events { AfterEachCard, Later };
    WidgetBoard(const AppContext& ctx, const BoardLayout& layout, Events events);
    ~WidgetBoard() override;

    BoardLayout& layout() override { return layout_; }
    void showCards(const PlacementResult& placement) override;
    void rebuild() override {}

    int buttonCount() const { return int(buttons_.size()); }

private:
    BoardLayout layout_;
    Events events_;
    QWidget window_;
    std::vector<QFrame*> frames_;
    std::vector<QPushButton*> buttons_;
    QFont font_, bold_;
};

} // namespace zel::bench
