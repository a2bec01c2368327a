/*
 * Prepares the session at start-up. On the first call it fills the project path, the command-line
 * login and password and the recent list from the command line and the settings. It then runs the
 * sign-on callback and, once sign-on succeeds, sets the language, rights and board font and checks
 * that the project file exists. It returns false only when sign-on fails; errors are shown to the
 * user and still return true.
 */
#include "Startup.h"

#include "core/Locale.h"
#include "db/DbError.h"
#include "db/ProjectName.h"
#include "session/CommandLine.h"
#include "session/ProjectFileOps.h"

#include <QFileInfo>

namespace zel {

namespace {

// The same section ProjectFiles.cpp writes the recent list to.
const QString kSettings = QStringLiteral("ZelCardSettings");

void missingProject(AppContext& ctx) {
    const QString nl = QStringLiteral("\n");
    ctx.prompter.message(QStringLiteral("You are trying to start with a file called ") + nl + ctx.session.ProjectPath +
                             nl + QStringLiteral("which is missing, if you cant find your file") + nl +
                             QStringLiteral("contact your administrator"),
                         {}, Prompter::Warning);
    // After the warning the controller opens a project, so the user can pick another file.
    ctx.controller.openProject();
}

void seriousError(AppContext& ctx, const DbError& e) {
    const QString nl = QStringLiteral("\n");
    ctx.prompter.message(QStringLiteral("There would appear to be a serious error") + nl +
                             QStringLiteral("possibly due to a corruption in the Registry") + nl + nl +
                             QStringLiteral("Try using File Open to find your project,") + nl +
                             QStringLiteral("if the error persists contact your administrator") + nl + nl +
                             e.description() + QStringLiteral(", ") + QString::number(e.number()) +
                             QStringLiteral(", ") + e.source(),
                         QStringLiteral("MDI Main Initial Load Error"));
}

} // namespace

bool RunStartup(AppContext& ctx, const QString& commandLine, const std::function<bool(AppContext&)>& signOn) {
    SessionState& s = ctx.session;
    try {
        // Runs only while no project path is set, so a later call keeps the session as it is.
        if (s.ProjectPath.isEmpty()) {
            s.IconPath = ctx.settings.read(kSettings, QStringLiteral("iconpath"));
            const CommandLine cl = ParseCommandLine(commandLine);
            s.ProjectPath = cl.projectPath;
            s.CommandLineLogin = cl.login;
            s.CommandLinePassword = cl.password;
            // A project named on the command line wins; otherwise recent entry A is used.
            if (s.ProjectPath.isEmpty())
                s.ProjectPath = ctx.settings.read(kSettings, QStringLiteral("A"));
            const char* const letters[] = {"A", "B", "C", "D"};
            for (int i = 0; i < 4; ++i)
                s.RecentProjects[size_t(i)] = ctx.settings.read(kSettings, QString::fromLatin1(letters[i]));
        }
        if (!signOn(ctx)) {
            s.StartupAbandoned = true;
            return false;
        }
        // The password is needed only to fill the sign-on window.
        s.CommandLinePassword.clear();
        s.LanguageAbbrev = LanguageAbbrev(QLocale::system());
        // After sign-on the rights are read again from the "strength" key of the login that signed
        // on.
        s.Strength = Rights::parse(ctx.settings.read(s.LoginId, QStringLiteral("strength")));
        s.BoardFontName = ChooseBoardFont();
        // The throw sends a missing project to missingProject in the catch below; every other
        // DbError goes to seriousError.
        if (ProjectFileMissing(s.ProjectPath)) throw FileNotFoundError(s.ProjectPath);
    } catch (const DbError& e) {
        if (e.number() == DbError::kFileNotFound)
            missingProject(ctx);
        else
            seriousError(ctx, e);
    }
    // Returns true even after an error has been shown, because only a refused sign-on stops the
    // start-up.
    return true;
}

} // namespace zel
