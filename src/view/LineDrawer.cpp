#include "view/LineDrawer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QImage>

#include "image/BaseImage.h"
#include "image/StreamImage.h"

namespace vdr {

namespace {

uint32_t transparencyOf(uint32_t colour) { return colour >> 24; }

// Truncation towards zero as a C cast does, but defined for every double:
// far-away and non-finite coordinates land outside any target.
int32_t truncateToInt(double v)
{
    if (!(v > -2147483648.0))
        return std::numeric_limits<int32_t>::min();
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// Whether pixel (dx, dy) from a corner lies outside that corner's circle.
bool outsideCorner(int32_t dx, int32_t dy, float r)
{
    if (!(dx < r && dy < r))
        return false;
    const float ex = static_cast<float>(dx) - r, ey = static_cast<float>(dy) - r;
    return ex * ex + ey * ey >= r * r;
}

} // namespace

uint32_t mixRgb(uint32_t dst, uint32_t src, int32_t w)
{
    if (w == 0)
        return dst;
    const uint32_t keep = static_cast<uint32_t>(256 - w), take = static_cast<uint32_t>(w);
    uint32_t out = dst & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t d = (dst >> shift) & 0xFFu, s = (src >> shift) & 0xFFu;
        out |= (((d * keep + s * take) >> 8) & 0xFFu) << shift;
    }
    return out;
}

void LineDrawer::setClipRect(const trect& rect)
{
    clipRect = rect;
    clipSet = true;
    activeArea = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width()),
                  std::min(rect.bottom, height())};
}

void LineDrawer::prepare()
{
    if (clipSet) {
        setClipRect(clipRect);
        return;
    }
    activeArea = {0, 0, width(), height()};
    clipRect = activeArea;
}

// ---- Rectangles --------------------------------------------------------------

void LineDrawer::fillRows(const trect& rect, uint32_t colour, const float* radii)
{
    if (rect.left > width() || rect.top > height() || rect.bottom < 0 || rect.right < 0)
        return;
    prepare();
    const uint32_t t = transparencyOf(colour);
    if (t == 255)
        return;
    const int32_t x0 = std::max(activeArea.left, rect.left), x1 = std::min(activeArea.right, rect.right);
    const int32_t y0 = std::max(activeArea.top, rect.top), y1 = std::min(activeArea.bottom, rect.bottom);
    if (x0 >= x1 || y0 >= y1)
        return;
    const uint32_t opaque = colour & 0xFFFFFFu;
    const auto weight = static_cast<int32_t>(255 - t);
    for (int32_t y = y0; y < y1; ++y) {
        uint32_t* row = rowPointer(y);
        for (int32_t x = x0; x < x1; ++x) {
            if (radii) {
                const int32_t dxL = x - rect.left, dxR = rect.right - 1 - x;
                const int32_t dyT = y - rect.top, dyB = rect.bottom - 1 - y;
                if (outsideCorner(dxL, dyT, radii[0]) || outsideCorner(dxR, dyB, radii[3]) ||
                    outsideCorner(dxL, dyB, radii[2]) || outsideCorner(dxR, dyT, radii[1]))
                    continue;
            }
            row[x] = t == 0 ? opaque : mixRgb(row[x], colour, weight);
        }
        rowDone(y);
    }
}

void LineDrawer::fillRect(const trect& rect, uint32_t colour) { fillRows(rect, colour, nullptr); }

void LineDrawer::fillRoundedRect(const trect& rect, uint32_t colour, float radiusTopLeft, float radiusTopRight,
                                 float radiusBottomLeft, float radiusBottomRight)
{
    const float radii[4] = {radiusTopLeft, radiusTopRight, radiusBottomLeft, radiusBottomRight};
    fillRows(rect, colour, radii);
}

