#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace zel {

class Connection;

// tblFlip: the board regrouped by one card field, a panel per distinct value.
class FlipStore {
public:
    explicit FlipStore(Connection& db) : db_(db) {}

    struct Value {
        int rank = 0;                  // the panel the value's cards are shown on
        std::optional<QString> value;  // nullopt for cards that leave the field empty
    };

    // Replaces the table's rows by the distinct values of `column` (a bare card column,
    // Zel3 .. Zel20, never user text) among the cards not removed, leaving out panel 1's
    // cards when asked, and ranks them 1, 2, 3 … in the order they come back. All or
    // nothing. Returns how many values there are. Throws DbError.
    int rank(const QString& column, bool ignorePanelOne);

    // The ranked values, by rank. Throws DbError.
    std::vector<Value> values();

private:
    Connection& db_;
};

} // namespace zel
