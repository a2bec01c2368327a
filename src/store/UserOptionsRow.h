#pragma once

#include <QString>
#include <optional>

namespace zel {

class Connection;

// A user's own board options, kept in a row of tblOrg named "zzzzzz" + login beside the
// project's row. The row's columns were made for the project's settings; each option lives
// in one of them, as the comments say.
struct UserOptionsRow {
    QString dateOperator;            // Organisation: " = ", " <= ", ...
    QString period;                  // Address1: "w", "m", "q", "y"; empty for none
    bool ignorePanelOne = false;     // Address2: "labelsinone" when set
    bool deduceDate = false;         // Address3: "deddate" when set
    QString hoverFields;             // Address4: "Zel_Start;Zel3;..."
    int refreshIntervalMs = 0;       // Time_banding_units
    bool showQueueTime = false;      // Time_banding
    bool showDaysVertically = false; // Use_Date
    bool smallFonts = false;         // Warn_NoCards
    bool boldFont = false;           // Reload
    // Showdaysvert: files made before the option lack the column, which then reads as not
    // set and is not written.
    bool stickyWithinWeek = false;

    // What the System_name of every user's row starts with.
    static QString namePrefix();

    // The user's row; none when the user has none yet. Throws DbError.
    static std::optional<UserOptionsRow> read(Connection& db, const QString& login);
    // Writes every option but the refresh interval, making the row when the user has none.
    // Throws DbError.
    void write(Connection& db, const QString& login) const;
    // Writes the refresh interval alone, making the row when the user has none. Throws
    // DbError.
    static void writeRefreshInterval(Connection& db, const QString& login, int milliseconds);
};

} // namespace zel
