/*
 * Runs the headless "board" command. It parses the project and options, opens the project through
 * HeadlessProject with an UnattendedPrompter, and builds the board into a scene wide enough for
 * every panel. It then writes either a PNG of the scene or JSON describing the panels, placed
 * cards, time labels and the messages the prompter collected. RecordingScene keeps the placement
 * handed to showCards so the JSON can list the cards. The result is kCliOk, kCliRefused for bad
 * arguments or an output that is not ready, or kCliFailed when writing fails.
 */
#include "CliCommands.h"
#include "HeadlessProject.h"
#include "core/ShippedFiles.h"

#include "board/Placement.h"
#include "board/ui/BoardScene.h"
#include "core/AppContext.h"
#include "core/Locale.h"
#include "core/SettingsStore.h"
#include "core/Twips.h"
#include "core/UnattendedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace zel {

namespace {

// Every message the unattended prompter recorded during the run, in order, as objects with a title
// and a text.
QJsonArray messagesJson(const UnattendedPrompter& prompter) {
    QJsonArray out;
    for (const auto& m : prompter.shown)
        out.append(
            QJsonObject{{QStringLiteral("title"), m.title}, {QStringLiteral("text"), m.text}});
    return out;
}

// Period, operator and zoom stay unset when not given, so the opened project's own values are
// kept. The login defaults to "admin", and a date not given stays invalid.
struct BoardArgs {
    QString project, json, png;
    QString login = QStringLiteral("admin");
    QDate date;
    std::optional<QString> period, dateOperator;
    std::optional<double> zoom;
};

// An error text for the user, or empty when the arguments are good.
QString parseArgs(const QStringList& args, BoardArgs& out) {
    // args[0] is taken as the project without a size check, so the caller must pass at least one
    // argument. The rest are read as name/value pairs: "--json out.json --zoom 75" gives json
    // "out.json" and zoom 0.75.
    out.project = args[0];
    for (int i = 1; i < args.size(); i += 2) {
        const QString& name = args[i];
        // A trailing option name with no value is refused.
        if (i + 1 >= args.size()) return name + QStringLiteral(" needs a value");
        const QString& value = args[i + 1];
        if (name == u"--json") {
            out.json = value;
        } else if (name == u"--png") {
            out.png = value;
        } else if (name == u"--login") {
            if (value.trimmed().isEmpty()) return QStringLiteral("--login needs a login");
            out.login = value;
        } else if (name == u"--date") {
            out.date = QDate::fromString(value, Qt::ISODate);
            if (!out.date.isValid()) return QStringLiteral("--date wants YYYY-MM-DD");
        } else if (name == u"--period") {
            // An empty value is accepted and sets an empty period.
            if (!QStringList{"w", "m", "q", "y", ""}.contains(value))
                return QStringLiteral("--period is one of w, m, q, y");
            out.period = value;
        } else if (name == u"--operator") {
            const QString op = value.trimmed();
            if (!QStringList{"=", "<=", ">=", "<", ">"}.contains(op))
                return QStringLiteral("--operator is one of =, <=, >=, <, >");
            // Stored padded with spaces, so "<=" becomes " <= ", the same form as the " = " used
            // below.
            out.dateOperator = QLatin1Char(' ') + op + QLatin1Char(' ');
        } else if (name == u"--zoom") {
            const int percent = value.toInt();
            if (!QList<int>{100, 75, 66, 50, 33}.contains(percent))
                return QStringLiteral("--zoom is one of 100, 75, 66, 50, 33");
            // 66 gives 0.66 and 33 gives 0.33.
            out.zoom = percent / 100.0;
        } else {
            return QStringLiteral("unknown option ") + name;
        }
    }
    // Comparing the two emptiness tests refuses both options given as well as neither.
    if (out.json.isEmpty() == out.png.isEmpty()) return QStringLiteral("give --json or --png");
    return {};
}

// Builds the JSON from the layout's panels and time lines and from the placed cards. Colours are
// converted to double for the JSON value, and each time label gives only its line's left position.
QJsonObject boardJson(const BoardLayout& layout, const PlacementResult& placement,
                      const QJsonArray& messages) {
    QJsonArray panels;
    for (const PanelInfo& p : layout.panels)
        panels.append(QJsonObject{{QStringLiteral("panel"), p.panel},
                                  {QStringLiteral("caption"), p.name},
                                  {QStringLiteral("colour"), double(p.labelColour)},
                                  {QStringLiteral("tag"), p.tag},
                                  {QStringLiteral("frameCaption"), p.frameCaption},
                                  {QStringLiteral("totals"), p.totals},
                                  {QStringLiteral("left"), p.left},
                                  {QStringLiteral("top"), p.top},
                                  {QStringLiteral("width"), p.width},
                                  {QStringLiteral("height"), p.height}});
    QJsonArray cards;
    for (const PlacedCard& c : placement.cards)
        cards.append(QJsonObject{{QStringLiteral("index"), c.index},
                                 {QStringLiteral("panel"), c.panel},
                                 {QStringLiteral("ref"), c.ref},
                                 {QStringLiteral("left"), c.left},
                                 {QStringLiteral("top"), c.top},
                                 {QStringLiteral("width"), c.width},
                                 {QStringLiteral("height"), c.height},
                                 {QStringLiteral("caption"), QJsonArray::fromStringList(c.caption)},
                                 {QStringLiteral("colour"), double(c.colour)},
                                 {QStringLiteral("tooltip"), CardTooltip(c.hover)},
                                 {QStringLiteral("bold"), c.bold},
                                 {QStringLiteral("reminder"), c.reminder}});
    QJsonArray timeLabels;
    for (const TimeLine& t : layout.timeLines)
        timeLabels.append(t.left);
    return QJsonObject{{QStringLiteral("title"), layout.title},
                       {QStringLiteral("panels"), panels},
                       {QStringLiteral("cards"), cards},
                       {QStringLiteral("timeLabels"), timeLabels},
                       {QStringLiteral("messages"), messages}};
}

// The board scene, keeping a copy of the cards it was given for the JSON.
class RecordingScene : public BoardScene {
public:
    using BoardScene::BoardScene;
    // Copy of the last placement shown; it stays empty if showCards is never called.
    PlacementResult shown;
    void showCards(const PlacementResult& placement) override {
        shown = placement;
        BoardScene::showCards(placement);
    }
};

} // namespace

