#include "panorama/ImageCircle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/PixelTypes.h"
#include "image/Random.h"
#include "panorama/InputImage.h"

namespace vdr {

namespace imagecircle {

namespace {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

struct EdgeSample {
    Point p; // first edge of one scan line
    Point q; // last edge of another
};

struct Candidate {
    Point midU, dirU, midV, dirV;
    Point edges[4];
    Point centre{-1.0, -1.0};
};

double distance(const Point& a, const Point& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

Point meanCentre(const std::vector<Candidate>& candidates, const std::vector<int32_t>& indices)
{
    Point m;
    for (int32_t i : indices) {
        m.x += candidates[static_cast<size_t>(i)].centre.x;
        m.y += candidates[static_cast<size_t>(i)].centre.y;
    }
    if (!indices.empty()) {
        m.x /= static_cast<double>(indices.size());
        m.y /= static_cast<double>(indices.size());
    }
    return m;
}

double centreSpread(const std::vector<Candidate>& candidates, const std::vector<int32_t>& indices)
{
    if (indices.empty())
        return 100000.0;
    const Point m = meanCentre(candidates, indices);
    double sum = 0.0;
    for (int32_t i : indices)
        sum += distance(candidates[static_cast<size_t>(i)].centre, m);
    return sum / static_cast<double>(indices.size());
}

// Candidates that agree on a centre: the largest set found by 5000 trials of
// four, ties going to the later trial.
std::vector<int32_t> consensusCentre(const std::vector<Candidate>& candidates, Point& centre)
{
    const int32_t j = static_cast<int32_t>(candidates.size());
    std::vector<int32_t> best;
    if (j < 4)
        return best;
    crtSrand(static_cast<uint32_t>(j));
    for (int trial = 0; trial < 5000; ++trial) {
        std::vector<int32_t> four;
        while (four.size() < 4) {
            const int32_t k = crtRand() % j;
            if (std::find(four.begin(), four.end(), k) == four.end())
                four.push_back(k);
        }
        if (centreSpread(candidates, four) > 1.5)
            continue;
        const Point m = meanCentre(candidates, four);
        std::vector<int32_t> inliers = four;
        for (int32_t k = 0; k < j; ++k)
            if (std::find(four.begin(), four.end(), k) == four.end() &&
                distance(candidates[static_cast<size_t>(k)].centre, m) <= 1.5)
                inliers.push_back(k);
        if (inliers.size() >= best.size() && !inliers.empty()) {
            best = std::move(inliers);
            centre = meanCentre(candidates, best);
        }
    }
    return best;
}

// Minimum (erode) or maximum (dilate) over a 5 x 5 window clipped at the border.
void filter5(int32_t w, int32_t h, std::vector<uint8_t>& m, bool maximum)
{
    std::vector<uint8_t> tmp(m.size());
    auto pick = [maximum](uint8_t a, uint8_t b) { return maximum ? std::max(a, b) : std::min(a, b); };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t v = m[static_cast<size_t>(y) * w + x];
            for (int32_t dx = std::max(0, x - 2); dx <= std::min(w - 1, x + 2); ++dx)
                v = pick(v, m[static_cast<size_t>(y) * w + dx]);
            tmp[static_cast<size_t>(y) * w + x] = v;
        }
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t v = tmp[static_cast<size_t>(y) * w + x];
            for (int32_t dy = std::max(0, y - 2); dy <= std::min(h - 1, y + 2); ++dy)
                v = pick(v, tmp[static_cast<size_t>(dy) * w + x]);
            m[static_cast<size_t>(y) * w + x] = v;
        }
}

} // namespace

void cleanMask(int32_t w, int32_t h, std::vector<uint8_t>& mask)
{
    // A 16-pixel zero border keeps the closing from gluing the disc to the frame.
    const int32_t bw = w + 32, bh = h + 32;
    std::vector<uint8_t> big(static_cast<size_t>(bw) * bh, 0);
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(&big[static_cast<size_t>(y + 16) * bw + 16], &mask[static_cast<size_t>(y) * w], w);
    filter5(bw, bh, big, false);
    for (int i = 0; i < 6; ++i)
        filter5(bw, bh, big, true);
    for (int i = 0; i < 5; ++i)
        filter5(bw, bh, big, false);
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(&mask[static_cast<size_t>(y) * w], &big[static_cast<size_t>(y + 16) * bw + 16], w);
}

Fit fitCircle(int32_t w, int32_t h, const std::vector<uint8_t>& mask)
{
    Fit fit;
    const bool columns = w < h;
    const int32_t lines = columns ? w : h;
    const int32_t length = columns ? h : w;
    auto at = [&](int32_t line, int32_t pos) {
        return columns ? mask[static_cast<size_t>(pos) * w + line] : mask[static_cast<size_t>(line) * w + pos];
    };
    std::vector<int32_t> first(static_cast<size_t>(lines), -1), last(static_cast<size_t>(lines), -1);
    int32_t n = 0;
    for (int32_t l = 0; l < lines; ++l) {
        for (int32_t p = 0; p < length / 2; ++p)
            if (at(l, p)) {
                first[l] = p == 0 ? -1 : p; // touching the frame: no edge
                break;
            }
        for (int32_t p = length - 1; p >= length / 2; --p)
            if (at(l, p)) {
                last[l] = p == length - 1 ? -1 : p;
                break;
            }
        if (first[l] >= 0 && last[l] >= 0)
            ++n;
    }
    if (n <= std::min(w, h) / 4)
        return fit;

    auto toPoint = [&](int32_t line, int32_t pos) {
        return columns ? Point{double(line), double(pos)} : Point{double(pos), double(line)};
    };
    crtSrand(static_cast<uint32_t>(n + 12345678));
    std::vector<EdgeSample> samples;
    samples.reserve(1000);
    // Lines with both edges exist (n > 0), so a sample turns up quickly; the
    // cap only guards against a mask where no first and last edge pair up.
    for (int64_t draws = 0; samples.size() < 1000 && draws < 10000000; ++draws) {
        const int32_t a = crtRand() % lines;
        const int32_t b = crtRand() % lines;
        if (first[a] >= 0 && last[b] >= 0)
            samples.push_back({toPoint(a, first[a]), toPoint(b, last[b])});
    }
    if (samples.size() < 1000)
        return fit;

    crtSrand(static_cast<uint32_t>(n + 1000 + 123678));
    std::vector<Candidate> valid;
    for (int c = 0; c < 1024; ++c) {
        const int32_t u = crtRand() % 1000;
        int32_t v = crtRand() % 1000;
        while (v == u)
            v = crtRand() % 1000;
        const EdgeSample& su = samples[static_cast<size_t>(u)];
        const EdgeSample& sv = samples[static_cast<size_t>(v)];
        Candidate cand;
        cand.edges[0] = su.p;
        cand.edges[1] = su.q;
        cand.edges[2] = sv.p;
        cand.edges[3] = sv.q;
        cand.midU = {(su.p.x + su.q.x) * 0.5, (su.p.y + su.q.y) * 0.5};
        cand.dirU = {-(su.q.y - su.p.y), su.q.x - su.p.x};
        cand.midV = {(sv.p.x + sv.q.x) * 0.5, (sv.p.y + sv.q.y) * 0.5};
        cand.dirV = {-(sv.q.y - sv.p.y), sv.q.x - sv.p.x};
        if (std::fabs(su.p.y - su.q.y) <= 0.001)
            continue;
        const double det = cand.dirU.y * cand.dirV.x - cand.dirU.x * cand.dirV.y;
        if (std::fabs(det) < 1e-12)
            continue;
        const double dx = cand.midV.x - cand.midU.x;
        const double dy = cand.midV.y - cand.midU.y;
        const double s = (dy * cand.dirV.x - dx * cand.dirV.y) / det;
        cand.centre = {cand.midU.x + s * cand.dirU.x, cand.midU.y + s * cand.dirU.y};
        const double d0 = distance(cand.centre, su.p);
        const double d1 = distance(cand.centre, su.q);
        const double d2 = distance(cand.centre, sv.q);
        const double mean = (d0 + d1 + 2.0 * d2) / 4.0;
        if (std::fabs(d0 - mean) > 1.0 || std::fabs(d1 - mean) > 1.0 || std::fabs(d2 - mean) > 1.0)
            continue;
        if (cand.centre.x < 0.0 || cand.centre.y < 0.0)
            continue;
        valid.push_back(cand);
    }
    const int32_t j = static_cast<int32_t>(valid.size());
    Point centre;
    const std::vector<int32_t> inliers = consensusCentre(valid, centre);
    const int32_t k = static_cast<int32_t>(inliers.size());
    if (!(k > j / 7 && j > 50))
        return fit;

    std::vector<double> radii;
    for (int32_t i : inliers)
        for (const Point& e : valid[static_cast<size_t>(i)].edges)
            radii.push_back(distance(e, centre));
    std::sort(radii.begin(), radii.end());
    const size_t drop = static_cast<size_t>(std::max(0, 4 * k / 5 - 1));
    if (radii.size() <= 2 * drop)
        return fit;
    double sum = 0.0;
    for (size_t i = drop; i < radii.size() - drop; ++i)
        sum += radii[i];
    const double count = static_cast<double>(radii.size() - 2 * drop);
    const double r = sum / count;
    double squares = 0.0;
    for (size_t i = drop; i < radii.size() - drop; ++i)
        squares += (radii[i] - r) * (radii[i] - r);
    const double sd = std::sqrt(squares / count);
    if (sd * 100.0 / r > 0.8)
        return fit;
    fit.found = true;
    // The radius less a pixel and 1.5 percent keeps the dark rim out.
    fit.diameter = 1.97 * (r - 1.0) / std::min(w, h);
    fit.centreX = centre.x / (w - 1);
    fit.centreY = centre.y / (h - 1);
    return fit;
}

namespace {

// Brightness of pixel x as R + G + B in 8 bits; false for an empty pixel.
bool pixelSum(uint32_t type, const uint8_t* row, int32_t x, int32_t& sum)
{
    switch (type) {
    case kPixelRgba8:
        if (row[x * 4 + 3] == 255)
            return false;
        sum = row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2];
        return true;
    case kPixelRgba16:
    case kPixelRgba15:
        if (row[x * 8 + 7] == 255)
            return false;
        sum = row[x * 8 + 1] + row[x * 8 + 3] + row[x * 8 + 5];
        return true;
    case kPixelRgbaHalf: {
        uint16_t bits[4];
        std::memcpy(bits, row + x * 8, 8);
        if (!(halfToFloatTable(bits[3]) > 0.0f))
            return false;
        sum = 0;
        for (int c = 0; c < 3; ++c)
            sum += static_cast<int32_t>(std::clamp(halfToFloatTable(bits[c]), 0.0f, 1.0f) * 255.0f + 0.5f);
        return true;
    }
    default: return false;
    }
}

} // namespace

