#include "registration/BundleAdjustment.h"

#include "app/CoreUiCallbacks.h"

#include "matching/ControlPointStatistics.h"
#include "matching/ImageMatch.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "registration/GridAlign.h"
#include "registration/LevenbergMarquardt.h"
#include "registration/MinimizePanoFeaturesTask.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vdr::KvRegistration {

namespace {

constexpr double radToDeg = 57.29577951308232;

bool isFisheye(int32_t kind) { return kind == 3 || kind == 4; }

bool contains(const std::vector<int32_t>& set, int32_t index)
{
    return std::find(set.begin(), set.end(), index) != set.end();
}

bool holdsManualPoint(const MatchingImgPair* pair)
{
    for (const ControlPoint& cp : pair->controlPoints)
        if (cp.manual())
            return true;
    return false;
}

double pairRms(MatchingImgPair* pair)
{
    double sum = 0.0;
    for (const ControlPoint& cp : pair->controlPoints)
        sum += cp.error * cp.error;
    const size_t n = pair->controlPoints.size();
    pair->rmsError = n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
    return pair->rmsError;
}

// The residuals of the pairs' points, in order, and their return: a trial
// fit that is undone leaves the residuals of the geometry it restores, which
// the removal of bad points reads.
std::vector<double> pointErrors(const std::vector<MatchingImgPair*>& pairs)
{
    std::vector<double> errors;
    for (const MatchingImgPair* p : pairs)
        for (const ControlPoint& cp : p->controlPoints)
            errors.push_back(cp.error);
    return errors;
}

void restorePointErrors(const std::vector<MatchingImgPair*>& pairs, const std::vector<double>& errors)
{
    size_t k = 0;
    for (MatchingImgPair* p : pairs) {
        for (ControlPoint& cp : p->controlPoints)
            if (k < errors.size())
                cp.error = errors[k++];
        pairRms(p);
    }
}

double meanPairError(const std::vector<MatchingImgPair*>& pairs)
{
    if (pairs.empty())
        return 0.0;
    double sum = 0.0;
    for (const MatchingImgPair* p : pairs)
        sum += p->rmsError;
    return sum / static_cast<double>(pairs.size());
}

// The status line of the alignment (the texts are plain ASCII).
void showStatus(const char* text)
{
    const std::string narrow(text);
    uiProgressStatus(std::wstring(narrow.begin(), narrow.end()));
}

// Field of view in degrees of an image of the given width for a focal length.
double fieldOfViewFor(int32_t kind, double width, double focal)
{
    return (isFisheye(kind) ? width / focal : 2.0 * std::atan(width / (2.0 * focal))) * radToDeg;
}

} // namespace

RegistrationContext::RegistrationContext(InputImages& list, std::vector<FocalPrior> focalPriors,
                                         const GridAlign* gridAlign)
    : images(list), priors(std::move(focalPriors)), grid(gridAlign)
{
    if (priors.empty())
        priors.push_back(FocalPrior{});
}

void RegistrationContext::report(double t) const
{
    if (progress && progressRange.divisor != 0.0)
        progress((progressRange.start + t * (progressRange.end - progressRange.start)) / progressRange.divisor);
}

