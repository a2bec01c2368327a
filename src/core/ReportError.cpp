/*
 * Turns a database error into the messages the user sees and decides whether the shared connection
 * is kept. ReportError shows any specific message first, then the general one built by
 * UnexpectedErrorMessage, which work that hands its messages back can also take as a value and
 * show later through Prompter::show.
 */
#include "ReportError.h"

namespace zel {

void ReportError(AppContext& ctx, const DbError& error, const QString& context) {
    const QString nl = QStringLiteral("\n");
    // A missing or unreachable project is answered with the Open dialog, and the return keeps the
    // connection and skips the unexpected-error message.
    if (error.number() == DbError::kPermissionDenied) {
        ctx.prompter.message(QStringLiteral("You are trying to start with a project called ") + nl +
                                 ctx.session.ProjectPath + nl +
                                 QStringLiteral("which is either missing, or unavailable to you.") + nl +
                                 QStringLiteral("You may need to ask a colleague where the project is located.") +
                                 nl +
                                 QStringLiteral("If you cant find your file contact your On Site Administrator."),
                             QStringLiteral("First time start up error"), Prompter::Warning);
        ctx.controller.openProject();
        return;
    }
    // There is no return here: the broken-connection warning is followed by the unexpected-error
    // message, as its text promises, and then the connection is replaced.
    if (error.number() == DbError::kUnspecified)
        ctx.prompter.message(QStringLiteral("It appears that the connection to the database has disconnected ") + nl +
                                 ctx.session.ProjectPath + nl +
                                 QStringLiteral("Ensure you have a connection. Then try again. ") + nl +
                                 QStringLiteral("Another message will appear after this one"),
                             QStringLiteral("Broken Connection"), Prompter::Warning);
    ctx.prompter.show(UnexpectedErrorMessage(error, context));
    ctx.connection.replace();
}

// The error's source becomes the title; when it is empty the Prompter shows the program's name
// instead.
PromptCall UnexpectedErrorMessage(const DbError& error, const QString& context) {
    const QString nl = QStringLiteral("\n");
    return {QStringLiteral("An unexpected error has occurred.") + nl +
                QStringLiteral("If the problem persists contact the On Site Administrator.") + nl +
                nl + error.description() + QStringLiteral(", ") + QString::number(error.number()) +
                nl + nl + QStringLiteral("Error found during module ") + context,
            error.source(), Prompter::NoIcon, Prompter::Ok};
}

} // namespace zel
