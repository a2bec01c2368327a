#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace zel {

// One card field's row of the Alias tab.
struct AliasEntry {
    QString alias;         // empty for none
    bool shown = false;    // "Use me to switch on Label Name"
    bool dropDown = false; // "Use me to switch on my Drop Down List" (Zel3 .. Zel20 only)
};

// The colour swatches of the Colours tab, in their order on the tab.
enum SettingsSwatch {
    SwatchBack,
    SwatchCard,
    SwatchPanel,
    SwatchPanelLabel,
    SwatchSlot,
    SwatchCompleted,
    SwatchCount
};

// Everything the project settings dialog shows and edits, as the user left it. The texts are
// the boxes' texts as typed; they are checked when a box is left and again on OK.
struct SettingsForm {
    // Panels
    QString panels;         // number of panels
    QString slotCount;      // number of slots in each panel
    int panelSizeCode = 32; // tblOrg.Panels_num: 10, 20, 32, 40, 50, 54, 55 or 56
    bool allowRetro = false;
    bool warnNoCards = false;
    bool stopRipple = false;
    // The card face as loaded (tblOrg.Card_Disp), and the one the user builds by picking
    // fields: its words as shown and its code, field positions each followed by ";".
    QString cardDisp;
    QString headingWords;
    QString headingCode; // empty until the user picks
    int headingPicks = 0;

    std::array<long, SwatchCount> colours{};

    // Time Banding +
    bool timeBanding = false;
    QString startTime, endTime, interval; // "hh:mm:ss"
    QString spacing;                      // slots per interval
    bool sticky = false;

    // Sort Order
    bool useDate = false;
    bool customSort = false;
    QString sortWords; // "Customer; Town; "
    QString sortSql;   // ", tblZelCards.Zel3, tblZelCards.Zel4"

    std::array<AliasEntry, 25> aliases;
    // Project Name, Project Owner, Organisation, Address 1 .. 4, Post Code, Telephone No.,
    // Fax No., email address.
    std::array<QString, 11> organisation;
};

// The card fields the lists of the dialog offer, in tblTCA order: each field's caption (its
// alias, or its column name) and its column.
struct SettingsFields {
    QStringList captions;
    QStringList columns;
};

// The card field of each alias row, 1 to 25, as tblTCA holds them.
inline const std::array<const char*, 25> kAliasColumns = {
    "Zel_Start", "Zel_End", "Start_Time", "End_Time", "Owning_Panel", "Removed", "Completed",
    "Zel3",      "Zel4",    "Zel5",       "Zel6",     "Zel7",         "Zel8",    "Zel9",
    "Zel10",     "Zel11",   "Zel12",      "Zel13",    "Zel14",        "Zel15",   "Zel16",
    "Zel17",     "Zel18",   "Zel19",      "Zel20"};
// Rows from this one on (Zel3 ..) offer a drop-down list.
inline constexpr int kFirstDropDownRow = 8;

} // namespace zel
