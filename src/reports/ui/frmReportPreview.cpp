/*
 * Shows a report's pages in Qt's print preview dialog. The dialog emits paintRequested both to
 * preview and to print, and the handler paints the held page model onto whatever printer it is
 * given. Preview and paper therefore come from the same PaintReport call.
 */
#include "frmReportPreview.h"
#include "ui/VisualTabOrder.h"

#include "reports/ReportPainter.h"

#include <QPrintPreviewWidget>
#include <QPrinter>

namespace zel {

frmReportPreview::frmReportPreview(report::PageModel model, QWidget* parent)
    : QPrintPreviewDialog(parent), model_(std::move(model)) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(model_.name);
    // The pages carry their margins, so the printer draws from the paper's corner.
    printer()->setFullPage(true);
    printer()->setPageOrientation(model_.orientation == report::Orientation::Landscape
                                      ? QPageLayout::Landscape
                                      : QPageLayout::Portrait);
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { report::PaintReport(model_, *printer); });
}

// Relies on the dialog having a QPrintPreviewWidget among its children; if none is found, it
// returns 0.
int frmReportPreview::pageCount() const {
    const auto* preview = findChild<QPrintPreviewWidget*>();
    return preview ? preview->pageCount() : 0;
}

} // namespace zel