void RegistrationContext::runOptimisation(const std::vector<int32_t>& set, const std::vector<MatchingImgPair*>& pairs,
                                          bool fitFieldOfView, bool fitLens, BatchQuality& quality, bool robust)
{
    std::vector<LensGroupInfo> groups;
    for (const FocalPrior& p : priors) {
        LensGroupInfo g;
        g.lensKind = p.lensKind;
        g.groupEnabled = fitFieldOfView && p.fieldOfViewFree;
        g.minFocal = p.lowerFocal;
        g.maxFocal = p.upperFocal;
        g.lensFit = p.fitLens;
        g.shiftFit = p.fitCentreShift;
        groups.push_back(g);
    }
    MinimizePanoFeaturesTask task(images, pairs, set, fitLens, fitLens, groups, grid,
                                  captureRanks.empty() ? nullptr : &captureRanks);
    task.maxTasks = maxTasks;
    LMOptions options;
    options.maxIterations = robust ? 100 : 50;
    options.robustLoss = robust;
    options.huberDelta = 2.0;
    options.maxJacobianTasks = maxTasks;
    int32_t status = 0;
    task.checkBounds();
    minimizeLM(task, options, status, nullptr, {});
    if (task.checkBounds())
        minimizeLM(task, options, status, nullptr, {});
    task.residualMode = 2;
    task.evaluate(task.parameters.data(), task.finalErrors.data(), -1, -1, nullptr);

    // The task's residuals follow the pairs whose two images are in the set.
    size_t r = 0;
    double sum = 0.0;
    for (MatchingImgPair* pair : pairs) {
        if (!pair || !contains(set, pair->index1) || !contains(set, pair->index2))
            continue;
        const double scale = pair->size1.x > 0 ? 1.0 / pair->size1.x : 0.0;
        for (ControlPoint& cp : pair->controlPoints) {
            const double residual = task.finalErrors[r++];
            cp.error = residual * scale * 66.66666666666666;
            sum += residual;
        }
    }
    quality.meanResidual = r ? sum / static_cast<double>(r) : 0.0;
    for (int32_t k = 0; k < static_cast<int32_t>(set.size()); ++k)
        task.writeBack(k);
}

void RegistrationContext::rankCaptureOrder(const PairGroup* group)
{
    captureRanks.assign(images.size(), -1);
    if (!group)
        return;
    std::vector<int32_t> members = ImageMatch::groupImages(group);
    for (int32_t i : members)
        if (i < 0 || size_t(i) >= images.size() || !images[size_t(i)] || images[size_t(i)]->captureOrder < 0)
            return;
    std::stable_sort(members.begin(), members.end(), [&](int32_t a, int32_t b) {
        return images[size_t(a)]->captureOrder < images[size_t(b)]->captureOrder;
    });
    for (size_t rank = 0; rank < members.size(); ++rank)
        captureRanks[size_t(members[rank])] = int32_t(rank);
}

MatchingImgPair* RegistrationContext::takeStrongestPair(std::vector<MatchingImgPair*>& remaining) const
{
    auto strongest = [&](bool gridOnly) {
        size_t best = remaining.size();
        int32_t bestCount = 0;
        for (size_t i = 0; i < remaining.size(); ++i) {
            const MatchingImgPair* p = remaining[i];
            if (!p || (gridOnly && !(grid->isGridImage(p->index1) && grid->isGridImage(p->index2))))
                continue;
            if (p->referenceCount > bestCount) {
                bestCount = p->referenceCount;
                best = i;
            }
        }
        return best;
    };
    size_t best = remaining.size();
    if (grid && grid->enabled)
        best = strongest(true);
    if (best == remaining.size())
        best = strongest(false);
    if (best == remaining.size())
        return nullptr;
    MatchingImgPair* pair = remaining[best];
    remaining[best] = nullptr;
    return pair;
}

void RegistrationContext::placeNewImage(const std::vector<int32_t>& set, const std::vector<MatchingImgPair*>& pairs,
                                        double factor)
{
    if (set.empty() || images.empty())
        return;
    const int32_t added = set.back();
    const MatchingImgPair* choice = nullptr;
    for (const MatchingImgPair* p : pairs) {
        if (!p || (p->index1 != added && p->index2 != added))
            continue;
        const int32_t best = choice ? choice->referenceCount : 0;
        if (static_cast<int32_t>(p->controlPoints.size()) > best)
            choice = p;
    }
    const int32_t partner = choice ? (choice->index1 == added ? choice->index2 : choice->index1) : 0;
    if (added < 0 || added >= static_cast<int32_t>(images.size()) || partner < 0 ||
        partner >= static_cast<int32_t>(images.size()))
        return;
    CameraGeometry& n = images[static_cast<size_t>(added)]->geometry;
    const CameraGeometry& p = images[static_cast<size_t>(partner)]->geometry;
    n.yaw = p.yaw + factor * p.fieldOfView;
    n.pitch = p.pitch + factor * p.fieldOfView;
    n.roll = p.roll;
    n.fieldOfView = p.fieldOfView;
}

