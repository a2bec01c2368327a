/*
 * Draws the whole board scene into an image or onto one printer page. image and print each size a
 * target rectangle and pass it to render. render paints white, then stretches the full scene rect
 * into the target, ignoring its proportions. While it paints, the scene background is set to
 * white, and the board's own brush is put back when render returns.
 */
#include "ScenePicture.h"

#include "core/Twips.h"
#include "ui/Printers.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace zel {

void ScenePicture::render(QPainter& painter, const QRectF& target) {
    painter.fillRect(target, Qt::white);
    // The board's own colour is put back before anything can repaint it.
    const QBrush board = scene_.backgroundBrush();
    scene_.setBackgroundBrush(Qt::white);
    // The guard runs when render leaves its scope, even if scene_.render throws.
    const auto restore = qScopeGuard([&] { scene_.setBackgroundBrush(board); });
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene_.render(&painter, target, scene_.sceneRect(), Qt::IgnoreAspectRatio);
}

QImage ScenePicture::image() {
    const QRectF canvas = scene_.sceneRect();
    const double width = std::max(1.0, canvas.width() * Twips::kPixelScale);
    const double height = std::max(1.0, canvas.height() * Twips::kPixelScale);
    // The scale is never above 1, so small boards are not enlarged. For a 20000 by 10000 pixel
    // canvas, the side limit gives 0.8192 and the pixel limit gives the square root of 0.12, about
    // 0.3464. The smaller wins, so the image is 6928 by 3464.
    const double scale = std::min(
        {1.0, kMaxSide / width, kMaxSide / height, std::sqrt(kMaxPixels / (width * height))});
    const QSize size(std::max(1, int(std::lround(width * scale))),
                     std::max(1, int(std::lround(height * scale))));
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    render(painter, QRectF(QPointF(0, 0), size));
    return picture;
}

QString ScenePicture::print(const PrinterSetup& setup, int rightMarginTwips) {
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterSetup(setup, printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("The printer %1 could not be started")
            .arg(setup.outputFile.isEmpty() ? printer.printerName() : setup.outputFile);
    // Twips are converted to device pixels at 1440 per inch: 720 twips at 1200 dpi leave off 600
    // pixels on the right.
    const double margin = rightMarginTwips * printer.logicalDpiX() / 1440.0;
    render(painter, QRectF(0, 0, std::max(1.0, printer.width() - margin), printer.height()));
    // An empty string means the page printed; any other return is the text to show the user.
    if (!painter.end()) return QStringLiteral("The page could not be printed");
    return {};
}

} // namespace zel
