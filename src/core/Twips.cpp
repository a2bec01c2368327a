/*
 * Converts twips to whole pixels by dividing by 15 and rounding halves to even, so 22.5 twips (1.5
 * pixels) gives 2.
 */
#include "Twips.h"

#include "core/Rounding.h"

namespace zel::Twips {

int toPixels(double twips) {
    return roundEven(twips / kPerPixel);
}

QPoint toPixels(const QPointF& twips) {
    return QPoint(toPixels(twips.x()), toPixels(twips.y()));
}

QRect toPixels(const QRect& twips) {
    return QRect(toPixels(twips.left()), toPixels(twips.top()), toPixels(twips.width()),
                 toPixels(twips.height()));
}

} // namespace zel::Twips
