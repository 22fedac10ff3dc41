#include "matching/Ransac.h"

#include "panorama/RegistrationConfig.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <tnt/tnt_array2d.h>

#include "image/Random.h"
#include "threading/ThreadPool.h"

// JAMA's headers pull TNT into the global namespace; keep them last.
#include <jama/jama_svd.h>

namespace vdr::KvMatching {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;
constexpr double invalidModelMark = -100.0;

WorkingRecord makeWorkingRecord(const ControlPoint& p, const KvRegistration::ImageDistortion* d1,
                                const KvRegistration::ImageDistortion* d2, double focal1, double focal2,
                                tpoint size1, tpoint size2)
{
    WorkingRecord r;
    r.x1 = p.x1;
    r.y1 = p.y1;
    r.x2 = p.x2;
    r.y2 = p.y2;
    if (d1 && d2) {
        d1->applyForward(r.x1, r.y1, focal1, size1.x, size1.y);
        d2->applyForward(r.x2, r.y2, focal2, size2.x, size2.y);
    }
    r.angle1 = p.angle1;
    r.angle2 = p.angle2;
    r.error = p.error;
    r.flagBytes[0] = p.flags;
    r.flagBytes[1] = p.areaMark;
    std::memcpy(r.flagBytes + 2, p.reserved, sizeof p.reserved);
    r.weight = p.weight;
    r.rawX1 = p.x1;
    r.rawY1 = p.y1;
    r.rawX2 = p.x2;
    r.rawY2 = p.y2;
    return r;
}

double row(const Mat3& m, int r, double x, double y)
{
    return m[r][0] * x + m[r][1] * y + m[r][2];
}

} // namespace

double wrapAngle(double a)
{
    if (a > pi)
        return a - twoPi;
    if (a < -pi)
        return a + twoPi;
    return a;
}

Mat3 mat3Mul(const Mat3& a, const Mat3& b)
{
    Mat3 c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return c;
}

ControlPoint WorkingRecord::toControlPoint() const
{
    ControlPoint p;
    p.x1 = rawX1;
    p.y1 = rawY1;
    p.x2 = rawX2;
    p.y2 = rawY2;
    p.angle1 = angle1;
    p.angle2 = angle2;
    p.error = error;
    p.flags = flagBytes[0];
    p.areaMark = flagBytes[1];
    std::memcpy(p.reserved, flagBytes + 2, sizeof p.reserved);
    p.weight = weight;
    return p;
}

// One worker's scratch: the homography solve arrays and the record buffers.
struct Ransac::Scratch {
    explicit Scratch(size_t candidateCount) : solve(9, 9, 0.0), nullSpace(9, 9, 0.0)
    {
        inliers.resize(candidateCount + 4);
    }
    TNT::Array2D<double> solve;
    TNT::Array2D<double> nullSpace;
    WorkingRecord sample[4];
    std::vector<WorkingRecord> inliers;
    std::vector<double> distances;
};

Ransac::Ransac(const std::vector<ControlPoint>& candidates, const std::vector<ControlPoint>& samplePool,
               std::vector<ControlPoint>& output, int32_t& overlapCount, int32_t width1, int32_t height1,
               int32_t modelKind)
    : pool(&mainPool), modelKind(modelKind), candidates_(candidates), samplePool_(samplePool), output_(output),
      overlapCount_(overlapCount), width1_(width1), height1_(height1)
{
    const int slots = std::max(1, ThreadPool::workerSlotCount());
    scratch_.resize(static_cast<size_t>(slots));
    for (auto& s : scratch_)
        s = std::make_unique<Scratch>(candidates_.size());
}

Ransac::~Ransac() = default;

