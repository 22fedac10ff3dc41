#include "registration/MinimizePanoFeaturesTask.h"

#include "matching/MatchingImgPair.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "panorama/RegistrationConfig.h"
#include "registration/GridAlign.h"
#include "registration/ImageDistortion.h"
#include "registration/SparseMatrix.h"
#include "threading/ThreadPool.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace vdr::KvRegistration {

namespace {

constexpr double degToRad = 0.017453292519943295;
constexpr double radToDeg = 57.29577951308232;
constexpr double unusableResidual = 1e11;

bool isFisheye(int32_t kind) { return kind == 3 || kind == 4; }

// Limits of the four lens coefficients and of the shifts, by lens kind, from
// the process-wide registration defaults.
std::array<double, 5> lensLimits(int32_t kind)
{
    const _REGISTRATION_CONFIG& config = defaultRegistrationConfig();
    const double* table = kind == 1 ? config.lensBoundsKind1 : isFisheye(kind) ? config.lensBoundsFisheye
                                                                               : config.lensBoundsOther;
    return {table[0], table[1], table[2], table[3], table[4]};
}

// Control points are in pixels of the full-size image, also when only its
// geometry record is loaded.
void imageSize(const InputImage* image, double& width, double& height)
{
    width = height = 0.0;
    if (image && image->image) {
        width = image->image->width;
        height = image->image->height;
    }
}

int popCount(uint32_t v)
{
    int c = 0;
    for (; v; v &= v - 1)
        ++c;
    return c;
}

constexpr uint32_t viewpointBits = optimizeTiltY | optimizeTiltX | optimizeShiftX | optimizeShiftY | optimizeLogScale;
constexpr uint32_t imageBits[8] = {optimizeYaw,    optimizePitch,  optimizeRoll,  optimizeTiltY,
                                   optimizeTiltX,  optimizeShiftX, optimizeShiftY, optimizeLogScale};

} // namespace

double MinimizePanoFeaturesTask::startFocal(int32_t lensKind, double width, double fieldOfView)
{
    if (isFisheye(lensKind))
        return width * radToDeg / fieldOfView;
    return width * 0.5 / std::tan(fieldOfView * 0.008726646259971648);
}