int32_t RegistrationContext::largestStackSize(const std::vector<int32_t>& set)
{
    if (set.size() < 2)
        return 1;
    InputImages subset;
    for (int32_t i : set)
        if (i >= 0 && i < static_cast<int32_t>(images.size()))
            subset.append(images[static_cast<size_t>(i)]);
    // Every stack counts, the refinement's too: it dissolves stacks whose
    // exposure factors are equal, which they all are before the first
    // exposure fit, and two shots of one view carry no field of view
    // whatever their exposures.
    int32_t stackCount = 0, maxStack = 0;
    if (!images.buildStacks(subset, grid, stackCount, maxStack, true))
        return 1;
    std::vector<int32_t> sizes;
    int32_t largest = 1;
    for (const InputImage* image : subset) {
        if (image->stackIndex < 0)
            continue;
        if (static_cast<size_t>(image->stackIndex) >= sizes.size())
            sizes.resize(static_cast<size_t>(image->stackIndex) + 1, 0);
        largest = std::max(largest, ++sizes[static_cast<size_t>(image->stackIndex)]);
    }
    return largest;
}

void RegistrationContext::saveGeometry(const std::vector<int32_t>& set)
{
    savedAngles.resize(std::max(savedAngles.size(), set.size()));
    savedLens.resize(std::max(savedLens.size(), set.size()));
    for (size_t k = 0; k < set.size(); ++k) {
        const CameraGeometry& g = images[static_cast<size_t>(set[k])]->geometry;
        savedAngles[k] = {g.yaw, g.pitch, g.roll, g.fieldOfView};
        savedLens[k] = {g.tiltY, g.tiltX, g.spareValue1, g.shiftX, g.shiftY, g.logScale, g.spareValue2, g.spareValue3};
    }
}

void RegistrationContext::restoreGeometry(const std::vector<int32_t>& set)
{
    for (size_t k = 0; k < set.size() && k < savedAngles.size(); ++k) {
        CameraGeometry& g = images[static_cast<size_t>(set[k])]->geometry;
        g.yaw = savedAngles[k][0];
        g.pitch = savedAngles[k][1];
        g.roll = savedAngles[k][2];
        g.fieldOfView = savedAngles[k][3];
        const auto& l = savedLens[k];
        g.tiltY = l[0];
        g.tiltX = l[1];
        g.spareValue1 = l[2];
        g.shiftX = l[3];
        g.shiftY = l[4];
        g.logScale = l[5];
        g.spareValue2 = l[6];
        g.spareValue3 = l[7];
    }
}

std::pair<double, int64_t> computeRms(const std::vector<MatchingImgPair*>& pairs)
{
    double sum = 0.0;
    int64_t n = 0;
    for (MatchingImgPair* p : pairs) {
        if (!p)
            continue;
        pairRms(p);
        for (const ControlPoint& cp : p->controlPoints)
            sum += cp.error * cp.error;
        n += static_cast<int64_t>(p->controlPoints.size());
    }
    return {n ? std::sqrt(sum / static_cast<double>(n)) : 0.0, n};
}

std::vector<int32_t> selectNextImages(const std::vector<int32_t>& set, const std::vector<MatchingImgPair*>& remaining,
                                      int32_t count)
{
    // The references of the remaining pairs that join an image with the
    // members.
    const auto linkScore = [&](int32_t candidate, const std::vector<int32_t>& members) {
        int64_t score = 0;
        for (const MatchingImgPair* q : remaining)
            if (q && ((q->index1 == candidate && contains(members, q->index2)) ||
                      (q->index2 == candidate && contains(members, q->index1))))
                score += q->referenceCount;
        return score;
    };
    std::vector<int32_t> chosen;
    std::vector<int32_t> reached = set;
    while (static_cast<int32_t>(chosen.size()) < count) {
        int32_t best = -1;
        int64_t bestScore = 0;
        // The image the strongest links reach from the set and the batch so
        // far: as long as that is an image the set reaches itself, the batch
        // grows by the strongest links the set holds.
        int32_t strongest = -1;
        int64_t strongestScore = 0;
        for (const MatchingImgPair* p : remaining) {
            if (!p)
                continue;
            for (const int32_t candidate : {p->index1, p->index2}) {
                const int32_t other = candidate == p->index1 ? p->index2 : p->index1;
                if (!contains(reached, other) || contains(reached, candidate))
                    continue;
                if (contains(set, other)) {
                    const int64_t score = linkScore(candidate, set);
                    if (score > bestScore) {
                        bestScore = score;
                        best = candidate;
                    }
                }
                const int64_t through = linkScore(candidate, reached);
                if (through > strongestScore) {
                    strongestScore = through;
                    strongest = candidate;
                }
            }
        }
        if (best < 0)
            break;
        // An image tied to the set only by weaker links than those that tie
        // another to the batch waits: the stronger links place the images
        // it would otherwise be placed against, and a false pair that places
        // it alone is then tested against them.
        if (!chosen.empty() && strongest != best && strongestScore > bestScore)
            break;
        chosen.push_back(best);
        reached.push_back(best);
    }
    return chosen;
}

