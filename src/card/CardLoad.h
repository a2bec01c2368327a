#pragma once

#include "card/CardFields.h"
#include "core/AppContext.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

namespace zel {

class DbError;

// What the card windows show when they open: a card's row, a copy of a template card or the
// defaults of a new card.
struct CardLoad {
    bool isNew = true;   // CardRef was 0
    bool isCopy = false; // TemplateRef was set
    QString zelRef;      // txtZelRef: empty for a new card or a copy
    QDate startDate, endDate;
    QString zelStartText, zelEndText;        // txtZel_Start, txtZel_End
    QTime startTime, endTime;                // invalid: the pickers keep their time
    QString startTimeText, endTimeText;      // txtStart_time, txtEnd_Time
    QString startTip, endTip;                // the date pickers' tooltips
    QString panelText;                       // txtOwning_Panel
    bool completed = false, removed = false; // also the at-open values
    std::array<QString, kFieldCount> fields;
    QString memo;
    QString yCoord;   // txtYcoord: Y_Coord of the row read
    QString rowStamp; // the card's row as read, for the save's check
    int cardHeight = 0;
    std::optional<long> colour; // a new card's colour; other cards take the caller's
    QString printTip;
    bool doneEnabled = true, replicateEnabled = true, printEnabled = true;
};

// Reads the card of ctx.card (a template's copy when TemplateRef is set) or sets a new card's
// defaults with the date its panel stands for, and records an existing card as open by this
// user. Shows the panel-out-of-range, next-month and next-week messages and the warning of a
// card another user has open. Throws DbError; `into` keeps what was read before the error.
void LoadCardValues(AppContext& ctx, CardLoad& into);

// Reports an error of the top window's load: a missing column as a sign of an unconverted
// or damaged project, anything else through ReportError.
void ReportCardLoadError(AppContext& ctx, const DbError& error);

// Records the open card in the user's tblUsers row and warns when another user has it open.
void TrackOpenCard(AppContext& ctx);
// Clears the open card of the user's tblUsers row.
void ReleaseOpenCard(AppContext& ctx);

} // namespace zel
