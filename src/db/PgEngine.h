#pragma once

#include "Engine.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>

struct pg_conn;
struct pg_result;

namespace zel {

class PgStatement;

// Whether a project name is a server database's connection address rather than a file.
bool IsServerProject(const QString& name);
// The address as it may be shown or logged: any password in it left out.
QString ShownServerName(const QString& uri);
// The password RememberServerPassword keeps for the address, empty when none.
QString RememberedServerPassword(const QString& uri);

// A project kept in a database on a PostgreSQL server, named by a connection URI. Passwords
// come from the server's own client configuration (the password file, the environment) or
// from the URI; none is ever kept by the program.
class PgEngine final : public Engine {
public:
    // Throw DbError.
    static std::unique_ptr<PgEngine> open(const QString& uri, OpenAccess access);
    // Makes the program's own support (the text extension, the functions, the project's
    // marks) in an empty database and opens it; refuses a database that holds tables.
    static std::unique_ptr<PgEngine> create(const QString& uri);
    ~PgEngine() override;

    const QString& name() const { return name_; }
    // The connection's socket, readable when the server has sent something: a notice of
    // another user's commit, above all. -1 when closed.
    int socket() const;

    bool isReadOnly() const override { return readOnly_; }
    SqlDialect dialect() const override { return SqlDialect::Server; }
    QString spelling(const QString& name) override;
    std::shared_ptr<Statement> prepare(const std::string& sql) override;
    void executeNative(const QString& statement) override;
    qint64 changes() override { return changes_; }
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
    WordIndexing wordIndexing() const override { return WordIndexing::Expression; }
    void createWordIndex(const QString& name, const QString& table,
                         const QString& expression) override;
    void selectInto(const Translation& t) override;
    void alterColumn(const Translation& t) override;

    QString rowKey() const override;
    QString rowKeyMatch(int param) const override;
    QString sameValue(const QString& column, int param) const override;

    // For the engine's statements: runs `sql` (parameters $1, $2 ...) and owns nothing of the
    // result it returns. Throws DbError for a failure, after freeing the result.
    pg_result* run(const char* sql, int count, const char* const* values, const int* lengths,
                   const int* formats);
    // In a transaction, takes the project's lock unless it is held: one writing transaction
    // at a time, as on a file. Throws DbError (locked) when the wait runs out.
    void lockForWrite();
    // The column facts of a result, from `first` on.
    std::vector<ColumnInfo> describe(const pg_result* result, int first);

private:
    PgEngine() = default;
    void connect(const QString& uri, OpenAccess access);
    [[noreturn]] void raise(pg_result* result, const QString& context = {});
    // Runs statements of the engine's own without parameters or rows.
    void exec(const QByteArray& sql);
    qint64 number(const QByteArray& sql);
    // Runs a catalogue query of the engine's own with one text as its parameter $1.
    pg_result* runWith(const char* sql, const QString& value);
    // Takes in what the server sent: notifications of other users' commits.
    void readNotifications();

    // A table's columns as the catalogue knows them, by table id and then column number.
    struct CatalogColumn {
        QString name;
        ColumnInfo::Type type = ColumnInfo::Type::Other;
        int size = 0;
    };
    struct CatalogTable {
        QString name;
        QHash<int, CatalogColumn> columns;
    };
    const CatalogTable* catalogTable(unsigned oid);
    QString findTable(const QString& name);

    pg_conn* conn_ = nullptr;
    QString name_;
    bool readOnly_ = false;
    qint64 changes_ = 0, ownChanges_ = 0, notified_ = 0, schemaVersion_ = 0;
    quint64 opening_ = 0;
    // The project's lock in this transaction: none, to be taken with its first statement,
    // not taken by a reading one, or held.
    enum class Lock { None, Pending, Reading, Held } lock_ = Lock::None;
    QHash<QByteArray, std::shared_ptr<PgStatement>> statements_;
    QHash<unsigned, CatalogTable> tables_;
    QSet<QString> knownTables_;         // lower case: names isTable found to be tables
    QHash<QString, QString> spellings_; // lower case -> stored; empty until first asked
    std::function<void(const QByteArray&)> watch_;
};

} // namespace zel
