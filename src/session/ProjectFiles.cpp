/*
 * Handles the menu commands that change which project the session works on: opening a project file
 * or a server database, creating a new project as a copy of the open one, saving under another
 * name, and picking from the four-entry recent list. Each command sets ctx.session.ProjectPath,
 * updates the recent list kept under the "ZelCardSettings" keys A to D, and asks the controller to
 * reload. OpenProject, OpenServerProject and RecentProjectChosen first put the view back to its
 * starting state; SaveProjectAs reaches the reload through OpenProject. Each command catches
 * DbError itself and reports it under its own title.
 */
#include "ProjectFiles.h"

#include "core/ReportError.h"
#include "core/WaitCursor.h"
#include "db/DbError.h"
#include "db/ProjectName.h"
#include "db/RealPath.h"
#include "session/ProjectFileOps.h"
#include "store/CardStore.h"
#include "store/RestoreDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace zel {

namespace {

// The settings section for the recent list; its keys A to D are also where Startup reads the
// recent paths back.
const QString kSettings = QStringLiteral("ZelCardSettings");
const QString kFilter = QStringLiteral("mdb Files (*.mdb)");
const QString kMainCaption = QStringLiteral("ZelCards");
const QString kNl = QStringLiteral("\n");
// Thrown by RecentEntryCaptions when "MaxMRU" does not parse as an integer.
constexpr long kTypeMismatch = 13;
// A DbError with this number is passed over silently in RecentProjectChosen.
constexpr long kObjectUnloaded = 364;

// Writes all four in-memory slots, empty ones too, so slot 0 goes to key "A" and slot 3 to key
// "D".
void writeRecentPaths(AppContext& ctx) {
    const char* const letters[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i)
        ctx.settings.write(kSettings, QString::fromLatin1(letters[i]),
                           ctx.session.RecentProjects[size_t(i)]);
}

// Puts `path` at A and moves the others down; a path already listed stays listed too.
void pushRecent(AppContext& ctx, const QString& path) {
    // The oldest entry drops off: pushing P onto [W, X, Y, Z] gives [P, W, X, Y].
    auto& r = ctx.session.RecentProjects;
    r = {path, r[0], r[1], r[2]};
    // "MaxMRU" and "MRUList" are rewritten on every push because RecentEntryCaptions needs both:
    // "4" caps how many entries it reads, and "ABCD" gives the order of the keys it reads.
    ctx.settings.write(kSettings, QStringLiteral("MaxMRU"), QStringLiteral("4"));
    ctx.settings.write(kSettings, QStringLiteral("MRUList"), QStringLiteral("ABCD"));
    writeRecentPaths(ctx);
}

// Another project starts in the plain day view; its load then reads the user's own view.
void resetView(AppContext& ctx) {
    ctx.session.ReanalyseMode = false;
    ctx.session.ReanalysedOnce = false;
    ctx.view.DateOperator.clear();
    ctx.view.Period.clear();
    ctx.options.RefreshIntervalMs = 0;
    ctx.texts.DownTip = QStringLiteral("Backwards One Day");
    ctx.texts.UpTip = QStringLiteral("Forwards One Day");
    ctx.options.Zoom = 1.0;
    ctx.history.clear(); // changes to the project left behind are not this project's
}

// The save dialog's default extension.
QString withDefaultExtension(const QString& chosen) {
    // QFileInfo::suffix is the text after the last dot, so "plan" becomes "plan.mdb" while
    // "plan.old" is kept as given.
    return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".mdb") : chosen;
}

// The same file under another spelling ("./", a link) is the open project too.
bool isOpenProject(const QString& chosen, const QString& projectPath) {
    return chosen == projectPath || RealFilePath(chosen) == RealFilePath(projectPath);
}

// Returns the prompter's button code; callers compare it with Prompter::Yes, so any other answer
// counts as No.
int ask(AppContext& ctx, const QString& question) {
    return ctx.prompter.message(question, kMainCaption, Prompter::Question,
                                Prompter::Yes | Prompter::No);
}

} // namespace

// With no initial folder the dialog starts at the open project's path; SaveProjectAs passes the
// file it just wrote, so the dialog starts there.
void OpenProject(AppContext& ctx, const QString& initialFolder) {
    try {
        const QString chosen = ctx.prompter.openFile(
            QStringLiteral("Open a Project"),
            initialFolder.isEmpty() ? ctx.session.ProjectPath : initialFolder, kFilter);
        if (chosen.isEmpty()) {
            ctx.prompter.message(QStringLiteral("You have chosen to Cancel Open a Project"),
                                 QStringLiteral("Open Project Cancelled"));
            // After a cancel the path goes back to recent entry A. This also undoes SaveProjectAs
            // having already pointed ProjectPath at the new copy, because that copy was never
            // pushed onto the list.
            ctx.session.ProjectPath = ctx.session.RecentProjects[0];
            return;
        }
        // The last four characters are compared case-sensitively, so "a.mdb" passes while
        // "plan.MDB" and "plan" are refused.
        const QString extension = chosen.right(4);
        if (!extension.isEmpty() && extension != QLatin1String(".mdb")) {
            ctx.prompter.message(QStringLiteral("You are trying to Open an incorrect file format"),
                                 QStringLiteral("Sorry No Can Do!"));
            return;
        }
        if (chosen.isEmpty()) {
            ctx.prompter.message(QStringLiteral("You have not selected a file"),
                                 QStringLiteral("Ooooppppsss"));
            return;
        }
        // The path is set before the recent list is written and before the reload, so the reload
        // reads the chosen file.
        ctx.session.ProjectPath = chosen;
        pushRecent(ctx, chosen);
        resetView(ctx);
        ctx.controller.reload();
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("regWrite error"));
    }
}

