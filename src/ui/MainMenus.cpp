/*
 * Holds the fixed tables behind the Settings menu's view, date and zoom items, and the rules that
 * enable or check those items each time the menu opens. Each rule names an item by objectName and
 * may leave its enabling or checking untouched. Also builds the help page's path from the program
 * folder.
 */
#include "MainMenus.h"

#include <QDir>

namespace zel {

// The last entry's empty value is the period that clears the view.
const ViewItem kPeriodItems[5] = {
    {"qryByWeek", "View by &Week", "w"},       {"qryByMonth", "View by &Month", "m"},
    {"qryByQuarter", "View by &Quarter", "q"}, {"qryByYear", "View by &Year", "y"},
    {"qryClear", "&Clear View", ""},
};

const ViewItem kDateItems[5] = {
    {"qryEqual", "&Date Only", " = "},
    {"qryEqandLess", "Date and &Prior", " <= "},
    {"qryEqandGrtr", "Date and &Future", " >= "},
    {"qryLess", "Prior &Only", " < "},
    {"qryGrtr", "Fut&ure Only", " > "},
};

const ZoomItem kZoomItems[5] = {
    {"mnuzoom100", "&100%", 1.0}, {"mnuzoom75", "&75%", 0.75}, {"mnuzoom66", "&66%", 0.66},
    {"mnuzoom50", "&50%", 0.5},   {"mnuzoom33", "&33%", 0.33},
};

std::vector<MenuItemRule> SettingsMenuRules(const BoardSettings& board,
                                            const BoardOptions& options) {
    // An item can get more than one rule, for instance mnuPerView first enabled and then disabled
    // when the project has no dates. The rules stay in the order they were pushed.
    std::vector<MenuItemRule> rules;
    auto enable = [&](std::initializer_list<const char*> names, bool on) {
        for (const char* n : names)
            rules.push_back({QString::fromLatin1(n), on, std::nullopt});
    };
    const bool banded = board.Time_banding;
    const bool dates = board.Use_Date;

    enable({"mnuPerView", "qryByWeek", "qryByMonth", "qryClear", "mnuDateDisp", "qryEqual"}, true);
    // The wider views need whole days to compare, which time bands do not give.
    enable({"qryByQuarter", "qryByYear", "qryEqandLess", "qryEqandGrtr", "qryLess", "qryGrtr"},
           !banded && dates);
    if (!dates) enable({"mnuPerView", "mnuDateDisp"}, false);

    // With dates, only the enabling is set and the check is left as it was; without dates, the
    // item is also unchecked.
    if (dates)
        rules.push_back({QStringLiteral("mnuReminder"), true, std::nullopt});
    else
        rules.push_back({QStringLiteral("mnuReminder"), false, false});

    // Under time banding, the check follows the user's Block Time option.
    if (banded)
        rules.push_back({QStringLiteral("mnuBlock"), true, options.BlockTime});
    else
        rules.push_back({QStringLiteral("mnuBlock"), false, false});

    // Days shown down the panels leave only the week and date-only views, plus the date
    // comparisons that the earlier rules allowed.
    if (options.ShowDaysVertically)
        enable({"mnuDateDisp", "qryByMonth", "qryByQuarter", "qryByYear", "qryClear"}, false);
    // Sticky Within Week only means something while the days run down the panels.
    enable({"mnuStickyWW"}, options.ShowDaysVertically);
    return rules;
}

QString HelpFilePath(const SessionState& session) {
    // cleanPath removes a doubled separator when the folder ends in one; the native separators
    // follow.
    return QDir::toNativeSeparators(
        QDir::cleanPath(session.ProgramFolder + QStringLiteral("/Help/ZelCards.html")));
}

} // namespace zel