bool circleForGroup(const std::vector<InputImage*>& group, int32_t threshold)
{
    if (group.empty() || !group[0]->workImage)
        return false;
    const int32_t w = group[0]->workImage->width;
    const int32_t h = group[0]->workImage->height;
    std::vector<int64_t> sums(static_cast<size_t>(w) * h, 0);
    int32_t used = 0;
    for (InputImage* image : group) {
        const PanoImage* work = image->workImage.get();
        if (!work || work->width != w || work->height != h)
            continue;
        ++used;
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* row = work->getRow(y);
            for (int32_t x = 0; x < w; ++x) {
                int32_t s = 0;
                if (pixelSum(work->pixelType, row, x, s))
                    sums[static_cast<size_t>(y) * w + x] += s;
            }
        }
    }
    if (used == 0)
        return false;
    const int64_t c = 3 * static_cast<int64_t>(used);
    std::unique_ptr<PanoImage> mask = std::make_unique<PanoImage>(w, h, kPixelRgba8);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = mask->getRow(y);
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t v = threshold < (sums[static_cast<size_t>(y) * w + x] + c / 2) / c ? 255 : 0;
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = v;
            row[x * 4 + 3] = 0;
        }
    }
    int32_t mw = w, mh = h;
    if (w > 256 || h > 256) {
        const double s = std::min(256.0 / w, 256.0 / h);
        mw = std::max(2, static_cast<int32_t>(s * w + 0.5));
        mh = std::max(2, static_cast<int32_t>(s * h + 0.5));
        auto scaled = mask->createScaledCopy(mw, mh, nullptr, nullptr, kPixelRgba8);
        if (!scaled)
            return false;
        mask = std::move(scaled);
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(mw) * mh);
    for (int32_t y = 0; y < mh; ++y) {
        const uint8_t* row = mask->getRow(y);
        for (int32_t x = 0; x < mw; ++x)
            bytes[static_cast<size_t>(y) * mw + x] = row[x * 4];
    }
    cleanMask(mw, mh, bytes);
    const Fit fit = fitCircle(mw, mh, bytes);
    if (!fit.found)
        return false;
    for (InputImage* image : group)
        if (image->geometry.circleDiameter < 0.0) {
            image->geometry.circleCentreX = fit.centreX;
            image->geometry.circleCentreY = fit.centreY;
            image->geometry.circleDiameter = fit.diameter;
        }
    return true;
}

} // namespace imagecircle

