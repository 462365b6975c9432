#pragma once
// The printer dialog's settings between a QPrinter and the prompt seam's
// plain PrinterChoice, both ways.
#include "common/Prompt.h"

class QPrinter;

namespace quilvo {

// Sets printer (name or PDF file, orientation, colour, page size, copies) from choice.
void ApplyPrinterChoice(QPrinter &printer, const PrinterChoice &choice);
// What printer is set to, as ApplyPrinterChoice takes it.
PrinterChoice PrinterChoiceOf(const QPrinter &printer);

} // namespace quilvo
