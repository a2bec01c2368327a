#include "CommandLine.h"

#include "db/ProjectName.h"

namespace zel {

CommandLine ParseCommandLine(const QString& line) {
    CommandLine out;
    // A file's path, or a server project's address: "postgresql://host/db*login&password".
    if (!line.startsWith(QLatin1Char('/')) && IsProjectFile(line)) return out;
    // The characters are scanned from first to last; a later marker cuts what an
    // earlier one took.
    out.projectPath = line;
    // An address's own "&" (between its parameters) comes before any login.
    const bool server = !IsProjectFile(line);
    bool login = false;
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('*')) {
            out.projectPath = line.left(i);
            out.login = line.mid(i + 1);
            login = true;
        } else if (line[i] == QLatin1Char('&') && (login || !server)) {
            out.password = line.mid(i + 1);
            out.login.chop(out.password.size() + 1);
        }
    }
    while (out.projectPath.startsWith(QLatin1String("//")))
        out.projectPath.remove(0, 1);
    if (out.projectPath == QLatin1String("/"))
        out.projectPath.clear();
    return out;
}

} // namespace zel
