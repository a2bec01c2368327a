#pragma once

#include "ColumnInfo.h"
#include "EngineValue.h"
#include "JetSql.h"
#include "StoredValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zel {

// One prepared statement of an engine, kept by it for reuse. Parameters are written ?1, ?2 ...
// in the statement's text.
class Statement {
public:
    virtual ~Statement() = default;
    // Binds parameter `index` (from 1); the value must live until the statement is reset.
    virtual void bind(int index, const StoredValue& value) = 0;
    // Runs the statement, or moves to its next row: true with a row to read, false once it
    // is done. Throws DbError.
    virtual bool step() = 0;
    // Ready to run again from the start, its bindings cleared.
    virtual void reset() noexcept = 0;
    // Column `column` of the current row; its bytes live until the next step or reset.
    virtual EngineValue value(int column) const = 0;
    // The result's columns from `first` on. Read after the first step: a statement prepared
    // before another user changed the schema is prepared again by then.
    virtual std::vector<ColumnInfo> columns(int first) = 0;
};

// Resets a statement when it goes out of scope, however the scope is left.
struct StatementRun {
    Statement& statement;
    ~StatementRun() { statement.reset(); }
};

// The program a project names as its maker: ours ("ZELC").
inline constexpr qint64 kProjectApplicationId = 1514490947;

enum class OpenAccess { ReadWrite, ReadOnly };

// How much of a file holds data and how much is free pages a compaction would return.
struct SpaceUse {
    qint64 fileBytes = 0, freeBytes = 0;
};

// Differs from a mark taken earlier on the same connection whenever the project may have
// changed in between: another connection committed, this one wrote rows, or the schema
// changed. Marks of one opening never equal another's.
struct ChangeMark {
    quint64 opening = 0;
    qint64 dataVersion = 0, ownChanges = 0, schemaVersion = 0;
    bool operator==(const ChangeMark&) const = default;
};

// A table's column as its definition declares it.
struct TableColumn {
    QString name;
    ColumnInfo::Type type = ColumnInfo::Type::Other;
    int size = 0;
};

// The objects of a project's schema the program makes and looks for. The engines' own
// objects (the file engine's internal tables, the server engine's support) are not among them.
enum class SchemaKind { Table, View, Index, Trigger };

// One such object. `text` is what the engine keeps of a trigger's definition, compared with
// Engine::triggerText to tell whether the trigger is as the program makes it now.
struct SchemaObject {
    SchemaKind kind = SchemaKind::Table;
    QString name, table, text;
};

enum class TriggerEvent { Insert, Update, Delete };

// How an engine indexes the words of a text, for a search that need not read every row.
enum class WordIndexing {
    None,
    // A full-text table beside the rows, which the program fills and triggers keep in step; a
    // search asks it for the rows first (the file engine's).
    Table,
    // An index over the text's expression, kept by the engine itself, which the engine's own
    // Like on that same expression reads (the server's trigram index).
    Expression,
};

// A trigger run after each row a write touches: `body` runs when `when` (if any) holds, both
// in the engine's SQL with NEW and OLD naming the row after and before the write. An update
// trigger with `updateOf` runs only for writes that name one of those columns.
struct TriggerDefinition {
    QString name, table;
    TriggerEvent event = TriggerEvent::Insert;
    QStringList updateOf;
    QString when;
    QStringList body;
};

// What one database engine does for a Connection. Everything above the engine layer speaks to
// the Connection; each engine keeps its own handle, statements and caches.
class Engine {
public:
    virtual ~Engine() = default;

    virtual bool isReadOnly() const = 0;
    // The SQL the engine speaks, and the stored spelling of a table's or column's name
    // (matched without regard to case; empty when unknown) for engines whose names are
    // matched exactly.
    virtual SqlDialect dialect() const = 0;
    virtual QString spelling(const QString& name) = 0;
    // The statement for `sql`, exactly one statement of the engine's SQL. Throws DbError.
    virtual std::shared_ptr<Statement> prepare(const std::string& sql) = 0;
    // Runs one statement of the engine's own SQL as it stands. Throws DbError.
    virtual void executeNative(const QString& statement) = 0;
    // Rows changed by the last statement this engine ran.
    virtual qint64 changes() = 0;
    // The schema changed: facts cached about tables and statements are stale.
    virtual void schemaChanged() = 0;

    virtual bool inTransaction() const = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Rolls back whatever is still open and reports nothing.
    virtual void abandon() noexcept = 0;

    virtual void attach(const QString& path, const QString& alias) = 0;
    virtual void detach(const QString& alias) noexcept = 0;
    virtual void setBusyTimeout(int milliseconds) = 0;
    virtual void watchStatements(std::function<void(const QByteArray&)> watch) = 0;
    virtual void takeReadLock() = 0;
    virtual QString integrityCheck() = 0;
    virtual QString quickCheck() = 0;
    virtual SpaceUse space() = 0;
    virtual qint64 dataVersion() = 0;
    virtual int formatVersion() = 0;
    virtual void setFormatVersion(int version) = 0;
    virtual qint64 applicationId() = 0;
    virtual ChangeMark changeMark() = 0;
    virtual bool backupTo(const QString& destination,
                          const std::function<bool(int done, int total)>& step) = 0;
    virtual void compactTo(const QString& destination, const std::function<bool()>& keepGoing) = 0;

    virtual bool isTable(const QString& name) = 0;
    // The table's columns in their order; none for a table that does not exist.
    virtual std::vector<TableColumn> tableColumns(const QString& table) = 0;
    virtual std::vector<SchemaObject> schemaObjects() = 0;
    // What schemaObjects() gives as the text of the trigger `d` makes.
    virtual QString triggerText(const TriggerDefinition& d) = 0;
    // Make and drop triggers; dropping one that is not there does nothing. Throw DbError.
    virtual void createTrigger(const TriggerDefinition& d) = 0;
    virtual void dropTrigger(const QString& name) = 0;
    virtual WordIndexing wordIndexing() const = 0;
    // Makes index `name` of the words of `expression` (the engine's SQL over `table`'s
    // columns), where the engine indexes expressions: inside a transaction as part of it,
    // outside one without holding up other users' writes. A failure changes nothing, and a
    // transaction goes on. Throws DbError.
    virtual void createWordIndex(const QString& name, const QString& table,
                                 const QString& expression) = 0;
    // The two statement kinds whose work differs between engines beyond their text.
    virtual void selectInto(const Translation& t) = 0;
    virtual void alterColumn(const Translation& t) = 0;

    // What names a row of a table for as long as nobody changes it, as a whole number: an
    // expression to select, and the condition that finds the row with parameter `param`.
    virtual QString rowKey() const = 0;
    virtual QString rowKeyMatch(int param) const = 0;
    // The condition that `column` (quoted) holds exactly the value of parameter `param`,
    // Nulls and case included.
    virtual QString sameValue(const QString& column, int param) const = 0;
};

} // namespace zel
