#pragma once

#include "core/AppContext.h"

#include <QString>

namespace zel {

// Program-wide values of the users' settings; first-time set-up writes the defaults when the
// values are empty, so an administrator can change both per computer.
namespace UserSettings {
inline const QString kSection = QStringLiteral("ZelCardSettings");
inline const QString kScrambleKeyName = QStringLiteral("scramblekey");
inline const QString kServicePhraseName = QStringLiteral("servicephrase");
// Reads passwords stored in the old scrambled form; nothing new is scrambled with it.
inline constexpr const char* kDefaultScrambleKey = "tcardpeg";
// Typed as a password at sign-on it opens first-time set-up; an empty setting switches it off.
inline constexpr const char* kDefaultServicePhrase = "rescuer";
} // namespace UserSettings

// The reversible scrambler of the old password store. Mode "E" scrambles with a fresh random
// seed, "D" unscrambles; any other mode gives an empty text. Characters are taken as Latin-1
// codes; the key is used cyclically.
QString ScrambleText(const QString& mode, const QString& key, const QString& text);
// The same with a given seed (1..255) for mode "E".
QString ScrambleText(const QString& mode, const QString& key, const QString& text, int seed);

// An Argon2id hash string of the password. Throws DbError 7 when memory runs out.
QString HashPassword(const QString& password);

// A user's stored "Password": a hash string, or a value in the old scrambled form, read back
// with the key of the setting "scramblekey".
class StoredPassword {
public:
    static StoredPassword read(const SettingsStore& settings, const QString& login);

    bool exists() const; // false: the login id is not a user
    bool matches(const QString& typed) const;
    bool isLegacy() const { return hash_.isEmpty() && !legacyPlain_.isEmpty(); }

private:
    QString hash_;
    QString legacyPlain_;
};

// Writes the password of the login id's section as a hash.
void StorePassword(SettingsStore& settings, const QString& login, const QString& password);

// Whether the typed password is the service pass phrase of the setting "servicephrase".
bool IsServicePhrase(const SettingsStore& settings, const QString& typed);

// The box a window focuses after a refusal, and whether it empties its password boxes.
enum class Box { None, Login, Password, NewPassword };
struct BoxAction {
    Box focus = Box::None;
    bool clearPasswords = false;
};

// The OK and Cancel of the sign-on window. The attempt count lives as long as the window.
class SignOnLogic {
public:
    enum Outcome { Stay, Succeeded, Abandoned, ShowFirstTimer };

    explicit SignOnLogic(AppContext& ctx) : ctx_(ctx) {}
    Outcome ok(const QString& login, const QString& password, bool assist);
    void cancel();

    int attempts() const { return attempts_; }
    const BoxAction& after() const { return after_; } // what the last ok() asks of the boxes

private:
    AppContext& ctx_;
    int attempts_ = 0;
    BoxAction after_;
};

// The OK and Cancel of first-time set-up, which creates a user and the program-wide values.
class FirstTimeLogic {
public:
    enum Outcome { Stay, Done };

    explicit FirstTimeLogic(AppContext& ctx) : ctx_(ctx) {}
    Outcome ok(const QString& login, const QString& pass1, const QString& pass2, bool fullUser);
    void cancel();

    const BoxAction& after() const { return after_; }

private:
    void createUser(const QString& login, const QString& password, bool fullUser);

    AppContext& ctx_;
    BoxAction after_;
};

// The change-password window's OK in its three stages: check the current password, take the
// new one, take it again to confirm.
class ChangePasswordLogic {
public:
    enum Outcome { Stay, Closed };

    explicit ChangePasswordLogic(AppContext& ctx) : ctx_(ctx) {}
    // The window was activated: back to the first stage.
    void activate();
    Outcome ok(const QString& login, const QString& current, const QString& newText);
    void cancel();

    int stage() const { return stage_; }
    int attempts() const { return attempts_; }
    const BoxAction& after() const { return after_; }

private:
    AppContext& ctx_;
    int stage_ = 0;
    int attempts_ = 0;
    QString newPassword_;
    BoxAction after_;
};

} // namespace zel
