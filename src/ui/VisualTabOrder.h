#pragma once

#include <QRect>
#include <QWidget>
#include <vector>

namespace zel {

// Keeps the tab order of `window` the order its controls are seen in: row by row from the
// top, each row from the left. Sorted again whenever the window is shown or its layout
// changes, so controls shown later (a second password box, a button that appears) take their
// place as well.
void KeepTabOrderVisual(QWidget* window);

// The controls of `window` the Tab key reaches, in the order they are seen. Controls hidden
// now keep their place after the control before them in the present tab order.
std::vector<QWidget*> VisualTabOrder(QWidget* window);

// Whether `b` stands after `a` in the order controls are seen, given their rectangles in the
// window: `b` lower, or in the same row and further right. Two controls share a row when
// either one's middle lies within the other's height.
bool SeenAfter(const QRect& a, const QRect& b);

} // namespace zel