void Ransac::fitSimilarity(const WorkingRecord* s, Mat3& m, double& scale, double& phi) const
{
    const double d1x = s[1].x1 - s[0].x1;
    const double d1y = s[1].y1 - s[0].y1;
    const double d2x = s[1].x2 - s[0].x2;
    const double d2y = s[1].y2 - s[0].y2;
    const double b = std::sqrt(d1x * d1x + d1y * d1y);
    const double c = std::sqrt(d2x * d2x + d2y * d2y);
    // The orientation the inliers should show; the degenerate identity model
    // keeps it too, so its orientation test stays meaningful.
    phi = (wrapAngle(s[1].angle1 - s[1].angle2) + wrapAngle(s[0].angle1 - s[0].angle2)) * 0.5;
    if (b < 0.1 || c < 0.1) {
        m = Mat3{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
        scale = 1.0;
        return;
    }
    scale = b / c;
    const double theta = std::atan2(d1y, d1x) - std::atan2(d2y, d2x);
    const double ct = std::cos(theta);
    const double st = std::sin(theta);
    m[0] = {ct * scale, -st * scale, 0.0};
    m[1] = {st * scale, ct * scale, 0.0};
    m[2] = {0.0, 0.0, 1.0};
    m[0][2] = s[0].x1 - (m[0][0] * s[0].x2 + m[0][1] * s[0].y2);
    m[1][2] = s[0].y1 - (m[1][0] * s[0].x2 + m[1][1] * s[0].y2);
}

void Ransac::fitHomography(const WorkingRecord* s, Mat3& m, double& scale, double& phi) const
{
    scale = 1.0;
    auto normaliser = [](const double* xs, const double* ys, double& cx, double& cy) {
        cx = (xs[0] + xs[1] + xs[2] + xs[3]) / 4.0;
        cy = (ys[0] + ys[1] + ys[2] + ys[3]) / 4.0;
        double r = 0.0;
        for (int k = 0; k < 4; ++k)
            r += std::sqrt((xs[k] - cx) * (xs[k] - cx) + (ys[k] - cy) * (ys[k] - cy));
        r /= 4.0;
        return r > 1e-7 ? std::sqrt(2.0) / r : 1.0;
    };
    double x1[4], y1[4], x2[4], y2[4];
    for (int k = 0; k < 4; ++k) {
        x1[k] = s[k].x1;
        y1[k] = s[k].y1;
        x2[k] = s[k].x2;
        y2[k] = s[k].y2;
    }
    double c1x, c1y, c2x, c2y;
    const double sigma1 = normaliser(x1, y1, c1x, c1y);
    const double sigma2 = normaliser(x2, y2, c2x, c2y);
    const Mat3 t1{{{sigma1, 0.0, -sigma1 * c1x}, {0.0, sigma1, -sigma1 * c1y}, {0.0, 0.0, 1.0}}};
    const Mat3 t2inv{{{1.0 / sigma2, 0.0, c2x}, {0.0, 1.0 / sigma2, c2y}, {0.0, 0.0, 1.0}}};

    Scratch* scratch = nullptr;
    const int slot = ThreadPool::currentWorkerSlot();
    std::unique_ptr<Scratch> spare;
    if (slot >= 0 && static_cast<size_t>(slot) < scratch_.size()) {
        scratch = scratch_[static_cast<size_t>(slot)].get();
    } else {
        // A thread no pool registered: rare, so its scratch is made on the spot.
        spare = std::make_unique<Scratch>(0);
        scratch = spare.get();
    }
    TNT::Array2D<double>& a = scratch->solve;
    for (int k = 0; k < 4; ++k) {
        const double x = sigma1 * x1[k] - sigma1 * c1x;
        const double y = sigma1 * y1[k] - sigma1 * c1y;
        const double u = sigma2 * x2[k] - sigma2 * c2x;
        const double v = sigma2 * y2[k] - sigma2 * c2y;
        const double r0[9] = {0, 0, 0, -x, -y, -1, v * x, v * y, v};
        const double r1[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, -u};
        for (int j = 0; j < 9; ++j) {
            a[2 * k][j] = r0[j];
            a[2 * k + 1][j] = r1[j];
        }
    }
    for (int j = 0; j < 9; ++j)
        a[8][j] = 0.0;
    // The sign of the null vector decides the sign of the denominators below;
    // it is the one this decomposition returns.
    JAMA::SVD<double> svd(a);
    svd.getV(scratch->nullSpace);
    const TNT::Array2D<double>& v = scratch->nullSpace;
    Mat3 hn;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            hn[r][c] = 2.0 * v[3 * r + c][8];
    m = mat3Mul(mat3Mul(t2inv, hn), t1);

    for (int k = 0; k < 4; ++k) {
        const double den = row(m, 2, x1[k], y1[k]);
        if (!(den >= 1.0 / homographyLimit && den <= homographyLimit))
            m[0][0] = invalidModelMark;
    }
    double angles[4];
    for (int k = 0; k < 4; ++k)
        angles[k] = wrapAngle(s[k].angle1 - s[k].angle2);
    phi = (angles[0] + angles[1] + angles[2] + angles[3]) * 0.25;
    const double spread =
        wrapAngle(*std::max_element(angles, angles + 4) - *std::min_element(angles, angles + 4));
    if (std::fabs(spread) > 1.5 * angleLimit)
        m[0][0] = invalidModelMark;
}

bool Ransac::fitModel(const WorkingRecord* sample, int32_t count, Mat3& model, double& scale, double& phi) const
{
    double limit;
    if (modelKind == 1) {
        if (count < 2)
            return false;
        fitSimilarity(sample, model, scale, phi);
        limit = similarityScaleLimit;
    } else {
        if (count < 4)
            return false;
        fitHomography(sample, model, scale, phi);
        limit = homographyLimit;
    }
    if (model[0][0] < -99.0)
        return false;
    const double e = scale;
    return e >= 0.01 && e <= limit && 1.0 / e <= limit;
}

bool Ransac::inlierTest(const WorkingRecord& r, const Mat3& m, double phi, double& distance) const
{
    double dx, dy;
    if (modelKind == 1) {
        dx = row(m, 0, r.x2, r.y2) - r.x1;
        dy = row(m, 1, r.x2, r.y2) - r.y1;
    } else {
        const double den = row(m, 2, r.x1, r.y1);
        if (den < 1.0 / homographyLimit || den > homographyLimit || std::isnan(den))
            return false;
        dx = row(m, 0, r.x1, r.y1) / den - r.x2;
        dy = row(m, 1, r.x1, r.y1) / den - r.y2;
    }
    distance = std::sqrt(dx * dx + dy * dy);
    if (!(distance < threshold))
        return false;
    double v = wrapAngle(r.angle1 - r.angle2) - phi;
    if (v > pi)
        v -= twoPi;
    else if (v < -pi)
        v += twoPi;
    return std::fabs(v) < angleLimit;
}

bool Ransac::gridTest(const WorkingRecord& r, const GridTestParams& g)
{
    const double w1 = g.size1.x, h1 = g.size1.y, w2 = g.size2.x, h2 = g.size2.y;
    double wb = w1, hb = h1;
    double x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
    if (g.gridAngle != 0.0) {
        const double a = g.gridAngle * 0.017453292519943295;
        const double c = std::cos(a), s = std::sin(a);
        wb = 2.0 * std::max(std::fabs(w1 / 2 * c - h1 / 2 * s), std::fabs(w1 / 2 * c + h1 / 2 * s));
        hb = 2.0 * std::max(std::fabs(w1 / 2 * s - h1 / 2 * c), std::fabs(w1 / 2 * s + h1 / 2 * c));
        x1 = (r.x1 - w1 / 2) * c - (r.y1 - h1 / 2) * s + wb / 2;
        y1 = (r.x1 - w1 / 2) * s + (r.y1 - h1 / 2) * c + hb / 2;
        x2 = (r.x2 - w2 / 2) * c - (r.y2 - h2 / 2) * s + wb / 2;
        y2 = (r.x2 - w2 / 2) * s + (r.y2 - h2 / 2) * c + hb / 2;
    }
    if (g.gridPair > 8 || g.gridPair < 0)
        return true;
    const bool known = g.expectedOverlap.x > 0.0 && g.expectedOverlap.y > 0.0;
    double ex = 0.05, ey = 0.05;
    if (!known) {
        ex = g.rowOrder ? 0.15 : 0.03;
        ey = g.rowOrder ? 0.03 : 0.15;
    }
    const double tx = ex * g.tolerance * w1, ty = ey * g.tolerance * h1;
    const double mx = 0.05 * w1, my = 0.05 * h1;
    const double dx = x1 - x2, dy = y1 - y2;
    if (known) {
        const double sx = (1.0 - g.expectedOverlap.x) * wb;
        const double sy = (1.0 - g.expectedOverlap.y) * hb;
        const double left = std::fabs(x2 - x1 - sx);   // second image to the left
        const double right = std::fabs(x1 - x2 - sx);  // second image to the right
        const double up = std::fabs(y2 - y1 - sy);     // second image above
        const double down = std::fabs(y1 - y2 - sy);   // second image below
        switch (g.gridPair) {
        case gridPairLeft: return !(left > tx) && std::fabs(dy) <= ty / 2;
        case gridPairRight: return !(right > tx) && std::fabs(dy) <= ty / 2;
        case gridPairUp: return !(up > ty) && std::fabs(dx) <= tx / 2;
        case gridPairDown: return !(down > ty) && std::fabs(dx) <= tx / 2;
        case gridPairLeftUp: return !(left > tx) && up <= ty;
        case gridPairRightUp: return !(right > tx) && up <= ty;
        case gridPairLeftDown: return !(left > tx) && down <= ty;
        case gridPairRightDown: return !(right > tx) && down <= ty;
        default: return !(std::fabs(dx) > mx) && std::fabs(dy) <= my;
        }
    }
    switch (g.gridPair) {
    case gridPairLeft: return x1 < x2 - mx && std::fabs(dy) <= ty;
    case gridPairRight: return x1 > x2 + mx && std::fabs(dy) <= ty;
    case gridPairUp: return y1 < y2 - my && std::fabs(dx) <= tx;
    case gridPairDown: return y1 > y2 + my && std::fabs(dx) <= tx;
    case gridPairLeftUp: return x1 < x2 - mx && y1 < y2 - my;
    case gridPairRightUp: return x1 > x2 + mx && y1 < y2 - my;
    case gridPairLeftDown: return x1 < x2 - mx && y1 > y2 + my;
    case gridPairRightDown: return x1 > x2 + mx && y1 > y2 + my;
    default: return std::fabs(dx) <= mx && std::fabs(dy) <= my;
    }
}

double Ransac::gridTolerance(const ImageDistortion* distortion1, double focal1, tpoint size1)
{
    if (distortion1 && distortion1->lensKind == 3)
        return 10.0;
    if (distortion1 && distortion1->lensKind == 4)
        return 20.0;
    const double w = size1.x, h = size1.y;
    const double diagonal = std::sqrt(w * w + h * h);
    double f35 = 21.633307652783937 / std::tan(std::atan(0.5 * diagonal / focal1));
    if (!(f35 >= 15.0))
        f35 = 15.0;
    if (f35 > 200.0)
        f35 = 200.0;
    return 2.0 * (2.0 - (f35 - 15.0) / 185.0);
}

int32_t Ransac::execute(int32_t iterations, double threshold, double angleLimit, double similarityScaleLimit,
                        double homographyLimit, const ImageDistortion* distortion1,
                        const ImageDistortion* distortion2, double focal1, double focal2, tpoint size1,
                        tpoint size2)
{
    return run(iterations, threshold, angleLimit, similarityScaleLimit, homographyLimit, distortion1, distortion2,
               focal1, focal2, size1, size2, nullptr);
}

int32_t Ransac::executeRestricted(int32_t iterations, double threshold, double angleLimit,
                                  double similarityScaleLimit, double homographyLimit,
                                  const ImageDistortion* distortion1, const ImageDistortion* distortion2,
                                  double focal1, double focal2, tpoint size1, tpoint size2, int32_t gridPair,
                                  _tpointd expectedOverlap, double gridAngle, bool rowOrder)
{
    GridTestParams grid;
    grid.gridPair = gridPair;
    grid.size1 = size1;
    grid.size2 = size2;
    grid.expectedOverlap = expectedOverlap;
    grid.gridAngle = gridAngle;
    grid.tolerance = gridTolerance(distortion1, focal1, size1);
    grid.rowOrder = rowOrder;
    return run(iterations, threshold, angleLimit, similarityScaleLimit, homographyLimit, distortion1, distortion2,
               focal1, focal2, size1, size2, &grid);
}

int32_t Ransac::run(int32_t iterations, double threshold, double angleLimit, double similarityScaleLimit,
                    double homographyLimit, const ImageDistortion* distortion1, const ImageDistortion* distortion2,
                    double focal1, double focal2, tpoint size1, tpoint size2, const GridTestParams* grid)
{
    output_.clear();
    overlapCount_ = 0;
    this->threshold = threshold;
    this->angleLimit = angleLimit;
    this->similarityScaleLimit = similarityScaleLimit;
    this->homographyLimit = homographyLimit;
    if (samplePool_.size() < 4)
        return 0;
    bestCount = 0;
    bestMean = 10000000.0;
    bestIteration = 0;
    if (!(distortion1 && distortion2)) {
        distortion1 = nullptr;
        distortion2 = nullptr;
    }
    auto working = [&](const ControlPoint& p) {
        return makeWorkingRecord(p, distortion1, distortion2, focal1, focal2, size1, size2);
    };
    ThreadPool& tasks = pool ? *pool : mainPool;

    // The lens correction of every candidate once, before the iterations
    // (the restricted run corrects inside each iteration instead).
    std::vector<WorkingRecord> table;
    if (!grid) {
        table.resize(candidates_.size());
        tasks.loop(
            0, static_cast<int>(candidates_.size()),
            [&](int i) { table[static_cast<size_t>(i)] = working(candidates_[static_cast<size_t>(i)]); },
            LoopChunked, {}, 0, 0, 0);
    }

    const int32_t n = static_cast<int32_t>(samplePool_.size());
    poolSize = n;
    const int32_t m = modelKind == 1 ? 2 : 4;
    const int32_t iterationCount = std::max(0, iterations);
    const int64_t span = std::max<int64_t>(int64_t(13) * m * iterationCount, 1048576);
    // Both tables come from the caller's thread, so a run repeats exactly
    // for a given pool size and iteration count.
    std::vector<int32_t> start(static_cast<size_t>(iterationCount));
    const uint32_t nn = static_cast<uint32_t>(n) * static_cast<uint32_t>(n);
    crtSrand(nn);
    crtSrand(nn);
    for (int32_t& s : start)
        s = static_cast<int32_t>(crtRand() % (span - 1));
    std::vector<int32_t> indices(static_cast<size_t>(span + m + 10 * m * m));
    crtSrand(static_cast<uint32_t>(n));
    crtSrand(static_cast<uint32_t>(n));
    for (int32_t& v : indices)
        v = crtRand() % n;

    auto body = [&](int iteration) {
        const int slot = ThreadPool::currentWorkerSlot();
        std::unique_ptr<Scratch> spare;
        Scratch* scratch;
        if (slot >= 0 && static_cast<size_t>(slot) < scratch_.size()) {
            scratch = scratch_[static_cast<size_t>(slot)].get();
        } else {
            spare = std::make_unique<Scratch>(candidates_.size());
            scratch = spare.get();
        }
        WorkingRecord* sample = scratch->sample;
        size_t cursor = static_cast<size_t>(start[static_cast<size_t>(iteration)]);
        for (int32_t k = 0; k < m; ++k) {
            const ControlPoint* chosen = &samplePool_[static_cast<size_t>(indices[cursor++])];
            for (int32_t moves = 0; moves < 10 * m; ++moves) {
                bool duplicate = false;
                for (int32_t j = 0; j < k; ++j)
                    if (chosen->x1 == sample[j].rawX1 && chosen->y1 == sample[j].rawY1 &&
                        chosen->x2 == sample[j].rawX2 && chosen->y2 == sample[j].rawY2)
                        duplicate = true;
                if (!duplicate)
                    break;
                chosen = &samplePool_[static_cast<size_t>(indices[cursor++])];
            }
            sample[k] = working(*chosen);
        }

        Mat3 model{};
        double scale = 1.0, phi = 0.0;
        if (!fitModel(sample, m, model, scale, phi))
            return;
        if (grid) {
            for (int32_t k = 0; k < m; ++k) {
                double d = 0.0;
                if (!gridTest(sample[k], *grid) || !inlierTest(sample[k], model, phi, d))
                    return;
            }
        }

        std::vector<WorkingRecord>& inliers = scratch->inliers;
        if (inliers.size() < candidates_.size() + static_cast<size_t>(m))
            inliers.resize(candidates_.size() + static_cast<size_t>(m));
        size_t count = 0;
        for (int32_t k = 0; k < m; ++k)
            inliers[count++] = sample[k];
        double sum = 0.0;
        int32_t outside = 0;
        for (size_t c = 0; c < candidates_.size(); ++c) {
            const ControlPoint& p = candidates_[c];
            bool isSample = false;
            for (int32_t k = 0; k < m; ++k)
                if (p.x1 == sample[k].rawX1 && p.y1 == sample[k].rawY1 && p.x2 == sample[k].rawX2 &&
                    p.y2 == sample[k].rawY2)
                    isSample = true;
            if (isSample)
                continue;
            const WorkingRecord record = grid ? working(p) : table[c];
            double distance = 0.0;
            const bool inlier = (!grid || gridTest(record, *grid)) && inlierTest(record, model, phi, distance);
            if (inlier) {
                inliers[count++] = record;
                sum += distance;
                continue;
            }
            double x, y;
            if (modelKind == 1) {
                x = row(model, 0, record.x2, record.y2);
                y = row(model, 1, record.x2, record.y2);
            } else {
                const double den = row(model, 2, record.x1, record.y1);
                x = row(model, 0, record.x1, record.y1) / den;
                y = row(model, 1, record.x1, record.y1) / den;
            }
            if (x >= 0.0 && x < width1_ && y >= 0.0 && y < height1_)
                ++outside;
        }

        const int32_t c = static_cast<int32_t>(count);
        const double mean = sum / static_cast<double>(c);
        std::lock_guard<std::mutex> lock(bestLock);
        if (c < 4 || c < bestCount)
            return;
        const bool better = c > bestCount || mean < bestMean || (mean == bestMean && iteration < bestIteration);
        if (!better)
            return;
        bestCount = c;
        bestMean = mean;
        bestModel = model;
        bestIteration = iteration;
        output_.clear();
        output_.reserve(count);
        for (size_t k = 0; k < count; ++k)
            output_.push_back(inliers[k].toControlPoint());
        overlapCount_ = c + outside;
    };
    tasks.loop(0, iterationCount, body, LoopChunked, {}, 0, 0, 0);
    return 0;
}

} // namespace vdr::KvMatching

