#pragma once

#include "JetSql.h"
#include "LockFile.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zel {

// Column facts derived once per prepared statement.
struct ColumnInfo {
    enum class Type { Text, Memo, Short, Long, Counter, Bit, DateTime, Double, Other };
    QString name;
    QString table;  // base table it comes from, if any
    QString origin; // base column name, if any
    Type type = Type::Other;
    int definedSize = 0;
};

// A prepared statement kept by the connection for reuse; reset after every use.
struct PreparedStatement {
    sqlite3_stmt* stmt = nullptr;
    ~PreparedStatement();
};

// One open project file. Opens only existing database files, keeps the "ldb" lock file
// beside the project while open, runs statements of the program's dialect, and offers
// transactions, compaction and online backups.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // ReadOnly is for readings that must leave no trace: the file is opened so that nothing
    // can write it, and no lock file is made. ReadWrite falls back to reading a file that
    // cannot be written.
    enum class Access { ReadWrite, ReadOnly };
    void open(const QString& path, Access access = Access::ReadWrite); // throws DbError
    // Creates a new, empty database file and opens it; refuses a file that exists.
    void create(const QString& path);
    bool isOpen() const { return db_ != nullptr; }
    bool isReadOnly() const;
    void close();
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
    struct Space {
        qint64 fileBytes = 0, freeBytes = 0;
    };
    Space space();

    // Changes whenever another connection commits a change to the file.
    qint64 dataVersion();

    // The project format the file is marked with, 0 for a file made before formats were
    // numbered; and the mark. Throw DbError.
    int formatVersion();
    void setFormatVersion(int version);
    // The program the file's header names as its maker: kApplicationId for ours, 0 for none.
    qint64 applicationId();
    static constexpr qint64 kApplicationId = 1514490947; // "ZELC"

    // Differs from a mark taken earlier on this connection whenever the file may have changed
    // in between: another connection committed, this one wrote rows, or the schema changed.
    // Marks of one opening never equal another's, so a reopened file never looks unchanged.
    struct ChangeMark {
        quint64 opening = 0;
        qint64 dataVersion = 0, ownChanges = 0, schemaVersion = 0;
        bool operator==(const ChangeMark&) const = default;
    };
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

    // For the layer's own classes.
    JetSql::Ptr translate(const QString& text);
    std::shared_ptr<PreparedStatement> prepare(const std::string& sql);
    // Result columns of a stepped or prepared statement from column `first` on.
    std::vector<ColumnInfo> describeColumns(sqlite3_stmt* stmt, int first);
    bool isTable(const QString& name);
    [[noreturn]] void raise(int rc, const QString& context = {}) const;

private:
    friend class Transaction;
    // The engine's handle stays inside the layer: everything above goes through its classes.
    friend class Recordset;
    sqlite3* handle() const { return db_; }
    void applyWatch();

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    // Rolls back whatever is still open and reports nothing: for a guard that is unwinding,
    // where the engine may already have ended the transaction itself.
    void abandonTrans() noexcept;

    // A table's column as a write sees it: its range when it holds whole numbers.
    struct WriteColumn {
        QString name;
        bool whole = false;
        qint64 min = 0, max = 0;
    };
    const std::vector<WriteColumn>& writeColumns(const QString& table);
    std::string withWholeNumbers(const Translation& t);
    void runSelectInto(const Translation& t);
    void runAlterColumn(const Translation& t);
    void exec(const char* sql);
    qint64 pragmaNumber(const char* pragma);
    // Prepares exactly one statement and runs it; any text after it is an error.
    void execOne(const QString& statement);

    sqlite3* db_ = nullptr;
    quint64 opening_ = 0;
    QString path_;
    JetSql jet_;
    void schemaChanged();

    QHash<QByteArray, std::shared_ptr<PreparedStatement>> statements_;
    QHash<QString, bool> counters_; // "table.column" -> filled in by the engine
    QHash<QString, std::vector<WriteColumn>> writeColumns_; // lower-case table name
    std::unique_ptr<LockFile> lock_;
    std::function<void(const QByteArray&)> watch_;
};

} // namespace zel
