#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace zel {

class Connection;

// The open-card marks of tblUsers: each user's row names the card that user has open
// (zelrefopen, 0 for none) and the day the row was last written.
class OpenCardMarks {
public:
    OpenCardMarks(Connection& db, const QString& login) : db_(db), login_(login) {}

    // Another user who has card `ref` open; none when no one else has. The one check of a
    // card open elsewhere. Throws DbError.
    std::optional<QString> holder(int ref);

    // Whether release() makes the user's row when the user has none yet.
    enum class MissingRow { Make, Leave };
    // Marks card `ref` as open by this user on `today`, making the user's row when missing.
    // Throws DbError.
    void claim(int ref, const QDate& today);
    // Marks no card as open by this user on `today`. Throws DbError.
    void release(const QDate& today, MissingRow missing = MissingRow::Make);

private:
    void mark(int ref, const QDate& today, MissingRow missing);

    Connection& db_;
    QString login_;
};

} // namespace zel
