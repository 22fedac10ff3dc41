#pragma once

// Simple shapes drawn straight into the 32-bit pixel rows of a target,
// without a painter: filled, gradient and rounded rectangles, points with or
// without anti-aliasing, thin, dashed, inverting and two-pixel lines,
// quarter arcs, anti-aliased ring quadrants, rounded frames, quadrilateral
// outlines and closed polylines.
//
// A pixel and a colour are both 0xTTRRGGBB words (in memory B, G, R, T).
// The colour's top byte is a transparency: 0 draws opaquely, 255 draws
// nothing, values between blend with the target. Opaque writes store the
// colour with its top byte cleared; blends and inversions keep the target's
// fourth byte.
//
// Every primitive reaches the target one row at a time: rowPointer(y), the
// writes, then rowDone(y) before the next row is fetched, so a target whose
// rows must be locked (a stream image) stays within one locked row.
//
// A drawer keeps per-call state (the active area), so it serves one thread
// at a time; it is cheap and meant to live on the stack for one pass. A clip
// once set stays: an unclipped pass takes a new drawer.

#include <cstdint>
#include <vector>

#include "image/Geometry.h"
#include "render/ViewGeometry.h"

class QImage;

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class BaseImage;

// A projected outline point; z is carried along for the callers.
struct PolylinePoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Quadrants of the arcs and ring corners, screen coordinates (y down).
enum DrawQuadrant : int32_t {
    QuadrantLowerRight = 0, // +x, +y
    QuadrantLowerLeft = 1,  // -x, +y
    QuadrantUpperRight = 2, // +x, -y
    QuadrantUpperLeft = 3,  // -x, -y
};

// dst's colour channels moved towards src's by w / 256 (w in 0..256; 0 keeps
// dst, 256 gives src's colour); dst's top byte stays.
uint32_t mixRgb(uint32_t dst, uint32_t src, int32_t w);

// Colour of the rounded frames and quarter arcs.
inline constexpr uint32_t kFrameColour = 0x464646;

class LineDrawer {
public:
    explicit LineDrawer(bool smooth) : smooth(smooth) {}
    virtual ~LineDrawer() = default;
    LineDrawer(const LineDrawer&) = delete;
    LineDrawer& operator=(const LineDrawer&) = delete;

    virtual int32_t width() = 0;
    virtual int32_t height() = 0;
    // First pixel of row y, valid until rowDone(y).
    virtual uint32_t* rowPointer(int32_t y) = 0;
    virtual void rowDone(int32_t) {}

    // Keeps every later primitive inside rect (cut to the target).
    void setClipRect(const trect& rect);
    // Recomputes the active area for the target's current size; every
    // primitive runs it first.
    void prepare();

    // Rectangles are cut to the active area; right and bottom are exclusive.
    void fillRect(const trect& rect, uint32_t colour);
    // Vertical gradient, transparency included; the last row stops one row
    // short of colourBottom.
    void fillGradientRect(const trect& rect, uint32_t colourTop, uint32_t colourBottom);
    // Hard-edged corners of the given radii (0: square).
    void fillRoundedRect(const trect& rect, uint32_t colour, float radiusTopLeft, float radiusTopRight,
                         float radiusBottomLeft, float radiusBottomRight);
    // A two-pixel frame in kFrameColour: one ring on the rectangle's outer
    // pixels, one just outside.
    void drawRoundedFrame(const trect& rect, float radius);

    void plot(float x, double y, uint32_t colour);
    // XOR 0xFFFFFF of the pixel nearest (x, y), anywhere on the target.
    void invertPixel(double x, double y);

    // The end point is not drawn unless a step lands on it.
    void drawLine(ViewPoint2 p0, ViewPoint2 p1, uint32_t colour);
    // Dashes of four, gaps of two, along x + y.
    void drawDashedLine(ViewPoint2 p0, ViewPoint2 p1, uint32_t colour);
    // 2 x 2 blocks covering each point and the pixels to its upper left.
    void drawWideLine(ViewPoint2 p0, ViewPoint2 p1, uint32_t colour);
    // The wide line in dashes and gaps of four along the line.
    void drawDashedWideLine(ViewPoint2 p0, ViewPoint2 p1, uint32_t colour);
    void drawInvertedLine(ViewPoint2 p0, ViewPoint2 p1);
    // Every second point inverted, starting with the second.
    void drawDottedInvertedLine(ViewPoint2 p0, ViewPoint2 p1);

    // One quadrant of a circle outline in kFrameColour.
    void drawQuarterArc(float cx, float cy, float radius, int32_t quadrant);
    // One quadrant of an anti-aliased ring of outer radius r and width w; the
    // colour's transparency is replaced by the coverage.
    void drawSmoothCircle(float cx, float cy, float r, float w, uint32_t colour, int32_t quadrant);
    // Edges 0-1, 1-2, 2-3, 3-0; with skipFar an edge with a point whose y is
    // above 100000 (a point behind the camera) is left out.
    void drawQuadOutline(const ViewPoint2 (&points)[4], uint32_t colour, bool wide, bool skipFar);
    // The closed outline; a segment wider than maxJump (one that wraps across
    // a 360-degree seam) is left out, and with limitY one with a point below
    // yLimit.
    void drawPolyline(const std::vector<PolylinePoint>& points, uint32_t colour, bool wide, int32_t maxJump,
                      bool limitY, int32_t yLimit);

    // The marker at the end of link and connector lines: four two-pixel
    // lines through the points 3 pixels above, right of, below and left of
    // (x, y).
    void drawDiamond(double x, double y, uint32_t colour);

    const trect& activeRect() const { return activeArea; }

protected:
    const bool smooth;

private:
    enum class LineKind { Plain, Dashed, Wide, DashedWide, Inverted, DottedInverted };

    void fillRows(const trect& rect, uint32_t colour, const float* radii);
    void plotSharp(float x, double y, uint32_t colour);
    void plotSmooth(float x, double y, uint32_t colour);
    void plotBlock(float x, float y, uint32_t colour);
    void steppedLine(ViewPoint2 p0, ViewPoint2 p1, uint32_t colour, LineKind kind);

    bool clipSet = false;
    trect clipRect;
    trect activeArea;
};

// Over a QImage of 32 bits per pixel.
class LineDrawerQt : public LineDrawer {
public:
    LineDrawerQt(QImage* image, bool smooth);
    int32_t width() override;
    int32_t height() override;
    uint32_t* rowPointer(int32_t y) override;

private:
    QImage* image;
};

// Over an RGBA 8-bit in-memory image.
class LineDrawerBaseImage : public LineDrawer {
public:
    LineDrawerBaseImage(BaseImage* image, bool smooth);
    int32_t width() override;
    int32_t height() override;
    uint32_t* rowPointer(int32_t y) override;

private:
    BaseImage* image;
};

// Over an RGBA 8-bit stream image: each row is locked for writing with the
// calling thread's worker slot and released in rowDone.
class LineDrawerStreamImage : public LineDrawer {
public:
    LineDrawerStreamImage(KvRenderer::StreamImage* image, bool smooth);
    int32_t width() override;
    int32_t height() override;
    uint32_t* rowPointer(int32_t y) override;
    void rowDone(int32_t y) override;

private:
    KvRenderer::StreamImage* image;
};

} // namespace vdr
