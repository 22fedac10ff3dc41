#include "matching/PyramidFeatureDetector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "matching/DescriptorExtractor.h"
#include "matching/GreyImageOps.h"
#include "matching/TestPattern31.h"

namespace vdr {

namespace {

constexpr int circle[25][2] = {{0, 3},  {1, 3},   {2, 2},   {3, 1},   {3, 0},  {3, -1}, {2, -2}, {1, -3}, {0, -3},
                               {-1, -3}, {-2, -2}, {-3, -1}, {-3, 0}, {-3, 1}, {-2, 2}, {-1, 3}, {0, 3},  {1, 3},
                               {2, 2},  {3, 1},   {3, 0},   {3, -1},  {2, -2}, {1, -3}, {0, -3}};

// Row t, entry d + 255: 1 darker than -t, 2 brighter than t, else 0.
const std::vector<uint8_t>& fastClassTable()
{
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> t(256 * 512, 0);
        for (int th = 0; th < 256; ++th)
            for (int d = -255; d <= 255; ++d)
                t[static_cast<size_t>(th) * 512 + static_cast<size_t>(d + 255)] = d < -th ? 1 : (d > th ? 2 : 0);
        return t;
    }();
    return table;
}

int32_t roundAway(float v)
{
    return static_cast<int32_t>(std::lround(v));
}

void selectCorners(std::vector<PyramidKeypoint>& corners, float cellWidth, float cellHeight, int32_t count,
                   double scaleFactor, int32_t border)
{
    const float invW = 1.0f / cellWidth, invH = 1.0f / cellHeight;
    for (PyramidKeypoint& k : corners) {
        const double f = std::pow(scaleFactor, k.level);
        const double X = (k.x - border) * f, Y = (k.y - border) * f;
        const int32_t row = std::max(0, static_cast<int32_t>(Y * invH));
        const int32_t column = std::max(0, static_cast<int32_t>(X * invW));
        k.cellKey = static_cast<int32_t>((static_cast<uint32_t>(row) << 16) | (static_cast<uint32_t>(column) & 0xFFFF));
    }
    if (count > 1)
        std::sort(corners.begin(), corners.end(), [](const PyramidKeypoint& a, const PyramidKeypoint& b) {
            return a.cellKey < b.cellKey || (a.cellKey == b.cellKey && a.response > b.response);
        });
    else
        std::sort(corners.begin(), corners.end(),
                  [](const PyramidKeypoint& a, const PyramidKeypoint& b) { return a.cellKey < b.cellKey; });
    std::vector<PyramidKeypoint> kept;
    kept.reserve(corners.size());
    for (size_t i = 0; i < corners.size();) {
        size_t end = i;
        while (end < corners.size() && corners[end].cellKey == corners[i].cellKey)
            ++end;
        if (count > 1) {
            for (size_t j = i; j < end && j - i < static_cast<size_t>(count); ++j)
                kept.push_back(corners[j]);
        } else {
            size_t best = i;
            for (size_t j = i + 1; j < end; ++j)
                if (corners[j].response > corners[best].response)
                    best = j;
            kept.push_back(corners[best]);
        }
        i = end;
    }
    corners = std::move(kept);
}

} // namespace

void clearImageList(std::vector<std::unique_ptr<GreyImage>>& images)
{
    images.clear();
}

std::unique_ptr<GreyImage> contrastImage(const GreyImage& image)
{
    auto out = std::make_unique<GreyImage>(image.width, image.height);
    const int32_t w = image.width, h = image.height;
    std::memset(out->data, 0, static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 1; y + 1 < h; ++y)
        for (int32_t x = 1; x + 1 < w; ++x) {
            auto p = [&](int dx, int dy) { return static_cast<int32_t>(image.row(y + dy)[x + dx]); };
            const int32_t first = p(-1, -1) + p(0, -1) + p(-1, 0) + p(-1, 1);
            const int32_t second = p(1, -1) + p(1, 0) + p(0, 1) + p(1, 1);
            out->row(y)[x] = static_cast<uint8_t>(std::min(255, std::abs(first - second)));
        }
    if (w > 2 && h > 2) {
        std::memcpy(out->row(0), out->row(1), static_cast<size_t>(w));
        std::memcpy(out->row(h - 1), out->row(h - 2), static_cast<size_t>(w));
        for (int32_t y = 0; y < h; ++y) {
            out->row(y)[0] = out->row(y)[1];
            out->row(y)[w - 1] = out->row(y)[w - 2];
        }
    }
    return out;
}