// Copies the open project to a new file and switches the session to it. Then it offers to delete
// every card in the copy, and to keep the existing settings or restore the defaults.
void NewProject(AppContext& ctx) {
    try {
        const QString current = ctx.session.ProjectPath;
        // A missing current file is caught before any dialog opens and is reported through the
        // outer catch as "Create New Project".
        if (ProjectFileMissing(current)) throw FileNotFoundError(current);
        QString chosen =
            ctx.prompter.saveFile(QStringLiteral("Create New Project"), current, kFilter);
        if (chosen.isEmpty()) {
            ctx.prompter.message(QStringLiteral("You have chosen to abandon Create New project"),
                                 QStringLiteral("Abandon Create New Project"));
            return;
        }
        chosen = withDefaultExtension(chosen);
        // CopyProjectFile would also refuse a destination that is the source itself; this check
        // catches that case first and shows a plain message instead of an error.
        if (isOpenProject(chosen, current)) {
            ctx.prompter.message(QStringLiteral("You are trying to overwrite the open project"),
                                 QStringLiteral("Sorry No Can Do!"));
            return;
        }
        {
            // The wait cursor lasts only for the copy, so it is gone before the messages that
            // follow.
            WaitCursor wait;
            CopyProjectFile(current, chosen);
        }
        // This runs only after the copy succeeded; if CopyProjectFile throws, the session path and
        // the recent list stay as they were.
        ctx.session.ProjectPath = chosen;
        pushRecent(ctx, chosen);
        // Whatever follows works on the copy, even before the board has loaded it.
        ctx.connection.replace();
        ctx.prompter.message(QStringLiteral("All done, the project will now load!"));
        ctx.controller.reload();

        if (ask(ctx, QStringLiteral("Do you want to clear down the existing ZelCards?")) ==
            Prompter::Yes) {
            // ProjectPath and the connection already point at the new copy here, so only the
            // copy's cards are deleted.
            CardStore(EnsureConnectionOpen(ctx)).deleteAll();
            ctx.prompter.message(QStringLiteral("All ZelCards deleted!"));
        }
        // ProjectPath now holds the new file's name, so the message names the copy.
        const QString created = QStringLiteral("A new Project ") + ctx.session.ProjectPath + kNl;
        if (ask(ctx,
                QStringLiteral(
                    "Keep Existing Settings click [Yes], Restore Default Settings click [No]")) ==
            Prompter::Yes) {
            ctx.prompter.message(created +
                                 QStringLiteral("has been created with Existing Settings"));
        } else {
            // The inner try reports a failed restore under its own title and still lets the
            // "created" message and the refresh run.
            try {
                RestoreDefaults(EnsureConnectionOpen(ctx), ctx.session.LoginId, ctx.clock.now(),
                                [&](const QString& text, const QString& title) {
                                    ctx.prompter.message(text, title);
                                });
                ctx.prompter.message(QStringLiteral("System Defaults Restored"),
                                     QStringLiteral("Restore System Defaults"));
                // The board still shows the old panels; a drop there would write to them.
                ctx.controller.reload();
            } catch (const DbError& e) {
                ReportError(ctx, e, QStringLiteral("ZelCard Defaults Restoration"));
            }
            ctx.prompter.message(created +
                                 QStringLiteral("has been created with Defaults Restored"));
        }
        // Runs after either settings choice, whether the defaults were kept or restored.
        ctx.controller.refresh();
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Create New Project"));
    }
}

