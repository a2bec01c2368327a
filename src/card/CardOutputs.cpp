/*
 * Produces the two outputs for one card: a plain-text details file written beside the project and
 * opened through the desktop, and a one-card report page. WriteCardDetails reads the card through
 * the shared connection and takes its captions from DayReportStore. It builds the first line from
 * the creation history and assembles the text with CardDetailsText, then writes the file and
 * launches it. CardReport opens a read-only connection of its own and lays out rows from
 * CardDetailsStore. Both catch DbError and report it to the user instead of throwing.
 */
#include "card/CardOutputs.h"

#include "card/LaunchTarget.h"
#include "core/Locale.h"
#include "core/ReportError.h"
#include "db/DbError.h"
#include "reports/DayReports.h"
#include "store/DayReportStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace zel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kDetailsTitle = QStringLiteral("Printing ZelCard Details in txt file");

// The captions tblTCA falls back to, for a project whose table lacks rows.
const char* const kColumnNames[25] = {
    "Zel_Start", "Zel_End", "Start_Time", "End_Time", "Owning_Panel", "Removed", "Completed",
    "Zel3",      "Zel4",    "Zel5",       "Zel6",     "Zel7",         "Zel8",    "Zel9",
    "Zel10",     "Zel11",   "Zel12",      "Zel13",    "Zel14",        "Zel15",   "Zel16",
    "Zel17",     "Zel18",   "Zel19",      "Zel20"};

// The caption is padded on the left to 10 columns, so "Zel3" gives six spaces and "Zel3: value"
// then CR LF. A caption longer than 10 is kept whole.
QString line(const QString& caption, const QString& value) {
    return caption.rightJustified(10, QLatin1Char(' ')) + QStringLiteral(": ") + value + kCrLf;
}

QString shown(const QVariant& value) {
    return report::FormatValue(value, {});
}

QString yesNo(bool value) {
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

QString CardDetailsPath(const QString& projectPath, int ref) {
    // The name without whatever extension it has, so a project named without one keeps its
    // whole name.
    const QFileInfo project(projectPath);
    return QDir(project.path())
        .filePath(project.completeBaseName() + QStringLiteral("_%1.txt").arg(ref));
}

QString CreatedLine(const CardCreation& c) {
    return QStringLiteral("Created   : ") + shown(c.id) + QLatin1Char(' ') + shown(c.onDate) +
           QLatin1Char(' ') + shown(c.onTime) + kCrLf;
}

QString CardDetailsText(const CardDetailsRow& row, int ref, const QStringList& captions,
                        const QString& languageAbbrev, const QString& firstLine) {
    // When the captions list is too short for index i, the built-in name is used instead. For
    // example, with 5 captions, index 5 gives "Removed".
    const auto caption = [&](int i) {
        return i < captions.size() ? captions[i] : QString::fromLatin1(kColumnNames[i]);
    };
    QString out = firstLine;
    out += QStringLiteral("Index #   : %1 ").arg(ref) + kCrLf;
    // The colour word is padded on the right, unlike the captions that line() pads on the left.
    out += ColourWord(languageAbbrev).leftJustified(10) + QStringLiteral(": ") +
           (row.colourName.isNull() ? QStringLiteral("Null") : row.colourName.toString()) + kCrLf;
    out += line(caption(0), shown(row.start));
    out += line(caption(1), shown(row.end));
    out += line(caption(2), shown(row.startTime));
    out += line(caption(3), shown(row.endTime));
    out += line(caption(4), row.panelName.isEmpty() ? QString::number(row.panel) : row.panelName);
    out += line(caption(5), yesNo(row.removed));
    out += line(caption(6), yesNo(row.completed));
    // Field i takes caption 7 + i, so the 18 fields use captions 7 to 24, the Zel3 to Zel20
    // entries.
    for (int i = 0; i < 18; ++i)
        out += line(caption(7 + i), row.fields[size_t(i)]);
    // The memo's own lines end as the file's do.
    QString memo = row.memo;
    // CR LF is turned into LF before lone CRs are, so one CR LF does not become two breaks. For
    // example, "a\r\nb\rc" becomes "a\nb\nc" and then, below, "a\r\nb\r\nc".
    memo.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out += QStringLiteral("Memo      : ") + memo.replace(QLatin1Char('\n'), kCrLf) + kCrLf;
    return out;
}

void WriteCardDetails(AppContext& ctx, int ref) {
    const QString path = CardDetailsPath(ctx.session.ProjectPath, ref);
    try {
        Connection& db = EnsureConnectionOpen(ctx);
        CardDetailsStore store(db);
        const std::optional<CardDetailsRow> row = store.card(ref);
        if (!row) {
            ctx.prompter.message(QStringLiteral(" No ZelCards found. Try again"), kDetailsTitle);
            return;
        }
        const QStringList captions = DayReportStore(db).captions();
        QString first;
        // Only a failed history read is caught here, and it changes just the first line. An empty
        // result leaves the text with no first line.
        try {
            if (const auto created = store.creation(ref)) first = CreatedLine(*created);
        } catch (const DbError&) {
            // Without a history the file says who made it, and when.
            first = QStringLiteral("Generated : ") + ctx.session.LoginId + QLatin1Char(' ') +
                    shown(ctx.clock.now()) + kCrLf;
        }
        const QString text =
            CardDetailsText(*row, ref, captions, ctx.session.LanguageAbbrev, first);
        // QSaveFile replaces the file only on commit, so a failed open or write leaves any earlier
        // file as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
            ctx.prompter.message(QStringLiteral("The card's details could not be written to ") +
                                     QDir::toNativeSeparators(path) + QStringLiteral("\n") +
                                     file.errorString(),
                                 kDetailsTitle, Prompter::Warning);
            return;
        }
    } catch (const DbError& e) {
        // For a missing object, this explanation is shown before the general error message, which
        // every DbError gets.
        if (e.number() == DbError::kObjectNotFound)
            ctx.prompter.message(
                QStringLiteral("It is likely that this error has occurred because of the "
                               "absence of a table\nIf you use Report Builder and select some "
                               "fields and then come back, it should be ok\n\nPlease report this "
                               "error to the On Site Administrator."),
                kDetailsTitle, Prompter::Information);
        PromptCall unexpected = UnexpectedErrorMessage(e, QStringLiteral("ZelTop Print"));
        unexpected.title = kDetailsTitle;
        ctx.prompter.show(unexpected);
        return;
    }
    // This is reached only after a successful commit; each failure path returns first.
    Launch(ctx, path);
}

std::optional<report::PageModel> CardReport(AppContext& ctx, int ref) {
    try {
        // A connection of the report's own, only reading.
        Connection db;
        db.open(ctx.session.ProjectPath, Connection::Access::ReadOnly);
        const QStringList captions = DayReportStore(db).captions();
        const report::ReportRows rows = CardDetailsStore(db).reportRow(ref);
        if (rows.rows.empty()) {
            ctx.prompter.message(QStringLiteral(" No ZelCards found. Try again"));
            return std::nullopt;
        }
        // For example, a system title of "Board" and ref 57 give "Board - #57".
        const QString title = ctx.texts.SystemTitle + QStringLiteral(" - #%1").arg(ref);
        return report::LayOut(ZelCardDesign(captions, title), rows, ctx.clock.now());
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Reports One T Card"));
        return std::nullopt;
    }
}

} // namespace zel
