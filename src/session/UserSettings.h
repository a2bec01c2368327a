#pragma once

#include <QString>

namespace zel {

// Names and defaults of the users' settings. Each user is a section named by the login id; the
// program-wide section holds the scramble key and the service phrase, whose defaults
// first-time set-up writes when the values are empty, so an administrator can change both per
// computer.
namespace UserSettings {
inline const QString kSection = QStringLiteral("ZelCardSettings");
inline const QString kScrambleKeyName = QStringLiteral("scramblekey");
inline const QString kServicePhraseName = QStringLiteral("servicephrase");
// Reads passwords stored in the old scrambled form; nothing new is scrambled with it.
inline constexpr const char* kDefaultScrambleKey = "tcardpeg";
// Typed as a password at sign-on it opens first-time set-up; an empty setting switches it off.
inline constexpr const char* kDefaultServicePhrase = "rescuer";
// In the user's own section.
inline const QString kPasswordName = QStringLiteral("Password");
inline const QString kStrengthName = QStringLiteral("Strength");
} // namespace UserSettings

} // namespace zel
