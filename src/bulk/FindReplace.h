#pragma once

#include "core/AppContext.h"
#include "core/Conversation.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

namespace zel {

// Positions in the Find and Replace field list with a behaviour of their own.
namespace ReplacePosition {
inline constexpr int None = -1;
inline constexpr int Start = 0, End = 1, StartTime = 2, EndTime = 3, Panel = 4, Removed = 5,
                     Completed = 6, Colour = 25;
} // namespace ReplacePosition

// What the Find and Replace window holds when the user presses OK.
struct ReplaceRequest {
    int position = ReplacePosition::None; // in the field list
    QString caption;                      // the field's caption
    QString column;                       // its card column
    bool findEmpty = false;               // "Find Empty Fields"
    bool replaceEmpty = false;            // "Replace with Empty"
    QString find, replace;
    bool useDate = true; // only the cards of `date`
    QDate date;          // the board's date
    int panel = 0;       // only the cards of this panel; 0 for every panel
    bool usePanel = false;
};

enum class ReplaceEnd {
    Refused,   // a check or a No stopped it before any card was read
    NoneFound, // no card matched
    Mismatch,  // a Replace text did not suit the field; nothing was changed
    Saved,     // every matching card was written
    Discarded, // the user chose not to save; nothing was changed
};

// Where the window puts the focus after a refusal.
enum class ReplaceFocus { Stay, FieldList, Find, Replace };

struct ReplaceOutcome {
    ReplaceEnd end = ReplaceEnd::Refused;
    ReplaceFocus focus = ReplaceFocus::Stay;
    int count = 0; // the cards matched
};

using Replacement = Conversation<PromptCall, ReplaceOutcome>;

// The OK of the Find and Replace window: the checks and their questions, then every matching
// card changed inside one transaction, which the count question commits or rolls back; a
// failure leaves every card as it was. After a run the board is refreshed and its refresh
// resumed. Throws DbError (from result()) with nothing changed.
Replacement RunReplace(AppContext& ctx, ReplaceRequest request);

// The statement that finds the cards of a request: their reference, then the chosen column
// (both dates or both times for the date and time fields).
QString ReplaceStatement(const ReplaceRequest& request);

// Why the Edit menu does not open the window: re-analyse mode or a read-only user.
std::optional<PromptCall> ReplaceRefusal(const SessionState& session);
// The warning shown when a field is chosen, if it has one.
std::optional<PromptCall> FieldChoiceMessage(int position, bool timeBanding,
                                             const QString& languageAbbrev);
// A key typed into Replace while Colour is chosen: anything printable but a digit is refused.
std::optional<PromptCall> ColourKeyRefusal(QChar key, const QString& languageAbbrev);
// Leaving Replace: at most 30 characters.
std::optional<PromptCall> ReplaceLengthRefusal(const QString& text);

} // namespace zel
