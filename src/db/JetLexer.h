#pragma once

#include <QString>
#include <vector>

namespace zel {

// Tokens of the program's SQL dialect. Whitespace is kept as tokens so that a statement
// is rebuilt exactly as written apart from the tokens that are rewritten.
struct JetToken {
    enum Type { Space, Word, Bracketed, Number, String, DateLit, Symbol };
    JetToken() = default;
    JetToken(Type type, QString text) : type(type), text(std::move(text)) {}

    Type type = Space;
    QString text; // as written; for String the value without quotes, for DateLit the inside
    // The text written for the token instead, when a dialect spells it otherwise (a quoted
    // name, another function's name); empty for the token's own text.
    QString engine;

    bool is(const char* word) const {
        return type == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char* s) const { return type == Symbol && text == QLatin1String(s); }
    bool isName() const { return type == Word || type == Bracketed; }
    QString name() const { return type == Bracketed ? text.mid(1, text.size() - 2) : text; }
};

// Splits text into tokens; throws DbError on an unterminated string, bracket or date, and on
// what the dialect does not have but the engine would act on: comments, parameters, back-quoted
// names, a NUL outside a literal, and numbers that run into a name ("0x1F").
std::vector<JetToken> lexJet(const QString& text);

// Indexes of the significant (non-blank) tokens.
std::vector<int> significant(const std::vector<JetToken>& t);

// For each significant position `sig` holds, the position of the bracket that pairs with the
// bracket there; sig.size() for any other token and for a bracket without a partner.
std::vector<size_t> bracketPartners(const std::vector<JetToken>& t, const std::vector<int>& sig);

} // namespace zel