void LineDrawer::fillGradientRect(const trect& rect, uint32_t colourTop, uint32_t colourBottom)
{
    if (rect.left > width() || rect.top > height() || rect.bottom < 0 || rect.right < 0)
        return;
    prepare();
    const int32_t x0 = std::max(activeArea.left, rect.left), x1 = std::min(activeArea.right, rect.right);
    const int32_t y0 = std::max(activeArea.top, rect.top), y1 = std::min(activeArea.bottom, rect.bottom);
    if (x0 >= x1 || y0 >= y1)
        return;
    const int32_t h = rect.bottom - rect.top;
    for (int32_t y = y0; y < y1; ++y) {
        const float f = h <= 0 ? 1.0f : static_cast<float>(y - rect.top) / static_cast<float>(h);
        uint32_t colour = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const auto c1 = static_cast<int32_t>((colourTop >> shift) & 0xFFu);
            const auto c2 = static_cast<int32_t>((colourBottom >> shift) & 0xFFu);
            const auto c = static_cast<uint32_t>(static_cast<float>(c1) + static_cast<float>(c2 - c1) * f + 0.5f);
            colour |= (c & 0xFFu) << shift;
        }
        const uint32_t t = transparencyOf(colour);
        if (t == 255)
            continue;
        uint32_t* row = rowPointer(y);
        for (int32_t x = x0; x < x1; ++x)
            row[x] = t == 0 ? (colour & 0xFFFFFFu) : mixRgb(row[x], colour, static_cast<int32_t>(255 - t));
        rowDone(y);
    }
}

void LineDrawer::drawRoundedFrame(const trect& rect, float r)
{
    if (rect.left + 1 > width() || rect.top + 1 > height() || rect.bottom + 1 < 0 || rect.right + 1 < 0)
        return;
    prepare();
    if (r == 0.0f) {
        fillRect(rect, kFrameColour);
        fillRect({rect.left - 1, rect.top - 1, rect.right - 1, rect.bottom - 1}, kFrameColour);
        return;
    }
    const double left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    const double rr = r, rightIn = right - 1.0, bottomIn = bottom - 1.0;
    for (double off : {0.0, -1.0})
        drawLine({left + rr, top + off}, {right - rr, top + off}, kFrameColour);
    for (double off : {0.0, 1.0})
        drawLine({rightIn + off, top + rr}, {rightIn + off, bottom - rr}, kFrameColour);
    for (double off : {0.0, 1.0})
        drawLine({rightIn - rr, bottomIn + off}, {left + rr - 1.0, bottomIn + off}, kFrameColour);
    for (double off : {0.0, -1.0})
        drawLine({left + off, bottomIn - rr}, {left + off, top + rr - 1.0}, kFrameColour);
    const auto corner = [](float v) { return static_cast<float>(static_cast<int32_t>(v)); };
    const float l = static_cast<float>(rect.left), t = static_cast<float>(rect.top);
    const float rt = static_cast<float>(rect.right), b = static_cast<float>(rect.bottom);
    for (float radius : {r, r + 0.5f, r + 1.0f}) {
        drawQuarterArc(corner(l + r + 1), corner(t + r), radius, QuadrantUpperLeft);
        drawQuarterArc(corner(rt - r - 2), corner(t + r), radius, QuadrantUpperRight);
        drawQuarterArc(corner(rt - r - 2), corner(b - 1 - r), radius, QuadrantLowerRight);
        drawQuarterArc(corner(l + r + 1), corner(b - 1 - r), radius, QuadrantLowerLeft);
    }
}

// ---- Points ------------------------------------------------------------------

void LineDrawer::plot(float x, double y, uint32_t colour)
{
    // A colour of transparency 255 draws nothing here either, though the
    // weight 256 - t would still be 1.
    if (transparencyOf(colour) == 255)
        return;
    if (smooth)
        plotSmooth(x, y, colour);
    else
        plotSharp(x, y, colour);
}

void LineDrawer::plotSharp(float x, double y, uint32_t colour)
{
    const int32_t ix = truncateToInt(static_cast<double>(x) + 0.5), iy = truncateToInt(y + 0.5);
    if (ix < activeArea.left || ix >= activeArea.right || iy < activeArea.top || iy >= activeArea.bottom)
        return;
    uint32_t* row = rowPointer(iy);
    row[ix] = mixRgb(row[ix], colour, static_cast<int32_t>(256 - transparencyOf(colour)));
    rowDone(iy);
}

