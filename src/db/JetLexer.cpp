/*
 * Splits the dialect's SQL text into a flat token list in one left-to-right pass, keeping
 * whitespace so a statement can be rebuilt. It throws DbError kSyntax on unterminated literals and
 * on constructs the dialect lacks but SQLite would act on. significant then lists the non-space
 * positions of that list. bracketPartners pairs round brackets by their positions in the list
 * significant returned for the same tokens.
 */
#include "JetLexer.h"

#include "DbError.h"

namespace zel {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
// Words end where the engine's own names end: it takes every character beyond ASCII as part
// of a name, so the two never disagree on where a name stops.
bool isWordStart(QChar c) {
    // 'é' (U+00E9) starts a word, while a non-ASCII blank such as U+00A0 is a space and ends one.
    return isAsciiLetter(c) || c == QLatin1Char('_') || (c.unicode() >= 0x80 && !c.isSpace());
}
bool isWordChar(QChar c) { return isWordStart(c) || isDigit(c); }

// The position is 1-based: a fault at index 0 reads "position 1".
[[noreturn]] void refuse(const QString& text, qsizetype at, const char* what) {
    throw DbError(DbError::kSyntax,
                  QStringLiteral("Syntax error in query: %1 at position %2 of '%3'.")
                      .arg(QLatin1String(what))
                      .arg(at + 1)
                      .arg(text));
}

[[noreturn]] void unterminated(const QString& text, qsizetype at) {
    refuse(text, at, "unterminated text");
}

// Characters the engine would read as a parameter, a name quote or an end of text; the
// dialect has none of them outside a literal.
const char* foreignSymbol(QChar c) {
    // Only reached outside literals: the string, bracket and date branches consume their contents
    // first, so '?' inside quotes passes.
    switch (c.unicode()) {
    case '?':
    case ':':
    case '@':
    case '$':
        return "a parameter";
    case '`':
        return "a back-quoted name";
    case 0:
        return "a NUL character";
    default:
        return nullptr;
    }
}

} // namespace

std::vector<JetToken> lexJet(const QString& text) {
    std::vector<JetToken> out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && text[i].isSpace())
                ++i;
            out.push_back({JetToken::Space, text.mid(start, i - start)});
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(text[i]))
                ++i;
            out.push_back({JetToken::Word, text.mid(start, i - start)});
        } else if (isDigit(c) || (c == QLatin1Char('.') && i + 1 < n && isDigit(text[i + 1]))) {
            // Digits and dots are taken together, so "1.2.3" is one Number token.
            while (i < n && (isDigit(text[i]) || text[i] == QLatin1Char('.')))
                ++i;
            const bool sign =
                i + 2 < n && (text[i + 1] == QLatin1Char('-') || text[i + 1] == QLatin1Char('+'));
            // An exponent is taken only when a digit follows "e" or its sign: "1e5" and "1E+5" are
            // numbers. In "2e-x" the "e" is not taken, and the check below then refuses it.
            if (i + 1 < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E')) &&
                (isDigit(text[i + 1]) || (sign && isDigit(text[i + 2])))) {
                i += sign ? 2 : 1;
                while (i < n && isDigit(text[i]))
                    ++i;
            }
            // "1abc" or "0x1F" would reach the engine as something other than a number.
            if (i < n && isWordChar(text[i]))
                refuse(text, start, "a malformed number");
            out.push_back({JetToken::Number, text.mid(start, i - start)});
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote stands for one: 'it''s' gives it's. Double-quoted text is a String
            // too, never a name.
            QString value;
            ++i;
            for (;;) {
                if (i >= n)
                    unterminated(text, start);
                if (text[i] == c) {
                    if (i + 1 < n && text[i + 1] == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            out.push_back({JetToken::String, value});
        } else if (c == QLatin1Char('[')) {
            // A bracketed name ends at the first ']' with no escape, and its token keeps both
            // brackets.
            const qsizetype close = text.indexOf(QLatin1Char(']'), i);
            if (close < 0)
                unterminated(text, start);
            const qsizetype nul = QStringView(text).mid(i, close - i).indexOf(QChar(0));
            if (nul >= 0)
                refuse(text, i + nul, "a NUL character");
            i = close + 1;
            out.push_back({JetToken::Bracketed, text.mid(start, i - start)});
        } else if (c == QLatin1Char('#')) {
            // Only the inside of the date is kept; it is not checked here.
            const qsizetype close = text.indexOf(QLatin1Char('#'), i + 1);
            if (close < 0)
                unterminated(text, start);
            out.push_back({JetToken::DateLit, text.mid(i + 1, close - i - 1)});
            i = close + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            // "--" is not refused: it is lexed as two '-' symbols.
            refuse(text, start, "a comment"); // the dialect has none; "--" is two minus signs
        } else if (const char* what = foreignSymbol(c)) {
            refuse(text, start, what);
        } else {
            // Only these pairs become one Symbol: "<>" is one token, "<<" two.
            static const char* const pairs[] = {"<>", "<=", ">=", "!=", "==", "||"};
            int len = 1;
            for (const char* p : pairs)
                if (i + 1 < n && c == QLatin1Char(p[0]) && text[i + 1] == QLatin1Char(p[1]))
                    len = 2;
            out.push_back({JetToken::Symbol, text.mid(i, len)});
            i += len;
        }
    }
    return out;
}

std::vector<int> significant(const std::vector<JetToken>& t) {
    std::vector<int> s;
    for (int i = 0; i < int(t.size()); ++i)
        if (t[i].type != JetToken::Space) s.push_back(i);
    return s;
}

std::vector<size_t> bracketPartners(const std::vector<JetToken>& t, const std::vector<int>& sig) {
    const size_t n = sig.size();
    // n marks a token with no partner; open is a stack of the significant positions of unmatched
    // "(".
    std::vector<size_t> match(n, n), open;
    for (size_t k = 0; k < n; ++k) {
        if (t[size_t(sig[k])].isSymbol("(")) {
            open.push_back(k);
        } else if (t[size_t(sig[k])].isSymbol(")") && !open.empty()) {
            match[k] = open.back();
            match[open.back()] = k;
            open.pop_back();
        }
    }
    return match;
}

} // namespace zel
