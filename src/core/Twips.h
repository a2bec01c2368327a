#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>

namespace zel {

// Board geometry and window placements are written in twips, 1440 to the inch; the screen
// shows 96 pixels to the inch, so a pixel is 15 twips.
namespace Twips {

inline constexpr int kPerPixel = 15;

// Twips to whole pixels: to the nearest pixel, halves to even, as the program rounds every
// fraction. Whole twips never fall on a half pixel; only fractional scene positions can.
int toPixels(double twips);
QPoint toPixels(const QPointF& twips);
QRect toPixels(const QRect& twips); // each of left, top, width and height

constexpr int fromPixels(int pixels) {
    return pixels * kPerPixel;
}

// The scale at which a view or a painter draws twips as pixels.
inline constexpr double kPixelScale = 1.0 / kPerPixel;

} // namespace Twips

} // namespace zel
