#pragma once

#include "ColumnInfo.h"
#include "Engine.h"
#include "JetSql.h"
#include "LockFile.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace zel {

// One open project. Runs statements of the program's dialect on the project's engine and
// offers transactions, compaction and online backups. A project file is opened by the SQLite
// engine, which keeps the "ldb" lock file beside it while open.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // ReadOnly is for readings that must leave no trace: the file is opened so that nothing
    // can write it, and no lock file is made. ReadWrite falls back to reading a file that
    // cannot be written.
    // A `postgresql://` connection address names a project in a server database; anything
    // else is a project file.
    using Access = OpenAccess;
    void open(const QString& path, Access access = Access::ReadWrite); // throws DbError
    // Creates a new, empty database file and opens it; refuses a file that exists. For a
    // server database, which must be empty, makes the program's support in it and opens it.
    void create(const QString& path);
    bool isOpen() const { return engine_ != nullptr; }
    bool isReadOnly() const;
    void close();
    // The file's absolute path, or the server address without any password in it.
    const QString& path() const { return path_; }

    // Runs a statement that returns no rows; returns the number of rows changed.
    int execute(const QString& statement);
    // Runs one statement of the engine's own SQL as it stands: for what the dialect cannot
    // say, such as a trigger. Throws DbError.
    void executeNative(const QString& statement);

    // Transactions are begun and ended through a Transaction guard.
    bool inTransaction() const;
    // Makes another project file's tables reachable as `alias`.table in native statements,
    // so that one transaction can write to both files. `alias` is a plain name; the file's
    // path is bound, never spliced. Not inside a transaction. Throws DbError.
    void attach(const QString& path, const QString& alias);
    void detach(const QString& alias) noexcept;

    // How long a statement waits for another connection's lock before it fails with the
    // locked error; three seconds from every open.
    void setBusyTimeout(int milliseconds);

    // Calls `watch` with the engine's text of every statement this connection starts, until
    // it is replaced; an empty function ends the watch. For counting what a change runs.
    void watchStatements(std::function<void(const QByteArray& sql)> watch);

    // Inside a transaction, takes the file's shared lock at once instead of at the first
    // read: until the transaction ends, no other connection can commit a change.
    void takeReadLock();
    // The engine's check of the whole file: "ok", or the first fault it finds.
    QString integrityCheck();
    // The same without matching indexes to their tables: a fraction of the time on a large
    // file, for checks that must not keep the user waiting.
    QString quickCheck();

    // How much of the file holds data and how much is free pages a compaction would return.
    using Space = SpaceUse;
    Space space();

    // Changes whenever another connection commits a change to the file.
    qint64 dataVersion();

    // The project format the file is marked with, 0 for a file made before formats were
    // numbered; and the mark. Throw DbError.
    int formatVersion();
    void setFormatVersion(int version);
    // The program the file's header names as its maker: kApplicationId for ours, 0 for none.
    qint64 applicationId();
    static constexpr qint64 kApplicationId = kProjectApplicationId;

    // Differs from a mark taken earlier on this connection whenever the file may have changed
    // in between: another connection committed, this one wrote rows, or the schema changed.
    // Marks of one opening never equal another's, so a reopened file never looks unchanged.
    using ChangeMark = zel::ChangeMark;
    ChangeMark changeMark();

    // Copies the open database, consistent even while others write, to a new file. With
    // `step`, the copy goes a slice at a time and `step` hears the pages done and in all
    // after each; when it returns false the copy stops, leaves no file and returns false.
    bool backupTo(const QString& destination,
                  const std::function<bool(int done, int total)>& step = {});
    // Writes a compacted copy of the open database to a new file. `keepGoing`, asked now and
    // then while the copy is written, stops it when it returns false: the copy is removed and
    // the engine's interrupted error raised.
    void compactTo(const QString& destination, const std::function<bool()>& keepGoing = {});

    // The lock file that marks a project as open: same name, extension "ldb", beside the
    // real file, so every path that reaches the project finds the same lock.
    static QString lockFilePath(const QString& projectPath);
    // True while some program holds the project open (its lock file is held), under
    // whichever path it was opened.
    static bool isInUse(const QString& projectPath);
    // Holds the project against every program that opens it through a Connection, until the
    // hold ends; null while another program has it open.
    static std::unique_ptr<LockFile::SoleHold> holdAlone(const QString& projectPath);

    // The project's tables, views, indexes and triggers, and whether it has one of `kind`
    // named `name` (in any case).
    std::vector<SchemaObject> schemaObjects();
    bool hasSchemaObject(SchemaKind kind, const QString& name);
    // A table's columns in their order; none for a table that does not exist.
    std::vector<TableColumn> tableColumns(const QString& table);
    // Triggers, their condition and statements written in the program's SQL: made, dropped if
    // there, and the text schemaObjects() gives for one made from `d`. Throw DbError.
    void createTrigger(const TriggerDefinition& d);
    void dropTrigger(const QString& name);
    QString triggerText(const TriggerDefinition& d);
    // How the engine indexes the words of a text, for a search that need not read every row.
    WordIndexing wordIndexing();
    // Makes index `name` of the words of `expression`, the program's SQL over `table`'s
    // columns, where the engine indexes expressions (Engine::createWordIndex). Throws DbError.
    void createWordIndex(const QString& name, const QString& table, const QString& expression);

    // For the layer's own classes.
    JetSql::Ptr translate(const QString& text);
    std::shared_ptr<Statement> prepare(const std::string& sql);
    bool isTable(const QString& name);
    Engine& engine();

private:
    friend class Transaction;
    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    // Rolls back whatever is still open and reports nothing: for a guard that is unwinding,
    // where the engine may already have ended the transaction itself.
    void abandonTrans() noexcept;
    void schemaChanged();
    // Speaks the new engine's dialect.
    void started();

    // A table's column as a write sees it: its range when it holds whole numbers.
    struct WriteColumn {
        QString name;
        bool whole = false;
        qint64 min = 0, max = 0;
    };
    const std::vector<WriteColumn>& writeColumns(const QString& table);
    TriggerDefinition inEngineSql(const TriggerDefinition& d);
    QString inEngineSql(const QString& expression);
    std::string withWholeNumbers(const Translation& t);

    std::unique_ptr<Engine> engine_;
    QString path_;
    JetSql jet_;
    QHash<QString, std::vector<WriteColumn>> writeColumns_; // lower-case table name
    std::function<void(const QByteArray&)> watch_;
};

} // namespace zel