bool batchLooksWrong(const BatchQuality& quality, int32_t newImageCount, int32_t batchPairCount,
                     const std::vector<MatchingImgPair*>& pairsInUse)
{
    if (batchPairCount <= 0 || pairsInUse.size() < 2 || newImageCount <= 0)
        return false;
    const double meanAll = meanPairError(pairsInUse);
    const size_t k = std::min(static_cast<size_t>(batchPairCount), pairsInUse.size());
    double maxLast = 0.0, sumLast = 0.0;
    for (size_t i = pairsInUse.size() - k; i < pairsInUse.size(); ++i) {
        maxLast = std::max(maxLast, pairsInUse[i]->rmsError);
        sumLast += pairsInUse[i]->rmsError;
    }
    const double meanLast = sumLast / static_cast<double>(batchPairCount);
    const double prev = quality.savedMeanPairError;
    return (maxLast > 2.5 && maxLast > 2.33 * prev) || (meanAll > 0.9 && meanLast > 2.2 * prev);
}

int32_t batchSize(int32_t m, bool thorough, bool firstPass)
{
    int32_t count;
    if (thorough)
        count = 1 + static_cast<int32_t>(m * 0.06666666666666667);
    else if (m < 15)
        count = 1 + static_cast<int32_t>(m * 0.13333333333333333);
    else
        count = 4 + static_cast<int32_t>(m * 0.1);
    return firstPass ? std::min(count, 16) : count;
}

namespace {

// The working lists of one incremental run.
struct Incremental {
    RegistrationContext& context;
    PairGroup* group;
    ImageMatch* imageMatch;
    bool fisheye = false;
    // Whether a fit has freed the field of view since the anchor.
    bool fieldOfViewFitted = false;
    std::vector<int32_t> set;
    std::vector<MatchingImgPair*> inUse;
    std::vector<MatchingImgPair*> remaining;
    // Pairs that failed the test while images were added, held until the
    // final fit has freed the lens and the field of view.
    std::vector<MatchingImgPair*> rejected;
    BatchQuality quality;

    void reportPairs() const
    {
        const size_t total = group->pairs.size();
        context.report(total ? static_cast<double>(inUse.size()) / static_cast<double>(total) : 1.0);
    }

    void fit(bool fitFieldOfView)
    {
        context.runOptimisation(set, inUse, fitFieldOfView, false, quality, false);
        for (MatchingImgPair* p : inUse)
            pairRms(p);
        quality.meanPairError = meanPairError(inUse);
    }

    // A run anchored on two frames of one stack has not fitted the field of
    // view: identical views carry no focal length, and regular lenses keep
    // it fixed while images are added. The first fit whose set spans a
    // second position gives it the fit with the field free that the anchor
    // of two positions gets. True when it ran.
    bool fitFieldOfViewOnce()
    {
        if (fieldOfViewFitted || context.largestStackSize(set) >= static_cast<int32_t>(set.size()))
            return false;
        fit(true);
        fieldOfViewFitted = true;
        return true;
    }

