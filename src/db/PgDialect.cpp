/*
 * Translates the program's SQL and column types into PostgreSQL's. ServerParameters renumbers ?N
 * parameters as $N. ServerRowKey and ServerRowKeyMatch turn a row's ctid into a whole number and
 * back. ServerTypeText and ServerColumnDefinition map the program's type texts to the zel_ domains
 * and back. ToServerTokens rewrites a lexed statement in two passes over its significant tokens:
 * the first changes or blanks tokens in place, and the second collects tokens to add before or
 * after given tokens in pre and post. These are merged only at the end, so every position computed
 * by significant and bracketPartners stays valid throughout.
 */
#include "PgDialect.h"

#include "DbError.h"
#include "ProgramType.h"
#include "SqlText.h"

#include <QSet>

#include <map>

namespace zel {

namespace {

using Tokens = std::vector<JetToken>;

// Words the server reads as part of the statement's grammar: they stay bare, every other
// word not called as a function is a name.
bool isKeyword(const QString& lower) {
    // Built once, on first use, from lower-case words; a repeated word is stored once.
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w :
             {"select",    "distinct",   "all",          "from",         "where",
              "group",     "by",         "having",       "order",        "asc",
              "desc",      "union",      "intersect",    "except",       "into",
              "values",    "set",        "as",           "on",           "join",
              "inner",     "outer",      "left",         "right",        "full",
              "cross",     "natural",    "using",        "and",          "or",
              "not",       "is",         "null",         "in",           "between",
              "exists",    "case",       "when",         "then",         "else",
              "end",       "like",       "ilike",        "escape",       "collate",
              "limit",     "offset",     "update",       "delete",       "insert",
              "create",    "table",      "alter",        "add",          "column",
              "drop",      "index",      "unique",       "primary",      "key",
              "foreign",   "references", "constraint",   "check",        "default",
              "view",      "if",         "temp",         "temporary",    "with",
              "recursive", "over",       "partition",    "rows",         "range",
              "preceding", "following",  "unbounded",    "current",      "row",
              "filter",    "nulls",      "first",        "last",         "cascade",
              "restrict",  "returning",  "conflict",     "do",           "nothing",
              "true",      "false",      "current_date", "current_time", "current_timestamp",
              "distinct",  "any",        "some",         "cast"})
            s.insert(QLatin1String(w));
        return s;
    }();
    // The lookup is exact, so callers pass the word already lower-cased.
    return words.contains(lower);
}

// The file engine's functions that the server knows under another name.
QString serverFunction(const QString& lower) {
    // Keys are lower case; a name not listed gives an empty string, which the caller reads as
    // "keep the file engine's name".
    static const std::map<QString, QString> names = {
        {QStringLiteral("ifnull"), QStringLiteral("coalesce")},
        {QStringLiteral("instr"), QStringLiteral("strpos")},
        {QStringLiteral("length"), QStringLiteral("char_length")},
        {QStringLiteral("char"), QStringLiteral("chr")},
        {QStringLiteral("last_insert_rowid"), QStringLiteral("lastval")},
    };
    const auto it = names.find(lower);
    return it == names.end() ? QString() : it->second;
}

