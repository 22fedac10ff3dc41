#include "matching/DescriptorExtractor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "threading/ShareWork.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

constexpr int32_t P = DescriptorExtractor::patchSize;
// Keypoints per piece of shared work.
constexpr size_t kPieceKeypoints = 64;

struct Ring {
    float inner;
    float outer;
    int32_t sectors;
};
constexpr Ring rings[2] = {{1.5f, 8.5f, 5}, {7.5f, 14.5f, 11}};
constexpr float sectorOverlap = static_cast<float>(2.0 * 3.14159265358979323846 / 180.0);

} // namespace

std::vector<int32_t> buildDiscRows(int32_t radius)
{
    const int32_t r = radius;
    std::vector<int32_t> rows(static_cast<size_t>(r + 2), 0);
    const int32_t vmax = static_cast<int32_t>(std::floor(static_cast<float>(r) * 0.70710677f + 1.0f));
    const int32_t vmin = static_cast<int32_t>(std::ceil(static_cast<float>(r) * 0.70710677f));
    for (int32_t v = 0; v <= vmax && v <= r; ++v)
        rows[static_cast<size_t>(v)] = static_cast<int32_t>(std::sqrt(static_cast<double>(r * r - v * v)) + 0.5);
    int32_t p = 0;
    for (int32_t v = r; v >= vmin; --v) {
        while (p + 1 < static_cast<int32_t>(rows.size()) && rows[static_cast<size_t>(p)] == rows[static_cast<size_t>(p + 1)])
            ++p;
        rows[static_cast<size_t>(v)] = p;
        ++p;
    }
    return rows;
}

float intensityCentroidAngle(const uint8_t* pixels, int32_t stride, int32_t cx, int32_t cy,
                             const std::vector<int32_t>& discRows, int32_t radius)
{
    int64_t m10 = 0, m01 = 0;
    const uint8_t* centre = pixels + static_cast<int64_t>(cy) * stride + cx;
    for (int32_t u = -radius; u <= radius; ++u)
        m10 += u * centre[u];
    for (int32_t v = 1; v <= radius; ++v) {
        const int32_t half = discRows[static_cast<size_t>(v)];
        const uint8_t* below = centre + static_cast<int64_t>(v) * stride;
        const uint8_t* above = centre - static_cast<int64_t>(v) * stride;
        int64_t vsum = 0;
        for (int32_t u = -half; u <= half; ++u) {
            m10 += u * (below[u] + above[u]);
            vsum += below[u] - above[u];
        }
        m01 += v * vsum;
    }
    return std::atan2(static_cast<float>(m01), static_cast<float>(m10));
}

void rotatePatch(const uint8_t* in, uint8_t* out, float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    const float centre = (P - 1) / 2.0f;
    for (int32_t y = 0; y < P; ++y) {
        for (int32_t x = 0; x < P; ++x) {
            const float sx = (x - centre) * c - (y - centre) * s + centre;
            const float sy = (x - centre) * s + (y - centre) * c + centre;
            const int32_t x0 = static_cast<int32_t>(sx), y0 = static_cast<int32_t>(sy);
            if (x0 < 0 || x0 >= P - 1 || y0 < 0 || y0 >= P - 1) {
                out[y * P + x] = 0;
                continue;
            }
            const float fx = sx - x0, fy = sy - y0;
            const uint8_t* r0 = in + y0 * P;
            const uint8_t* r1 = r0 + P;
            const float top = r0[x0] + (r0[x0 + 1] - r0[x0]) * fx;
            const float bottom = r1[x0] + (r1[x0 + 1] - r1[x0]) * fx;
            const float v = std::clamp(top + (bottom - top) * fy, 0.0f, 255.0f);
            out[y * P + x] = static_cast<uint8_t>(v);
        }
    }
}

