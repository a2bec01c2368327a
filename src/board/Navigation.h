#pragma once

#include "core/AppContext.h"
#include "board/BoardModel.h"

#include <QDate>
#include <QString>
#include <functional>

namespace zel {

// Moving the board through time and changing how it is shown: the date steps, the Period
// View and Date View menus, the board option menus, the move icon and the zoom. Each
// handler works on the context alone and reaches the windows through ctx.controller
// (refresh, reload) and the board surface it is given (null when no board is loaded); the
// main window shows the result with syncFromContext(). Errors are reported, never thrown.

// The selected date one step back (-1) or forward (+1) in `period`: "w" a week, "m" a
// month, "q" a quarter, "y" a year, empty a day. A month from 31 January is the last day
// of February.
QDate SteppedDate(const QDate& date, const QString& period, int direction);

// The step buttons' tooltips for `period` ("Backwards One Week" / "Forwards One Week").
void SetStepTips(ShellTexts& texts, const QString& period);

// The board titles for the selected date in the current view.
QString BoardTitle(const Records& records, const Clock& clock);

// After the date or the view changed: the titles, the panel dates, a refresh, and the
// refresh timer released.
void DatePickerCloseUp(AppContext& ctx, BoardSurface* surface);

// cmdDown / cmdUp: one step of the current period, then the close-up.
void StepBoardDate(AppContext& ctx, BoardSurface* surface, int direction);

// Period View menu: "w", "m", "q", "y", or empty for Clear View. False when refused.
bool ChoosePeriod(AppContext& ctx, BoardSurface* surface, const QString& period);
// Date View menu: " = ", " <= ", " >= ", " < ", " > ". False when refused.
bool ChooseDateOperator(AppContext& ctx, BoardSurface* surface, const QString& op);

// A board option menu item (its objectName) switched to `checked`. Stores the option,
// then refreshes, reloads (ctx.controller.reload()) or rebuilds (`rebuild`: the board window
// unloaded and loaded without the reload's clearing) as its row of kBoardOptionItems says.
// False for an item that is no option, and when the change was refused and the option kept
// as it was.
bool ToggleBoardOption(AppContext& ctx, const QString& item, bool checked,
                       const std::function<void()>& rebuild);

// Choose Move Icon: the icon shown while a card is dragged, kept as "Moveicon".
void ChooseMoveIcon(AppContext& ctx);

// Zoom menu, after the chosen item was ticked: the board loads again at the same date.
void ZoomChosen(AppContext& ctx, const std::function<void()>& rebuild);

// The focus sink of the board window got the focus: the refresh is released, unless the
// Find window is open.
void DummyGotFocus(AppContext& ctx);

// The mouse wheel over the board: the vertical scroll value (twips) after `rotation`
// (120 a notch, positive away from the user), 240 twips a notch. Towards the user it stops
// short of the bar's maximum; away from the user it goes back to the top at the minimum.
int WheelScrollValue(int value, int minimum, int maximum, int rotation);

} // namespace zel
