/*
 * Sends scripting command lines to RunCli. Otherwise it starts the desktop program with real
 * prompts, the user's settings file and the system clock, and enters the event loop only when
 * start succeeds.
 */
#include "core/AppContext.h"
#include "app/Application.h"
#include "ui/QtPrompter.h"
#include "app/cli/Cli.h"
#include "core/SettingsStore.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (zel::IsCliInvocation(argc, argv) && argc > 1)
        return zel::RunCli(argc, argv, ZEL_VERSION);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZelCards"));
    QApplication::setApplicationVersion(QStringLiteral(ZEL_VERSION));
    zel::QtPrompter prompter;
    zel::IniSettingsStore settings;
    zel::SystemClock clock;
    zel::AppContext ctx(prompter, settings, clock);
    zel::Application application(ctx);
    // The project, login and password come as one line, as the desktop's shortcut gives it.
    const QString line = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    // A start that declines exits with 0 and never enters the event loop.
    if (!application.start(line))
        return 0;
    return QApplication::exec();
}