MinimizePanoFeaturesTask::MinimizePanoFeaturesTask(const InputImages& images,
                                                   const std::vector<MatchingImgPair*>& pairs,
                                                   const std::vector<int32_t>& slots, bool fitLens,
                                                   bool fitViewpoint, const std::vector<LensGroupInfo>& groupInfo,
                                                   const GridAlign* grid, const std::vector<int32_t>* captureRanks)
    : grid_(grid && grid->enabled ? grid : nullptr), imageCount_(static_cast<int32_t>(images.size()))
{
    const int32_t slotCount = static_cast<int32_t>(slots.size());
    infos_ = groupInfo;
    if (infos_.empty())
        infos_.push_back(LensGroupInfo{});
    const std::vector<LensGroupInfo>& infos = infos_;
    const int32_t groupCount = static_cast<int32_t>(infos.size());
    auto groupOf = [&](const InputImage* image) {
        const int32_t g = image ? image->lensGroup : 0;
        return g >= 0 && g < groupCount ? g : 0;
    };

    // 1. Which fits stay on.
    lensFit_ = false;
    if (fitLens)
        for (const LensGroupInfo& g : infos)
            if (g.groupEnabled && g.lensKind != 0 && g.lensFit)
                lensFit_ = true;
    viewpointTaskWide_ = false;
    if (fitViewpoint)
        for (int32_t s : slots)
            if (s >= 0 && s < static_cast<int32_t>(images.size()) && images[static_cast<size_t>(s)] &&
                (images[static_cast<size_t>(s)]->optimizeFlags & viewpointBits))
                viewpointTaskWide_ = true;
    viewpointFit_ = viewpointTaskWide_;

    // 2. Image records.
    images_.resize(static_cast<size_t>(slotCount));
    for (int32_t k = 0; k < slotCount; ++k) {
        ImageParams& ip = images_[static_cast<size_t>(k)];
        const int32_t index = slots[static_cast<size_t>(k)];
        ip.image = index >= 0 && index < static_cast<int32_t>(images.size()) ? images[static_cast<size_t>(index)] : nullptr;
        ip.group = groupOf(ip.image);
        ip.imageIndex = index;
        imageSize(ip.image, ip.width, ip.height);
        if (ip.image) {
            const CameraGeometry& g = ip.image->geometry;
            ip.start = {g.yaw, g.pitch, g.roll, g.tiltY * 2.0, g.tiltX * 2.0,
                        g.shiftX * 100.0, g.shiftY * 100.0, g.logScale * 100.0};
        }
    }

    // 3. Groups from their first slot.
    groups_.resize(static_cast<size_t>(groupCount));
    for (int32_t gi = 0; gi < groupCount; ++gi) {
        GroupParams& gp = groups_[static_cast<size_t>(gi)];
        gp.lensKind = infos[static_cast<size_t>(gi)].lensKind;
        gp.enabled = infos[static_cast<size_t>(gi)].groupEnabled;
        for (const ImageParams& ip : images_) {
            if (ip.group != gi || !ip.image)
                continue;
            double w = 0.0, h = 0.0;
            imageSize(ip.image, w, h);
            const double f = startFocal(gp.lensKind, w, ip.image->geometry.fieldOfView);
            gp.focalUnit = (isFisheye(gp.lensKind) ? 0.005 : 0.015625) * f;
            if (!(gp.focalUnit > 0.0) || !std::isfinite(gp.focalUnit))
                gp.focalUnit = 1.0;
            gp.focal = f / gp.focalUnit;
            const ImageDistortion* dist = ip.image->geometry.distortion.get();
            if (gp.enabled && gp.lensKind != 0 && dist) {
                gp.lens = {dist->a * 1000.0, dist->b * 1000.0, dist->c * 1000.0, dist->d * 1000.0};
                if (h > w) {
                    gp.shifts[0] = dist->shiftX * 1000.0;
                    gp.shifts[1] = dist->shiftY * 1000.0;
                } else {
                    gp.shifts[2] = dist->shiftXWide * 1000.0;
                    gp.shifts[3] = dist->shiftYWide * 1000.0;
                }
            }
            gp.initialised = true;
            break;
        }
    }

    // Control-point terms (needed for the count check).
    std::vector<int32_t> slotOfImage(images.size(), -1);
    for (int32_t k = 0; k < slotCount; ++k) {
        const int32_t index = slots[static_cast<size_t>(k)];
        if (index >= 0 && index < static_cast<int32_t>(images.size()) && slotOfImage[static_cast<size_t>(index)] < 0)
            slotOfImage[static_cast<size_t>(index)] = k;
    }
    for (const MatchingImgPair* pair : pairs) {
        if (!pair)
            continue;
        auto slotOf = [&](int32_t index) {
            return index >= 0 && index < static_cast<int32_t>(images.size()) ? slotOfImage[static_cast<size_t>(index)] : -1;
        };
        const int32_t s1 = slotOf(pair->index1);
        const int32_t s2 = slotOf(pair->index2);
        if (s1 < 0 || s2 < 0)
            continue;
        const InputImage* im1 = images_[static_cast<size_t>(s1)].image;
        const InputImage* im2 = images_[static_cast<size_t>(s2)].image;
        double w1, h1, w2, h2;
        imageSize(im1, w1, h1);
        imageSize(im2, w2, h2);
        const int32_t kind1 = groups_[static_cast<size_t>(images_[static_cast<size_t>(s1)].group)].lensKind;
        const int32_t kind2 = groups_[static_cast<size_t>(images_[static_cast<size_t>(s2)].group)].lensKind;
        // The matching stage marks stack pairs and grid-restricted pairs.
        const bool first = pair->stackPair != 0;
        const bool second = pair->gridRestricted != 0;
        double w = first && !second ? 2.0 : 1.0;
        auto rankOf = [&](int32_t index, const InputImage* image) {
            if (captureRanks)
                return index >= 0 && size_t(index) < captureRanks->size() ? (*captureRanks)[size_t(index)] : -1;
            return image ? image->captureOrder : -1;
        };
        const int32_t rank1 = rankOf(pair->index1, im1), rank2 = rankOf(pair->index2, im2);
        if (!first && !second && im1 && im2 && rank1 >= 0 && rank2 >= 0 && std::abs(rank1 - rank2) <= 1)
            w = isFisheye(kind1) ? 3.0 : 1.7;
        for (const ControlPoint& cp : pair->controlPoints) {
            ControlPointTerm t;
            t.slot1 = s1;
            t.slot2 = s2;
            t.kind1 = kind1;
            t.kind2 = kind2;
            t.x1 = cp.x1 - (w1 - 1.0) / 2.0;
            t.y1 = cp.y1 - (h1 - 1.0) / 2.0;
            t.x2 = cp.x2 - (w2 - 1.0) / 2.0;
            t.y2 = cp.y2 - (h2 - 1.0) / 2.0;
            t.halfWidth1 = w1 / 2.0;
            t.halfHeight1 = h1 / 2.0;
            t.normaliser1 = std::min(t.halfWidth1, t.halfHeight1);
            t.halfWidth2 = w2 / 2.0;
            t.halfHeight2 = h2 / 2.0;
            t.normaliser2 = std::min(t.halfWidth2, t.halfHeight2);
            t.wide1 = w1 > h1;
            t.wide2 = w2 > h2;
            t.weight = w * cp.weight;
            terms_.push_back(t);
        }
    }
    residualCount = static_cast<int32_t>(terms_.size());

    // 4. Count check: lens fitting goes first, then viewpoint fitting.
    auto count = [&](bool lens, bool viewpoint) {
        int64_t total = 0;
        for (const GroupParams& gp : groups_) {
            if (gp.enabled)
                ++total;
            if (lens && gp.enabled && gp.lensKind != 0 && infos_[static_cast<size_t>(&gp - groups_.data())].lensFit)
                total += 8;
        }
        for (const ImageParams& ip : images_)
            if (ip.image)
                total += popCount(ip.image->optimizeFlags & (viewpoint ? (0x7u | viewpointBits) : 0x7u));
        return total;
    };
    if (residualCount < count(lensFit_, viewpointFit_))
        lensFit_ = false;
    if (residualCount < count(lensFit_, viewpointFit_))
        viewpointFit_ = false;

    // 5. Layout, group by group.
    static constexpr double lensFloor[4] = {0.001, 0.003, 0.005, 0.003};
    for (int32_t gi = 0; gi < groupCount; ++gi) {
        GroupParams& gp = groups_[static_cast<size_t>(gi)];
        gp.firstParameter = parameterCount();
        if (gp.enabled) {
            gp.focalIndex = parameterCount();
            parameters.push_back(gp.focal);
            refs_.push_back({gi, -1, 0});
        }
        gp.lensActive = lensFit_ && gp.enabled && gp.lensKind != 0 && infos[static_cast<size_t>(gi)].lensFit;
        if (gp.lensActive) {
            gp.lensIndex = parameterCount();
            for (int k = 0; k < 4; ++k) {
                double v = gp.lens[static_cast<size_t>(k)];
                if (std::fabs(v) < lensFloor[k])
                    v = lensFloor[k];
                parameters.push_back(v);
                refs_.push_back({gi, -1, 1 + k});
            }
            if (infos[static_cast<size_t>(gi)].shiftFit) {
                gp.shiftIndex = parameterCount();
                for (int k = 0; k < 4; ++k) {
                    double v = gp.shifts[static_cast<size_t>(k)];
                    if (std::fabs(v) < 0.0008)
                        v = 0.0008;
                    parameters.push_back(v);
                    refs_.push_back({gi, -1, 5 + k});
                }
            }
        }
        for (int32_t k = 0; k < slotCount; ++k) {
            ImageParams& ip = images_[static_cast<size_t>(k)];
            if (ip.group != gi || !ip.image)
                continue;
            const uint32_t flags = ip.image->optimizeFlags;
            ip.viewpoint = viewpointFit_ && (flags & viewpointBits);
            for (int q = 0; q < 8; ++q) {
                if (q >= 3 && !ip.viewpoint)
                    break;
                if (!(flags & imageBits[q]))
                    continue;
                ip.index[static_cast<size_t>(q)] = parameterCount();
                parameters.push_back(ip.start[static_cast<size_t>(q)]);
                refs_.push_back({gi, k, q});
            }
        }
        gp.parameterCount = parameterCount() - gp.firstParameter;
    }

    // 7. Per-slot pose caches and the error array.
    caches_.assign(static_cast<size_t>(std::max(ThreadPool::workerSlotCount(), 1)), {});
    finalErrors.assign(static_cast<size_t>(residualCount), 0.0);
    residualMode = 1;
    buildSparsity();
}

