#pragma once

#include <QString>
#include <QStringList>

namespace zel {

class Connection;

// What a card field's value lists are read from instead of grouping every card: one per text
// field and per choice of panels. An index on the field finds the cards of one value, and a
// small table, tblFieldValues, holds each value once with the newest card holding it; triggers
// in the file keep the table in step with the cards, so every user's copy of the program keeps
// it. Made the first time a list is asked for: a few seconds on a project of a million cards,
// once; each list after that reads a few thousand rows.
class ValueIndex {
public:
    static inline const QString kTable = QStringLiteral("tblFieldValues");

    ValueIndex(Connection& db, int field, bool ignorePanelOne);

    enum class Source {
        Table, // the value table, whole and kept in step
        Index, // the index alone, walked value by value: a file that cannot take the table
        Cards, // neither: a file opened for reading only, or another program holding the lock
    };
    // Makes the index and the table's rows of the field if need be, and says what the lists
    // are to be read from. Not inside a transaction: a failure to make them must not undo the
    // caller's writes.
    Source ensure();

    // Each value once, in order; the newest card holding it as the second column when
    // `latest`; at most `limit` values when above 0. For a source other than Cards.
    QString listQuery(Source source, bool latest, int limit) const;

    // Drops the field's indexes, triggers and table rows (all panels, and without panel 1), as
    // when its drop-down list is switched off: what no list reads only costs every write.
    // Within the caller's transaction if there is one. Throws DbError.
    static void drop(Connection& db, int field);

private:
    QString triggerName(const char* event) const;
    QStringList refresh(const char* row) const;
    void build(bool haveIndex, bool haveTable);

    Connection& db_;
    int field_;
    QString column_, name_;
    bool ignorePanelOne_;
};

} // namespace zel
