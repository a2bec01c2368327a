#include "BoxTextItem.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace zel {

namespace {

// Below four pixels at 100% a text cannot be read; it is cut to its box instead.
constexpr int kSmallestText = 60; // twips

QRectF textIn(const QFont& font, const QRectF& box, int flags, const QString& text) {
    // A word wrap breaks lines at the box's width; a word wider than the box stays whole.
    return QFontMetricsF(font).boundingRect(QRectF(box.topLeft(), QSizeF(box.width(), 1e6)), flags,
                                            text);
}

} // namespace

BoxTextItem::BoxTextItem(QGraphicsItem* parent, int flags, bool fitsText)
    : QGraphicsItem(parent), flags_(flags), fitsText_(fitsText) {}

void BoxTextItem::setBox(qreal w, qreal h) {
    if (QSizeF(w, h) == size_) return;
    prepareGeometryChange();
    size_ = QSizeF(w, h);
    fitFont();
}

void BoxTextItem::setLook(const QString& text, const QFont& font, const QColor& fore,
                          const QColor& back) {
    if (text == text_ && font == font_ && fore == fore_ && back == back_) return;
    const bool refit = text != text_ || font != font_;
    text_ = text;
    font_ = font;
    fore_ = fore;
    back_ = back;
    if (refit) fitFont();
    update();
}

void BoxTextItem::fitBox() {
    const QSizeF s = QFontMetricsF(font_).size(0, text_);
    setBox(std::ceil(s.width()), std::ceil(s.height()));
}

void BoxTextItem::fitFont() {
    shown_ = font_;
    const QRectF box = boundingRect();
    if (fitsText_ && !text_.isEmpty() && !box.isEmpty() && font_.pixelSize() > 0) {
        for (int px = font_.pixelSize();;) {
            const QRectF need = textIn(shown_, box, flags_, text_);
            if ((need.width() <= box.width() && need.height() <= box.height()) ||
                px <= kSmallestText)
                break;
            px = std::max(kSmallestText, px * 9 / 10);
            shown_.setPixelSize(px);
        }
    }
    // A word wider than a narrow label shows its start rather than its middle.
    drawFlags_ = flags_;
    if ((flags_ & Qt::AlignHCenter) && textIn(shown_, box, flags_, text_).width() > box.width())
        drawFlags_ = (flags_ & ~Qt::AlignHCenter) | Qt::AlignLeft;
    textRect_ =
        text_.isEmpty() ? QRectF() : QFontMetricsF(shown_).boundingRect(box, drawFlags_, text_);
    // Only a text still too large at the smallest size is cut to its box.
    cut_ = fitsText_ && !box.contains(textRect_);
}

void BoxTextItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF r = boundingRect();
    if (back_.isValid()) p->fillRect(r, back_);
    if (text_.isEmpty()) return;
    p->setFont(shown_);
    p->setPen(fore_);
    // The view does not save the painter's state between items: a cut is undone here.
    if (cut_) {
        p->save();
        p->setClipRect(r, Qt::IntersectClip);
    }
    p->drawText(r, drawFlags_, text_);
    if (cut_) p->restore();
}

} // namespace zel
