#include "Transaction.h"

#include "Connection.h"

namespace zel {

Transaction::Transaction(Connection& db) : db_(db) {
    db_.beginTrans();
    open_ = true;
}

Transaction::~Transaction() {
    if (open_) db_.abandonTrans();
}

void Transaction::commit() {
    db_.commitTrans();
    open_ = false;
}

void Transaction::rollback() {
    if (!open_) return;
    open_ = false;
    // The engine ends a transaction itself after some errors; there is nothing left to undo.
    if (db_.inTransaction()) db_.rollbackTrans();
}

} // namespace zel