int RunBoardCommand(const QStringList& args, CliStreams& io) {
    BoardArgs a;
    if (const QString error = parseArgs(args, a); !error.isEmpty()) {
        io.err << "zelcards board: " << error << '\n';
        return kCliRefused;
    }
    // After parsing, exactly one of png and json is set, so output is the one that was given.
    const QString output = a.png.isEmpty() ? a.json : a.png;
    if (!ReadyToWrite(QStringLiteral("board"), a.project, output, QStringLiteral("the board"), io))
        return kCliRefused;

    UnattendedPrompter prompter;
    HeadlessProject project(prompter, a.project, a.date, a.login);
    AppContext& ctx = project.ctx();
    // These session values and any --zoom are set before project.open().
    ctx.session.LanguageAbbrev = LanguageAbbrev(QLocale());
    ctx.session.BoardFontName = ChooseBoardFont();
    ctx.session.ProgramFolder = ShippedFilesFolder() + QDir::separator();
    ctx.session.IconPath = ctx.session.ProgramFolder;
    if (a.zoom) ctx.options.Zoom = *a.zoom;
    project.open();
    // When neither option is given, the view stays as the project opened it.
    if (a.period || a.dateOperator) {
        if (a.period) ctx.view.Period = *a.period;
        // A period view always compares with the selected date alone.
        ctx.view.DateOperator =
            a.dateOperator && ctx.view.Period.isEmpty() ? *a.dateOperator : QStringLiteral(" = ");
        ctx.texts.SystemTitle = project.boardTitle();
    }

    // A window wide enough to show every panel at once.
    const BoardSettings& b = ctx.board;
    // For example, 10 panels of width 3000 twips give 10 × 3060 + 2000 = 32600 twips, used when
    // that is more than 1920 pixels in twips. The same width is passed twice, and the height is
    // 1080 pixels in twips.
    const int width = std::max(Twips::fromPixels(1920), b.PanelCount * (b.PanelWidth + 60) + 2000);
    RecordingScene scene(ctx);
    BuildBoard(ctx, scene, width, width, Twips::fromPixels(1080));

    // Written under a temporary name and renamed into place, so a failure leaves no half file.
    QSaveFile out(output);
    bool written = out.open(QIODevice::WriteOnly);
    if (written && !a.png.isEmpty()) {
        written = scene.renderImage().save(&out, "PNG");
    } else if (written) {
        const QByteArray json =
            QJsonDocument(boardJson(scene.layout(), scene.shown, messagesJson(prompter)))
                .toJson(QJsonDocument::Indented);
        // A short write counts as a failure.
        written = out.write(json) == json.size();
    }
    // Without a commit, QSaveFile discards its temporary file, so the target file is left as it
    // was.
    if (!written || !out.commit()) {
        io.err << "zelcards board: cannot write " << output << '\n';
        return kCliFailed;
    }
    return kCliOk;
}

} // namespace zel
