/*
 * Runs the change-password dialog's OK as a three-stage machine. Each call checks the login and
 * current password again. Stage 0 then moves on to ask for the new password, stage 1 takes it, and
 * stage 2 compares the confirmation and stores it. ok returns Stay or Closed and leaves in after_
 * which box the form should act on. activate returns to stage 0 and drops the pending password,
 * but the count of wrong attempts is kept.
 */
#include "ChangePasswordLogic.h"

#include "core/ReportError.h"
#include "db/DbError.h"
#include "session/Passwords.h"

namespace zel {

namespace {

const QString kNl = QStringLiteral("\n");

} // namespace

void ChangePasswordLogic::activate() {
    stage_ = 0;
    newPassword_.clear();
}

ChangePasswordLogic::Outcome ChangePasswordLogic::ok(const QString& login, const QString& current,
                                                     const QString& newText) {
    // Cleared on each call, so an earlier focus request is never acted on again.
    after_ = {};
    try {
        if (login.isEmpty()) {
            Tell(ctx_.prompter, QStringLiteral("You must provide a Login"),
                 QStringLiteral("Login Missing"));
            after_.focus = Box::Login;
            return Stay;
        }
        // A current password of fewer than six characters is refused before the stored one is
        // read.
        if (current.size() < 6) {
            Tell(ctx_.prompter,
                 QStringLiteral("You must provide a password with a minimum of 6 characters"),
                 QStringLiteral("Password not Present or Invalid"));
            return Stay;
        }
        const StoredPassword stored = StoredPassword::read(ctx_.settings, login);
        if (!stored.exists()) {
            Tell(ctx_.prompter,
                 QStringLiteral("Your logon appears to be incorrect, please check it"),
                 QStringLiteral("ZelCards Sign On"));
            return Stay;
        }
        if (!stored.matches(current)) {
            // The count is not reset by activate or by a correct password. The message is given 2
            // after the first miss and 1 after the second, and the third miss closes the window.
            ++attempts_;
            Tell(ctx_.prompter, WrongPasswordText(3 - attempts_),
                 QStringLiteral("Invalid Password Supplied"));
            after_ = {Box::Password, true};
            if (attempts_ >= 3) {
                Tell(ctx_.prompter, QStringLiteral("Please contact your administrator"),
                     QStringLiteral("More than 3 attempts at Sign On"));
                return Closed;
            }
            return Stay;
        }
        // Reached only after the current password has matched on this call.
        switch (stage_) {
        case 0:
            stage_ = 1;
            after_.focus = Box::NewPassword;
            return Stay;
        case 1:
            // A new password equal to the old, or one shorter than six characters, leaves the
            // stage at 1. The shorter one produces no message at all.
            if (newText == current) {
                Tell(ctx_.prompter, QStringLiteral("New Password is the same as the old"),
                     QStringLiteral("Same Password used"));
            } else if (newText.size() > 5) {
                newPassword_ = newText;
                stage_ = 2;
                after_ = {Box::NewPassword, true};
            }
            return Stay;
        default:
            // A confirmation that differs, or a missing pending password, closes the window
            // without storing anything.
            if (newPassword_.isEmpty() || newText != newPassword_) {
                Tell(ctx_.prompter,
                     QStringLiteral("Passwords have not been changed") + kNl +
                         QStringLiteral("You are the weakest link Goodbye!!!"),
                     QStringLiteral("Passwords do not agree"));
                return Closed;
            }
            StorePassword(ctx_.settings, login, newPassword_);
            Tell(ctx_.prompter, QStringLiteral("Password Changed Successfully"),
                 QStringLiteral("Change Passwords"));
            return Closed;
        }
    } catch (const DbError& e) {
        // A database error is reported and the window stays open at the same stage.
        ReportError(ctx_, e, QStringLiteral("Change Passwords"));
        return Stay;
    }
}

void ChangePasswordLogic::cancel() {
    Tell(ctx_.prompter, QStringLiteral("Your Password has not been changed"),
         QStringLiteral("ZelCards Change Password Cancelled"), Prompter::Warning);
}

} // namespace zel
