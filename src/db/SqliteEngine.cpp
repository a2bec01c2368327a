/*
 * Runs the project's statements on an SQLite file and maps the engine's failures to DbError.
 * SqliteEngine opens or creates the file and keeps one connection. It caches prepared statements
 * by their exact text, and it caches which integer columns are autoincrement counters; attaching,
 * detaching and the schema-changing calls clear both caches through schemaChanged. SqliteStatement
 * wraps one prepared statement, binds parameters without copying them, and hands back values that
 * point into the engine's buffers until the next step or reset. Around these sit transactions,
 * backups, compaction, integrity checks, copies between files and an in-place change of a text
 * column's size.
 */
#include "SqliteEngine.h"

#include "Connection.h"
#include "DbError.h"
#include "FaultInjection.h"
#include "FileSteps.h"
#include "JetFunctions.h"
#include "JetSql.h"
#include "RealPath.h"
#include "SqlText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <sqlite3.h>

namespace zel {

namespace {

// Resets a cached statement and clears its bindings when a use ends, a throw included, so its next
// user starts from the top and no pointer to a freed buffer stays bound.
struct Stepper {
    sqlite3_stmt* stmt;
    ~Stepper() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// The text after the prefix, trimmed: for "no such table: Items" it gives Items.
QString afterPrefix(const QString& msg, const char* prefix) {
    return msg.mid(int(qstrlen(prefix))).trimmed();
}

QString quoteName(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

// A statement of the engine, prepared once and reset after every use.
class SqliteStatement final : public Statement {
public:
    // Owns stmt: the destructor finalizes it.
    SqliteStatement(SqliteEngine& engine, sqlite3_stmt* stmt) : engine_(engine), stmt(stmt) {}
    ~SqliteStatement() override { sqlite3_finalize(stmt); }

    // Text and blobs are bound SQLITE_STATIC, so the caller's bytes must stay alive and unchanged
    // until the statement is reset; a kind not listed binds NULL.
    void bind(int index, const StoredValue& value) override {
        switch (value.kind) {
        case StoredValue::Integer:
            sqlite3_bind_int64(stmt, index, value.integer);
            break;
        case StoredValue::Real:
            sqlite3_bind_double(stmt, index, value.real);
            break;
        case StoredValue::Text:
            sqlite3_bind_text(stmt, index, value.text.constData(), int(value.text.size()),
                              SQLITE_STATIC);
            break;
        case StoredValue::Blob:
            sqlite3_bind_blob(stmt, index, value.text.constData(), int(value.text.size()),
                              SQLITE_STATIC);
            break;
        default:
            sqlite3_bind_null(stmt, index);
        }
    }

    // An error resets the statement before raise throws, so a cached statement can be used again.
    bool step() override {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        sqlite3_reset(stmt);
        engine_.raise(rc);
    }

    void reset() noexcept override {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    EngineValue value(int column) const override {
        // One look-up of the column, then plain reads of its value.
        sqlite3_value* value = sqlite3_column_value(stmt, column);
        EngineValue v;
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            v.kind = EngineValue::Integer;
            v.integer = sqlite3_value_int64(value);
            break;
        case SQLITE_FLOAT:
            v.kind = EngineValue::Real;
            v.real = sqlite3_value_double(value);
            break;
        case SQLITE_TEXT:
            v.kind = EngineValue::Text;
            // These pointers stay valid only until the next step, reset or finalize; callers copy
            // what they keep.
            v.bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
            v.size = sqlite3_value_bytes(value);
            break;
        case SQLITE_BLOB:
            v.kind = EngineValue::Blob;
            v.bytes = static_cast<const char*>(sqlite3_value_blob(value));
            v.size = sqlite3_value_bytes(value);
            break;
        default:
            break;
        }
        return v;
    }

    // Column facts from index first on, so a leading key column can be skipped.
    std::vector<ColumnInfo> columns(int first) override {
        return engine_.describeColumns(stmt, first);
    }

private:
    SqliteEngine& engine_;

public:
    // Public so the engine's own helpers can bind and step it directly.
    sqlite3_stmt* const stmt;
};

// Always throws. The message comes from the connection when one exists, else from the result code
// alone; message texts are checked first, because several kinds of failure share one code.
void SqliteEngine::raise(int rc, const QString& context) const {
    const QString msg =
        db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    // Extended codes are on for the connection, so the low byte gives the primary code:
    // SQLITE_BUSY_SNAPSHOT counts as SQLITE_BUSY.
    const int primary = rc & 0xff;
    const QString where = context.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(context);
    if (msg.startsWith(QLatin1String("no such table:")))
        throw DbError(
            DbError::kObjectNotFound,
            QStringLiteral("The database engine cannot find the input table or query '%1'. "
                           "Make sure it exists and that its name is spelled correctly.")
                .arg(afterPrefix(msg, "no such table:")));
    if (msg.startsWith(QLatin1String("no such column:")))
        throw DbError(
            DbError::kNoValue,
            QStringLiteral("No value given for one or more required parameters (unknown name %1).")
                .arg(afterPrefix(msg, "no such column:")));
    // For CHECK constraint failed: length("Zel3")<=50, the text after length( up to ')' without
    // quotes gives Zel3, and the text after <= gives 50.
    if (msg.contains(QLatin1String("CHECK constraint failed: length("))) {
        // length("Zel3")<=50
        QString check = msg.mid(msg.indexOf(QLatin1String("length(")) + 7);
        const QString column = check.left(check.indexOf(QLatin1Char(')'))).remove(QLatin1Char('"'));
        const QString limit = check.mid(check.indexOf(QLatin1String("<=")) + 2);
        throw DbError(
            DbError::kTooLong,
            QStringLiteral("The field is too small to accept the amount of data you attempted "
                           "to add: %1 holds at most %2 characters. Try inserting or pasting "
                           "less data.")
                .arg(column, limit));
    }
    // A lock met while opening gets its own message, naming the file rather than a record.
    if ((primary == SQLITE_BUSY || primary == SQLITE_LOCKED) && context == u"open")
        throw DbError(DbError::kRowLocked,
                      QStringLiteral("The project '%1' cannot be read: another program has been "
                                     "writing to it for longer than the engine waits. Try again "
                                     "when it is done.")
                          .arg(path_));
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw DbError(
            DbError::kRowLocked,
            QStringLiteral("Could not update; the record is currently locked by another user%1.")
                .arg(where));
    case SQLITE_CONSTRAINT:
        throw DbError(
            DbError::kIntegrity,
            QStringLiteral("The change was not made because it breaks a rule of the table: %1%2.")
                .arg(msg, where));
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw DbError(
            DbError::kObjectNotFound,
            QStringLiteral("The file '%1' is not a project database or is damaged.").arg(path_));
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        throw DbError(DbError::kUnspecified, QStringLiteral("%1%2: '%3'.").arg(msg, where, path_));
    default:
        break;
    }
    // Failures of parsing and of duplicate objects are reported as syntax errors.
    if (msg.contains(QLatin1String("syntax error")) ||
        msg.contains(QLatin1String("incomplete input")) ||
        msg.contains(QLatin1String("unrecognized token")) ||
        msg.contains(QLatin1String("already exists")) ||
        msg.contains(QLatin1String("duplicate column")))
        throw DbError(DbError::kSyntax,
                      QStringLiteral("Syntax error in statement: %1%2.").arg(msg, where));
    // Messages with these texts are reported as type mismatches.
    if (msg.contains(QLatin1String("DatePart")) || msg.startsWith(QLatin1String("Overflow: ")) ||
        msg.startsWith(QLatin1String("Data type mismatch: ")))
        throw DbError(DbError::kTypeMismatch, msg + where);
    throw DbError(DbError::kUnspecified, msg + where);
}

std::unique_ptr<SqliteEngine> SqliteEngine::open(const QString& path, OpenAccess access) {
    std::unique_ptr<SqliteEngine> engine(new SqliteEngine);
    engine->openFile(path, access);
    return engine;
}

// Checks the path, takes the lock when writing, opens read-write or else read-only, and proves the
// file is a database by reading its schema. Then it registers functions and settings. Each failure
// closes the handle before throwing, and the lock is kept only when every step succeeds.
void SqliteEngine::openFile(const QString& path, OpenAccess access) {
    faults::install();
    const QFileInfo info(path);
    if (info.isDir())
        throw DbError(DbError::kUnspecified,
                      QStringLiteral("'%1' is a folder, not a project file.").arg(path));
    if (!info.exists() || !info.isFile())
        throw DbError(DbError::kUnspecified, QStringLiteral("Could not find file '%1'.").arg(path));
    path_ = info.absoluteFilePath();
    // The engine would take a zero-length file as a new, empty database.
    if (info.size() == 0)
        throw DbError(
            DbError::kObjectNotFound,
            QStringLiteral("The file '%1' is not a project database: it is empty.").arg(path_));
    const QByteArray native = QFile::encodeName(path_);
    const bool readOnly = access == OpenAccess::ReadOnly;
    // The lock comes before the file is opened: a program holding the project alone to
    // replace it makes this wait, so nothing is written to the file it is replacing.
    std::unique_ptr<LockFile> lock;
    if (!readOnly) {
        lock = std::make_unique<LockFile>(Connection::lockFilePath(path_));
        // A wait that ran out means another program still holds the project.
        if (lock->timedOut())
            throw DbError(DbError::kRowLocked,
                          QStringLiteral("The project '%1' is being compacted or copied by another "
                                         "program; try again when it is done.")
                              .arg(path_));
    }
    int rc = sqlite3_open_v2(
        native.constData(), &db_,
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
    // When read-write opening fails, read-only is tried; isReadOnly then reports the result.
    if (rc != SQLITE_OK && !readOnly) {
        // A failed open may still give a handle, which must be closed.
        sqlite3_close(db_);
        db_ = nullptr;
        rc = sqlite3_open_v2(native.constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    }
    if (rc != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbError(
            DbError::kUnspecified,
            QStringLiteral("The file '%1' cannot be opened: %2.").arg(path_, sqlite3_errstr(rc)));
    }
    // Extended result codes let raise tell failures apart; lock waits last up to 3 seconds before
    // failing busy.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 3000);
    // Reading the schema is the first touch of the file's contents: anything that is not
    // a database fails here, before the file could be written.
    rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        try {
            // The context open selects the message about a long writer.
            raise(rc, QStringLiteral("open"));
        } catch (...) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw;
        }
    }
    registerJetFunctions(db_);
    applyWatch();
    if (!readOnly) {
        // A shared folder cannot be trusted with write-ahead logging.
        sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    // The lock passes to the engine only now; any earlier throw releases it with the local
    // pointer.
    lock_ = std::move(lock);
    // Numbers each opening in the process, so a change mark from one opening differs from any
    // other's even when the file's counters match.
    static std::atomic<quint64> openings{0};
    opening_ = ++openings;
}

// Makes a new file that must not exist yet, stamps it with the project's application id and opens
// it read-write.
std::unique_ptr<SqliteEngine> SqliteEngine::create(const QString& name) {
    faults::install();
    // The engine reads a name such as "file:x.mdb" as an address of another file; an absolute
    // path is always just the file it names.
    const QString path = QFileInfo(name).absoluteFilePath();
    // NewOnly refuses a file that exists, even one that appears after any earlier check.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DbError(
            DbError::kUnspecified,
            QStringLiteral("The file '%1' cannot be created: %2.").arg(path, file.errorString()));
    file.close();
    // An empty file is not yet a database: setting the application id writes the header.
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(
            db,
            QByteArray("PRAGMA application_id = " + QByteArray::number(kProjectApplicationId))
                .constData(),
            nullptr, nullptr, nullptr);
    // The message is taken before the handle closes, since the text belongs to the handle.
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        // A failed creation leaves no file behind.
        QFile::remove(path);
        throw DbError(DbError::kUnspecified,
                      QStringLiteral("The file '%1' cannot be created: %2.").arg(path, message));
    }
    return open(path, OpenAccess::ReadWrite);
}

// sqlite3_db_readonly gives 1 only for a read-only main file; a closed engine reports false.
bool SqliteEngine::isReadOnly() const {
    return db_ && sqlite3_db_readonly(db_, "main") == 1;
}

SqliteEngine::~SqliteEngine() {
    // Cached statements are finalized first; close_v2 then closes at once, or later once
    // statements still held elsewhere are finalized.
    statements_.clear();
    if (db_) sqlite3_close_v2(db_);
}

std::shared_ptr<Statement> SqliteEngine::prepare(const std::string& sql) {
    return prepareOwn(sql);
}

// Hands out a cached statement only when the cache holds its only reference, so one statement is
// never stepped by two users at once. Otherwise a fresh one is prepared, and when the text is
// already cached the fresh one is not stored.
std::shared_ptr<SqliteStatement> SqliteEngine::prepareOwn(const std::string& sql) {
    if (!db_)
        throw DbError(DbError::kUnspecified,
                      QStringLiteral("The connection to the project is closed."));
    // A lookup key that borrows the text without copying it.
    const QByteArray key = QByteArray::fromRawData(sql.data(), qsizetype(sql.size()));
    auto it = statements_.constFind(key);
    if (it != statements_.constEnd() && it.value().use_count() == 1) return it.value();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // Marked persistent, as cached statements are kept for many uses.
    const int rc = sqlite3_prepare_v3(db_, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt, &tail);
    if (rc != SQLITE_OK) raise(rc);
    auto ps = std::make_shared<SqliteStatement>(*this, stmt);
    // The engine prepares nothing for blank text and only the first of several statements.
    const char* end = sql.data() + sql.size();
    // Skips whitespace after the first statement: after SELECT 1; only blanks remain and it
    // passes, while SELECT 1; SELECT 2 fails.
    while (tail && tail < end && (*tail == ' ' || (*tail >= '\t' && *tail <= '\r')))
        ++tail;
    // A null statement means the text held only blanks or comments; ps owns stmt, so a throw here
    // finalizes it.
    if (!ps->stmt || (tail && tail < end)) {
        const QString text = QString::fromUtf8(sql.data(), qsizetype(sql.size()));
        throw DbError(
            DbError::kSyntax,
            QStringLiteral("Syntax error in statement: not exactly one statement in '%1'.")
                .arg(text));
    }
    if (it == statements_.constEnd()) {
        // More than 256 cached statements empties the whole cache rather than choosing which to
        // drop.
        if (statements_.size() > 256) statements_.clear();
        // The stored key is a deep copy, unlike the lookup key.
        statements_.insert(QByteArray(sql.data(), qsizetype(sql.size())), ps);
    }
    return ps;
}

void SqliteEngine::schemaChanged() {
    // Cached statements and counter flags may describe a schema that no longer exists.
    statements_.clear();
    counters_.clear();
}

// Builds column facts from the prepared statement. Each column gets its name, its source table and
// column when the value comes straight from one, and the type and defined size parsed from its
// declaration.
std::vector<ColumnInfo> SqliteEngine::describeColumns(sqlite3_stmt* stmt, int first) {
    const int n = sqlite3_column_count(stmt);
    std::vector<ColumnInfo> cols;
    cols.reserve(size_t(std::max(0, n - first)));
    for (int i = first; i < n; ++i) {
        ColumnInfo c;
        c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* origin = sqlite3_column_origin_name(stmt, i);
        if (table) c.table = QString::fromUtf8(table);
        if (origin) c.origin = QString::fromUtf8(origin);
        const char* decl = sqlite3_column_decltype(stmt, i);
        // An expression has no declared type and gets Other.
        c.type = decl ? TypeFromDeclaration(QString::fromUtf8(decl), c.definedSize)
                      : ColumnInfo::Type::Other;
        // A Long column read straight from a table is a Counter when declared AUTOINCREMENT; the
        // answer is cached per lower-case table.column until schemaChanged.
        if (c.type == ColumnInfo::Type::Long && table && origin) {
            const QString key = (c.table + QLatin1Char('.') + c.origin).toLower();
            auto it = counters_.constFind(key);
            if (it == counters_.constEnd()) {
                int autoinc = 0, pk = 0;
                sqlite3_table_column_metadata(db_, sqlite3_column_database_name(stmt, i), table,
                                              origin, nullptr, nullptr, nullptr, &pk, &autoinc);
                it = counters_.insert(key, autoinc != 0);
            }
            if (it.value()) c.type = ColumnInfo::Type::Counter;
        }
        cols.push_back(std::move(c));
    }
    return cols;
}

void SqliteEngine::attach(const QString& path, const QString& alias) {
    if (!db_)
        throw DbError(DbError::kUnspecified,
                      QStringLiteral("The connection to the project is closed."));
    // The alias is spliced into the statement text, since names cannot be bound; the pattern
    // admits letters, digits and underscores, not starting with a digit.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(alias).hasMatch())
        throw DbError(DbError::kSyntax, QStringLiteral("'%1' is not a plain name.").arg(alias));
    if (!QFileInfo(path).isFile())
        throw DbError(DbError::kUnspecified, QStringLiteral("Could not find file '%1'.").arg(path));
    auto ps = prepareOwn(std::string("ATTACH DATABASE ?1 AS ") + alias.toStdString());
    Stepper s{ps->stmt};
    // The path, made absolute, is bound as a parameter rather than spliced into the text.
    const QByteArray f = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    sqlite3_bind_text(ps->stmt, 1, f.constData(), int(f.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(ps->stmt);
    if (rc != SQLITE_DONE) raise(rc, path);
    // The attached file's names can change what cached statements refer to.
    schemaChanged();
}

void SqliteEngine::detach(const QString& alias) noexcept {
    // Errors are ignored, as the method is noexcept.
    if (!db_) return;
    // Cached statements may still read the file, which would keep it attached.
    schemaChanged();
    sqlite3_exec(db_, ("DETACH DATABASE " + alias.toStdString()).c_str(), nullptr, nullptr,
                 nullptr);
}

// Looks only at tables of the main file, ignoring case; views do not count.
bool SqliteEngine::isTable(const QString& name) {
    auto ps =
        prepareOwn("SELECT 1 FROM sqlite_schema WHERE type='table' AND name=?1 COLLATE NOCASE");
    Stepper s{ps->stmt};
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(ps->stmt, 1, n.constData(), int(n.size()), SQLITE_STATIC);
    return sqlite3_step(ps->stmt) == SQLITE_ROW;
}

// Runs every statement in the text, keeping no result rows.
void SqliteEngine::exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) raise(rc);
}

// Runs exactly one statement, prepared outside the cache.
void SqliteEngine::execOne(const QString& statement) {
    const QByteArray sql = statement.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) raise(rc);
    // owner finalizes the statement on every way out, the throws below included.
    const SqliteStatement owner(*this, stmt);
    if (!stmt || !QByteArray(tail).trimmed().isEmpty())
        throw DbError(DbError::kSyntax,
                      QStringLiteral("Syntax error in statement: a table definition holds more "
                                     "than one statement."));
    rc = sqlite3_step(stmt);
    // A statement that yields rows is stepped once only.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) raise(rc);
}

void SqliteEngine::executeNative(const QString& statement) {
    if (!db_)
        throw DbError(DbError::kUnspecified,
                      QStringLiteral("The connection to the project is closed."));
    execOne(statement);
    // Any native statement may change the schema.
    schemaChanged();
}

// Rows changed by the most recent INSERT, UPDATE or DELETE on this connection.
qint64 SqliteEngine::changes() {
    return sqlite3_changes64(db_);
}

// The name and declared type of each column of the table, in table order; an unknown table gives
// none.
std::vector<TableColumn> SqliteEngine::tableColumns(const QString& table) {
    std::vector<TableColumn> columns;
    auto ps = prepareOwn("SELECT name, type FROM pragma_table_info(?1)");
    Stepper s{ps->stmt};
    const QByteArray n = table.toUtf8();
    sqlite3_bind_text(ps->stmt, 1, n.constData(), int(n.size()), SQLITE_STATIC);
    while (sqlite3_step(ps->stmt) == SQLITE_ROW) {
        TableColumn c;
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(ps->stmt, 0)));
        c.type = TypeFromDeclaration(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(ps->stmt, 1))),
            c.size);
        columns.push_back(std::move(c));
    }
    return columns;
}

