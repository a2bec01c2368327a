#include "PgEngine.h"

#include "DbError.h"
#include "JetSql.h"
#include "PgDialect.h"
#include "PgSupport.h"
#include "SqlText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <libpq-fe.h>

namespace zel {

namespace {

// The server's type ids of the values read as numbers (see the server's pg_type).
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

// A column's type as the program knows it, from the name of its type in the catalogue: the
// program's own domains (zel_text_50 and so on), or a plain type of a table made elsewhere.
// The program's type text of a plain type, of a table made outside the program.
QString plainDeclaration(const QString& type, int typmod) {
    const auto plain = [&](const char* name) { return type == QLatin1String(name); };
    if (plain("varchar") || plain("bpchar"))
        return QStringLiteral("TEXT(%1)").arg(typmod > 4 ? typmod - 4 : 255);
    if (plain("text") || plain("citext")) return QStringLiteral("MEMO");
    if (plain("int2")) return QStringLiteral("SHORT");
    if (plain("int4")) return QStringLiteral("LONG");
    if (plain("bool")) return QStringLiteral("BIT");
    if (plain("float4") || plain("float8") || plain("numeric")) return QStringLiteral("DOUBLE");
    return {};
}

// A column's type as the program knows it, from the name of its type in the catalogue: the
// program's own domains (zel_text_50 and so on), or a plain type.
ColumnInfo::Type typeFromCatalog(const QString& type, int typmod, bool identity, int& size) {
    QString declared = ServerTypeText(type);
    if (declared.isEmpty()) declared = plainDeclaration(type, typmod);
    const ColumnInfo::Type t = TypeFromDeclaration(declared, size);
    return identity && t == ColumnInfo::Type::Long ? ColumnInfo::Type::Counter : t;
}

struct ResultOwner {
    PGresult* r;
    ~ResultOwner() { PQclear(r); }
};

} // namespace

bool IsServerProject(const QString& name) {
    return name.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString ShownServerName(const QString& uri) {
    QUrl url(uri);
    if (!url.isValid()) return uri;
    url.setPassword({});
    QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("password"))) {
        query.removeAllQueryItems(QStringLiteral("password"));
        url.setQuery(query);
    }
    return url.toString();
}

// One statement of the server's SQL. The server plans it at each run; its rows are read at
// the first step and kept until the statement is reset.
class PgStatement final : public Statement {
public:
    PgStatement(PgEngine& engine, std::string sql)
        : engine_(engine), sql_(std::move(sql)), writes_(isWrite(sql_)) {}
    ~PgStatement() override { PQclear(result_); }

    void bind(int index, const StoredValue& value) override {
        if (index < 1) return;
        if (size_t(index) > params_.size()) params_.resize(size_t(index));
        params_[size_t(index - 1)] = value;
    }

    bool step() override {
        if (!result_) {
            run();
            row_ = 0;
        } else {
            ++row_;
        }
        return row_ < rows_;
    }

    void reset() noexcept override {
        PQclear(result_);
        result_ = nullptr;
        rows_ = row_ = 0;
        params_.clear();
    }

    EngineValue value(int shown) const override {
        EngineValue v;
        if (!result_ || row_ >= rows_ || size_t(shown) >= shown_.size()) return v;
        const int column = shown_[size_t(shown)];
        if (PQgetisnull(result_, row_, column)) return v;
        const char* text = PQgetvalue(result_, row_, column);
        const int size = PQgetlength(result_, row_, column);
        switch (PQftype(result_, column)) {
        case kInt2:
        case kInt4:
        case kInt8:
            v.kind = EngineValue::Integer;
            v.integer = std::strtoll(text, nullptr, 10);
            return v;
        case kBool:
            v.kind = EngineValue::Integer;
            v.integer = text[0] == 't' ? 1 : 0;
            return v;
        case kFloat4:
        case kFloat8:
            v.kind = EngineValue::Real;
            v.real = std::strtod(text, nullptr);
            return v;
        case kNumeric:
            // A sum or a count of whole numbers is whole, as the file engine gives it.
            if (!std::strpbrk(text, ".eEN")) {
                v.kind = EngineValue::Integer;
                v.integer = std::strtoll(text, nullptr, 10);
            } else {
                v.kind = EngineValue::Real;
                v.real = std::strtod(text, nullptr);
            }
            return v;
        case kBytea: {
            size_t n = 0;
            unsigned char* bytes =
                PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
            blob_ = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(n));
            PQfreemem(bytes);
            v.kind = EngineValue::Blob;
            v.bytes = blob_.constData();
            v.size = int(blob_.size());
            return v;
        }
        default:
            v.kind = EngineValue::Text;
            v.bytes = text;
            v.size = size;
            return v;
        }
    }

    std::vector<ColumnInfo> columns(int first) override {
        if (!result_) run();
        const std::vector<ColumnInfo> all = engine_.describe(result_, 0);
        std::vector<ColumnInfo> out;
        for (size_t k = size_t(std::max(first, 0)); k < shown_.size(); ++k)
            out.push_back(all[size_t(shown_[k])]);
        return out;
    }

