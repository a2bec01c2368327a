/*
 * On the project-settings request, builds the settings dialog and runs it modal only when the
 * dialog reports that it loaded.
 */
#include "SettingsWiring.h"

#include "settings/ui/frmSettings.h"
#include "ui/frmMDIMain.h"

namespace zel {

void ConnectProjectSettings(AppContext& ctx, frmMDIMain& main) {
    QObject::connect(&main, &frmMDIMain::projectSettingsRequested, &main, [&ctx, &main] {
        frmSettings dialog(ctx, &main);
        if (dialog.loaded()) dialog.exec();
    });
}

} // namespace zel
