/*
 * Turns a builder request into either a laid-out report or a CSV file. RunBuilderOutput opens its
 * own read-only connection, runs the request's statement through DayReportStore and lets
 * ChooseUserReport pick the output kind. When the kind is Csv it hands over to writeCsv, which
 * first asks for confirmation through askForCsv and then for a file path; otherwise it builds a
 * user report design and lays it out with the clock's current time. Every stop and every database
 * error ends in an outcome with no report and an empty file name.
 */
#include "BuilderRun.h"

#include "core/ReportError.h"
#include "db/DbError.h"
#include "reports/UserReports.h"
#include "store/DayReportStore.h"

#include <QFileInfo>
#include <QSaveFile>

namespace zel {

namespace {

// Window title of the CSV messages; the empty-result message uses its own title.
const QString kCaption = QStringLiteral("ZelCards Report Designer");

// Asks whether to go on with a CSV file, explaining why one is being made. An explicit CSV choice
// takes precedence over the memo reason, which takes precedence over the field count. True only
// when the user answers Yes.
bool askForCsv(Prompter& prompter, const BuilderRequest& r, int fieldCount) {
    const QString tail = QStringLiteral("Use a spreadsheet or something similar to handle the "
                                        "data\n\nContinue ?");
    QString text;
    if (r.csv)
        text = QStringLiteral("You have selected Output to csv so a CSV file will be created.\n");
    else if (r.memo)
        text = QStringLiteral("You have included the memo field in your selection,\nso a CSV "
                              "file will be produced\n");
    else
        text = QStringLiteral("You have selected %1 fields. This is too many to\nfit on "
                              "A4/Letter landscape, so a CSV file will be created.\n")
                   .arg(fieldCount);
    return prompter.message(text + tail, QStringLiteral("Report Builder CSV file Creation"),
                            Prompter::Question, Prompter::Yes | Prompter::No) == Prompter::Yes;
}

// Returns the absolute path of the written file, or an empty string when grouping is on, the user
// declines or gives no path, or the write fails. Each of those cases shows its own message first.
QString writeCsv(AppContext& ctx, const BuilderRequest& r, const report::ReportRows& rows) {
    const int n = int(r.captions.size());
    // Grouping can only still be on here when the CSV kind came from the memo or the field count,
    // because RunBuilderOutput clears it when CSV was chosen directly.
    if (r.group) {
        ctx.prompter.message(QStringLiteral("You can not group in a csv file please uncheck the "
                                            "Group The Report field"));
        return {};
    }
    if (!askForCsv(ctx.prompter, r, n)) return {};
    // The suggested name replaces the last three characters of the project path, so
    // "C:/data/board.mdb" gives "C:/data/board.csv". qMin keeps the chop within a path shorter
    // than three characters.
    const QString project = ctx.session.ProjectPath;
    const QString suggested =
        project.chopped(qMin<qsizetype>(3, project.size())) + QStringLiteral("csv");
    const QString path = ctx.prompter.saveFile(QStringLiteral("Save CSV file"), suggested,
                                               QStringLiteral("csv Files (*.csv)"));
    if (path.isEmpty()) {
        ctx.prompter.message(QStringLiteral("Create CSV file abandoned"));
        return {};
    }
    // Written beside and renamed into place, so a failed run leaves an older file whole.
    QSaveFile file(path);
    // Any of the three steps failing gives the same message, and QSaveFile leaves the target
    // untouched unless commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(CsvText(r.captions, rows, n)) < 0 ||
        !file.commit()) {
        ctx.prompter.message(QStringLiteral("Can't create the file. The file may already be in "
                                            "use.\nIf it is, close it and try again, or try a "
                                            "different name"),
                             kCaption);
        return {};
    }
    const QString full = QFileInfo(path).absoluteFilePath();
    ctx.prompter.message(QStringLiteral("A CSV file has been created called ") + full, kCaption);
    return full;
}

} // namespace

// The request is taken by value so the CSV flag can clear grouping and suppression on this copy
// only.
BuilderOutcome RunBuilderOutput(AppContext& ctx, BuilderRequest r) {
    if (r.csv) r.group = r.suppress = false;
    try {
        Connection db;
        db.open(ctx.session.ProjectPath, Connection::Access::ReadOnly);
        const report::ReportRows rows = DayReportStore(db).rows(r.statement);
        // Checked before the kind is chosen, so an empty result never asks any CSV question.
        if (rows.rows.empty()) {
            ctx.prompter.message(QStringLiteral(" No ZelCards found. Try again"),
                                 QStringLiteral("Report Builder"));
            return {};
        }
        const int n = int(r.captions.size());
        const UserReportKind kind = ChooseUserReport(r.memo, r.csv, n);
        // The CSV path returns no report, only the file name, which is empty when writeCsv
        // stopped.
        if (kind == UserReportKind::Csv) return {std::nullopt, writeCsv(ctx, r, rows)};
        // For example, a board titled "Main" with the date criterion "Today" and removed cards
        // included gives "Main - Today with Removed".
        QString title = r.boardTitle + (r.useDate ? QStringLiteral(" - ") + r.dateText
                                                  : QStringLiteral(" No Date Criteria"));
        if (r.includeRemoved) title += QStringLiteral(" with Removed");
        const report::ReportDesign design =
            UserReportDesign(kind, r.group, r.suppress, title, r.captions, n);
        return {report::LayOut(design, rows, ctx.clock.now()), {}};
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Report Builder Click"));
        return {};
    }
}

} // namespace zel
