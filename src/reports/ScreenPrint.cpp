/*
 * Runs the board's screen print. The user is asked to choose a file or a printer. The file path
 * saves the board's image as a BMP and hands the name to `open`; the printer path lets the user
 * set up a printer and prints the board on it. Cancelling either dialog shows the abandoned
 * message, and a DbError from either path is caught in RunScreenPrint and passed to ReportError.
 */
#include "ScreenPrint.h"

#include "core/ReportError.h"
#include "core/WaitCursor.h"

#include <QFileInfo>

namespace zel {

namespace {

void abandon(AppContext& ctx) {
    ctx.prompter.show(ScreenPrintAbandoned());
}

ScreenPrintOutcome saveToFile(AppContext& ctx, BoardPicture& board,
                              const std::function<void(const QString&)>& open) {
    QString name = ctx.prompter.saveFile(QStringLiteral("Save BMP file"),
                                         SuggestedBitmapName(ctx.session.ProjectPath),
                                         QStringLiteral("bmp Files (*.bmp)"));
    if (name.isEmpty()) {
        abandon(ctx);
        return ScreenPrintOutcome::Abandoned;
    }
    // A bare name gets ".bmp" appended; a name with any other extension is kept as it is, but is
    // still written in BMP format.
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".bmp");
    {
        // The wait cursor is held only while the file is saved, so it is gone before `open` runs.
        const WaitCursor wait;
        if (!board.image().save(name, "BMP"))
            throw DbError(DbError::kFileAccess,
                          QStringLiteral("The picture could not be saved as ") + name,
                          QStringLiteral("ZelCards"));
    }
    open(name);
    return ScreenPrintOutcome::Saved;
}

ScreenPrintOutcome printDirect(AppContext& ctx, BoardPicture& board, PrinterSetup& printer) {
    const std::optional<PrinterSetup> chosen =
        ctx.prompter.setUpPrinter(printer, QStringLiteral("Printer"));
    if (!chosen) {
        abandon(ctx);
        return ScreenPrintOutcome::Abandoned;
    }
    // The chosen setup is stored before printing, so it is kept for the next print even if this
    // one fails.
    printer = *chosen;
    const WaitCursor wait;
    // Half a panel short of the right edge, as the board has always printed.
    const QString failed = board.print(printer, ctx.board.PanelWidth / 2);
    if (!failed.isEmpty()) throw DbError(DbError::kFileAccess, failed, QStringLiteral("ZelCards"));
    return ScreenPrintOutcome::Printed;
}

} // namespace

QString SuggestedBitmapName(const QString& projectPath) {
    // At most three characters are chopped, so a path shorter than three characters gives just
    // "bmp".
    return projectPath.chopped(std::min<qsizetype>(3, projectPath.size())) + QStringLiteral("bmp");
}

PromptCall ScreenPrintQuestion() {
    return {QStringLiteral(
                "Print to File [Recommended] Yes \n\nClick No to send selection to a Printer"),
            QStringLiteral("Create File or Print Direct"), Prompter::NoIcon,
            Prompter::Yes | Prompter::No};
}

PromptCall ScreenPrintAbandoned() {
    return {QStringLiteral("Print Screen abandoned on users request"), QString()};
}

ScreenPrintOutcome RunScreenPrint(AppContext& ctx, BoardPicture& board, PrinterSetup& printer,
                                  const std::function<void(const QString& path)>& open) {
    try {
        // Yes leads to the file; every other answer leads to the printer.
        if (ctx.prompter.show(ScreenPrintQuestion()) == Prompter::Yes)
            return saveToFile(ctx, board, open);
        return printDirect(ctx, board, printer);
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Print Whole Screen Error"));
        return ScreenPrintOutcome::Failed;
    }
}

} // namespace zel
