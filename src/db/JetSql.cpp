#include "JetSql.h"

#include "DbError.h"
#include "JetDate.h"
#include "JetLexer.h"
#include "PgDialect.h"
#include "ProgramType.h"
#include "SqlText.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace zel {

namespace {

using Tokens = std::vector<JetToken>;

// The engine a statement is written for, and how it spells names.
struct Dialect {
    SqlDialect kind = SqlDialect::File;
    const NameSpelling* spelling = nullptr;

    bool server() const { return kind == SqlDialect::Server; }
    QString name(const QString& n) const;
};

[[noreturn]] void syntax(const QString& what, const QString& text) {
    throw DbError(DbError::kSyntax, QStringLiteral("Syntax error (%1) in statement '%2'.").arg(what, text));
}

QString quoteName(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString Dialect::name(const QString& n) const {
    return server() ? ServerName(n, *spelling) : quoteName(n);
}

// A literal with NUL characters is built from pieces: the engine reads a NUL inside quotes as
// the end of the statement.
QString literal(const QString& value) {
    if (!value.contains(QChar(0)))
        return quoteText(value);
    QStringList pieces;
    for (const QString& piece : value.split(QChar(0)))
        pieces << quoteText(piece);
    return QLatin1Char('(') + pieces.join(QStringLiteral("||char(0)||")) + QLatin1Char(')');
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c.unicode() >= 0x80;
}

// True where the engine would read two characters of neighbouring tokens as one token:
// "--" and "/*" would start comments, "''" join two texts, "x'41'" make a blob.
bool fuses(QChar a, QChar b) {
    const char pairs[][3] = {"--", "->", "/*", "''", "<<", ">>"};
    for (const char* p : pairs)
        if (a == QLatin1Char(p[0]) && b == QLatin1Char(p[1]))
            return true;
    if (a == QLatin1Char('"') && b == QLatin1Char('"')) // two quoted names
        return true;
    return isNameChar(a) && (isNameChar(b) || b == QLatin1Char('\''));
}

// Blanks beyond ASCII are names to the engine.
QString blank(const QString& space) {
    QString out = space;
    for (QChar& c : out)
        if (c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\f') &&
            c != QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return out;
}

// Appends the engine text of a token so that it stays one token to the engine, whatever was
// rewritten or removed around it; returns where that text starts.
qsizetype append(QString& out, const JetToken& k) {
    // A date that no rewriting reached (a pragma's, say) is still one literal.
    const bool quoted = k.type == JetToken::String || k.type == JetToken::DateLit;
    const QString piece = !k.engine.isEmpty()         ? k.engine
                          : quoted                    ? literal(k.text)
                          : k.type == JetToken::Space ? blank(k.text)
                                                      : k.text;
    if (!piece.isEmpty() && !out.isEmpty() && fuses(out.back(), piece.front()))
        out += QLatin1Char(' ');
    const qsizetype start = out.size();
    out += piece;
    return start;
}

QString render(const Tokens& t, int from = 0, int to = -1) {
    if (to < 0)
        to = int(t.size());
    QString out;
    for (int i = from; i < to; ++i)
        append(out, t[i]);
    return out;
}

QString stripEnd(QString s) {
    for (;;) {
        const QString trimmed = s.trimmed();
        if (trimmed.endsWith(QLatin1Char(';')))
            s = trimmed.chopped(1);
        else
            return trimmed;
    }
}

// Rewrites the tokens whose meaning differs wherever they stand: date literals,
// the Yes/No constants and the dialect's own functions.
void rewriteValues(Tokens& t, const QString& text) {
    const auto sig = significant(t);
    for (size_t k = 0; k < sig.size(); ++k) {
        JetToken& tok = t[sig[k]];
        const JetToken* prev = k > 0 ? &t[sig[k - 1]] : nullptr;
        const JetToken* next = k + 1 < sig.size() ? &t[sig[k + 1]] : nullptr;
        if (tok.type == JetToken::DateLit) {
            const QVariant v = parseJetLiteral(tok.text);
            if (!v.isValid())
                syntax(QStringLiteral("date #%1#").arg(tok.text), text);
            tok = {JetToken::String, storedDateText(v)};
            continue;
        }
        if (tok.type != JetToken::Word)
            continue;
        const bool qualified = (prev && prev->isSymbol(".")) || (next && next->isSymbol("."));
        const bool call = next && next->isSymbol("(");
        if (!qualified && !call && !(prev && prev->is("as"))) {
            if (tok.is("true") || tok.is("yes"))
                tok = {JetToken::Number, QStringLiteral("-1")};
            else if (tok.is("false") || tok.is("no"))
                tok = {JetToken::Number, QStringLiteral("0")};
        } else if (call && !qualified) {
            if (tok.is("datepart"))
                tok.text = QStringLiteral("jet_datepart");
            else if (tok.is("format"))
                tok.text = QStringLiteral("jet_format");
        }
    }
}

// Words that end an operand of &: clauses, and operators that bind looser than & does.
bool endsOperand(const JetToken& t) {
    static const char* const words[] = {
        "select", "distinct", "distinctrow", "all",   "top",    "from",    "where",  "group",
        "having", "order",    "by",          "asc",   "desc",   "union",   "into",   "values",
        "set",    "as",       "on",          "join",  "inner",  "outer",   "left",   "right",
        "and",    "or",       "not",         "xor",   "eqv",    "imp",     "like",   "is",
        "in",     "between",  "exists",      "case",  "when",   "then",    "else",   "end",
        "escape", "collate",  "limit",       "glob",  "regexp", "match",   "update", "delete",
        "insert", "percent"};
    for (const char* w : words)
        if (t.is(w))
            return true;
    return false;
}

// Operators that bind tighter than &, so they stay inside its operands.
bool bindsTighter(const JetToken& t) {
    static const char* const symbols[] = {".", "+", "-", "*", "/", "\\", "^", "%", "||"};
    for (const char* s : symbols)
        if (t.isSymbol(s))
            return true;
    return t.is("mod");
}

// Jet's & joins texts, taking Null for an empty text unless every part is Null, and binds
// looser than arithmetic but tighter than comparisons; the engine's || does neither.
// "a + 1 & b & c" becomes jet_concat(a + 1, b, c).
void joinTexts(Tokens& t, const QString& text) {
    const auto sig = significant(t);
    const size_t n = sig.size();
    const std::vector<size_t> match = bracketPartners(t, sig);
    auto isValue = [&](size_t k) {
        const JetToken& x = t[sig[k]];
        if (x.type != JetToken::Word)
            return x.type != JetToken::Symbol;
        if (x.is("left") || x.is("right")) // the functions, not the joins
            return k + 1 < n && t[sig[k + 1]].isSymbol("(");
        return !endsOperand(x) && !x.is("mod");
    };
    // The first position of the operand that ends at `last`, walking left.
    auto operandStart = [&](size_t last) {
        size_t k = last + 1, first = last + 1;
        bool wantValue = true;
        while (k > 0) {
            --k;
            const JetToken& x = t[sig[k]];
            if (wantValue && x.isSymbol(")") && match[k] < n) {
                k = match[k];
                if (k > 0 && t[sig[k - 1]].type == JetToken::Word && isValue(k - 1))
                    --k; // a function's name
            } else if (wantValue && isValue(k)) {
            } else if (!wantValue && bindsTighter(x)) {
                wantValue = true;
                first = k; // a sign stays with its operand even when nothing stands before it
                continue;
            } else {
                break;
            }
            wantValue = false;
            first = k;
        }
        return first;
    };
    // The last position of the operand that starts at `first`, walking right.
    auto operandEnd = [&](size_t first) {
        size_t last = first;
        bool wantValue = true;
        for (size_t k = first; k < n; ++k) {
            const JetToken& x = t[sig[k]];
            if (wantValue && (x.isSymbol("-") || x.isSymbol("+"))) {
                last = k + 1;
                continue;
            }
            if (wantValue && x.isSymbol("(") && match[k] < n) {
                k = match[k];
            } else if (wantValue && isValue(k)) {
                if (x.type == JetToken::Word && k + 1 < n && t[sig[k + 1]].isSymbol("(") &&
                    match[k + 1] < n)
                    k = match[k + 1]; // a function's arguments
            } else if (!wantValue && bindsTighter(x)) {
                wantValue = true;
                continue;
            } else {
                break;
            }
            wantValue = false;
            last = k + 1;
        }
        return last; // one past the end
    };

    std::vector<size_t> before, after; // token indexes that a call opens before or closes after
    for (size_t k = 0; k < n; ++k) {
        if (!t[sig[k]].isSymbol("&"))
            continue;
        const size_t first = k == 0 ? k : operandStart(k - 1);
        if (first >= k)
            syntax(QStringLiteral("& without a text before it"), text);
        before.push_back(size_t(sig[first]));
        size_t end = k;
        while (end < n && t[sig[end]].isSymbol("&")) {
            t[sig[end]].text = QStringLiteral(",");
            if (t[sig[end] - 1].type == JetToken::Space) // "a, b" rather than "a , b"
                t[sig[end] - 1].text.clear();
            const size_t next = operandEnd(end + 1);
            if (next <= end + 1)
                syntax(QStringLiteral("& without a text after it"), text);
            end = next;
        }
        after.push_back(size_t(sig[end - 1])); // later &s inside it come next
    }
    if (before.empty())
        return;
    // Real tokens, so that whatever reads the statement next sees the call's brackets.
    Tokens out;
    out.reserve(t.size() + 3 * before.size());
    size_t b = 0, a = 0;
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    for (size_t i = 0; i < t.size(); ++i) {
        for (; b < before.size() && before[b] == i; ++b) {
            out.push_back({JetToken::Word, QStringLiteral("jet_concat")});
            out.push_back({JetToken::Symbol, QStringLiteral("(")});
        }
        out.push_back(std::move(t[i]));
        for (; a < after.size() && after[a] == i; ++a)
            out.push_back({JetToken::Symbol, QStringLiteral(")")});
    }
    t = std::move(out);
}

// One statement per call: a single ";" may end it, with nothing but blanks after it. The
// ending is removed here, so that the engine never sees an empty statement or a second one.
void endStatement(Tokens& t, const QString& text) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].isSymbol(";"))
            continue;
        for (size_t j = i + 1; j < t.size(); ++j)
            if (t[j].type != JetToken::Space)
                syntax(QStringLiteral("text after the end of the statement"), text);
        t.resize(i);
        break;
    }
    if (significant(t).empty())
        syntax(QStringLiteral("empty statement"), text);
}

