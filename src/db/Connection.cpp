/*
 * Holds one open project as an Engine picked by its path: a server address gets the PostgreSQL
 * engine, anything else the SQLite one. Program SQL goes through a JetSql translator bound to that
 * engine's dialect and name spelling, and values written to whole-number columns are wrapped in
 * jet_whole calls before the engine runs them. Per-table write column facts and the translator's
 * cache are dropped whenever the schema may have changed, and nearly every call reaches the engine
 * through engine(), which throws DbError while nothing is open.
 */
#include "Connection.h"

#include "DbError.h"
#include "LockFile.h"
#include "PgEngine.h"
#include "RealPath.h"
#include "SqlText.h"
#include "SqliteEngine.h"
#include "WholeNumber.h"

#include <QDir>
#include <QFileInfo>

namespace zel {

namespace {

// One DbError for every call made while no engine is open.
[[noreturn]] void closed() {
    throw DbError(DbError::kUnspecified,
                  QStringLiteral("The connection to the project is closed."));
}

} // namespace

Connection::Connection() = default;

Connection::~Connection() {
    close();
}

Engine& Connection::engine() {
    if (!engine_) closed();
    return *engine_;
}

void Connection::open(const QString& path, Access access) {
    // Closing first means an open that throws leaves the connection closed, never still holding
    // the previous project.
    close();
    if (IsServerProject(path)) {
        auto engine = PgEngine::open(path, access);
        path_ = engine->name();
        engine_ = std::move(engine);
    } else {
        auto engine = SqliteEngine::open(path, access);
        path_ = engine->path();
        engine_ = std::move(engine);
    }
    // Must follow the assignment to engine_, since started() reads it.
    started();
}

void Connection::started() {
    Engine* e = engine_.get();
    // The lambda keeps a raw pointer to the engine, so jet_ must never outlive engine_; close()
    // replaces jet_ before resetting engine_.
    jet_ = JetSql(e->dialect(), [e](const QString& name) { return e->spelling(name); });
    // Only a non-empty watch is handed on.
    if (watch_) e->watchStatements(watch_);
}

void Connection::create(const QString& path) {
    close();
    if (IsServerProject(path)) {
        auto engine = PgEngine::create(path);
        path_ = engine->name();
        engine_ = std::move(engine);
    } else {
        auto engine = SqliteEngine::create(path);
        path_ = engine->path();
        engine_ = std::move(engine);
    }
    started();
}

bool Connection::isReadOnly() const {
    return engine_ && engine_->isReadOnly();
}

void Connection::close() {
    writeColumns_.clear();
    jet_ = JetSql();
    engine_.reset();
}

QString Connection::lockFilePath(const QString& projectPath) {
    const QFileInfo info(RealFilePath(projectPath));
    // For "/p/cards.zcd" this gives "/p/cards.ldb"; completeBaseName drops only the last suffix,
    // so "a.b.zcd" becomes "a.b.ldb".
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".ldb"));
}

bool Connection::isInUse(const QString& projectPath) {
    return LockFile::isHeld(lockFilePath(projectPath));
}

std::unique_ptr<LockFile::SoleHold> Connection::holdAlone(const QString& projectPath) {
    return LockFile::holdAlone(lockFilePath(projectPath));
}

JetSql::Ptr Connection::translate(const QString& text) {
    return jet_.translate(text);
}

std::shared_ptr<Statement> Connection::prepare(const std::string& sql) {
    return engine().prepare(sql);
}

bool Connection::isTable(const QString& name) {
    return engine().isTable(name);
}

std::vector<SchemaObject> Connection::schemaObjects() {
    return engine().schemaObjects();
}

