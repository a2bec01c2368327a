/*
 * Parses a filter text once into a tree of Nodes and tests rows against it through callbacks.
 * Parser reads the lexer's tokens by recursive descent and resolves each field name to an index
 * through FieldLookup while parsing, so an unknown field fails at construction. matches then walks
 * the tree, asking ValueAt for field values, and compare picks a date, text or number comparison
 * from the operand types.
 */
#include "RecordFilter.h"

#include "DbError.h"
#include "JetDate.h"
#include "JetLexer.h"

#include <QRegularExpression>

namespace zel {

// And and Or use left and right, and Not only left. The leaf kinds use field; Compare also uses op
// and constant, and Like keeps its pattern already compiled.
struct RecordFilter::Node {
    enum Kind { And, Or, Not, Compare, IsNull, Like } kind;
    std::unique_ptr<Node> left, right;
    int field = -1;
    QString op;
    QVariant constant;
    QRegularExpression pattern;
};

namespace {

using Node = RecordFilter::Node;

class Parser {
public:
    // Spaces are dropped here, so the grammar below never sees them.
    Parser(const QString& text, const RecordFilter::FieldLookup& lookup) : text_(text), lookup_(lookup) {
        for (auto& t : lexJet(text))
            if (t.type != JetToken::Space)
                tokens_.push_back(t);
    }

    // Any token left after the outermost Or expression, such as a stray ')', is a syntax error.
    std::unique_ptr<Node> parse() {
        auto n = orExpr();
        if (pos_ != tokens_.size())
            fail();
        return n;
    }

private:
    [[noreturn]] void fail() const {
        throw DbError(DbError::kSyntax, QStringLiteral("The filter '%1' cannot be read.").arg(text_));
    }
    const JetToken* peek() const { return pos_ < tokens_.size() ? &tokens_[pos_] : nullptr; }
    const JetToken& take() {
        if (pos_ >= tokens_.size())
            fail();
        return tokens_[pos_++];
    }
    bool accept(const char* word) {
        if (peek() && peek()->is(word)) {
            ++pos_;
            return true;
        }
        return false;
    }

