#include "ui/dialogs/RotatePreview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <QCoreApplication>
#include <QEvent>

#include <lcms2.h>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"

namespace vdr {

RotatePreviewState rotatePreviewState;

namespace {

inline void putColour(uint8_t* pixel, uint32_t rgb)
{
    pixel[0] = uint8_t(rgb);
    pixel[1] = uint8_t(rgb >> 8);
    pixel[2] = uint8_t(rgb >> 16);
    pixel[3] = 0;
}

inline void fillColour(uint8_t* pixels, int32_t from, int32_t to, uint32_t rgb)
{
    for (int32_t x = std::max(from, 0); x < to; ++x)
        putColour(pixels + size_t(x) * 4, rgb);
}

// One source pixel as B, G, R and transparency bytes; false for a type the
// preview cannot show.
bool readPixel(const PanoImage& image, const InternalCMS* cms, int32_t x, int32_t y, uint8_t* out)
{
    const uint8_t* row = image.getRow(y);
    switch (image.getPixelType()) {
    case kPixelRgba8:
        std::memcpy(out, row + size_t(x) * 4, 4);
        return true;
    case kPixelRgba16: {
        const auto* p = reinterpret_cast<const uint16_t*>(row + size_t(x) * 8);
        for (int c = 0; c < 4; ++c)
            out[c] = uint8_t(p[c] >> 8);
        return true;
    }
    case kPixelRgba15: {
        const auto* p = reinterpret_cast<const int16_t*>(row + size_t(x) * 8);
        for (int c = 0; c < 3; ++c)
            out[c] = uint8_t(std::clamp<int>(p[c], 0, 32767) >> 7);
        out[3] = uint8_t(uint16_t(p[3]) >> 8);
        return true;
    }
    case kPixelRgbaHalf:
        if (cms)
            InternalCMS::pixelHalfToRgba8(cms, row + size_t(x) * 8, out);
        else
            pixelHalfToRgba8Global(row + size_t(x) * 8, out);
        return true;
    case kPixelRgbaFloat:
        if (cms)
            InternalCMS::pixelFloatToRgba8(cms, row + size_t(x) * 16, out);
        else
            pixelFloatToRgba8Global(row + size_t(x) * 16, out);
        return true;
    default:
        return false;
    }
}

} // namespace

bool computePreviewGeometry(RotatePreviewState& state, int32_t width, int32_t height)
{
    state.passAngle = state.angle.load();
    state.passGrid = state.grid.load();
    state.passCropMarks = state.autoCrop.load() && state.cropBoxEnabled.load();
    state.passDisplay = state.displayTransform && displayColorManagementEnabled.load();
    if (!state.image)
        return false;
    RotatePreviewGeometry& g = state.geometry;
    const double w = state.image->getWidth();
    const double h = state.image->getHeight();
    const double a = state.passAngle;
    const double dx[4] = {-w / 2, w - w / 2, w - w / 2, -w / 2};
    const double dy[4] = {-h / 2, -h / 2, h - h / 2, h - h / 2};
    double cx[4], cy[4];
    const double c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < 4; ++i) {
        cx[i] = dx[i] * c - dy[i] * s;
        cy[i] = dx[i] * s + dy[i] * c;
    }
    const double minX = *std::min_element(cx, cx + 4), minY = *std::min_element(cy, cy + 4);
    for (int i = 0; i < 4; ++i) {
        cx[i] -= minX;
        cy[i] -= minY;
    }
    double bbW = *std::max_element(cx, cx + 4);
    double bbH = *std::max_element(cy, cy + 4);
    const double f = std::max(bbH / double(height - 2), bbW / double(width - 2));
    if (f > 1.0) {
        for (int i = 0; i < 4; ++i) {
            cx[i] /= f;
            cy[i] /= f;
        }
        bbW /= f;
        bbH /= f;
    }
    auto place = [](double box, int32_t extent, double* coords, int32_t& lo, int32_t& hi) {
        if (box < extent) {
            const double off = (extent - box) * 0.5;
            lo = std::max(1, int32_t(off));
            hi = std::min(int32_t(off + box + 0.5), extent - 1);
            for (int i = 0; i < 4; ++i)
                coords[i] += off;
        } else {
            lo = 1;
            hi = extent - 1;
        }
    };
    place(bbW, width, cx, g.x0, g.x1);
    place(bbH, height, cy, g.y0, g.y1);
    g.p0x = cx[0];
    g.p0y = cy[0];
    g.ux = cx[1] - cx[0];
    g.uy = cy[1] - cy[0];
    g.vx = cx[3] - cx[0];
    g.vy = cy[3] - cy[0];
    g.boxWidth = bbW;
    g.boxHeight = bbH;
    for (int i = 0; i < 4; ++i) {
        g.X[i] = int32_t(cx[i]);
        g.Y[i] = int32_t(cy[i]);
    }
    std::sort(g.X, g.X + 4);
    std::sort(g.Y, g.Y + 4);
    return int64_t(g.Y[2] - g.Y[1] + 1) * (g.X[2] - g.X[1] + 1) > int64_t(bbW * bbH) / 4 + 1;
}

