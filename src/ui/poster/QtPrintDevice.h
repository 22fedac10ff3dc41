#pragma once

// The print device over the toolkit's printer: a system printer or a PDF
// file. Device pixels are the printer's at its resolution, with the origin
// at the printable area's top-left corner.

#include <memory>

#include <QString>

#include "platform/PrintDevice.h"

class QPainter;
class QPrinter;

namespace vdr {

class QtPrintDevice final : public platform::PrintDevice {
public:
    explicit QtPrintDevice(std::unique_ptr<QPrinter> printer);
    // A job still open is ended, so that what was printed is not lost.
    ~QtPrintDevice() override;
    QtPrintDevice(const QtPrintDevice&) = delete;
    QtPrintDevice& operator=(const QtPrintDevice&) = delete;

    QPrinter& printer() { return *printer_; }

    int32_t pageWidthPx() const override;
    int32_t pageHeightPx() const override;
    int32_t resolutionX() const override;
    int32_t resolutionY() const override;

    bool startDoc(const std::wstring& name) override;
    bool startPage() override;
    bool endPage() override;
    bool endDoc() override;
    // The painter sends its pages when the job ends, draws no backgrounds
    // and keeps each image's colour space, so these have nothing to do.
    void flush() override {}
    void setTransparentBackground() override {}
    void enableColorMatching() override {}

    void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
    void fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb) override;
    bool stretchBits(int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight, int32_t srcX, int32_t srcY,
                     int32_t srcWidth, int32_t srcHeight, const platform::PrintBitmap& bitmap) override;

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    int pagesStarted_ = 0;
};

// A device writing a PDF file of A4 pages at the resolution.
std::unique_ptr<QtPrintDevice> makePdfPrintDevice(const QString& path, int dpi);

// A printer configured like another one: the same printer or output file,
// page layout, resolution, colour mode, duplex and copies.
std::unique_ptr<QPrinter> copyPrinterSettings(const QPrinter& from);

} // namespace vdr
