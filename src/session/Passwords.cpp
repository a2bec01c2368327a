/*
 * Reads, checks and writes the user passwords kept in the settings store. New passwords become
 * libsodium Argon2id hash strings. StoredPassword::read tells a hash by its "$argon2" prefix and
 * otherwise unscrambles the old value with the program-wide key, so matches works for either form.
 */
#include "Passwords.h"

#include "db/DbError.h"
#include "session/LegacyScrambler.h"

#include <sodium.h>

namespace zel {

namespace {

void ensureSodium() {
    // The static runs sodium_init once per process; a failed start is remembered and thrown on
    // every later call.
    static const int ready = sodium_init();
    if (ready < 0)
        throw DbError(7, QStringLiteral("The password library could not start"),
                      QStringLiteral("ZelCards"));
}

} // namespace

QString HashPassword(const QString& password) {
    ensureSodium();
    QByteArray utf8 = password.toUtf8();
    // crypto_pwhash_STRBYTES has room for the whole hash string and its closing NUL.
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(
        out, utf8.constData(), size_t(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
        crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13);
    // The password bytes are wiped from memory whether or not hashing succeeded.
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    if (rc != 0) throw DbError(7, QStringLiteral("Out of memory"), QStringLiteral("ZelCards"));
    // The hash string is ASCII, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(out);
}

StoredPassword StoredPassword::read(const SettingsStore& settings, const QString& login) {
    StoredPassword p;
    const QString value = settings.read(login, UserSettings::kPasswordName);
    if (value.startsWith(QLatin1String("$argon2"))) {
        p.hash_ = value;
        return p;
    }
    QString key = settings.read(UserSettings::kSection, UserSettings::kScrambleKeyName);
    // A store written before the key became a setting was scrambled with the default.
    if (key.isEmpty()) key = QString::fromLatin1(UserSettings::kDefaultScrambleKey);
    // An unscrambled result that is empty leaves the login without a password, so exists() is
    // false.
    p.legacyPlain_ = ScrambleText(QStringLiteral("D"), key, value);
    return p;
}

bool StoredPassword::exists() const {
    return !hash_.isEmpty() || !legacyPlain_.isEmpty();
}

bool StoredPassword::matches(const QString& typed) const {
    // An old-form password is compared as plain text, and an empty one never matches.
    if (hash_.isEmpty()) return !legacyPlain_.isEmpty() && typed == legacyPlain_;
    ensureSodium();
    QByteArray utf8 = typed.toUtf8();
    const QByteArray stored = hash_.toLatin1();
    const bool ok =
        crypto_pwhash_str_verify(stored.constData(), utf8.constData(), size_t(utf8.size())) == 0;
    // The typed bytes are wiped before the verdict is returned.
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    return ok;
}

void StorePassword(SettingsStore& settings, const QString& login, const QString& password) {
    settings.write(login, UserSettings::kPasswordName, HashPassword(password));
}

bool IsServicePhrase(const SettingsStore& settings, const QString& typed) {
    const QString phrase = settings.read(UserSettings::kSection, UserSettings::kServicePhraseName);
    // The phrase is one word, or the same letters as three words between single blanks;
    // either spelling is accepted, whichever is stored.
    const auto letters = [](QString text) { return text.remove(QLatin1Char(' ')); };
    // Blanks are removed from both sides, so "ab cd ef" and "abcdef" compare equal; a stored
    // phrase that is empty once its blanks are removed accepts nothing.
    return !letters(phrase).isEmpty() && letters(typed) == letters(phrase);
}

} // namespace zel
