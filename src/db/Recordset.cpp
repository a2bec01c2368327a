/*
 * Reads every row of a query into memory at open and lets the caller move over them, read fields
 * and write changes back to one base table. Impl keeps the rows as fixed-width runs of Cell, with
 * text and blob bytes in one shared arena, plus a parallel list of row keys, a deleted flag per
 * row and a view of row indexes that the filter and the moves work on. A change or a new row is
 * gathered in pending until update() builds an INSERT or UPDATE; deleteRow() builds a DELETE. The
 * key that comes back is used to reread the row into place. Every move and addNew first writes any
 * pending edit, while setFilter, deleteRow and cancelUpdate discard it.
 */
#include "Recordset.h"

#include "DbError.h"
#include "EngineValue.h"
#include "GrowBuffer.h"
#include "RecordFilter.h"
#include "StoredValue.h"

#include <QHash>
#include <bit>
#include <optional>

namespace zel {

namespace {

// One stored value as the engine returned it; text and blobs live in the set's arena.
struct Cell {
    // Which fields below matter: i alone for Integer and Real, i with size for Text and Blob,
    // neither for Null.
    enum Kind : std::uint8_t { Null, Integer, Real, Text, Blob };
    std::int64_t i = 0; // integer, the bits of a real, or the offset of text in the arena
    // Byte count of the Text or Blob bytes starting at offset i in the arena.
    std::uint32_t size = 0;
    Kind kind = Null;
};

// Thrown whenever a read, write or move needs a current row and pos is outside view or lands on a
// row marked deleted.
[[noreturn]] void noCurrentRow() {
    throw DbError(DbError::kNoCurrentRow, QStringLiteral("Either BOF or EOF is True, or the current record "
                                                         "has been deleted. Requested operation requires a "
                                                         "current record."));
}

} // namespace

// All of a set's state. Rows are addressed by their index r in storage order; cells, rowids (when
// kept) and deleted grow together, and view holds the r values that are visible.
struct Recordset::Impl {
    Connection* conn = nullptr;
    JetSql::Ptr translation;
    std::vector<ColumnInfo> cols;
    QHash<QString, int> byName; // lower-case name -> column
    // True only when the query names a base table that exists as a table; without it every write
    // throws and no key column is selected.
    bool hasRowid = false;
    // Empty unless hasRowid; the table every write goes to.
    QString table;
    // Columns per row, not counting the key column the rowid statement returns first.
    int width = 0;

    // Cell c of row r is at r * width + c; with width 4, column 1 of row 2 is cell 9.
    GrowBuffer<Cell> cells; // row-major, width cells per row
    // One key per row when hasRowid, used to find the row again for updates, deletes and rereads.
    GrowBuffer<std::int64_t> rowids;
    // One flag per row; a deleted row stays in storage so every stored index stays valid, and
    // moves, counts and filters skip it.
    std::vector<std::uint8_t> deleted;
    // Bytes of every text and blob read or written; cells keep offsets, not pointers, because the
    // arena may move when it grows.
    GrowBuffer<char> arena;

    // New rows are appended here whether or not they pass the current filter.
    std::vector<int> view; // rows passing the filter
    int pos = 0;           // index into view; -1 before the first, view.size() after the last
    std::unique_ptr<RecordFilter> filter;

    // Change edits the current row; Add builds a new row that exists only in pending until
    // update().
    enum class Edit { None, Change, Add } edit = Edit::None;
    // One cell per column while editing; only columns flagged in changed are written or read back.
    std::vector<Cell> pending;
    std::vector<std::uint8_t> changed;

    // Maps pos to a row index, or -1 when pos is before the first or after the last entry of view.
    int row() const { return pos >= 0 && pos < int(view.size()) ? view[size_t(pos)] : -1; }