// Tables whose rows callers read in the order they were first written: the project row
// first in tblOrg, the fields of tblTCA in their order.
bool keepsWrittenOrder(const QString& table) {
    const QString t = table.toLower();
    return t == QLatin1String("tblorg") || t == QLatin1String("tbltca");
}

// A server moves a row when it is changed, so there such a table numbers its rows in a
// column of its own as they are written; the file keeps its rows in that order anyway.
const QString kServerWrittenOrder = QStringLiteral("\"zel_row\"");

// Tables whose stored order callers rely on when they give no ORDER BY.
QString implicitOrder(const QString& table, const Dialect& d) {
    const QString t = table.toLower();
    if (keepsWrittenOrder(table)) return d.server() ? kServerWrittenOrder : QStringLiteral("rowid");
    if (t == QLatin1String("tblpanel"))
        return d.server() ? d.name(QStringLiteral("Panel")) + QStringLiteral(" NULLS FIRST")
                          : QStringLiteral("Panel");
    return {};
}

bool isAggregate(const JetToken& t) {
    static const char* const names[] = {"count", "max", "min", "sum", "avg", "first", "last"};
    for (const char* n : names)
        if (t.is(n))
            return true;
    return false;
}

void finishQuery(Translation& tr, Tokens& t, const QString& text, const Dialect& d) {
    auto sig = significant(t);
    const int select = sig.front();
    size_t k = 1;
    bool distinct = false;
    QString limit;
    if (k < sig.size() && (t[sig[k]].is("distinct") || t[sig[k]].is("distinctrow"))) {
        t[sig[k]].text = QStringLiteral("DISTINCT");
        distinct = true;
        ++k;
    } else if (k < sig.size() && t[sig[k]].is("all")) {
        // The default; dropped so that TOP and the rowid column can follow SELECT directly.
        t[sig[k]] = {JetToken::Space, QString()};
        ++k;
    }
    if (k < sig.size() && t[sig[k]].is("top")) {
        if (k + 1 >= sig.size() || t[sig[k + 1]].type != JetToken::Number)
            syntax(QStringLiteral("TOP"), text);
        limit = t[sig[k + 1]].text;
        t[sig[k]] = {JetToken::Space, QString()};
        t[sig[k + 1]] = {JetToken::Space, QString()};
        if (k + 2 < sig.size() && t[sig[k + 2]].is("percent"))
            syntax(QStringLiteral("TOP PERCENT"), text);
        sig = significant(t);
    }

    // Find the clauses at the outer level.
    int depth = 0, from = -1;
    bool grouped = false, joined = false, aggregate = false, ordered = false;
    for (size_t j = 1; j < sig.size(); ++j) {
        const JetToken& tok = t[sig[j]];
        if (tok.isSymbol("("))
            ++depth;
        else if (tok.isSymbol(")"))
            --depth;
        if (depth != 0)
            continue;
        if (from < 0 && tok.is("from"))
            from = int(j);
        else if (tok.is("group") || tok.is("having") || tok.is("union"))
            grouped = true;
        else if (tok.is("join") || (from >= 0 && tok.isSymbol(",")))
            joined = true;
        else if (tok.is("order"))
            ordered = true;
        if (from < 0 && isAggregate(tok) && j + 1 < sig.size() && t[sig[j + 1]].isSymbol("("))
            aggregate = true;
    }

    QString table;
    if (from >= 0 && size_t(from) + 1 < sig.size() && t[sig[from + 1]].isName() && !distinct &&
        !grouped && !joined && !aggregate) {
        const size_t after = size_t(from) + 2;
        if (after >= sig.size() || t[sig[after]].isSymbol(";") || t[sig[after]].is("where") ||
            t[sig[after]].is("order"))
            table = t[sig[from + 1]].name();
    }

    QString tail;
    if (!ordered && !table.isEmpty()) {
        const QString order = implicitOrder(table, d);
        if (!order.isEmpty())
            tail += QStringLiteral(" ORDER BY ") + order;
    }
    if (!limit.isEmpty())
        tail += QStringLiteral(" LIMIT ") + limit;

    tr.kind = Translation::Kind::Query;
    tr.sql = (stripEnd(render(t)) + tail).toStdString();
    if (!table.isEmpty()) {
        tr.baseTable = table;
        Tokens withRowid = t;
        withRowid[select].text +=
            QLatin1Char(' ') +
            (d.server() ? ServerRowKey() : quoteName(table) + QStringLiteral(".rowid")) +
            QStringLiteral(" AS zc_rowid,");
        tr.rowidSql = (stripEnd(render(withRowid)) + tail).toStdString();
    }
}

