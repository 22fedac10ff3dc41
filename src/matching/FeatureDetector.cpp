#include "matching/FeatureDetector.h"

#include <algorithm>
#include <cmath>

#include "matching/GreyImageOps.h"
#include "matching/KeypointSelection.h"
#include "panorama/RegistrationConfig.h"
#include "threading/ShareWork.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

struct KernelConstants {
    float invS4;   // 1 / s^4
    float invS2;   // 1 / s^2
    float inv2S2;  // 1 / (2 s^2)
    float cxx;     // makes the Dxx table sum to zero
    float cyy;
};

// Single-precision values of the three kernels' factors; the zero-sum
// constants are those single-precision summation of the tables yields.
constexpr KernelConstants kernelConstants[3] = {
    {0.48225307f, 0.6944444f, 0.3472222f, 0.00014799809f, 0.0001479962f},
    {0.15258788f, 0.39062497f, 0.19531249f, 0.00033399448f, 0.0003339944f},
    {0.0625f, 0.25f, 0.125f, 6.5732536e-5f, 6.5731656e-5f},
};

// Rows of a response map per piece of shared work.
constexpr int32_t kBandRows = 32;

std::unique_ptr<GreyImage> halveLevel(const GreyImage& src)
{
    auto out = std::make_unique<GreyImage>(std::max(1, src.width / 2), std::max(1, src.height / 2));
    for (int32_t y = 0; y < out->height; ++y) {
        // A source narrower than 2 pixels has no partner pixel: reuse the last one.
        const int32_t y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
        const uint8_t* r0 = src.row(y0);
        const uint8_t* r1 = src.row(y1);
        uint8_t* dst = out->row(y);
        for (int32_t x = 0; x < out->width; ++x) {
            const int32_t x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
            dst[x] = static_cast<uint8_t>((r0[x0] + r0[x1] + r1[x0] + r1[x1] + 2) >> 2);
        }
    }
    smoothGreyImage(*out);
    return out;
}

// Gaussian elimination with partial pivoting; false when a pivot is below 1e-10.
bool solve3(double a[3][3], double b[3], double x[3])
{
    int order[3] = {0, 1, 2};
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 3; ++r)
            if (std::fabs(a[order[r]][col]) > std::fabs(a[order[pivot]][col]))
                pivot = r;
        std::swap(order[col], order[pivot]);
        const int p = order[col];
        if (std::fabs(a[p][col]) < 1e-10)
            return false;
        for (int r = col + 1; r < 3; ++r) {
            const int q = order[r];
            const double f = a[q][col] / a[p][col];
            for (int c = col; c < 3; ++c)
                a[q][c] -= f * a[p][c];
            b[q] -= f * b[p];
        }
    }
    for (int col = 2; col >= 0; --col) {
        const int p = order[col];
        double s = b[p];
        for (int c = col + 1; c < 3; ++c)
            s -= a[p][c] * x[c];
        x[col] = s / a[p][col];
    }
    return true;
}

} // namespace

FeatureDetectorSettings FeatureDetectorSettings::fromConfig(const _REGISTRATION_CONFIG& config)
{
    FeatureDetectorSettings s;
    s.responseThreshold = config.responseThreshold;
    s.sampleStep = config.sampleStep;
    s.contrastThreshold = config.contrastThreshold;
    s.edgeRatio = config.edgeRatio;
    s.maxOffset = config.maxOffset;
    return s;
}

FeatureDetector::FeatureDetector(const GreyImage* image, const FeatureDetectorSettings& settings, Progress progress)
    : image(image), progress(std::move(progress)), settings(settings), responseThreshold(settings.responseThreshold),
      sampleStep(std::max(1, settings.sampleStep))
{
    buildPyramid();
}

FeatureDetector::~FeatureDetector() = default;

void FeatureDetector::reportProgress() const
{
    if (progress)
        progress(-1.0);
}

