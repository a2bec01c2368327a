#include "BoardSettingsLoad.h"

#include "core/ReportError.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "db/Recordset.h"
#include "store/OpenCardMarks.h"
#include "store/PanelStore.h"
#include "store/ProjectSettingsStore.h"
#include "store/UserOptionsRow.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace zel {

namespace {

const QString kDefaultHoverFields = QStringLiteral("Zel_Start;Zel_End;Zel3;Zel4;Zel5;Zel6;");
constexpr int kMinSlotSpacing = 350;
constexpr int kDenseSlotSpacing = 310; // boards of 90 slots or more
constexpr int kDenseSlotCount = 89;
constexpr int kMaxHoverFields = 6;
constexpr int kMaxHoverText = 50; // characters of the stored list that count

bool holdsValue(const QVariant& v) {
    return !v.isNull() && !v.toString().isEmpty();
}

QString text(const Recordset& rs, const QString& name) {
    return rs.value(name).toString();
}
bool flag(const Recordset& rs, const QString& name) {
    return rs.value(name).toBool();
}

QTime timeOr(const Recordset& rs, const QString& name, const QTime& fallback) {
    const QTime t = timeOf(rs.value(name));
    return t.isValid() ? t : fallback;
}

// Columns the board cannot be drawn without; Null in them is the language's "Invalid use of
// Null", reported by the board load like any other error.
QVariant required(const Recordset& rs, const QString& name) {
    const QVariant v = rs.value(name);
    if (v.isNull())
        throw DbError(94, QStringLiteral("Invalid use of Null"), QStringLiteral("ZelCards"));
    return v;
}

void recordUser(AppContext& ctx, Connection& db) {
    OpenCardMarks(db, ctx.session.LoginId).release(ctx.clock.today());
}

void readStoredPreferences(AppContext& ctx) {
    const QString& section = ctx.session.LoginId;
    const auto on = [&](const char* name) {
        return ctx.settings.read(section, QLatin1String(name)) == QLatin1String("Y");
    };
    // Only options that are on are applied: an option that is off keeps the state its menu
    // item already has.
    BoardOptions& o = ctx.options;
    if (on("showcount")) o.CountCards = true;
    if (on("reminder")) o.RemindMe = true;
    if (on("block")) o.BlockTime = true;
    if (on("SwapButtons")) o.SwapButtons = true;
    const QString program = QStringLiteral("ZelCardSettings");
    ctx.board.PostcodeAccount = ctx.settings.read(program, QStringLiteral("pcaUser"));
    ctx.board.PostcodeLicence = ctx.settings.read(program, QStringLiteral("pcaLic"));
    ctx.board.PostcodeLookup = !ctx.board.PostcodeAccount.isEmpty();
}

double normalisedZoom(double zoom) {
    for (double z : {1.0, 0.75, 0.66, 0.5, 0.33})
        if (std::abs(zoom - z) < 1e-9) return z;
    return 1.0;
}

void readProjectRow(AppContext& ctx, Connection& db) {
    const std::unique_ptr<Recordset> row = ProjectSettingsStore(db).projectRow();
    const Recordset& org = *row;
    BoardSettings& b = ctx.board;
    const double zoom = ctx.options.Zoom;

    b.Panels_num = required(org, QStringLiteral("Panels_num")).toInt();
    const DisplaySize size = LookupDisplaySize(b.Panels_num, zoom);
    b.MaxPanels = size.MaxPanels;
    b.FirstDayOfWeek = size.FirstDayOfWeek;
    b.PanelWidth = size.PanelWidth;
    b.SlotLineEnd = size.SlotLineEnd;
    b.CardWidth = size.CardWidth;
    b.CardLeft = size.CardLeft;
    b.LabelWidth = size.LabelWidth;
    b.LabelFontSize = size.LabelFontSize;
    b.CardFontSize = size.CardFontSize;

    b.System_name = text(org, QStringLiteral("System_name"));
    ctx.texts.BoardCaption = ctx.session.ProjectPath;
    if (ctx.session.Strength.readOnly())
        ctx.texts.BoardCaption += QStringLiteral(" - Read Only User");

    b.Warn_NoCards = flag(org, QStringLiteral("Warn_NoCards"));
    b.Allow_Retro = flag(org, QStringLiteral("Allow_Retro"));
    b.Reload = flag(org, QStringLiteral("Reload"));
    b.Use_Date = flag(org, QStringLiteral("Use_Date"));
    b.Use_Customqry = flag(org, QStringLiteral("Use_Customqry"));
    b.SortSuffix = text(org, QStringLiteral("CustomQry"));
    b.UserVerofQry = text(org, QStringLiteral("UserVerofQry"));
    // Colours are kept as decimal texts; empty means the board's own default.
    const auto colour = [&](const char* name) {
        const QVariant v = org.value(QLatin1String(name));
        return holdsValue(v) ? v.toString() : QString();
    };
    b.Card_Colour = colour("Card_Colour");
    b.BackColour = long(required(org, QStringLiteral("BackColour")).toLongLong());
    b.PanelColour = colour("PanelColour");
    b.PanellblColour = colour("PanellblColour");
    b.SlotColour = colour("SlotColour");
    b.CardCompColour = colour("CardCompColour");
    b.Slots_Num = org.value(QStringLiteral("Slots_Num")).toInt();
    b.SlotSpacing = b.Slots_Num >= kMinSlotSpacing ? b.Slots_Num : kMinSlotSpacing;
    b.Card_Disp = text(org, QStringLiteral("Card_Disp"));
}

bool isDateOperator(const QString& op) {
    for (const char* known : {" = ", " <= ", " >= ", " < ", " > "})
        if (op == QLatin1String(known)) return true;
    return false;
}


// Returns false when the user has no row yet; the options then keep their values.
bool readUserRow(AppContext& ctx, Connection& db) {
    const std::optional<UserOptionsRow> user = UserOptionsRow::read(db, ctx.session.LoginId);
    if (!user) return false;
    BoardOptions& o = ctx.options;
    ViewState& v = ctx.view;

    // The operator is spliced into the board's statement, so only the five known ones count.
    if (isDateOperator(user->dateOperator)) v.DateOperator = user->dateOperator;
    // A stored Null is the choice of no period view, not an absent value.
    v.Period = ctx.board.Use_Date ? user->period : QString();
    o.RefreshIntervalMs = user->refreshIntervalMs;
    o.IgnorePanelOne = user->ignorePanelOne;
    o.DeduceDate = user->deduceDate;
    o.HoverFields = user->hoverFields;
    if (o.HoverFields.isEmpty()) o.HoverFields = kDefaultHoverFields;
    o.HoverFieldList = HoverFieldList(o.HoverFields);
    o.ShowQueueTime = user->showQueueTime;
    o.StickyWithinWeek = user->stickyWithinWeek;

    if (user->showDaysVertically) {
        // Days down the panels only make sense in a week view; panels then are not dates.
        o.ShowDaysVertically = v.Period == QLatin1String("w");
        if (o.ShowDaysVertically) {
            o.DeduceDate = false;
            o.DeduceDateEnabled = false;
        }
    } else {
        o.ShowDaysVertically = false;
        o.DeduceDateEnabled = true;
    }

    o.SmallFonts = user->smallFonts;
    o.BoldFont = user->boldFont;
    return true;
}

void setViewTexts(AppContext& ctx) {
    ViewState& v = ctx.view;
    ShellTexts& t = ctx.texts;
    struct PeriodText {
        const char *period, *unit, *oper;
    };
    static const PeriodText periods[] = {{"w", "Week", "Week View"},
                                         {"m", "Month", "Month View"},
                                         {"q", "Quarter", "Quarter View"},
                                         {"y", "Year", "Year View"}};
    const PeriodText* match = nullptr;
    for (const PeriodText& p : periods)
        if (v.Period == QLatin1String(p.period)) match = &p;
    if (!match) {
        // Deduce Date reads a panel as a day, week or month of a period view.
        v.Period.clear();
        ctx.options.DeduceDate = false;
    }
    const QString unit = match ? QLatin1String(match->unit) : QStringLiteral("Day");
    t.DownTip = QStringLiteral("Backwards One ") + unit;
    t.UpTip = QStringLiteral("Forwards One ") + unit;
    if (match) {
        t.OperText = QLatin1String(match->oper);
    } else if (ctx.board.Use_Date) {
        static const std::pair<const char*, const char*> operators[] = {
            {" = ", "Selected Date Only"},
            {" <= ", "Selected Date and Prior"},
            {" >= ", "Selected Date and Future"},
            {" < ", "Prior Only"},
            {" > ", "Future Only"}};
        for (const auto& [op, caption] : operators)
            if (v.DateOperator == QLatin1String(op)) t.OperText = QLatin1String(caption);
    } else {
        t.OperText = QStringLiteral("No Date Selection");
    }

    t.SystemTitle = ctx.board.System_name;
    if (ctx.board.Use_Date) t.SystemTitle += QStringLiteral(" - ") + ViewCaption(ctx, ctx.clock);
}

void readPanelCounts(AppContext& ctx, Connection& db, bool overridden, int panels, int slotCount) {
    BoardSettings& b = ctx.board;
    const PanelStore::Last last = PanelStore(db).last();
    b.PanelCount = last.panel;
    b.SlotCount = last.slotCount;
    // The build asked for by a board short of slots or panels is a larger one: a count it
    // asks for below the stored one (the panels were renumbered by another user meanwhile)
    // would hide cards, and a panel inserted on that board would keep the smaller count.
    if (overridden) {
        b.PanelCount = std::max(b.PanelCount, panels);
        b.SlotCount = std::max(b.SlotCount, slotCount);
    }
    if (b.SlotCount > kDenseSlotCount) b.SlotSpacing = kDenseSlotSpacing;
}

void readTimeBands(AppContext& ctx, Connection& db) {
    const std::unique_ptr<Recordset> row = ProjectSettingsStore(db).projectRow();
    const Recordset& org = *row;
    BoardSettings& b = ctx.board;
    const BoardSettings defaults;
    b.Time_banding = flag(org, QStringLiteral("Time_banding"));
    b.Time_banding_int = timeOr(org, QStringLiteral("Time_banding_int"), defaults.Time_banding_int);
    const QVariant units = org.value(QStringLiteral("Time_banding_units"));
    b.Time_banding_units = holdsValue(units) ? units.toInt() : defaults.Time_banding_units;
    b.Start_Time = timeOr(org, QStringLiteral("Start_Time"), defaults.Start_Time);
    b.End_Time = timeOr(org, QStringLiteral("End_Time"), defaults.End_Time);
    b.UseSticky = flag(org, QStringLiteral("UseSticky"));

    const BoardOptions& o = ctx.options;
    if (o.ShowDaysVertically && b.Time_banding) {
        ctx.prompter.message(
            QStringLiteral("There is a conflict Show Days and timebanding are both checked") +
                QStringLiteral("\n") +
                QStringLiteral("Uncheck one or the other. Timebanded option is in Project "
                               "Settings - Im going to show days"),
            QStringLiteral("Show Day and time band conflict"), Prompter::Warning);
        b.Time_banding = false; // for this load only; the project keeps it
    }

    b.BandCount = 0;
    if (b.Time_banding || o.ShowQueueTime || o.ShowDaysVertically) {
        if (b.Time_banding) ctx.texts.OperText = QStringLiteral(" Time Banded ");
        b.BandCount =
            o.ShowDaysVertically ? 7 : TimeBandCount(b.Start_Time, b.End_Time, b.Time_banding_int);
    }
}

} // namespace

