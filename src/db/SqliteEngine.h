/*
 * Declares an Engine over a single SQLite database handle, built only through the static open and
 * create factories, since the constructor is private. Each factory makes an empty instance and
 * then opens the file, after which every Engine call runs against db_. Statements the engine
 * prepares for itself are held in statements_ under a byte-string key. A statement watcher set
 * with watchStatements is stored in watch_ so that applyWatch can install it on the handle.
 */
#pragma once

#include "Engine.h"
#include "LockFile.h"

#include <QHash>
#include <QString>
#include <memory>

// Forward declarations keep the SQLite C header out of every file that includes this one; only
// pointers to these types appear here.
struct sqlite3;
struct sqlite3_stmt;

namespace zel {

class SqliteStatement;

// A project kept in one SQLite database file. Opens only existing database files and keeps
// the "ldb" lock file beside the project while open.
class SqliteEngine final : public Engine {
public:
    // Throw DbError.
    static std::unique_ptr<SqliteEngine> open(const QString& path, OpenAccess access);
    // A new, empty database file, opened; refuses a file that exists.
    static std::unique_ptr<SqliteEngine> create(const QString& path);
    // Declared here and defined out of line, where the SQLite types are complete.
    ~SqliteEngine() override;

    const QString& path() const { return path_; }

    bool isReadOnly() const override;
    SqlDialect dialect() const override { return SqlDialect::File; }
    // Returns an empty string for every argument, whatever name is passed.
    QString spelling(const QString&) override { return {}; }
    std::shared_ptr<Statement> prepare(const std::string& sql) override;
    void executeNative(const QString& statement) override;
    qint64 changes() override;
    void schemaChanged() override;

    bool inTransaction() const override;
    void begin() override;
    void commit() override;
    void rollback() override;
    void abandon() noexcept override;

    void attach(const QString& path, const QString& alias) override;
    void detach(const QString& alias) noexcept override;
    void setBusyTimeout(int milliseconds) override;
    void watchStatements(std::function<void(const QByteArray&)> watch) override;
    void takeReadLock() override;
    QString integrityCheck() override;
    QString quickCheck() override;
    SpaceUse space() override;
    qint64 dataVersion() override;
    int formatVersion() override;
    void setFormatVersion(int version) override;
    qint64 applicationId() override;
    ChangeMark changeMark() override;
    bool backupTo(const QString& destination,
                  const std::function<bool(int done, int total)>& step) override;
    void compactTo(const QString& destination, const std::function<bool()>& keepGoing) override;

    bool isTable(const QString& name) override;
    std::vector<TableColumn> tableColumns(const QString& table) override;
    std::vector<SchemaObject> schemaObjects() override;
    QString triggerText(const TriggerDefinition& d) override;
    void createTrigger(const TriggerDefinition& d) override;
    void dropTrigger(const QString& name) override;
    WordIndexing wordIndexing() const override { return WordIndexing::Table; }
    void createWordIndex(const QString& name, const QString& table,
                         const QString& expression) override;
    void selectInto(const Translation& t) override;
    void alterColumn(const Translation& t) override;

    QString rowKey() const override;
    QString rowKeyMatch(int param) const override;
    QString sameValue(const QString& column, int param) const override;

    // For the engine's statements.
    [[noreturn]] void raise(int rc, const QString& context = {}) const;
    // Reads column metadata from an already prepared statement, starting at column index first.
    std::vector<ColumnInfo> describeColumns(sqlite3_stmt* stmt, int first);

private:
    // Private, so outside code cannot build an engine with a null db_; it must go through open or
    // create.
    SqliteEngine() = default;
    void openFile(const QString& path, OpenAccess access);
    // Returns the concrete statement type for the engine's own use, where prepare hands out the
    // abstract Statement.
    std::shared_ptr<SqliteStatement> prepareOwn(const std::string& sql);
    void applyWatch();
    void exec(const char* sql);
    qint64 pragmaNumber(const char* pragma);
    // Prepares exactly one statement and runs it; any text after it is an error.
    void execOne(const QString& statement);

    // Null until a file is opened; every query call needs it to be set.
    sqlite3* db_ = nullptr;
    quint64 opening_ = 0;
    QString path_;
    QHash<QByteArray, std::shared_ptr<SqliteStatement>> statements_;
    QHash<QString, bool> counters_; // "table.column" -> filled in by the engine
    // Owns the lock file, so the lock lasts exactly as long as this engine does.
    std::unique_ptr<LockFile> lock_;
    // Kept after watchStatements so applyWatch can install it again on the handle.
    std::function<void(const QByteArray&)> watch_;
};

} // namespace zel