private:
    void run() {
        std::vector<QByteArray> texts(params_.size());
        std::vector<const char*> values(params_.size(), nullptr);
        std::vector<int> lengths(params_.size(), 0), formats(params_.size(), 0);
        for (size_t i = 0; i < params_.size(); ++i) {
            const StoredValue& p = params_[i];
            switch (p.kind) {
            case StoredValue::Integer:
                texts[i] = QByteArray::number(qlonglong(p.integer));
                break;
            case StoredValue::Real:
                texts[i] = QByteArray::number(p.real, 'g', 17);
                break;
            case StoredValue::Text:
                // Text parameters go as C strings: a copy ends in the terminator.
                texts[i] = QByteArray(p.text.constData(), p.text.size());
                break;
            case StoredValue::Blob:
                texts[i] = QByteArray(p.text.constData(), p.text.size());
                formats[i] = 1;
                lengths[i] = int(texts[i].size());
                break;
            default:
                continue;
            }
            values[i] = texts[i].constData();
        }
        // A write outside a transaction waits for the project's lock as a transaction's does,
        // so that it never lands between what a transaction read and what it writes.
        const bool own = writes_ && !engine_.isReadOnly() && !engine_.inTransaction();
        if (own) engine_.begin();
        try {
            // A wait for the lock that runs out ends a transaction begun here with it.
            if (writes_ && !engine_.isReadOnly()) engine_.lockForWrite();
            result_ = engine_.run(sql_.c_str(), int(params_.size()), values.data(),
                                  lengths.data(), formats.data());
            if (own) engine_.commit();
        } catch (...) {
            if (own) engine_.abandon();
            throw;
        }
        rows_ = PQresultStatus(result_) == PGRES_TUPLES_OK ? PQntuples(result_) : 0;
        // The written order some tables keep is the engine's, as a file's rowid is: a
        // "SELECT *" does not show it.
        shown_.clear();
        for (int i = 0; i < PQnfields(result_); ++i)
            if (std::strcmp(PQfname(result_, i), "zel_row") != 0) shown_.push_back(i);
    }

    static bool isWrite(const std::string& sql) {
        size_t i = sql.find_first_not_of(" \t\r\n(");
        if (i == std::string::npos) return false;
        const auto is = [&](const char* word) {
            const size_t n = std::strlen(word);
            return sql.size() >= i + n && strncasecmp(sql.c_str() + i, word, n) == 0;
        };
        return is("insert") || is("update") || is("delete");
    }

    PgEngine& engine_;
    const std::string sql_;
    const bool writes_;
    std::vector<StoredValue> params_;
    PGresult* result_ = nullptr;
    int rows_ = 0, row_ = 0;
    std::vector<int> shown_; // the result's columns the program sees
    mutable QByteArray blob_;
};

std::unique_ptr<PgEngine> PgEngine::open(const QString& uri, OpenAccess access) {
    std::unique_ptr<PgEngine> engine(new PgEngine);
    engine->connect(uri, access);
    return engine;
}

