#include "CliCommands.h"

#include "db/Connection.h"
#include "db/ProjectName.h"
#include "store/ProjectCopy.h"

#include <QFileInfo>

namespace zel {

// Copies a project, file or server database, into a new one of either kind, then reads both
// back row for row: a copy that differs is reported as the failure it is.
int RunCopyProjectCommand(const QStringList& args, CliStreams& io) {
    const QString& source = args[0];
    const QString& destination = args[1];
    if (ProjectFileMissing(source)) {
        io.err << "zelcards copy-project: no project file " << source << '\n';
        return kCliRefused;
    }
    if (IsProjectFile(destination) && QFileInfo::exists(destination)) {
        io.err << "A file already exists at " << destination << "; it has not been replaced.\n";
        return kCliRefused;
    }
    CopyProject(source, destination, [&](const QString& table) {
        io.out << "Copying " << table << '\n';
        io.out.flush();
    });
    Connection original, copy;
    original.open(source, Connection::Access::ReadOnly);
    copy.open(destination, Connection::Access::ReadOnly);
    if (const QString difference = ProjectDifference(original, copy); !difference.isEmpty()) {
        io.err << "zelcards copy-project: the copy differs from " << ShownProjectName(source)
               << ": " << difference << '\n';
        return kCliFailed;
    }
    io.out << "Copied " << ShownProjectName(source) << " to " << ShownProjectName(destination)
           << "; every row checked.\n";
    return kCliOk;
}

} // namespace zel
