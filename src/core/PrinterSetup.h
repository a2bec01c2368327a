#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>

namespace zel {

// A printer as the user sets it up in the printer dialog, kept as a plain value so that plain
// code and tests can hold one without the print module.
struct PrinterSetup {
    QString printerName; // a printer of the system; empty for the default printer
    QString outputFile;  // a PDF file to print into instead of a printer, when not empty
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    int copies = 1;

    bool operator==(const PrinterSetup&) const = default;
};

} // namespace zel
