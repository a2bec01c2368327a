#pragma once

#include <QString>

namespace zel {

class Connection;

// The report builder's choice that a user keeps for the next time, in the user's own row of
// tblOrg beside the board options.
struct KeptReportChoice {
    bool kept = false;
    QString columns;    // CustomQry: each chosen column followed by ", "
    QString captions;   // UserVerofQry: each chosen caption followed by "; "
    int fieldCount = 0; // Slots_Num

    // Nothing kept when the user has no row. Throws DbError.
    static KeptReportChoice read(Connection& db, const QString& login);
    // Makes the row when the user has none; a choice not kept clears the columns. Throws
    // DbError (kTooLong when the lists do not fit their columns).
    void write(Connection& db, const QString& login) const;
};

} // namespace zel
