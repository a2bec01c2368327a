/*
 * Runs the headless "report" command, which drives the Report Builder from options. The arguments
 * pick fields by caption or a saved report, an optional date criterion, check boxes, and exactly
 * one output: a PDF or a CSV file. OptionPrompter answers the builder's questions in place of the
 * user and keeps the texts it was told. choose fills the builder's choice, then RunBuilder gives
 * either a CSV file, whose name is printed, or a report written as PDF with its page count
 * printed. Refusals print the collected texts to the error stream.
 */
#include "CliCommands.h"
#include "HeadlessProject.h"

#include "core/AppContext.h"
#include "core/UnattendedPrompter.h"
#include "reports/BuilderSession.h"
#include "reports/ReportPainter.h"
#include "store/SavedReports.h"

namespace zel {

namespace {

// Headless, the user's part is played by the options: the CSV question is answered Yes, the
// file dialog by --csv, every other question No.
class OptionPrompter : public UnattendedPrompter {
public:
    // File name given back to every save-file dialog; it is empty when --csv was not given.
    QString csvFile;
    // Trimmed texts of messages that offered no No button, kept to explain a refusal.
    QStringList told;
    int message(const QString& text, const QString& title, Icon icon, int buttons) override {
        if (title == u"Report Builder CSV file Creation") return Yes;
        const int pressed = UnattendedPrompter::message(text, title, icon, buttons);
        // Any question with a No button is answered No. Only messages without one are recorded,
        // and they return whatever the base prompter gives.
        if (buttons & No) return No;
        told << text.trimmed();
        return pressed;
    }
    QString saveFile(const QString&, const QString&, const QString&) override { return csvFile; }
};

struct BuilderArgs {
    QString project, fields, saved, pdf, csv;
    QDate date;
    BuilderCriteria criteria;
    BuilderBoxes boxes;
};

// Options are read from args[2] on, so args[1] is skipped. --removed, --group and --suppress take
// no value; every other option takes one.
QString parseArgs(const QStringList& args, BuilderArgs& out) {
    out.project = args[0];
    // group and suppress start false, so each is on only when named.
    out.boxes.group = out.boxes.suppress = false;
    for (int i = 2; i < args.size(); ++i) {
        const QString& name = args[i];
        if (name == u"--removed") {
            out.boxes.includeRemoved = true;
            continue;
        }
        if (name == u"--group" || name == u"--suppress") {
            (name == u"--group" ? out.boxes.group : out.boxes.suppress) = true;
            continue;
        }
        // The pre-increment moves i onto the value, so the loop's own increment then lands on the
        // next option name.
        if (++i >= args.size()) return name + QStringLiteral(" needs a value");
        const QString& value = args[i];
        if (name == u"--fields") {
            out.fields = value;
        } else if (name == u"--saved") {
            out.saved = value;
        } else if (name == u"--pdf") {
            out.pdf = value;
        } else if (name == u"--csv") {
            out.csv = value;
        } else if (name == u"--date") {
            out.date = QDate::fromString(value, Qt::ISODate);
            if (!out.date.isValid()) return QStringLiteral("--date wants YYYY-MM-DD");
        } else if (name == u"--criteria") {
            const int index = DateCriteria().indexOf(value);
            // "none" turns the date criterion off and is accepted whatever its index. Any other
            // text must appear in DateCriteria, and its position becomes dateIndex.
            out.boxes.useDate = value != u"none";
            if (index < 0 && out.boxes.useDate)
                return QStringLiteral("--criteria is none or one of: ") +
                       DateCriteria().join(QStringLiteral(", "));
            out.criteria.dateIndex = index;
        } else {
            return QStringLiteral("unknown option ") + name;
        }
    }
    if (out.fields.isEmpty() == out.saved.isEmpty())
        return QStringLiteral("give --fields or --saved");
    if (out.pdf.isEmpty() == out.csv.isEmpty()) return QStringLiteral("give --pdf or --csv");
    // The CSV box follows whether --csv was given.
    out.boxes.csv = !out.csv.isEmpty();
    return {};
}

// The choice named on the command line; an error text when it cannot be made.
QString choose(AppContext& ctx, const BuilderArgs& a, const BuilderStart& start,
               BuilderChoice& choice, BuilderBoxes& boxes) {
    // A saved report must be found in the project's saved reports and must load with the Loaded
    // result.
    if (!a.saved.isEmpty()) {
        if (!SavedReports(EnsureConnectionOpen(ctx)).find(a.saved))
            return QStringLiteral("no saved report ") + a.saved;
        return PickSavedReport(ctx, a.saved, start.fields, choice, boxes) ==
                       SavedReportAction::Loaded
                   ? QString()
                   : QStringLiteral("the saved report ") + a.saved + QStringLiteral(" is refused");
    }
    // Captions are semicolon-separated and trimmed: "Name; Date" picks the fields captioned "Name"
    // and "Date" in that order. The first unknown caption or refused add stops with an error.
    for (const QString& caption : a.fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString wanted = caption.trimmed();
        const auto field = std::find_if(start.fields.begin(), start.fields.end(),
                                        [&](const BuilderField& f) { return f.caption == wanted; });
        if (field == start.fields.end()) return QStringLiteral("no field ") + wanted;
        if (const auto refusal = choice.add(*field))
            return refusal->text + QStringLiteral(": ") + wanted;
    }
    return {};
}

} // namespace

int RunBuilderReport(const QStringList& args, CliStreams& io) {
    BuilderArgs a;
    if (const QString error = parseArgs(args, a); !error.isEmpty()) {
        io.err << "zelcards report: " << error << '\n';
        return kCliRefused;
    }
    const QString output = a.pdf.isEmpty() ? a.csv : a.pdf;
    if (!ReadyToWrite(QStringLiteral("report"), a.project, output, QStringLiteral("the report"),
                      io))
        return kCliRefused;

    OptionPrompter prompter;
    prompter.csvFile = a.csv;
    HeadlessProject project(prompter, a.project, a.date, QStringLiteral("admin"));
    AppContext& ctx = project.ctx();
    ctx.session.LanguageAbbrev = QStringLiteral("ENG");
    project.open();
    ctx.texts.SystemTitle = ctx.board.System_name;

    const BuilderStart start = StartBuilder(ctx);
    BuilderChoice choice;
    BuilderBoxes boxes = a.boxes;
    if (const QString error = choose(ctx, a, start, choice, boxes); !error.isEmpty()) {
        io.err << "zelcards report: " << error << '\n';
        for (const QString& text : prompter.told)
            io.err << "zelcards report: " << text << '\n';
        return kCliRefused;
    }
    // The CSV box is set again from the options after choose, so the output named on the command
    // line wins over whatever choose left.
    boxes.csv = a.boxes.csv;
    const BuilderOutcome out = RunBuilder(ctx, choice, a.criteria, boxes, start.fields);
    // A CSV result counts as success whatever the PDF option, and its path goes to standard
    // output.
    if (!out.csvFile.isEmpty()) {
        io.out << out.csvFile << '\n';
        return kCliOk;
    }
    // Refusals get a hint where one fits. A report given without --pdf gets "give --pdf". No
    // report, with --pdf given and "Create CSV file abandoned" among the told texts, gets "give
    // --csv".
    if (!out.report || a.pdf.isEmpty()) {
        if (out.report)
            prompter.told << QStringLiteral("this report prints: give --pdf");
        else if (a.pdf.size() &&
                 prompter.told.contains(QStringLiteral("Create CSV file abandoned")))
            prompter.told << QStringLiteral("these fields make a CSV file: give --csv");
        for (const QString& text : prompter.told)
            io.err << "zelcards report: " << text << '\n';
        return kCliRefused;
    }
    if (!report::WritePdf(*out.report, a.pdf)) {
        io.err << "zelcards report: cannot write " << a.pdf << '\n';
        return kCliFailed;
    }
    // For example "1 page" or "3 pages".
    io.out << out.report->pages.size() << (out.report->pages.size() == 1 ? " page\n" : " pages\n");
    return kCliOk;
}

} // namespace zel
