#pragma once

#include "core/Prompter.h"
#include "store/FindStore.h"

#include <optional>

namespace zel {

// The words the Find window has gathered since it opened or was cleared: the terms the
// search is built from and the text shown to the user ("A AND B OR C").
class FindCriteria {
public:
    // And, Or and Find add the word in `box` under the current scope and board date. And and
    // Or refuse an empty word (an empty And still ends a pending Or); a "#" must be followed
    // by a card's reference number. A refusal adds nothing.
    std::optional<PromptCall> pressAnd(const QString& box, FindScope scope, const QDate& date);
    std::optional<PromptCall> pressOr(const QString& box, FindScope scope, const QDate& date);
    // Find: the same, but the window closes after a refusal of an empty word.
    std::optional<PromptCall> pressFind(const QString& box, FindScope scope, const QDate& date);
    // After each search the next word is joined with AND again.
    void searched() { orPending_ = false; }
    void clear();

    const std::vector<FindTerm>& terms() const { return terms_; }
    const QString& display() const { return display_; }
    bool orPending() const { return orPending_; }

private:
    std::optional<PromptCall> add(const QString& word, FindScope scope, const QDate& date);

    std::vector<FindTerm> terms_;
    QString display_;
    bool orPending_ = false;
};

// What the window shows for a search: the cards found, and the message to show, if any.
struct FindOutcome {
    std::vector<FoundCard> cards;
    FindTitles titles;
    std::optional<PromptCall> message;
};

// Origin 1, the Find button, reports the count; origin 2, a card window closing, only
// refreshes the grid. Throws DbError.
FindOutcome RunFind(Connection& db, const FindCriteria& criteria, FindScope scope,
                    const QDate& date, bool excludeRemoved, int origin);

// The message of a refused word.
PromptCall NothingToSearchWith();

} // namespace zel