MinimizePanoFeaturesTask::~MinimizePanoFeaturesTask() = default;

int32_t MinimizePanoFeaturesTask::residualStructure(std::vector<std::pair<int32_t, int32_t>>& runs,
                                                    int32_t parameter, int32_t* counter)
{
    runs.clear();
    const ParameterRef& ref = refs_[static_cast<size_t>(parameter)];
    auto depends = [&](const ControlPointTerm& t) {
        if (ref.slot >= 0)
            return t.slot1 == ref.slot || t.slot2 == ref.slot;
        return images_[static_cast<size_t>(t.slot1)].group == ref.group ||
               images_[static_cast<size_t>(t.slot2)].group == ref.group;
    };
    int32_t runStart = -1;
    for (int32_t i = 0; i <= residualCount; ++i) {
        const bool in = i < residualCount && depends(terms_[static_cast<size_t>(i)]);
        if (in && runStart < 0)
            runStart = i;
        if (!in && runStart >= 0) {
            runs.emplace_back(runStart, i - runStart);
            *counter += i - runStart;
            runStart = -1;
        }
    }
    return static_cast<int32_t>(runs.size());
}

void MinimizePanoFeaturesTask::parameterBounds(double* lower, double* upper, double* relative)
{
    for (int32_t p = 0; p < parameterCount(); ++p) {
        const ParameterRef& ref = refs_[static_cast<size_t>(p)];
        const GroupParams& gp = groups_[static_cast<size_t>(ref.group)];
        if (ref.slot < 0) {
            if (ref.which == 0) {
                const LensGroupInfo& info = infos_[static_cast<size_t>(ref.group)];
                relative[p] = isFisheye(gp.lensKind) ? 0.95 : 0.85;
                if (info.minFocal > 0.0)
                    lower[p] = info.minFocal / gp.focalUnit;
                if (info.maxFocal > 0.0)
                    upper[p] = info.maxFocal / gp.focalUnit;
            } else {
                const std::array<double, 5> limits = lensLimits(gp.lensKind);
                const double limit = ref.which <= 4 ? limits[static_cast<size_t>(ref.which - 1)] : limits[4];
                lower[p] = -gp.lensScale * limit;
                upper[p] = gp.lensScale * limit;
            }
        } else if (ref.which == 3 || ref.which == 4) {
            lower[p] = -360.0;
            upper[p] = 360.0;
        } else if (grid_ && ref.which <= 2) {
            const int32_t image = images_[static_cast<size_t>(ref.slot)].imageIndex;
            const size_t at = static_cast<size_t>(image) * 3 + static_cast<size_t>(ref.which);
            if (image >= 0 && at < grid_->perImageLow.size() && at < grid_->perImageHigh.size() &&
                at < grid_->perImageMark.size()) {
                lower[p] = grid_->perImageLow[at];
                upper[p] = grid_->perImageHigh[at];
                relative[p] = grid_->perImageMark[at];
            }
        }
    }
}

