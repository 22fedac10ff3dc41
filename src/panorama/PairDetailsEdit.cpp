// Interactive editing of a pair's tiles: while a pair is edited its right
// image's overlap shows the comparison of the two images tile by tile (their
// mean, or their difference), and the left image's overlap is marked nearly
// transparent so that the comparison shows through.

#include <algorithm>
#include <cstring>
#include <new>

#include "app/AppSettings.h"
#include "image/PanoImage.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaSingleRow.h"

namespace vdr::singlerow {

namespace {

// One pixel in the image's own channel units (8 or 16 bits), B, G, R,
// fourth; empty (every channel at its maximum) by default.
struct Pixel {
    uint32_t c[4] = {65535, 65535, 65535, 65535};
};

Pixel emptyPixel(bool sixteen)
{
    Pixel p;
    if (!sixteen)
        std::fill(std::begin(p.c), std::end(p.c), 255u);
    return p;
}

Pixel readPixel(const PanoImage& image, int32_t x, int32_t y)
{
    const bool sixteen = image.bytesPerPixel == 8;
    Pixel p = emptyPixel(sixteen);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return p;
    const uint8_t* row = image.getRow(y);
    for (int k = 0; k < 4; ++k)
        p.c[k] = sixteen ? reinterpret_cast<const uint16_t*>(row)[size_t(x) * 4 + size_t(k)]
                         : row[size_t(x) * 4 + size_t(k)];
    return p;
}

void writePixel(PanoImage& image, int32_t x, int32_t y, const Pixel& p)
{
    uint8_t* row = image.getRow(y);
    for (int k = 0; k < 4; ++k) {
        if (image.bytesPerPixel == 8)
            reinterpret_cast<uint16_t*>(row)[size_t(x) * 4 + size_t(k)] = uint16_t(p.c[k]);
        else
            row[size_t(x) * 4 + size_t(k)] = uint8_t(p.c[k]);
    }
}

// Toggles the upper four bits of the fourth channel of the left image's
// overlap (16-bit: of its high byte, the low byte cleared): an opaque pixel
// becomes nearly transparent and an empty one nearly opaque, and back.
void toggleOverlapMarks(PanoImage& left, int32_t overlapWidth, int32_t overlapHeight, int32_t top)
{
    const int32_t x0 = std::max(left.width - overlapWidth, 0);
    for (int32_t r = 0; r < overlapHeight; ++r) {
        if (top + r < 0 || top + r >= left.height)
            continue;
        uint8_t* row = left.getRow(top + r);
        for (int32_t x = x0; x < left.width; ++x) {
            if (left.bytesPerPixel == 8) {
                uint8_t* q = row + size_t(x) * 8;
                q[7] ^= 0xF0;
                q[6] = 0;
            } else {
                row[size_t(x) * 4 + 3] ^= 0xF0;
            }
        }
    }
}

} // namespace

bool PairDetails::beginTileEdit()
{
    if (!left || !right)
        return false;
    savedStrip.reset();
    if (tiles.empty())
        computeTiles(true);
    selectedTiles.assign(1, 0);
    savedTiles = tiles;
    const int32_t ow = std::min(overlapWidth, right->width);
    if (ow > 0) {
        try {
            savedStrip = right->createCroppedCopy(0, 0, ow - 1, right->height - 1);
        } catch (const std::bad_alloc&) {
            savedStrip.reset();
        }
    }
    if (!savedStrip)
        return false;
    for (size_t t = 0; t < tiles.size(); ++t)
        renderTileOverlay(uint32_t(t));
    toggleOverlapMarks(*left, overlapWidth, overlapHeight, std::max(right->offsetY, 0));
    return true;
}

bool PairDetails::endTileEdit()
{
    if (!left || !right)
        return false;
    if (savedStrip) {
        const size_t pixel = size_t(right->bytesPerPixel);
        const int32_t w = std::min(savedStrip->width, right->width);
        const int32_t h = std::min(savedStrip->height, right->height);
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(right->getRow(y), savedStrip->getRow(y), size_t(w) * pixel);
        savedStrip.reset();
        toggleOverlapMarks(*left, overlapWidth, overlapHeight, std::max(right->offsetY, 0));
    }
    savedTiles.clear();
    return applyDetails();
}

void PairDetails::renderTileOverlay(uint32_t t)
{
    if (!left || !right || t >= tiles.size() || overlapWidth <= 0)
        return;
    const DetailTile& tile = tiles[t];
    const int32_t ow = overlapWidth;
    const int32_t oy = right->offsetY;
    const int32_t leftShift = left->width - ow;
    const int32_t leftTop = std::max(oy, 0);
    const int32_t rightTop = std::max(-oy, 0);
    const int32_t m = tile.x0 + (tile.x1 - tile.x0) / 2;
    const int32_t mx = int32_t(int64_t(tile.dx) * m / ow);
    const int32_t my = int32_t(int64_t(tile.dy) * m / ow);
    const bool difference = detailDifferenceMode;
    const bool sixteen = right->bytesPerPixel == 8;
    const uint32_t full = sixteen ? 65535u : 255u;
    const uint32_t widen = sixteen ? 257u : 1u;
    const int32_t area = viewSchemeBackground(viewColourScheme());
    Pixel background;
    background.c[0] = uint32_t(area & 0xFF) * widen;
    background.c[1] = uint32_t((area >> 8) & 0xFF) * widen;
    background.c[2] = uint32_t((area >> 16) & 0xFF) * widen;
    for (int32_t y = std::max(tile.y0, 0); y < std::min(tile.y1, overlapHeight); ++y) {
        if (y + rightTop >= right->height)
            break;
        for (int32_t x = std::max(tile.x0, 0); x < std::min(tile.x1, ow); ++x) {
            const Pixel l = readPixel(*left, leftShift + x + mx, leftTop + y + my);
            const int32_t rc = x + mx - tile.dx;
            const int32_t rr = rightTop + y + my - tile.dy;
            Pixel r = emptyPixel(sixteen);
            if (rc >= 0 && rc < ow && savedStrip)
                r = readPixel(*savedStrip, rc, rr);
            else if (rc >= ow)
                r = readPixel(*right, rc, rr);
            // Marked pixels keep their lower four bits: any of them set
            // means the left pixel is empty.
            const bool leftEmpty = ((sixteen ? l.c[3] >> 8 : l.c[3]) & 0x0F) != 0;
            Pixel out;
            if (leftEmpty) {
                out = r.c[3] < (sixteen ? 4096u : 16u) ? r : background;
            } else if (r.c[3] == 0) {
                for (int k = 0; k < 3; ++k)
                    out.c[k] = difference ? (l.c[k] + full - r.c[k]) / 2 : (l.c[k] + r.c[k]) / 2;
            } else {
                out = l;
            }
            out.c[3] = 0;
            writePixel(*right, x, rightTop + y, out);
        }
    }
}

} // namespace vdr::singlerow
