#include "CliCommands.h"
#include "data/SampleProject.h"
#include "data/Schema.h"
#include "db/Connection.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace zel {

namespace {

struct CreateOptions {
    QString path;
    bool sample = false;
};

// PATH then options in any order; nullopt for anything not understood.
std::optional<CreateOptions> parseOptions(const QStringList& args) {
    CreateOptions options;
    for (const QString& arg : args) {
        if (arg == u"--sample")
            options.sample = true;
        else if (arg.startsWith(u"--") || !options.path.isEmpty())
            return std::nullopt;
        else
            options.path = arg;
    }
    if (options.path.isEmpty()) return std::nullopt;
    return options;
}

void fillSample(const QString& path) {
    Connection db;
    db.open(path);
    try {
        FillSampleProject(db, QDate::currentDate());
    } catch (...) {
        // A sample that failed half way is no use to anyone; the first error is reported.
        db.close();
        QFile::remove(path);
        throw;
    }
}

} // namespace

int RunCreateProjectCommand(const QStringList& args, CliStreams& io) {
    const std::optional<CreateOptions> options = parseOptions(args);
    if (!options) {
        io.err << "Usage: zelcards create-project PATH [--sample]\n";
        return kCliRefused;
    }
    const QString& path = options->path;
    // Checked here as well as by CreateProject so a refusal reads as one, not as a failure.
    if (QFileInfo::exists(path)) {
        io.err << "A file already exists at " << path << "; it has not been replaced.\n";
        return kCliRefused;
    }
    CreateProject(path);
    if (options->sample) fillSample(path);
    io.out << "Created " << (options->sample ? "sample project " : "project ") << path << '\n';
    return kCliOk;
}

} // namespace zel