void LineDrawer::plotSmooth(float x, double y, uint32_t colour)
{
    // x below 0 would truncate onto column 0 with a fraction below 0, giving
    // weights above 256.
    if (!(y >= activeArea.top && y < activeArea.bottom) || !(x >= 0.0f))
        return;
    const int32_t ix = truncateToInt(x), iy = truncateToInt(y);
    if (ix < activeArea.left || ix >= activeArea.right)
        return;
    const double fx = static_cast<double>(x) - ix, fy = y - iy;
    const double a = 256.0 - transparencyOf(colour);
    const auto weight = [](double v) { return static_cast<int32_t>(v + 0.5); };
    const int32_t w00 = weight((1 - fx) * (1 - fy) * a), w10 = weight(fx * (1 - fy) * a);
    const int32_t w01 = weight((1 - fx) * fy * a), w11 = weight(fx * fy * a);
    const bool right = ix < activeArea.right - 1, below = iy < activeArea.bottom - 1;
    const auto blendRow = [&](int32_t rowIndex, int32_t wLeft, int32_t wRight) {
        if (wLeft == 0 && (!right || wRight == 0))
            return;
        uint32_t* row = rowPointer(rowIndex);
        if (wLeft != 0)
            row[ix] = mixRgb(row[ix], colour, wLeft);
        if (right && wRight != 0)
            row[ix + 1] = mixRgb(row[ix + 1], colour, wRight);
        rowDone(rowIndex);
    };
    blendRow(iy, w00, w10);
    if (below)
        blendRow(iy + 1, w01, w11);
}

void LineDrawer::plotBlock(float x, float y, uint32_t colour)
{
    plot(x, y, colour);
    plot(x, static_cast<double>(y) + 1.0, colour);
    plot(x + 1.0f, y, colour);
    plot(x + 1.0f, static_cast<double>(y) + 1.0, colour);
}

void LineDrawer::invertPixel(double x, double y)
{
    const int32_t ix = truncateToInt(x + 0.5), iy = truncateToInt(y + 0.5);
    if (ix < 0 || ix >= width() || iy < 0 || iy >= height())
        return;
    uint32_t* row = rowPointer(iy);
    row[ix] ^= 0xFFFFFFu;
    rowDone(iy);
}

// ---- Lines -------------------------------------------------------------------

void LineDrawer::steppedLine(ViewPoint2 p0, ViewPoint2 p1, uint32_t colour, LineKind kind)
{
    if (!clipSegmentToViewport(p0, p1, width(), height()))
        return;
    prepare();
    const bool wide = kind == LineKind::Wide || kind == LineKind::DashedWide;
    const float shift = wide ? 1.0f : 0.0f;
    const float x0 = static_cast<float>(p0.x) - shift, y0 = static_cast<float>(p0.y) - shift;
    const float x1 = static_cast<float>(p1.x) - shift, y1 = static_cast<float>(p1.y) - shift;

    // What one stepped point draws; index counts the points from 0, dash is
    // the wide dashes' position along the line.
    const auto drawAt = [&](float x, float y, int64_t index, int64_t dash) {
        switch (kind) {
        case LineKind::Plain:
            plot(x, y, colour);
            break;
        case LineKind::Dashed:
            if (static_cast<int64_t>(x + y) % 6 < 4)
                plot(x, y, colour);
            break;
        case LineKind::Wide:
            plotBlock(x, y, colour);
            break;
        case LineKind::DashedWide:
            if (dash % 8 < 4)
                plotBlock(x, y, colour);
            break;
        case LineKind::Inverted:
            invertPixel(x, y);
            break;
        case LineKind::DottedInverted:
            if (index % 2 == 1)
                invertPixel(x, y);
            break;
        }
    };

    if (x0 == x1 && y0 == y1) {
        if (kind == LineKind::DashedWide)
            plotBlock(x0, y0, colour);
        else if (kind != LineKind::DottedInverted)
            drawAt(x0, y0, 0, 0);
        return;
    }
    if (x0 == x1) {
        const double dir = y1 > y0 ? 1.0 : -1.0;
        int64_t index = 0;
        for (double y = y0; dir > 0 ? y < y1 : y > y1; y += dir, ++index)
            drawAt(x0, static_cast<float>(y), index, static_cast<int64_t>(y));
        return;
    }
    const float dx = x0 - x1, dy = y0 - y1;
    const bool xMajor = std::fabs(dx) > std::fabs(dy);
    float major = xMajor ? x0 : y0, minor = xMajor ? y0 : x0;
    const float majorEnd = xMajor ? x1 : y1;
    const float majorExtent = xMajor ? dx : dy, minorExtent = xMajor ? dy : dx;
    const float dir = majorEnd > major ? 1.0f : -1.0f;
    const float slope = majorExtent == 0.0f ? 0.0f : minorExtent / majorExtent;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float dashScale = std::fabs(majorExtent) <= 0.0f ? 1.0f : length / std::fabs(majorExtent);
    for (int64_t index = 0; dir > 0 ? major < majorEnd : major > majorEnd; ++index) {
        const auto dash = static_cast<int64_t>(major * dashScale);
        if (xMajor)
            drawAt(major, minor, index, dash);
        else
            drawAt(minor, major, index, dash);
        major += dir;
        minor += slope * dir;
    }
}

