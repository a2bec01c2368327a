/*
 * Draws a laid-out PageModel onto a painter. PaintPage scales each item from twips to device
 * pixels and draws it by kind. PaintReport sizes the device's page, then paints the pages in order
 * with a page break between them. WritePdf runs PaintReport into a PDF writer on a QSaveFile, so
 * nothing replaces the target unless painting and the commit both succeed.
 */
#include "ReportPainter.h"

#include "core/WinColour.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace zel::report {

namespace {

// Every coordinate is multiplied by the pixels per twip: at 96 dpi, k is 96/1440, so 1440 twips
// come out as 96 pixels.
QRectF scaled(const QRect& r, double k) {
    return QRectF(r.left() * k, r.top() * k, r.width() * k, r.height() * k);
}

QFont fontOf(const Font& f) {
    QFont font(f.family);
    font.setPointSizeF(f.points);
    font.setBold(f.bold);
    return font;
}

} // namespace

void PaintPage(QPainter& painter, const Page& page, double k) {
    painter.save();
    for (const PageItem& item : page.items) {
        const QColor colour = WinColour(item.colour).toQColor();
        const QRectF r = scaled(item.rect, k);
        switch (item.kind) {
        case ControlKind::Label:
        case ControlKind::Value: {
            // An empty text leaves the pen and font untouched and draws nothing.
            if (item.text.isEmpty()) break;
            painter.setPen(colour);
            painter.setFont(fontOf(item.font));
            const int flags =
                Qt::AlignLeft | Qt::AlignTop | (item.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
            painter.drawText(r, flags, item.text);
            break;
        }
        case ControlKind::Line:
            // The pen is never thinner than one device pixel; 15 twips at 96 dpi come to exactly
            // 1.
            painter.setPen(QPen(colour, std::max(1.0, item.thickness * k)));
            // A line runs from the rectangle's top left to its bottom right, so a zero height
            // gives a horizontal line.
            painter.drawLine(r.topLeft(), QPointF(r.left() + r.width(), r.top() + r.height()));
            break;
        case ControlKind::Rectangle:
            if (item.filled) {
                painter.fillRect(r, colour);
            } else {
                painter.setPen(QPen(colour, std::max(1.0, item.thickness * k)));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            break;
        }
    }
    painter.restore();
}

bool PaintReport(const PageModel& model, QPagedPaintDevice& device) {
    const bool landscape = model.orientation == Orientation::Landscape;
    // The model's size is stored as oriented, so it is turned back to portrait here because
    // QPageLayout applies the orientation itself.
    const QSize portrait = landscape ? model.pageSize.transposed() : model.pageSize;
    const QPageLayout layout(
        QPageSize(QSizeF(portrait.width() / 1440.0, portrait.height() / 1440.0), QPageSize::Inch),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    device.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const double k = device.logicalDpiX() / 1440.0;
    for (size_t p = 0; p < model.pages.size(); ++p) {
        // A new page is started before each page after the first, so there is no blank page at the
        // end.
        if (p > 0) device.newPage();
        PaintPage(painter, model.pages[p], k);
    }
    return painter.end();
}

bool WritePdf(const PageModel& model, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    {
        // The writer lives in its own scope so that it is gone before the commit. An early return
        // leaves the QSaveFile uncommitted, and its temporary file is then discarded.
        QPdfWriter writer(&file);
        writer.setTitle(model.name);
        writer.setCreator(QStringLiteral("ZelCards"));
        if (!PaintReport(model, writer)) return false;
    }
    return file.commit();
}

} // namespace zel::report
