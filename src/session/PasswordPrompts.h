#pragma once

#include "core/Prompter.h"

#include <QString>

namespace zel {

// What the logic of the sign-on, first-time set-up and change-password windows shares.

// The box a window focuses after a refusal, and whether it empties its password boxes.
enum class Box { None, Login, Password, NewPassword };
struct BoxAction {
    Box focus = Box::None;
    bool clearPasswords = false;
};

// The refusal of a wrong password, with the attempts left.
QString WrongPasswordText(int remaining);

// A message with the OK button alone.
void Tell(Prompter& prompter, const QString& text, const QString& title,
          Prompter::Icon icon = Prompter::NoIcon);

} // namespace zel