namespace {

void setDefaultCircle(InputImage& image)
{
    const PanoImage* full = image.image.get();
    const double w = full ? full->width : 1.0;
    const double h = full ? full->height : 1.0;
    image.geometry.circleCentreX = 0.5;
    image.geometry.circleCentreY = 0.5;
    image.geometry.circleDiameter = std::sqrt(w * w + h * h) / std::min(w, h);
}

} // namespace

void defaultImageCircles(InputImages& images)
{
    for (InputImage* image : images)
        setDefaultCircle(*image);
}

void detectImageCircles(InputImages& images)
{
    const bool anyMissing = std::any_of(images.begin(), images.end(),
                                        [](const InputImage* i) { return i->geometry.circleDiameter < 0.0; });
    if (!anyMissing)
        return;
    std::vector<bool> grouped(images.size(), false);
    for (size_t i = 0; i < images.size(); ++i) {
        if (grouped[i])
            continue;
        grouped[i] = true;
        std::vector<InputImage*> group{images[i]};
        const PanoImage* work = images[i]->workImage.get();
        for (size_t k = i + 1; k < images.size(); ++k) {
            const PanoImage* other = images[k]->workImage.get();
            if (!grouped[k] && work && other && other->width == work->width && other->height == work->height) {
                grouped[k] = true;
                group.push_back(images[k]);
            }
        }
        if (!work)
            continue;
        for (int32_t t = 11; t <= 50; t += 8)
            if (imagecircle::circleForGroup(group, t))
                break;
    }
    for (InputImage* image : images)
        if (image->geometry.circleDiameter < 0.0)
            setDefaultCircle(*image);
}

} // namespace vdr