    // The held pairs, one by one, join the final fit (lens and field of
    // view free) again and stay when the fit passes the test of an added
    // pair; the others are removed from the document, as rejected pairs
    // are. A pair that closes a ring fails while the lens and the field of
    // view are still fixed, and fits once they are free.
    void readmitRejected(bool robust)
    {
        for (MatchingImgPair* pair : rejected) {
            bool kept = false;
            if (contains(set, pair->index1) && contains(set, pair->index2)) {
                context.saveGeometry(set);
                const std::vector<double> errors = pointErrors(inUse);
                const BatchQuality before = quality;
                quality.savedMeanResidual = quality.meanResidual;
                quality.savedMeanPairError = quality.meanPairError;
                inUse.push_back(pair);
                context.runOptimisation(set, inUse, true, true, quality, robust);
                for (MatchingImgPair* p : inUse)
                    pairRms(p);
                quality.meanPairError = meanPairError(inUse);
                kept = !batchLooksWrong(quality, 1, 1, inUse);
                if (kept) {
                    group->pairs.push_back(pair);
                } else {
                    inUse.pop_back();
                    quality = before;
                    context.restoreGeometry(set);
                    restorePointErrors(inUse, errors);
                }
            }
            // A pair with a hand-made point is left out of the fit but kept.
            if (!kept && !holdsManualPoint(pair) && imageMatch)
                imageMatch->pairs.remove(pair);
        }
        rejected.clear();
    }

    void addImageBatch(const std::vector<int32_t>& newImages, bool allOneStack, bool retryBatches)
    {
        std::vector<double> before;
        for (const MatchingImgPair* p : inUse)
            before.push_back(p->rmsError);
        const size_t m0 = inUse.size();
        std::vector<std::pair<MatchingImgPair*, size_t>> moved;
        for (int32_t image : newImages) {
            set.push_back(image);
            for (size_t i = 0; i < remaining.size(); ++i) {
                MatchingImgPair* p = remaining[i];
                if (p && contains(set, p->index1) && contains(set, p->index2)) {
                    inUse.push_back(p);
                    moved.emplace_back(p, i);
                    remaining[i] = nullptr;
                }
            }
            context.placeNewImage(set, inUse, 0.5);
        }
        context.saveGeometry(set);
        bool stacked = allOneStack;
        if (fisheye && allOneStack)
            stacked = context.largestStackSize(set) >= static_cast<int32_t>(set.size());
        quality.savedMeanResidual = quality.meanResidual;
        quality.savedMeanPairError = quality.meanPairError;
        fit(fisheye && !stacked);
        const bool fieldFittedHere = fitFieldOfViewOnce();
        reportPairs();
        if (!retryBatches)
            return;
        bool wrong = false;
        if (m0 > 4 && m0 < inUse.size()) {
            double meanBefore = 0.0;
            for (double v : before)
                meanBefore += v;
            meanBefore = before.empty() ? 0.0 : meanBefore / static_cast<double>(before.size());
            for (size_t k = 0; k < m0; ++k)
                if (inUse[k]->rmsError > 20.0 * std::max(before[k], 0.25))
                    wrong = true;
            for (size_t k = m0; k < inUse.size(); ++k)
                if (inUse[k]->rmsError > 20.0 * std::max(meanBefore, 0.5))
                    wrong = true;
        }
        if (!wrong)
            wrong = batchLooksWrong(quality, static_cast<int32_t>(newImages.size()), static_cast<int32_t>(moved.size()),
                                    inUse);
        if (wrong) {
            if (fieldFittedHere)
                fieldOfViewFitted = false;
            retryBatch(newImages, moved, allOneStack);
        }
    }

    void retryBatch(const std::vector<int32_t>& newImages, const std::vector<std::pair<MatchingImgPair*, size_t>>& moved,
                    bool allOneStack)
    {
        inUse.resize(inUse.size() - moved.size());
        set.resize(set.size() - newImages.size());
        context.restoreGeometry(set);
        for (const auto& [pair, position] : moved)
            remaining[position] = pair;
        quality.meanResidual = quality.savedMeanResidual;
        quality.meanPairError = quality.savedMeanPairError;
        for (const auto& entry : moved)
            pairRms(entry.first);
        // The batch's images join one at a time, the one the set links most
        // strongly first, each tested pair by pair: an image that a false
        // pair alone would place enters after the images its true links
        // reach, so the false pair is tested against them.
        std::vector<int32_t> left = newImages;
        while (!left.empty()) {
            size_t pick = 0;
            int64_t bestScore = -1;
            for (size_t i = 0; i < left.size(); ++i) {
                int64_t score = 0;
                for (const MatchingImgPair* p : remaining)
                    if (p && ((p->index1 == left[i] && contains(set, p->index2)) ||
                              (p->index2 == left[i] && contains(set, p->index1))))
                        score += p->referenceCount;
                if (score > bestScore) {
                    bestScore = score;
                    pick = i;
                }
            }
            const int32_t image = left[pick];
            left.erase(left.begin() + static_cast<ptrdiff_t>(pick));
            addSingleImage(image, allOneStack);
            reportPairs();
            if (!left.empty())
                showStatus("Bilder ausrichten - Bild ");
        }
    }

