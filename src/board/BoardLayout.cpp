/*
 * Builds the board window's structure from the board settings and the rows of tblPanel, then
 * positions it for the window size. BuildBoardLayout makes one PanelInfo per configured panel and
 * the slot line positions. It then calls PopulatePanelLabels, which renames panels for a week,
 * month or year view, and buildTimeLines, which adds the time or day captions. ArrangeBoard runs
 * later at each resize: it moves the panels, sizes the canvas and works out the scroll ranges. All
 * positions and sizes are twips.
 */
#include "BoardLayout.h"

#include "core/ReportError.h"
#include "core/Rounding.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "db/Recordset.h"

#include <QLocale>
#include <cmath>

namespace zel {

namespace {

constexpr int kPanelTop = 1200;
constexpr int kSlotsTop = 600;    // inside a panel, below the name label
constexpr int kPanelExtra = 1320; // label above the slots, room below them
// Time lines start level with the top of the slots inside a panel: 1200 + 600 = 1800.
constexpr int kTimeLineTop = kPanelTop + kSlotsTop;
constexpr int kTimeLabelWidth = 1000;
constexpr int kTitleWidth = 1800;
constexpr int kBandMargin = 1000; // extra canvas width for the right-hand time labels
constexpr int kScrollBar = 250;
constexpr int kSmallestArranged = 395; // a window this small only gets its panels placed
constexpr int kWeeksJan1 = 1;          // week 1 is the week of 1 January

struct PanelRow {
    int panel = 0;
    QString name;
    bool suspended = false;
    QString colour; // Panel_Colour; empty when unset or when the file lacks the column
};

std::vector<PanelRow> readPanelRows(AppContext& ctx) {
    Recordset rs(EnsureConnectionOpen(ctx), QStringLiteral("SELECT * from tblPanel"));
    // The column is looked up once, so a file without Panel_Colour still loads and its value is
    // never asked for.
    const bool hasColour = rs.fieldIndex(QStringLiteral("Panel_Colour")) >= 0;
    std::vector<PanelRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        PanelRow row;
        row.panel = rs.value(QStringLiteral("Panel")).toInt();
        row.name = rs.value(QStringLiteral("Display_name")).toString();
        row.suspended = rs.value(QStringLiteral("Suspended_flag")).toBool();
        if (hasColour) row.colour = rs.value(QStringLiteral("Panel_Colour")).toString();
        // Rows stay in recordset order (the query has no ORDER BY). Every caller treats rows[k -
        // 1] as panel k.
        rows.push_back(row);
    }
    return rows;
}

long normalLabelColour(const BoardSettings& b) {
    // An empty or unreadable PanellblColour falls back to white.
    return WinColour::parse(b.PanellblColour, WinColour(kWhite)).value();
}

// The spacing the slot lines are drawn with: the stored spacing times the zoom, before the
// load rounds it. Falls back to the zoomed spacing when the settings were set by hand.
double slotLineSpacing(const AppContext& ctx) {
    const BoardSettings& b = ctx.board;
    int stored = b.Slots_Num >= 350 ? b.Slots_Num : 350;
    // The stored spacing never goes below 350, and a board of 90 or more slots uses 310 instead.
    if (b.SlotCount > 89) stored = 310;
    const double zoomed = stored * ctx.options.Zoom;
    // Rounding tells whether SlotSpacing came from this formula. Example: 90 slots at Zoom 1.01
    // give 310 * 1.01 = 313.1, which rounds to 313. If SlotSpacing is 313, the lines are drawn
    // 313.1 apart; otherwise they are drawn SlotSpacing apart.
    return roundEven(zoomed) == b.SlotSpacing ? zoomed : double(b.SlotSpacing);
}

// " 9:5" for five past nine, " 8:00" for eight o'clock.
QString bandCaption(const QTime& t) {
    const QString minutes = t.minute() == 0 ? QStringLiteral("00") : QString::number(t.minute());
    return QStringLiteral(" ") + QString::number(t.hour()) + QLatin1Char(':') + minutes;
}

int weekdayFrom(const QDate& d, int firstDayOfWeek) {
    // The callers use the result as 1..7, with 1 the first day of the week.
    return datePart(u"w", d, firstDayOfWeek);
}

bool sameWeek(const QDate& a, const QDate& b, int firstDayOfWeek) {
    // Week numbers restart each year, so the year is compared as well.
    return a.year() == b.year() && datePart(u"ww", a, firstDayOfWeek, kWeeksJan1) ==
                                       datePart(u"ww", b, firstDayOfWeek, kWeeksJan1);
}

QString weekdayName(const QDate& d) {
    return QLocale().dayName(d.dayOfWeek(), QLocale::LongFormat);
}

QString shortDate(const QDate& d) {
    return QLocale().toString(d, QLocale::ShortFormat);
}

void buildTimeLines(AppContext& ctx, BoardLayout& layout) {
    const BoardSettings& b = ctx.board;
    BoardOptions& o = ctx.options;
    // With no time banding, no queue time and no days down the panels, there are no time lines at
    // all.
    if (!(b.Time_banding || o.ShowQueueTime || o.ShowDaysVertically)) return;
    const int bandHeight = b.SlotSpacing * b.Time_banding_units;
    // Days down the panels give seven lines, one per weekday; otherwise there are BandCount band
    // lines.
    const int count = o.ShowDaysVertically ? 7 : b.BandCount;
    const QDate selected =
        ctx.view.SelectedDate.isValid() ? ctx.view.SelectedDate : ctx.clock.today();
    // Steps back to the first day of the selected week: weekday 3 goes back 2 days.
    const QDate weekStart = selected.addDays(1 - weekdayFrom(selected, b.FirstDayOfWeek));
    // The band interval in seconds. An interval of 00:30 gives 1800, so band k is captioned
    // Start_Time + (k - 1) * 1800 s: " 8:0"-style captions run 8:00, 8:30, 9:00.
    const int bandSeconds = b.Time_banding_int.msecsSinceStartOfDay() / 1000;
    for (int k = 1; k <= count; ++k) {
        TimeLine line;
        // Each band spans Time_banding_units slots: SlotSpacing 400 with 2 units puts the lines at
        // 1800, 2600, 3400, ...
        line.y = kTimeLineTop + (k - 1) * bandHeight;
        line.labelHeight = bandHeight;
        if (o.ShowDaysVertically) {
            const QDate day = weekStart.addDays(k - 1);
            line.left = shortDate(day) + QLatin1Char(' ') + weekdayName(day);
        } else {
            line.left = bandCaption(b.Start_Time.addSecs((k - 1) * bandSeconds));
        }
        line.right = line.left;
        layout.timeLines.push_back(line);
    }
    // labelDays reads this flag on every later relabel to clear and rewrite the day captions.
    if (o.ShowDaysVertically) o.DayLabelsShown = true;
}

// Week and month views: panel k from the first date panel on stands for one day.
void labelDays(AppContext& ctx, BoardLayout& layout, const std::vector<PanelRow>& rows) {
    const BoardSettings& b = ctx.board;
    const BoardOptions& o = ctx.options;
    const QDate selected = ctx.view.SelectedDate;
    const bool week = ctx.view.Period == QLatin1String("w");
    // c is the selected day's place in its period: the weekday in a week view, the day of the
    // month in a month view.
    const int c = week ? weekdayFrom(selected, b.FirstDayOfWeek) : selected.day();
    const int f = FirstDatePanel(o);
    // With days down the panels, at most seven panels are relabelled.
    const int n = o.ShowDaysVertically ? 7 : int(layout.panels.size());
    const long normal = normalLabelColour(b);

    if (o.DayLabelsShown)
        for (int k = 0; k < 7 && k < int(layout.timeLines.size()); ++k)
            layout.timeLines[size_t(k)].left = layout.timeLines[size_t(k)].right = QString();

    for (int k = 1; k <= n && k <= int(layout.panels.size()); ++k) {
        if (k > int(rows.size())) continue; // no row to read: this panel keeps its label
        const PanelRow& row = rows[size_t(k - 1)];
        PanelInfo& panel = layout.panels[size_t(k - 1)];
        // Panel f stands for the period's first day and panel k for k - f days after it. Example:
        // week view, selected on weekday 3, f = 1: panel 1 is two days before the selected date
        // and panel 3 is the selected date.
        const QDate day = selected.addDays(-(c - 1) + (k - f));
        const bool inView = week ? sameWeek(day, selected, b.FirstDayOfWeek)
                                 : day.month() == selected.month() && day.year() == selected.year();
        // A name stored in tblPanel always replaces the date caption.
        if (!row.name.isEmpty()) {
            panel.name = row.name;
        } else if (!inView) {
            panel.name = QStringLiteral("~~~");
        } else if (week && b.LabelWidth == 3400) {
            panel.name = weekdayName(day) + QStringLiteral(" - ") + shortDate(day);
        } else {
            panel.name = weekdayName(day) + QLatin1Char('\n') + shortDate(day);
        }
        if (week && inView && o.DayLabelsShown && k <= int(layout.timeLines.size())) {
            TimeLine& line = layout.timeLines[size_t(k - 1)];
            line.left = line.right = weekdayName(day) + QLatin1Char(' ') + shortDate(day);
        }
        // The selected day's panel is c + f - 1, matching the arithmetic above: c = 3 is panel 3,
        // or panel 4 with Ignore Panel 1.
        const bool selectedPanel = k == (f == 1 ? c : c + 1);
        // A named panel keeps its row colour even when it holds the selected day.
        if (row.name.isEmpty() && selectedPanel)
            panel.labelColour = kRed;
        else
            panel.labelColour = WinColour::parse(row.colour, WinColour(normal)).value();
    }
}

// Year layouts: each panel stands for a week.
void labelWeeks(AppContext& ctx, BoardLayout& layout, const std::vector<PanelRow>& rows) {
    const BoardSettings& b = ctx.board;
    const BoardOptions& o = ctx.options;
    const QString& period = ctx.view.Period;
    const QDate selected = ctx.view.SelectedDate;
    const int fdw = b.FirstDayOfWeek;
    int c = 0; // "q" counts from the selected date itself
    if (period == QLatin1String("w"))
        c = weekdayFrom(selected, fdw);
    else if (period == QLatin1String("m"))
        c = selected.day();
    else if (period == QLatin1String("y"))
        c = selected.dayOfYear();
    // base is the first day of the selected week, month or year.
    QDate base = selected.addDays(-(c - 1));
    const int baseDay = weekdayFrom(base, fdw);
    // Snaps base to the start of a week. A period that begins on weekday 5 to 7 starts at the
    // following week (weekday 6 moves 2 days on); otherwise it goes back to this week's first day
    // (weekday 3 moves 2 days back).
    base = baseDay > 4 ? base.addDays(8 - baseDay) : base.addDays(1 - baseDay);
    const long normal = normalLabelColour(b);

    for (int i = 1; i <= int(layout.panels.size()); ++i) {
        if (i > int(rows.size())) continue;
        const PanelRow& row = rows[size_t(i - 1)];
        PanelInfo& panel = layout.panels[size_t(i - 1)];
        // Panel 1 stands for the week at base. With Ignore Panel 1, panel 2 takes that week and
        // panel 1 the week before.
        const QDate weekStart = base.addDays(7 * (i - (o.IgnorePanelOne ? 2 : 1)));
        if (!row.name.isEmpty()) {
            panel.name = row.name;
            panel.labelColour = WinColour::parse(row.colour, WinColour(normal)).value();
            continue;
        }
        panel.name = QStringLiteral("W/C ") + shortDate(weekStart);
        // With Ignore Panel 1, panel 1 is never marked red.
        const bool keepsOwn = i == 1 && o.IgnorePanelOne;
        panel.labelColour = !keepsOwn && sameWeek(weekStart, selected, fdw) ? kRed : normal;
    }
}

} // namespace

