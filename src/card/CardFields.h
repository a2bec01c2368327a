#pragma once

#include "core/AppContext.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace zel {

// The card's text fields are Zel3 .. Zel20: field f sits at index f - 3 of every array.
inline constexpr int kFirstField = 3;
inline constexpr int kLastField = 20;
inline constexpr int kFieldCount = kLastField - kFirstField + 1;
inline constexpr int kLastTopField = 12;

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
// The values field `field` (3 .. 20) already holds on the board's cards, at most 2500, in
// order. Throws DbError.
QStringList FieldValues(AppContext& ctx, int field);

QString FieldTooLongText(int length);
QString FieldTrimmedText(int length);
// The stamp a double-click puts in front of the memo, and where the caret goes after it.
QString MemoStamp(const AppContext& ctx);
int MemoCaret(const AppContext& ctx);

} // namespace zel
