#include "ui/poster/QtPrintDevice.h"

#include <algorithm>
#include <climits>

#include <QColorSpace>
#include <QImage>
#include <QPainter>
#include <QPrinter>

namespace vdr {

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

QtPrintDevice::~QtPrintDevice()
{
    if (painter_ && painter_->isActive())
        painter_->end();
}

int32_t QtPrintDevice::pageWidthPx() const
{
    return printer_->width();
}

int32_t QtPrintDevice::pageHeightPx() const
{
    return printer_->height();
}

int32_t QtPrintDevice::resolutionX() const
{
    return printer_->logicalDpiX();
}

int32_t QtPrintDevice::resolutionY() const
{
    return printer_->logicalDpiY();
}

bool QtPrintDevice::startDoc(const std::wstring& name)
{
    if (painter_ && painter_->isActive())
        return false;
    printer_->setDocName(QString::fromStdWString(name));
    painter_ = std::make_unique<QPainter>();
    pagesStarted_ = 0;
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        return false;
    }
    return true;
}

bool QtPrintDevice::startPage()
{
    if (!painter_ || !painter_->isActive())
        return false;
    // Beginning the job opened the first page already.
    if (pagesStarted_ > 0 && !printer_->newPage())
        return false;
    ++pagesStarted_;
    return true;
}

bool QtPrintDevice::endPage()
{
    return painter_ && painter_->isActive();
}

bool QtPrintDevice::endDoc()
{
    if (!painter_ || !painter_->isActive())
        return false;
    const bool ok = painter_->end();
    painter_.reset();
    return ok;
}

void QtPrintDevice::drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (!painter_ || !painter_->isActive() || (x0 == x1 && y0 == y1))
        return;
    // The end point is not drawn; on a line along an axis that is exactly
    // one device pixel short.
    if (y0 == y1)
        x1 += x1 > x0 ? -1 : 1;
    else if (x0 == x1)
        y1 += y1 > y0 ? -1 : 1;
    painter_->setPen(QPen(Qt::black, 1));
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->drawLine(x0, y0, x1, y1);
}

void QtPrintDevice::fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb)
{
    if (!painter_ || !painter_->isActive() || right - 1 <= left || bottom - 1 <= top)
        return;
    painter_->fillRect(QRect(left, top, right - 1 - left, bottom - 1 - top), QColor(QRgb(rgb)));
}

bool QtPrintDevice::stretchBits(int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight, int32_t srcX,
                                int32_t srcY, int32_t srcWidth, int32_t srcHeight,
                                const platform::PrintBitmap& bitmap)
{
    if (!painter_ || !painter_->isActive() || !bitmap.bits || destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 ||
        srcHeight <= 0 || srcX < 0 || srcY < 0 || int64_t(srcX) + srcWidth > bitmap.width ||
        int64_t(srcY) + srcHeight > bitmap.height)
        return false;
    QImage image(srcWidth, srcHeight, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    const size_t stride = size_t(bitmap.width) * 4;
    for (int32_t y = 0; y < srcHeight; ++y) {
        // Bottom-up: the top row of the rectangle is its last in memory.
        const uint8_t* from = bitmap.bits + size_t(srcY + srcHeight - 1 - y) * stride + size_t(srcX) * 4;
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < srcWidth; ++x, from += 4)
            to[x] = qRgb(from[2], from[1], from[0]);
    }
    QColorSpace space;
    if (bitmap.icc && bitmap.iccLength > 0)
        space = QColorSpace::fromIccProfile(
            QByteArray(reinterpret_cast<const char*>(bitmap.icc), int(std::min<size_t>(bitmap.iccLength, INT32_MAX))));
    image.setColorSpace(space.isValid() ? space : QColorSpace(QColorSpace::SRgb));
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_->drawImage(QRect(destX, destY, destWidth, destHeight), image);
    return true;
}

std::unique_ptr<QtPrintDevice> makePdfPrintDevice(const QString& path, int dpi)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setResolution(dpi);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setColorMode(QPrinter::Color);
    return std::make_unique<QtPrintDevice>(std::move(printer));
}

std::unique_ptr<QPrinter> copyPrinterSettings(const QPrinter& from)
{
    auto to = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (from.outputFormat() == QPrinter::PdfFormat) {
        to->setOutputFormat(QPrinter::PdfFormat);
        to->setOutputFileName(from.outputFileName());
    } else {
        to->setPrinterName(from.printerName());
    }
    to->setResolution(from.resolution());
    to->setPageLayout(from.pageLayout());
    to->setColorMode(from.colorMode());
    to->setDuplex(from.duplex());
    to->setCopyCount(from.copyCount());
    to->setFullPage(from.fullPage());
    return to;
}

} // namespace vdr
