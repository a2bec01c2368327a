#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zel {

class Connection;

// One row of tblPanel.
struct StoredPanel {
    int panel = 0;
    QString name; // Display_name; empty when unset
    bool suspended = false;
    QString colour; // Panel_Colour; empty when unset or when the file lacks the column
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

private:
    Connection& db_;
};

} // namespace zel