void PgEngine::connect(const QString& uri, OpenAccess access) {
    name_ = ShownServerName(uri);
    // The address is read as libpq reads any; a password the user gave this session goes
    // beside it, so that it is never part of a name the program shows or keeps.
    const QByteArray address = uri.toUtf8();
    const QByteArray password = RememberedServerPassword(uri).toUtf8();
    const char* keys[] = {"dbname", password.isEmpty() ? nullptr : "password", nullptr};
    const char* values[] = {address.constData(), password.constData(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        const bool needsPassword = conn_ && PQconnectionNeedsPassword(conn_);
        const QString why = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed()
                                  : QStringLiteral("out of memory");
        PQfinish(conn_);
        conn_ = nullptr;
        // A password asked for and not given, or refused, is the user's to answer.
        throw DbError(
            needsPassword ? DbError::kPermissionDenied : DbError::kUnspecified,
            QStringLiteral("The server project '%1' cannot be opened: %2").arg(name_, why));
    }
    readOnly_ = access == OpenAccess::ReadOnly;
    // Texts are exchanged as UTF-8; a lock held by another user is waited for as long as the
    // file engine waits; notices are the server's business, not the user's.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    exec("SET client_encoding = 'UTF8'");
    exec("SET lock_timeout = '3s'");
    // A table read without an order comes back in the order its rows were written, as the
    // file gives it; a parallel read would interleave its parts.
    exec("SET max_parallel_workers_per_gather = 0");
    if (readOnly_) exec("SET default_transaction_read_only = on");
    // The server's format functions write dates as this user's own do.
    const QLocale locale;
    const std::pair<const char*, QString> formats[] = {
        {"zel.short_date", locale.dateFormat(QLocale::ShortFormat)},
        {"zel.long_date", locale.dateFormat(QLocale::LongFormat)},
        {"zel.long_time", locale.timeFormat(QLocale::LongFormat)},
        {"zel.first_day", QString::number(locale.firstDayOfWeek() % 7 + 1)},
    };
    for (const auto& [setting, value] : formats)
        exec(QByteArray("SET ") + setting + " = " + quoteText(value).toUtf8());
    // Other users' commits are told to every listener; see readNotifications.
    exec("LISTEN zel_changes");
    static std::atomic<quint64> openings{0};
    opening_ = ++openings;
}

std::unique_ptr<PgEngine> PgEngine::create(const QString& uri) {
    std::unique_ptr<PgEngine> engine(new PgEngine);
    engine->connect(uri, OpenAccess::ReadWrite);
    const qint64 tables = engine->number(
        "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v', 'p') AND c.relname NOT "
        "IN ('zel_project', 'zel_views')");
    // The engine's support alone is what an earlier making that failed leaves: it is made
    // again over itself.
    if (tables > 0)
        throw DbError(DbError::kUnspecified,
                      QStringLiteral("The server database '%1' already holds tables: a new project "
                                     "needs an empty database.")
                          .arg(engine->name_));
    engine->begin();
    try {
        engine->exec("CREATE EXTENSION IF NOT EXISTS citext");
        engine->exec("CREATE TABLE IF NOT EXISTS zel_project (application_id bigint NOT NULL, "
                     "format integer NOT NULL)");
        engine->exec("DELETE FROM zel_project");
        engine->exec("INSERT INTO zel_project VALUES (" +
                     QByteArray::number(kProjectApplicationId) + ", 0)");
        for (const QString& statement : ServerSupportStatements())
            engine->exec(statement.toUtf8());
        // The program's views, made again after each change of a table (see the server
        // dialect's ALTER TABLE) from the statements that made them, in their order.
        engine->exec("CREATE TABLE IF NOT EXISTS zel_views (seq serial PRIMARY KEY, name text NOT "
                     "NULL UNIQUE, definition text NOT NULL)");
        engine->exec("DELETE FROM zel_views");
        engine->exec(
            "CREATE OR REPLACE FUNCTION zel_views_keep(v text, def text) RETURNS void LANGUAGE sql "
            "AS $$ INSERT INTO zel_views (name, definition) VALUES (v, def) ON CONFLICT "
            "(name) DO UPDATE SET definition = EXCLUDED.definition $$");
        engine->exec("CREATE OR REPLACE FUNCTION zel_views_drop() RETURNS void LANGUAGE plpgsql AS "
                     "$$ DECLARE "
                     "r record; BEGIN FOR r IN SELECT name FROM zel_views ORDER BY seq DESC LOOP "
                     "EXECUTE format('DROP VIEW IF EXISTS %I', r.name); END LOOP; END $$");
        engine->exec("CREATE OR REPLACE FUNCTION zel_views_make() RETURNS void LANGUAGE plpgsql AS "
                     "$$ DECLARE "
                     "r record; BEGIN FOR r IN SELECT definition FROM zel_views ORDER BY seq LOOP "
                     "EXECUTE r.definition; END LOOP; END $$");
        engine->exec(
            "CREATE OR REPLACE FUNCTION zel_notify() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "PERFORM pg_notify('zel_changes', TG_TABLE_NAME); RETURN NULL; END $$");
        engine->commit();
    } catch (...) {
        engine->abandon();
        throw;
    }
    return engine;
}

PgEngine::~PgEngine() {
    statements_.clear();
    PQfinish(conn_);
}

void PgEngine::raise(PGresult* result, const QString& context) {
    const QString state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    QString msg = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    if (msg.isEmpty()) msg = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    PQclear(result);
    const QString where = context.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(context);
    // The object a message names between quotes: "relation "x" does not exist".
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    const QString named = quoted.match(msg).captured(1);
    static const QRegularExpression textDomain(QStringLiteral("zel_text_([0-9]+)"));
    const QString limit = textDomain.match(msg).captured(1);
    if (state == QLatin1String("42P01"))
        throw DbError(
            DbError::kObjectNotFound,
            QStringLiteral("The database engine cannot find the input table or query '%1'. "
                           "Make sure it exists and that its name is spelled correctly.")
                .arg(named));
    if (state == QLatin1String("42703"))
        throw DbError(
            DbError::kNoValue,
            QStringLiteral("No value given for one or more required parameters (unknown name %1).")
                .arg(named));
    if (state == QLatin1String("22001") ||
        (state == QLatin1String("23514") && msg.contains(QLatin1String("zel_text_")))) {
        throw DbError(
            DbError::kTooLong,
            QStringLiteral("The field is too small to accept the amount of data you attempted "
                           "to add%1. Try inserting or pasting less data.")
                .arg(limit.isEmpty() ? QString()
                                     : QStringLiteral(": it holds at most %1 characters").arg(limit)));
    }
    if (state == QLatin1String("55P03") || state == QLatin1String("40001") ||
        state == QLatin1String("40P01"))
        throw DbError(
            DbError::kRowLocked,
            QStringLiteral("Could not update; the record is currently locked by another user%1.")
                .arg(where));
    if (state.startsWith(QLatin1String("23")))
        throw DbError(
            DbError::kIntegrity,
            QStringLiteral("The change was not made because it breaks a rule of the table: %1%2.")
                .arg(msg, where));
    if (state == QLatin1String("42601") || state == QLatin1String("42P07") ||
        state == QLatin1String("42701") || state == QLatin1String("42710"))
        throw DbError(DbError::kSyntax,
                      QStringLiteral("Syntax error in statement: %1%2.").arg(msg, where));
    if (state == QLatin1String("22003") || state == QLatin1String("22P02") ||
        state == QLatin1String("42804") || state == QLatin1String("42883") ||
        msg.startsWith(QLatin1String("Overflow: ")) ||
        msg.startsWith(QLatin1String("Data type mismatch: ")) ||
        msg.contains(QLatin1String("DatePart")))
        throw DbError(DbError::kTypeMismatch, msg + where);
    throw DbError(DbError::kUnspecified, QStringLiteral("%1%2: '%3'.").arg(msg, where, name_));
}

PGresult* PgEngine::run(const char* sql, int count, const char* const* values, const int* lengths,
                        const int* formats) {
    if (!conn_)
        throw DbError(DbError::kUnspecified,
                      QStringLiteral("The connection to the project is closed."));
    if (lock_ == Lock::Pending) lockForWrite();
    if (watch_) watch_(QByteArray::fromRawData(sql, qsizetype(std::strlen(sql))));
    PGresult* r = PQexecParams(conn_, sql, count, nullptr, values, lengths, formats, 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) raise(r);
    // Rows written, as the file engine counts them: a read, even one that reports its rows,
    // changes nothing.
    const QByteArray command = PQcmdStatus(r);
    if (command.startsWith("INSERT") || command.startsWith("UPDATE") ||
        command.startsWith("DELETE")) {
        changes_ = std::strtoll(PQcmdTuples(r), nullptr, 10);
        ownChanges_ += changes_;
    }
    return r;
}

PGresult* PgEngine::runWith(const char* sql, const QString& value) {
    const QByteArray text = value.toUtf8();
    const char* values[] = {text.constData()};
    return run(sql, 1, values, nullptr, nullptr);
}

void PgEngine::exec(const QByteArray& sql) {
    PQclear(run(sql.constData(), 0, nullptr, nullptr, nullptr));
}

qint64 PgEngine::number(const QByteArray& sql) {
    ResultOwner r{run(sql.constData(), 0, nullptr, nullptr, nullptr)};
    if (PQntuples(r.r) < 1 || PQgetisnull(r.r, 0, 0)) return 0;
    return std::strtoll(PQgetvalue(r.r, 0, 0), nullptr, 10);
}

std::shared_ptr<Statement> PgEngine::prepare(const std::string& sql) {
    if (!conn_)
        throw DbError(DbError::kUnspecified,
                      QStringLiteral("The connection to the project is closed."));
    const QByteArray key(sql.data(), qsizetype(sql.size()));
    auto it = statements_.constFind(key);
    if (it != statements_.constEnd() && it.value().use_count() == 1) return it.value();
    auto ps = std::make_shared<PgStatement>(*this, ServerParameters(sql));
    if (it == statements_.constEnd()) {
        if (statements_.size() > 256) statements_.clear();
        statements_.insert(key, ps);
    }
    return ps;
}

void PgEngine::executeNative(const QString& statement) {
    // Parameters or not, the server runs exactly one statement given this way.
    PQclear(run(statement.toUtf8().constData(), 0, nullptr, nullptr, nullptr));
    schemaChanged();
}

void PgEngine::schemaChanged() {
    tables_.clear();
    knownTables_.clear();
    spellings_.clear();
    ++schemaVersion_;
    if (!conn_ || readOnly_ || PQtransactionStatus(conn_) == PQTRANS_INERROR) return;
    // Every table of the project tells the other users' connections of each commit that
    // writes it, so that their boards need not wait for the timer.
    ResultOwner r{run("SELECT c.relname FROM pg_class c JOIN pg_namespace s ON s.oid = "
                      "c.relnamespace WHERE s.nspname = current_schema() AND c.relkind = 'r' "
                      "AND c.relname <> 'zel_project' AND EXISTS (SELECT 1 FROM pg_proc WHERE "
                      "proname = 'zel_notify') AND NOT EXISTS (SELECT 1 FROM pg_trigger t WHERE "
                      "t.tgrelid = c.oid AND t.tgname = 'zel_notify')",
                      0, nullptr, nullptr, nullptr)};
    for (int i = 0; i < PQntuples(r.r); ++i)
        exec("CREATE TRIGGER zel_notify AFTER INSERT OR UPDATE OR DELETE ON " +
             ServerName(QString::fromUtf8(PQgetvalue(r.r, i, 0)), {}).toUtf8() +
             " FOR EACH STATEMENT EXECUTE FUNCTION zel_notify()");
}

bool PgEngine::inTransaction() const {
    if (!conn_) return false;
    const PGTransactionStatusType s = PQtransactionStatus(conn_);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void PgEngine::begin() {
    if (readOnly_) {
        // One view of the data throughout, taken without holding anybody up.
        exec("BEGIN ISOLATION LEVEL REPEATABLE READ");
        return;
    }
    // One writing transaction at a time, as on a file: the project's lock is held to the end,
    // so what the transaction reads no other transaction changes before it writes. Each
    // statement reads what was committed before it, the last holder's work included. A lock
    // held by another user is waited for as long as any (three seconds).
    // The lock is taken with the transaction's first statement, unless takeReadLock makes it
    // a reading one first.
    exec("BEGIN");
    lock_ = Lock::Pending;
}
void PgEngine::commit() {
    lock_ = Lock::None;
    exec("COMMIT");
}
void PgEngine::rollback() {
    lock_ = Lock::None;
    exec("ROLLBACK");
}
void PgEngine::abandon() noexcept {
    lock_ = Lock::None;
    if (inTransaction()) PQclear(PQexec(conn_, "ROLLBACK"));
}

void PgEngine::lockForWrite() {
    if (lock_ != Lock::Pending && lock_ != Lock::Reading) return;
    lock_ = Lock::Held;
    exec("SELECT pg_advisory_xact_lock(" + QByteArray::number(kProjectApplicationId) + ")");
}

void PgEngine::attach(const QString&, const QString&) {
    throw DbError(
        DbError::kUnspecified,
        QStringLiteral("A server project cannot reach a project file in the same transaction."));
}

void PgEngine::detach(const QString&) noexcept {}

void PgEngine::setBusyTimeout(int milliseconds) {
    exec("SET lock_timeout = " + QByteArray::number(std::max(0, milliseconds)));
}

void PgEngine::watchStatements(std::function<void(const QByteArray&)> watch) {
    watch_ = std::move(watch);
}

void PgEngine::takeReadLock() {
    // A transaction that reads (a board's refresh) holds no writer up: it reads one view of
    // the data, and takes the lock only if it writes after all, when a row changed since its
    // view fails as locked, as a file's stale reader does.
    if (lock_ != Lock::Pending) return;
    lock_ = Lock::Reading;
    exec("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
}

QString PgEngine::integrityCheck() {
    return QStringLiteral("ok");
}
QString PgEngine::quickCheck() {
    return QStringLiteral("ok");
}
SpaceUse PgEngine::space() {
    return {};
}

int PgEngine::socket() const {
    return conn_ ? PQsocket(conn_) : -1;
}

void PgEngine::readNotifications() {
    if (!conn_ || !PQconsumeInput(conn_)) return;
    const int self = PQbackendPID(conn_);
    while (PGnotify* n = PQnotifies(conn_)) {
        if (n->be_pid != self) ++notified_;
        PQfreemem(n);
    }
}

qint64 PgEngine::dataVersion() {
    // The server sends a commit's notice to an idle session on its own, but it may still be on
    // its way: an empty statement's round trip brings in whatever was sent before it, so a
    // commit that ended before this call is counted. Within a transaction none are sent.
    if (conn_ && PQtransactionStatus(conn_) == PQTRANS_IDLE) PQclear(PQexec(conn_, ""));
    readNotifications();
    return notified_;
}

int PgEngine::formatVersion() {
    if (!isTable(QStringLiteral("zel_project"))) return 0;
    return int(number("SELECT format FROM zel_project"));
}

void PgEngine::setFormatVersion(int version) {
    exec("UPDATE zel_project SET format = " + QByteArray::number(version));
}

qint64 PgEngine::applicationId() {
    if (!isTable(QStringLiteral("zel_project"))) return 0;
    return number("SELECT application_id FROM zel_project");
}

ChangeMark PgEngine::changeMark() {
    ChangeMark mark;
    mark.opening = opening_;
    mark.dataVersion = dataVersion();
    mark.ownChanges = ownChanges_;
    mark.schemaVersion = schemaVersion_;
    return mark;
}

bool PgEngine::backupTo(const QString&, const std::function<bool(int, int)>&) {
    throw DbError(DbError::kUnspecified,
                  QStringLiteral("Backups of a server project are the server's business."));
}

void PgEngine::compactTo(const QString&, const std::function<bool()>&) {
    throw DbError(DbError::kUnspecified,
                  QStringLiteral("Compaction of a server project is the server's business."));
}

QString PgEngine::findTable(const QString& name) {
    ResultOwner r{runWith("SELECT c.oid FROM pg_class c JOIN pg_namespace s ON s.oid = "
                          "c.relnamespace WHERE s.nspname = current_schema() AND c.relkind IN "
                          "('r', 'p') AND lower(c.relname) = lower($1) ORDER BY c.relname = $1 "
                          "DESC LIMIT 1",
                          name)};
    return PQntuples(r.r) ? QString::fromLatin1(PQgetvalue(r.r, 0, 0)) : QString();
}

bool PgEngine::isTable(const QString& name) {
    // Asked at every recordset's open, and each asking is a round trip. A table stays one for
    // this connection: one another user dropped fails its next statement whatever this says.
    const QString key = name.toLower();
    if (knownTables_.contains(key)) return true;
    if (findTable(name).isEmpty()) return false;
    knownTables_.insert(key);
    return true;
}

std::vector<SchemaObject> PgEngine::schemaObjects() {
    // The engine's own support (its tables, and the triggers that call its functions) is left
    // out, as the file engine's internal tables are; so is an index whose making failed, which
    // the server does not use.
    ResultOwner r{run(
        "SELECT CASE c.relkind WHEN 'v' THEN 1 WHEN 'i' THEN 2 ELSE 0 END, c.relname, "
        "coalesce(t.relname, c.relname), '' FROM pg_class c JOIN pg_namespace s ON s.oid = "
        "c.relnamespace LEFT JOIN pg_index x ON x.indexrelid = c.oid LEFT JOIN pg_class t ON "
        "t.oid = x.indrelid WHERE s.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', "
        "'i') AND coalesce(t.relname, c.relname) NOT IN ('zel_project', 'zel_views') AND "
        "coalesce(x.indisvalid, true) "
        "UNION ALL SELECT 3, g.tgname, c.relname, p.prosrc FROM pg_trigger g JOIN pg_class c ON "
        "c.oid = g.tgrelid JOIN pg_namespace s ON s.oid = c.relnamespace JOIN pg_proc p ON p.oid "
        "= g.tgfoid WHERE s.nspname = current_schema() AND NOT g.tgisinternal AND p.proname NOT "
        "LIKE 'zel\\_%'",
        0, nullptr, nullptr, nullptr)};
    static const SchemaKind kinds[] = {SchemaKind::Table, SchemaKind::View, SchemaKind::Index,
                                       SchemaKind::Trigger};
    std::vector<SchemaObject> out;
    for (int i = 0; i < PQntuples(r.r); ++i)
        out.push_back(
            {kinds[std::atoi(PQgetvalue(r.r, i, 0))], QString::fromUtf8(PQgetvalue(r.r, i, 1)),
             QString::fromUtf8(PQgetvalue(r.r, i, 2)), QString::fromUtf8(PQgetvalue(r.r, i, 3))});
    return out;
}

QString PgEngine::triggerText(const TriggerDefinition& d) {
    // The body of the trigger's function; its first line says when it runs, so that a
    // trigger made otherwise never reads as the same.
    static const char* const events[] = {"INSERT", "UPDATE", "DELETE"};
    const auto name = [this](const QString& n) {
        return ServerName(n, [this](const QString& x) { return spelling(x); });
    };
    QString event = QLatin1String(events[int(d.event)]);
    if (d.event == TriggerEvent::Update && !d.updateOf.isEmpty()) {
        QStringList columns;
        for (const QString& c : d.updateOf)
            columns << name(c);
        event += QStringLiteral(" OF ") + columns.join(QStringLiteral(", "));
    }
    QString text = QStringLiteral("-- AFTER %1 ON %2").arg(event, name(d.table));
    if (!d.when.isEmpty()) text += QStringLiteral(" WHEN (%1)").arg(d.when);
    text += QStringLiteral("\nBEGIN ");
    for (const QString& statement : d.body)
        text += statement + QStringLiteral("; ");
    return text + QStringLiteral("RETURN NULL; END");
}

void PgEngine::createTrigger(const TriggerDefinition& d) {
    const QString text = triggerText(d);
    if (text.contains(QLatin1String("$zel$")))
        throw DbError(DbError::kSyntax, QStringLiteral("A trigger's text cannot hold '$zel$'."));
    const QString fn = ServerName(d.name, {});
    QString trigger = text.section(QLatin1Char('\n'), 0, 0).mid(3); // AFTER ... [WHEN (...)]
    const int when = trigger.indexOf(QLatin1String(" WHEN ("));
    const QString condition = when < 0 ? QString() : trigger.mid(when);
    if (when >= 0) trigger.truncate(when);
    exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $zel$%2$zel$")
             .arg(fn, text)
             .toUtf8());
    exec(QStringLiteral("CREATE TRIGGER %1 %2 FOR EACH ROW%3 EXECUTE FUNCTION %1()")
             .arg(fn, trigger, condition)
             .toUtf8());
    schemaChanged();
}

void PgEngine::createWordIndex(const QString& name, const QString& table,
                               const QString& expression) {
    const QString index = ServerName(name, {});
    const QString make =
        QStringLiteral("CREATE INDEX %1 IF NOT EXISTS %2 ON %3 USING gin ((%4) gin_trgm_ops)")
            .arg(inTransaction() ? QString() : QStringLiteral("CONCURRENTLY"), index,
                 ServerName(table, [this](const QString& n) { return spelling(n); }), expression);
    if (inTransaction()) {
        // A server without the trigram extension, or a user without the right to add it,
        // must not end the transaction that makes the rest of the project.
        exec("SAVEPOINT zel_word_index");
        try {
            exec("CREATE EXTENSION IF NOT EXISTS pg_trgm");
            exec(make.toUtf8());
            exec("RELEASE SAVEPOINT zel_word_index");
        } catch (const DbError&) {
            PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT zel_word_index"));
            throw;
        }
    } else {
        // A concurrent build that failed leaves its index behind, marked unusable; it is made
        // again.
        ResultOwner r{runWith("SELECT count(*) FROM pg_index x JOIN pg_class c ON c.oid = "
                              "x.indexrelid JOIN pg_namespace s ON s.oid = c.relnamespace WHERE "
                              "s.nspname = current_schema() AND c.relname = $1 AND NOT "
                              "x.indisvalid",
                              name)};
        if (std::atoi(PQgetvalue(r.r, 0, 0)) > 0)
            exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(index).toUtf8());
        exec("CREATE EXTENSION IF NOT EXISTS pg_trgm");
        exec(make.toUtf8());
    }
    schemaChanged();
}

void PgEngine::dropTrigger(const QString& name) {
    ResultOwner r{runWith("SELECT c.relname FROM pg_trigger g JOIN pg_class c ON c.oid = "
                          "g.tgrelid JOIN pg_namespace s ON s.oid = c.relnamespace WHERE "
                          "s.nspname = current_schema() AND g.tgname = $1",
                          name)};
    const QString fn = ServerName(name, {});
    for (int i = 0; i < PQntuples(r.r); ++i)
        exec(QStringLiteral("DROP TRIGGER %1 ON %2")
                 .arg(fn, ServerName(QString::fromUtf8(PQgetvalue(r.r, i, 0)), {}))
                 .toUtf8());
    exec(QStringLiteral("DROP FUNCTION IF EXISTS %1()").arg(fn).toUtf8());
    schemaChanged();
}

const PgEngine::CatalogTable* PgEngine::catalogTable(unsigned oid) {
    auto it = tables_.constFind(oid);
    if (it != tables_.constEnd()) return &it.value();
    const QByteArray id = QByteArray::number(oid);
    const char* values[] = {id.constData()};
    ResultOwner r{
        run("SELECT c.relname, a.attnum, a.attname, t.typname, a.atttypmod, "
            "a.attidentity <> '' FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
            "JOIN pg_type t ON t.oid = a.atttypid WHERE a.attrelid = $1::oid "
            "AND a.attnum > 0 AND NOT a.attisdropped",
            1, values, nullptr, nullptr)};
    CatalogTable table;
    for (int i = 0; i < PQntuples(r.r); ++i) {
        table.name = QString::fromUtf8(PQgetvalue(r.r, i, 0));
        CatalogColumn c;
        c.name = QString::fromUtf8(PQgetvalue(r.r, i, 2));
        c.type = typeFromCatalog(QString::fromUtf8(PQgetvalue(r.r, i, 3)),
                                 std::atoi(PQgetvalue(r.r, i, 4)), PQgetvalue(r.r, i, 5)[0] == 't',
                                 c.size);
        table.columns.insert(std::atoi(PQgetvalue(r.r, i, 1)), c);
    }
    return &*tables_.insert(oid, table);
}

std::vector<ColumnInfo> PgEngine::describe(const PGresult* result, int first) {
    std::vector<ColumnInfo> cols;
    const int n = PQnfields(result);
    for (int i = first; i < n; ++i) {
        ColumnInfo c;
        c.name = QString::fromUtf8(PQfname(result, i));
        const Oid table = PQftable(result, i);
        const int number = PQftablecol(result, i);
        if (table != InvalidOid && number > 0) {
            const CatalogTable* t = catalogTable(table);
            // A column another user added since the table was read is read again.
            if (!t->columns.contains(number)) {
                tables_.remove(table);
                t = catalogTable(table);
            }
            const auto col = t->columns.constFind(number);
            if (col != t->columns.constEnd()) {
                c.table = t->name;
                c.origin = col->name;
                c.type = col->type;
                c.definedSize = col->size;
            }
        }
        cols.push_back(std::move(c));
    }
    return cols;
}

std::vector<TableColumn> PgEngine::tableColumns(const QString& name) {
    const QString oid = findTable(name);
    std::vector<TableColumn> out;
    if (oid.isEmpty()) return out;
    const CatalogTable* t = catalogTable(oid.toUInt());
    QList<int> numbers = t->columns.keys();
    std::sort(numbers.begin(), numbers.end());
    for (int k : numbers) {
        const CatalogColumn& c = t->columns[k];
        // The written order the engine keeps for some tables is its own, as a file's rowid is.
        if (c.name == QLatin1String("zel_row")) continue;
        out.push_back({c.name, c.type, c.size});
    }
    return out;
}

void PgEngine::selectInto(const Translation&) {
    throw DbError(DbError::kUnspecified,
                  QStringLiteral("A server project copies tables with the copy-project command."));
}

void PgEngine::alterColumn(const Translation& t) {
    const std::vector<TableColumn> columns = tableColumns(t.table);
    const TableColumn* column = nullptr;
    for (const TableColumn& c : columns)
        if (c.name.compare(t.column, Qt::CaseInsensitive) == 0) column = &c;
    if (columns.empty())
        throw DbError(
            DbError::kObjectNotFound,
            QStringLiteral("The database engine cannot find the input table or query '%1'.")
                .arg(t.table));
    if (!column)
        throw DbError(
            DbError::kNoValue,
            QStringLiteral("No value given for one or more required parameters (unknown name %1).")
                .arg(t.column));
    if (column->type != ColumnInfo::Type::Text)
        throw DbError(DbError::kSyntax,
                      QStringLiteral("Only the size of a text field can be changed."));
    if (column->size == t.newSize) return;
    const QByteArray table =
        ServerName(catalogTable(findTable(t.table).toUInt())->name, {}).toUtf8();
    const QByteArray name = ServerName(column->name, {}).toUtf8();
    if (t.newSize < column->size &&
        number("SELECT count(*) FROM " + table + " WHERE char_length(" + name + ") > " +
               QByteArray::number(t.newSize)) > 0)
        throw DbError(DbError::kTooLong, QStringLiteral("The field %1 holds texts longer than %2 characters.")
                                             .arg(t.column)
                                             .arg(t.newSize));
    // The views go and come back with the column: all of it or none.
    const bool outer = !inTransaction();
    if (outer) begin();
    try {
        for (const std::string& before : t.before)
            exec(QByteArray::fromStdString(before));
        exec(QByteArray::fromStdString(t.sql));
        for (const std::string& after : t.after)
            exec(QByteArray::fromStdString(after));
        if (outer) commit();
    } catch (...) {
        if (outer) abandon();
        throw;
    }
    schemaChanged();
}

QString PgEngine::spelling(const QString& name) {
    if (spellings_.isEmpty()) {
        ResultOwner r{run("SELECT c.relname FROM pg_class c JOIN pg_namespace s ON s.oid = "
                          "c.relnamespace WHERE s.nspname = current_schema() AND c.relkind IN "
                          "('r', 'v', 'p') UNION SELECT a.attname FROM pg_attribute a JOIN "
                          "pg_class c ON c.oid = a.attrelid JOIN pg_namespace s ON s.oid = "
                          "c.relnamespace WHERE s.nspname = current_schema() AND c.relkind IN "
                          "('r', 'v', 'p') AND a.attnum > 0 AND NOT a.attisdropped",
                          0, nullptr, nullptr, nullptr)};
        for (int i = 0; i < PQntuples(r.r); ++i) {
            const QString stored = QString::fromUtf8(PQgetvalue(r.r, i, 0));
            spellings_.insert(stored.toLower(), stored);
        }
        // Known to be read, even for a database without tables yet.
        spellings_.insert(QString(), QString());
    }
    return spellings_.value(name.toLower());
}

QString PgEngine::rowKey() const { return ServerRowKey(); }

QString PgEngine::rowKeyMatch(int param) const { return ServerRowKeyMatch(param); }

QString PgEngine::sameValue(const QString& column, int param) const {
    return QStringLiteral("%1 IS NOT DISTINCT FROM ?%2").arg(column).arg(param);
}

} // namespace zel
