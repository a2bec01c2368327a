/*
 * Copies a stored printer set-up onto a QPrinter and reads one back from it. PDF output is chosen
 * by a non-empty output file, and a named printer otherwise.
 */
#include "Printers.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace zel {

void ApplyPrinterSetup(const PrinterSetup& setup, QPrinter& printer) {
    if (!setup.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(setup.outputFile);
    } else if (!setup.printerName.isEmpty() &&
               setup.printerName.compare(printer.printerName(), Qt::CaseInsensitive) != 0) {
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            if (name.compare(setup.printerName, Qt::CaseInsensitive) == 0)
                printer.setPrinterName(name);
    }
    printer.setPageSize(setup.pageSize);
    printer.setPageOrientation(setup.orientation);
    printer.setCopyCount(setup.copies);
}

PrinterSetup PrinterSetupOf(const QPrinter& printer) {
    PrinterSetup setup;
    // PDF output is recorded as a file name only, so applying the set-up again chooses PDF output
    // again.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        setup.outputFile = printer.outputFileName();
    else
        setup.printerName = printer.printerName();
    setup.orientation = printer.pageLayout().orientation();
    setup.pageSize = printer.pageLayout().pageSize();
    setup.copies = printer.copyCount();
    return setup;
}

} // namespace zel
