#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <initializer_list>

namespace zel {

// The spacing of a card window, taken from its font so that every control fits its text
// whatever the font and the screen.
struct CardMetrics {
    // `rows` lists the kinds of control that stand in the window's rows; every row is as
    // high as the tallest of them wants to be.
    CardMetrics(const QWidget* window, std::initializer_list<const QWidget*> rows)
        : fm(window->font()), gap(std::max(3, fm.averageCharWidth())), margin(gap) {
        for (const QWidget* w : rows)
            rowHeight = std::max(rowHeight, w->sizeHint().height());
        rowStep = rowHeight + gap / 2;
    }

    // The width of n characters of average width.
    int chars(int n) const { return n * fm.averageCharWidth(); }

    // The widest of some labels, so that none of them is cut; a caption beyond `cap`
    // characters (a long alias) is cut rather than widening the card without end.
    int widestLabel(std::initializer_list<const QLabel*> labels, int cap = 30) const {
        int widest = 0;
        for (const QLabel* l : labels)
            if (l) widest = std::max(widest, l->sizeHint().width());
        return std::min(widest, chars(cap));
    }

    QFontMetrics fm;
    int gap;    // between a label and its box
    int margin; // between the window's edge and its controls
    int rowHeight = 0, rowStep = 0;
};

} // namespace zel