int FirstDatePanel(const BoardOptions& options) {
    // labelDays counts panel dates from this value and finds the selected panel with it.
    return options.IgnorePanelOne && !options.ShowDaysVertically ? 2 : 1;
}

BoardLayout BuildBoardLayout(AppContext& ctx) {
    const BoardSettings& b = ctx.board;
    BoardLayout layout;
    const std::vector<PanelRow> rows = readPanelRows(ctx);
    // The last row's panel number, in table order, is the bound that beyondTable is checked
    // against.
    const int lastPanel = rows.empty() ? 0 : rows.back().panel;
    const long normal = normalLabelColour(b);

    // Example: 20 slots at spacing 400 give 20 * 400 + 1320 = 9320.
    layout.panelHeight = b.SlotCount * b.SlotSpacing + kPanelExtra;
    int left = 0;
    for (int i = 1; i <= b.PanelCount; ++i) {
        PanelInfo panel;
        panel.panel = i;
        panel.frameCaption = QString::number(i);
        left += 1340; // provisional; ArrangeBoard places the panels
        panel.left = left;
        panel.top = kPanelTop;
        panel.width = b.PanelWidth;
        panel.height = layout.panelHeight;
        // An unset or unreadable PanelColour gives -1, the frame's own grey.
        panel.frameColour = WinColour::parse(b.PanelColour, WinColour(-1)).value();

        // A panel beyond the table comes from a reload that asked for more panels.
        const bool beyondTable = lastPanel < b.PanelCount && lastPanel < i;
        const PanelRow* row =
            !beyondTable && i <= int(rows.size()) ? &rows[size_t(i - 1)] : nullptr;
        // A row with an empty Display_name is also named "Spare".
        panel.name = row && !row->name.isEmpty() ? row->name : QStringLiteral("Spare");
        if (row && row->suspended) panel.tag = QStringLiteral("Stack");
        panel.labelColour = normal;
        // A row's own colour is used only when the board has a label colour set; otherwise every
        // label stays at the normal colour.
        if (row && !b.PanellblColour.isEmpty())
            panel.labelColour = WinColour::parse(row->colour, WinColour(normal)).value();
        layout.panels.push_back(panel);
    }

    const double spacing = slotLineSpacing(ctx);
    for (int j = 1; j <= b.SlotCount; ++j)
        layout.slotLineY.push_back(kSlotsTop + j * spacing);
    // Slot lines start one eighth of the way across the panel.
    layout.slotLineX1 = roundEven(b.PanelWidth * 0.125);
    layout.slotLineX2 = b.SlotLineEnd;
    layout.slotColour = WinColour::parse(b.SlotColour, WinColour(kDefaultSlotColour)).value();

    // The day captions of the time lines are written here at load; PopulatePanelLabels
    // rewrites them only when the date changes later.
    PopulatePanelLabels(ctx, layout);
    buildTimeLines(ctx, layout);
    layout.title = ctx.texts.SystemTitle;
    return layout;
}

