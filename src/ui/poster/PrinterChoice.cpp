#include "ui/poster/PrinterChoice.h"

#include <QAbstractPrintDialog>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "ui/ModalRun.h"
#include "ui/poster/QtPrintDevice.h"

namespace vdr {

namespace {

// Printers hold print-system resources that must go before the
// application does, not at the process's exit.
std::unique_ptr<QPrinter>& chosen()
{
    static std::unique_ptr<QPrinter> printer;
    static const bool cleared = [] {
        qAddPostRoutine([] { printer.reset(); });
        return true;
    }();
    (void)cleared;
    return printer;
}

testing::PrintDeviceSource& deviceSource()
{
    static testing::PrintDeviceSource source;
    return source;
}

// The printer the setup dialog opens on: the print system's default
// destination, else the printer Qt takes for a new QPrinter (its first
// one), so that the poster starts on the printer the setup would show
// (a CUPS default Qt does not report as its default included). None when
// only a PDF file could be printed to.
std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    std::unique_ptr<QPrinter> printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                                      : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (printer->outputFormat() != QPrinter::NativeFormat || printer->printerName().isEmpty())
        return nullptr;
    return printer;
}

} // namespace

bool printingAvailable()
{
    return true;
}

std::unique_ptr<platform::PrintDevice> getPrinterDC()
{
    if (deviceSource())
        return deviceSource()();
    std::unique_ptr<QPrinter> printer = chosen() ? copyPrinterSettings(*chosen()) : defaultPrinter();
    if (!printer || !printer->isValid())
        return nullptr;
    return std::make_unique<QtPrintDevice>(std::move(printer));
}

bool runPrinterSetup(QWidget* owner)
{
    // The dialog edits a copy, so that a cancel leaves the choice alone.
    std::unique_ptr<QPrinter> printer = chosen() ? copyPrinterSettings(*chosen()) : defaultPrinter();
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), owner);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (runModal(dialog) != QDialog::Accepted)
        return false;
    chosen() = std::move(printer);
    return true;
}

const QPrinter* chosenPrinter()
{
    return chosen().get();
}

namespace testing {

void setPrintDeviceSource(PrintDeviceSource source)
{
    deviceSource() = std::move(source);
}

void forgetChosenPrinter()
{
    chosen().reset();
}

} // namespace testing

} // namespace vdr
