#pragma once

#include <QDate>
#include <QString>

namespace zel {

class Connection;

// Which cards Remove old cards deletes: every card, or those of one panel (or of all panels)
// whose start date lies from `from` to `to`, both days included; either way only those
// already marked removed when asked.
struct OldCardSelection {
    bool allCards = true;
    int panel = 0; // 1 for the first panel; 0 for all panels
    QDate from, to;
    bool removedOnly = false;
};

// The count and the deletion of old cards.
class RemoveOldStore {
public:
    explicit RemoveOldStore(Connection& db) : db_(db) {}

    // The condition the selection adds to a statement on tblZelCards, from " where".
    static QString condition(const OldCardSelection& selection);
    // Throws DbError.
    int count(const OldCardSelection& selection);
    // Deletes the selected cards in one transaction: all of them or, failing, none. Returns
    // how many went. Throws DbError.
    int remove(const OldCardSelection& selection);

private:
    Connection& db_;
};

} // namespace zel
