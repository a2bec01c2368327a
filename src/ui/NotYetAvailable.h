#pragma once

#include <QString>

namespace zel {

// The tooltip of a menu item or button whose feature this version does not have yet; the
// item itself is disabled.
inline QString NotYetAvailableTip(QString tip) {
    tip.remove(QLatin1Char('&'));
    return tip + QStringLiteral(" - not available yet: it comes with a later version of ZelCards");
}

} // namespace zel
