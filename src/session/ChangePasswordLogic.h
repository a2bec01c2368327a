#pragma once

#include "core/AppContext.h"
#include "session/PasswordPrompts.h"

namespace zel {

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
