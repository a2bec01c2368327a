#pragma once

#include "core/SettingsStore.h"
#include "session/UserSettings.h"

#include <QString>

namespace zel {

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

} // namespace zel
