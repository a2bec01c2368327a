/*
 * Writes one of the two day reports to a PDF, or hands a builder request to RunBuilderReport. The
 * arguments are parsed and the output path is checked before the project is opened. The project is
 * then read through a HeadlessProject as admin. A NoPrompter answers every question the report
 * asks and keeps what it was merely told, so that a report that is not produced can say why.
 */
#include "CliCommands.h"
#include "HeadlessProject.h"

#include "core/AppContext.h"
#include "core/UnattendedPrompter.h"
#include "reports/DayReports.h"
#include "reports/ReportPainter.h"

namespace zel {

namespace {

// Nobody answers a headless report: each question gets No, so the report holds every card
// of the view and no single panel is asked for.
class NoPrompter : public UnattendedPrompter {
public:
    QStringList told; // what was said rather than asked: the reason there is no report
    // The base class answers first; a question offering No gets No regardless, and only messages
    // without No are recorded.
    int message(const QString& text, const QString& title, Icon icon, int buttons) override {
        const int pressed = UnattendedPrompter::message(text, title, icon, buttons);
        if (buttons & No) return No;
        told << text.trimmed();
        return pressed;
    }
};

struct ReportArgs {
    QString project, name, pdf;
    QDate date;
};

QString parseArgs(const QStringList& args, ReportArgs& out) {
    out.project = args[0];
    out.name = args[1];
    if (out.name != u"rptZelCard" && out.name != u"rptAllbyDay")
        return QStringLiteral("the reports are rptZelCard, rptAllbyDay and builder");
    // Options come as name-value pairs from index 2, so a trailing name without a value, e.g.
    // --pdf alone, is refused.
    for (int i = 2; i < args.size(); i += 2) {
        const QString& name = args[i];
        if (i + 1 >= args.size()) return name + QStringLiteral(" needs a value");
        const QString& value = args[i + 1];
        if (name == u"--pdf") {
            out.pdf = value;
        } else if (name == u"--date") {
            out.date = QDate::fromString(value, Qt::ISODate);
            if (!out.date.isValid()) return QStringLiteral("--date wants YYYY-MM-DD");
        } else {
            return QStringLiteral("unknown option ") + name;
        }
    }
    if (out.pdf.isEmpty()) return QStringLiteral("give --pdf");
    return {};
}

} // namespace

int RunReportCommand(const QStringList& args, CliStreams& io) {
    // Builder requests have their own syntax, so they branch off before parseArgs would reject the
    // name.
    if (args[1] == u"builder") return RunBuilderReport(args, io);
    ReportArgs a;
    if (const QString error = parseArgs(args, a); !error.isEmpty()) {
        io.err << "zelcards report: " << error << '\n';
        return kCliRefused;
    }
    if (!ReadyToWrite(QStringLiteral("report"), a.project, a.pdf, QStringLiteral("the report"), io))
        return kCliRefused;

    NoPrompter prompter;
    HeadlessProject project(prompter, a.project, a.date, QStringLiteral("admin"));
    AppContext& ctx = project.ctx();
    project.open();
    ctx.texts.SystemTitle = project.boardTitle();

    const auto model =
        RunDayReport(ctx, a.name == u"rptZelCard" ? DayReportKind::Cards : DayReportKind::Listing);
    if (!model) {
        // A missing model is a refusal, not a failure; the reasons given are whatever the prompter
        // was told.
        for (const QString& text : prompter.told)
            io.err << "zelcards report: " << text << '\n';
        return kCliRefused;
    }
    if (!report::WritePdf(*model, a.pdf)) {
        io.err << "zelcards report: cannot write " << a.pdf << '\n';
        return kCliFailed;
    }
    io.out << model->pages.size() << (model->pages.size() == 1 ? " page\n" : " pages\n");
    return kCliOk;
}

} // namespace zel
