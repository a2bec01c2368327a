/*
 * Builds the context a subcommand reads a project through: the constructor fixes the session and
 * the selected day, and open then connects read-only and loads the board settings.
 */
#include "HeadlessProject.h"

#include "core/Rights.h"
#include "db/RealPath.h"
#include "store/BoardSettingsLoad.h"
#include "store/Schema.h"

#include <QDir>

namespace zel {

HeadlessProject::HeadlessProject(Prompter& prompter, const QString& project, const QDate& date,
                                 const QString& login)
    : pinned_(QDateTime(date, QTime::currentTime())),
      ctx_(prompter, settings_,
           date.isValid() ? static_cast<Clock&>(pinned_) : static_cast<Clock&>(systemClock_)) {
    ctx_.session.ProjectPath = RealFilePath(project);
    ctx_.session.LoginId = login;
    ctx_.session.Strength = Rights::fullUser();
    ctx_.view.SelectedDate = ctx_.clock.today();
}

void HeadlessProject::open() {
    Connection& db = ctx_.connection.get();
    db.open(ctx_.session.ProjectPath, Connection::Access::ReadOnly);
    // Said of the file, rather than of the first table the settings miss.
    RequireProjectTables(db);
    LoadBoardSettings(ctx_);
}

QString HeadlessProject::boardTitle() {
    QString title = ctx_.board.System_name;
    if (ctx_.board.Use_Date) title += QStringLiteral(" - ") + ViewCaption(ctx_, ctx_.clock);
    return title;
}

} // namespace zel