DescriptorExtractor::DescriptorExtractor(const ResponsePyramid* pyramid) : pyramid(pyramid)
{
    discRows = buildDiscRows(orientationRadius);
    weights.resize(P * P);
    for (int32_t i = 0; i < P; ++i)
        for (int32_t j = 0; j < P; ++j) {
            const float d2 = static_cast<float>((j - 16) * (j - 16) + (i - 16) * (i - 16));
            weights[static_cast<size_t>(i * P + j)] = std::exp(-d2 / (2.0f * 8.9f * 8.9f));
        }
    constexpr double pi = 3.14159265358979323846;
    for (const Ring& ring : rings) {
        const double d = 2.0 * pi / ring.sectors;
        const int32_t extent = static_cast<int32_t>(std::ceil(ring.outer));
        for (int32_t k = 0; k < ring.sectors; ++k) {
            const double start = -pi + d / 2 + k * d;
            const float lo = static_cast<float>(start);
            const float hi = static_cast<float>(start + d);
            std::vector<int32_t> region;
            region.reserve(256);
            for (int32_t v = -extent; v <= extent; ++v)
                for (int32_t u = -extent; u <= extent; ++u) {
                    const float r = std::sqrt(static_cast<float>(u * u + v * v));
                    if (!(r >= ring.inner && r <= ring.outer))
                        continue;
                    const float phi = std::atan2(static_cast<float>(v), static_cast<float>(u));
                    const float twoPi = static_cast<float>(2.0 * pi);
                    bool inside = false;
                    for (float candidate : {phi, phi - twoPi, phi + twoPi})
                        inside = inside || (candidate >= lo - sectorOverlap && candidate < hi + sectorOverlap);
                    if (inside)
                        region.push_back((u + 16) + (v + 16) * P);
                }
            regions.push_back(std::move(region));
        }
    }
}

void DescriptorExtractor::extractPatch(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                       uint8_t* patch) const
{
    float ex = static_cast<float>(right - left + 1) / P;
    float ey = static_cast<float>(bottom - top + 1) / P;
    int level = 0;
    int32_t factor = 1;
    // Wide windows come from coarser levels, so large keypoints cost no more than small ones.
    while (ex > 2 && level < ResponsePyramid::levelCount - 1) {
        ++level;
        factor *= 2;
        ex /= 2;
        ey /= 2;
    }
    const GreyImage& img = pyramid->image(level);
    const float wl = static_cast<float>(img.width), hl = static_cast<float>(img.height);
    const float ox = static_cast<float>(left) / factor, oy = static_cast<float>(top) / factor;
    for (int32_t j = 0; j < P; ++j) {
        float sy = j * ey + oy;
        if (sy > hl - 1)
            sy = hl - 1.01f;
        const int32_t y0 = static_cast<int32_t>(sy);
        for (int32_t k = 0; k < P; ++k) {
            float sx = k * ex + ox;
            if (sx > wl - 1)
                sx = wl - 1.01f;
            const int32_t x0 = static_cast<int32_t>(sx);
            if (x0 < 0 || y0 < 0) {
                patch[j * P + k] = 0;
                continue;
            }
            const int32_t x1 = std::min(x0 + 1, img.width - 1), y1 = std::min(y0 + 1, img.height - 1);
            const float fx = sx - x0, fy = sy - y0;
            const uint8_t* r0 = img.row(y0);
            const uint8_t* r1 = img.row(y1);
            const float a = r0[x0] + (r0[x1] - r0[x0]) * fx;
            const float b = r1[x0] + (r1[x1] - r1[x0]) * fx;
            const float v = std::clamp(a + (b - a) * fy, 0.0f, 255.0f);
            patch[j * P + k] = static_cast<uint8_t>(v + 0.5f);
        }
    }
}

