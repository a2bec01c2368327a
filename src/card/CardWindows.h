#pragma once

#include "core/AppContext.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>
#include <vector>

namespace zel {

class DbError;

// The card's text fields are Zel3 .. Zel20: field f sits at index f - 3 of every array.
inline constexpr int kFirstField = 3;
inline constexpr int kLastField = 20;
inline constexpr int kFieldCount = kLastField - kFirstField + 1;
inline constexpr int kLastTopField = 12;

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

// The panel drop-down: the panel numbers in re-analyse mode, else the panels' captions.
QStringList PanelItems(const AppContext& ctx, const QStringList& panelCaptions);
// The item to select for a panel text; -1 for none.
int PanelItemIndex(const AppContext& ctx, const QString& panelText);
// The panels' captions of the project, for a card opened without a board.
QStringList StoredPanelCaptions(AppContext& ctx);

// A label of the card windows with its alias key and its caption when no alias applies.
struct CardLabel {
    QString key;  // tblTCA.Zel_Cardname
    QString name; // the label's objectName
    QString caption;
    bool top; // on the top window
};
const std::vector<CardLabel>& CardLabels();
// The shown aliases: label objectName -> caption. Throws DbError.
QHash<QString, QString> CardAliases(AppContext& ctx);
// Which of Zel3 .. Zel20 offer a value drop-down. Throws DbError.
std::array<bool, kFieldCount> DropDownFlags(AppContext& ctx);
// Whether the postcode "Find" button shows beside Zel12 under its caption.
bool ShowPostcodeButton(const AppContext& ctx, const QString& zel12Caption);
// The values a field already holds on the board's cards, at most 2500, in order; `column`
// is "tblZelCards.Zel3" .. "tblZelCards.Zel20". Throws DbError.
QStringList FieldValues(AppContext& ctx, const QString& column);

// Records the open card in the user's tblUsers row and warns when another user has it open.
void TrackOpenCard(AppContext& ctx);
// Clears the open card of the user's tblUsers row.
void ReleaseOpenCard(AppContext& ctx);

// Whether the user may change the colour of the open card.
bool MayChangeColour(const AppContext& ctx);

QString FieldTooLongText(int length);
QString FieldTrimmedText(int length);
// The stamp a double-click puts in front of the memo, and where the caret goes after it.
QString MemoStamp(const AppContext& ctx);
int MemoCaret(const AppContext& ctx);

// The end date after the start date changed.
QDate EndDateForStart(bool newCard, const QDate& start, const QDate& end);
// A new card's end time after its start time changed: one time band later.
QTime EndTimeForStart(const AppContext& ctx, const QTime& start);
bool EndTimeBeforeStart(const QDate& startDate, const QDate& endDate, const QTime& startTime,
                        const QTime& endTime);

} // namespace zel