// "[file].table" or "table" between two token positions of the significant list.
void readTarget(const Tokens& t, const std::vector<int>& sig, size_t from, size_t to, QString& file,
                QString& table, const QString& text) {
    if (to - from == 1 && t[sig[from]].isName()) {
        table = t[sig[from]].name();
        return;
    }
    if (to - from == 3 && t[sig[from]].isName() && t[sig[from + 1]].isSymbol(".") &&
        t[sig[from + 2]].isName()) {
        file = t[sig[from]].name();
        table = t[sig[from + 2]].name();
        return;
    }
    syntax(QStringLiteral("table name"), text);
}

bool trySelectInto(Translation& tr, const Tokens& t, const QString& text, const Dialect& d) {
    const auto sig = significant(t);
    int depth = 0;
    size_t into = 0, from = 0;
    for (size_t j = 1; j < sig.size(); ++j) {
        const JetToken& tok = t[sig[j]];
        if (tok.isSymbol("("))
            ++depth;
        else if (tok.isSymbol(")"))
            --depth;
        else if (depth == 0 && !into && tok.is("into"))
            into = j;
        else if (depth == 0 && into && !from && tok.is("from"))
            from = j;
    }
    if (!into)
        return false;
    if (!from)
        syntax(QStringLiteral("SELECT INTO without FROM"), text);
    size_t end = from + 1;
    while (end < sig.size() && !t[sig[end]].is("where") && !t[sig[end]].is("order") &&
           !t[sig[end]].isSymbol(";"))
        ++end;
    tr.kind = Translation::Kind::SelectInto;
    tr.selectList = render(t, sig[0] + 1, sig[into]).trimmed().toStdString();
    readTarget(t, sig, into + 1, from, tr.targetFile, tr.targetTable, text);
    readTarget(t, sig, from + 1, end, tr.sourceFile, tr.sourceTable, text);
    if (d.server() && !(tr.targetFile.isEmpty() && tr.sourceFile.isEmpty()))
        throw DbError(DbError::kUnspecified,
                      QStringLiteral("A server project cannot reach the tables of another file; "
                                     "copy a whole project with the copy-project command: '%1'.")
                          .arg(text));
    if (end < sig.size())
        tr.whereClause = stripEnd(render(t, sig[end])).toStdString();
    tr.schemaChange = true;
    return true;
}