// Embedded double quotes are doubled before wrapping, e.g. a"b becomes "a""b".
QString quoted(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Name and definition go in unquoted, so the name must be a bare identifier such as zel_text_50.
std::string domainStatement(const QString& name, const QString& definition) {
    // Two sessions may make the same domain at once: the loser's error is not one.
    return QStringLiteral("DO $$BEGIN CREATE DOMAIN %1 AS %2; EXCEPTION WHEN duplicate_object OR "
                          "unique_violation THEN NULL; END$$")
        .arg(name, definition)
        .toStdString();
}

// A linear scan keeps the first occurrence and its order, so a table with three TEXT(50) columns
// gets one domain statement.
void addOnce(std::vector<std::string>& list, std::string statement) {
    for (const std::string& s : list)
        if (s == statement) return;
    list.push_back(std::move(statement));
}

// An empty space token erases a token without shifting later tokens, so sig and match indices stay
// usable.
JetToken blankToken() {
    return {JetToken::Space, QString()};
}

// The arguments of the call whose "(" stands at significant position `open`.
std::vector<std::pair<size_t, size_t>> arguments(const Tokens& t, const std::vector<int>& sig,
                                                 const std::vector<size_t>& match, size_t open) {
    // Each result is a half-open range [start, end) of significant positions. Commas split
    // arguments only at this depth, because a nested "(" jumps to its partner. For example, f(a,
    // g(b, c), d) gives three ranges, and f() gives none.
    std::vector<std::pair<size_t, size_t>> out;
    const size_t close = match[open];
    // A "(" without a partner has a partner index past the end, and yields no arguments.
    if (close >= sig.size()) return out;
    size_t start = open + 1;
    for (size_t k = open + 1; k < close; ++k) {
        if (t[sig[k]].isSymbol("(") && match[k] < sig.size())
            k = match[k];
        else if (t[sig[k]].isSymbol(",")) {
            out.emplace_back(start, k);
            start = k + 1;
        }
    }
    // A trailing empty argument, as in f(a,), is dropped.
    if (start < close) out.emplace_back(start, close);
    return out;
}

JetToken word(const char* text) {
    return {JetToken::Word, QLatin1String(text)};
}
JetToken symbol(const char* text) {
    return {JetToken::Symbol, QLatin1String(text)};
}
JetToken space() {
    return {JetToken::Space, QStringLiteral(" ")};
}

} // namespace