namespace {

QString quotedName(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString columnText(const sqlite3_stmt* stmt, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(
        sqlite3_column_text(const_cast<sqlite3_stmt*>(stmt), column)));
}

} // namespace

// Lists tables, views, indexes and triggers of the main file, leaving out the engine's own objects
// and every full-text table with the tables it keeps its data in.
std::vector<SchemaObject> SqliteEngine::schemaObjects() {
    std::vector<SchemaObject> out;
    QStringList virtualTables;
    auto ps = prepareOwn("SELECT type, name, tbl_name, sql FROM sqlite_schema");
    Stepper s{ps->stmt};
    while (sqlite3_step(ps->stmt) == SQLITE_ROW) {
        const QString type = columnText(ps->stmt, 0);
        SchemaObject o{SchemaKind::Table, columnText(ps->stmt, 1), columnText(ps->stmt, 2),
                       columnText(ps->stmt, 3)};
        // Objects named sqlite_ belong to the engine.
        if (o.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) continue;
        // A full-text table is the word index's, as are the tables it keeps its data in.
        if (o.text.startsWith(QLatin1String("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive)) {
            // Its data tables share its name plus an underscore: for a virtual table words, every
            // table whose name starts words_.
            virtualTables << o.name + QLatin1Char('_');
            continue;
        }
        if (type == QLatin1String("view"))
            o.kind = SchemaKind::View;
        else if (type == QLatin1String("index"))
            o.kind = SchemaKind::Index;
        else if (type == QLatin1String("trigger"))
            o.kind = SchemaKind::Trigger;
        out.push_back(std::move(o));
    }
    // Removed after the loop, since data tables may be listed before their virtual table.
    std::erase_if(out, [&](const SchemaObject& o) {
        for (const QString& prefix : virtualTables)
            if (o.kind == SchemaKind::Table && o.name.startsWith(prefix, Qt::CaseInsensitive))
                return true;
        return false;
    });
    return out;
}

// Builds an AFTER trigger: for name t on table T updating a and b, the head is CREATE TRIGGER "t"
// AFTER UPDATE OF a, b ON "T", and each body statement gets a semicolon before END.
QString SqliteEngine::triggerText(const TriggerDefinition& d) {
    static const char* const events[] = {"INSERT", "UPDATE", "DELETE"};
    // The event's value indexes events, so Insert, Update and Delete must keep that order.
    QString event = QLatin1String(events[int(d.event)]);
    // Column names in the OF list and the WHEN text go in as given, unquoted.
    if (d.event == TriggerEvent::Update && !d.updateOf.isEmpty())
        event += QStringLiteral(" OF ") + d.updateOf.join(QStringLiteral(", "));
    QString text = QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3")
                       .arg(quotedName(d.name), event, quotedName(d.table));
    if (!d.when.isEmpty()) text += QStringLiteral(" WHEN ") + d.when;
    text += QStringLiteral(" BEGIN ");
    for (const QString& statement : d.body)
        text += statement + QStringLiteral("; ");
    return text + QStringLiteral("END");
}

void SqliteEngine::createTrigger(const TriggerDefinition& d) {
    executeNative(triggerText(d));
}

void SqliteEngine::createWordIndex(const QString&, const QString&, const QString&) {
    // Always throws: this engine has no separate word index to create.
    throw DbError(DbError::kUnspecified,
                  QStringLiteral("The file engine keeps its word index in a table of its own."));
}

void SqliteEngine::dropTrigger(const QString& name) {
    // IF EXISTS lets dropping an absent trigger succeed.
    executeNative(QStringLiteral("DROP TRIGGER IF EXISTS ") + quotedName(name));
}

void SqliteEngine::begin() {
    // Begin, commit and rollback each throw through raise on failure.
    exec("BEGIN");
}
void SqliteEngine::commit() {
    exec("COMMIT");
}
void SqliteEngine::rollback() {
    exec("ROLLBACK");
}
void SqliteEngine::abandon() noexcept {
    // Rolls back only when a transaction is open; errors are ignored.
    if (inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}
bool SqliteEngine::inTransaction() const {
    // Autocommit off means a transaction is open.
    return db_ && !sqlite3_get_autocommit(db_);
}

void SqliteEngine::setBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

void SqliteEngine::watchStatements(std::function<void(const QByteArray&)> watch) {
    // Keeps the callback and applies it at once; applyWatch also runs at opening.
    watch_ = std::move(watch);
    applyWatch();
}

void SqliteEngine::applyWatch() {
    if (!db_) return;
    // No callback turns tracing off; otherwise each statement's text, as written with its
    // parameters unexpanded, goes to the callback.
    if (!watch_) {
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
        return;
    }
    sqlite3_trace_v2(
        db_, SQLITE_TRACE_STMT,
        [](unsigned, void* self, void* stmt, void*) {
            // The engine comes back through the context pointer given below.
            static_cast<SqliteEngine*>(self)->watch_(
                QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))));
            return 0;
        },
        this);
}

