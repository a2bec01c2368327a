#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace zel {

class Connection;

// The days of cards something is about; an open end reaches every day on that side.
struct DayRange {
    std::optional<QDate> first, last;

    static DayRange all() { return {}; }
    static DayRange day(const QDate& d) { return {d, d}; }
};

// The project's record of what each write touched: the table, and for a card the days of
// the card before and after. Triggers in the file keep it, so the writes of every user's
// copy of the program land in it, and its rows are numbered in the order of writing. Only
// the latest kKept writes are kept.
//
// A board that sees the file changed asks it whether anything it shows was touched, rather
// than reading its cards again. It answers only when it is sure: a journal trimmed past the
// point asked about answers Unknown, and one that is not complete() cannot speak for the
// tables it misses, so it is not to be asked.
class ChangeJournal {
public:
    static constexpr int kKept = 4096;
    // How the rows of tblOrg that hold one user's board options are journaled: apart from
    // the project's own row, because no board reads them.
    static inline const QString kUserOptionRows = QStringLiteral("tblOrg.user");

    explicit ChangeJournal(Connection& db) : db_(db) {}

    // Makes the journal and its triggers on every table of the file, replacing any made
    // otherwise, in one transaction. Does nothing when they are all in place already, so
    // other users' copies do not see the file's layout change. Returns true when it changed
    // the file. Throws DbError, for one on a file that cannot be written.
    bool install();

    // True when the file has the journal, kept by this program's triggers on every table.
    bool complete();

    // The number of the latest write journaled; 0 when there is none.
    qint64 last();

    enum class Answer { Untouched, Touched, Unknown };
    struct Since {
        Answer answer = Answer::Unknown;
        qint64 last = 0; // the latest write looked at
    };
    // Whether any write after write `mark` touched a card of `days` or a table other than
    // `ignored` (Touched as soon as one did). Unknown when writes after the mark were trimmed
    // away, and when there was none: asked because the file changed, the journal then did
    // not see what wrote.
    Since since(qint64 mark, const DayRange& days, const QStringList& ignored);

private:
    Connection& db_;
};

} // namespace zel
