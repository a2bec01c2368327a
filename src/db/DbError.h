#pragma once

#include <QString>
#include <exception>

namespace zel {

// An error of the database layer, carrying the number, description and source that
// the rest of the program tests and reports. Numbers follow the provider's conventions
// (negative HRESULTs as signed 32-bit numbers) so callers can branch on them.
class DbError : public std::exception {
public:
    static constexpr long kUnspecified = -2147467259;    // 80004005: file cannot be opened or reached
    static constexpr long kObjectNotFound = -2147217865; // 80040E37: table or view missing
    static constexpr long kNoValue = -2147217904;        // 80040E10: unknown column name
    static constexpr long kTypeMismatch = -2147217913;   // 80040E07: value of the wrong type
    static constexpr long kSyntax = -2147217900;         // 80040E14: statement cannot be read
    static constexpr long kRowChanged = -2147217864;     // 80040E38: row changed since it was read
    static constexpr long kTooLong = -2147217887;        // 80040E21: text longer than its column
    static constexpr long kIntegrity = -2147217873;      // 80040E2F: key or constraint violated
    static constexpr long kRowLocked = 541;              // record cannot be locked
    static constexpr long kNoCurrentRow = 3021;          // BOF or EOF
    static constexpr long kNotUpdatable = 3027;          // set cannot be updated
    static constexpr long kNoSuchField = 3265;           // name not in the set's fields
    static constexpr long kFileNotFound = 53;
    static constexpr long kPermissionDenied = 70;
    static constexpr long kFileAccess = 75;              // a file that cannot be written

    DbError(long number, QString description, QString source = QStringLiteral("ZelCards database"));

    long number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    long number_;
    QString description_;
    QString source_;
    QByteArray what_;
};

} // namespace zel
