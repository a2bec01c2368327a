/*
 * Reads and upgrades the stored rights digit, and recognises the superuser login by a case-blind
 * compare.
 */
#include "Rights.h"

namespace zel {

Rights Rights::parse(const QString& stored) {
    const QString digit = stored.trimmed();
    // The size test comes first, so at(0) is never reached on an empty text.
    if (digit.size() != 1 || digit.at(0) < QLatin1Char('1') || digit.at(0) > QLatin1Char('9'))
        return readOnlyUser();
    return Rights(digit.at(0).digitValue());
}

Rights Rights::upgraded() const {
    if (level_ == 3) return fullUser();
    if (level_ == 2) return Rights(4);
    return *this;
}

bool IsSuperuser(const QString& loginId) {
    return loginId.compare(QLatin1String("superuser"), Qt::CaseInsensitive) == 0;
}

} // namespace zel
