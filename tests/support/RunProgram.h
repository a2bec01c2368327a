#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// How a run of a program ended: its exit code (-1 when it crashed or did not finish) and
// what it wrote.
struct ProgramRun {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out, err;
};

// Runs `program` with `args` in `environment` (the test's own when empty) and waits for it;
// one that has not finished after a minute is killed.
inline ProgramRun RunProgram(const QString& program, const QStringList& args,
                             const QProcessEnvironment& environment = {}) {
    QProcess process;
    if (!environment.isEmpty()) process.setProcessEnvironment(environment);
    process.start(program, args);
    ProgramRun run;
    if (!process.waitForFinished(60000)) {
        run.err = QStringLiteral("did not finish: ") + process.errorString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus();
    run.exitCode = run.status == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Runs the program built with the tests.
inline ProgramRun RunZelcards(const QStringList& args,
                              const QProcessEnvironment& environment = {}) {
    return RunProgram(qEnvironmentVariable("ZEL_BIN_DIR") + QStringLiteral("/zelcards"), args,
                      environment);
}