void LineDrawer::drawLine(ViewPoint2 p0, ViewPoint2 p1, uint32_t colour)
{
    steppedLine(p0, p1, colour, LineKind::Plain);
}

void LineDrawer::drawDashedLine(ViewPoint2 p0, ViewPoint2 p1, uint32_t colour)
{
    steppedLine(p0, p1, colour, LineKind::Dashed);
}

void LineDrawer::drawWideLine(ViewPoint2 p0, ViewPoint2 p1, uint32_t colour)
{
    steppedLine(p0, p1, colour, LineKind::Wide);
}

void LineDrawer::drawDashedWideLine(ViewPoint2 p0, ViewPoint2 p1, uint32_t colour)
{
    steppedLine(p0, p1, colour, LineKind::DashedWide);
}

void LineDrawer::drawInvertedLine(ViewPoint2 p0, ViewPoint2 p1) { steppedLine(p0, p1, 0, LineKind::Inverted); }

void LineDrawer::drawDottedInvertedLine(ViewPoint2 p0, ViewPoint2 p1)
{
    steppedLine(p0, p1, 0, LineKind::DottedInverted);
}

// ---- Curves and outlines -----------------------------------------------------

void LineDrawer::drawQuarterArc(float cx, float cy, float radius, int32_t quadrant)
{
    // Tested against the area of the previous primitive, before prepare.
    if (cx - radius > activeArea.right || cy - radius > activeArea.bottom || cx + radius < activeArea.left ||
        cy + radius < activeArea.top)
        return;
    prepare();
    const float sx = quadrant == QuadrantLowerLeft || quadrant == QuadrantUpperLeft ? -1.0f : 1.0f;
    const float sy = quadrant == QuadrantUpperRight || quadrant == QuadrantUpperLeft ? -1.0f : 1.0f;
    switch (quadrant) {
    case QuadrantLowerRight:
        plot(cx, cy + radius, kFrameColour);
        break;
    case QuadrantLowerLeft:
        plot(cx - radius, cy, kFrameColour);
        break;
    case QuadrantUpperRight:
        plot(cx + radius, cy, kFrameColour);
        break;
    default:
        plot(cx, cy - radius, kFrameColour);
        break;
    }
    if (!(radius * radius > 1.0f))
        return;
    // t stays r^2 - i^2, so r is the circle's other coordinate at i.
    float i = 0.0f, r = radius, t = 0.0f;
    do {
        t = r * r - 2.0f * i - 1.0f;
        i += 1.0f;
        r = std::sqrt(t);
        plot(cx + sx * i, cy + sy * r, kFrameColour);
        plot(cx + sx * r, cy + sy * i, kFrameColour);
    } while (2.0f * i + 1.0f < t);
}