    // Copies the engine's bytes into the arena at once, because the pointer a statement gives is
    // valid only until its next step or reset.
    void storeCell(Cell& c, const Statement& st, int col) {
        const EngineValue v = st.value(col);
        switch (v.kind) {
        case EngineValue::Integer:
            c.kind = Cell::Integer;
            c.i = v.integer;
            break;
        case EngineValue::Real:
            c.kind = Cell::Real;
            c.i = std::bit_cast<std::int64_t>(v.real);
            break;
        case EngineValue::Text:
        case EngineValue::Blob:
            c.kind = v.kind == EngineValue::Text ? Cell::Text : Cell::Blob;
            c.size = std::uint32_t(v.size);
            c.i = std::int64_t(arena.size());
            arena.append(v.bytes, c.size); // an empty value may come without a pointer
            break;
        default:
            // Null, and any kind not listed, leaves a default Null cell.
            c = Cell{};
        }
    }

    // Never null, so that an empty text stays an empty text and not a Null.
    const char* bytes(const Cell& c) const {
        // A zero-length cell gets this byte instead of an address in the arena, which may have no
        // storage yet.
        static const char none = 0;
        return c.size ? arena.data() + c.i : &none;
    }

    // Appends the UTF-8 bytes to the arena and returns a Text cell at their offset; an empty array
    // gives a Text cell of size 0, not a Null.
    Cell textCell(const QByteArray& utf8) {
        Cell c;
        c.kind = Cell::Text;
        c.size = std::uint32_t(utf8.size());
        c.i = std::int64_t(arena.size());
        arena.append(utf8.constData(), size_t(utf8.size()));
        return c;
    }

    // Rebuilds the engine's form of the value, pointing into the arena for text and blobs, so
    // ReadValue converts stored and pending cells by the column's declared type alike.
    QVariant toVariant(const Cell& c, const ColumnInfo& col) const {
        EngineValue v;
        switch (c.kind) {
        case Cell::Integer:
            v.kind = EngineValue::Integer;
            v.integer = c.i;
            break;
        case Cell::Real:
            v.kind = EngineValue::Real;
            v.real = std::bit_cast<double>(c.i);
            break;
        case Cell::Text:
        case Cell::Blob:
            v.kind = c.kind == Cell::Text ? EngineValue::Text : EngineValue::Blob;
            v.bytes = bytes(c);
            v.size = int(c.size);
            break;
        default:
            break;
        }
        return ReadValue(v, col);
    }

    // The value a write stores, converted by the column's declared type.
    Cell convert(const ColumnInfo& col, const QVariant& v) {
        const StoredValue s = ConvertForWrite(col, v);
        Cell c;
        switch (s.kind) {
        case StoredValue::Integer:
            c.kind = Cell::Integer;
            c.i = s.integer;
            break;
        case StoredValue::Real:
            c.kind = Cell::Real;
            c.i = std::bit_cast<std::int64_t>(s.real);
            break;
        case StoredValue::Text:
            return textCell(s.text);
        // Any other kind the conversion gives, Null included, leaves a Null cell.
        default:
            break;
        }
        return c;
    }

    // The cell as a parameter; its text stays in the arena, which outlives the statement's run.
    StoredValue stored(const Cell& c) const {
        StoredValue v;
        switch (c.kind) {
        case Cell::Integer:
            v.kind = StoredValue::Integer;
            v.integer = c.i;
            break;
        case Cell::Real:
            v.kind = StoredValue::Real;
            v.real = std::bit_cast<double>(c.i);
            break;
        case Cell::Text:
        case Cell::Blob:
            v.kind = c.kind == Cell::Text ? StoredValue::Text : StoredValue::Blob;
            // fromRawData wraps the arena bytes without copying them.
            v.text = QByteArray::fromRawData(bytes(c), qsizetype(c.size));
            break;
        default:
            break;
        }
        return v;
    }

    // Quotes a name for statement text, doubling embedded quotes: the name a"b becomes "a""b".
    static QString q(const QString& n) {
        return QLatin1Char('"') + QString(n).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    }

    // Columns written back: those that come straight from the base table.
    bool writable(int c) const {
        return !cols[size_t(c)].origin.isEmpty() &&
               cols[size_t(c)].table.compare(table, Qt::CaseInsensitive) == 0;
    }

