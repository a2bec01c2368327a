#pragma once

#include <QString>

namespace zel {

struct CommandLine {
    QString projectPath;
    QString login;
    QString password;
};

// "/" + project path, optionally "*" + login, optionally "&" + password. On this platform
// a path itself starts with "/", so the leading "/" also roots the path: "/home/x/p.mdb"
// and "//home/x/p.mdb" both name /home/x/p.mdb.
CommandLine ParseCommandLine(const QString& line);

} // namespace zel
