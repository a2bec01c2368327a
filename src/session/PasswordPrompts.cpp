/*
 * Builds the wrong-password refusal text and shows OK-only messages.
 */
#include "PasswordPrompts.h"

namespace zel {

QString WrongPasswordText(int remaining) {
    // A count of 1 takes the singular; any other count takes the plural.
    return QStringLiteral("Sorry this password seems to be incorrect. You have ") +
           QString::number(remaining) +
           (remaining == 1 ? QStringLiteral(" attempt remaining")
                           : QStringLiteral("  attempts remaining"));
}

void Tell(Prompter& prompter, const QString& text, const QString& title, Prompter::Icon icon) {
    prompter.message(text, title, icon, Prompter::Ok);
}

} // namespace zel
