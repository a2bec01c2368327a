#pragma once

namespace zel {

class Connection;

// The one way to run statements as a unit: the transaction begins with the guard and is
// rolled back when the guard goes out of scope uncommitted, so an exception never leaves a
// transaction open on the connection.
//
//     Transaction t(db);
//     ... statements ...
//     t.commit();
class Transaction {
public:
    explicit Transaction(Connection& db); // throws DbError
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DbError; a transaction whose commit failed is still rolled back by the guard.
    void commit();
    // Ends the transaction now, undoing its changes.
    void rollback();

private:
    Connection& db_;
    bool open_ = false;
};

} // namespace zel
