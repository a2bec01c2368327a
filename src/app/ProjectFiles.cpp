/*
 * Carries out the project-file commands against the shared context: choosing and opening a
 * project, keeping the four-entry recently used list in the settings store, giving the menu
 * captions for that list, and checking that the project file exists before a board load.
 * OpenProject updates the session, view, options and texts in turn, and only then asks the shell
 * to reload the board, so the reload sees the reset state.
 */
#include "ProjectFiles.h"

#include "db/DbError.h"

#include <QFileInfo>

namespace zel {

namespace {

const QString kSettings = QStringLiteral("ZelCardSettings");

// The whole list is written every time: a fixed count of "4", the fixed order string "ABCD", then
// keys A to D from RecentProjects[0..3].
void writeRecent(AppContext& ctx) {
    ctx.settings.write(kSettings, QStringLiteral("MaxMRU"), QStringLiteral("4"));
    ctx.settings.write(kSettings, QStringLiteral("MRUList"), QStringLiteral("ABCD"));
    const char* const letters[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i)
        ctx.settings.write(kSettings, QString::fromLatin1(letters[i]), ctx.session.RecentProjects[size_t(i)]);
}

} // namespace

void OpenProject(AppContext& ctx, const QString& initialFolder) {
    try {
        const QString chosen = ctx.prompter.openFile(QStringLiteral("Open a Project"),
                                                     initialFolder.isEmpty() ? ctx.session.ProjectPath : initialFolder,
                                                     QStringLiteral("mdb Files (*.mdb)"));
        // On cancel the project path falls back to the first recent entry, which a successful open
        // sets to the project it opened.
        if (chosen.isEmpty()) {
            ctx.prompter.message(QStringLiteral("You have chosen to Cancel Open a Project"),
                                 QStringLiteral("Open Project Cancelled"));
            ctx.session.ProjectPath = ctx.session.RecentProjects[0];
            return;
        }
        // The extension check is case-sensitive, so a name ending in ".MDB" is refused here.
        if (!chosen.endsWith(QLatin1String(".mdb"))) {
            ctx.prompter.message(QStringLiteral("You are trying to Open an incorrect file format"),
                                 QStringLiteral("Sorry No Can Do!"));
            return;
        }
        ctx.session.ProjectPath = chosen;
        auto& r = ctx.session.RecentProjects;
        // The new path goes to the front and the oldest entry drops off: {a,b,c,d} opened with x
        // becomes {x,a,b,c}. Opening a path already in the list adds it a second time.
        r = {chosen, r[0], r[1], r[2]};
        writeRecent(ctx);
        ctx.session.ReanalyseMode = false;
        ctx.view.DateOperator.clear();
        ctx.view.Period.clear();
        ctx.view.SlotsCheckDone = false;
        ctx.options.RefreshIntervalMs = 0;
        ctx.texts.DownTip = QStringLiteral("Backwards One Day");
        ctx.texts.UpTip = QStringLiteral("Forwards One Day");
        ctx.options.Zoom = 1.0;
        ctx.shell.ReloadBoard();
    } catch (const DbError& e) {
        // A DbError is passed on unchanged for the caller to report.
        Q_UNUSED(e);
        throw;
    }
}

void NewProject(AppContext&) {}
void SaveProjectAs(AppContext&) {}
void CompactProject(AppContext&) {}
void RecentProjectChosen(AppContext&, int) {}

QStringList RecentEntryCaptions(const AppContext& ctx) {
    QStringList out;
    for (int i = 0; i < 4; ++i) {
        const QString& p = ctx.session.RecentProjects[size_t(i)];
        // Entry 0 holding "C:/p.mdb" gives "&1 C:/p.mdb", where the ampersand makes the digit the
        // menu accelerator; an empty path gives an empty caption.
        out << (p.isEmpty() ? QString() : QStringLiteral("&%1 %2").arg(i + 1).arg(p));
    }
    return out;
}

void BackupAndCompact(AppContext& ctx) {
    // Only existence as a regular file is checked, so a directory at that path counts as missing.
    if (!QFileInfo(ctx.session.ProjectPath).isFile())
        throw DbError(DbError::kFileNotFound, QStringLiteral("File not found"), QStringLiteral("ZelCards"));
}

} // namespace zel
