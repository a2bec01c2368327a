#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zel {

class Connection;

// One row of tblPanel.
struct StoredPanel {
    int panel = 0;
    QString name; // Display_name; empty when unset
    bool suspended = false;
    QString colour; // Panel_Colour; empty when unset or when the file lacks the column
    int slotCount = 0;

    bool operator==(const StoredPanel&) const = default;
};

// The panels of tblPanel.
class PanelStore {
public:
    explicit PanelStore(Connection& db) : db_(db) {}

    // Every panel in the table's own order. Throws DbError.
    std::vector<StoredPanel> panels();
    // The panels' names in panel order, empty for a panel without one. Throws DbError.
    QStringList namesInOrder();
    // The last panel in the table's own order: the number of panels and their slots. Throws
    // DbError, also when there is no panel.
    struct Last {
        int panel = 0;
        int slotCount = 0;
    };
    Last last();

    // Makes the board `panels` panels of `slotCount` slots: the panels above the count are
    // deleted (their cards keep their panel numbers), missing ones appended without a name.
    // Throws DbError.
    void resizeBoard(int panels, int slotCount);
    // Writes the name of panel `panel` (Null for nullopt) and whether it is stacked. Throws
    // DbError, also when there is no such panel.
    void setNameAndStack(int panel, const std::optional<QString>& name, bool stacked);
    // Writes the label colour of panel `panel` as its decimal text; the column must exist
    // (EnsurePanelColourColumn). Throws DbError, also when there is no such panel.
    void setColour(int panel, long colour);

    // Writes the name, stacking and label colour of `row.panel` as `row` holds them (empty:
    // none). Throws DbError, also when there is no such panel.
    void restore(const StoredPanel& row);
    // The cards of panel `n`, removed ones too. Throws DbError.
    std::vector<int> cardRefsOn(int n);

    // Insert, delete and move renumber panels and their cards through many rows. Each runs
    // in one transaction, its closing renumbering included, so a failure part way leaves the
    // panels as they were and other users see either the old board or the new one. A caller
    // that holds a transaction already (to put more into it) has them run in that one. Throw
    // DbError.

    // A new empty panel "Inserted" of `slotCount` slots takes number `n`; panel `n` and those
    // after it move one place right with their cards.
    void insertBefore(int n, int slotCount);
    // Panel `n` goes. Its cards are marked removed for `removedReason` and keep their number,
    // so they belong to the panel that takes it; the panels after it move one place left.
    void remove(int n, const QString& removedReason);
    // Panel `n` with its cards goes before panel `before`: to number before - 1 when moving
    // right, to `before` when moving left. Cards on panel 0 join it.
    void move(int n, int before);

private:
    void renumberPanels();

    Connection& db_;
};

} // namespace zel
