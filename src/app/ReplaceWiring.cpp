/*
 * On the find-and-replace request, shows the refusal that ReplaceRefusal gives for the session and
 * stops; otherwise it runs the Replace dialog modal.
 */
#include "ReplaceWiring.h"

#include "bulk/FindReplace.h"
#include "bulk/ui/frmReplace.h"
#include "ui/frmMDIMain.h"

namespace zel {

void ConnectReplace(AppContext& ctx, frmMDIMain& main) {
    QObject::connect(&main, &frmMDIMain::findReplaceRequested, &main, [&ctx, &main] {
        if (const std::optional<PromptCall> refusal = ReplaceRefusal(ctx.session)) {
            ctx.prompter.show(*refusal);
            return;
        }
        frmReplace dialog(ctx, &main);
        dialog.exec();
    });
}

} // namespace zel