int TimeBandCount(const QTime& start, const QTime& end, const QTime& band) {
    // Whole minutes only: the seconds of the times play no part.
    const auto minutes = [](const QTime& t) { return t.hour() * 60 + t.minute(); };
    int day = minutes(end) - minutes(start);
    if (end <= start) day += 24 * 60;
    const int length = minutes(band);
    if (length <= 0)
        return 1; // a band of no length cannot divide the day; draw the day as one band
    return int(std::nearbyint(1.0 + double(day) / length));
}

void LoadBoardSettings(AppContext& ctx) {
    Connection& db = EnsureConnectionOpen(ctx);
    // A reading of the board (a picture of it, a file the user may not write) leaves no trace.
    if (!db.isReadOnly()) recordUser(ctx, db);
    readStoredPreferences(ctx);
    ctx.options.Zoom = normalisedZoom(ctx.options.Zoom);
    readProjectRow(ctx, db);

    // A board found short of slots asks, through these values, for one larger build.
    const QString section = ctx.session.LoginId;
    const bool overridden =
        ctx.settings.read(section, QStringLiteral("Reload")) == QLatin1String("True");
    int overridePanels = 0, overrideSlots = 0;
    if (overridden) {
        overridePanels = ctx.settings.read(section, QStringLiteral("Panels_num")).toInt();
        overrideSlots = ctx.settings.read(section, QStringLiteral("Slots_num")).toInt();
        ctx.settings.write(section, QStringLiteral("Reload"), QString());
        ctx.settings.write(section, QStringLiteral("Slots_num"), QStringLiteral("0"));
        ctx.settings.write(section, QStringLiteral("Panels_num"), QStringLiteral("0"));
    }

    ctx.view.DateOperator = QStringLiteral(" = ");
    ctx.options.DayLabelsShown = false;
    readUserRow(ctx, db);
    setViewTexts(ctx);

    LoadDisplayHeading(ctx);
    readPanelCounts(ctx, db, overridden, overridePanels, overrideSlots);
    // After the load SlotSpacing is the zoomed spacing, ready for drawing the panels; the
    // rules above work on the unzoomed value, and no slot is drawn before this point.
    ctx.board.SlotSpacing = int(std::nearbyint(ctx.board.SlotSpacing * ctx.options.Zoom));

    readTimeBands(ctx, db);
}

void StoreBoardOptions(AppContext& ctx, const QString& dateOperator, const QString& period) {
    try {
        Connection& db = EnsureConnectionOpen(ctx);
        const BoardOptions& o = ctx.options;
        UserOptionsRow row;
        row.dateOperator = dateOperator.isEmpty() ? QStringLiteral(" = ") : dateOperator;
        row.period = period;
        row.ignorePanelOne = o.IgnorePanelOne;
        row.deduceDate = o.DeduceDate;
        row.hoverFields = o.HoverFields.isEmpty() ? kDefaultHoverFields : o.HoverFields;
        row.showQueueTime = o.ShowQueueTime;
        row.showDaysVertically = o.ShowDaysVertically;
        row.smallFonts = o.SmallFonts;
        row.boldFont = o.BoldFont;
        row.stickyWithinWeek = o.StickyWithinWeek;
        row.write(db, ctx.session.LoginId);
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("ZelCard Store Oper"));
    }
}

QStringList HoverFieldList(const QString& hoverFields) {
    QStringList names = hoverFields.left(kMaxHoverText).split(QLatin1Char(';'));
    names.removeLast(); // each name is followed by ";", and a name cut short is no name
    return names.mid(0, kMaxHoverFields);
}

} // namespace zel
