/*
 * Runs the program's scripting subcommands from the kCommands table, which drives both dispatch
 * and the usage text. RunCli makes an application object when none exists yet: a GUI one on the
 * offscreen platform for commands marked gui, a core one otherwise. It then answers help and
 * version requests and looks up the first argument by name. runCommand checks the remaining
 * arguments against that command's counts, calls its handler, and turns any exception into a
 * message on stderr and exit code kCliFailed.
 */
#include "Cli.h"

#include "CliCommands.h"
#include "db/DbError.h"
#include "db/ProjectName.h"

#include <QApplication>
#include <cstdio>
#include <memory>

namespace zel {

namespace {

// One line here is all a new subcommand needs besides its handler.
constexpr CliCommand kCommands[] = {
    {"create-project", "PATH [--sample [--cards N]]",
     "create a new project file or server database (postgresql://..., which must be empty; "
     "never replaces one); --sample fills in a sample board, "
     "--cards N makes it a 54-panel board of N made-up cards",
     1, 4, RunCreateProjectCommand},
    {"copy-project", "SOURCE DESTINATION",
     "copy a whole project into a new one, file or server database (postgresql://...) either "
     "way, and check the copy row for row",
     2, 2, RunCopyProjectCommand},
    {"sql", "PATH \"STATEMENT\"", "run one statement on a project; rows print as CSV", 2, 2,
     RunSqlCommand},
    {"board",
     "PROJECT [--date YYYY-MM-DD] [--login ID] [--period w|m|q|y] [--operator \"<=\"] "
     "[--zoom 75] (--json FILE | --png FILE)",
     "build the board as the window shows it and write it as JSON or a picture", 3, 15,
     RunBoardCommand, true},
    {"report",
     "PROJECT rptZelCard|rptAllbyDay [--date YYYY-MM-DD] --pdf FILE\n"
     "       zelcards report PROJECT builder (--fields \"A;B;...\" | --saved NAME) "
     "[--date YYYY-MM-DD] [--criteria \"Month of Date\"|none] [--removed] [--group] "
     "[--suppress] (--pdf FILE | --csv FILE)",
     "print a day report of the board's day (all panels) to a PDF file, or a report of the "
     "report builder to a PDF or CSV file",
     4, 16, RunReportCommand, true},
    {"sample-user", "",
     "add the sample board's user \"sample\" (password \"sample1\") to this account's preferences",
     0, 0, RunSampleUserCommand},
};

// Linear scan by exact, case-sensitive name; an unknown word gives nullptr, which RunCli reports
// as refused.
const CliCommand* findCommand(const QString& name) {
    for (const CliCommand& command : kCommands)
        if (name == QLatin1String(command.name)) return &command;
    return nullptr;
}

// The usage form of one command, e.g. zelcards sql PATH "STATEMENT"; a command with no arguments
// keeps a trailing space.
QString commandLine(const CliCommand& command) {
    return QStringLiteral("zelcards %1 %2")
        .arg(QLatin1String(command.name), QLatin1String(command.arguments));
}

void printUsage(QTextStream& s) {
    const auto row = [&s](const QString& form, const QString& summary) {
        // Forms are padded to 42 characters so the summaries line up; a longer form, such as the
        // board's, is not cut and pushes its summary right.
        s << "  " << form.leftJustified(42) << ' ' << summary << '\n';
    };
    s << "Usage:\n";
    row(QStringLiteral("zelcards [/PROJECT[*LOGIN[&PASSWORD]]]"),
        QStringLiteral("open the planning board"));
    for (const CliCommand& command : kCommands)
        row(commandLine(command), QLatin1String(command.summary));
    row(QStringLiteral("zelcards --help"), QStringLiteral("show this text"));
    row(QStringLiteral("zelcards --version"), QStringLiteral("show the program's version"));
}

int runCommand(const CliCommand& command, const QStringList& args, CliStreams& io) {
    // Help counts only when it is the command's sole argument; otherwise the word goes through the
    // count check and on to the handler like any other.
    if (args.size() == 1 && (args[0] == u"--help" || args[0] == u"-h")) {
        io.out << "Usage: " << commandLine(command) << '\n' << command.summary << '\n';
        return kCliOk;
    }
    // Counts come from the table, e.g. sql needs exactly 2, so zelcards sql x prints the usage
    // line and exits with 1 without running anything.
    if (args.size() < command.minArgs || args.size() > command.maxArgs) {
        io.err << "Usage: " << commandLine(command) << '\n';
        return kCliRefused;
    }
    // Catch clauses match in order, so a DbError is reported with its number before the generic
    // cases; all three fall through to kCliFailed.
    try {
        return command.run(args, io);
    } catch (const DbError& e) {
        io.err << "Error " << e.number() << ": " << e.description() << '\n';
    } catch (const std::exception& e) {
        io.err << "Error: " << e.what() << '\n';
    } catch (...) {
        io.err << "Error: the command failed unexpectedly\n";
    }
    return kCliFailed;
}

} // namespace

bool IsCliInvocation(int argc, char** argv) {
    // A project to open is a file's path or a server project's address.
    return argc > 1 && argv[1][0] != '/' && IsProjectFile(QString::fromLocal8Bit(argv[1]));
}

int RunCli(int argc, char** argv, const char* version) {
    // Tests may already have an application object; the program's own run creates one.
    // A command that draws needs fonts and images, never a display.
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) {
        // The command is looked up before the arguments are converted because the kind of
        // application object must be chosen before it is constructed.
        const CliCommand* early = argc > 1 ? findCommand(QString::fromLocal8Bit(argv[1])) : nullptr;
        if (early && early->gui) {
            // A platform already set in the environment is kept; only an unset or empty variable
            // is replaced by offscreen.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            app = std::make_unique<QApplication>(argc, argv);
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    CliStreams io{out, err};

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // IsCliInvocation needs argc above 1, so args[0] exists whenever the later tests read it;
    // anything it rejects gets the usage text and exit 0.
    if (!IsCliInvocation(argc, argv) || args[0] == u"--help" || args[0] == u"-h") {
        printUsage(out);
        return kCliOk;
    }
    if (args[0] == u"--version" || args[0] == u"-v") {
        out << "ZelCards " << version << '\n';
        return kCliOk;
    }
    const CliCommand* command = findCommand(args[0]);
    if (!command) {
        err << "Unknown command \"" << args[0] << "\".\n";
        printUsage(err);
        return kCliRefused;
    }
    return runCommand(*command, args.mid(1), io);
}

} // namespace zel
