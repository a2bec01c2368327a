#pragma once

#include "core/AppContext.h"
#include "store/CardImage.h"
#include "store/PanelStore.h"

#include <vector>

namespace zel {

// Records a change of one panel's name, stacking or label colour: its row as the change found
// it and left it.
void RecordPanelRow(AppContext& ctx, const QString& text, const StoredPanel& before,
                    const StoredPanel& after);

// What a panel insert, delete or move found and left. The panels are in number order.
struct PanelLayoutChange {
    enum Kind { Insert, Delete, Move };
    Kind kind = Insert;
    int panel = 0;  // the panel inserted before, deleted or moved
    int before = 0; // for a move: the panel it went before
    std::vector<StoredPanel> panelsBefore, panelsAfter;
    // For a delete: the cards of the panel, marked removed. For a move: the cards parked on
    // panel 0, which joined the moved panel.
    std::vector<CardChange> cards;
};

// Records a panel insert, delete or move. It is taken back by the opposite operation and made
// again by the same one, each in one transaction, and only while the panels (and a deleted
// panel's cards) are as the change or its undoing left them.
void RecordPanelLayout(AppContext& ctx, const QString& text, PanelLayoutChange change);

// The panels of `store` in number order. Throws DbError.
std::vector<StoredPanel> PanelsInOrder(PanelStore& store);

} // namespace zel