// Reads "type [(n)]" starting at sig[k]; advances k past it.
QString readType(const Tokens& t, const std::vector<int>& sig, size_t& k, const QString& text) {
    if (k >= sig.size() || t[sig[k]].type != JetToken::Word)
        syntax(QStringLiteral("field type"), text);
    QString type = t[sig[k++]].text;
    if (k + 2 < sig.size() && t[sig[k]].isSymbol("(") && t[sig[k + 1]].type == JetToken::Number &&
        t[sig[k + 2]].isSymbol(")")) {
        type += QLatin1Char('(') + t[sig[k + 1]].text + QLatin1Char(')');
        k += 3;
    }
    return type;
}

// One column definition of CREATE TABLE or ALTER TABLE ADD, from sig[k] to sig[end).
QString columnFromTokens(const Tokens& t, const std::vector<int>& sig, size_t k, size_t end,
                         const QString& text, const Dialect& d, const QString& table,
                         Translation& tr) {
    if (k >= end || !t[sig[k]].isName())
        syntax(QStringLiteral("field name"), text);
    const QString column = t[sig[k++]].name();
    const QString type = readType(t, sig, k, text);
    bool primary = false;
    QString options;
    while (k < end) {
        if (t[sig[k]].is("primary") && k + 1 < end && t[sig[k + 1]].is("key")) {
            primary = true;
            k += 2;
            continue;
        }
        options += QLatin1Char(' ') + render(t, sig[k], sig[k] + 1);
        ++k;
    }
    const QString def =
        d.server() ? ServerColumnDefinition(table, column, type, primary, tr.before, tr.after)
                   : QString::fromStdString(JetSql::columnDefinition(column, type, primary));
    return quoteName(column) + QLatin1Char(' ') + def + options;
}

