#pragma once

// The printer the poster printing uses: the one chosen last in a printer
// setup of this run, else the system's default printer. The choice lives
// for the rest of the run, so every poster dialog starts with it; the next
// run starts with the default printer again.

#include <functional>
#include <memory>

#include "platform/PrintDevice.h"

class QPrinter;
class QWidget;

namespace vdr {

// Whether printing is open to the user. The print setup always offers a
// PDF file besides the installed printers, so a user without a printer
// prints too; the printer list is not asked here (the default printer is
// looked up only when a poster dialog needs its device).
bool printingAvailable();

// A device for the chosen printer, else for the default printer; none when
// there is neither.
std::unique_ptr<platform::PrintDevice> getPrinterDC();

// The printer setup dialog over the chosen printer (or the default one),
// with printing to a PDF file among its printers. On OK its choice becomes
// the chosen printer and the result is true; a cancel changes nothing.
bool runPrinterSetup(QWidget* owner);

// The printer chosen in a setup; null before the first.
const QPrinter* chosenPrinter();

namespace testing {
// Replaces where getPrinterDC takes its devices from; an empty source
// brings the printers back.
using PrintDeviceSource = std::function<std::unique_ptr<platform::PrintDevice>()>;
void setPrintDeviceSource(PrintDeviceSource source);
// Forgets the chosen printer.
void forgetChosenPrinter();
} // namespace testing

} // namespace vdr