void SqliteEngine::takeReadLock() {
    // Inside a deferred transaction this first read takes the file's read lock; outside one it
    // only shows the file can be read.
    exec("SELECT count(*) FROM sqlite_schema");
}

// Returns the first line the check reports, which reads ok for a sound file, or empty when there
// is none; other lines are not read.
QString SqliteEngine::integrityCheck() {
    auto ps = prepareOwn("PRAGMA integrity_check");
    Stepper s{ps->stmt};
    const int rc = sqlite3_step(ps->stmt);
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) raise(rc);
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(ps->stmt, 0)));
}

QString SqliteEngine::quickCheck() {
    // Same as integrityCheck with the faster check.
    auto ps = prepareOwn("PRAGMA quick_check");
    Stepper s{ps->stmt};
    const int rc = sqlite3_step(ps->stmt);
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) raise(rc);
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(ps->stmt, 0)));
}

qint64 SqliteEngine::pragmaNumber(const char* pragma) {
    auto ps = prepareOwn(pragma);
    Stepper s{ps->stmt};
    if (sqlite3_step(ps->stmt) != SQLITE_ROW) raise(sqlite3_errcode(db_));
    return sqlite3_column_int64(ps->stmt, 0);
}

SpaceUse SqliteEngine::space() {
    // Bytes in the file and bytes on free pages: with 4096-byte pages, 100 pages and 10 free give
    // 409600 and 40960.
    const qint64 pageSize = pragmaNumber("PRAGMA page_size");
    return {pragmaNumber("PRAGMA page_count") * pageSize,
            pragmaNumber("PRAGMA freelist_count") * pageSize};
}