void translateCreateTable(Translation& tr, const Tokens& t, const QString& text, const Dialect& d) {
    const auto sig = significant(t);
    // CREATE TABLE name ( ... )
    if (sig.size() < 5 || !t[sig[2]].isName() || !t[sig[3]].isSymbol("("))
        syntax(QStringLiteral("CREATE TABLE"), text);
    const QString table = quoteName(t[sig[2]].name()); // a new table: as its maker spells it
    QStringList defs;
    int depth = 0;
    size_t start = 4, k = 4;
    for (; k < sig.size(); ++k) {
        const JetToken& tok = t[sig[k]];
        if (tok.isSymbol("(")) {
            ++depth;
        } else if (tok.isSymbol(")") && depth > 0) {
            --depth;
        } else if (depth == 0 && (tok.isSymbol(",") || tok.isSymbol(")"))) {
            const JetToken& head = t[sig[start]];
            if (head.is("constraint") || head.is("primary") || head.is("unique") ||
                head.is("foreign") || head.is("check"))
                defs << render(t, sig[start], sig[k]).trimmed();
            else
                defs << columnFromTokens(t, sig, start, k, text, d, table, tr);
            start = k + 1;
            if (tok.isSymbol(")"))
                break;
        }
    }
    if (k >= sig.size())
        syntax(QStringLiteral("CREATE TABLE without closing bracket"), text);
    if (d.server() && keepsWrittenOrder(t[sig[2]].name()))
        defs << kServerWrittenOrder + QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY");
    tr.kind = Translation::Kind::Command;
    tr.schemaChange = true;
    tr.sql = (QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") +
              defs.join(QStringLiteral(", ")) + QLatin1Char(')'))
                 .toStdString();
}

void translateAlterTable(Translation& tr, const Tokens& t, const QString& text, const Dialect& d) {
    const auto sig = significant(t);
    if (sig.size() < 5 || !t[sig[1]].is("table") || !t[sig[2]].isName())
        syntax(QStringLiteral("ALTER TABLE"), text);
    const QString table = t[sig[2]].name();
    size_t k = 3;
    size_t end = sig.size();
    if (t[sig[end - 1]].isSymbol(";"))
        --end;
    tr.schemaChange = true;
    if (t[sig[k]].is("add")) {
        ++k;
        if (k < end && t[sig[k]].is("column"))
            ++k;
        tr.kind = Translation::Kind::Command;
        tr.sql = (QStringLiteral("ALTER TABLE ") + d.name(table) + QStringLiteral(" ADD COLUMN ") +
                  columnFromTokens(t, sig, k, end, text, d, d.name(table), tr))
                     .toStdString();
        return;
    }
    if (t[sig[k]].is("alter") && k + 1 < end && t[sig[k + 1]].is("column")) {
        k += 2;
        if (k >= end || !t[sig[k]].isName())
            syntax(QStringLiteral("field name"), text);
        tr.column = t[sig[k++]].name();
        const QString type = readType(t, sig, k, text);
        const std::string def = JetSql::columnDefinition(tr.column, type, false);
        const int open = type.indexOf(QLatin1Char('('));
        if (def.rfind("TEXT(", 0) != 0 || open < 0)
            throw DbError(DbError::kSyntax,
                          QStringLiteral("Only the size of a text field can be changed: '%1'.").arg(text));
        tr.kind = Translation::Kind::AlterColumn;
        tr.table = table;
        tr.newSize = type.mid(open + 1).chopped(1).toInt();
        if (d.server()) {
            tr.before.push_back(ServerTextDomain(tr.newSize));
            tr.sql = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE zel_text_%3")
                         .arg(d.name(table), d.name(tr.column))
                         .arg(tr.newSize)
                         .toStdString();
        }
        return;
    }
    syntax(QStringLiteral("ALTER TABLE"), text);
}

