/*
 * On the remove-old request, checks that the project file exists and shows advice built from the
 * window title, the shown project name and the file size. It then runs Save As and shows the
 * Delete window modal. A DbError from any step is reported under "Delete Click".
 */
#include "app/RemoveOldWiring.h"

#include "bulk/RemoveOld.h"
#include "bulk/ui/frmDelete.h"
#include "core/ReportError.h"
#include "db/DbError.h"
#include "db/ProjectName.h"
#include "session/ProjectFileOps.h"
#include "session/ProjectFiles.h"
#include "ui/frmMDIMain.h"

#include <QFileInfo>

namespace zel {

void ConnectRemoveOld(AppContext& ctx, frmMDIMain& main) {
    QObject::connect(&main, &frmMDIMain::removeOldCardsRequested, &main, [&ctx, &main] {
        try {
            const QString path = ctx.session.ProjectPath;
            if (ProjectFileMissing(path)) throw FileNotFoundError(path);
            ctx.prompter.show(RemoveOldAdvice(main.windowTitle(), ShownProjectName(path),
                                              IsProjectFile(path) ? QFileInfo(path).size() : 0));
            SaveProjectAs(ctx);
            frmDelete window(ctx, &main);
            window.exec();
        } catch (const DbError& e) {
            ReportError(ctx, e, QStringLiteral("Delete Click"));
        }
    });
}

} // namespace zel