// Worked example: "?2 = ? AND x = ?" becomes "$2 = $3 AND x = $4", because each bare ? takes one
// more than the highest number seen so far.
std::string ServerParameters(const std::string& sql) {
    std::string out;
    out.reserve(sql.size() + 8);
    int highest = 0;
    const size_t n = sql.size();
    for (size_t i = 0; i < n;) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            // An unterminated quote copies the rest of the text unchanged.
            const size_t close = sql.find(c, i + 1); // a doubled quote is two quoted runs
            const size_t end = close == std::string::npos ? n : close + 1;
            out.append(sql, i, end - i);
            i = end;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            // A comment with no newline runs to the end, because npos is larger than n.
            const size_t end = std::min(n, sql.find('\n', i));
            out.append(sql, i, end - i);
            i = end;
        } else if (c == '?') {
            size_t j = i + 1;
            while (j < n && sql[j] >= '0' && sql[j] <= '9')
                ++j;
            const int number = j > i + 1 ? std::stoi(sql.substr(i + 1, j - i - 1)) : highest + 1;
            highest = std::max(highest, number);
            out += '$' + std::to_string(number);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString ServerParameters(const QString& sql) {
    return QString::fromStdString(ServerParameters(sql.toStdString()));
}

// A ctid reads as "(block,offset)", which casts to a point; the key is block * 65536 + offset. For
// example, ctid (3,7) gives 196615. The qualifier goes in as given, so callers pass it already
// quoted.
QString ServerRowKey(const QString& qualifier) {
    const QString ctid =
        qualifier.isEmpty() ? QStringLiteral("ctid") : qualifier + QStringLiteral(".ctid");
    return QStringLiteral("((%1::text::point)[0]::bigint * 65536 + (%1::text::point)[1]::bigint)")
        .arg(ctid);
}

// This is the reverse of ServerRowKey: 196615 / 65536 = 3 and 196615 % 65536 = 7 give the tid
// '(3,7)'. ServerParameters then turns ?N into $N and leaves the quoted parts alone.
QString ServerRowKeyMatch(int parameter) {
    // The parameter is read as bigint: a large table's keys pass the range of integer.
    return ServerParameters(QStringLiteral("ctid = ('(' || (?%1::bigint / 65536) || ',' || "
                                           "(?%1::bigint % 65536) || ')')::tid")
                                .arg(parameter));
}

// The nine-character prefix is followed by the size: zel_text_50 gives TEXT(50), while zel_text_0
// or a non-number gives an empty string.
QString ServerTypeText(const QString& domain) {
    const QString d = domain.toLower();
    if (d.startsWith(QLatin1String("zel_text_"))) {
        bool ok = false;
        const int size = d.mid(9).toInt(&ok);
        return ok && size > 0 ? QStringLiteral("TEXT(%1)").arg(size) : QString();
    }
    static const std::map<QString, QString> types = {
        {QStringLiteral("zel_memo"), QStringLiteral("MEMO")},
        {QStringLiteral("zel_short"), QStringLiteral("SHORT")},
        {QStringLiteral("zel_byte"), QStringLiteral("BYTE")},
        {QStringLiteral("zel_long"), QStringLiteral("LONG")},
        {QStringLiteral("zel_bit"), QStringLiteral("BIT")},
        {QStringLiteral("zel_datetime"), QStringLiteral("DATETIME")},
        {QStringLiteral("zel_double"), QStringLiteral("DOUBLE")},
    };
    const auto it = types.find(d);
    return it == types.end() ? QString() : it->second;
}

// citext makes comparisons ignore case. A violated CHECK names the domain in its message, and the
// engine's error handling reads the size back out of it.
std::string ServerTextDomain(int size) {
    return domainStatement(QStringLiteral("zel_text_%1").arg(size),
                           QStringLiteral("citext CHECK (char_length(VALUE) <= %1)").arg(size));
}

QString ServerColumnDefinition(const QString& table, const QString& column, const QString& jetType,
                               bool primaryKey, std::vector<std::string>& before,
                               std::vector<std::string>& after) {
    // The table name is used as given, so it must already be in server spelling and quoting.
    const ProgramType type = ProgramType::read(jetType);
    const QString pk = primaryKey ? QStringLiteral(" PRIMARY KEY") : QString();
    // Adds the domain's creation to before and returns the domain name with any PRIMARY KEY
    // suffix.
    auto domain = [&](const char* domainName, const char* base) {
        addOnce(before, domainStatement(QLatin1String(domainName), QLatin1String(base)));
        return QLatin1String(domainName) + pk;
    };
    switch (type.kind) {
    case ProgramType::Counter:
        // The program puts a deleted card back under its old number; the trigger moves the
        // sequence past such a number so that the next card does not collide with it.
        addOnce(after,
                QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW "
                               "EXECUTE FUNCTION zel_counter_ahead(%3)")
                    .arg(quoted(QStringLiteral("zel_counter_") + column), table, quoteText(column))
                    .toStdString());
        // A counter is always the primary key, whatever primaryKey says.
        return QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    case ProgramType::Text:
        addOnce(before, ServerTextDomain(type.size));
        return QStringLiteral("zel_text_%1").arg(type.size) + pk;
    case ProgramType::Memo:
        return domain("zel_memo", "citext");
    case ProgramType::Short:
        return domain("zel_short", "smallint");
    case ProgramType::Byte:
        return domain("zel_byte", "smallint");
    case ProgramType::Long:
        return domain("zel_long", "integer");
    case ProgramType::Bit:
        addOnce(before, domainStatement(QStringLiteral("zel_bit"), QStringLiteral("smallint")));
        // Bit columns never hold Null and start at 0.
        return QStringLiteral("zel_bit NOT NULL DEFAULT 0") + pk;
    case ProgramType::DateTime:
        return domain("zel_datetime", "text");
    case ProgramType::Double:
        return domain("zel_double", "double precision");
    }
    // An unknown type kind gives an empty definition.
    return {};
}

QString ServerName(const QString& name, const NameSpelling& spelling) {
    // An empty function, or a name it does not know, leaves the name as written.
    const QString stored = spelling ? spelling(name) : QString();
    return quoted(stored.isEmpty() ? name : stored);
}

