#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace zel {

class Connection;

// One word of a search as the user added it.
struct FindTerm {
    enum class Kind { Text, Reference };
    Kind kind = Kind::Text;
    QString word;   // Text: any part of the card's searchable text, in any case
    qint64 ref = 0; // Reference: the card with this reference
    // Joined with OR: the term then repeats the scope it was added under, because AND binds
    // tighter than OR and the statement reads (scope AND words) OR (scope AND words).
    bool orJoined = false;
    bool orThisDate = false; // that scope: the card's date is orDate; else all cards
    QDate orDate;

    // A plain word joined with AND.
    static FindTerm text(const QString& word) {
        FindTerm t;
        t.word = word;
        return t;
    }

    bool operator==(const FindTerm&) const = default;
};

enum class FindScope { ThisDate, AllCards };

struct FindQuery {
    std::vector<FindTerm> terms;
    FindScope scope = FindScope::AllCards;
    QDate date; // the board's date, for the ThisDate scope
};

// The titles of the result's columns: the fields' display names in tblTCA, or the defaults.
struct FindTitles {
    QString panel = QStringLiteral("Panel");
    QString dated = QStringLiteral("Dated");
    QString field1 = QStringLiteral("Field 1");
    QString field2 = QStringLiteral("Field 2");
    QString field3 = QStringLiteral("Field 3");
};

// A card found: the four columns shown (the panel, then Zel3 .. Zel5 for one date, or the
// date and Zel3, Zel4 for all cards), and what the window keeps hidden.
struct FoundCard {
    QStringList shown;
    int ref = 0;
    long colour = 0;
    bool removed = false;
};

// The search of the cards through qryFindit.
class FindStore {
public:
    // Index: words of three letters or more are looked up in the full-text index when the
    // project has it; Scan: every word is tested against every card's text.
    enum class Path { Index, Scan };

    explicit FindStore(Connection& db) : db_(db) {}

    // Reads the titles from tblTCA. Throws DbError.
    FindTitles titles();
    // The condition the terms add to the scope's: clauses each beginning " and " or " or ".
    static QString criteria(const std::vector<FindTerm>& terms, Path path);
    // The whole statement, its columns titled by `titles`.
    static QString statement(const FindQuery& query, const FindTitles& titles, Path path);
    // The cards found, in date and reference order; removed ones left out when asked. Uses
    // the index when the project has it, unless told to scan. Throws DbError.
    std::vector<FoundCard> search(const FindQuery& query, const FindTitles& titles,
                                  bool excludeRemoved, Path path = Path::Index);

private:
    Connection& db_;
};

} // namespace zel
