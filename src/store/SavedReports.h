#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zel {

class Connection;

// A report kept under a name in tblReports, for every user to reload.
struct SavedReport {
    QString name;
    QString updatedBy;
    QString columns;  // the chosen columns, each followed by ", "
    QString captions; // the chosen captions, each followed by "; "
    bool grouped = false, suppressed = false, useDate = false, includeRemoved = false;
    int fieldCount = 0;

    bool operator==(const SavedReport&) const = default;
};

// tblReports, made on first save: older project files lack it.
class SavedReports {
public:
    explicit SavedReports(Connection& db) : db_(db) {}

    // The names in stored order; none when the table was never made. Throws DbError.
    QStringList names();
    // Throws DbError.
    std::optional<SavedReport> find(const QString& name);
    // Adds the report or replaces the one of that name, making the table first when missing.
    // Throws DbError (kTooLong when the lists do not fit their columns).
    void save(const SavedReport& report);
    // Throws DbError.
    void remove(const QString& name);

private:
    Connection& db_;
};

} // namespace zel
