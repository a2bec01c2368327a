#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace zel {

class Connection;

// One entry of the Find and Replace field list: what the user reads and the card column.
struct ReplaceField {
    QString caption;
    QString column; // the column of tblZelCards, without the table's name
};

// A card a Find and Replace statement matched: its reference and the columns selected after it.
struct ReplaceRow {
    int ref = 0;
    std::vector<QVariant> values;
};

// The statements of Find and Replace: the field list, the matching cards and their writing.
class ReplaceStore {
public:
    explicit ReplaceStore(Connection& db) : db_(db) {}

    // One entry per row of tblTCA in stored order, then Colour (`colourCaption`) and the memo.
    // Throws DbError.
    std::vector<ReplaceField> fields(const QString& colourCaption);
    // The rows of `statement`, whose first column is the card's reference. Throws DbError.
    std::vector<ReplaceRow> matching(const QString& statement);
    // Sets `column` of card `ref`; a null value empties it. Throws DbError.
    void write(int ref, const QString& column, const QVariant& value);

private:
    Connection& db_;
};

} // namespace zel