namespace vdr {

void MatchingImgPair::ransacFilter(bool requireRatio, bool wide, const _REGISTRATION_CONFIG& config,
                                   int32_t gridPair, _tpointd expectedOverlap, double gridAngle, bool rowOrder)
{
    using KvMatching::Ransac;
    constexpr double degree = 0.017453292519943295;
    const double w = size1.x, h = size1.y;
    const double diagonal = std::sqrt(w * w + h * h);
    const ImageDistortion* d1 = distortion1.get();
    const ImageDistortion* d2 = distortion2.get();
    auto run = [&](int32_t modelKind, const std::vector<ControlPoint>& pool, int32_t iterations, double threshold,
                   double angle, double scaleLimit, double homographyLimit, bool alwaysUnrestricted) {
        Ransac ransac(matches, pool, controlPoints, overlapCount, size1.x, size1.y, modelKind);
        if (gridPair == gridPairNone || alwaysUnrestricted)
            ransac.execute(iterations, threshold, angle, scaleLimit, homographyLimit, d1, d2, focal1, focal2, size1,
                           size2);
        else
            ransac.executeRestricted(iterations, threshold, angle, scaleLimit, homographyLimit, d1, d2, focal1,
                                     focal2, size1, size2, gridPair, expectedOverlap, gridAngle, rowOrder);
    };
    auto homographyPass = [&](const std::vector<ControlPoint>& pool, bool alwaysUnrestricted) {
        run(0, pool, wide ? config.homographyIterationsWide : config.homographyIterations,
            (wide ? config.homographyDistanceRatioWide : config.homographyDistanceRatio) * diagonal,
            (wide ? config.homographyAngleWide : config.homographyAngle) * degree, wide ? 3.0 : 1.5,
            wide ? config.homographyLimitWide : config.homographyLimit, alwaysUnrestricted);
    };
    if (!config.ransacTwoStage) {
        run(1, matches, config.ransacIterations, config.ransacDistanceRatio * diagonal, config.ransacAngle * degree,
            config.ransacScaleLimit, config.ransacScaleLimit, true);
        return;
    }
    if (config.homographyOnly) {
        homographyPass(matches, true);
        return;
    }
    // A tolerant similarity pass over all candidates first; its inliers are
    // the pool the homography draws from, while all candidates are scored.
    run(1, matches, config.ransacIterations, (wide ? 0.04 : 0.03) * diagonal, (wide ? 76.0 : 36.0) * degree,
        wide ? 4.0 : 2.0, wide ? 2.5 : 1.5, false);
    if (controlPoints.size() < 4 ||
        (requireRatio && static_cast<double>(controlPoints.size()) < 3.0 + 0.132 * overlapCount)) {
        controlPoints.clear();
        return;
    }
    const std::vector<ControlPoint> firstPass = controlPoints;
    homographyPass(firstPass, false);
}

} // namespace vdr