// The significant position of the ")" that closes the "(" at sig[open], or `end`.
size_t closingBracket(const Tokens& t, const std::vector<int>& sig, size_t open, size_t end) {
    int depth = 0;
    for (size_t k = open; k < end; ++k) {
        if (t[sig[k]].isSymbol("("))
            ++depth;
        else if (t[sig[k]].isSymbol(")") && --depth == 0)
            return k;
    }
    return end;
}

// The first significant position in [from, to) outside brackets whose token `matches`, or `to`.
template <class Match>
size_t topLevel(const Tokens& t, const std::vector<int>& sig, size_t from, size_t to,
                Match matches) {
    int depth = 0;
    for (size_t k = from; k < to; ++k) {
        const JetToken& tok = t[sig[k]];
        if (tok.isSymbol("("))
            ++depth;
        else if (tok.isSymbol(")"))
            --depth;
        else if (depth == 0 && matches(tok))
            return k;
    }
    return to;
}

// The first significant position in [from, to) outside brackets holding the word, or `to`.
size_t topLevelWord(const Tokens& t, const std::vector<int>& sig, size_t from, size_t to,
                    const char* word) {
    return topLevel(t, sig, from, to, [word](const JetToken& tok) { return tok.is(word); });
}

// The significant positions [from, to) split at the commas outside brackets.
std::vector<std::pair<size_t, size_t>> splitAtCommas(const Tokens& t, const std::vector<int>& sig,
                                                     size_t from, size_t to) {
    std::vector<std::pair<size_t, size_t>> parts;
    const auto comma = [](const JetToken& tok) { return tok.isSymbol(","); };
    for (size_t start = from;;) {
        const size_t k = topLevel(t, sig, start, to, comma);
        parts.emplace_back(start, k);
        if (k == to) return parts;
        start = k + 1;
    }
}

// A value an INSERT or UPDATE writes, as token indexes [first, last).
struct ValueTokens {
    QString column;
    int position = -1;
    int first = 0, last = 0;
};

// The values of "UPDATE table SET column = value, ..." and of "INSERT INTO table [(columns)]
// VALUES (...), ... | SELECT ...". Forms whose values cannot be told apart (a starred
// select list, a join) give none: their values are stored as they come.
std::vector<ValueTokens> writtenValues(const Tokens& t, QString& table) {
    const auto sig = significant(t);
    size_t end = sig.size();
    while (end > 0 && t[sig[end - 1]].isSymbol(";"))
        --end;
    std::vector<ValueTokens> out;
    const auto add = [&](size_t a, size_t b, const QString& column, int position) {
        if (a < b) out.push_back({column, position, sig[a], sig[b - 1] + 1});
        return a < b;
    };
    if (t[sig[0]].is("update")) {
        if (end < 6 || !t[sig[1]].isName() || !t[sig[2]].is("set")) return {};
        table = t[sig[1]].name();
        const size_t last = topLevelWord(t, sig, 3, topLevelWord(t, sig, 3, end, "where"), "from");
        for (const auto& [a, b] : splitAtCommas(t, sig, 3, last)) {
            // The column, perhaps qualified by its table, then "=".
            size_t eq = a;
            while (eq < b && !t[sig[eq]].isSymbol("="))
                ++eq;
            if (eq == a || eq == b || !t[sig[eq - 1]].isName() ||
                !add(eq + 1, b, t[sig[eq - 1]].name(), -1))
                return {};
        }
        return out;
    }
    if (end < 5 || !t[sig[1]].is("into") || !t[sig[2]].isName()) return {};
    table = t[sig[2]].name();
    size_t k = 3;
    QStringList columns;
    if (t[sig[k]].isSymbol("(")) {
        const size_t close = closingBracket(t, sig, k, end);
        for (const auto& [a, b] : splitAtCommas(t, sig, k + 1, close)) {
            if (b != a + 1 || !t[sig[a]].isName()) return {};
            columns << t[sig[a]].name();
        }
        k = close + 1;
    }
    const auto value = [&](size_t a, size_t b, int i) {
        return add(a, b, columns.value(i), columns.isEmpty() ? i : -1);
    };
    if (k < end && t[sig[k]].is("values")) {
        for (++k; k < end && t[sig[k]].isSymbol("(");) {
            const size_t close = closingBracket(t, sig, k, end);
            int i = 0;
            for (const auto& [a, b] : splitAtCommas(t, sig, k + 1, close))
                if (!value(a, b, i++)) return {};
            k = close + 1;
            if (k < end && t[sig[k]].isSymbol(",")) ++k;
        }
        return out;
    }
    if (k < end && t[sig[k]].is("select")) {
        ++k;
        if (k < end && (t[sig[k]].is("distinct") || t[sig[k]].is("distinctrow"))) ++k;
        int i = 0;
        for (auto [a, b] : splitAtCommas(t, sig, k, topLevelWord(t, sig, k, end, "from"))) {
            if (b > a && t[sig[b - 1]].isSymbol("*")) return {};
            if (!value(a, topLevelWord(t, sig, a, b, "as"), i++)) return {};
        }
        return out;
    }
    return {};
}

} // namespace

