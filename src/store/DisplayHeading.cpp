/*
 * Decides which card fields the board shows as card headings, and the panel and card sizes of each
 * board layout. LoadDisplayHeading reads tblTCA's alias rows into a table of field names numbered
 * from 1. It then reads Card_Disp either as numbers ended by ";", one per heading line up to five,
 * or as a single label or alias name. When the first line ends up empty, it shows a message and
 * falls back to Zel3. LookupDisplaySize picks a fixed set of sizes by panel count and scales the
 * widths by the zoom.
 */
#include "BoardSettingsLoad.h"

#include "db/Recordset.h"

#include <QStringList>
#include <array>
#include <cmath>

namespace zel {

namespace {

constexpr int kAliasRows = 25;
constexpr int kCardRef = 26; // the number that names Zel_Ref in a heading list
constexpr int kMaxHeadingLines = 5;

// The card columns the alias rows stand for. A row naming anything else names no field, so
// nothing but a real column ever reaches the board's statement from here.
bool isCardColumn(const QString& name) {
    // The list is built once, on the first call, and matched without regard to case.
    static const QStringList columns = [] {
        QStringList c = {"Zel_Start",    "Zel_End", "Start_Time", "End_Time",
                         "Owning_Panel", "Removed", "Completed"};
        for (int n = 3; n <= 20; ++n)
            c << QStringLiteral("Zel%1").arg(n);
        return c;
    }();
    return columns.contains(name, Qt::CaseInsensitive);
}

int zoomed(int twips, double zoom) {
    // Rounds to the nearest twip, so 1200 twips at zoom 0.9 gives 1080.
    return int(std::nearbyint(twips * zoom));
}

} // namespace

void LoadDisplayHeading(AppContext& ctx) {
    Connection& db = EnsureConnectionOpen(ctx);
    const QString cardDisp = ctx.board.Card_Disp;

    // Index 0 names nothing; 1 to 25 are the alias rows in stored order, 26 the card reference.
    std::array<QString, kCardRef + 1> fieldNames;
    int chosen = 0;
    Recordset tca(db, QStringLiteral("Select * from tblTCA;"));
    // An empty tblTCA leaves every name empty and `chosen` at 0, which leads to the Zel3 fallback
    // below.
    if (!tca.eof()) {
        // A table of fewer rows fails on the first missing one, as a damaged file should.
        for (int i = 1; i <= kAliasRows; ++i) {
            const QString cardName = tca.value(QStringLiteral("Zel_Cardname")).toString();
            const QVariant alias = tca.value(QStringLiteral("Display_name"));
            const QString column = cardName.mid(3);
            fieldNames[size_t(i)] = isCardColumn(column) ? column : QString();
            // A row matches either when its stored name is "lbl" followed by Card_Disp or when its
            // non-null alias equals Card_Disp.
            if (cardName == QStringLiteral("lbl") + cardDisp ||
                (!alias.isNull() && alias.toString() == cardDisp))
                chosen = i; // a later match wins
            tca.moveNext();
        }
        fieldNames[kCardRef] = QStringLiteral("Zel_Ref");
        // "As Entered" overrides any alias match and picks the card reference.
        if (cardDisp == QLatin1String("As Entered")) chosen = kCardRef;
    }

    auto& fields = ctx.board.DisplayFields;
    // Every heading line is cleared first, so lines from an earlier load do not remain.
    fields.fill(QString());
    if (cardDisp.contains(QLatin1Char(';'))) {
        QStringList numbers = cardDisp.split(QLatin1Char(';'));
        numbers.removeLast(); // only numbers followed by ";" count
        for (int k = 0; k < kMaxHeadingLines && k < numbers.size(); ++k) {
            bool ok = false;
            const int n = numbers[k].trimmed().toInt(&ok);
            // A number that is unreadable or outside 1 to 26 leaves that line empty.
            if (ok && n >= 1 && n <= kCardRef) fields[size_t(k)] = fieldNames[size_t(n)];
        }
    } else {
        fields[0] = fieldNames[size_t(chosen)];
    }

    // Only the first line is checked, because it is the one a single-name Card_Disp fills.
    if (fields[0].isEmpty()) {
        const QString nl = QStringLiteral("\n");
        ctx.prompter.message(
            QStringLiteral("I suspect you have changed your titles but not the field") + nl +
                QStringLiteral("you wish to show on each card which is currently: ") + cardDisp +
                nl + QStringLiteral("In the meantime I will use Zel3 - check the Settings,") + nl +
                QStringLiteral("see Card Display Heading on the Panels Tab"),
            QStringLiteral("Card Display Heading Error"));
        fields[0] = QStringLiteral("Zel3");
    }
}

DisplaySize LookupDisplaySize(int panelsNum, double zoom) {
    DisplaySize s;
    // Every count of 51 or more gets the year layout; only 55 and 56 change its caption and first
    // day of week.
    if (panelsNum >= 51) {
        s = {QStringLiteral("Year - Monday"), 54, 2, 695, 590, 645, 25, 645, 6, 5};
        if (panelsNum == 55) {
            s.Caption = QStringLiteral("Year - Sunday");
            s.FirstDayOfWeek = 1;
        } else if (panelsNum == 56) {
            s.Caption = QStringLiteral("Year - Saturday");
            s.FirstDayOfWeek = 7;
        }
    } else if (panelsNum == 10) {
        s = {QStringLiteral("Wide 10 max"), 10, 2, 3500, 2950, 3400, 50, 3400, 8, 7};
    } else if (panelsNum == 20) {
        s = {QStringLiteral("Large 20 max"), 20, 2, 1750, 1475, 1700, 25, 1700, 8, 7};
    } else if (panelsNum == 40) {
        s = {QStringLiteral("Medium 40 max"), 40, 2, 960, 820, 910, 25, 910, 7, 6};
    } else if (panelsNum == 50) {
        s = {QStringLiteral("Small 50 max"), 50, 2, 750, 640, 700, 25, 700, 6, 5};
    } else {
        s = {QStringLiteral("Default 32 max"), 32, 2, 1200, 1010, 1100, 50, 1100, 8, 7};
    }
    // Only the four widths scale with zoom; the other values stay as listed.
    s.PanelWidth = zoomed(s.PanelWidth, zoom);
    s.SlotLineEnd = zoomed(s.SlotLineEnd, zoom);
    s.CardWidth = zoomed(s.CardWidth, zoom);
    s.LabelWidth = zoomed(s.LabelWidth, zoom);
    // Below full zoom, the font sizes are set to 6 and 5 whatever the layout chose.
    if (zoom < 1) {
        s.LabelFontSize = 6;
        s.CardFontSize = 5;
    }
    return s;
}

} // namespace zel