void MinimizePanoFeaturesTask::computePoses(const double* x, std::vector<ImagePose>& poses) const
{
    poses.resize(images_.size());
    for (size_t k = 0; k < images_.size(); ++k) {
        const ImageParams& ip = images_[k];
        const GroupParams& gp = groups_[static_cast<size_t>(ip.group)];
        ImagePose& pose = poses[k];
        auto value = [&](int q) {
            const int32_t i = ip.index[static_cast<size_t>(q)];
            return i >= 0 ? x[i] : ip.start[static_cast<size_t>(q)];
        };
        pose.focal = (gp.focalIndex >= 0 ? x[gp.focalIndex] : gp.focal) * gp.focalUnit;
        pose.yaw = value(0) * degToRad;
        pose.pitch = value(1) * degToRad;
        pose.roll = value(2) * degToRad;
        pose.lensKind = gp.lensKind;
        pose.lensActive = gp.lensActive;
        for (int q = 0; q < 4; ++q) {
            pose.lens[static_cast<size_t>(q)] = gp.lensIndex >= 0 ? x[gp.lensIndex + q] : gp.lens[static_cast<size_t>(q)];
            pose.shifts[static_cast<size_t>(q)] =
                gp.shiftIndex >= 0 ? x[gp.shiftIndex + q] : gp.shifts[static_cast<size_t>(q)];
        }
        if (viewpointTaskWide_) {
            Matrix4 m;
            composeRotationYPR(m, pose.yaw, pose.pitch, pose.roll, value(3) / 2.0 * degToRad,
                               value(4) / 2.0 * degToRad, value(5) / 100.0, value(6) / 100.0, value(7) / 100.0);
            std::copy(m.begin(), m.end(), pose.transform.begin());
        } else {
            const double cy = std::cos(pose.yaw), sy = std::sin(pose.yaw);
            const double cp = std::cos(pose.pitch), sp = std::sin(pose.pitch);
            const double cr = std::cos(pose.roll), sr = std::sin(pose.roll);
            pose.transform = {cr * cy + sr * sp * sy, -sr * cy + cr * sp * sy, sy * cp,
                              sr * cp,                cr * cp,                 -sp,
                              -cr * sy + sr * sp * cy, sr * sy + cr * sp * cy, cy * cp,
                              0, 0, 0, 0, 0, 0, 0};
        }
        pose.gridKnown = false;
        if (grid_ && grid_->isGridImage(ip.imageIndex) && pose.focal > 0.0) {
            const GridPosition cell = grid_->gridPosition(ip.imageIndex, imageCount_);
            if (cell.row >= 0 && cell.column >= 0) {
                if (isFisheye(gp.lensKind)) {
                    pose.hfov = ip.width / pose.focal;
                    pose.vfov = ip.height / pose.focal;
                } else {
                    pose.hfov = 2.0 * std::atan(0.5 * ip.width / pose.focal);
                    pose.vfov = 2.0 * std::atan(0.5 * ip.height / pose.focal);
                }
                const GridGeometry g = grid_->gridGeometry(pose.hfov * radToDeg, pose.vfov * radToDeg, imageCount_);
                pose.gridYaw = (cell.column * g.horizontalStep + g.startYaw) * degToRad;
                pose.gridPitch = (g.startPitch - cell.row * g.verticalStep) * degToRad;
                pose.gridRoll = grid_->rollAngle * degToRad;
                pose.gridKnown = true;
            }
        }
    }
}