void fillPreviewRow(const RotatePreviewState& state, int32_t y, uint8_t* pixels, int32_t width)
{
    if (!state.image)
        return;
    const RotatePreviewGeometry& g = state.geometry;
    if (y < g.y0 - 1 || y > g.y1) {
        fillColour(pixels, 0, width, state.face);
        return;
    }
    if (y == g.y0 - 1) {
        fillColour(pixels, 0, width, state.face);
        fillColour(pixels, g.x0 - 1, std::min(g.x1, width), state.shadow);
        return;
    }
    if (y == g.y1) {
        fillColour(pixels, 0, width, state.face);
        fillColour(pixels, g.x0, std::min(g.x1 + 1, width), state.highlight);
        return;
    }
    fillColour(pixels, 0, width, state.face);
    if (g.x0 - 1 >= 0)
        putColour(pixels + size_t(g.x0 - 1) * 4, state.shadow);
    if (g.x1 < width)
        putColour(pixels + size_t(g.x1) * 4, state.highlight);

    const PanoImage& image = *state.image;
    const int32_t w = image.getWidth(), h = image.getHeight();
    const double det = g.ux * g.vy - g.uy * g.vx;
    const int32_t x0 = g.x0, x1 = std::min(g.x1, width);
    const double ry = y - g.p0y;
    for (int32_t x = x0; x < x1; ++x) {
        uint8_t* out = pixels + size_t(x) * 4;
        const double rx = x - g.p0x;
        const double s = det != 0.0 ? (rx * g.vy - ry * g.vx) / det : -1.0;
        const double t = det != 0.0 ? (g.ux * ry - g.uy * rx) / det : -1.0;
        bool shown = false;
        if (s > 0.0 && t > 0.0) {
            const double fx = w * s, fy = h * t;
            if (fx < w && fy < h) {
                const int32_t sx = int32_t(fx), sy = int32_t(fy);
                shown = readPixel(image, state.cms, sx, sy, out) && out[3] != 255;
            }
        }
        if (!shown)
            putColour(out, state.background);
    }
    if (state.passDisplay && x1 > x0) {
        thread_local std::vector<uint8_t> segment;
        segment.assign(pixels + size_t(x0) * 4, pixels + size_t(x1) * 4);
        cmsDoTransform(state.displayTransform, segment.data(), pixels + size_t(x0) * 4, cmsUInt32Number(x1 - x0));
    }
    const bool gridRow = state.passGrid && y % 32 == 0;
    const bool gridOddRow = state.passGrid && (y & 1);
    const bool marks = state.passCropMarks;
    const bool horizontalEdge = marks && ((y == g.Y[1] && g.Y[1] != g.Y[0]) || (y == g.Y[2] && g.Y[2] != g.Y[3]));
    for (int32_t x = x0; x < x1; ++x) {
        uint8_t* out = pixels + size_t(x) * 4;
        uint32_t invert = 0;
        if ((gridRow && (x & 1)) || (gridOddRow && x % 32 == 0))
            invert ^= 0xffffff;
        if (marks) {
            const bool verticalEdge = (x == g.X[1] && g.X[1] != g.X[0]) || (x == g.X[2] && g.X[2] != g.X[3]);
            if ((verticalEdge && (y & 4)) || (horizontalEdge && (x & 4)))
                invert ^= 0xffffff;
        }
        if (invert) {
            out[0] = uint8_t(~out[0]);
            out[1] = uint8_t(~out[1]);
            out[2] = uint8_t(~out[2]);
        }
        out[3] = 0;
    }
}

int previewRow(int32_t row, uint8_t* pixels, int32_t width)
{
    RotatePreviewState& state = rotatePreviewState;
    if (row == 0) {
        const bool hadImage = state.image != nullptr;
        const bool possible = computePreviewGeometry(state, width, state.previewHeight);
        if (hadImage && state.target)
            QCoreApplication::postEvent(state.target, new QEvent(QEvent::Type(possible ? kRotateCropPossibleEvent
                                                                                      : kRotateCropImpossibleEvent)));
    }
    fillPreviewRow(state, row, pixels, width);
    return 0;
}

} // namespace vdr
