#pragma once

#include "board/BoardModel.h"

#include <QList>

// Records what a refresh draws instead of drawing it: `panels` panels of `slotCount` slots.
class FakeSurface : public zel::BoardSurface {
public:
    zel::BoardLayout board;
    std::vector<zel::PlacementResult> shown;
    int rebuilds = 0;

    explicit FakeSurface(int panels = 8, int slotCount = 30) {
        board.panelHeight = slotCount * 350 + 1320;
        for (int i = 1; i <= panels; ++i) {
            zel::PanelInfo p;
            p.panel = i;
            p.height = board.panelHeight;
            board.panels.push_back(p);
        }
    }
    zel::BoardLayout& layout() override { return board; }
    void showCards(const zel::PlacementResult& placement) override { shown.push_back(placement); }
    void rebuild() override { ++rebuilds; }

    // The references of the cards the last refresh drew, in order.
    QList<int> refs() const {
        QList<int> out;
        if (!shown.empty())
            for (const zel::PlacedCard& c : shown.back().cards)
                out << c.ref;
        return out;
    }
};