    void addSingleImage(int32_t image, bool allOneStack)
    {
        const size_t pairsBefore = inUse.size();
        set.push_back(image);
        std::vector<MatchingImgPair*> candidates;
        for (MatchingImgPair*& p : remaining)
            if (p && ((p->index1 == image && contains(set, p->index2)) || (p->index2 == image && contains(set, p->index1)))) {
                candidates.push_back(p);
                p = nullptr;
            }
        const bool sparse = static_cast<double>(pairsBefore) / static_cast<double>(set.size()) < 1.5;
        const BatchQuality saved = quality;
        bool keptAny = false;
        // The image's pairs kept so far lie at the end of the pairs in use:
        // a pair is tested with them, so a false pair that the fit meets
        // half way, moving the image off its true links, fails as well.
        int32_t kept = 0;
        bool lastKept = false;
        while (!candidates.empty()) {
            size_t pick = candidates.size();
            double bestScore = 0.0;
            for (size_t i = 0; i < candidates.size(); ++i) {
                const MatchingImgPair* p = candidates[i];
                const double denominator =
                    std::pow(std::max(p->rmsError, 1.0), 0.25) * static_cast<double>(p->matches.size());
                const double score = denominator > 0.0 ? double(p->referenceCount) * p->referenceCount / denominator : 0.0;
                if (score > bestScore) {
                    bestScore = score;
                    pick = i;
                }
            }
            if (pick == candidates.size())
                pick = 0;
            MatchingImgPair* pair = candidates[pick];
            candidates.erase(candidates.begin() + static_cast<ptrdiff_t>(pick));
            const bool last = candidates.empty();
            inUse.push_back(pair);
            context.placeNewImage(set, inUse, 0.5);
            if (fisheye && allOneStack && context.largestStackSize(set) < static_cast<int32_t>(set.size()))
                allOneStack = false;
            context.saveGeometry(set);
            const BatchQuality before = quality;
            quality.savedMeanResidual = quality.meanResidual;
            quality.savedMeanPairError = quality.meanPairError;
            fit(fisheye && !allOneStack);
            const bool fieldFittedHere = fitFieldOfViewOnce();
            // A pair that closes a ring meets the views round the ring only
            // at their true field of view: with the field held at the value
            // the open ring left, the true link looks wrong, so it is tried
            // once more with the field free before it is set aside.
            if (batchLooksWrong(quality, 1, kept + 1, inUse) && !fieldFittedHere && !(fisheye && !allOneStack) &&
                context.largestStackSize(set) < static_cast<int32_t>(set.size())) {
                context.restoreGeometry(set);
                fit(true);
            }
            if (!batchLooksWrong(quality, 1, kept + 1, inUse) || (sparse && last && !keptAny)) {
                keptAny = true;
                lastKept = true;
                ++kept;
                continue;
            }
            lastKept = false;
            if (fieldFittedHere)
                fieldOfViewFitted = false;
            quality = before;
            context.restoreGeometry(set);
            inUse.pop_back();
            auto& groupPairs = group->pairs;
            groupPairs.erase(std::remove(groupPairs.begin(), groupPairs.end(), pair), groupPairs.end());
            rejected.push_back(pair);
        }
        quality.savedMeanResidual = saved.savedMeanResidual;
        quality.savedMeanPairError = saved.savedMeanPairError;
        if (!lastKept) {
            context.runOptimisation(set, inUse, fisheye && !allOneStack, false, quality, false);
            for (MatchingImgPair* p : inUse)
                pairRms(p);
            quality.meanPairError = meanPairError(inUse);
        }
    }
};

} // namespace

