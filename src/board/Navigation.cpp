/*
 * Carries out the board's navigation and display-option commands against the shared context. Date
 * steps and the period and date-view choices change ctx.view and save it through
 * StoreBoardOptions. They reset the step tooltips and end in DatePickerCloseUp, which rebuilds the
 * title and panel labels and refreshes the board through ctx.controller. Option toggles pass a
 * refusal check first, then save to per-login settings or the stored view, and then refresh,
 * reload or rebuild as their table row says. Each handler catches DbError and passes it to
 * ReportError with a label naming the command.
 */
#include "Navigation.h"

#include "core/ReportError.h"
#include "core/WaitCursor.h"
#include "board/BoardLayout.h"
#include "board/BoardOptionTable.h"
#include "store/BoardSettingsLoad.h"
#include "db/DbError.h"

#include <QDir>
#include <QLocale>
#include <optional>

namespace zel {

namespace {

const QString kNl = QStringLiteral("\n");
const QString kNoTimeBanding = QStringLiteral("This option is not available with Time Banding");

// Rows are matched on `period`. A null refusedTitle means the view is allowed with time banding,
// as week and month are, and `context` labels reported errors.
struct PeriodView {
    const char* period;
    const char* oper;         // txtOper
    const char* refusedTitle; // refused with time banding when set
    const char* context;
};
const PeriodView kPeriodViews[] = {
    {"w", "Week View", nullptr, "View by Week"},
    {"m", "Month View", nullptr, "View By Month"},
    {"q", "Quarter View", "View By Quarter", "View by Quarter"},
    {"y", "Year View", "View By Year", "View by Year"},
};

// Same shape for the Date View menu, matched on the operator text; only the equals view is allowed
// with time banding.
struct DateView {
    const char* op;
    const char* oper;
    const char* refusedTitle;
    const char* context;
};
const DateView kDateViews[] = {
    {" = ", "Selected Date Only", nullptr, "View by Day Only"},
    {" <= ", "Selected Date and Prior", "View By Today and Before", "View By Today and Before"},
    {" >= ", "Selected Date and Future", "View By Today and After", "View by Today and After"},
    {" < ", "Prior Only", "View Before Only", "View by Before Only"},
    {" > ", "Future Only", "View After", "View After Only"},
};

// Any text other than the four codes, including the empty Clear View period, steps by day, as
// SteppedDate does.
QString stepUnit(const QString& period) {
    if (period == QLatin1String("w")) return QStringLiteral("Week");
    if (period == QLatin1String("m")) return QStringLiteral("Month");
    if (period == QLatin1String("q")) return QStringLiteral("Quarter");
    if (period == QLatin1String("y")) return QStringLiteral("Year");
    return QStringLiteral("Day");
}

// Callers that change either the operator or the period always save both together.
void storeView(AppContext& ctx) {
    StoreBoardOptions(ctx, ctx.view.DateOperator, ctx.view.Period);
}

struct Refusal {
    QString text;
    QString title;
};

// Why `option` may not be switched on in the view shown; nothing when it may. Switching
// an option off is never refused.
std::optional<Refusal> refusal(const Records& r, BoardOption option, bool on) {
    if (!on) return std::nullopt;
    switch (option) {
    case BoardOption::ShowDaysVertically:
        if (r.view.Period != QLatin1String("w"))
            return Refusal{QStringLiteral("Show Date only works if the Period View is set to Week"),
                           QStringLiteral("Show Date Week View not set")};
        break;
    case BoardOption::ShowQueueTime:
        if (r.board.Time_banding)
            return Refusal{
                QStringLiteral("Show queue time will not work with timebanding") + kNl +
                    QStringLiteral("However it does use the values on the timebanding tab in "
                                   "Project Settings") +
                    kNl +
                    QStringLiteral("To use it go to Project Settings, Check time banding, make "
                                   "your entries, uncheck timebanding"),
                QString()};
        break;
    case BoardOption::DeduceDate: {
        // The panel count is checked before the period, so a board with 5 panels in quarter view
        // gets only the panel message.
        if (r.board.PanelCount < 7)
            return Refusal{QStringLiteral("For Deduce Date to work you must have a minimum of 7 "
                                          "panels, you have ") +
                               QString::number(r.board.PanelCount),
                           QString()};
        const QString& p = r.view.Period;
        if (p != QLatin1String("w") && p != QLatin1String("m") && p != QLatin1String("y"))
            return Refusal{QStringLiteral("Deduce Date only works if the Period View is set to "
                                          "Week, Month or Year"),
                           QStringLiteral("Deduce Date Period View not set")};
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

} // namespace

// `direction` is multiplied in, so -2 with "q" moves back six months; any unknown period steps
// single days.
QDate SteppedDate(const QDate& date, const QString& period, int direction) {
    if (period == QLatin1String("w")) return date.addDays(7 * direction);
    if (period == QLatin1String("m")) return date.addMonths(direction);
    if (period == QLatin1String("q")) return date.addMonths(3 * direction);
    if (period == QLatin1String("y")) return date.addYears(direction);
    return date.addDays(direction);
}

void SetStepTips(ShellTexts& texts, const QString& period) {
    const QString unit = stepUnit(period);
    texts.DownTip = QStringLiteral("Backwards One ") + unit;
    texts.UpTip = QStringLiteral("Forwards One ") + unit;
}

// With time banding, the locale's weekday name of the selected date goes before the caption.
// Without it, the caption is added only when Use_Date is set.
QString BoardTitle(const Records& r, const Clock& clock) {
    const QString& name = r.board.System_name;
    const QString caption = ViewCaption(r, clock);
    if (r.board.Time_banding)
        return name + QStringLiteral(" - ") + QLocale().dayName(r.view.SelectedDate.dayOfWeek()) +
               QLatin1Char(' ') + caption;
    if (r.board.Use_Date) return name + QStringLiteral(" - ") + caption;
    return name;
}

// Call this only after ctx.view holds its final date and period, since the title and labels are
// rebuilt from it. A null surface skips the labels, but the refresh and its resume still run.
void DatePickerCloseUp(AppContext& ctx, BoardSurface* surface) {
    try {
        ctx.texts.SystemTitle = BoardTitle(ctx, ctx.clock);
        WaitCursor wait;
        if (surface) {
            surface->layout().title = ctx.texts.SystemTitle;
            PopulatePanelLabels(ctx, surface->layout());
        }
        ctx.controller.refresh();
        ctx.controller.resumeRefresh();
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Date Picker Close Up"));
    }
}

void StepBoardDate(AppContext& ctx, BoardSurface* surface, int direction) {
    try {
        // The refresh is suspended before the date changes; the close-up resumes it once the
        // titles and labels match the new date.
        ctx.controller.suspendRefresh();
        ctx.view.SelectedDate = SteppedDate(ctx.view.SelectedDate, ctx.view.Period, direction);
    } catch (const DbError& e) {
        ReportError(ctx, e,
                    direction < 0 ? QStringLiteral("Backwards Click")
                                  : QStringLiteral("Forwards Click"));
        return;
    }
    // This is outside the try, so the close-up's errors are reported under its own label rather
    // than the button's.
    DatePickerCloseUp(ctx, surface);
}

bool ChoosePeriod(AppContext& ctx, BoardSurface* surface, const QString& period) {
    const PeriodView* view = nullptr;
    // The last matching row wins. An unmatched period, the empty one included, leaves view null
    // and is handled as Clear View.
    for (const PeriodView& v : kPeriodViews)
        if (period == QLatin1String(v.period)) view = &v;
    const QString context =
        view ? QString::fromLatin1(view->context) : QStringLiteral("Clear View");
    try {
        // The refusal comes before anything is changed, so the stored view stays as it was.
        if (view && view->refusedTitle && ctx.board.Time_banding) {
            ctx.prompter.message(kNoTimeBanding, QString::fromLatin1(view->refusedTitle));
            return false;
        }
        ctx.view.DateOperator = QStringLiteral(" = ");
        if (view) {
            ctx.texts.OperText = QString::fromLatin1(view->oper);
            ctx.view.Period = period;
        } else {
            ctx.texts.OperText = QStringLiteral("Selected Date Only");
            ctx.view.Period.clear();
            // Clear View also turns Deduce Date off, since refusal() allows it only with a week,
            // month or year period.
            ctx.options.DeduceDate = false;
        }
        storeView(ctx);
        SetStepTips(ctx.texts, ctx.view.Period);
    } catch (const DbError& e) {
        ReportError(ctx, e, context);
        return false;
    }
    DatePickerCloseUp(ctx, surface);
    return true;
}

bool ChooseDateOperator(AppContext& ctx, BoardSurface* surface, const QString& op) {
    const DateView* view = nullptr;
    for (const DateView& v : kDateViews)
        if (op == QLatin1String(v.op)) view = &v;
    if (!view) return false;
    try {
        if (view->refusedTitle && ctx.board.Time_banding) {
            ctx.prompter.message(kNoTimeBanding, QString::fromLatin1(view->refusedTitle));
            return false;
        }
        ctx.view.DateOperator = op;
        // Any date view clears the period and, with it, Deduce Date; the tooltips then step by
        // day.
        ctx.view.Period.clear();
        ctx.options.DeduceDate = false;
        storeView(ctx);
        ctx.texts.OperText = QString::fromLatin1(view->oper);
        SetStepTips(ctx.texts, QString());
    } catch (const DbError& e) {
        ReportError(ctx, e, QString::fromLatin1(view->context));
        return false;
    }
    DatePickerCloseUp(ctx, surface);
    return true;
}

bool ToggleBoardOption(AppContext& ctx, const QString& item, bool on,
                       const std::function<void()>& rebuild) {
    const BoardOptionItem* option = FindBoardOption(item);
    if (!option) return false;
    try {
        if (const std::optional<Refusal> refused = refusal(ctx, option->id, on)) {
            ctx.prompter.message(refused->text, refused->title);
            return false;
        }
        BoardOptions& o = ctx.options;
        // This pointer-to-member names the BoardOptions flag that this table row controls.
        o.*option->field = on;
        // Panel 1 kept apart and the days run down the panels exclude each other.
        if (on && option->id == BoardOption::IgnorePanelOne) o.ShowDaysVertically = false;
        if (on && option->id == BoardOption::ShowDaysVertically) o.IgnorePanelOne = false;
        // Options with a settings key are kept per login as "Y" or "N"; the others are saved
        // through storeView.
        if (option->settingsKey)
            ctx.settings.write(ctx.session.LoginId, QString::fromLatin1(option->settingsKey),
                               on ? QStringLiteral("Y") : QStringLiteral("N"));
        else
            storeView(ctx);
        // This is only a warning: Remind Me stays on and saved even when refresh is off.
        if (on && option->id == BoardOption::RemindMe && o.RefreshIntervalMs == 0)
            ctx.prompter.message(QStringLiteral("Warning for Reminder to work as intended Refresh "
                                                "must be activated, and it's not!"),
                                 QStringLiteral("Reminder Click"), Prompter::Information);
        switch (option->effect) {
        case OptionEffect::None:
            break;
        case OptionEffect::Refresh:
            ctx.controller.refresh();
            break;
        case OptionEffect::RefreshAndResume:
            ctx.controller.refresh();
            ctx.controller.resumeRefresh();
            break;
        case OptionEffect::Reload:
            ctx.controller.reload();
            break;
        case OptionEffect::Rebuild:
            rebuild();
            break;
        }
    } catch (const DbError& e) {
        // Errors from the follow-up step also return false, although the option was already set
        // and saved.
        ReportError(ctx, e, QString::fromLatin1(option->context));
        return false;
    }
    return true;
}

void ChooseMoveIcon(AppContext& ctx) {
    try {
        const QString& login = ctx.session.LoginId;
        const QString current = ctx.settings.read(login, QStringLiteral("moveicon"));
        const QDir programFolder(ctx.session.ProgramFolder);
        // A stored icon name is resolved against the program folder. QDir::filePath returns an
        // absolute path unchanged, so either form opens the dialog at the stored icon.
        const QString start =
            current.isEmpty() ? ctx.session.ProgramFolder : programFolder.filePath(current);
        const QString chosen = ctx.prompter.openFile(QStringLiteral("Choose an icon"), start,
                                                     QStringLiteral("Icon Files (*.ico)"));
        if (chosen.isEmpty()) {
            ctx.prompter.message(QStringLiteral("A new move icon has not been selected"),
                                 QStringLiteral("Move Icon not changed"));
            return;
        }
        ctx.settings.write(login, QStringLiteral("Moveicon"), chosen);
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Choose Move Icon"));
    }
}

void ZoomChosen(AppContext& ctx, const std::function<void()>& rebuild) {
    try {
        // KeepDate is set before the rebuild so that the board loads again at the selected date.
        ctx.view.KeepDate = true;
        rebuild();
        ctx.controller.resumeRefresh();
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Zoom error"));
    }
}

void DummyGotFocus(AppContext& ctx) {
    try {
        ctx.controller.resumeRefresh();
        // Find works on the cards the board shows; they must stay put while it is open.
        if (ctx.view.FindWindowOpen) ctx.controller.suspendRefresh();
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Dummy got the focus"));
    }
}

// rotation*2 gives 240 twips per 120-unit notch. With value 1000 and rotation -120, the result is
// 1240 if that is below maximum, otherwise it stays 1000. With value 100 and rotation 120, the
// result would be -140, which is not above a minimum of 0, so 0 is returned.
int WheelScrollValue(int value, int minimum, int maximum, int rotation) {
    const int step = rotation * 2;
    if (rotation < 0) return value - step < maximum ? value - step : value;
    return minimum < value - step ? value - step : 0;
}

} // namespace zel
