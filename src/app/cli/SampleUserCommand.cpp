#include "CliCommands.h"

#include "core/Rights.h"
#include "core/SettingsStore.h"
#include "core/ShippedFiles.h"
#include "session/Passwords.h"

#include <QCoreApplication>

namespace zel {

namespace {

const QString kLogin = QStringLiteral("sample");
const QString kPassword = QStringLiteral("sample1");

} // namespace

// Makes the sample board's user ("sample", password "sample1", full rights) in this
// account's preferences when it is not there yet, and sets the program up on a machine
// that never ran it, so that a newcomer reaches a board without first-time set-up.
int RunSampleUserCommand(const QStringList&, CliStreams& io) {
    IniSettingsStore settings;
    const QString& section = UserSettings::kSection;
    const QString folder = ShippedFilesFolder() + QLatin1Char('/');
    if (settings.read(section, QStringLiteral("iconpath")).isEmpty()) {
        settings.write(section, QStringLiteral("iconpath"), folder);
        settings.write(section, QStringLiteral("MaxMRU"), QStringLiteral("4"));
        settings.write(section, QStringLiteral("MRUList"), QStringLiteral("ABCD"));
    }
    if (settings.read(section, UserSettings::kScrambleKeyName).isEmpty())
        settings.write(section, UserSettings::kScrambleKeyName,
                       QString::fromLatin1(UserSettings::kDefaultScrambleKey));
    if (settings.read(section, UserSettings::kServicePhraseName).isEmpty())
        settings.write(section, UserSettings::kServicePhraseName,
                       QString::fromLatin1(UserSettings::kDefaultServicePhrase));
    if (StoredPassword::read(settings, kLogin).exists()) {
        io.out << "The user " << kLogin << " exists already\n";
        return kCliOk;
    }
    StorePassword(settings, kLogin, kPassword);
    settings.write(kLogin, UserSettings::kStrengthName, Rights::fullUser().format());
    settings.write(kLogin, QStringLiteral("showcount"), QStringLiteral("Y"));
    settings.write(kLogin, QStringLiteral("qryByPeriod"), QString());
    settings.write(kLogin, QStringLiteral("Moveicon"), folder + QStringLiteral("zeltray.ico"));
    io.out << "Created the user " << kLogin << " with the password " << kPassword << "\n";
    return kCliOk;
}

} // namespace zel