bool Connection::hasSchemaObject(SchemaKind kind, const QString& name) {
    for (const SchemaObject& o : schemaObjects())
        if (o.kind == kind && o.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

std::vector<TableColumn> Connection::tableColumns(const QString& table) {
    return engine().tableColumns(table);
}

QString Connection::inEngineSql(const QString& expression) {
    // An expression alone is no statement: it is translated as the one column of a query.
    const QString select =
        QString::fromStdString(translate(QStringLiteral("SELECT ") + expression)->sql);
    // Keeps what follows the first space, so it relies on the translation still opening with a
    // one-word keyword and a space.
    return select.mid(select.indexOf(QLatin1Char(' ')) + 1);
}

TriggerDefinition Connection::inEngineSql(const TriggerDefinition& d) {
    TriggerDefinition out = d;
    if (!d.when.isEmpty()) out.when = inEngineSql(d.when);
    out.body.clear();
    for (const QString& statement : d.body)
        out.body << QString::fromStdString(translate(statement)->sql);
    return out;
}

void Connection::createTrigger(const TriggerDefinition& d) {
    engine().createTrigger(inEngineSql(d));
    // The caches are dropped only after the engine succeeds, so a failed create leaves them as
    // they were.
    schemaChanged();
}

void Connection::dropTrigger(const QString& name) {
    engine().dropTrigger(name);
    schemaChanged();
}

QString Connection::triggerText(const TriggerDefinition& d) {
    return engine().triggerText(inEngineSql(d));
}

WordIndexing Connection::wordIndexing() {
    return engine().wordIndexing();
}

void Connection::createWordIndex(const QString& name, const QString& table,
                                 const QString& expression) {
    engine().createWordIndex(name, table, inEngineSql(expression));
    schemaChanged();
}

void Connection::schemaChanged() {
    writeColumns_.clear();
    jet_.clearCache();
    engine().schemaChanged();
}

void Connection::executeNative(const QString& statement) {
    engine().executeNative(statement);
    // Cleared after the statement runs, so a statement that throws leaves the caches as they were.
    writeColumns_.clear();
    jet_.clearCache();
}

int Connection::execute(const QString& statement) {
    Engine& e = engine();
    const auto t = translate(statement);
    // SelectInto and AlterColumn are handed whole to the engine, report no changed rows and always
    // count as a schema change.
    switch (t->kind) {
    case Translation::Kind::SelectInto:
        e.selectInto(*t);
        schemaChanged();
        return 0;
    case Translation::Kind::AlterColumn:
        e.alterColumn(*t);
        schemaChanged();
        return 0;
    default:
        break;
    }
    const auto runAll = [&](const std::string& sql) {
        auto ps = e.prepare(sql);
        // StatementRun resets the statement however runAll is left, so a throwing step never
        // leaves it mid-run; the loop discards any rows.
        StatementRun run{*ps};
        while (ps->step()) {
        }
    };
    for (const std::string& before : t->before)
        runAll(before);
    runAll(t->written.empty() ? t->sql : withWholeNumbers(*t));
    // Read straight after the main statement so rows changed by the after statements are not
    // counted.
    const qint64 changed = e.changes();
    for (const std::string& after : t->after)
        runAll(after);
    if (t->schemaChange) schemaChanged();
    return t->kind == Translation::Kind::Query ? 0 : int(changed);
}

const std::vector<Connection::WriteColumn>& Connection::writeColumns(const QString& table) {
    // Lower-cased so "Cards" and "cards" share one cache entry.
    const QString key = table.toLower();
    auto it = writeColumns_.constFind(key);
    if (it != writeColumns_.constEnd()) return it.value();
    std::vector<WriteColumn> columns;
    for (const TableColumn& t : engine().tableColumns(table)) {
        WriteColumn c;
        c.name = t.name;
        // Only columns WholeRangeOf gives a range for are marked whole, with its bounds.
        if (const auto range = WholeRangeOf(t.type, t.size)) {
            c.whole = true;
            c.min = range->min;
            c.max = range->max;
        }
        columns.push_back(std::move(c));
    }
    // A table that does not exist yet is looked up again once it does.
    if (columns.empty()) {
        // A function-local static, so the returned reference stays valid without a cache entry.
        static const std::vector<WriteColumn> none;
        return none;
    }
    // The reference points into writeColumns_, so callers use it before anything clears or adds to
    // the cache.
    return *writeColumns_.insert(key, std::move(columns));
}

std::string Connection::withWholeNumbers(const Translation& t) {
    const std::vector<WriteColumn>& columns = writeColumns(t.writeTable);
    std::string sql;
    size_t done = 0;
    for (const Translation::WrittenValue& v : t.written) {
        const WriteColumn* column = nullptr;
        if (v.column.isEmpty()) {
            // A value without a column name is matched by its position; a position outside the
            // table is skipped.
            if (v.position >= 0 && size_t(v.position) < columns.size())
                column = &columns[size_t(v.position)];
        } else {
            for (const WriteColumn& c : columns)
                if (c.name.compare(v.column, Qt::CaseInsensitive) == 0) column = &c;
        }
        // Values bound for columns that are not whole numbers are copied through untouched with
        // the text around them.
        if (!column || !column->whole) continue;
        // A function, not a trigger: the value is rounded before the engine stores it.
        sql.append(t.sql, done, v.begin - done);
        sql += "jet_whole(";
        sql.append(t.sql, v.begin, v.end - v.begin);
        sql += QStringLiteral(", %1, %2, %3)")
                   .arg(column->min)
                   .arg(column->max)
                   .arg(quoteText(column->name))
                   .toStdString();
        done = v.end;
    }
    // Nothing was wrapped, so the translated text runs as it stands.
    if (done == 0) return t.sql;
    sql.append(t.sql, done);
    return sql;
}

void Connection::beginTrans() {
    engine().begin();
}
void Connection::commitTrans() {
    engine().commit();
}
void Connection::rollbackTrans() {
    engine().rollback();
}
void Connection::abandonTrans() noexcept {
    if (engine_) engine_->abandon();
}
bool Connection::inTransaction() const {
    return engine_ && engine_->inTransaction();
}

void Connection::attach(const QString& path, const QString& alias) {
    engine().attach(path, alias);
    writeColumns_.clear();
}

void Connection::detach(const QString& alias) noexcept {
    writeColumns_.clear();
    if (engine_) engine_->detach(alias);
}

void Connection::setBusyTimeout(int milliseconds) {
    // Ignored while closed, unlike the calls that go through engine().
    if (engine_) engine_->setBusyTimeout(milliseconds);
}

void Connection::watchStatements(std::function<void(const QByteArray&)> watch) {
    // Kept so started() hands it to each engine opened later.
    watch_ = std::move(watch);
    if (engine_) engine_->watchStatements(watch_);
}

void Connection::takeReadLock() {
    engine().takeReadLock();
}
QString Connection::integrityCheck() {
    return engine().integrityCheck();
}
QString Connection::quickCheck() {
    return engine().quickCheck();
}
Connection::Space Connection::space() {
    return engine().space();
}
qint64 Connection::dataVersion() {
    return engine().dataVersion();
}
int Connection::formatVersion() {
    return engine().formatVersion();
}
void Connection::setFormatVersion(int version) {
    engine().setFormatVersion(version);
}
qint64 Connection::applicationId() {
    return engine().applicationId();
}
Connection::ChangeMark Connection::changeMark() {
    return engine().changeMark();
}

bool Connection::backupTo(const QString& destination,
                          const std::function<bool(int done, int total)>& step) {
    return engine().backupTo(destination, step);
}

void Connection::compactTo(const QString& destination, const std::function<bool()>& keepGoing) {
    engine().compactTo(destination, keepGoing);
}

} // namespace zel