// Checks the user's rights before anything else, so a user without them sees no file dialog at
// all.
void SaveProjectAs(AppContext& ctx) {
    if (!ctx.session.Strength.canCreateProjects()) {
        ctx.prompter.message(QStringLiteral("Sorry you are not allowed to save a project"),
                             QStringLiteral("ZelCards Save As - ") + ctx.session.Strength.format(),
                             Prompter::Warning);
        return;
    }
    try {
        const QString current = ctx.session.ProjectPath;
        // A missing current file is reported through the outer catch as "Save The Project".
        if (ProjectFileMissing(current)) throw FileNotFoundError(current);
        QString chosen =
            ctx.prompter.saveFile(QStringLiteral("Save This Project As?"), current, kFilter);
        if (chosen.isEmpty()) {
            ctx.prompter.message(QStringLiteral("You have chosen to abandon Saving This Project"),
                                 QStringLiteral("Abandon Save The Project"));
            return;
        }
        chosen = withDefaultExtension(chosen);
        if (isOpenProject(chosen, current)) {
            ctx.prompter.message(QStringLiteral("You are trying to overwrite the open project"),
                                 QStringLiteral("Sorry No Can Do!"), Prompter::Critical);
            return;
        }
        // A lock file left by a program that ended without closing the project is no user.
        if (Connection::isInUse(chosen)) {
            ctx.prompter.message(
                QStringLiteral(
                    "It would appear that another person is using this file so you cant SAVE.") +
                    kNl +
                    QStringLiteral("Are you trying to OPEN or SAVE, if its SAVE ask them to exit "
                                   "and try again"),
                QStringLiteral("Save As: This File Exists And Is In Use!"), Prompter::Critical);
            return;
        }
        {
            WaitCursor wait;
            // The copy replaces an existing file of that name only as a whole, since
            // CopyProjectFile renames it into place once it is complete.
            CopyProjectFile(current, chosen);
        }
        ctx.prompter.message(QStringLiteral("The Project has been Saved as: ") + kNl + chosen +
                             kNl + QStringLiteral(" and can now be opened"));
        // The saved copy is opened only if the user confirms it in OpenProject's dialog; a cancel
        // there sets ProjectPath back to recent entry A.
        ctx.session.ProjectPath = chosen;
        OpenProject(ctx, chosen);
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Save The Project"));
    }
}

bool OpenServerProject(AppContext& ctx, const QString& name, const QString& password) {
    try {
        // The password is stored before the probe opens and is not removed if the probe then
        // fails.
        if (!password.isEmpty()) RememberServerPassword(name, password);
        {
            WaitCursor wait;
            // The probe only proves that the server accepts the name. It goes out of scope before
            // the session switches, so a refusal leaves ProjectPath and the recent list unchanged.
            Connection probe;
            probe.open(name, Connection::Access::ReadOnly);
        }
        ctx.session.ProjectPath = name;
        // The recent list stores the shown form of the name, while ProjectPath keeps `name`
        // itself.
        pushRecent(ctx, ShownProjectName(name));
        resetView(ctx);
        ctx.controller.reload();
        return true;
    } catch (const DbError& e) {
        // The server's own words say what to mend: its name, the database, the password.
        ctx.prompter.message(e.description(), QStringLiteral("Open Server Project"),
                             Prompter::Critical);
        return false;
    }
}

void RecentProjectChosen(AppContext& ctx, int entry) {
    // An entry outside 0..3 or an empty slot does nothing.
    if (entry < 0 || entry > 3) return;
    try {
        auto& r = ctx.session.RecentProjects;
        const QString path = r[size_t(entry)];
        if (path.isEmpty()) return;
        // Moves the chosen entry to the front and shifts the entries above it down by one: picking
        // entry 2 of [P, Q, R, S] gives [R, P, Q, S]. Unlike pushRecent this creates no duplicate
        // and leaves "MaxMRU" and "MRUList" untouched.
        for (int i = entry; i > 0; --i)
            r[size_t(i)] = r[size_t(i - 1)];
        r[0] = path;
        ctx.session.ProjectPath = path;
        writeRecentPaths(ctx);
        resetView(ctx);
        ctx.controller.reload();
    } catch (const DbError& e) {
        if (e.number() != kObjectUnloaded)
            ReportError(ctx, e, QStringLiteral("Most Recently Used Click"));
    }
}

QStringList RecentEntryCaptions(const SettingsStore& settings) {
    QStringList captions(4);
    bool ok = false;
    // The value is trimmed before parsing, so " 4 " reads as 4; an empty or non-numeric value
    // makes toInt report failure.
    int n = settings.read(kSettings, QStringLiteral("MaxMRU")).trimmed().toInt(&ok);
    if (!ok)
        throw DbError(kTypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("ZelCards"));
    const QString letters = settings.read(kSettings, QStringLiteral("MRUList"));
    if (letters.isEmpty()) return captions;
    // The count is capped by the letters and by the four captions: a "MaxMRU" of 9 with "ABCD"
    // reads four keys, and with "AB" it reads two.
    n = std::min({n, int(letters.size()), int(captions.size())});
    for (int i = 1; i <= n; ++i) {
        const QString path = settings.read(kSettings, letters.mid(i - 1, 1));
        // The "&" marks the digit as the menu accelerator, giving "&1 path" for key A. An empty
        // path leaves its caption empty, which hides that entry.
        if (!path.isEmpty()) captions[i - 1] = QStringLiteral("&%1 %2").arg(i).arg(path);
    }
    return captions;
}

QStringList FillRecentEntries(AppContext& ctx) {
    try {
        return RecentEntryCaptions(ctx.settings);
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Most Recently Used"));
        // Four empty captions, so every recent entry is hidden.
        return QStringList(4);
    }
}

} // namespace zel
