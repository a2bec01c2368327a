/*
 * Gathers the Find window's words into search terms and the text shown for them, and runs the
 * search. Each press first refuses an empty box, then add appends a FindTerm that carries the
 * pending Or flag, the scope and the date, and extends the shown text. pressOr sets the flag only
 * after a successful add, so it marks the next word; pressAnd clears it. RunFind reads the titles
 * and matching cards through FindStore and builds the message for the search's origin.
 */
#include "FindCriteria.h"

namespace zel {

PromptCall NothingToSearchWith() {
    return {QStringLiteral("You did not supply anything to search with!"),
            QStringLiteral("Oooooppppppssss")};
}

namespace {

PromptCall NoReference() {
    return {QStringLiteral("Please type a ZelCard number after the #, for example #125"),
            QStringLiteral("Oooooppppppssss")};
}

} // namespace

std::optional<PromptCall> FindCriteria::pressAnd(const QString& box, FindScope scope,
                                                 const QDate& date) {
    // An empty And still clears a pending Or before refusing, so the next word joins with AND.
    if (box.isEmpty()) {
        orPending_ = false;
        return NothingToSearchWith();
    }
    std::optional<PromptCall> refusal = add(box, scope, date);
    orPending_ = false;
    return refusal;
}

std::optional<PromptCall> FindCriteria::pressOr(const QString& box, FindScope scope,
                                                const QDate& date) {
    if (box.isEmpty()) return NothingToSearchWith();
    std::optional<PromptCall> refusal = add(box, scope, date);
    // The flag is used by the next add: after Or on "A", the next word's term is orJoined and
    // shown as " OR " word.
    if (!refusal) orPending_ = true;
    return refusal;
}

std::optional<PromptCall> FindCriteria::pressFind(const QString& box, FindScope scope,
                                                  const QDate& date) {
    if (box.isEmpty()) return NothingToSearchWith();
    return add(box, scope, date);
}

void FindCriteria::clear() {
    terms_.clear();
    display_.clear();
    orPending_ = false;
}

std::optional<PromptCall> FindCriteria::add(const QString& word, FindScope scope,
                                            const QDate& date) {
    FindTerm term;
    term.word = word;
    if (word.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        term.kind = FindTerm::Kind::Reference;
        // "#125" gives 125 and "# 7" gives 7; "#" alone or "#abc" refuses before anything is
        // stored.
        term.ref = word.mid(1).trimmed().toLongLong(&ok);
        // A number is all the statement can take after the "#"; anything else would fail it.
        if (!ok) return NoReference();
    }
    term.orJoined = orPending_;
    term.orThisDate = scope == FindScope::ThisDate;
    term.orDate = date;
    terms_.push_back(term);
    // The first word is shown alone; each later one takes the joiner of orPending_ at this add,
    // building "A AND B OR C".
    if (display_.isEmpty())
        display_ = word;
    else
        display_ += (orPending_ ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + word;
    return std::nullopt;
}

FindOutcome RunFind(Connection& db, const FindCriteria& criteria, FindScope scope,
                    const QDate& date, bool excludeRemoved, int origin) {
    FindStore store(db);
    FindOutcome out;
    out.titles = store.titles();
    out.cards = store.search({criteria.terms(), scope, date}, out.titles, excludeRemoved);
    const auto n = out.cards.size();
    // The empty result gets its message whatever the origin; origin 1 counts with a plural, "1
    // ZelCard" or "3 ZelCards". Any other origin gets no message.
    if (n == 0)
        out.message = PromptCall{QStringLiteral("No ZelCards found with this criteria"),
                                 QStringLiteral("ZelCard Search - No Joy")};
    else if (origin == 1)
        out.message = PromptCall{QStringLiteral("I have found %1 ZelCard%2 containing %3")
                                     .arg(n)
                                     .arg(n == 1 ? QString() : QStringLiteral("s"))
                                     .arg(criteria.display()),
                                 QString()};
    return out;
}

} // namespace zel