    // "... WHERE <the row's key> AND a is exactly ? AND ..." over every column read from the
    // table, so that a row changed by someone else since it was read matches nothing.
    QString matchClause(int firstParam) const {
        // With firstParam 3 and two writable columns x and z, the file engine gives WHERE rowid =
        // ?3 AND "x" IS ?4 COLLATE BINARY AND "z" IS ?5 COLLATE BINARY.
        Engine& e = conn->engine();
        QString where = QLatin1String(" WHERE ") + e.rowKeyMatch(firstParam);
        int p = firstParam + 1;
        for (int c = 0; c < width; ++c)
            if (writable(c))
                where += QLatin1String(" AND ") + e.sameValue(q(cols[size_t(c)].origin), p++);
        return where;
    }

    // The values matchClause compares, from parameter `firstParam` on.
    void matchValues(std::vector<StoredValue>& params, int r) const {
        StoredValue key;
        key.kind = StoredValue::Integer;
        // The key first, then each writable column's value as read at open or last reread, never
        // the pending one, in the same order matchClause numbers them.
        key.integer = rowids[size_t(r)];
        params.push_back(key);
        for (int c = 0; c < width; ++c)
            if (writable(c)) params.push_back(stored(cells[size_t(r) * size_t(width) + size_t(c)]));
    }

    // Runs a write of one row that reports the row's key; the key, or nothing when no row
    // was written.
    std::optional<std::int64_t> writeRow(const QString& sql,
                                         const std::vector<StoredValue>& params) {
        // The key comes back through RETURNING, so a write that matched no row is told apart from
        // one that did without asking for a change count.
        auto ps = conn->prepare(
            (sql + QStringLiteral(" RETURNING ") + conn->engine().rowKey()).toStdString());
        StatementRun run{*ps};
        for (size_t k = 0; k < params.size(); ++k)
            ps->bind(int(k + 1), params[k]);
        // No returned row: the WHERE clause matched nothing.
        if (!ps->step()) return std::nullopt;
        const std::int64_t key = ps->value(0).integer;
        // Steps to the end so the statement runs to completion before its key is handed back.
        while (ps->step()) {
        }
        return key;
    }

    // Always throws; it looks the key up again only to word the message, so a row that still
    // exists is reported as changed and a missing one as deleted.
    [[noreturn]] void changedMeanwhile(int r) {
        bool exists = false;
        {
            auto ps = conn->prepare((QStringLiteral("SELECT 1 FROM %1 WHERE ").arg(q(table)) +
                                     conn->engine().rowKeyMatch(1))
                                        .toStdString());
            StatementRun run{*ps};
            StoredValue key;
            key.kind = StoredValue::Integer;
            key.integer = rowids[size_t(r)];
            ps->bind(1, key);
            exists = ps->step();
        }
        throw DbError(DbError::kRowChanged,
                      exists ? QStringLiteral("Row cannot be located for updating. Some values may have been "
                                              "changed by another user since it was last read.")
                             : QStringLiteral("The row has been deleted by another user since it was read."));
    }

