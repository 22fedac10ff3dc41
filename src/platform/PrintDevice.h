#pragma once

// A printer as the poster printing sees it: a page measured in device
// pixels, the device's resolution, a print job of pages, and the three ways
// of putting ink on a page (a line, a filled rectangle, a stretched bitmap).
// The implementations are a printer or a PDF file through the toolkit and a
// recording device for tests.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vdr::platform {

// One band of a 32-bit bitmap as it is stretched onto a page: rows stored
// bottom-up (the first row in memory is the band's lowest), each pixel four
// bytes B, G, R and one unused, `width` pixels to a row, rows `width` * 4
// bytes apart. The colours are in the colour space of the ICC profile when
// `iccLength` is not 0, else sRGB.
struct PrintBitmap {
    const uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* icc = nullptr;
    size_t iccLength = 0;
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // The printable page in device pixels.
    virtual int32_t pageWidthPx() const = 0;
    virtual int32_t pageHeightPx() const = 0;
    // Dots per inch across and down. Callers ask on every conversion
    // rather than keeping a value: a device may change them between jobs.
    virtual int32_t resolutionX() const = 0;
    virtual int32_t resolutionY() const = 0;

    // The print job: each answers whether the step succeeded.
    virtual bool startDoc(const std::wstring& name) = 0;
    virtual bool startPage() = 0;
    virtual bool endPage() = 0;
    virtual bool endDoc() = 0;
    // Hands everything drawn so far to the device.
    virtual void flush() = 0;
    // Text and hatch backgrounds stay unpainted, and colour matching is on;
    // both are how every page is drawn here, so they may do nothing.
    virtual void setTransparentBackground() = 0;
    virtual void enableColorMatching() = 0;

    // A line from (x0, y0) up to but not including (x1, y1) in the default
    // pen: black, one device pixel wide.
    virtual void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) = 0;
    // A rectangle filled with the colour 0xRRGGBB and no outline: as a
    // rectangle drawn without a pen, it covers [left, right - 1) x
    // [top, bottom - 1).
    virtual void fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb) = 0;
    // Stretches the source rectangle of the bitmap onto the destination
    // rectangle with smooth scaling; false when the device refused the band.
    // As in any bottom-up bitmap, srcY counts from the lowest row: the
    // rectangle holds the memory rows srcY to srcY + srcHeight - 1, the last
    // of them at the top of the destination.
    virtual bool stretchBits(int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight, int32_t srcX,
                             int32_t srcY, int32_t srcWidth, int32_t srcHeight, const PrintBitmap& bitmap) = 0;
};

// Conversions between physical lengths and device pixels at a resolution in
// dots per inch. Without a device (no resolution) every length is 0 pixels.
inline constexpr double kInchesPerMillimetre = 0.03937007874015748;

inline double millimetresToPixels(double millimetres, double dpi)
{
    return millimetres * kInchesPerMillimetre * dpi;
}
inline double inchesToPixels(double inches, double dpi)
{
    return dpi * inches;
}
inline double pixelsToMillimetres(double pixels, double dpi)
{
    return dpi == 0 ? 0.0 : pixels / dpi * 25.4;
}
inline double pixelsToInches(double pixels, double dpi)
{
    return dpi == 0 ? 0.0 : pixels / dpi;
}

} // namespace vdr::platform