double MinimizePanoFeaturesTask::residual(const ControlPointTerm& t, const std::vector<ImagePose>& poses) const
{
    const ImagePose& p1 = poses[static_cast<size_t>(t.slot1)];
    const ImagePose& p2 = poses[static_cast<size_t>(t.slot2)];
    if (!(p1.focal > 0.0) || !(p2.focal > 0.0))
        return unusableResidual;
    auto ray = [&](const ImagePose& pose, double x, double y, double normaliser, bool wide, double* out) {
        applyLensPolynomialOriented(x, y, pose.lens.data(), pose.shifts.data(), normaliser, wide, 0.001, pose.focal,
                                    pose.lensKind, !pose.lensActive);
        const double z = pose.focal;
        const double* m = pose.transform.data();
        if (viewpointTaskWide_) {
            for (int i = 0; i < 3; ++i)
                out[i] = m[i * 4] * x + m[i * 4 + 1] * y + m[i * 4 + 2] * z;
        } else {
            for (int i = 0; i < 3; ++i)
                out[i] = m[i * 3] * x + m[i * 3 + 1] * y + m[i * 3 + 2] * z;
        }
    };
    double a[3], b[3];
    ray(p1, t.x1, t.y1, t.normaliser1, t.wide1, a);
    ray(p2, t.x2, t.y2, t.normaliser2, t.wide2, b);
    const double na = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double nb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    double cosine = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (na * nb);
    if (!(cosine >= -1.0))
        cosine = std::isnan(cosine) ? 1.0 : -1.0;
    if (cosine > 1.0)
        cosine = 1.0;
    const double theta = std::acos(cosine);
    const double halfWidth = t.halfWidth1;
    double r = theta * halfWidth / std::atan(halfWidth / p1.focal);
    if (residualMode != 2) {
        r *= t.weight;
        if (p1.gridKnown && p2.gridKnown) {
            constexpr double pi = 3.14159265358979323846;
            auto apart = [&](double grid1, double grid2, double fitted1, double fitted2) {
                return std::fmod(std::fabs(std::fmod(std::fabs(grid2 - grid1), pi) -
                                           std::fmod(std::fabs(fitted2 - fitted1), pi)),
                                 pi);
            };
            const double dP = apart(p1.gridPitch, p2.gridPitch, p1.pitch, p2.pitch);
            const double dY = apart(p1.gridYaw, p2.gridYaw, p1.yaw, p2.yaw);
            r *= 1.0 + 0.1 * (dP / p1.vfov + dY / p1.hfov) +
                 std::sqrt(std::fabs(std::sin(p2.gridRoll - p2.roll)) + std::fabs(std::sin(p1.gridRoll - p1.roll)));
        }
    }
    return r;
}

