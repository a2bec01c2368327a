#pragma once

#include <QString>

namespace zel {

// A project is a file, named by its path, or a database on a server, named by its connection
// address ("postgresql://..."). What only a file has (a folder around it, a size, a lock file
// and backups beside it) is asked of the name through these rather than of the file system.
bool IsProjectFile(const QString& name);

// True when the name is a file's and no file is there. A server database is never missing
// here: only opening it can tell.
bool ProjectFileMissing(const QString& name);

// The name as it may be shown, logged or kept in the recent list: a server address without
// any password in it.
QString ShownProjectName(const QString& name);

// The address of a database on a server, for the connections this program makes: a host
// name, or a folder for the server's local socket; a port of 0 for the usual one; an empty
// user for the one the client library takes.
QString ServerProjectName(const QString& host, int port, const QString& database,
                          const QString& user);

// A password for the server addresses that name `name`'s server, database and user, kept in
// this process's memory alone for the connections it opens later: what the user typed when
// the server asked, never written anywhere.
void RememberServerPassword(const QString& name, const QString& password);

} // namespace zel
