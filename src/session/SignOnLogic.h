#pragma once

#include "core/AppContext.h"
#include "session/PasswordPrompts.h"

namespace zel {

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

} // namespace zel
