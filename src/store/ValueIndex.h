#pragma once

#include <QString>

namespace zel {

class Connection;

// The index that lets a card field's value list be read value by value instead of grouping
// every card: one per text field and per choice of panels, made the first time the list is
// asked for and kept in step by the engine from then on. Costs a few seconds on a project of
// a million cards, once; each list after that takes milliseconds.
class ValueIndex {
public:
    ValueIndex(Connection& db, int field, bool ignorePanelOne);

    // The index's name once it exists, made now if need be; empty when it cannot be made
    // (a file opened for reading only, another program holding the write lock), and the
    // caller then groups the cards as before.
    QString ensure();

    const QString& column() const { return column_; }

    // Drops both indexes of a field (all panels, and without panel 1), as when its drop-down
    // list is switched off: an index no list reads only costs every write. Throws DbError.
    static void drop(Connection& db, int field);

private:
    Connection& db_;
    QString column_, name_;
    bool ignorePanelOne_;
};

} // namespace zel