namespace {

// The Hessian determinant response of one row at the sampled columns
// r <= x < width - r. Eight columns go through the kernel together, each
// lane summing its own column in the order of the single-column loop, so the
// responses are bit for bit those of one column at a time; Unit fixes the
// column step to 1, where the lanes are adjacent pixels.
template <int Unit>
void hessianRow(const GreyImage& img, int32_t y, int32_t r, const float* kxx, const float* kyy, const float* kxy,
                float* out, int32_t step = 1)
{
    if constexpr (Unit == 1)
        step = 1;
    constexpr int32_t lanes = 8;
    const int32_t w = img.width;
    const int32_t size = 2 * r + 1;
    int32_t x = (r + step - 1) / step * step;
    for (; x + (lanes - 1) * step < w - r; x += lanes * step) {
        float sxx[lanes] = {}, syy[lanes] = {}, sxy[lanes] = {};
        for (int32_t j = -r; j <= r; ++j) {
            const uint8_t* src = img.row(y + j) + x;
            const size_t base = static_cast<size_t>((j + r) * size + r);
            for (int32_t i = -r; i <= r; ++i) {
                const float a = kxx[base + i], b = kyy[base + i], c = kxy[base + i];
                for (int32_t l = 0; l < lanes; ++l) {
                    const float v = src[i + l * step];
                    sxx[l] += v * a;
                    syy[l] += v * b;
                    sxy[l] += v * c;
                }
            }
        }
        for (int32_t l = 0; l < lanes; ++l)
            out[x + l * step] = sxx[l] * syy[l] - sxy[l] * sxy[l];
    }
    for (; x < w - r; x += step) {
        float sxx = 0.0f, syy = 0.0f, sxy = 0.0f;
        for (int32_t j = -r; j <= r; ++j) {
            const uint8_t* src = img.row(y + j) + x;
            const size_t base = static_cast<size_t>((j + r) * size + r);
            for (int32_t i = -r; i <= r; ++i) {
                const float v = src[i];
                sxx += v * kxx[base + i];
                syy += v * kyy[base + i];
                sxy += v * kxy[base + i];
            }
        }
        out[x] = sxx * syy - sxy * sxy;
    }
}

} // namespace

void FeatureDetector::buildPyramid()
{
    pyramid = std::make_unique<ResponsePyramid>();
    ResponsePyramid& p = *pyramid;
    p.sampleStep = sampleStep;
    for (int k = 0; k < ResponsePyramid::kernelCount; ++k) {
        const int32_t r = ResponsePyramid::kernelHalfWidth[k];
        const int32_t size = 2 * r + 1;
        const KernelConstants& kc = kernelConstants[k];
        p.dxx[k].resize(static_cast<size_t>(size * size));
        p.dyy[k].resize(static_cast<size_t>(size * size));
        p.dxy[k].resize(static_cast<size_t>(size * size));
        for (int32_t y = -r; y <= r; ++y) {
            for (int32_t x = -r; x <= r; ++x) {
                const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                const float g = std::exp(-(fx * fx + fy * fy) * kc.inv2S2);
                const size_t i = static_cast<size_t>((y + r) * size + (x + r));
                p.dxx[k][i] = (fx * fx * kc.invS4 - kc.invS2) * g + kc.cxx;
                p.dyy[k][i] = (fy * fy * kc.invS4 - kc.invS2) * g + kc.cyy;
                p.dxy[k][i] = fx * fy * kc.invS4 * g;
            }
        }
    }
    p.levels[0].image = copyGreyImage(*image);
    for (int l = 1; l < ResponsePyramid::levelCount; ++l)
        p.levels[l].image = halveLevel(*p.levels[l - 1].image);

    // The response maps in bands of rows. Every row is computed on its own
    // into its own row of the map, so the bands may run on any thread in any
    // order and give the maps one pass gives. The images of a feature stage
    // are detected one per worker, and they differ in cost: the bands let
    // workers that are done with their images help with the last ones.
    struct Band {
        int level, kernel;
        int32_t first, end;
    };
    std::vector<Band> bands;
    for (int l = 0; l < ResponsePyramid::levelCount; ++l) {
        const int32_t w = p.levels[l].image->width, h = p.levels[l].image->height;
        for (int k = 0; k < ResponsePyramid::kernelCount; ++k) {
            p.levels[l].maps[k].assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f);
            for (int32_t y = 0; y < h; y += kBandRows)
                bands.push_back({l, k, y, std::min(h, y + kBandRows)});
        }
    }
    const auto computeBand = [&](int b) {
        const Band& band = bands[static_cast<size_t>(b)];
        const GreyImage& img = *p.levels[band.level].image;
        const int32_t w = img.width, h = img.height;
        const int k = band.kernel;
        float* map = p.levels[band.level].maps[k].data();
        const int32_t r = ResponsePyramid::kernelHalfWidth[k];
        const float* kxx = p.dxx[k].data();
        const float* kyy = p.dyy[k].data();
        const float* kxy = p.dxy[k].data();
        // The rows of the whole map's sampling grid (0, step, 2 step, ...).
        for (int32_t y = (band.first + sampleStep - 1) / sampleStep * sampleStep; y < band.end; y += sampleStep) {
            if (y < r || y >= h - r)
                continue;
            if (sampleStep == 1)
                hessianRow<1>(img, y, r, kxx, kyy, kxy, map + static_cast<size_t>(y) * w);
            else
                hessianRow<0>(img, y, r, kxx, kyy, kxy, map + static_cast<size_t>(y) * w, sampleStep);
        }
    };
    // Without workers the calling thread takes every band in order.
    shareWork(mainPool, static_cast<int>(bands.size()), mainPool.threadCount() - 1, computeBand);
}

