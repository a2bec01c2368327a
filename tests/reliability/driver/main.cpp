// zel_driver: one simulated user of a shared project, for the reliability tests.
//
//   zel_driver soak PROJECT --user LOGIN --day YYYY-MM-DD --seconds S --seed N --log FILE
//
// works the project as LOGIN for S seconds and writes down what it did (see SoakLog.h). The
// exit code is 0 when the user was never told of an unexpected error.
#include "SimulatedUser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <cstdio>

namespace {

int usage() {
    std::fputs("usage: zel_driver soak PROJECT --user LOGIN --day YYYY-MM-DD --seconds S "
               "--seed N --log FILE\n",
               stderr);
    return 2;
}

QString option(const QStringList& args, const QString& name) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

int runSoak(const QStringList& args) {
    SimulatedUser::Options o;
    o.project = args.value(2);
    o.login = option(args, QStringLiteral("--user"));
    o.today = QDate::fromString(option(args, QStringLiteral("--day")), Qt::ISODate);
    o.seed = option(args, QStringLiteral("--seed")).toUInt();
    const int seconds = option(args, QStringLiteral("--seconds")).toInt();
    const QString logPath = option(args, QStringLiteral("--log"));
    if (o.project.isEmpty() || o.login.isEmpty() || !o.today.isValid() || seconds <= 0 ||
        logPath.isEmpty())
        return usage();
    soak::LogWriter log(logPath);
    if (!log.isOpen()) return usage();

    SimulatedUser user(o, log);
    if (!user.start()) return 1;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000LL)
        user.step();
    std::printf("%d actions\n", user.actions());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("soak")) return runSoak(args);
    return usage();
}