std::vector<ImagePose>& MinimizePanoFeaturesTask::cacheForCurrentThread()
{
    assert(mayUseSlotScratch() && "pose caches used from a stream-pool worker");
    int32_t slot = ThreadPool::currentWorkerSlot();
    if (slot < 0 || slot >= static_cast<int32_t>(caches_.size()))
        slot = 0;
    return caches_[static_cast<size_t>(slot)];
}

void MinimizePanoFeaturesTask::evaluate(const double* x, double* residuals, int32_t, int32_t column,
                                        const int32_t* runs)
{
    // Every call rebuilds the poses of all slots into its own worker slot's
    // cache: cheap next to the residuals, and it keeps the result independent
    // of which worker handled which column before.
    std::vector<ImagePose>& poses = cacheForCurrentThread();
    computePoses(x, poses);
    if (column < 0 || !runs) {
        const std::vector<ImagePose>& shared = poses;
        mainPool.loop(
            0, residualCount,
            [&](int i) { residuals[i] = residual(terms_[static_cast<size_t>(i)], shared); },
            LoopChunked, {}, maxTasks, 0, 0);
        return;
    }
    forEachRunRow(runs, [&](int32_t i) { residuals[i] = residual(terms_[static_cast<size_t>(i)], poses); });
}

void MinimizePanoFeaturesTask::adjustParameters(const double* lower, const double* upper, double* x)
{
    for (size_t gi = 0; gi < groups_.size(); ++gi) {
        const GroupParams& gp = groups_[gi];
        if (gp.focalIndex >= 0) {
            const int32_t p = gp.focalIndex;
            const bool lowFinite = lower[p] > -lmLargest;
            const bool highFinite = upper[p] < lmLargest;
            if (lowFinite && highFinite) {
                if (x[p] <= lower[p])
                    x[p] = lower[p] + 0.33 * (upper[p] - lower[p]);
                else if (x[p] >= upper[p])
                    x[p] = lower[p] + 0.66 * (upper[p] - lower[p]);
            } else if ((lowFinite && x[p] <= lower[p]) || (highFinite && x[p] >= upper[p])) {
                for (const ImageParams& ip : images_)
                    if (ip.group == static_cast<int32_t>(gi) && ip.image) {
                        double w, h;
                        imageSize(ip.image, w, h);
                        x[p] = startFocal(gp.lensKind, w, ip.image->geometry.fieldOfView) / gp.focalUnit;
                        break;
                    }
            }
        }
        if (gp.lensIndex >= 0) {
            // The shifts, when fitted, follow the coefficients.
            const int count = gp.shiftIndex >= 0 ? 8 : 4;
            bool outside = false;
            for (int q = 0; q < count; ++q) {
                const int32_t p = gp.lensIndex + q;
                if (x[p] <= lower[p] || x[p] >= upper[p])
                    outside = true;
            }
            if (outside)
                for (int q = 0; q < count; ++q)
                    x[gp.lensIndex + q] *= 0.66;
        }
    }
}