void FeatureDetector::collectCandidates(std::vector<Keypoint*>& candidates, const trect& rect)
{
    const int32_t w0 = pyramid->image(0).width, h0 = pyramid->image(0).height;
    const int32_t step = sampleStep;
    cellColumns_ = w0 / step;
    cellRows_ = h0 / step;
    cells_.assign(static_cast<size_t>(cellColumns_) * static_cast<size_t>(cellRows_), Cell{});
    for (int c = 0; c < 9; ++c) {
        const int k = c / 3;
        const int32_t f = 1 << k;
        const int32_t left = rect.left >> k, top = rect.top >> k, right = rect.right >> k, bottom = rect.bottom >> k;
        const std::vector<float>& map = pyramid->map(c);
        const int32_t mw = pyramid->mapWidth(c), mh = pyramid->mapHeight(c);
        for (int32_t y = top; y <= bottom - step; y += step) {
            if (y % 30 == 0)
                reportProgress();
            if (y < 0 || y >= mh)
                continue;
            const int32_t row = (f * y) / step;
            if (row < 0 || row >= cellRows_)
                continue;
            for (int32_t x = left; x <= right - step; x += step) {
                if (x < 0 || x >= mw)
                    continue;
                const int32_t column = (f * x) / step;
                if (column < 0 || column >= cellColumns_)
                    continue;
                const float v = std::fabs(map[static_cast<size_t>(y) * mw + x]);
                Cell& cell = cells_[static_cast<size_t>(row) * cellColumns_ + column];
                if (cell.scale == -1 || cell.scale < c - 2 || v > cell.value) {
                    cell.value = v;
                    cell.scale = c;
                }
            }
        }
        if (c >= 1)
            extractScaleMaxima(c - 1, 1 << ((c - 1) / 3), candidates);
    }
    cells_.clear();
    cells_.shrink_to_fit();
}