ProgramType ProgramType::read(const QString& jetType) {
    ProgramType type;
    type.name = jetType.trimmed();
    int size = -1;
    const int open = type.name.indexOf(QLatin1Char('('));
    if (open >= 0) {
        size = type.name.mid(open + 1).chopped(1).trimmed().toInt();
        type.name = type.name.left(open).trimmed();
    }
    type.name = type.name.toUpper();
    // Each kind's names; a list ends at its first empty place.
    static const struct {
        Kind kind;
        std::array<const char*, 8> names;
    } kinds[] = {
        {Counter, {"COUNTER", "AUTOINCREMENT", "IDENTITY"}},
        {Text, {"TEXT", "VARCHAR", "CHAR", "STRING", "NVARCHAR", "ALPHANUMERIC"}},
        {Memo, {"MEMO", "LONGTEXT", "NOTE", "LONGCHAR"}},
        {Short, {"SHORT", "SMALLINT", "INTEGER2"}},
        {Byte, {"BYTE", "TINYINT"}},
        {Long, {"LONG", "INT", "INTEGER", "INTEGER4"}},
        {Bit, {"BIT", "YESNO", "LOGICAL", "BOOLEAN"}},
        {DateTime, {"DATETIME", "DATE", "TIME", "TIMESTAMP"}},
        {Double, {"DOUBLE", "FLOAT", "REAL", "SINGLE", "CURRENCY", "MONEY", "NUMERIC", "DECIMAL"}},
    };
    for (const auto& k : kinds)
        for (const char* n : k.names)
            if (n && type.name == QLatin1String(n)) {
                type.kind = k.kind;
                type.size = k.kind == Text ? (size > 0 ? size : 255) : 0;
                return type;
            }
    throw DbError(
        DbError::kSyntax,
        QStringLiteral("Syntax error in field definition: unknown type '%1'.").arg(jetType));
}

std::string JetSql::columnDefinition(const QString& column, const QString& jetType,
                                     bool primaryKey) {
    const ProgramType type = ProgramType::read(jetType);
    const QString pk = primaryKey ? QStringLiteral(" PRIMARY KEY") : QString();
    QString def;
    switch (type.kind) {
    case ProgramType::Counter:
        def = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        break;
    case ProgramType::Text:
        def = QStringLiteral("TEXT(%1) COLLATE NOCASE%2 CHECK(length(%3)<=%1)")
                  .arg(type.size)
                  .arg(pk, quoteName(column));
        break;
    case ProgramType::Memo:
        def = QStringLiteral("MEMO TEXT COLLATE NOCASE") + pk;
        break;
    case ProgramType::Short:
    case ProgramType::Byte:
        def = type.name + pk;
        break;
    case ProgramType::Long:
        def = QStringLiteral("LONG") + pk;
        break;
    case ProgramType::Bit:
        def = QStringLiteral("BIT NOT NULL DEFAULT 0") + pk;
        break;
    case ProgramType::DateTime:
        def = QStringLiteral("DATETIME") + pk;
        break;
    case ProgramType::Double:
        def = QStringLiteral("DOUBLE") + pk;
        break;
    }
    return def.toStdString();
}

namespace {

// The server's record of the program's views (see zel_views in the server engine), kept with
// each view made or dropped.
void keepServerView(Translation& tr, bool made, const QString& name) {
    tr.after.push_back((made ? QStringLiteral("SELECT zel_views_keep(%1, %2)")
                                   .arg(quoteText(name), quoteText(QString::fromStdString(tr.sql)))
                             : QStringLiteral("DELETE FROM zel_views WHERE lower(name) = lower(%1)")
                                   .arg(quoteText(name)))
                           .toStdString());
}

} // namespace