std::unique_ptr<GreyImage> max3x3(const GreyImage& image)
{
    const int32_t w = image.width, h = image.height;
    GreyImage horizontal(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t m = image.row(y)[x];
            if (x > 0)
                m = std::max(m, image.row(y)[x - 1]);
            if (x + 1 < w)
                m = std::max(m, image.row(y)[x + 1]);
            horizontal.row(y)[x] = m;
        }
    auto out = std::make_unique<GreyImage>(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t m = horizontal.row(y)[x];
            if (y > 0)
                m = std::max(m, horizontal.row(y - 1)[x]);
            if (y + 1 < h)
                m = std::max(m, horizontal.row(y + 1)[x]);
            out->row(y)[x] = m;
        }
    return out;
}

void toFastThresholds(GreyImage& image)
{
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    std::array<int64_t, 256> histogram{};
    for (size_t i = 0; i < count; ++i)
        ++histogram[image.data[i]];
    const int64_t q = static_cast<int64_t>(count) / 100;
    int32_t lo = 0, hi = 255;
    if (q >= 1) {
        int64_t sum = 0;
        int32_t bins = 0;
        while (bins < 256 && sum < q)
            sum += histogram[static_cast<size_t>(bins++)];
        lo = std::max(0, bins - 1);
        // The brightest percent, counted down from the top, mirrors the darkest one.
        sum = 0;
        int32_t k = 256;
        while (k > 0 && sum < q)
            sum += histogram[static_cast<size_t>(--k)];
        hi = std::min(255, k);
    }
    hi = std::clamp(hi, 1, 255);
    lo = std::min(lo, 254);
    if (lo >= hi)
        lo = hi - 1;
    for (size_t i = 0; i < count; ++i) {
        const double g = image.data[i];
        const double scaled = std::clamp((g - lo) * 255.0 / (hi - lo), 0.0, 255.0);
        const int32_t t = static_cast<int32_t>(scaled * 21.0 / 255.0 + 3.5);
        image.data[i] = static_cast<uint8_t>(std::clamp(t, 3, 24));
    }
}

std::unique_ptr<GreyImage> fastThresholdMap(const GreyImage& image, int32_t tw, int32_t th)
{
    std::unique_ptr<GreyImage> current = contrastImage(image);
    current = max3x3(*current);
    current = max3x3(*current);
    while (tw < current->width / 2 && current->height / 2 != 0) {
        current = resizeGreyImage(*current, current->width / 2, current->height / 2);
        current = max3x3(*current);
    }
    current = resizeGreyImage(*current, tw, th);
    toFastThresholds(*current);
    const int32_t w = current->width, h = current->height;
    if (w > 2 && h > 2)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (y < 3 || y >= h - 3 || x < 3 || x >= w - 3)
                    current->row(y)[x] = 24;
    return current;
}

std::unique_ptr<GreyImage> withBorder(const GreyImage& image, int32_t b)
{
    const int32_t w = image.width, h = image.height;
    auto out = std::make_unique<GreyImage>(w + 2 * b, h + 2 * b);
    // Left and above the edge pixel is repeated; right and below it is not.
    auto source = [b](int32_t i, int32_t n) {
        if (i < b) {
            const int32_t s = b - i - 1;
            return s < n ? s : -1;
        }
        if (i >= b + n) {
            const int32_t s = n - 1 - (i - (b + n) + 1);
            return s > 0 ? s : -1;
        }
        return i - b;
    };
    for (int32_t y = 0; y < out->height; ++y) {
        const int32_t sy = source(y, h);
        for (int32_t x = 0; x < out->width; ++x) {
            const int32_t sx = source(x, w);
            out->row(y)[x] = (sx < 0 || sy < 0) ? 0 : image.row(sy)[sx];
        }
    }
    return out;
}

int32_t fastCornerScore(const uint8_t* centre, int32_t stride, int32_t threshold)
{
    const int32_t v = *centre;
    int32_t d[25];
    for (int k = 0; k < 25; ++k)
        d[k] = v - centre[circle[k][1] * stride + circle[k][0]];
    int32_t best = 0;
    for (int start = 0; start < 16; ++start) {
        int32_t darker = INT32_MAX, brighter = INT32_MAX;
        for (int j = 0; j < 9; ++j) {
            darker = std::min(darker, d[start + j]);
            brighter = std::min(brighter, -d[start + j]);
        }
        best = std::max({best, darker, brighter});
    }
    return std::max(threshold, best) - 1;
}

