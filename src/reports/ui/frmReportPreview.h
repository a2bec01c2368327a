#pragma once

#include "reports/PageModel.h"

#include <QPrintPreviewDialog>

namespace zel {

// The preview of a laid-out report, from which the user prints; it draws the same pages the
// PDF holds. It keeps its own copy of the pages, so it may stay open while the board moves on.
class frmReportPreview : public QPrintPreviewDialog {
    Q_OBJECT

public:
    frmReportPreview(report::PageModel model, QWidget* parent = nullptr);

    const report::PageModel& model() const { return model_; }
    int pageCount() const; // as the preview shows them

private:
    report::PageModel model_;
};

} // namespace zel
