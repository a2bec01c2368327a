#pragma once

#include <QStringList>
#include <QTextStream>

namespace zel {

enum CliExit { kCliOk = 0, kCliRefused = 1, kCliFailed = 2 };

struct CliStreams {
    QTextStream& out;
    QTextStream& err;
};

// A subcommand gets the arguments after its name, already checked against its counts.
// A DbError or other exception it throws is reported by the caller as a failure.
using CliHandler = int (*)(const QStringList& args, CliStreams& io);

struct CliCommand {
    const char* name;
    const char* arguments; // as shown in the usage text
    const char* summary;
    int minArgs;
    int maxArgs;
    CliHandler run;
    bool gui = false; // draws: runs under a GUI application on the offscreen platform
};

int RunCreateProjectCommand(const QStringList& args, CliStreams& io);
int RunSqlCommand(const QStringList& args, CliStreams& io);
int RunCopyProjectCommand(const QStringList& args, CliStreams& io);
int RunBoardCommand(const QStringList& args, CliStreams& io);
int RunSampleUserCommand(const QStringList& args, CliStreams& io);
int RunReportCommand(const QStringList& args, CliStreams& io);
// The report builder's reports, run by `report PROJECT builder ...`.
int RunBuilderReport(const QStringList& args, CliStreams& io);

// Why an output may not be written to `path`, or empty. A project is never an output: not
// the one being read, not any other database file, not any name a project would have.
QString RefusedOutput(const QString& path, const QString& project);

// What a subcommand that reads `project` and writes `what` to `output` checks before it
// starts: false, with the reason written to io.err under the subcommand's `name`, when the
// project is no file or the output may not be written.
bool ReadyToWrite(const QString& name, const QString& project, const QString& output,
                  const QString& what, CliStreams& io);

} // namespace zel