void optimizeAlignment(RegistrationContext& context, PairGroup* group, const ProgressRange& range,
                       const std::function<void(double)>& progress, ImageMatch* imageMatch, bool retryBatches,
                       bool thorough, bool removeBadPoints)
{
    if (!group)
        return;
    context.progress = progress;
    context.progressRange = range;
    context.rankCaptureOrder(group);
    context.savedAngles.assign(context.images.size(), {});
    context.savedLens.assign(context.images.size(), {});
    Incremental run{context, group, imageMatch, false, {}, {}, {}, {}, {}, {}};
    run.remaining = group->pairs;
    MatchingImgPair* anchor = context.takeStrongestPair(run.remaining);
    if (!anchor)
        return;
    const int32_t imageCount = static_cast<int32_t>(context.images.size());
    if (anchor->index1 < 0 || anchor->index2 < 0 || anchor->index1 >= imageCount || anchor->index2 >= imageCount)
        return;
    run.set = {anchor->index1, anchor->index2};
    run.inUse = {anchor};
    InputImage* first = context.images[static_cast<size_t>(anchor->index1)];
    const int32_t groupIndex = first->lensGroup >= 0 && first->lensGroup < static_cast<int32_t>(context.priors.size())
                                   ? first->lensGroup
                                   : 0;
    const FocalPrior& prior = context.priors[static_cast<size_t>(groupIndex)];
    run.fisheye = isFisheye(prior.lensKind);

    const double width = first->image ? first->image->width : 0.0;
    const double height = first->image ? first->image->height : 0.0;
    GridAlign* grid = const_cast<GridAlign*>(context.grid);
    const bool gridActive = grid && grid->enabled;
    std::vector<uint32_t> savedFlags;
    if (gridActive) {
        // Roll is not fitted for grid images until the final passes.
        for (InputImage* image : context.images)
            savedFlags.push_back(image->optimizeFlags);
        for (int32_t i = 0; i < imageCount; ++i)
            if (grid->isGridImage(i))
                context.images[static_cast<size_t>(i)]->optimizeFlags &= ~optimizeRoll;
        const double f = prior.focalLength;
        if (f > 0.0) {
            const double hfov = isFisheye(prior.lensKind) ? width / f * radToDeg : 2.0 * std::atan(width / (2.0 * f)) * radToDeg;
            const double vfov = isFisheye(prior.lensKind) ? height / f * radToDeg : 2.0 * std::atan(height / (2.0 * f)) * radToDeg;
            grid->placeImages(context.images, nullptr, hfov, vfov, false);
        }
    }
    CameraGeometry& g = first->geometry;
    const uint32_t flags = first->optimizeFlags;
    if (!(gridActive && grid->isGridImage(anchor->index1))) {
        if (flags & optimizeYaw)
            g.yaw = 1.0;
        if (flags & optimizePitch)
            g.pitch = 1.0;
        if (flags & optimizeRoll)
            g.roll = 1.0;
    }
    if (prior.focalLength > 0.0 && width > 0.0)
        g.fieldOfView = fieldOfViewFor(prior.lensKind, width, prior.focalLength);
    if (flags & optimizeTiltY)
        g.tiltY = 0.0;
    if (flags & optimizeTiltX)
        g.tiltX = 0.0;
    if (flags & optimizeShiftX)
        g.shiftX = 0.0;
    if (flags & optimizeShiftY)
        g.shiftY = 0.0;
    if (flags & optimizeLogScale)
        g.logScale = 0.0;
    context.placeNewImage(run.set, run.inUse, 0.01);
    run.fit(false);
    const bool allOneStack = context.largestStackSize(run.set) == static_cast<int32_t>(run.set.size());
    if (!allOneStack)
        run.fit(true);
    run.fieldOfViewFitted = !allOneStack;
    pairRms(anchor);
    run.quality = {run.quality.meanResidual, run.quality.meanResidual, meanPairError(run.inUse),
                   meanPairError(run.inUse)};

    for (bool firstPass = true;; firstPass = false) {
        run.reportPairs();
        const int32_t count = batchSize(static_cast<int32_t>(run.set.size()), thorough, firstPass);
        const std::vector<int32_t> next = selectNextImages(run.set, run.remaining, count);
        if (next.empty())
            break;
        run.addImageBatch(next, allOneStack, retryBatches);
    }
    showStatus("Bilder ausrichten - Optimierung...");
    if (gridActive && savedFlags.size() == context.images.size())
        for (size_t i = 0; i < savedFlags.size(); ++i)
            context.images[i]->optimizeFlags = savedFlags[i];
    context.runOptimisation(run.set, run.inUse, true, true, run.quality, true);
    run.readmitRejected(true);
    group->rmsError = computeRms(group->pairs).first;
    if (removeBadPoints && imageMatch) {
        KvMatching::removeBadControlPoints(group, *imageMatch, context.priors[0].lensKind == 4);
        // The removal can take an image out of the group (its last tentative
        // pair destroyed), so the set is rebuilt from the group, not refilled.
        run.inUse = group->pairs;
        run.set = ImageMatch::groupImages(group);
        context.runOptimisation(run.set, run.inUse, true, true, run.quality, true);
        group->rmsError = computeRms(group->pairs).first;
    }
}

