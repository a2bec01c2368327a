/*
 * When IconPath is set, runs sign-on: SignedOn succeeds, FirstTimerWanted falls through to
 * first-time set-up, and any other result abandons start-up. Without IconPath, first-time set-up
 * runs directly, and only its acceptance counts as success.
 */
#include "SignOn.h"

#include "session/ui/frmFirstTimer.h"
#include "session/ui/frmSignOn.h"

namespace zel {

bool RunSignOn(AppContext& ctx) {
    if (!ctx.session.IconPath.isEmpty()) {
        frmSignOn signOn(ctx);
        const int result = signOn.exec();
        if (result == frmSignOn::SignedOn) return true;
        if (result != frmSignOn::FirstTimerWanted) {
            ctx.session.StartupAbandoned = true;
            return false;
        }
    }
    frmFirstTimer firstTimer(ctx);
    if (firstTimer.exec() == QDialog::Accepted) return true;
    ctx.session.StartupAbandoned = true;
    return false;
}

} // namespace zel