void LineDrawer::drawSmoothCircle(float cx, float cy, float r, float w, uint32_t colour, int32_t quadrant)
{
    prepare();
    const float reach = r + w, inner = r - w;
    const bool left = quadrant == QuadrantLowerLeft || quadrant == QuadrantUpperLeft;
    const bool up = quadrant == QuadrantUpperRight || quadrant == QuadrantUpperLeft;
    const float xStart = left ? -reach : 0.0f, xEnd = left ? 0.0f : reach;
    const float yStart = up ? -reach : 0.0f, yEnd = up ? 0.0f : reach;
    const uint32_t rgb = colour & 0xFFFFFFu;
    for (float y = yStart; y <= yEnd; y += 1.0f) {
        for (float x = xStart; x <= xEnd; x += 1.0f) {
            const float d = std::sqrt(x * x + y * y);
            if (d < inner - 0.5f || d > r + 0.5f)
                continue;
            const float a = std::min({r + 0.5f - d, d - (inner - 0.5f), 1.0f});
            const auto t = static_cast<uint32_t>((1.0f - a) * 255.0f);
            plot(cx + x, cy + y, rgb | (t << 24));
        }
    }
}

void LineDrawer::drawQuadOutline(const ViewPoint2 (&points)[4], uint32_t colour, bool wide, bool skipFar)
{
    prepare();
    for (int i = 0; i < 4; ++i) {
        const ViewPoint2& a = points[i];
        const ViewPoint2& b = points[(i + 1) % 4];
        if (skipFar && (a.y > 100000.0 || b.y > 100000.0))
            continue;
        if (wide)
            drawWideLine(a, b, colour);
        else
            drawLine(a, b, colour);
    }
}

void LineDrawer::drawPolyline(const std::vector<PolylinePoint>& points, uint32_t colour, bool wide, int32_t maxJump,
                              bool limitY, int32_t yLimit)
{
    if (points.size() < 2)
        return;
    prepare();
    for (size_t i = 0; i < points.size(); ++i) {
        const PolylinePoint& a = points[i];
        const PolylinePoint& b = points[(i + 1) % points.size()];
        if (!(std::fabs(a.x - b.x) <= maxJump))
            continue;
        if (limitY && !(a.y <= yLimit && b.y <= yLimit))
            continue;
        if (wide)
            drawWideLine({a.x, a.y}, {b.x, b.y}, colour);
        else
            drawLine({a.x, a.y}, {b.x, b.y}, colour);
    }
}

// ---- Targets -----------------------------------------------------------------

LineDrawerQt::LineDrawerQt(QImage* image, bool smooth) : LineDrawer(smooth), image(image) { prepare(); }

int32_t LineDrawerQt::width() { return image->width(); }

int32_t LineDrawerQt::height() { return image->height(); }

uint32_t* LineDrawerQt::rowPointer(int32_t y) { return reinterpret_cast<uint32_t*>(image->scanLine(y)); }

LineDrawerBaseImage::LineDrawerBaseImage(BaseImage* image, bool smooth) : LineDrawer(smooth), image(image)
{
    prepare();
}

int32_t LineDrawerBaseImage::width() { return image->getWidth(); }

int32_t LineDrawerBaseImage::height() { return image->getHeight(); }

uint32_t* LineDrawerBaseImage::rowPointer(int32_t y) { return reinterpret_cast<uint32_t*>(image->getRow(y)); }

LineDrawerStreamImage::LineDrawerStreamImage(KvRenderer::StreamImage* image, bool smooth)
    : LineDrawer(smooth), image(image)
{
    prepare();
}

int32_t LineDrawerStreamImage::width() { return image->getWidth(); }

int32_t LineDrawerStreamImage::height() { return image->getHeight(); }

uint32_t* LineDrawerStreamImage::rowPointer(int32_t y)
{
    return reinterpret_cast<uint32_t*>(KvRenderer::StreamImage::lockRowForCurrentWorker(image, y, false));
}

void LineDrawerStreamImage::rowDone(int32_t y) { image->unlockRow(y); }

void LineDrawer::drawDiamond(double x, double y, uint32_t colour)
{
    const ViewPoint2 top{x, y - 3}, right{x + 3, y}, bottom{x, y + 3}, left{x - 3, y};
    drawWideLine(top, right, colour);
    drawWideLine(right, bottom, colour);
    drawWideLine(bottom, left, colour);
    drawWideLine(left, top, colour);
}

} // namespace vdr
