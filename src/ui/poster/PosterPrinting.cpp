// The poster dialog's print run: one job, one sheet per checked page, each
// with its cut marks, glue strips and its part of the image, which goes to
// the device in bands of rows and chunks of at most 1024 columns.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include <QCheckBox>
#include <QCoreApplication>
#include <QProgressBar>

#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "threading/ThreadPool.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/poster/PosterLengths.h"
#include "ui/poster/PrintPosterDialog.h"

namespace vdr {

using namespace poster;

namespace {

// The band bitmap is always this wide, whatever the chunk.
constexpr int32_t kBandWidth = 1024;
constexpr int32_t kBandRowBytes = kBandWidth * 4;
// A band of a chunk's width stays within 4 MiB and 4096 rows.
constexpr int32_t kBandByteLimit = 0x400000;
constexpr int32_t kBandRowLimit = 4096;

// Where a band (or chunk) that starts at source offset `offset` lands: the
// first at its scaled position, each later one where the one before ended,
// with the carry that brings its far edge to where the exact scaled
// position of that edge rounds to.
void placeRun(int32_t offset, double scale, int32_t origin, int32_t previousEnd, int32_t& destination,
              int32_t& carry)
{
    if (offset == 0) {
        destination = truncated(offset * scale + 0.5) + origin;
        carry = 0;
    } else {
        destination = previousEnd;
        carry = truncated(offset * scale + 0.5) - previousEnd + origin;
    }
}

void writeWhite(uint8_t* out)
{
    out[0] = out[1] = out[2] = 255;
}

} // namespace

// ---- Row conversion ---------------------------------------------------------------

void PosterPlacement::rowToRgba8(int32_t row, uint8_t* destination, int32_t first, int32_t end,
                                 const hdr::PostProcessTonemap* toneMapper) const
{
    if (row < 0 || row >= imageHeight || !image)
        return;
    const uint8_t* line = nullptr;
    bool pinned = false;
    try {
        line = image->lockRow(row, true, ThreadPool::currentWorkerSlot());
        pinned = true;
    } catch (const std::exception&) {
        line = nullptr;
    }
    const int32_t type = int32_t(image->getPixelType());
    const int32_t bytesPerPixel = pixelTypeBytes(type);
    const int32_t width = image->getWidth();
    for (int32_t x = first; x < end; ++x) {
        uint8_t* out = destination + 4 * (x - first);
        if (!line || x < 0 || x >= width) {
            writeWhite(out);
            continue;
        }
        const uint8_t* pixel = line + size_t(x) * bytesPerPixel;
        switch (type) {
        case kPixelRgba8:
            std::memcpy(out, pixel, 3);
            break;
        case kPixelRgba16: {
            uint16_t c[4];
            std::memcpy(c, pixel, sizeof c);
            out[0] = uint8_t(c[0] >> 8);
            out[1] = uint8_t(c[1] >> 8);
            out[2] = uint8_t(c[2] >> 8);
            break;
        }
        case kPixelRgbaHalf:
        case kPixelRgbaFloat: {
            float f[4];
            if (type == kPixelRgbaHalf) {
                half h[4];
                std::memcpy(static_cast<void*>(h), pixel, sizeof h);
                halfRgbaToFloat(h, f);
            } else {
                std::memcpy(f, pixel, sizeof f);
            }
            if (toneMapper)
                toneMapper->pixelOp(toneMapper, f);
            uint8_t bgra[4];
            pixelFloatToRgba8Global(f, bgra);
            std::memcpy(out, bgra, 3);
            break;
        }
        default:
            writeWhite(out);
            break;
        }
    }
    if (pinned)
        image->unlockRow(row);
}

// ---- Marks ------------------------------------------------------------------------

void PrintPosterDialog::printCutMarks(platform::PrintDevice* dc, int c, int r)
{
    if (!dc)
        return;
    trect image, page;
    pageRects(c, r, image, page, 0);
    const double dpi = dc->resolutionX();
    const double len = dpi * kCutMarkInches;
    const double gap = dpi * kCutGapInches;
    const double pw = pageWidthPx;
    const double ph = pageHeightPx;
    const int32_t l = page.left, t = page.top, r1 = page.right - 1, b1 = page.bottom - 1;
    const bool lastColumn = c == columns - 1;
    const bool lastRow = r == rows - 1;
    if (l - gap >= 0)
        dc->drawLine(truncated(l - gap), t, truncated(std::max(l - len, 0.0)), t);
    if (t - gap >= 0)
        dc->drawLine(l, truncated(t - gap), l, truncated(std::max(t - len, 0.0)));
    if (r1 + gap <= pw)
        dc->drawLine(truncated(r1 + gap), t, truncated(std::min(r1 + len, pw)), t);
    if (t - gap >= 0 && lastColumn)
        dc->drawLine(r1, truncated(t - gap), r1, truncated(std::max(t - len, 0.0)));
    if (l - gap >= 0 && lastRow)
        dc->drawLine(truncated(l - gap), b1, truncated(std::max(l - len, 0.0)), b1);
    if (b1 + gap <= ph)
        dc->drawLine(l, truncated(b1 + gap), l, truncated(std::min(b1 + len, ph)));
    if (r1 + gap <= pw && lastRow)
        dc->drawLine(truncated(r1 + gap), b1, truncated(std::min(r1 + len, pw)), b1);
    if (b1 + gap <= ph && lastColumn)
        dc->drawLine(r1, truncated(b1 + gap), r1, truncated(std::min(b1 + len, ph)));
}

void PrintPosterDialog::printGlueStrips(platform::PrintDevice* dc, int c, int r)
{
    if (!dc)
        return;
    trect image, page;
    pageRects(c, r, image, page, 0);
    const double s = dc->resolutionX() * kGlueInsetInches;
    // The strips lie in the right and bottom borders, where the next sheet
    // is glued on.
    if (c < columns - 1) {
        const int32_t left = truncated(page.right + s);
        const int32_t top = truncated(page.top + s);
        const int32_t right = truncated(pageWidthPx - s + 1.0);
        const int32_t bottom = truncated(page.bottom - s + 1.0);
        if (left < right && top < bottom)
            dc->fillRect(left, top, right, bottom, kGlueColour);
    }
    if (r < rows - 1) {
        const int32_t left = truncated(page.left + s);
        const int32_t right = truncated(page.right - s + 1.0);
        const int32_t top = truncated(page.bottom + s);
        const int32_t bottom = truncated(pageHeightPx - s + 1.0);
        if (left < right && top < bottom)
            dc->fillRect(left, top, right, bottom, kGlueColour);
    }
}

// ---- The image --------------------------------------------------------------------

int PrintPosterDialog::wholeRowMultiple(double ratio)
{
    // Any ratio comes within 0.01 of a whole number within 100 multiples;
    // the bound only guards against a ratio that is not a number.
    double sum = 0;
    for (int k = 1; k <= kBandRowLimit; ++k) {
        sum += ratio;
        if (std::fabs(sum - std::floor(sum + 0.5)) <= 0.01)
            return k;
    }
    return 1;
}

bool PrintPosterDialog::printPageImage(const PosterPlacement& poster, platform::PrintDevice* dc, int c, int r)
{
    const double overlap = dc ? filler * platform::kInchesPerMillimetre * dc->resolutionX() : 0.0;
    trect I, P;
    pageRects(c, r, I, P, overlap);
    const int32_t srcW = I.right - I.left + 1;
    const int32_t srcH = I.bottom - I.top + 1;
    if (srcW <= 0 || srcH <= 0)
        return false;
    // Bands of a multiple of k rows start on nearly whole device rows.
    int k = wholeRowMultiple(double(P.right - P.left + 1) / srcW);
    const int32_t chunkWidth = std::min(srcW, kBandWidth);
    int m = kBandByteLimit / (4 * chunkWidth);
    if (m <= 0)
        m = 1;
    if (m > kBandRowLimit)
        m = kBandRowLimit;
    while (k > m)
        k /= 2;
    while (2 * k <= m)
        k *= 2;
    if (k == 0)
        k = 1;
    // The first attempt takes half of what the limits allow; a device that
    // refuses it gets ever smaller bands.
    int band = std::max(1, k / 2);
    for (;;) {
        const int result = printImageBands(poster, dc, I, P, band, chunkWidth);
        if (result == 1)
            return true;
        if (result == 0 || band <= 1)
            return false;
        band /= 2;
    }
}

int PrintPosterDialog::printImageBands(const PosterPlacement& poster, platform::PrintDevice* dc, const trect& I,
                                       const trect& P, int n, int cw)
{
    if (!dc || n < 1 || cw < 1 || cw > kBandWidth)
        return 0;
    const int32_t srcW = I.right - I.left + 1;
    const int32_t srcH = I.bottom - I.top + 1;
    if (srcW <= 0 || srcH <= 0)
        return 0;
    const double sY = double(P.bottom - P.top + 1) / srcH;
    const double sX = double(P.right - P.left + 1) / srcW;
    const int p0 = progressDialog ? progressDialog->progressBar->value() : 0;

    std::vector<uint8_t> bits;
    try {
        bits.assign(size_t(n) * kBandRowBytes, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // Integer pixels carry the working profile; float ones are converted
    // to sRGB on the way.
    const IccProfileData* icc = poster.iccProfile;
    const bool embed = !isFloatPixelType(poster.pixelType) && icc && icc->bytes && icc->length > 0;
    platform::PrintBitmap bitmap;
    bitmap.bits = bits.data();
    bitmap.width = kBandWidth;
    bitmap.height = n;
    bitmap.icc = embed ? icc->bytes : nullptr;
    bitmap.iccLength = embed ? size_t(icc->length) : 0;

    bool firstStretch = true;
    int32_t yEnd = 0;
    int64_t sent = 0;
    for (int32_t t = 0; t < srcH; t += n) {
        int32_t yDest, yc;
        placeRun(t, sY, P.top, yEnd, yDest, yc);
        int32_t xEnd = 0;
        int32_t bandEnd = yDest;
        for (int32_t v = 0; v < srcW; v += cw) {
            const int32_t sw = std::min(cw, srcW - v);
            int32_t f = 0;
            for (int32_t i = 0; i < n && t + i < srcH; ++i, ++f)
                poster.rowToRgba8(I.top + t + i, bits.data() + size_t(n - 1 - i) * kBandRowBytes, I.left + v,
                                  I.left + v + sw, toneMapper);
            const int32_t dH = truncated(f * sY + 0.5 + yc);
            bandEnd = yDest + dH;
            int32_t xDest, xc;
            placeRun(v, sX, P.left, xEnd, xDest, xc);
            const int32_t dW = truncated(sw * sX + 0.5 + xc);
            xEnd = xDest + dW;
            // Bottom-up rows: the f filled rows are the band's top ones.
            if (!dc->stretchBits(xDest, yDest, dW, dH, 0, n - f, sw, f, bitmap))
                return firstStretch ? 2 : 0;
            firstStretch = false;
        }
        yEnd = bandEnd;
        if (progressDialog)
            progressDialog->progressBar->setValue(p0 + int(sent / srcH));
        sent += int64_t(100) * n;
    }
    return 1;
}

// ---- The print run ----------------------------------------------------------------

void PrintPosterDialog::closeProgress()
{
    delete progressDialog;
    progressDialog = nullptr;
}

void PrintPosterDialog::on_printAction_triggered()
{
    if (checkedPageCount() == 0) {
        informationBox(this, trObject(QT_TRANSLATE_NOOP("QObject", "Hinweis")),
                       trObject(QT_TRANSLATE_NOOP("QObject", "Es ist keine Seite zum Drucken ausgewählt!")));
        return;
    }
    if (!printerDC)
        return;
    platform::PrintDevice* dc = printerDC.get();
    std::wstring name = trObject(QT_TRANSLATE_NOOP("QObject", "Panorama-Bild")).toStdWString();
    if (name.size() > 255)
        name.resize(255);
    if (!dc->startDoc(name)) {
        criticalBox(this, QStringLiteral("Error"), QStringLiteral("failed StartDoc"));
        dc->flush();
        return;
    }
    // A job that did not come out whole is reported once, and nothing more
    // is sent to it.
    bool failed = false;
    const auto fail = [&] {
        if (!failed)
            criticalBox(this, trObject(QT_TRANSLATE_NOOP("QObject", "Fehler")),
                        trObject(QT_TRANSLATE_NOOP("QObject", "Fehler beim Drucken")));
        failed = true;
    };
    for (int r = 0; r < rows && !failed; ++r)
        for (int c = 0; c < columns && !failed; ++c) {
            const int index = r * columns + c;
            if (index >= pageCheckBoxes.size() || !pageCheckBoxes[index] || !pageCheckBoxes[index]->isChecked())
                continue;
            if (!dc->startPage()) {
                criticalBox(this, QStringLiteral("Error"), QStringLiteral("failed StartPage"));
                continue;
            }
            progressDialog = new ProgressDialog(this);
            progressDialog->setWindowTitle(trObject(QT_TRANSLATE_NOOP("QObject", "Drucken...")));
            progressDialog->open();
            dc->setTransparentBackground();
            dc->enableColorMatching();
            if (cutMarks)
                printCutMarks(dc, c, r);
            if (glueStrips)
                printGlueStrips(dc, c, r);
            if (!printPageImage(placement, dc, c, r)) {
                closeProgress();
                fail();
                dc->endPage();
                break;
            }
            const bool ended = dc->endPage();
            closeProgress();
            if (!ended)
                fail();
        }
    if (!dc->endDoc())
        fail();
    dc->flush();
}

} // namespace vdr
