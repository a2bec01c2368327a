#pragma once

#include "core/AppContext.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace zel {

// Reads what the board needs at every load of the board window: the project's settings
// (tblOrg's project row, tblTCA, tblPanel), the user's own options (the user row of tblOrg
// and the settings store) and the view, into ctx.board, ctx.options, ctx.view and the texts
// of ctx.texts. Also records the user in tblUsers, unless the connection is read-only. The zoom is
// taken from ctx.options.Zoom (the Zoom menu's state); the widths and SlotSpacing it leaves are
// zoomed. Throws DbError; the board load reports it.
void LoadBoardSettings(AppContext& ctx);

// Writes the user's options and the given view to the user's row of tblOrg, creating the row
// the first time. Errors are reported, not thrown.
void StoreBoardOptions(AppContext& ctx, const QString& dateOperator, const QString& period);

// Names the view's SelectedDate (today when it has none) under its Period: the short date,
// the month, the quarter, the year or the week (the tax week on a tax board).
QString ViewCaption(const Records& records, const Clock& clock);

// Card_Disp to DisplayFields, from tblTCA; a heading that names no field shows a message and
// falls back to Zel3. Part of LoadBoardSettings.
void LoadDisplayHeading(AppContext& ctx);

// One row of the display sizes a board can be drawn at (tblOrg.Panels_num), with the four
// widths already multiplied by the zoom.
struct DisplaySize {
    QString Caption;
    int MaxPanels = 32;
    int FirstDayOfWeek = 2;
    int PanelWidth = 0, SlotLineEnd = 0, CardWidth = 0, CardLeft = 0, LabelWidth = 0;
    int LabelFontSize = 8, CardFontSize = 7;
};
DisplaySize LookupDisplaySize(int panelsNum, double zoom = 1.0);

// A project whose file is named "Tax.mdb" or "Tax" + three characters + ".mdb" counts its
// weeks from 6 April.
bool IsTaxBoard(const QString& projectPath);
int TaxWeek(const QDate& date);

// Time bands in a board day from `start` to `end` (past midnight when `end` is not later),
// bands of length `band`, counting the band that starts at `end`.
int TimeBandCount(const QTime& start, const QTime& end, const QTime& band);

// The hover list's six places: the first six names of its first 50 characters, in order. A
// place left empty (";;") stays empty, so later names keep their places.
QStringList HoverFieldList(const QString& hoverFields);

} // namespace zel
