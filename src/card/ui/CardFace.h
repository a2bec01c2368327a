#pragma once

#include "core/WinColour.h"

#include <QPainter>
#include <QWidget>

namespace zel {

// The face of a card window: a sheet of the card's colour with a slightly darker edge, as a
// paper card is cut.
class CardFace : public QWidget {
public:
    explicit CardFace(QWidget* parent) : QWidget(parent) {}
    void setColour(long colour) {
        colour_ = colour;
        update();
    }
    long colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor sheet = WinColour(colour_).toQColor();
        p.fillRect(rect(), sheet);
        p.setPen(sheet.darker(150));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    long colour_ = WinColour::kWhite;
};

// The dark sheet behind a card window. It never takes the focus or the mouse.
class CardShadow : public QWidget {
public:
    CardShadow(QWidget* parent, const QString& name)
        : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                              Qt::WindowTransparentForInput) {
        setObjectName(name);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setEnabled(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x40, 0x40, 0x40));
    }
};

} // namespace zel