void optimizeGroup(RegistrationContext& context, PairGroup* group, const ProgressRange& range,
                   const std::function<void(double)>& progress, ImageMatch* imageMatch, bool removeBadPoints,
                   bool robust)
{
    if (!group)
        return;
    context.progress = progress;
    context.progressRange = range;
    context.rankCaptureOrder(group);
    std::vector<MatchingImgPair*> pairs = group->pairs;
    std::vector<int32_t> set = ImageMatch::groupImages(group);
    BatchQuality quality;
    context.report(0.33);
    context.runOptimisation(set, pairs, true, true, quality, robust);
    group->rmsError = computeRms(group->pairs).first;
    context.report(0.66);
    if (removeBadPoints && imageMatch) {
        KvMatching::removeBadControlPoints(group, *imageMatch, context.priors[0].lensKind == 4);
        pairs = group->pairs;
        set = ImageMatch::groupImages(group);
        context.runOptimisation(set, pairs, true, true, quality, robust);
        group->rmsError = computeRms(group->pairs).first;
    }
}

void registerImages(RegistrationContext& context, PairGroup* group, const ProgressRange& range,
                    const std::function<void(double)>& progress, ImageMatch* imageMatch, bool retryBatches,
                    bool thorough, bool removeBadPoints, bool lensSearch, bool onePass)
{
    if (onePass) {
        optimizeGroup(context, group, range, progress, imageMatch, removeBadPoints, thorough);
        context.progress = {};
        return;
    }
    optimizeAlignment(context, group, range, progress, imageMatch, retryBatches, thorough, removeBadPoints);
    FocalPrior& prior = context.priors[0];
    const bool searchable = prior.lowerFocal >= 0.0 && prior.upperFocal >= 0.0 && prior.upperFocal > prior.lowerFocal;
    if (group && lensSearch && searchable && prior.lensKind == 2 && prior.pixelsPerMillimetre > 0.0 &&
        prior.focalLength / prior.pixelsPerMillimetre <= 17.0 && group->rmsError >= 0.2) {
        double best = computeRms(group->pairs).first;
        int bestPart = -1;
        const double savedFocal = prior.focalLength, savedLower = prior.lowerFocal, savedUpper = prior.upperFocal;
        static constexpr double fractions[6] = {0, 0.06, 0.16, 0.32, 0.58, 1.0};
        const double d = savedUpper - savedLower;
        auto setPart = [&](int k) {
            prior.lowerFocal = savedLower + d * fractions[k];
            prior.upperFocal = savedLower + d * fractions[k + 1];
            prior.focalLength = prior.lowerFocal + 0.5 * (prior.upperFocal - prior.lowerFocal);
        };
        for (int k = 0; k < 5; ++k) {
            setPart(k);
            optimizeAlignment(context, group, range, progress, imageMatch, false, thorough, false);
            const double rms = computeRms(group->pairs).first;
            if (rms < best) {
                best = rms;
                bestPart = k;
            }
        }
        if (bestPart >= 0) {
            setPart(bestPart);
        } else {
            prior.focalLength = savedFocal;
            prior.lowerFocal = savedLower;
            prior.upperFocal = savedUpper;
        }
        optimizeAlignment(context, group, range, progress, imageMatch, false, thorough, false);
        group->rmsError = computeRms(group->pairs).first;
        prior.focalLength = savedFocal;
        prior.lowerFocal = savedLower;
        prior.upperFocal = savedUpper;
    }
    context.progress = {};
}

} // namespace vdr::KvRegistration