void detectFast(const GreyImage& level, const GreyImage& thresholds, int32_t edgeThreshold,
                std::vector<PyramidKeypoint>& out)
{
    const int32_t w = level.width, h = level.height;
    if (w < 7 || h < 7)
        return;
    const std::vector<uint8_t>& table = fastClassTable();
    std::vector<int32_t> scores(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    int32_t offsets[25];
    for (int k = 0; k < 25; ++k)
        offsets[k] = circle[k][1] * w + circle[k][0];
    for (int32_t y = 3; y <= h - 4; ++y) {
        const uint8_t* row = level.row(y);
        for (int32_t x = 3; x <= w - 4; ++x) {
            const uint8_t* p = row + x;
            const int32_t v = *p;
            const int32_t t = thresholds.row(y)[x];
            const uint8_t* classes = table.data() + static_cast<size_t>(t) * 512 + 255 - v;
            auto C = [&](int k) { return static_cast<int32_t>(classes[p[offsets[k]]]); };
            int32_t m = C(0) | C(8);
            if (!m)
                continue;
            m &= (C(2) | C(10)) & (C(4) | C(12)) & (C(6) | C(14));
            if (!m)
                continue;
            m &= (C(1) | C(9)) & (C(3) | C(11)) & (C(5) | C(13)) & (C(7) | C(15));
            if (!m)
                continue;
            bool corner = false;
            for (int direction = 1; direction <= 2 && !corner; ++direction) {
                if (!(m & direction))
                    continue;
                int32_t run = 0;
                for (int k = 0; k < 25 && !corner; ++k) {
                    const int32_t q = p[offsets[k]];
                    const bool passes = direction == 1 ? q < v - t : q > v + t;
                    run = passes ? run + 1 : 0;
                    corner = run > 8;
                }
            }
            if (corner)
                scores[static_cast<size_t>(y) * w + x] = fastCornerScore(p, w, t);
        }
    }
    for (int32_t y = std::max(edgeThreshold, 1); y <= h - edgeThreshold - 1; ++y)
        for (int32_t x = std::max(edgeThreshold, 1); x <= w - edgeThreshold - 1; ++x) {
            const int32_t s = scores[static_cast<size_t>(y) * w + x];
            if (s <= 0)
                continue;
            bool maximum = true;
            for (int dy = -1; dy <= 1 && maximum; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && scores[static_cast<size_t>(y + dy) * w + x + dx] >= s) {
                        maximum = false;
                        break;
                    }
            if (!maximum)
                continue;
            PyramidKeypoint k;
            k.x = static_cast<float>(x);
            k.y = static_cast<float>(y);
            k.angle = -1.0f;
            k.response = static_cast<float>(s);
            k.size = 7.0f;
            out.push_back(k);
        }
}

void PyramidFeatureDetector::buildPyramid(const GreyImage& grey)
{
    levels.clear();
    thresholdMaps.clear();
    const int32_t w0 = grey.width, h0 = grey.height;
    std::vector<std::unique_ptr<GreyImage>> plain;
    plain.push_back(copyGreyImage(grey));
    for (int32_t i = 1; i < levelCount; ++i) {
        const double f = std::pow(scaleFactor, -i);
        plain.push_back(resizeGreyImage(*plain.back(), static_cast<int32_t>(w0 * f + 0.5),
                                        static_cast<int32_t>(h0 * f + 0.5)));
    }
    auto thresholds = fastThresholdMap(*plain[0], std::max(10, (w0 + 5) / 11), std::max(10, (h0 + 5) / 11));
    for (auto& level : plain) {
        auto map = resizeGreyImage(*thresholds, level->width, level->height);
        thresholdMaps.push_back(withBorder(*map, border));
        levels.push_back(withBorder(*level, border));
    }
}

void PyramidFeatureDetector::detect(std::vector<PyramidKeypoint>& keypoints)
{
    keypoints.clear();
    for (int32_t l = 0; l < static_cast<int32_t>(levels.size()); ++l) {
        const GreyImage& level = *levels[static_cast<size_t>(l)];
        std::vector<PyramidKeypoint> corners;
        detectFast(level, *thresholdMaps[static_cast<size_t>(l)], edgeThreshold, corners);
        if (scoreKind == 0 && !corners.empty()) {
            constexpr double scale4 = 3.847753306718862e-16;
            const float k = 0.04f;
            double meanAbs = 0.0;
            for (PyramidKeypoint& c : corners) {
                const int32_t x0 = static_cast<int32_t>(c.x - 2.5f), y0 = static_cast<int32_t>(c.y - 2.5f);
                int64_t a = 0, b = 0, cc = 0;
                for (int32_t y = y0; y < y0 + 7; ++y)
                    for (int32_t x = x0; x < x0 + 7; ++x) {
                        auto p = [&](int dx, int dy) { return static_cast<int32_t>(level.row(y + dy)[x + dx]); };
                        const int32_t ix = 2 * (p(1, 0) - p(-1, 0)) + p(1, -1) - p(-1, -1) + p(1, 1) - p(-1, 1);
                        const int32_t iy = 2 * (p(0, 1) - p(0, -1)) + p(-1, 1) - p(-1, -1) + p(1, 1) - p(1, -1);
                        a += int64_t(ix) * ix;
                        b += int64_t(iy) * iy;
                        cc += int64_t(ix) * iy;
                    }
                const double sum = static_cast<double>(a + b);
                c.response = static_cast<float>(
                    (static_cast<double>(a) * b - static_cast<double>(cc) * cc - k * sum * sum) * scale4);
                meanAbs += std::fabs(c.response);
            }
            meanAbs = std::max(meanAbs / corners.size(), 1e-6);
            for (PyramidKeypoint& c : corners)
                c.response = static_cast<float>(c.response / meanAbs);
        }
        for (PyramidKeypoint& c : corners) {
            c.level = l;
            c.size = static_cast<float>(patchSize * std::pow(scaleFactor, l));
        }
        keypoints.insert(keypoints.end(), corners.begin(), corners.end());
    }
    if (levels.empty())
        return;
    selectCorners(keypoints, 3.0f, 3.0f, 1, scaleFactor, border);
    const float cw = static_cast<float>(levels[0]->width - 2 * border + 1) / 7.0f;
    const float ch = static_cast<float>(levels[0]->height - 2 * border + 1) / 7.0f;
    selectCorners(keypoints, cw, ch, maxFeatures / 49, scaleFactor, border);

    for (auto& level : levels)
        smoothGreyImage(*level);
    const int32_t radius = patchSize / 2;
    const std::vector<int32_t> rows = buildDiscRows(radius);
    for (PyramidKeypoint& c : keypoints) {
        const GreyImage& level = *levels[static_cast<size_t>(c.level)];
        c.angle = intensityCentroidAngle(level.data, level.width, roundAway(c.x), roundAway(c.y), rows, radius);
    }
}

void PyramidFeatureDetector::describe(std::vector<PyramidKeypoint>& keypoints, KeypointList& list, double scaleX,
                                      double scaleY)
{
    if (keypoints.empty())
        return;
    // Only the fixed learned pattern with two points per test is in use.
    if (patchSize != 31 || pointsPerTest != 2)
        return;
    for (auto& level : levels)
        smoothGreyImage(*level);
    for (const PyramidKeypoint& c : keypoints) {
        const GreyImage& level = *levels[static_cast<size_t>(c.level)];
        const float s = std::sin(c.angle), co = std::cos(c.angle);
        const int32_t cx = roundAway(c.x), cy = roundAway(c.y);
        auto value = [&](int point) {
            const float px = testPattern31[2 * point], py = testPattern31[2 * point + 1];
            const int32_t dx = roundAway(px * co - py * s), dy = roundAway(px * s + py * co);
            return level.row(cy + dy)[cx + dx];
        };
        auto* k = new Keypoint();
        k->binaryDescriptor = std::make_unique<uint8_t[]>(Keypoint::binaryDescriptorBytes);
        for (int i = 0; i < Keypoint::binaryDescriptorBytes; ++i) {
            uint8_t byte = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (value(16 * i + 2 * bit) < value(16 * i + 2 * bit + 1))
                    byte = static_cast<uint8_t>(byte | (1u << bit));
            k->binaryDescriptor[i] = byte;
        }
        // Each resize of the pyramid centres its pixel i on (i + 1/2) r - 1/2
        // of the level before (r the ratio of the rounded sides), and the
        // reduced detection copy does the same against the full image; x
        // times s^level would put coarse levels' keypoints pixels off.
        const double rx = double(levels[0]->width - 2 * border) / double(level.width - 2 * border);
        const double ry = double(levels[0]->height - 2 * border) / double(level.height - 2 * border);
        const double X = (c.x - border + 0.5) * rx - 0.5, Y = (c.y - border + 0.5) * ry - 0.5;
        k->level = c.level;
        k->x = static_cast<float>((X + 0.5) / scaleX - 0.5);
        k->y = static_cast<float>((Y + 0.5) / scaleY - 0.5);
        k->scale = c.size;
        k->response = c.response;
        k->angle = c.angle;
        k->descriptorKind = 1;
        k->weight = 0.5f;
        list.keypoints.push_back(k);
    }
}

} // namespace vdr