    // Rereads one row by key into row r, so the row as stored, including column defaults for a new
    // row, replaces what was sent.
    void readRow(std::int64_t rowid, int r) {
        QStringList list;
        for (int c = 0; c < width; ++c)
            list << (writable(c) ? q(cols[size_t(c)].origin) : QStringLiteral("NULL"));
        auto ps = conn->prepare(
            (QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(list.join(QLatin1Char(',')), q(table)) +
             conn->engine().rowKeyMatch(1))
                .toStdString());
        StatementRun run{*ps};
        StoredValue key;
        key.kind = StoredValue::Integer;
        key.integer = rowid;
        ps->bind(1, key);
        // When the key is no longer found, the row's cells are left as they were.
        if (ps->step())
            for (int c = 0; c < width; ++c)
                storeCell(cells[size_t(r) * size_t(width) + size_t(c)], *ps, c);
    }
};

// Translates the text, runs it once and keeps every result row; a text that is not a query is
// executed and leaves the set closed.
Recordset::Recordset(Connection& connection, const QString& sqlOrTable) : d(std::make_unique<Impl>()) {
    d->conn = &connection;
    d->translation = connection.translate(sqlOrTable);
    const Translation& t = *d->translation;
    if (t.kind != Translation::Kind::Query) {
        connection.execute(sqlOrTable);
        return;
    }
    // Only a result whose base table really is a table gets the rowid variant of the statement and
    // becomes writable.
    d->hasRowid = !t.baseTable.isEmpty() && connection.isTable(t.baseTable);
    d->table = d->hasRowid ? t.baseTable : QString();
    auto ps = connection.prepare(d->hasRowid ? t.rowidSql : t.sql);
    StatementRun run{*ps};
    // In the rowid variant column 0 is the key, so result columns start at 1.
    const int first = d->hasRowid ? 1 : 0;
    bool more = ps->step();
    // Column facts are read after the first step: a statement prepared before another user
    // changed the schema is prepared again by the engine during it.
    d->cols = ps->columns(first);
    // The writes back name the table as the engine spells it.
    for (const ColumnInfo& c : d->cols)
        if (!c.origin.isEmpty() && c.table.compare(d->table, Qt::CaseInsensitive) == 0) {
            // The first column read straight from the base table supplies its spelling; the
            // comparison ignores case, so a table typed as tasks may become Tasks.
            d->table = c.table;
            break;
        }
    const int width = int(d->cols.size());
    d->width = width;
    for (; more; more = ps->step()) {
        // Keys and cells grow in step: one key and width cells per row.
        if (d->hasRowid) *d->rowids.grow(1) = ps->value(0).integer;
        Cell* row = d->cells.grow(size_t(width));
        for (int c = 0; c < width; ++c)
            d->storeCell(row[c], *ps, c + first);
    }

    d->byName = NameColumns(d->cols);

    // The row count follows from the cell count; a result with no columns gives no rows.
    const int rows = d->width ? int(d->cells.size() / size_t(d->width)) : 0;
    if (!d->hasRowid)
        d->rowids.clear();
    d->deleted.assign(size_t(rows), 0);
    d->view.resize(size_t(rows));
    // Every row starts visible and not deleted, in result order, with pos on the first.
    for (int r = 0; r < rows; ++r)
        d->view[size_t(r)] = r;
    d->pos = 0;
    open_ = true;
}

Recordset::~Recordset() = default;

// Drops row data and the view; column facts, keys and deleted flags stay, and the closed set
// reports both eof and bof.
void Recordset::close() {
    d->cells.clear();
    d->arena.clear();
    d->view.clear();
    open_ = false;
}

// A closed set, an empty view, or pos at or past the end all count as end of file.
bool Recordset::eof() const { return !open_ || d->pos >= int(d->view.size()) || d->view.empty(); }
bool Recordset::bof() const { return !open_ || d->pos < 0 || d->view.empty(); }

// Writes a pending edit before a move, so leaving a row never drops its changes.
static void settle(Recordset& rs, bool pending) {
    if (pending)
        rs.update();
}

void Recordset::moveFirst() {
    settle(*this, d->edit != Impl::Edit::None);
    d->pos = 0;
    // Skips rows deleted since they were read; if all are deleted pos ends at view.size(), which
    // is eof.
    while (d->pos < int(d->view.size()) && d->deleted[size_t(d->view[size_t(d->pos)])])
        ++d->pos;
}

void Recordset::moveLast() {
    settle(*this, d->edit != Impl::Edit::None);
    d->pos = int(d->view.size()) - 1;
    while (d->pos >= 0 && d->deleted[size_t(d->view[size_t(d->pos)])])
        --d->pos;
    // Every row deleted: pos goes past the end rather than before the start, so eof holds.
    if (d->pos < 0)
        d->pos = int(d->view.size());
}

void Recordset::moveNext() {
    // Moving past the end throws; moving onto it does not, so a loop ends with eof true.
    if (eof())
        noCurrentRow();
    settle(*this, d->edit != Impl::Edit::None);
    // At least one step, then past any deleted rows.
    do
        ++d->pos;
    while (d->pos < int(d->view.size()) && d->deleted[size_t(d->view[size_t(d->pos)])]);
}

void Recordset::movePrevious() {
    if (bof())
        noCurrentRow();
    settle(*this, d->edit != Impl::Edit::None);
    // At least one step back, then past any deleted rows; running off the start leaves pos at -1,
    // which is bof.
    do
        --d->pos;
    while (d->pos >= 0 && d->deleted[size_t(d->view[size_t(d->pos)])]);
}

// Counts visible rows not marked deleted; rows added by update() count, as they join the view.
int Recordset::recordCount() const {
    int n = 0;
    for (int r : d->view)
        n += d->deleted[size_t(r)] ? 0 : 1;
    return n;
}

int Recordset::fieldCount() const { return d->width; }

const ColumnInfo& Recordset::field(int index) const {
    if (index < 0 || index >= d->width)
        throw DbError(DbError::kNoSuchField,
                      QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                     "name or ordinal (%1).")
                          .arg(index));
    return d->cols[size_t(index)];
}