qint64 SqliteEngine::dataVersion() {
    // Changes when another connection commits to the file; this connection's own commits leave it
    // unchanged.
    return pragmaNumber("PRAGMA data_version");
}

int SqliteEngine::formatVersion() {
    // Kept in the file's user_version.
    return int(pragmaNumber("PRAGMA user_version"));
}

void SqliteEngine::setFormatVersion(int version) {
    exec(QByteArray("PRAGMA user_version = " + QByteArray::number(version)).constData());
}

qint64 SqliteEngine::applicationId() {
    // Read from the file header; create writes kProjectApplicationId there.
    return pragmaNumber("PRAGMA application_id");
}

// Marks the project's state so that a change in any part shows: which opening, others' commits,
// this connection's own row changes and the schema version.
ChangeMark SqliteEngine::changeMark() {
    ChangeMark mark;
    mark.opening = opening_;
    mark.dataVersion = dataVersion();
    // Counts every row this connection changed since it opened.
    mark.ownChanges = sqlite3_total_changes64(db_);
    auto ps = prepareOwn("PRAGMA schema_version");
    Stepper s{ps->stmt};
    if (sqlite3_step(ps->stmt) != SQLITE_ROW) raise(sqlite3_errcode(db_));
    mark.schemaVersion = sqlite3_column_int64(ps->stmt, 0);
    return mark;
}