void ToServerTokens(Tokens& t, const NameSpelling& spelling, const QString& text) {
    // sig lists the positions of the significant tokens in t; match gives each bracket's partner
    // by significant index.
    const auto sig = significant(t);
    const size_t n = sig.size();
    const auto match = bracketPartners(t, sig);
    const auto at = [&](size_t k) -> JetToken* { return k < n ? &t[sig[k]] : nullptr; };
    // Set by INSERT OR IGNORE; the matching ON CONFLICT clause is appended in the second pass.
    bool ignoreConflicts = false;

    // Tokens spelled otherwise, in place.
    for (size_t k = 0; k < n; ++k) {
        JetToken& tok = t[sig[k]];
        const JetToken* prev = k > 0 ? &t[sig[k - 1]] : nullptr;
        const JetToken* next = at(k + 1);
        if (tok.type == JetToken::String && tok.text.contains(QChar(0)))
            throw DbError(DbError::kSyntax,
                          QStringLiteral("A text holding a NUL character cannot be stored in a "
                                         "server project: '%1'.")
                              .arg(text));
        // The engine text replaces the token's own text in the output; tokens left without one
        // keep their own.
        if (tok.isSymbol("==")) tok.engine = QStringLiteral("=");
        if (tok.type == JetToken::Bracketed) tok.engine = ServerName(tok.name(), spelling);
        // The file engine takes a text as a column's alias; the server only a name.
        if (tok.type == JetToken::String && prev && prev->is("as")) tok.engine = quoted(tok.text);
        if (tok.type != JetToken::Word) continue;
        const QString lower = tok.text.toLower();
        const bool afterDot = prev && prev->isSymbol(".");
        const bool call = next && next->isSymbol("(");
        // COLLATE and its collation name are both blanked, and ++k skips the collation name so it
        // is not treated as a name.
        if (lower == QLatin1String("collate") && next &&
            (next->is("nocase") || next->is("binary") || next->is("rtrim"))) {
            // Text columns compare without case by their type; the binary order is not asked for.
            tok = blankToken();
            t[sig[k + 1]] = blankToken();
            ++k;
        } else if (lower == QLatin1String("like")) {
            // ILIKE matches without regard to case.
            tok.engine = QStringLiteral("ILIKE");
        } else if (lower == QLatin1String("is")) {
            // The file engine's IS compares any two values, Nulls equal; the server's only Null.
            const bool negated = next && next->is("not");
            const JetToken* operand = at(k + (negated ? 2 : 1));
            if (operand && !operand->is("null") && !operand->is("distinct")) {
                tok.engine = negated ? QStringLiteral("IS DISTINCT FROM")
                                     : QStringLiteral("IS NOT DISTINCT FROM");
                if (negated) t[sig[k + 1]] = blankToken();
            }
        } else if (lower == QLatin1String("insert") && next && next->is("or") && at(k + 2)) {
            const JetToken* how = at(k + 2);
            if (how->is("replace"))
                throw DbError(DbError::kSyntax,
                              QStringLiteral("INSERT OR REPLACE is not available in a server "
                                             "project: '%1'.")
                                  .arg(text));
            ignoreConflicts = how->is("ignore");
            t[sig[k + 1]] = blankToken();
            t[sig[k + 2]] = blankToken();
            k += 2;
        } else if (isKeyword(lower)) {
        } else if ((lower == QLatin1String("new") || lower == QLatin1String("old")) && next &&
                   next->isSymbol(".")) {
            // A trigger's rows, which the server knows only by these names unquoted.
            tok.engine = lower;
        } else if (lower == QLatin1String("rowid") && !call) {
            // For "Cards.rowid", the table name and dot are blanked and the rowid token carries
            // the whole qualified key expression.
            if (afterDot && k >= 2 && t[sig[k - 2]].isName()) {
                tok.engine = ServerRowKey(ServerName(t[sig[k - 2]].name(), spelling));
                t[sig[k - 2]] = blankToken();
                t[sig[k - 1]] = blankToken();
            } else {
                tok.engine = ServerRowKey();
            }
        } else if (call && !afterDot &&
                   !(prev && (prev->is("into") || prev->is("table") || prev->is("on") ||
                              prev->is("recursive")))) {
            const QString mapped = serverFunction(lower);
            if (!mapped.isEmpty()) tok.engine = mapped;
            // The file engine's max and min of two or more values are the server's greatest
            // and least.
            if ((lower == QLatin1String("max") || lower == QLatin1String("min")) &&
                arguments(t, sig, match, k + 1).size() > 1)
                tok.engine = lower == QLatin1String("max") ? QStringLiteral("greatest")
                                                           : QStringLiteral("least");
        } else {
            // Every other word is a name: quoted, in its stored spelling.
            tok.engine = ServerName(tok.text, spelling);
        }
    }

    // Tokens added around others; the positions above still hold until the end.
    std::vector<Tokens> pre(t.size()), post(t.size());
    // Wraps significant range [a, b) as "( ... )::text".
    const auto asText = [&](size_t a, size_t b) {
        pre[sig[a]].push_back(symbol("("));
        post[sig[b - 1]].push_back(symbol(")"));
        post[sig[b - 1]].push_back(symbol("::text"));
    };
    for (size_t k = 0; k < n; ++k) {
        const JetToken& tok = t[sig[k]];
        const bool call = k + 1 < n && t[sig[k + 1]].isSymbol("(");
        // The server's functions take text: numbers and dates are made text as the file
        // engine makes them.
        if (call && tok.is("jet_concat")) {
            for (const auto& [a, b] : arguments(t, sig, match, k + 1))
                asText(a, b);
        } else if (call && tok.is("jet_format")) {
            const auto args = arguments(t, sig, match, k + 1);
            // Only the first argument (the value) is made text; the format argument stays as
            // written.
            if (!args.empty()) asText(args[0].first, args[0].second);
        } else if (tok.is("like") && k + 1 < n && t[sig[k + 1]].type == JetToken::String &&
                   !(k + 2 < n && t[sig[k + 2]].is("escape"))) {
            // The file engine's Like has no escape character; the server's default is "\".
            post[sig[k + 1]].insert(
                post[sig[k + 1]].end(),
                {space(), word("ESCAPE"), space(), {JetToken::String, QString()}});
        } else if (tok.is("order") && k + 1 < n && t[sig[k + 1]].is("by")) {
            // The file engine orders Nulls before every value; the server after them.
            int depth = 0;
            // The walk splits items on commas at depth 0. It stops at a ")" that closes an
            // enclosing bracket, at LIMIT, OFFSET or UNION, or at the end. For example, "ORDER BY
            // a, b DESC" becomes "a NULLS FIRST, b DESC NULLS LAST".
            size_t start = k + 2;
            const auto item = [&](size_t end) {
                if (end <= start) return;
                const bool desc = t[sig[end - 1]].is("desc");
                post[sig[end - 1]].push_back(space());
                post[sig[end - 1]].push_back(word(desc ? "NULLS LAST" : "NULLS FIRST"));
            };
            size_t j = k + 2;
            for (; j < n; ++j) {
                const JetToken& x = t[sig[j]];
                if (x.isSymbol("(")) {
                    ++depth;
                } else if (x.isSymbol(")")) {
                    if (depth-- == 0) break;
                } else if (depth == 0 && x.isSymbol(",")) {
                    item(j);
                    start = j + 1;
                } else if (depth == 0 && (x.is("limit") || x.is("offset") || x.is("union"))) {
                    break;
                }
            }
            // The last item has no comma after it, so it is closed here.
            item(j);
        }
    }
    // ON CONFLICT DO NOTHING is appended after the statement's last significant token.
    if (ignoreConflicts && n > 0) {
        post[sig[n - 1]].push_back(space());
        post[sig[n - 1]].push_back(word("ON CONFLICT DO NOTHING"));
    }
    Tokens out;
    out.reserve(t.size() + 8);
    // Blanked tokens stay in the output as empty spaces; the added tokens surround their anchor in
    // order.
    for (size_t i = 0; i < t.size(); ++i) {
        out.insert(out.end(), pre[i].begin(), pre[i].end());
        out.push_back(std::move(t[i]));
        out.insert(out.end(), post[i].begin(), post[i].end());
    }
    t = std::move(out);
}

} // namespace zel