void MinimizePanoFeaturesTask::writeBack(int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(images_.size()))
        return;
    const ImageParams& ip = images_[static_cast<size_t>(slot)];
    if (!ip.image)
        return;
    const GroupParams& gp = groups_[static_cast<size_t>(ip.group)];
    const double* x = parameters.data();
    auto value = [&](int q) {
        const int32_t i = ip.index[static_cast<size_t>(q)];
        return i >= 0 ? x[i] : ip.start[static_cast<size_t>(q)];
    };
    CameraGeometry& g = ip.image->geometry;
    const double focal = (gp.focalIndex >= 0 ? x[gp.focalIndex] : gp.focal) * gp.focalUnit;
    double w, h;
    imageSize(ip.image, w, h);
    if (focal > 0.0 && w > 0.0)
        g.fieldOfView = (isFisheye(gp.lensKind) ? w / focal : 2.0 * std::atan(0.5 * w / focal)) * radToDeg;
    g.yaw = value(0);
    g.pitch = value(1);
    g.roll = value(2);
    g.tiltY = value(3) / 2.0;
    g.tiltX = value(4) / 2.0;
    g.shiftX = value(5) / 100.0;
    g.shiftY = value(6) / 100.0;
    g.logScale = value(7) / 100.0;
    if (gp.lensActive) {
        double shifts[4];
        for (int q = 0; q < 4; ++q)
            shifts[q] = (gp.shiftIndex >= 0 ? x[gp.shiftIndex + q] : gp.shifts[static_cast<size_t>(q)]) / 1000.0;
        ip.image->setDistortion(x[gp.lensIndex] / 1000.0, x[gp.lensIndex + 1] / 1000.0, x[gp.lensIndex + 2] / 1000.0,
                                x[gp.lensIndex + 3] / 1000.0, shifts, gp.lensKind, false);
    } else if (gp.enabled && isFisheye(gp.lensKind)) {
        const double zero[4] = {0, 0, 0, 0};
        ip.image->setDistortion(0, 0, 0, 0, zero, gp.lensKind, false);
    }
}

} // namespace vdr::KvRegistration
