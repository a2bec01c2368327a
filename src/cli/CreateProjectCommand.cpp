#include "CliCommands.h"
#include "data/Schema.h"

#include <QFileInfo>

namespace zel {

int RunCreateProjectCommand(const QStringList& args, CliStreams& io) {
    const QString& path = args[0];
    // Checked here as well as by CreateProject so a refusal reads as one, not as a failure.
    if (QFileInfo::exists(path)) {
        io.err << "A file already exists at " << path << "; it has not been replaced.\n";
        return kCliRefused;
    }
    CreateProject(path);
    io.out << "Created project " << path << '\n';
    return kCliOk;
}

} // namespace zel
