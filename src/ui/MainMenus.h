#pragma once

#include "core/AppContext.h"

#include <QString>
#include <optional>
#include <vector>

namespace zel {

// What opening a menu does to one of its items; an empty field leaves that side alone.
struct MenuItemRule {
    QString name; // the item's objectName
    std::optional<bool> enabled;
    std::optional<bool> checked;
};

// The Settings menu's enabling at each opening: the view items follow time banding and the
// project's use of dates, "Remind me" needs dates, "Block Time" needs time banding, and a
// week shown with days down the panels allows only the week and date-only views.
std::vector<MenuItemRule> SettingsMenuRules(const BoardSettings& board,
                                            const BoardOptions& options);

// The period views and date comparisons behind the view items, in menu order.
struct ViewItem {
    const char* name;
    const char* caption;
    const char* value; // Period or DateOperator
};
extern const ViewItem kPeriodItems[5]; // the four periods, then "Clear View" (empty period)
extern const ViewItem kDateItems[5];

// The zoom items, in menu order, with their zoom factors.
struct ZoomItem {
    const char* name;
    const char* caption;
    double zoom;
};
extern const ZoomItem kZoomItems[5];

// The program's help page beside the executable.
QString HelpFilePath(const SessionState& session);

// The product's web site, named by the Help menu's "Visit" item.
inline constexpr const char* kWebDomain = "www.zelcards.example";

} // namespace zel