// The name is lower-cased first, so lookups ignore case.
int Recordset::fieldIndex(const QString& name) const { return d->byName.value(name.toLower(), -1); }

static int requireField(const Recordset& rs, const QString& name) {
    const int i = rs.fieldIndex(name);
    if (i < 0)
        throw DbError(DbError::kNoSuchField,
                      QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                     "name or ordinal (%1).")
                          .arg(name));
    return i;
}

QVariant Recordset::value(const QString& name) const { return value(requireField(*this, name)); }

// An edited column answers with its pending value; in Add mode an untouched column answers Null,
// as nothing has been stored yet.
QVariant Recordset::value(int index) const {
    const ColumnInfo& col = field(index);
    if (d->edit != Impl::Edit::None && d->changed[size_t(index)])
        return d->toVariant(d->pending[size_t(index)], col);
    if (d->edit == Impl::Edit::Add)
        return {};
    const int r = d->row();
    // Otherwise the current row must exist and not be deleted.
    if (r < 0 || d->deleted[size_t(r)])
        noCurrentRow();
    return d->toVariant(d->cells[size_t(r) * size_t(d->width) + size_t(index)], col);
}

int Recordset::definedSize(const QString& name) const { return field(requireField(*this, name)).definedSize; }

void Recordset::setValue(const QString& name, const QVariant& value) { setValue(requireField(*this, name), value); }

void Recordset::setValue(int index, const QVariant& value) {
    const ColumnInfo& col = field(index);
    // Only columns read straight from the base table can be written, and only when the set has row
    // keys.
    if (!d->hasRowid || !d->writable(index))
        throw DbError(DbError::kNotUpdatable,
                      QStringLiteral("Cannot update '%1'; the field or the set is read-only.").arg(col.name));
    // The first write to an unedited row starts a Change edit; in Add mode the edit simply
    // continues.
    if (d->edit == Impl::Edit::None) {
        const int r = d->row();
        if (r < 0 || d->deleted[size_t(r)])
            noCurrentRow();
        d->edit = Impl::Edit::Change;
        d->pending.assign(size_t(d->width), Cell{});
        d->changed.assign(size_t(d->width), 0);
    }
    // The value is converted now and its text copied into the arena; pending keeps only the Cell.
    d->pending[size_t(index)] = d->convert(col, value);
    d->changed[size_t(index)] = 1;
}

// Any edit in progress is written first, then a new row starts with every column unset.
void Recordset::addNew() {
    if (!d->hasRowid)
        throw DbError(DbError::kNotUpdatable, QStringLiteral("Cannot add a row; the set is read-only."));
    if (d->edit != Impl::Edit::None)
        update();
    d->edit = Impl::Edit::Add;
    d->pending.assign(size_t(d->width), Cell{});
    d->changed.assign(size_t(d->width), 0);
}

void Recordset::cancelUpdate() {
    d->edit = Impl::Edit::None;
    d->pending.clear();
    d->changed.clear();
}