void FeatureDetector::extractScaleMaxima(int c, int32_t t, std::vector<Keypoint*>& candidates)
{
    auto neighbour = [&](int32_t g, int32_t m) -> float {
        if (g < 0 || m < 0 || g >= cellRows_ || m >= cellColumns_)
            return 0.0f;
        const Cell& cell = cells_[static_cast<size_t>(g) * cellColumns_ + m];
        if (cell.scale < c - 1 || cell.scale > c + 1)
            return 0.0f;
        return cell.value;
    };
    for (int32_t g = 0; g < cellRows_; g += t) {
        for (int32_t m = 0; m < cellColumns_; m += t) {
            const Cell& cell = cells_[static_cast<size_t>(g) * cellColumns_ + m];
            if (cell.scale != c || !(cell.value >= responseThreshold))
                continue;
            bool maximum = true;
            for (int32_t dg = -t; dg <= t && maximum; dg += t)
                for (int32_t dm = -t; dm <= t; dm += t) {
                    if ((dg != 0 || dm != 0) && neighbour(g + dg, m + dm) > cell.value) {
                        maximum = false;
                        break;
                    }
                }
            if (!maximum)
                continue;
            auto* k = new Keypoint();
            k->level = c;
            k->x = static_cast<float>(m * sampleStep);
            k->y = static_cast<float>(g * sampleStep);
            k->scale = static_cast<float>((c / 3 + 1) * static_cast<double>(ResponsePyramid::kernelSigma[c % 3]));
            k->response = cell.value;
            k->weight = 0.5f;
            candidates.push_back(k);
        }
    }
}

float FeatureDetector::sampleResponse(float x, float dx, float y, float dy, int s) const
{
    const int32_t w0 = pyramid->image(0).width;
    const int32_t ws = pyramid->mapWidth(s), hs = pyramid->mapHeight(s);
    const float factor = static_cast<float>(ws) / static_cast<float>(w0);
    // Each halving averages two by two pixels, so a level pixel's centre
    // lies at (i + 1/2) / factor - 1/2 in the base image, not at i / factor.
    float cx = (x + 0.5f) * factor - 0.5f + dx;
    float cy = (y + 0.5f) * factor - 0.5f + dy;
    cx = std::clamp(cx, 0.0f, static_cast<float>(ws - 1));
    cy = std::clamp(cy, 0.0f, static_cast<float>(hs - 1));
    const int32_t column = static_cast<int32_t>(std::floor(cx + 0.5f));
    const int32_t row = static_cast<int32_t>(std::floor(cy + 0.5f));
    return pyramid->map(s)[static_cast<size_t>(row) * ws + column];
}