namespace {

// A copy the engine was writing, removed after a failure: with its journal, which the engine
// leaves behind when the disk failed as it would have deleted it.
void removeCopy(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

// Copies the open project page by page into destination.part, then puts it in place of
// destination. Returns false when step asks to stop before the copy is done and throws on failure;
// in both cases the part file is removed.
bool SqliteEngine::backupTo(const QString& destination,
                            const std::function<bool(int done, int total)>& step) {
    if (!db_)
        throw DbError(DbError::kUnspecified,
                      QStringLiteral("The connection to the project is closed."));
    // Written beside the destination first, so a failed backup never leaves a torn file.
    const QString temp = destination + QStringLiteral(".part");
    // Clears a part file left by an earlier failed run.
    removeCopy(temp);
    sqlite3* out = nullptr;
    bool stopped = false;
    int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &out,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(out, "main", db_, "main");
        if (!b) {
            rc = sqlite3_errcode(out);
        } else {
            // Slices small enough that a stop is heard within a fraction of a second.
            const int slice = step ? 256 : -1;
            // A busy or locked source is tried again up to 100 times, 50 ms apart, about 5 seconds
            // in all.
            for (int tries = 0;;) {
                rc = sqlite3_backup_step(b, slice);
                if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && tries < 100) {
                    ++tries;
                    QThread::msleep(50);
                    continue;
                }
                if (rc != SQLITE_OK && rc != SQLITE_DONE) break;
                const int total = sqlite3_backup_pagecount(b);
                // step gets pages done and total: 256 and 1000 after the first slice of a
                // 1000-page file.
                if (step && !step(total - sqlite3_backup_remaining(b), total)) {
                    // A stop asked after the last slice is ignored, and the finished copy is kept.
                    stopped = rc != SQLITE_DONE;
                    break;
                }
                if (rc == SQLITE_DONE) break;
            }
            sqlite3_backup_finish(b);
            // DONE counts as success from here on.
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
    }
    // Closed in every case, as a failed open may still give a handle.
    sqlite3_close(out);
    if (stopped) {
        removeCopy(temp);
        return false;
    }
    if (rc != SQLITE_OK) {
        removeCopy(temp);
        // A busy or locked source gives a locked error; anything else is unspecified.
        throw DbError(
            rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? DbError::kRowLocked : DbError::kUnspecified,
            QStringLiteral("The backup to '%1' failed: %2.").arg(destination, sqlite3_errstr(rc)));
    }
    // One step: an earlier backup of the same name is never gone before the new one is there.
    if (!ReplaceFile(temp, destination)) {
        removeCopy(temp);
        throw DbError(DbError::kPermissionDenied,
                      QStringLiteral("The backup could not be written to '%1'.").arg(destination));
    }
    return true;
}

namespace {

// Progress callback: a nonzero result stops the running statement, which then fails as
// interrupted.
int askKeepGoing(void* keepGoing) {
    return (*static_cast<const std::function<bool()>*>(keepGoing))() ? 0 : 1;
}

} // namespace

// Writes a compacted copy of the project to a new file with VACUUM INTO; keepGoing, when given, is
// asked every 1000 engine steps and can stop it.
void SqliteEngine::compactTo(const QString& destination, const std::function<bool()>& keepGoing) {
    if (!db_)
        throw DbError(DbError::kUnspecified,
                      QStringLiteral("The connection to the project is closed."));
    // An existing file is refused before any work.
    if (QFileInfo::exists(destination))
        throw DbError(DbError::kUnspecified,
                      QStringLiteral("The file '%1' already exists.").arg(destination));
    auto ps = prepareOwn("VACUUM INTO ?1");
    Stepper s{ps->stmt};
    const QByteArray d = QFile::encodeName(destination);
    sqlite3_bind_text(ps->stmt, 1, d.constData(), int(d.size()), SQLITE_STATIC);
    // The handler reaches keepGoing through a pointer and is removed before this call returns, so
    // the function outlives every use.
    if (keepGoing)
        sqlite3_progress_handler(db_, 1000, askKeepGoing,
                                 const_cast<std::function<bool()>*>(&keepGoing));
    const int rc = sqlite3_step(ps->stmt);
    // Removed whatever the outcome, before any throw.
    if (keepGoing) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    if (rc != SQLITE_DONE) {
        // A stopped or failed compaction leaves no partial file.
        removeCopy(destination);
        raise(rc, QStringLiteral("compact"));
    }
}

// Copies rows of a source table into a new target table; either table may be in another file.
// Refused inside a transaction, as files cannot be attached or detached there.
void SqliteEngine::selectInto(const Translation& t) {
    if (inTransaction())
        throw DbError(
            DbError::kUnspecified,
            QStringLiteral("A table cannot be copied between files inside a transaction."));
    // Names the attached files; the open project itself is "main".
    auto schemaFor = [&](const QString& file, const char* alias, bool mustExist) -> QString {
        // An empty name, or a path resolving to the open project, is main, so the file is never
        // attached to itself.
        if (file.isEmpty() || RealFilePath(file) == RealFilePath(path_))
            return QStringLiteral("main");
        if (mustExist && !QFileInfo(file).isFile())
            throw DbError(DbError::kUnspecified,
                          QStringLiteral("Could not find file '%1'.").arg(file));
        auto ps = prepareOwn(std::string("ATTACH DATABASE ?1 AS ") + alias);
        Stepper s{ps->stmt};
        const QByteArray f = QFile::encodeName(QFileInfo(file).absoluteFilePath());
        sqlite3_bind_text(ps->stmt, 1, f.constData(), int(f.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(ps->stmt);
        if (rc != SQLITE_DONE) raise(rc, file);
        return QString::fromLatin1(alias);
    };
    // Detaches both aliases whenever this function ends; detaching one never attached fails
    // quietly.
    struct Detach {
        SqliteEngine* c;
        ~Detach() {
            sqlite3_exec(c->db_, "DETACH DATABASE zc_src", nullptr, nullptr, nullptr);
            sqlite3_exec(c->db_, "DETACH DATABASE zc_dst", nullptr, nullptr, nullptr);
        }
    } detach{this};
    const QString src = schemaFor(t.sourceFile, "zc_src", true);
    // The target file must exist too; no new file is made here.
    const QString dst = schemaFor(t.targetFile, "zc_dst", true);
    // The source must be a readable database with the table.
    const int check =
        sqlite3_exec(db_, QStringLiteral("SELECT count(*) FROM %1.sqlite_schema").arg(src).toUtf8(),
                     nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) raise(check, t.sourceFile);

    // The stored CREATE text of a table in the given schema, matched ignoring case, or empty when
    // there is none.
    auto createSql = [&](const QString& schema, const QString& table) -> QString {
        auto ps =
            prepareOwn(QStringLiteral("SELECT sql FROM %1.sqlite_schema WHERE type='table' AND "
                                      "name=?1 COLLATE NOCASE")
                           .arg(schema)
                           .toStdString());
        Stepper s{ps->stmt};
        const QByteArray n = table.toUtf8();
        sqlite3_bind_text(ps->stmt, 1, n.constData(), int(n.size()), SQLITE_STATIC);
        if (sqlite3_step(ps->stmt) != SQLITE_ROW) return {};
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(ps->stmt, 0)));
    };
    const QString source = createSql(src, t.sourceTable);
    if (source.isEmpty())
        throw DbError(
            DbError::kObjectNotFound,
            QStringLiteral("The database engine cannot find the input table or query '%1'.")
                .arg(t.sourceTable));
    // The target table must not exist yet.
    if (!createSql(dst, t.targetTable).isEmpty())
        throw DbError(DbError::kSyntax,
                      QStringLiteral("Table '%1' already exists.").arg(t.targetTable));

    const auto q = quoteName;
    const QString target = dst + QLatin1Char('.') + q(t.targetTable);
    const QString from =
        QStringLiteral(" FROM ") + src + QLatin1Char('.') + q(t.sourceTable) +
        (t.whereClause.empty() ? QString()
                               : QLatin1Char(' ') + QString::fromStdString(t.whereClause));
    QStringList steps;
    // For source text CREATE TABLE "A" ("x" TEXT(50)), a * copy becomes CREATE TABLE zc_dst."B"
    // ("x" TEXT(50)), then every selected row is inserted.
    if (QString::fromStdString(t.selectList).trimmed() == QLatin1String("*")) {
        // Same column definitions as the source, so sizes and types survive the copy.
        steps << QStringLiteral("CREATE TABLE ") + target + QLatin1Char(' ') +
                     source.mid(source.indexOf(QLatin1Char('(')))
              << QStringLiteral("INSERT INTO ") + target + QStringLiteral(" SELECT *") + from;
    } else {
        // A chosen column list builds the table from the query's result, with the types that
        // result gives.
        steps << QStringLiteral("CREATE TABLE ") + target + QStringLiteral(" AS SELECT ") +
                     QString::fromStdString(t.selectList) + from;
    }
    // Both steps share one savepoint, so a failed insert also removes the new table.
    exec("SAVEPOINT zc_into");
    try {
        // Exactly one statement each: the source's stored text is another file's, and must not
        // bring statements of its own.
        for (const QString& step : steps)
            execOne(step);
        exec("RELEASE zc_into");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK TO zc_into; RELEASE zc_into", nullptr, nullptr, nullptr);
        throw;
    }
    schemaChanged();
}

void SqliteEngine::alterColumn(const Translation& t) {
    // The engine cannot change a column's declared size in place; the size lives only in the
    // table's definition text (type and length check), so that text is rewritten under the
    // engine's documented procedure for changes that leave the stored rows valid.
    auto ps =
        prepareOwn("SELECT sql FROM sqlite_schema WHERE type='table' AND name=?1 COLLATE NOCASE");
    QString sql, table;
    {
        Stepper s{ps->stmt};
        const QByteArray n = t.table.toUtf8();
        sqlite3_bind_text(ps->stmt, 1, n.constData(), int(n.size()), SQLITE_STATIC);
        // The table must exist in the main file.
        if (sqlite3_step(ps->stmt) != SQLITE_ROW)
            throw DbError(
                DbError::kObjectNotFound,
                QStringLiteral("The database engine cannot find the input table or query '%1'.")
                    .arg(t.table));
        sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(ps->stmt, 0)));
    }
    // Current definition of the column.
    int oldSize = -1;
    QString columnName;
    {
        auto info = prepareOwn(
            QStringLiteral(
                "SELECT name, type FROM pragma_table_info(?1) WHERE name=?2 COLLATE NOCASE")
                .toStdString());
        Stepper s{info->stmt};
        const QByteArray tn = t.table.toUtf8(), cn = t.column.toUtf8();
        sqlite3_bind_text(info->stmt, 1, tn.constData(), int(tn.size()), SQLITE_STATIC);
        sqlite3_bind_text(info->stmt, 2, cn.constData(), int(cn.size()), SQLITE_STATIC);
        if (sqlite3_step(info->stmt) != SQLITE_ROW)
            throw DbError(
                DbError::kNoValue,
                QStringLiteral(
                    "No value given for one or more required parameters (unknown name %1).")
                    .arg(t.column));
        columnName =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info->stmt, 0)));
        int size = 0;
        // Only a Text column gives a size; any other type leaves oldSize at -1.
        if (TypeFromDeclaration(QString::fromUtf8(reinterpret_cast<const char*>(
                                    sqlite3_column_text(info->stmt, 1))),
                                size) == ColumnInfo::Type::Text)
            oldSize = size;
    }
    if (oldSize < 0)
        throw DbError(DbError::kSyntax,
                      QStringLiteral("Only the size of a text field can be changed."));
    if (oldSize == t.newSize) return;
    // def(n) rebuilds the column's text as column definitions are written, with the quoted name in
    // front, at size n.
    auto def = [&](int size) {
        return QLatin1Char('"') + columnName + QStringLiteral("\" ") +
               QString::fromStdString(JetSql::columnDefinition(
                   columnName, QStringLiteral("TEXT(%1)").arg(size), false));
    };
    const QString before = def(oldSize);
    // The old definition must appear as written, ignoring case; a table text in any other form is
    // refused unchanged.
    const qsizetype at = sql.indexOf(before, 0, Qt::CaseInsensitive);
    if (at < 0)
        throw DbError(
            DbError::kUnspecified,
            QStringLiteral("The field %1 of %2 cannot be changed.").arg(t.column, t.table));
    sql.replace(at, before.size(), def(t.newSize));
    if (t.newSize < oldSize) {
        // A shrink is refused while any stored text is longer: the callback returns 1 on the first
        // such row, which makes sqlite3_exec stop with SQLITE_ABORT.
        const int rc = sqlite3_exec(
            db_,
            QStringLiteral("SELECT 1 FROM %1 WHERE length(%2) > %3 LIMIT 1")
                .arg(quoteName(t.table), quoteName(columnName))
                .arg(t.newSize)
                .toUtf8(),
            [](void*, int, char**, char**) { return 1; }, nullptr, nullptr);
        if (rc == SQLITE_ABORT)
            throw DbError(DbError::kTooLong,
                          QStringLiteral("The field %1 holds texts longer than %2 characters.")
                              .arg(t.column)
                              .arg(t.newSize));
    }
    // Starts its own write transaction only when none is open, and then ends it too.
    const bool outer = !inTransaction();
    if (outer) exec("BEGIN IMMEDIATE");
    try {
        int version = 0;
        {
            auto v = prepareOwn("PRAGMA schema_version");
            Stepper s{v->stmt};
            sqlite3_step(v->stmt);
            // The current schema version, raised by one below.
            version = sqlite3_column_int(v->stmt, 0);
        }
        exec("PRAGMA writable_schema=ON");
        {
            auto up = prepareOwn(
                "UPDATE sqlite_schema SET sql=?1 WHERE type='table' AND name=?2 COLLATE NOCASE");
            Stepper s{up->stmt};
            const QByteArray q = sql.toUtf8(), n = t.table.toUtf8();
            sqlite3_bind_text(up->stmt, 1, q.constData(), int(q.size()), SQLITE_STATIC);
            sqlite3_bind_text(up->stmt, 2, n.constData(), int(n.size()), SQLITE_STATIC);
            const int rc = sqlite3_step(up->stmt);
            if (rc != SQLITE_DONE) raise(rc);
        }
        // Raising the schema version makes every connection reread the changed definition.
        exec(QStringLiteral("PRAGMA schema_version=%1").arg(version + 1).toUtf8().constData());
        exec("PRAGMA writable_schema=OFF");
        if (outer) exec("COMMIT");
    } catch (...) {
        // On failure, schema writes are turned off again and its own transaction is rolled back.
        sqlite3_exec(db_, "PRAGMA writable_schema=OFF", nullptr, nullptr, nullptr);
        if (outer) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    schemaChanged();
}

QString SqliteEngine::rowKey() const {
    // The key Recordset reads back through RETURNING.
    return QStringLiteral("rowid");
}

QString SqliteEngine::rowKeyMatch(int param) const {
    // For 3 it gives rowid = ?3.
    return QStringLiteral("rowid = ?%1").arg(param);
}

QString SqliteEngine::sameValue(const QString& column, int param) const {
    // IS treats two NULLs as equal, and BINARY compares text byte for byte whatever the column's
    // collation: for "a" and 4 it gives "a" IS ?4 COLLATE BINARY.
    return QStringLiteral("%1 IS ?%2 COLLATE BINARY").arg(column).arg(param);
}

} // namespace zel
