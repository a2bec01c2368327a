/*
 * Decides the outcome of the sign-on window's OK and Cancel. ok() checks in a fixed order: the
 * service phrase, a non-empty login, a password of at least six characters, the login's stored
 * rights, whether a stored password exists, and whether it matches, counting failed matches.
 * Before returning, it sets after_ to tell the window which box to focus. The session is marked
 * abandoned after the third wrong password or on cancel.
 */
#include "SignOnLogic.h"

#include "core/ReportError.h"
#include "db/DbError.h"
#include "session/Passwords.h"

namespace zel {

SignOnLogic::Outcome SignOnLogic::ok(const QString& login, const QString& password, bool assist) {
    // Cleared on every call, so a box action asked for by an earlier attempt never carries over.
    after_ = {};
    try {
        // Checked before the login, so the service phrase works even with the login box empty.
        if (IsServicePhrase(ctx_.settings, password)) return ShowFirstTimer;
        if (login.isEmpty()) {
            Tell(ctx_.prompter, QStringLiteral("You must provide a Login"),
                 QStringLiteral("Login Missing"));
            return Stay;
        }
        // size() counts UTF-16 code units.
        if (password.size() < 6) {
            Tell(ctx_.prompter,
                 QStringLiteral("You must provide a password with a minimum of 6 characters"),
                 QStringLiteral("Password not Present or Invalid"));
            after_.focus = Box::Password;
            return Stay;
        }
        SessionState& s = ctx_.session;
        // The login and its upgraded rights are stored before the password is checked, and they
        // stay set when the check fails.
        s.LoginId = login;
        const StoredPassword stored = StoredPassword::read(ctx_.settings, login);
        const Rights storedRights =
            Rights::parse(ctx_.settings.read(login, UserSettings::kStrengthName));
        s.Strength = storedRights.upgraded();
        if (s.Strength != storedRights)
            ctx_.settings.write(login, UserSettings::kStrengthName, s.Strength.format());

        if (!stored.exists()) {
            Tell(ctx_.prompter,
                 QStringLiteral("Your logon appears to be incorrect, please check it"),
                 QStringLiteral("ZelCards Sign On"));
            after_.focus = Box::Login;
            return Stay;
        }
        if (!stored.matches(password)) {
            // WrongPasswordText receives the attempts left: 2 after the first failure, 1 after the
            // second, and 0 on the third, which then abandons.
            ++attempts_;
            Tell(ctx_.prompter, WrongPasswordText(3 - attempts_),
                 QStringLiteral("Invalid Password Supplied"));
            after_ = {Box::Password, true};
            if (attempts_ >= 3) {
                Tell(ctx_.prompter, QStringLiteral("Please contact your Administrator"),
                     QStringLiteral("More than 3 attempts at Sign On"));
                s.StartupAbandoned = true;
                return Abandoned;
            }
            return Stay;
        }
        // Once the password has matched, a password stored in the legacy form is written again
        // with StorePassword.
        if (stored.isLegacy()) StorePassword(ctx_.settings, login, password);
        s.AssistMode = assist;
        return Succeeded;
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("ZelCards Sign On"));
        return Stay;
    }
}

void SignOnLogic::cancel() {
    Tell(ctx_.prompter,
         QStringLiteral("You must supply a logon and password for the system to work"),
         QStringLiteral("ZelCards Sign On"), Prompter::Warning);
    ctx_.session.StartupAbandoned = true;
}

} // namespace zel