void Recordset::update() {
    // Nothing to do when no edit is open.
    if (d->edit == Impl::Edit::None)
        return;
    const QString table = Impl::q(d->table);
    QStringList names;
    std::vector<int> which;
    // Changed columns in column order; names and which stay aligned, entry for entry.
    for (int c = 0; c < d->width; ++c)
        if (d->changed[size_t(c)]) {
            names << Impl::q(d->cols[size_t(c)].origin);
            which.push_back(c);
        }
    if (d->edit == Impl::Edit::Add) {
        QString sql;
        // A new row with no column set takes every column's default.
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList params;
            // Placeholders are numbered from 1 in the order of changed columns: two set columns
            // give ?1,?2.
            for (size_t k = 0; k < which.size(); ++k)
                params << QStringLiteral("?%1").arg(k + 1);
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, names.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
        }
        std::vector<StoredValue> params;
        for (int c : which)
            params.push_back(d->stored(d->pending[size_t(c)]));
        const std::optional<std::int64_t> written = d->writeRow(sql, params);
        // The insert gave back no key.
        if (!written)
            throw DbError(DbError::kUnspecified, QStringLiteral("The new row was not written."));
        const std::int64_t rowid = *written;
        // The new row's index equals the number of keys so far, as each row here has exactly one
        // key.
        const int r = int(d->rowids.size());
        *d->rowids.grow(1) = rowid;
        d->deleted.push_back(0);
        // Blank cells first, so a reread that finds nothing leaves Nulls.
        std::fill_n(d->cells.grow(size_t(d->width)), d->width, Cell{});
        d->readRow(rowid, r);
        // The new row becomes current and visible even when the filter would exclude it.
        d->view.push_back(r);
        d->pos = int(d->view.size()) - 1;
    } else if (!which.empty()) {
        const int r = d->row();
        QStringList sets;
        for (size_t k = 0; k < which.size(); ++k)
            sets << QStringLiteral("%1 = ?%2").arg(names[qsizetype(k)]).arg(k + 1);
        // The match parameters follow the SET ones: with two columns changed, SET uses ?1 and ?2
        // and the key is ?3.
        const int first = int(which.size()) + 1;
        const QString sql = QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QLatin1Char(','))) +
                            d->matchClause(first);
        std::vector<StoredValue> params;
        for (int c : which)
            params.push_back(d->stored(d->pending[size_t(c)]));
        d->matchValues(params, r);
        const std::optional<std::int64_t> written = d->writeRow(sql, params);
        // changedMeanwhile throws, so the edit stays pending and the stored row is untouched.
        if (!written) d->changedMeanwhile(r);
        // An engine whose row keys follow each change of a row gives the new one.
        d->rowids[size_t(r)] = *written;
        // Rereading stores what the table now holds, the unchanged columns included.
        d->readRow(*written, r);
    }
    // The edit ends only after the write succeeded.
    cancelUpdate();
}

// Deletes the current row only if every writable column still holds what was read, then marks it
// deleted locally.
void Recordset::deleteRow() {
    if (!d->hasRowid)
        throw DbError(DbError::kNotUpdatable, QStringLiteral("Cannot delete; the set is read-only."));
    // Any edit in progress is discarded, not written.
    cancelUpdate();
    const int r = d->row();
    if (r < 0 || d->deleted[size_t(r)])
        noCurrentRow();
    std::vector<StoredValue> params;
    d->matchValues(params, r);
    // The DELETE's parameters are just the match values, numbered from 1.
    if (!d->writeRow(QStringLiteral("DELETE FROM %1").arg(Impl::q(d->table)) + d->matchClause(1),
                     params))
        d->changedMeanwhile(r);
    // The row keeps its place in view and stays current, so reads throw until a move.
    d->deleted[size_t(r)] = 1;
}

// Any edit in progress is discarded, and the view is rebuilt over every stored row, rows added
// since open included.
void Recordset::setFilter(const QString& filter) {
    cancelUpdate();
    d->filter.reset();
    const int rows = int(d->deleted.size());
    d->view.clear();
    // No filter: every row goes back into the view; deleted ones are still skipped by moves and
    // counts.
    if (filter.trimmed().isEmpty()) {
        for (int r = 0; r < rows; ++r)
            d->view.push_back(r);
    } else {
        // Names in the filter resolve to column indexes through fieldIndex, so they ignore case.
        d->filter = std::make_unique<RecordFilter>(filter, [this](const QString& n) { return fieldIndex(n); });
        for (int r = 0; r < rows; ++r) {
            if (d->deleted[size_t(r)])
                continue;
            // The filter tests stored values as read or reread, never pending ones; deleted rows
            // never join the view.
            const bool keep = d->filter->matches([&](int c) {
                return d->toVariant(d->cells[size_t(r) * size_t(d->width) + size_t(c)], d->cols[size_t(c)]);
            });
            if (keep)
                d->view.push_back(r);
        }
    }
    // Lands on the first visible row, or at eof when none passes.
    moveFirst();
}

} // namespace zel
