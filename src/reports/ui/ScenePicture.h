#pragma once

#include "reports/ScreenPrint.h"

class QGraphicsScene;
class QPainter;
class QRectF;

namespace zel {

// The board scene for screen print: the whole canvas drawn into a picture or onto a printer
// page on white, without moving or redrawing anything on the board itself.
class ScenePicture : public BoardPicture {
public:
    // A picture larger than this is scaled down to fit, keeping its proportions: a board of
    // many panels and slots at a high zoom would otherwise take hundreds of megabytes.
    static constexpr int kMaxSide = 16384;
    static constexpr qint64 kMaxPixels = 24'000'000;

    explicit ScenePicture(QGraphicsScene& scene) : scene_(scene) {}

    QImage image() override;
    QString print(const PrinterSetup& setup, int rightMarginTwips) override;

private:
    void render(QPainter& painter, const QRectF& target);

    QGraphicsScene& scene_;
};

} // namespace zel
