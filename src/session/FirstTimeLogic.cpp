#include "FirstTimeLogic.h"

#include "db/DbError.h"
#include "session/Passwords.h"
#include "session/ProjectFileOps.h"
#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zel {

namespace {

const QString kNl = QStringLiteral("\n");

QString programFile(const AppContext& ctx, const QString& relative) {
    QString folder = ctx.session.ProgramFolder;
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder + QLatin1Char('/') + relative;
}

// The project a new user starts with: their own copy of the default project shipped in the
// program's folder, made the first time. An installed program's folder is read-only, and a
// project is written, backed up and compacted where it lies, so the copy lives in the user's
// data folder, this platform's counterpart of the program folder for files that change. A
// project already there is the user's and is never replaced; a program shipped without a
// default gets an empty project instead.
QString userDefaultProject(const AppContext& ctx, const QString& login) {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Data");
    const QString project = folder + QStringLiteral("/ZelCards.mdb");
    if (QFileInfo::exists(project)) return project;
    if (!QDir().mkpath(folder))
        throw DbError(DbError::kPermissionDenied,
                      QStringLiteral("The folder '%1' cannot be created.").arg(folder),
                      QStringLiteral("ZelCards"));
    const QString shipped = programFile(ctx, QStringLiteral("Data/ZelCards.mdb"));
    if (QFileInfo(shipped).isFile())
        CopyProjectFile(shipped, project);
    else
        CreateProject(project, login, ctx.clock.now());
    return project;
}

} // namespace

FirstTimeLogic::Outcome FirstTimeLogic::ok(const QString& login, const QString& pass1,
                                           const QString& pass2, bool fullUser) {
    after_ = {};
    if (login.isEmpty()) {
        Tell(ctx_.prompter, QStringLiteral("You must provide a Login"),
             QStringLiteral("Login Missing"));
        after_.focus = Box::Login;
        return Stay;
    }
    if (pass1.size() < 6 || pass1.size() > 24) {
        Tell(ctx_.prompter,
             QStringLiteral("You must provide a password between 6 and 24 characters"),
             QStringLiteral("Password not Present or Invalid"));
        after_.focus = Box::Password;
        return Stay;
    }
    if (pass1 != pass2) {
        Tell(ctx_.prompter, QStringLiteral("The passwords do not match please re enter"),
             QStringLiteral("Passwords Do Not Match"));
        after_ = {Box::Password, true};
        return Stay;
    }
    try {
        createUser(login, pass1, fullUser);
    } catch (const DbError& e) {
        Tell(ctx_.prompter,
             QStringLiteral("An unexpected error has occurred") + kNl +
                 QStringLiteral("If the problem persists contact the administrator") + kNl +
                 e.description() + QStringLiteral(", ") + QString::number(e.number()) +
                 QStringLiteral(", ") + e.source(),
             QStringLiteral("First Time Set Up"));
        return Stay;
    }
    return Done;
}

void FirstTimeLogic::createUser(const QString& login, const QString& password, bool fullUser) {
    SettingsStore& st = ctx_.settings;
    SessionState& s = ctx_.session;
    const QString& section = UserSettings::kSection;
    const Rights rights = fullUser ? Rights::fullUser() : Rights::readOnlyUser();

    // First the steps that may fail, so that a failure leaves no user half written.
    const QString project = userDefaultProject(ctx_, login);
    StorePassword(st, login, password);
    st.write(login, QStringLiteral("qryByPeriod"), QString());
    st.write(login, QStringLiteral("showcount"), QStringLiteral("N"));
    st.write(login, UserSettings::kStrengthName, rights.format());
    st.write(login, QStringLiteral("Moveicon"), programFile(ctx_, QStringLiteral("zeltray.ico")));

    st.write(section, QStringLiteral("iconpath"), programFile(ctx_, QString()));
    st.write(section, QStringLiteral("MaxMRU"), QStringLiteral("4"));
    st.write(section, QStringLiteral("MRUList"), QStringLiteral("ABCD"));
    const char* const letters[] = {"A", "B", "C", "D"};
    for (size_t i = 0; i < 4; ++i)
        st.write(section, QString::fromLatin1(letters[i]), s.RecentProjects[i]);
    if (st.read(section, UserSettings::kScrambleKeyName).isEmpty())
        st.write(section, UserSettings::kScrambleKeyName,
                 QString::fromLatin1(UserSettings::kDefaultScrambleKey));
    if (st.read(section, UserSettings::kServicePhraseName).isEmpty())
        st.write(section, UserSettings::kServicePhraseName,
                 QString::fromLatin1(UserSettings::kDefaultServicePhrase));

    s.IconPath = st.read(section, QStringLiteral("iconpath"));
    s.LoginId = login;
    s.Strength = rights;
    s.ProjectPath = project;
    st.write(section, QStringLiteral("A"), s.ProjectPath);
    s.RecentProjects[0] = s.ProjectPath;
}

void FirstTimeLogic::cancel() {
    Tell(ctx_.prompter,
         QStringLiteral("You must supply the requested information for the system to work"),
         QStringLiteral("ZelCards Initial SetUp Cancelled"), Prompter::Warning);
    ctx_.session.StartupAbandoned = true;
}

} // namespace zel