ScrollRanges ArrangeBoard(const BoardSettings& b, const BoardOptions& o, BoardLayout& layout,
                          int windowWidth, int innerWidth, int innerHeight) {
    const int count = int(layout.panels.size());

    // Centres the panels, 400 further left. Example: a window 12000 wide with 5 panels 1300 wide
    // gives 6000 - 3250 - 400 = 2350.
    int l = roundEven(windowWidth / 2.0 - count / 2.0 * b.PanelWidth - 400);
    if (l < 100) l = 500;
    // These floors apply in order, and a later one can override an earlier one. A computed 50
    // becomes 500, then 750 with banding, then 900 with days down the panels.
    if (b.Time_banding && l < 1260) l = 750;
    if (o.ShowDaysVertically && l < 900) l = 900;

    layout.panelHeight = b.SlotCount * b.SlotSpacing + kPanelExtra;
    // When the window has less than 750 per panel, the panels start at 1000 whatever l is; l is
    // still used for panelOneLeft when there are no panels.
    int left = windowWidth > count * 750 ? l : 1000;
    for (PanelInfo& panel : layout.panels) {
        panel.left = left;
        panel.top = kPanelTop;
        panel.width = b.PanelWidth;
        panel.height = layout.panelHeight;
        if (b.Time_banding) panel.totalsVisible = true;
        // Panels sit 50 apart and are not clipped to the window.
        left += b.PanelWidth + 50;
    }

    layout.titleX = roundEven((innerWidth - kScrollBar) / 2.0 - 900);
    layout.titleY = 200;

    // The time labels on the right need room beyond the panels; a window wide enough for
    // both shows them at its right edge, with no scroll bar for a board that fits.
    const bool timeLines = b.Time_banding || o.ShowQueueTime || o.ShowDaysVertically;
    // Counts 60 per panel plus 960, and the band margin when time lines are drawn. Example: 5
    // panels of 1300 with banding give 5 * 1360 + 960 + 1000 = 8760.
    const int contentWidth = count * (b.PanelWidth + 60) + 960 + (timeLines ? kBandMargin : 0);
    layout.canvasWidth = std::max(innerWidth, contentWidth);
    layout.canvasHeight =
        layout.panelHeight + (layout.panelHeight + 60 > innerHeight ? 3000 : 2400);

    layout.panelOneLeft = layout.panels.empty() ? l : layout.panels.front().left;

    ScrollRanges bars;
    // A window under 395 in either direction keeps the default bars and applied stays false.
    if (innerWidth < kSmallestArranged || innerHeight < kSmallestArranged) return bars;
    bars.applied = true;
    // A bar shows only when the canvas is at least a bar's width larger than the window. Example:
    // inner 8000 and canvas 8760 give 8000 <= 8510, so the bar is visible.
    bars.hVisible = innerWidth <= layout.canvasWidth - kScrollBar;
    bars.vVisible = innerHeight <= layout.canvasHeight - kScrollBar;
    // Each visible bar takes its 250 out of the other direction's viewport.
    bars.viewportWidth = innerWidth - (bars.vVisible ? kScrollBar : 0);
    bars.viewportHeight = innerHeight - (bars.hVisible ? kScrollBar : 0);
    const auto range = [](bool visible, int canvas, int viewport, int& max, int& small,
                          int& large) {
        if (!visible) return;
        max = canvas - viewport;
        // Small is half of max and large a quarter, never below 1: max 1000 gives 500 and 250.
        small = std::max(1, roundEven(max / 2.0));
        large = std::max(1, roundEven(max / 4.0));
    };
    range(bars.hVisible, layout.canvasWidth, bars.viewportWidth, bars.hMax, bars.hSmall,
          bars.hLarge);
    range(bars.vVisible, layout.canvasHeight, bars.viewportHeight, bars.vMax, bars.vSmall,
          bars.vLarge);
    return bars;
}

void PopulatePanelLabels(AppContext& ctx, BoardLayout& layout) {
    const QString& period = ctx.view.Period;
    // Without a period or a valid selected date, the labels are left exactly as they are.
    if (period.isEmpty() || !ctx.view.SelectedDate.isValid()) return;
    try {
        const long normal = normalLabelColour(ctx.board);
        for (PanelInfo& panel : layout.panels)
            panel.labelColour = normal;
        const std::vector<PanelRow> rows = readPanelRows(ctx);
        // More than 50 MaxPanels is taken as a year layout with a week per panel, whatever the
        // period. Otherwise only "w" and "m" relabel.
        if (ctx.board.MaxPanels > 50)
            labelWeeks(ctx, layout, rows);
        else if (period == QLatin1String("w") || period == QLatin1String("m"))
            labelDays(ctx, layout, rows);
    } catch (const DbError& e) {
        // A DbError, such as tblPanel failing to read, is reported after the labels have already
        // been reset to the normal colour.
        ReportError(ctx, e, QStringLiteral("Populate Labels"));
    }
}

} // namespace zel
