#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QString>

namespace zel {

// A label of the board: an optional back colour and a text in a box. A label that fits its
// text shrinks its font until the text fits the box, so that a narrow zoomed panel shows
// all of its name or total instead of running it into the next panel.
class BoxTextItem : public QGraphicsItem {
public:
    BoxTextItem(QGraphicsItem* parent, int flags, bool fitsText = false);

    void setBox(qreal w, qreal h);
    void setLook(const QString& text, const QFont& font, const QColor& fore,
                 const QColor& back = QColor());
    // Grows or shrinks the box to the text, as a label that sizes itself.
    void fitBox();

    const QString& text() const { return text_; }
    // The font the text is drawn in, and where it lands inside the box.
    const QFont& shownFont() const { return shown_; }
    QRectF textRect() const { return textRect_; }

    QRectF boundingRect() const override { return QRectF(QPointF(), size_); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    // Works out the shown font, the alignment and where the text lands.
    void fitFont();

    int flags_;
    bool fitsText_;
    QSizeF size_;
    QString text_;
    QFont font_, shown_;
    QColor fore_ = Qt::black, back_;
    int drawFlags_ = 0;
    QRectF textRect_;
    bool cut_ = false;
};

} // namespace zel
