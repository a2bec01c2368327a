#include "CliCommands.h"
#include "db/Connection.h"
#include "db/ProjectName.h"
#include "store/ProjectGenerator.h"
#include "store/SampleProject.h"
#include "store/Schema.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace zel {

namespace {

struct CreateOptions {
    QString path;
    bool sample = false;
    int cards = -1; // --cards N: N made-up cards on the large board instead of the sample's
};

// PATH then options in any order; nullopt for anything not understood.
std::optional<CreateOptions> parseOptions(const QStringList& args) {
    CreateOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--sample") {
            options.sample = true;
        } else if (arg == u"--cards" && options.cards < 0 && i + 1 < args.size()) {
            bool number = false;
            options.cards = args[++i].toInt(&number);
            if (!number || options.cards < 0) return std::nullopt;
        } else if (arg.startsWith(u"--") || !options.path.isEmpty()) {
            return std::nullopt;
        } else {
            options.path = arg;
        }
    }
    if (options.path.isEmpty() || (options.cards >= 0 && !options.sample)) return std::nullopt;
    return options;
}

void fillSample(const QString& path, int cards) {
    Connection db;
    db.open(path);
    try {
        FillSampleProject(db, QDate::currentDate());
        if (cards >= 0) GenerateCards(db, cards, QDate::currentDate());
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
        io.err << "Usage: zelcards create-project PATH [--sample [--cards N]]\n";
        return kCliRefused;
    }
    const QString& path = options->path;
    // Checked here as well as by CreateProject so a refusal reads as one, not as a failure.
    if (IsProjectFile(path) && QFileInfo::exists(path)) {
        io.err << "A file already exists at " << path << "; it has not been replaced.\n";
        return kCliRefused;
    }
    CreateProject(path);
    if (options->sample) fillSample(path, options->cards);
    io.out << "Created " << (options->sample ? "sample project " : "project ")
           << ShownProjectName(path) << '\n';
    return kCliOk;
}

} // namespace zel