Translation JetSql::translateUncached(const QString& text, SqlDialect dialect,
                                      const NameSpelling& spelling) {
    const Dialect d{dialect, &spelling};
    const auto forEngine = [&](Tokens& tokens) {
        if (d.server()) ToServerTokens(tokens, spelling, text);
    };
    Tokens t = lexJet(text);
    endStatement(t, text);
    auto sig = significant(t);
    Translation tr;
    const JetToken head = t[sig[0]]; // a copy: rewriting replaces the tokens

    // A bare table name opens the table.
    if (head.isName() && sig.size() == 1 && !head.is("select")) {
        Tokens table = lexJet(QStringLiteral("SELECT * FROM ") + head.text);
        forEngine(table);
        finishQuery(tr, table, text, d);
        return tr;
    }
    if (head.is("create") && sig.size() > 1 && t[sig[1]].is("table")) {
        rewriteValues(t, text);
        joinTexts(t, text);
        forEngine(t);
        translateCreateTable(tr, t, text, d);
        return tr;
    }
    if (head.is("alter")) {
        translateAlterTable(tr, t, text, d);
        // The server fixes a view's columns when it is made and will not change a column a
        // view reads; its views are made again around a change of a table, so that they
        // follow their tables as the file's do.
        if (d.server()) {
            tr.before.insert(tr.before.begin(), "SELECT zel_views_drop()");
            tr.after.push_back("SELECT zel_views_make()");
        }
        return tr;
    }
    if (head.is("pragma")) { // the engine's own questions, for admin tools
        if (d.server())
            throw DbError(DbError::kSyntax,
                          QStringLiteral("A server project has no PRAGMA: '%1'.").arg(text));
        tr.kind = Translation::Kind::Query;
        tr.sql = stripEnd(render(t)).toStdString();
        return tr;
    }
    // The view's name as the program wrote it, before it is spelled for the engine.
    const QString viewName = sig.size() > 2 && t[sig[1]].is("view") ? t[sig[2]].name() : QString();
    rewriteValues(t, text);
    joinTexts(t, text);
    forEngine(t);
    sig = significant(t);
    if (head.is("select")) {
        if (!trySelectInto(tr, t, text, d)) finishQuery(tr, t, text, d);
        return tr;
    }
    if (head.is("delete") && sig.size() > 2) {
        // DELETE * FROM t, DELETE t.* FROM t
        size_t k = 1;
        if (t[sig[k]].isSymbol("*")) {
            t[sig[k]] = {JetToken::Space, QString()};
        } else if (k + 2 < sig.size() && t[sig[k]].isName() && t[sig[k + 1]].isSymbol(".") &&
                   t[sig[k + 2]].isSymbol("*")) {
            for (size_t j = k; j < k + 3; ++j)
                t[sig[j]] = {JetToken::Space, QString()};
        }
    }
    tr.kind = Translation::Kind::Command;
    tr.schemaChange = head.is("create") || head.is("drop");
    if (!head.is("insert") && !head.is("update")) {
        tr.sql = stripEnd(render(t)).toStdString();
        if (d.server() && tr.schemaChange && sig.size() > 2 && t[sig[1]].is("view"))
            keepServerView(tr, head.is("create"), viewName);
        return tr;
    }
    const std::vector<ValueTokens> values = writtenValues(t, tr.writeTable);
    // The text as stripEnd leaves it, token by token, so that each value's place is known.
    for (auto it = t.begin(); it != t.end() && it->type == JetToken::Space; ++it)
        it->text.clear();
    for (auto it = t.rbegin(); it != t.rend() && (it->type == JetToken::Space || it->isSymbol(";"));
         ++it)
        *it = {JetToken::Space, QString()};
    std::vector<size_t> at(t.size() + 1);
    QString sql;
    size_t bytes = 0; // of sql in UTF-8
    for (size_t i = 0; i < t.size(); ++i) {
        const qsizetype before = sql.size();
        const qsizetype start = append(sql, t[i]);
        bytes += size_t(start - before); // the blank that keeps two tokens apart
        at[i] = bytes;
        bytes += size_t(QStringView(sql).mid(start).toUtf8().size());
    }
    at[t.size()] = bytes;
    tr.sql = sql.toStdString();
    for (const ValueTokens& v : values)
        tr.written.push_back({v.column, v.position, at[size_t(v.first)], at[size_t(v.last)]});
    return tr;
}

JetSql::JetSql(SqlDialect dialect, NameSpelling spelling)
    : dialect_(dialect), spelling_(std::move(spelling)) {}

void JetSql::clearCache() {
    cache_.clear();
}

JetSql::Ptr JetSql::translate(const QString& text) {
    const auto it = cache_.constFind(text);
    if (it != cache_.constEnd())
        return it.value();
    auto p = std::make_shared<const Translation>(translateUncached(text, dialect_, spelling_));
    if (cache_.size() > 4096) // statements built from user input must not grow it forever
        cache_.clear();
    cache_.insert(text, p);
    return p;
}

} // namespace zel
