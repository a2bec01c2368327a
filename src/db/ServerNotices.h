#pragma once

namespace zel {

class Connection;

// The socket on which a server project's connection hears of other users' commits as they
// are made. It turns readable when one arrives; Connection::dataVersion() reads it. -1 for a
// project file, whose changes are seen only when asked for.
int NoticeSocket(Connection& db);

} // namespace zel
