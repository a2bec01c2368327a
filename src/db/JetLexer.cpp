#include "JetLexer.h"

#include "DbError.h"

namespace zel {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$'); }
bool isWordChar(QChar c) { return isWordStart(c) || c.isDigit(); }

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
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && text[i + 1].isDigit())) {
            while (i < n && (text[i].isDigit() || text[i] == QLatin1Char('.')))
                ++i;
            if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E')) && i + 1 < n &&
                (text[i + 1].isDigit() || text[i + 1] == QLatin1Char('-') ||
                 text[i + 1] == QLatin1Char('+'))) {
                i += 2;
                while (i < n && text[i].isDigit())
                    ++i;
            }
            out.push_back({JetToken::Number, text.mid(start, i - start)});
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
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
            const qsizetype close = text.indexOf(QLatin1Char(']'), i);
            if (close < 0)
                unterminated(text, start);
            const qsizetype nul = QStringView(text).mid(i, close - i).indexOf(QChar(0));
            if (nul >= 0)
                refuse(text, i + nul, "a NUL character");
            i = close + 1;
            out.push_back({JetToken::Bracketed, text.mid(start, i - start)});
        } else if (c == QLatin1Char('#')) {
            const qsizetype close = text.indexOf(QLatin1Char('#'), i + 1);
            if (close < 0)
                unterminated(text, start);
            out.push_back({JetToken::DateLit, text.mid(i + 1, close - i - 1)});
            i = close + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            refuse(text, start, "a comment"); // the dialect has none; "--" is two minus signs
        } else if (c.unicode() == 0) {
            // The engine would take it for the end of the statement.
            refuse(text, start, "a NUL character");
        } else {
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

} // namespace zel
