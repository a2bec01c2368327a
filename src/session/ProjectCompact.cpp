/*
 * Runs the Compact command for file projects only; a server project gets a message and nothing
 * else. The command checks that the file exists, shows its size and asks for a go-ahead, runs Save
 * As, then compacts the file in place under a wait cursor and shows the new size. Any DbError
 * along the way goes to the error report under "Compact Errors".
 */
#include "ProjectCompact.h"

#include "core/ReportError.h"
#include "core/WaitCursor.h"
#include "db/DbError.h"
#include "db/ProjectName.h"
#include "session/ProjectFileOps.h"
#include "session/ProjectFiles.h"

#include <QFileInfo>

namespace zel {

void CompactProject(AppContext& ctx) {
    if (!IsProjectFile(ctx.session.ProjectPath)) {
        ctx.prompter.message(QStringLiteral("Compaction of a server project is the server's "
                                            "business: its administrator keeps the database in "
                                            "order."),
                             QStringLiteral("ZelCards Compact the Database"));
        return;
    }
    try {
        const QFileInfo before(ctx.session.ProjectPath);
        // Thrown here so that a missing file is reported through the catch below.
        if (!before.isFile()) throw FileNotFoundError(ctx.session.ProjectPath);
        const QString nl = QStringLiteral("\n");
        const int answer = ctx.prompter.message(
            QStringLiteral("Before you do this I strongly advise that you save the database.") +
                nl + nl + QStringLiteral("Please ensure that No One Else is using the database.") +
                nl + nl + ctx.session.ProjectPath + nl + QStringLiteral("The current size is: ") +
                QString::number(before.size()),
            QStringLiteral("ZelCards Compact the Database"), Prompter::NoIcon,
            Prompter::Ok | Prompter::Cancel);
        // Cancel ends the command before anything is saved or changed.
        if (answer == Prompter::Cancel) return;
        SaveProjectAs(ctx);

        // The path is read after Save As, so the compaction acts on the session's project as it
        // stands then.
        const QString path = ctx.session.ProjectPath;
        {
            WaitCursor wait;
            // The program's own connection lets go first, since CompactProjectFile refuses any
            // project it cannot hold alone.
            ctx.connection.replace();
            CompactProjectFile(path);
        }
        // The wait cursor has ended with its block, before this message shows.
        ctx.prompter.message(QStringLiteral("Database compacted as requested") + nl + path + nl +
                             QStringLiteral("The New size is:") +
                             QString::number(QFileInfo(path).size()));
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Compact Errors"));
    }
}

} // namespace zel
