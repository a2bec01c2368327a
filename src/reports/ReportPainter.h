#pragma once

#include "PageModel.h"

class QPainter;
class QPagedPaintDevice;

namespace zel::report {

// Draws one page with the painter's origin at the paper's top left corner; `pixelsPerTwip`
// is the device's resolution over 1440.
void PaintPage(QPainter& painter, const Page& page, double pixelsPerTwip);

// Draws every page onto a printer or a PDF writer, whose page it sets to the model's size
// and orientation without margins (the design's margins are in the model already).
// False when the device cannot be painted on.
bool PaintReport(const PageModel& model, QPagedPaintDevice& device);

// Writes the report as a PDF, under a temporary name renamed into place, so a failure
// leaves no half file. False when it cannot be written.
bool WritePdf(const PageModel& model, const QString& path);

} // namespace zel::report
