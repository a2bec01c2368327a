/*
 * Defines the two day reports of the Reports menu and their run. ZelCardDesign and AllByDayDesign
 * build fixed report designs from the field captions and the board's title. RunDayReport gets the
 * day statement, reads rows and captions on its own read-only connection, narrows the rows through
 * the questions in narrowed, and lays the chosen design out with PageModel's LayOut. The layouts
 * use the same unit as the design's page and margins, and shapes are given by their corners
 * through box.
 */
#include "DayReports.h"

#include "core/ReportError.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "store/DayReportStore.h"

namespace zel {

using namespace report;

namespace {

// Positions in the report statement's rows.
constexpr int kStartColumn = 0;
// The column holding the card's panel number, compared with the panel the user types.
constexpr int kPanelColumn = 25;

constexpr long kGrey = 8421504;

Control value(int column, int left, int top, int width, int height = 285) {
    return ValueControl(QStringLiteral("txtValue_%1").arg(column), column, left, top, width,
                        height);
}

// A caption index past the end of the list gives an empty label.
Control caption(const QStringList& captions, int index, int left, int top, int width) {
    return LabelControl(QStringLiteral("lblCaption_%1").arg(index), captions.value(index), left,
                        top, width);
}

// Takes right and bottom edges and stores them as width and height. For example, 144..8784 becomes
// a width of 8640.
Control box(const QString& name, int left, int top, int right, int bottom, long colour = 0,
            bool filled = false) {
    Control c;
    c.kind = ControlKind::Rectangle;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = right - left;
    c.height = bottom - top;
    c.colour = colour;
    c.filled = filled;
    return c;
}

// With 1080 on each side, the widest layout (8640 across from 144) stays inside the page's width.
ReportDesign dayDesign(const QString& name) {
    ReportDesign d;
    d.name = name;
    d.orientation = Orientation::Portrait;
    // The layouts are 8.9 inches wide at most: a page of A4 or Letter holds them.
    d.marginLeft = d.marginRight = 1080;
    return d;
}

// Returns the rows left after the user's answers, or nothing when the user gives up at the panel
// question.
std::optional<ReportRows> narrowed(AppContext& ctx, DayReportKind kind, ReportRows rows) {
    // Removes every row whose column differs from the wanted value. When the row's value gives a
    // valid date, the two are compared as dates; otherwise they are compared as integers.
    const auto keep = [&rows](int column, const QVariant& wanted) {
        std::erase_if(rows.rows, [&](const QVariantList& row) {
            return dateOf(row.value(column)).isValid()
                       ? dateOf(row.value(column)) != dateOf(wanted)
                       : row.value(column).toInt() != wanted.toInt();
        });
    };
    // A vertical period view asks the date question for both report kinds, and a Yes keeps only
    // the cards starting on the view's selected date.
    if (ctx.options.ShowDaysVertically) {
        const int answer = ctx.prompter.message(
            QStringLiteral("You have a Vertical period view selected\n\nClick Yes for cards only "
                           "that correspond with the date top right hand corner\n\nNo for all "
                           "cards on the board"),
            kind == DayReportKind::Cards ? QStringLiteral("T Cards for the day requested")
                                         : QStringLiteral("Listing for the day requested"),
            Prompter::Question, Prompter::Yes | Prompter::No);
        if (answer == Prompter::Yes) keep(kStartColumn, ctx.view.SelectedDate);
    } else if (kind == DayReportKind::Cards) {
        const int answer =
            ctx.prompter.message(QStringLiteral("Do you want to print a single panel"),
                                 QStringLiteral("Single Panel Request"), Prompter::Question,
                                 Prompter::Yes | Prompter::No);
        if (answer == Prompter::Yes) {
            const int count = ctx.board.PanelCount;
            const auto typed = ctx.prompter.input(
                QStringLiteral("Please enter a panel number between 1 and %1").arg(count),
                QStringLiteral("Panel Selection"), QStringLiteral("1"));
            bool ok = false;
            const int panel = typed ? typed->trimmed().toInt(&ok) : 0;
            // A cancelled prompt, a non-number, or a number outside 1..PanelCount stops the whole
            // report, not just the narrowing.
            if (!ok || panel < 1 || panel > count) return std::nullopt;
            keep(kPanelColumn, panel);
        }
    }
    return rows;
}

} // namespace

// The header's %D and "%p of %P" stay raw here and are filled in by LayOut once the page count is
// known.
ReportDesign ZelCardDesign(const QStringList& captions, const QString& title) {
    ReportDesign d = dayDesign(QStringLiteral("rptZelCard"));
    d.pageHeader.height = 528;
    d.pageHeader.controls = {
        LabelControl(QStringLiteral("lblTitle"), title, 144, 144, 3744),
        LabelControl(QStringLiteral("lblPrinted"), QStringLiteral("%D"), 6480, 144, 2304),
        LabelControl(QStringLiteral("lblPage"), QStringLiteral("%p of %P"), 4320, 144, 1800)};

    Section& s = d.detail;
    // The detail is tall enough for the card and its notes line, which together fill a page.
    s.height = 9360;
    // Shadows first, so the card's outlines lie over them; the top part's lower shadow stops
    // where the base part hangs from it.
    constexpr int kShadow = 135;
    // The top part spans 144..8784 across and 144..2448 down, and the base hangs beneath it at
    // 2304..6624 across, down to 7920. Each shadow is offset 135 to the right and below. For
    // example, the top's right shadow covers 8784..8919 across and 279..2583 down.
    s.controls = {
        box(QStringLiteral("shpTopShadowRight"), 8784, 144 + kShadow, 8784 + kShadow,
            2448 + kShadow, kGrey, true),
        box(QStringLiteral("shpTopShadowLeft"), 144 + kShadow, 2448, 2304, 2448 + kShadow, kGrey,
            true),
        box(QStringLiteral("shpTopShadowRest"), 6624 + kShadow, 2448, 8784 + kShadow,
            2448 + kShadow, kGrey, true),
        box(QStringLiteral("shpBaseShadowRight"), 6624, 2448 + kShadow, 6624 + kShadow,
            7920 + kShadow, kGrey, true),
        box(QStringLiteral("shpBaseShadowBottom"), 2304 + kShadow, 7920, 6624 + kShadow,
            7920 + kShadow, kGrey, true),
        box(QStringLiteral("shpTop"), 144, 144, 8784, 2448),
        box(QStringLiteral("shpBase"), 2304, 2448, 6624, 7920),
        LineControl(QStringLiteral("linNotes"), 144, 8640, 8640),
        LabelControl(QStringLiteral("lblNotes"), QStringLiteral("Notes:"), 144, 8784, 1140),
    };
    // caption indexes the captions list, while column indexes the statement's row. The two
    // numberings differ, for example caption 7 beside column 2.
    struct Field {
        int caption; // -1: a value without a caption
        int captionLeft, captionTop, captionWidth;
        int valueLeft, valueTop, valueWidth, column;
    };
    std::vector<Field> fields = {
        // The dates reach to the time captions, so a date with its month's name fits.
        {0, 288, 288, 1140, 1584, 288, 1140, 0},    {1, 288, 576, 1140, 1584, 576, 1140, 1},
        {7, 288, 864, 1140, 1584, 864, 2880, 2},    {8, 288, 1152, 1140, 1584, 1134, 2880, 3},
        {9, 288, 1440, 1140, 1584, 1440, 2880, 4},  {10, 288, 1728, 1140, 1584, 1728, 2880, 5},
        {11, 288, 2016, 1140, 1584, 2016, 2880, 6}, {2, 2736, 288, 855, 3744, 288, 864, 7},
        {3, 2736, 576, 855, 3744, 576, 864, 8},     {4, 4608, 288, 1155, 5904, 288, 2736, 9},
        {-1, 0, 0, 0, 5904, 567, 1466, 24},
    };
    // For example, i = 0 puts caption 12 and column 10 at 864 down, and i = 4 puts caption 16 and
    // column 14 at 2016.
    for (int i = 0; i < 5; ++i) // Zel8 to Zel12 down the right of the top part
        fields.push_back({12 + i, 4608, 864 + 288 * i, 1155, 5904, 864 + 288 * i, 2730, 10 + i});
    // Caption index and column run together, so i = 0 gives caption 17 over column 15 at 2448, and
    // i = 7 gives caption 24 over column 22 at 4464.
    for (int i = 0; i < 8; ++i) // Zel13 to Zel20 down the base part
        fields.push_back({17 + i, 2448, 2448 + 288 * i, 1140, 3744, 2448 + 288 * i, 2730, 15 + i});
    for (const Field& f : fields) {
        if (f.caption >= 0)
            s.controls.push_back(
                caption(captions, f.caption, f.captionLeft, f.captionTop, f.captionWidth));
        s.controls.push_back(value(f.column, f.valueLeft, f.valueTop, f.valueWidth));
    }
    // Column 23 gets a box 2880 high that wraps, below the last base field, where longer text can
    // run over several lines.
    Control memo = value(23, 2448, 4896, 3465, 2880);
    memo.wrap = true;
    s.controls.push_back(memo);

    d.pageFooter.height = 390;
    return d;
}

ReportDesign AllByDayDesign(const QStringList& captions, const QString& title, bool timeBanding) {
    ReportDesign d = dayDesign(QStringLiteral("rptAllbyDay"));
    d.pageHeader.height = 1275;
    d.pageHeader.controls = {
        LabelControl(QStringLiteral("lblTitle"), title, 144, 144, 4176),
        LabelControl(QStringLiteral("lblPrinted"), QStringLiteral("%D"), 5760, 144, 2304),
        LineControl(QStringLiteral("linHeadings"), 144, 1152, 8490)};
    d.detail.height = 600;
    // (caption, column) of each of the five columns.
    const std::array<std::pair<int, int>, 5> columns =
        timeBanding ? std::array<std::pair<int, int>, 5>{{{4, 9}, {2, 7}, {3, 8}, {7, 2}, {8, 3}}}
                    : std::array<std::pair<int, int>, 5>{{{4, 9}, {7, 2}, {8, 3}, {9, 4}, {10, 5}}};
    constexpr int lefts[5] = {144, 1584, 3312, 5184, 6912};
    constexpr int widths[5] = {1440, 1584, 1725, 1590, 1728};
    for (int i = 0; i < 5; ++i) {
        Control heading = caption(captions, columns[i].first, lefts[i], 720, widths[i]);
        // The names are replaced so each is keyed by position (1 to 5) rather than by caption or
        // column.
        heading.name = QStringLiteral("lblHeading_%1").arg(i + 1);
        d.pageHeader.controls.push_back(heading);
        Control v = value(columns[i].second, lefts[i], 144, widths[i]);
        v.name = QStringLiteral("txtColumn_%1").arg(i + 1);
        d.detail.controls.push_back(v);
    }
    d.pageFooter.height = 435;
    d.pageFooter.controls = {
        LineControl(QStringLiteral("linFooter"), 144, 0, 8490),
        LabelControl(QStringLiteral("lblStandard"), QStringLiteral("Standard Report"), 144, 144,
                     2880),
        LabelControl(QStringLiteral("lblPage"), QStringLiteral("%p of %P"), 3888, 144, 1800)};
    return d;
}

std::optional<PageModel> RunDayReport(AppContext& ctx, DayReportKind kind) {
    // The context of errors raised while reading the rows; the statement's own errors use "Get
    // Command Text".
    const QString context = kind == DayReportKind::Cards ? QStringLiteral("Reports T Card")
                                                         : QStringLiteral("Reports All");
    QString statement;
    try {
        // Built before any connection is opened, so a failure here reports and stops without
        // opening one.
        statement = DayReportStatement(ctx);
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Get Command Text"));
        return std::nullopt;
    }
    try {
        // A connection of the report's own, only reading.
        Connection db;
        db.open(ctx.session.ProjectPath, Connection::Access::ReadOnly);
        DayReportStore store(db);
        const QStringList captions = store.captions();
        const std::optional<ReportRows> rows = narrowed(ctx, kind, store.rows(statement));
        if (!rows) return std::nullopt;
        // The empty check comes after narrowing, so a panel or date with no cards also gets the
        // message.
        if (rows->rows.empty()) {
            ctx.prompter.message(QStringLiteral(" No ZelCards found. Try again"), {},
                                 Prompter::NoIcon, Prompter::Ok);
            return std::nullopt;
        }
        const QString title = ctx.texts.SystemTitle;
        // The listing is the only design that depends on the board's time banding.
        const ReportDesign design = kind == DayReportKind::Cards
                                        ? ZelCardDesign(captions, title)
                                        : AllByDayDesign(captions, title, ctx.board.Time_banding);
        return LayOut(design, *rows, ctx.clock.now());
    } catch (const DbError& e) {
        ReportError(ctx, e, context);
        return std::nullopt;
    }
}

} // namespace zel
