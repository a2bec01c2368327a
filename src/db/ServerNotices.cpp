/*
 * Returns the notice socket when an open connection runs on the server engine, else -1.
 */
#include "ServerNotices.h"

#include "Connection.h"
#include "PgEngine.h"

namespace zel {

int NoticeSocket(Connection& db) {
    if (!db.isOpen()) return -1;
    const auto* server = dynamic_cast<const PgEngine*>(&db.engine());
    return server ? server->socket() : -1;
}

} // namespace zel
