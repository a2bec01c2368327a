#pragma once

#include "core/PrinterSetup.h"

class QPrinter;

namespace zel {

// Sets `printer` up as `setup` says. A printer name is matched to the system's printers
// without regard to case, as the names the user typed in older projects may differ in it.
void ApplyPrinterSetup(const PrinterSetup& setup, QPrinter& printer);
// The set-up `printer` has now, after the printer dialog for instance.
PrinterSetup PrinterSetupOf(const QPrinter& printer);

} // namespace zel
