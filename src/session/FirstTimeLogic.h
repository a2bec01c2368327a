#pragma once

#include "core/AppContext.h"
#include "session/PasswordPrompts.h"

namespace zel {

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

} // namespace zel
