/*
 * Keeps the users' passwords and runs the logic behind the sign-on, first-time set-up and
 * change-password windows, with no widgets of its own. Passwords are written as Argon2id hash
 * strings through libsodium. A value in the older scrambled form is still read back through
 * ScrambleText and the scramble key setting, and it is replaced by a hash the first time its owner
 * signs on. Each logic class reads and writes the SettingsStore and SessionState shared in the
 * AppContext and reports through its Prompter. It also records in after_ which box its window
 * should focus or clear, so the window reads after() once ok() has returned.
 */
#include "Users.h"

#include "session/ProjectFileOps.h"
#include "core/ReportError.h"
#include "store/Schema.h"
#include "db/DbError.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cmath>
#include <sodium.h>

namespace zel {

namespace {

// Keys in each user's own section, the section named by the login id.
const QString kPassword = QStringLiteral("Password");
const QString kStrength = QStringLiteral("Strength");
const QString kNl = QStringLiteral("\n");

// Code of a character as the scrambler counts it: codes 0 to 255 are kept as they are and anything
// above becomes the code of '?', so each value fits in one byte.
int latin1(QChar c) {
    return c.unicode() < 256 ? c.unicode() : '?';
}

// Two-character upper-case hex group of a byte, padded with a leading blank below 16: 10 gives "
// A" and 200 gives "C8". This keeps every group two characters wide for groupValue's stride.
QString group(int value) {
    const QString hex = QString::number(value, 16).toUpper();
    return value < 16 ? QLatin1Char(' ') + hex : hex;
}

// Reads the two-character group starting at position at and drops the padding blank, so " A" gives
// 10.
int groupValue(const QString& text, qsizetype at) {
    QString g = text.mid(at, 2);
    g.remove(QLatin1Char(' '));
    bool ok = false;
    const int v = g.toInt(&ok, 16);
    return ok ? v : 0; // not hexadecimal: a meaningless result, so comparisons fail
}

// Key character for position i, cycling through the key: with a three-character key, positions 0,
// 3 and 6 all use its first character. An empty key gives 0, so the XOR leaves values unchanged.
int keyCode(const QString& key, qsizetype i) {
    return key.isEmpty() ? 0 : latin1(key.at(i % key.size()));
}

// The function-local static runs sodium_init once, on first use, and keeps its result, so after a
// failure every later call throws DbError 7 again.
void ensureSodium() {
    static const int ready = sodium_init();
    if (ready < 0)
        throw DbError(7, QStringLiteral("The password library could not start"),
                      QStringLiteral("ZelCards"));
}

// The callers pass 3 minus the attempts so far, so the first miss reports 2 remaining and the
// second reports 1.
QString wrongPasswordText(int remaining) {
    return QStringLiteral("Sorry this password seems to be incorrect. You have ") +
           QString::number(remaining) +
           (remaining == 1 ? QStringLiteral(" attempt remaining")
                           : QStringLiteral("  attempts remaining"));
}

// One-button message through the context's prompter; the answer is not read.
void say(AppContext& ctx, const QString& text, const QString& title,
         Prompter::Icon icon = Prompter::NoIcon) {
    ctx.prompter.message(text, title, icon, Prompter::Ok);
}

// Trailing slashes are trimmed first so exactly one separator joins folder and file. An empty
// relative path gives the folder with one trailing slash, which createUser stores as iconpath.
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
    // An existing project is returned before mkpath, so the folder is left untouched.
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

// Mode E writes the seed as the first group. For each character it then adds the previous group's
// value modulo 255, XORs in the key code and appends the result, which becomes the next chaining
// value. Mode D reverses this. Example with key "K" (75), seed 5 and text "a" (97): (97+5)%255 =
// 102, and 102 XOR 75 = 45, giving " 52D". Decoding reads 5, then 45 XOR 75 = 102, and 102 - 5 =
// 97.
QString ScrambleText(const QString& mode, const QString& key, const QString& text, int seed) {
    QString out;
    if (mode == QLatin1String("E")) {
        int s = seed;
        out = group(s);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int a = (latin1(text.at(i)) + s) % 255;
            const int v = a ^ keyCode(key, i);
            out += group(v);
            s = v;
        }
    } else if (mode == QLatin1String("D")) {
        // Shorter than one group means there is no seed, so the result is an empty text, which
        // StoredPassword::exists takes as no user.
        if (text.size() < 2) return out;
        int s = groupValue(text, 0);
        for (qsizetype at = 2, i = 0; at < text.size(); at += 2, ++i) {
            const int v = groupValue(text, at);
            int a = v ^ keyCode(key, i);
            // Undoes the modulo: a sum that wrapped past 255 when scrambled comes back no larger
            // than the previous value, so 255 is added before subtracting.
            if (a <= s) a += 255;
            out += QChar((a - s) & 0xFFFF);
            s = v;
        }
    }
    return out;
}

// A random double in [0,1) is scaled to 0..10000, rounded, taken modulo 255 and shifted by one, so
// the seed lands in 1..255. Mode D ignores the seed.
QString ScrambleText(const QString& mode, const QString& key, const QString& text) {
    const double r = QRandomGenerator::global()->generateDouble();
    const long n = std::lrint(r * 10000); // to nearest, halves to even
    return ScrambleText(mode, key, text, int(n % 255) + 1);
}

// Hashes the UTF-8 bytes with libsodium's interactive Argon2id limits. The result is a
// self-describing $argon2id string carrying its own salt and parameters, so read() recognises it
// by prefix. The UTF-8 copy is wiped whether or not hashing succeeded.
QString HashPassword(const QString& password) {
    ensureSodium();
    QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(
        out, utf8.constData(), size_t(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
        crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    if (rc != 0) throw DbError(7, QStringLiteral("Out of memory"), QStringLiteral("ZelCards"));
    return QString::fromLatin1(out);
}

// A value starting with $argon2 is kept as the hash. Anything else, an empty value included, is
// unscrambled into legacyPlain_, so at most one of the two fields is set.
StoredPassword StoredPassword::read(const SettingsStore& settings, const QString& login) {
    StoredPassword p;
    const QString value = settings.read(login, kPassword);
    if (value.startsWith(QLatin1String("$argon2"))) {
        p.hash_ = value;
        return p;
    }
    QString key = settings.read(UserSettings::kSection, UserSettings::kScrambleKeyName);
    // A store written before the key became a setting was scrambled with the default.
    if (key.isEmpty()) key = QString::fromLatin1(UserSettings::kDefaultScrambleKey);
    // The unscrambled text is kept in memory for matches() to compare; nothing is written back
    // here.
    p.legacyPlain_ = ScrambleText(QStringLiteral("D"), key, value);
    return p;
}

bool StoredPassword::exists() const {
    return !hash_.isEmpty() || !legacyPlain_.isEmpty();
}

// Legacy values compare as plain text, and an empty legacy value never matches. Hashes go through
// crypto_pwhash_str_verify, which takes the salt and limits from the stored string; the typed
// UTF-8 bytes are wiped afterwards.
bool StoredPassword::matches(const QString& typed) const {
    if (hash_.isEmpty()) return !legacyPlain_.isEmpty() && typed == legacyPlain_;
    ensureSodium();
    QByteArray utf8 = typed.toUtf8();
    const QByteArray stored = hash_.toLatin1();
    const bool ok =
        crypto_pwhash_str_verify(stored.constData(), utf8.constData(), size_t(utf8.size())) == 0;
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    return ok;
}

// Writes a fresh hash over whatever the section held, so a legacy value is replaced in place.
void StorePassword(SettingsStore& settings, const QString& login, const QString& password) {
    settings.write(login, kPassword, HashPassword(password));
}

bool IsServicePhrase(const SettingsStore& settings, const QString& typed) {
    const QString phrase = settings.read(UserSettings::kSection, UserSettings::kServicePhraseName);
    // The phrase is one word, or the same letters as three words between single blanks;
    // either spelling is accepted, whichever is stored.
    const auto letters = [](QString text) { return text.remove(QLatin1Char(' ')); };
    // An empty or all-blank setting matches nothing, not even an empty password. Blanks are
    // ignored on both sides: a stored "a bc" matches a typed "abc" or "ab c".
    return !letters(phrase).isEmpty() && letters(typed) == letters(phrase);
}

// ---- sign-on

SignOnLogic::Outcome SignOnLogic::ok(const QString& login, const QString& password, bool assist) {
    // Cleared first, so a refusal that names no box leaves the window's boxes as they are.
    after_ = {};
    try {
        // Checked before the login and length tests, so the service phrase opens first-time set-up
        // even with the login box empty.
        if (IsServicePhrase(ctx_.settings, password)) return ShowFirstTimer;
        if (login.isEmpty()) {
            say(ctx_, QStringLiteral("You must provide a Login"), QStringLiteral("Login Missing"));
            return Stay;
        }
        // Too short is refused before any store is read, and it does not count as an attempt.
        if (password.size() < 6) {
            say(ctx_, QStringLiteral("You must provide a password with a minimum of 6 characters"),
                QStringLiteral("Password not Present or Invalid"));
            after_.focus = Box::Password;
            return Stay;
        }
        SessionState& s = ctx_.session;
        // Set before the password is checked, so after a refusal LoginId still holds the login
        // last tried.
        s.LoginId = login;
        const StoredPassword stored = StoredPassword::read(ctx_.settings, login);
        // Rights are upgraded before the password is checked and written back only when upgrading
        // changed them.
        const Rights storedRights = Rights::parse(ctx_.settings.read(login, kStrength));
        s.Strength = storedRights.upgraded();
        if (s.Strength != storedRights)
            ctx_.settings.write(login, kStrength, s.Strength.format());

        // No stored password means no such user, and this does not count against the attempts.
        if (!stored.exists()) {
            say(ctx_, QStringLiteral("Your logon appears to be incorrect, please check it"),
                QStringLiteral("ZelCards Sign On"));
            after_.focus = Box::Login;
            return Stay;
        }
        // Three misses in one window end start-up. The first two leave the window open with 2 and
        // then 1 attempt remaining; the third sets StartupAbandoned and returns Abandoned. Each
        // miss asks the window to clear and focus the password box.
        if (!stored.matches(password)) {
            ++attempts_;
            say(ctx_, wrongPasswordText(3 - attempts_),
                QStringLiteral("Invalid Password Supplied"));
            after_ = {Box::Password, true};
            if (attempts_ >= 3) {
                say(ctx_, QStringLiteral("Please contact your Administrator"),
                    QStringLiteral("More than 3 attempts at Sign On"));
                s.StartupAbandoned = true;
                return Abandoned;
            }
            return Stay;
        }
        // A matching legacy password is rehashed now, so the scrambled form is gone after its
        // owner's first sign-on.
        if (stored.isLegacy()) StorePassword(ctx_.settings, login, password);
        s.AssistMode = assist;
        return Succeeded;
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("ZelCards Sign On"));
        return Stay;
    }
}

// Start-up's caller reads StartupAbandoned to stop.
void SignOnLogic::cancel() {
    say(ctx_, QStringLiteral("You must supply a logon and password for the system to work"),
        QStringLiteral("ZelCards Sign On"), Prompter::Warning);
    ctx_.session.StartupAbandoned = true;
}

// ---- first-time set-up

FirstTimeLogic::Outcome FirstTimeLogic::ok(const QString& login, const QString& pass1,
                                           const QString& pass2, bool fullUser) {
    // Login, a length of 6 to 24 and the match are checked in that order, each refusal naming the
    // box to focus; only a mismatch clears the password boxes.
    after_ = {};
    if (login.isEmpty()) {
        say(ctx_, QStringLiteral("You must provide a Login"), QStringLiteral("Login Missing"));
        after_.focus = Box::Login;
        return Stay;
    }
    if (pass1.size() < 6 || pass1.size() > 24) {
        say(ctx_, QStringLiteral("You must provide a password between 6 and 24 characters"),
            QStringLiteral("Password not Present or Invalid"));
        after_.focus = Box::Password;
        return Stay;
    }
    if (pass1 != pass2) {
        say(ctx_, QStringLiteral("The passwords do not match please re enter"),
            QStringLiteral("Passwords Do Not Match"));
        after_ = {Box::Password, true};
        return Stay;
    }
    // Any DbError from createUser is shown with its description, number and source, and the window
    // stays open for another try.
    try {
        createUser(login, pass1, fullUser);
    } catch (const DbError& e) {
        say(ctx_,
            QStringLiteral("An unexpected error has occurred") + kNl +
                QStringLiteral("If the problem persists contact the administrator") + kNl +
                e.description() + QStringLiteral(", ") + QString::number(e.number()) +
                QStringLiteral(", ") + e.source(),
            QStringLiteral("First Time Set Up"));
        return Stay;
    }
    return Done;
}

// Writes the user's section, then the program-wide section, then copies the results into the
// session. The four recent-project slots A to D are written from the session's current list, and
// slot A is then overwritten with the new user's project, so the list starts with it.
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
    st.write(login, kStrength, rights.format());
    st.write(login, QStringLiteral("Moveicon"), programFile(ctx_, QStringLiteral("zeltray.ico")));

    st.write(section, QStringLiteral("iconpath"), programFile(ctx_, QString()));
    st.write(section, QStringLiteral("MaxMRU"), QStringLiteral("4"));
    st.write(section, QStringLiteral("MRUList"), QStringLiteral("ABCD"));
    const char* const letters[] = {"A", "B", "C", "D"};
    for (size_t i = 0; i < 4; ++i)
        st.write(section, QString::fromLatin1(letters[i]), s.RecentProjects[i]);
    // Defaults fill only empty values, so a key or phrase an administrator set on this computer
    // survives another user's set-up.
    if (st.read(section, UserSettings::kScrambleKeyName).isEmpty())
        st.write(section, UserSettings::kScrambleKeyName,
                 QString::fromLatin1(UserSettings::kDefaultScrambleKey));
    if (st.read(section, UserSettings::kServicePhraseName).isEmpty())
        st.write(section, UserSettings::kServicePhraseName,
                 QString::fromLatin1(UserSettings::kDefaultServicePhrase));

    // Read back from the store rather than recomputed, so the session holds exactly what was
    // written.
    s.IconPath = st.read(section, QStringLiteral("iconpath"));
    s.LoginId = login;
    s.Strength = rights;
    s.ProjectPath = project;
    st.write(section, QStringLiteral("A"), s.ProjectPath);
    s.RecentProjects[0] = s.ProjectPath;
}

void FirstTimeLogic::cancel() {
    say(ctx_, QStringLiteral("You must supply the requested information for the system to work"),
        QStringLiteral("ZelCards Initial SetUp Cancelled"), Prompter::Warning);
    ctx_.session.StartupAbandoned = true;
}

// ---- change password

void ChangePasswordLogic::activate() {
    // Called on each showing, so a reopened window starts again at stage 0 with no new password
    // remembered. attempts_ is not reset and keeps counting for the window's lifetime.
    stage_ = 0;
    newPassword_.clear();
}

// Every OK checks the login and current password again before acting on the stage, so a miss at
// any stage counts as an attempt, and three misses close the window.
ChangePasswordLogic::Outcome ChangePasswordLogic::ok(const QString& login, const QString& current,
                                                     const QString& newText) {
    after_ = {};
    try {
        if (login.isEmpty()) {
            say(ctx_, QStringLiteral("You must provide a Login"), QStringLiteral("Login Missing"));
            after_.focus = Box::Login;
            return Stay;
        }
        // Refused without counting an attempt or naming a box.
        if (current.size() < 6) {
            say(ctx_, QStringLiteral("You must provide a password with a minimum of 6 characters"),
                QStringLiteral("Password not Present or Invalid"));
            return Stay;
        }
        const StoredPassword stored = StoredPassword::read(ctx_.settings, login);
        if (!stored.exists()) {
            say(ctx_, QStringLiteral("Your logon appears to be incorrect, please check it"),
                QStringLiteral("ZelCards Sign On"));
            return Stay;
        }
        if (!stored.matches(current)) {
            ++attempts_;
            say(ctx_, wrongPasswordText(3 - attempts_),
                QStringLiteral("Invalid Password Supplied"));
            after_ = {Box::Password, true};
            if (attempts_ >= 3) {
                say(ctx_, QStringLiteral("Please contact your administrator"),
                    QStringLiteral("More than 3 attempts at Sign On"));
                return Closed;
            }
            return Stay;
        }
        switch (stage_) {
        // Stage 0 only verifies the current password and moves focus to the new-password box.
        case 0:
            stage_ = 1;
            after_.focus = Box::NewPassword;
            return Stay;
        case 1:
            // A new text equal to the current password is refused with a message. One of 6 or more
            // characters is remembered and its box cleared for the confirmation. Anything shorter
            // keeps stage 1.
            if (newText == current) {
                say(ctx_, QStringLiteral("New Password is the same as the old"),
                    QStringLiteral("Same Password used"));
            } else if (newText.size() > 5) {
                newPassword_ = newText;
                stage_ = 2;
                after_ = {Box::NewPassword, true};
            }
            return Stay;
        // Stage 2: an empty remembered password or a differing confirmation closes the window with
        // nothing stored; a match stores the remembered password as a hash and closes.
        default:
            if (newPassword_.isEmpty() || newText != newPassword_) {
                say(ctx_,
                    QStringLiteral("Passwords have not been changed") + kNl +
                        QStringLiteral("You are the weakest link Goodbye!!!"),
                    QStringLiteral("Passwords do not agree"));
                return Closed;
            }
            StorePassword(ctx_.settings, login, newPassword_);
            say(ctx_, QStringLiteral("Password Changed Successfully"),
                QStringLiteral("Change Passwords"));
            return Closed;
        }
    } catch (const DbError& e) {
        // Errors keep the window open at its current stage.
        ReportError(ctx_, e, QStringLiteral("Change Passwords"));
        return Stay;
    }
}

// Leaves StartupAbandoned unchanged, unlike the sign-on and first-time cancels.
void ChangePasswordLogic::cancel() {
    say(ctx_, QStringLiteral("Your Password has not been changed"),
        QStringLiteral("ZelCards Change Password Cancelled"), Prompter::Warning);
}

} // namespace zel