void DescriptorExtractor::describeKeypoint(Keypoint& keypoint, uint8_t* patch, float* gradX, float* gradY) const
{
    keypoint.descriptor = std::make_unique<float[]>(Keypoint::descriptorLength);
    float* out = keypoint.descriptor.get();
    std::fill(out, out + Keypoint::descriptorLength, 0.0f);
    uint8_t turned[P * P];
    rotatePatch(patch, turned, keypoint.angle);
    std::memcpy(patch, turned, sizeof turned);
    for (int32_t i = 1; i < P - 1; ++i)
        for (int32_t j = 1; j < P - 1; ++j) {
            const size_t at = static_cast<size_t>(i * P + j);
            gradX[at] = static_cast<float>(patch[at + 1] - patch[at - 1]) * weights[at];
            gradY[at] = static_cast<float>(patch[at + P] - patch[at - P]) * weights[at];
        }
    for (size_t r = 0; r < regions.size(); ++r) {
        float sx = 0, sy = 0, ax = 0, ay = 0;
        for (int32_t index : regions[r]) {
            const float gx = gradX[static_cast<size_t>(index)], gy = gradY[static_cast<size_t>(index)];
            sx += gx;
            sy += gy;
            ax += std::fabs(gx);
            ay += std::fabs(gy);
        }
        const float n = static_cast<float>(regions[r].size());
        out[4 * r + 0] = sx / n;
        out[4 * r + 1] = sy / n;
        out[4 * r + 2] = ax / n;
        out[4 * r + 3] = ay / n;
    }
    float sum = 0.0f;
    for (int i = 0; i < Keypoint::descriptorLength; ++i)
        sum += out[i] * out[i];
    const float norm = std::sqrt(sum);
    if (norm >= 1e-7f) {
        const float inverse = 1.0f / norm;
        for (int i = 0; i < Keypoint::descriptorLength; ++i)
            out[i] *= inverse;
    }
}

void DescriptorExtractor::compute(KeypointList& list, const Progress& progress)
{
    const int32_t w0 = pyramid->image(0).width, h0 = pyramid->image(0).height;
    const size_t count = list.keypoints.size();
    // Every keypoint is described on its own, so pieces of the list may run
    // on idle workers in any order: the last images of a feature stage get
    // help from the workers done with theirs. Only the calling thread
    // reports progress.
    std::vector<uint8_t> inside(count, 0);
    const std::thread::id caller = std::this_thread::get_id();
    const auto describePiece = [&](int piece) {
        // The gradients' border stays zero: only the inner cells are written.
        std::vector<float> gradX(P * P, 0.0f), gradY(P * P, 0.0f);
        uint8_t patch[P * P];
        const bool reports = progress && std::this_thread::get_id() == caller;
        const size_t first = static_cast<size_t>(piece) * kPieceKeypoints;
        const size_t end = std::min(count, first + kPieceKeypoints);
        for (size_t i = first; i < end; ++i) {
            if (i % 30 == 0 && reports)
                progress(-1.0);
            Keypoint* k = list.keypoints[i];
            k->angle = 0.0f;
            const float a = 8.5f * k->scale;
            const int32_t left = static_cast<int32_t>(k->x - a + 0.5f);
            const int32_t right = static_cast<int32_t>(k->x + a + 0.5f);
            const int32_t top = static_cast<int32_t>(k->y - a + 0.5f);
            const int32_t bottom = static_cast<int32_t>(k->y + a + 0.5f);
            if (left < 0 || top < 0 || right >= w0 || bottom >= h0)
                continue;
            extractPatch(left, top, right, bottom, patch);
            k->angle = intensityCentroidAngle(patch, P, 16, 16, discRows, orientationRadius);
            describeKeypoint(*k, patch, gradX.data(), gradY.data());
            inside[i] = 1;
        }
    };
    const int pieces = static_cast<int>((count + kPieceKeypoints - 1) / kPieceKeypoints);
    // Without workers the calling thread takes every piece in order.
    shareWork(mainPool, pieces, mainPool.threadCount() - 1, describePiece);
    std::vector<Keypoint*> kept;
    kept.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (inside[i])
            kept.push_back(list.keypoints[i]);
        else
            delete list.keypoints[i];
    }
    list.keypoints = std::move(kept);
}

} // namespace vdr