bool FeatureDetector::refineKeypoint(Keypoint& k) const
{
    const int c = k.level;
    const int32_t w0 = pyramid->image(0).width, h0 = pyramid->image(0).height;
    const float step = static_cast<float>(sampleStep);
    const float spacing = (static_cast<float>(w0) / static_cast<float>(pyramid->mapWidth(c))) * step;
    const int up = std::min(c + 1, 8);
    const int down = c == 0 ? 1 : c - 1;
    // The fit starts on the centre of the level pixel nearest the candidate,
    // so that its offsets, in level pixels, count from that centre.
    const float factor = static_cast<float>(pyramid->mapWidth(c)) / static_cast<float>(w0);
    const auto onPixelCentre = [factor](float v) {
        return (std::floor((v + 0.5f) * factor - 0.5f + 0.5f) + 0.5f) / factor - 0.5f;
    };
    float x = onPixelCentre(k.x), y = onPixelCentre(k.y);
    auto R = [&](float a, float b, int s) { return sampleResponse(x, a * step, y, b * step, s); };

    float dx = 0, dy = 0, ds = 0, dxx = 0, dyy = 0, dxy = 0;
    double o[3] = {0, 0, 0};
    for (int fit = 0; fit < 5; ++fit) {
        if (x < spacing || x > w0 - spacing - 1 || y < spacing || y > h0 - spacing - 1)
            return false;
        const float centre = R(0, 0, c);
        dx = (R(1, 0, c) - R(-1, 0, c)) / 2;
        dy = (R(0, 1, c) - R(0, -1, c)) / 2;
        ds = (R(0, 0, up) - R(0, 0, down)) / 2;
        dxx = R(1, 0, c) + R(-1, 0, c) - 2 * centre;
        dyy = R(0, 1, c) + R(0, -1, c) - 2 * centre;
        const float dss = R(0, 0, up) + R(0, 0, down) - 2 * centre;
        dxy = (R(1, 1, c) + R(-1, -1, c) - R(-1, 1, c) - R(1, -1, c)) / 4;
        const float dxs = (R(1, 0, up) + R(-1, 0, down) - R(-1, 0, up) - R(1, 0, down)) / 4;
        const float dys = (R(0, 1, up) + R(0, -1, down) - R(0, -1, up) - R(0, 1, down)) / 4;
        double a[3][3] = {{dxx, dxy, dxs}, {dxy, dyy, dys}, {dxs, dys, dss}};
        double b[3] = {-dx, -dy, -ds};
        if (!solve3(a, b, o))
            o[0] = o[1] = o[2] = 0.0;
        if (fit == 4)
            break;
        int mx = 0, my = 0;
        if (o[0] > 0.55 && x < w0 - 2)
            mx = 1;
        else if (o[0] < -0.55 && x > 1)
            mx = -1;
        if (o[1] > 0.55 && y < h0 - 2)
            my = 1;
        else if (o[1] < -0.55 && y > 1)
            my = -1;
        if (mx == 0 && my == 0)
            break;
        x += mx * spacing;
        y += my * spacing;
    }
    const float X = x + static_cast<float>(o[0]) * spacing;
    const float Y = y + static_cast<float>(o[1]) * spacing;
    if (!(X >= 0 && X <= w0 - 1 && Y >= 0 && Y <= h0 - 1))
        return false;
    const double contrast = R(0, 0, c) + 0.5 * (dx * o[0] + dy * o[1] + ds * o[2]);
    if (std::fabs(contrast) < settings.contrastThreshold)
        return false;
    const float det = dxx * dyy - dxy * dxy;
    const double q = det >= 1e-10f ? static_cast<double>((dxx + dyy) * (dxx + dyy) / det) : 0.0;
    const double r = settings.edgeRatio;
    if (q >= (r + 1) * (r + 1) / r)
        return false;
    const double maxOffset = settings.maxOffset;
    if (std::fabs(o[0]) > maxOffset || std::fabs(o[1]) > maxOffset || std::fabs(o[2]) > maxOffset)
        return false;
    k.x = X;
    k.y = Y;
    return true;
}

int32_t FeatureDetector::detect(KeypointList& list, const trect& rect)
{
    std::vector<Keypoint*> candidates;
    collectCandidates(candidates, rect);
    std::vector<Keypoint*> kept;
    kept.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (i % 30 == 0)
            reportProgress();
        Keypoint* k = candidates[i];
        if (refineKeypoint(*k) && k->x >= rect.left && k->x < rect.right && k->y >= rect.top && k->y < rect.bottom)
            kept.push_back(k);
        else
            delete k;
    }
    list.keypoints.insert(list.keypoints.end(), kept.begin(), kept.end());
    return static_cast<int32_t>(kept.size());
}

bool FeatureDetector::selectKeypoints(KeypointList& list, const _REGISTRATION_CONFIG& config) const
{
    const int32_t n = (config.qualityLevel == 3 || config.detectionSize > 600) ? 5 : 4;
    const int32_t d = std::max(1, config.gridDivisions);
    const int32_t p = config.pointsPerGridCell;
    const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
    const float cw = w * (1.0f / static_cast<float>(d)), ch = h * (1.0f / static_cast<float>(d));
    bool removed = selectPerGridCell(list, 10.0f, 10.0f, n, 0.0f, 0.0f);
    removed = selectPerGridCell(list, 10.0f, 10.0f, n, 0.5f, 0.5f) || removed;
    removed = selectPerGridCell(list, cw, ch, p, 0.0f, 0.0f) || removed;
    removed = selectPerGridCell(list, cw, ch, p, 0.5f, 0.5f) || removed;
    return removed;
}

} // namespace vdr