    std::unique_ptr<Node> join(Node::Kind kind, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    // Or binds loosest, then And, then Not on a single term. Both loops group to the left, so "a
    // Or b Or c" is (a Or b) Or c.
    std::unique_ptr<Node> orExpr() {
        auto n = andExpr();
        while (accept("or"))
            n = join(Node::Or, std::move(n), andExpr());
        return n;
    }
    std::unique_ptr<Node> andExpr() {
        auto n = term();
        while (accept("and"))
            n = join(Node::And, std::move(n), term());
        return n;
    }

    // True and Yes give -1.0, and False and No give 0.0, matching the numbers compare gives a Bool
    // field. A negative number arrives as a '-' symbol followed by a Number token.
    QVariant constant() {
        const JetToken& t = take();
        switch (t.type) {
        case JetToken::Number:
            return t.text.toDouble();
        case JetToken::String:
            return t.text;
        case JetToken::DateLit: {
            const QVariant d = parseJetLiteral(t.text);
            if (!d.isValid())
                fail();
            return d;
        }
        case JetToken::Word:
            if (t.is("true") || t.is("yes"))
                return -1.0;
            if (t.is("false") || t.is("no"))
                return 0.0;
            fail();
        default:
            if (t.isSymbol("-")) {
                const JetToken& n = take();
                if (n.type == JetToken::Number)
                    return -n.text.toDouble();
            }
            fail();
        }
    }

    // Not binds to one term only, so "Not a = 1 And b = 2" reads as (Not a = 1) And b = 2.
    std::unique_ptr<Node> term() {
        if (accept("not"))
            return join(Node::Not, term(), nullptr);
        if (peek() && peek()->isSymbol("(")) {
            ++pos_;
            auto n = orExpr();
            if (!peek() || !peek()->isSymbol(")"))
                fail();
            ++pos_;
            return n;
        }
        const JetToken& name = take();
        if (!name.isName())
            fail();
        QString field = name.name();
        // The table name is read and dropped; only the field part is looked up.
        if (peek() && peek()->isSymbol(".")) { // table.field
            ++pos_;
            field = take().name();
        }
        auto n = std::make_unique<Node>();
        n->field = lookup_(field);
        if (n->field < 0)
            throw DbError(DbError::kNoSuchField,
                          QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                         "name or ordinal (%1).")
                              .arg(field));
        if (accept("is")) {
            const bool negate = accept("not");
            if (!accept("null"))
                fail();
            n->kind = Node::IsNull;
            return negate ? join(Node::Not, std::move(n), nullptr) : std::move(n);
        }
        if (accept("like")) {
            n->kind = Node::Like;
            const QString pattern = constant().toString();
            QString rx;
            // Only % and _ are wildcards; every other character, * and ? included, is escaped.
            // "ab%" becomes the anchored ab.*, which must match the whole value, in any case and
            // across line breaks.
            for (QChar c : pattern)
                rx += c == QLatin1Char('%')   ? QStringLiteral(".*")
                      : c == QLatin1Char('_') ? QStringLiteral(".")
                                              : QRegularExpression::escape(QString(c));
            n->pattern = QRegularExpression(QRegularExpression::anchoredPattern(rx),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
            return n;
        }
        const JetToken& op = take();
        static const char* const ops[] = {"=", "<>", "<", ">", "<=", ">=", "!="};
        bool known = false;
        for (const char* o : ops)
            known = known || op.isSymbol(o);
        if (!known)
            fail();
        n->kind = Node::Compare;
        n->op = op.text == QLatin1String("!=") ? QStringLiteral("<>") : op.text;
        n->constant = constant();
        return n;
    }

    QString text_;
    const RecordFilter::FieldLookup& lookup_;
    std::vector<JetToken> tokens_;
    size_t pos_ = 0;
};

bool isDate(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QTime || t == QMetaType::QDateTime;
}

// -1, 0 or 1; 2 when the two cannot be compared.
int compare(const QVariant& value, const QVariant& constant) {
    // Dates compare as their stored texts. A text constant is read with parseUserDate, and one
    // that yields no stored text gives 2. A text value compares without case against the
    // constant's text, so 3 matches "3".
    if (isDate(value) || isDate(constant)) {
        const QString a = isDate(value) ? storedDateText(value) : value.toString();
        const QVariant parsed = isDate(constant) ? constant : parseUserDate(constant.toString());
        const QString b = storedDateText(parsed);
        if (b.isEmpty())
            return 2;
        return a < b ? -1 : a > b ? 1 : 0;
    }
    if (value.typeId() == QMetaType::QString) {
        const int c = value.toString().compare(constant.toString(), Qt::CaseInsensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // A Bool field counts as -1 or 0, like True and False in the filter. A text constant must read
    // whole as a number, else the result is 2.
    const double a = value.typeId() == QMetaType::Bool ? (value.toBool() ? -1 : 0) : value.toDouble();
    bool ok = true;
    const double b = constant.typeId() == QMetaType::QString ? constant.toString().toDouble(&ok) : constant.toDouble();
    if (!ok)
        return 2;
    return a < b ? -1 : a > b ? 1 : 0;
}

// A Null field makes Compare and Like false, as does a pair that cannot be compared, yet Not flips
// that: "Not x = 3" holds where x is Null. And and Or evaluate their right side only when needed.
bool evaluate(const Node& n, const RecordFilter::ValueAt& value) {
    switch (n.kind) {
    case Node::And:
        return evaluate(*n.left, value) && evaluate(*n.right, value);
    case Node::Or:
        return evaluate(*n.left, value) || evaluate(*n.right, value);
    case Node::Not:
        return !evaluate(*n.left, value);
    case Node::IsNull:
        return value(n.field).isNull();
    case Node::Like: {
        const QVariant v = value(n.field);
        return !v.isNull() && n.pattern.match(v.toString()).hasMatch();
    }
    case Node::Compare: {
        const QVariant v = value(n.field);
        if (v.isNull())
            return false;
        const int c = compare(v, n.constant);
        if (c == 2)
            return false;
        if (n.op == QLatin1String("="))
            return c == 0;
        if (n.op == QLatin1String("<>"))
            return c != 0;
        if (n.op == QLatin1String("<"))
            return c < 0;
        if (n.op == QLatin1String(">"))
            return c > 0;
        if (n.op == QLatin1String("<="))
            return c <= 0;
        return c >= 0;
    }
    }
    return false;
}

} // namespace

// The whole text is parsed here, so a bad filter throws DbError before any row is seen.
RecordFilter::RecordFilter(const QString& text, const FieldLookup& lookup) : root_(Parser(text, lookup).parse()) {}

RecordFilter::~RecordFilter() = default;

bool RecordFilter::matches(const ValueAt& value) const { return evaluate(*root_, value); }

} // namespace zel
