#include "matching/ImageMatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "panorama/InputImage.h"
#include "panorama/RegistrationConfig.h"
#include "registration/GridAlign.h"
#include "threading/ThreadPool.h"

#include <unordered_set>

namespace vdr::KvMatching {

ImageMatch::~ImageMatch()
{
    clearGroups();
    clearPairs();
}

void ImageMatch::clearPairs()
{
    pairs.clear();
}

void ImageMatch::clearGroups()
{
    groups.clear();
}

int32_t countLinkedFeatures(const InputImages& images, int32_t a, int32_t b)
{
    const std::vector<Keypoint*>& ka = images[static_cast<size_t>(a)]->keypoints.keypoints;
    const std::vector<Keypoint*>& kb = images[static_cast<size_t>(b)]->keypoints.keypoints;
    for (Keypoint* k : ka)
        k->mark = 0;
    for (Keypoint* k : kb)
        k->mark = 0;
    int32_t count = 0;
    for (const Keypoint* k : ka)
        for (const KeypointCandidate& slot : k->candidates)
            if (slot.matchImage == b && slot.match) {
                ++count;
                slot.match->mark = 1;
            }
    for (const Keypoint* k : kb) {
        if (k->mark != 0)
            continue;
        for (const KeypointCandidate& slot : k->candidates)
            if (slot.matchImage == a && slot.match)
                ++count;
    }
    return count;
}

void assignStackNumbers(const ImagePairsList& pairs, std::vector<int32_t>& numbers, int32_t imageCount, bool unused)
{
    std::vector<const MatchingImgPair*> view;
    view.reserve(pairs.size());
    for (const auto& pair : pairs.pairs)
        view.push_back(pair.get());
    assignStackNumbers(view, numbers, imageCount, unused);
}

void assignStackNumbers(const std::vector<const MatchingImgPair*>& pairs, std::vector<int32_t>& numbers,
                        int32_t imageCount, bool)
{
    const size_t n = static_cast<size_t>(std::max(0, imageCount));
    numbers.assign(n, -1);
    std::vector<std::vector<int32_t>> neighbours(n);
    for (const MatchingImgPair* pair : pairs) {
        if (!pair->stackPair)
            continue;
        const int32_t i = pair->index1, j = pair->index2;
        if (i < 0 || j < 0 || static_cast<size_t>(i) >= n || static_cast<size_t>(j) >= n)
            continue;
        neighbours[static_cast<size_t>(i)].push_back(j);
        neighbours[static_cast<size_t>(j)].push_back(i);
    }
    int32_t next = 0;
    std::vector<int32_t> stack;
    for (size_t start = 0; start < n; ++start) {
        if (numbers[start] != -1 || neighbours[start].empty())
            continue;
        // Depth first, iteratively so that long stacks cannot exhaust the call stack.
        stack.assign(1, static_cast<int32_t>(start));
        numbers[start] = next;
        while (!stack.empty()) {
            const int32_t image = stack.back();
            stack.pop_back();
            for (int32_t other : neighbours[static_cast<size_t>(image)]) {
                if (numbers[static_cast<size_t>(other)] != -1)
                    continue;
                numbers[static_cast<size_t>(other)] = next;
                stack.push_back(other);
            }
        }
        ++next;
    }
    for (size_t i = 0; i < n; ++i)
        if (numbers[i] == -1)
            numbers[i] = next++;
}

bool sameBracket(const InputImages& images, int32_t a, int32_t b)
{
    const int32_t first = images[static_cast<size_t>(a)]->exifBracket;
    const int32_t second = images[static_cast<size_t>(b)]->exifBracket;
    return first >= 0 && first == second;
}

bool showsOneView(const MatchingImgPair& pair, const KeypointList& first, const KeypointList& second)
{
    if (pair.controlPoints.empty() || pair.size1.x <= 0 || pair.size1.y <= 0 || pair.size2.x <= 0 ||
        pair.size2.y <= 0)
        return false;
    // Cells of the first frame; the second frame's points are taken to the
    // same cells through the frames' sizes, as one view shot twice puts them.
    constexpr int32_t columns = 8, rows = 6;
    // A cell that holds this many features of each frame shows detail in
    // both; fewer is sky, haze or a plain wall, where no match is expected.
    constexpr int32_t detailed = 3;
    const auto cellOf = [&](double x, double y, double width, double height) {
        const int32_t c = std::clamp(static_cast<int32_t>(x * columns / width), 0, columns - 1);
        const int32_t r = std::clamp(static_cast<int32_t>(y * rows / height), 0, rows - 1);
        return static_cast<size_t>(r * columns + c);
    };
    std::array<int32_t, columns * rows> features1{}, features2{};
    std::array<uint8_t, columns * rows> matched{};
    for (const Keypoint* k : first.keypoints)
        ++features1[cellOf(k->x, k->y, pair.size1.x, pair.size1.y)];
    for (const Keypoint* k : second.keypoints)
        ++features2[cellOf(k->x, k->y, pair.size2.x, pair.size2.y)];
    for (const ControlPoint& p : pair.controlPoints)
        matched[cellOf(p.x1, p.y1, pair.size1.x, pair.size1.y)] = 1;
    int32_t cells = 0, reached = 0;
    for (size_t c = 0; c < matched.size(); ++c)
        if (features1[c] >= detailed && features2[c] >= detailed) {
            ++cells;
            reached += matched[c];
        }
    // Without features to compare, the spread over the frame decides.
    if (cells == 0)
        return coversTheFrame(pair);
    return 2 * reached >= cells;
}

bool coversTheFrame(const MatchingImgPair& pair)
{
    if (pair.controlPoints.empty())
        return false;
    double minX = pair.size1.x, minY = pair.size1.y, maxX = 0.0, maxY = 0.0;
    for (const ControlPoint& p : pair.controlPoints) {
        minX = std::min(minX, p.x1);
        maxX = std::max(maxX, p.x1);
        minY = std::min(minY, p.y1);
        maxY = std::max(maxY, p.y1);
    }
    return 2.0 * (maxX - minX) >= pair.size1.x && 2.0 * (maxY - minY) >= pair.size1.y;
}

bool spreadCheck(const MatchingImgPair& pair)
{
    int32_t minX1 = pair.size1.x, minY1 = pair.size1.y, maxX1 = 0, maxY1 = 0;
    int32_t minX2 = pair.size2.x, minY2 = pair.size2.y, maxX2 = 0, maxY2 = 0;
    for (const ControlPoint& p : pair.controlPoints) {
        const int32_t x1 = static_cast<int32_t>(p.x1), y1 = static_cast<int32_t>(p.y1);
        const int32_t x2 = static_cast<int32_t>(p.x2), y2 = static_cast<int32_t>(p.y2);
        minX1 = std::min(minX1, x1);
        maxX1 = std::max(maxX1, x1);
        minY1 = std::min(minY1, y1);
        maxY1 = std::max(maxY1, y1);
        minX2 = std::min(minX2, x2);
        maxX2 = std::max(maxX2, x2);
        minY2 = std::min(minY2, y2);
        maxY2 = std::max(maxY2, y2);
    }
    const bool first = 10 * int64_t(maxX1 - minX1) > pair.size1.x || 10 * int64_t(maxY1 - minY1) > pair.size1.y;
    const bool second = 10 * int64_t(maxX2 - minX2) > pair.size2.x || 10 * int64_t(maxY2 - minY2) > pair.size2.y;
    return first && second;
}

std::unique_ptr<MatchingImgPair> ImageMatch::createPair(int32_t i, int32_t j, int32_t linkCount)
{
    if (i > j)
        std::swap(i, j);
    const InputImage* a = (*images)[static_cast<size_t>(i)];
    const InputImage* b = (*images)[static_cast<size_t>(j)];
    const tpoint size1{a->image ? a->image->width : 0, a->image ? a->image->height : 0};
    const tpoint size2{b->image ? b->image->width : 0, b->image ? b->image->height : 0};
    double focal1 = a->image ? a->geometry.focalLengthPixels(*a->image) : 1.0;
    double focal2 = b->image ? b->geometry.focalLengthPixels(*b->image) : 1.0;
    const KvRegistration::ImageDistortion* d1 = a->geometry.distortion.get();
    const KvRegistration::ImageDistortion* d2 = b->geometry.distortion.get();
    std::unique_ptr<KvRegistration::ImageDistortion> circle1, circle2;
    auto hasCircle = [](const InputImage* image) {
        return image->geometry.circleCentreX >= 0.0 && image->geometry.circleDiameter > 0.0;
    };
    if (hasCircle(a) && hasCircle(b) && a->image && b->image) {
        // Both images show a fisheye circle: a 180-degree circle decides the focal length.
        auto circleFocal = [](const InputImage* image) {
            double fov = 180.0 / image->geometry.circleDiameter;
            if (image->image->width > image->image->height)
                fov *= static_cast<double>(image->image->width) / image->image->height;
            return focalLengthPixels(*image->image, fov, 4);
        };
        auto circleDistortion = [](const InputImage* image) {
            auto d = std::make_unique<KvRegistration::ImageDistortion>(false);
            d->lensKind = 4;
            d->buildInverseTable(image->image->width, image->image->height);
            d->updateValidRadius(image->image->width, image->image->height);
            return d;
        };
        focal1 = circleFocal(a);
        focal2 = circleFocal(b);
        circle1 = circleDistortion(a);
        circle2 = circleDistortion(b);
        d1 = circle1.get();
        d2 = circle2.get();
    }
    return std::make_unique<MatchingImgPair>(*images, i, j, size1, size2, focal1, focal2, linkCount, d1, d2, false);
}

void ImageMatch::buildGroups()
{
    groups.clear();
    for (const auto& pair : pairs.pairs)
        pair->flag = 0;
    for (const auto& seed : pairs.pairs) {
        if (seed->flag)
            continue;
        auto group = std::make_unique<PairGroup>();
        seed->flag = 1;
        group->pairs.push_back(seed.get());
        // Depth first over shared images: first the pairs touching the
        // starting pair's first image, then those touching its second.
        std::function<void(int32_t)> visitImage = [&](int32_t image) {
            for (const auto& other : pairs.pairs) {
                if (other->flag || (other->index1 != image && other->index2 != image))
                    continue;
                other->flag = 1;
                group->pairs.push_back(other.get());
                visitImage(other->index1);
                visitImage(other->index2);
            }
        };
        visitImage(seed->index1);
        visitImage(seed->index2);
        groups.push_back(std::move(group));
    }
}

void ImageMatch::updateGroups()
{
    buildGroups();
    PairGroup* largest = largestGroup();
    std::unique_ptr<PairGroup> kept;
    for (auto& group : groups)
        if (group.get() == largest)
            kept = std::move(group);
    groups.clear();
    if (!kept)
        return;
    double total = 0.0;
    size_t totalCount = 0;
    for (MatchingImgPair* pair : kept->pairs) {
        double sum = 0.0;
        for (const ControlPoint& p : pair->controlPoints)
            sum += p.error * p.error;
        pair->rmsError = pair->controlPoints.empty() ? 0.0 : std::sqrt(sum / pair->controlPoints.size());
        total += sum;
        totalCount += pair->controlPoints.size();
    }
    kept->rmsError = totalCount == 0 ? 0.0 : std::sqrt(total / totalCount);
    groups.push_back(std::move(kept));
}

PairGroup* ImageMatch::largestGroup() const
{
    PairGroup* best = nullptr;
    for (const auto& group : groups)
        if (!best || group->pairs.size() > best->pairs.size())
            best = group.get();
    return best;
}

std::vector<int32_t> ImageMatch::groupImages(const PairGroup* group)
{
    std::vector<int32_t> indices;
    if (!group)
        return indices;
    for (const MatchingImgPair* pair : group->pairs) {
        indices.push_back(pair->index1);
        indices.push_back(pair->index2);
    }
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

int32_t ImageMatch::groupImageCount(const PairGroup* group)
{
    return static_cast<int32_t>(groupImages(group).size());
}

void ImageMatch::groupImageIndices(const PairGroup* group, std::vector<int32_t>& out)
{
    std::fill(out.begin(), out.end(), 0);
    const std::vector<int32_t> indices = groupImages(group);
    std::copy_n(indices.begin(), std::min(indices.size(), out.size()), out.begin());
}

namespace {

float pairScore(const MatchingImgPair* p)
{
    return static_cast<float>(p->referenceCount * (p->tentative ? 0.6 : 1.0));
}

void assignPairSlot(MatchingImgPair* p, int32_t m, std::vector<MatchingImgPair*>& table, bool sameStackRule,
                    const std::vector<int32_t>& stacks)
{
    const float score = pairScore(p);
    auto stackOf = [&](int32_t image) {
        return image >= 0 && static_cast<size_t>(image) < stacks.size() ? stacks[static_cast<size_t>(image)] : -1;
    };
    if (sameStackRule) {
        const int32_t s1 = stackOf(p->index1), s2 = stackOf(p->index2);
        bool found = false;
        int replacements = 0;
        for (MatchingImgPair*& slot : table) {
            MatchingImgPair* q = slot;
            if (!q || q == p || q->stackPair)
                continue;
            const int32_t t1 = stackOf(q->index1), t2 = stackOf(q->index2);
            if (!((t1 == s1 && t2 == s2) || (t1 == s2 && t2 == s1)))
                continue;
            found = true;
            if (score > pairScore(q)) {
                slot = p;
                if (++replacements == 2)
                    break;
            }
        }
        if (found)
            return;
    }
    auto row = [&](int32_t image) { return table.begin() + static_cast<std::ptrdiff_t>(image) * m; };
    if (m <= 0)
        return;
    {
        auto first = row(p->index1);
        auto chosen = std::find(first, first + m, nullptr);
        if (chosen == first + m)
            chosen = first + (m - 1);
        if (!*chosen || pairScore(*chosen) < score)
            *chosen = p;
    }
    {
        auto first = row(p->index2);
        auto chosen = std::find(first, first + m, nullptr);
        if (chosen == first + m) {
            chosen = first;
            for (auto it = first; it != first + m; ++it)
                if (pairScore(*it) < pairScore(*chosen))
                    chosen = it;
        }
        if (!*chosen || pairScore(*chosen) < score)
            *chosen = p;
    }
}

} // namespace

int32_t ImageMatch::matchImages(const GridAlign* grid, const hdr::PanoHdrProperties*, int32_t maxPairPoints,
                                bool wide, const _REGISTRATION_CONFIG& config, const _tprogress_info* progressInfo,
                                const MatchingProgressFn& progress)
{
    clearPairs();
    if (!images) {
        updateGroups();
        return 1;
    }
    const int32_t n = static_cast<int32_t>(images->size());
    std::vector<LinkEntry> links(static_cast<size_t>(n) * static_cast<size_t>(std::max(n, 0)));
    for (int32_t e = 0; e + 1 < n; ++e) {
        for (int32_t i = e + 1; i < n; ++i)
            links[static_cast<size_t>(e) * n + i] = {i, e, countLinkedFeatures(*images, e, i)};
        // The most promising partners first; a stable sort keeps equal counts in index order.
        std::stable_sort(links.begin() + static_cast<std::ptrdiff_t>(e) * n,
                         links.begin() + static_cast<std::ptrdiff_t>(e + 1) * n,
                         [](const LinkEntry& a, const LinkEntry& b) { return a.linkCount > b.linkCount; });
    }
    // Every pair to try, row by row in the order of the link table.
    struct Attempt {
        int32_t image;
        int32_t slot;
    };
    std::vector<Attempt> attempts;
    for (int32_t a = 0; a < n; ++a)
        for (int32_t slot = 0; slot < n; ++slot) {
            if (links[static_cast<size_t>(a) * n + slot].linkCount < 0)
                break;
            attempts.push_back({a, slot});
        }
    std::vector<std::unique_ptr<MatchingImgPair>> candidates;
    candidates.reserve(static_cast<size_t>((maxPairsPerImage + maxStackPairsPerImage) * std::max(n, 0)));

    auto inGrid = [&](int32_t x) {
        return grid && grid->enabled && x >= grid->firstImage && x - grid->firstImage < grid->slotCount();
    };
    auto overlapFor = [&]() {
        _tpointd overlap{-1.0, -1.0};
        if (!grid || !grid->strictOverlaps)
            return overlap;
        const double fov = grid->imageFov > 0.0 ? grid->imageFov : 20.0;
        const double vfov = grid->imageVFov > 0.0 ? grid->imageVFov : 20.0;
        if (grid->horizontalMode == 0)
            overlap.x = grid->horizontalOverlap * 0.01;
        else if (grid->horizontalMode == 2)
            overlap.x = std::max(0.05, 1.0 - 360.0 / (grid->columnCount(std::max(1, n)) * fov));
        else
            overlap.x = std::max(0.05, 1.0 - grid->horizontalAngle / fov);
        overlap.y = grid->verticalMode == 0 ? grid->verticalOverlap * 0.01
                                            : std::max(0.05, 1.0 - grid->verticalAngle / vfov);
        return overlap;
    };
    const _tpointd expectedOverlap = overlapFor();

    // Each attempt writes only its own entry, so the pairs keep the order of
    // the attempts whichever worker made them.
    std::vector<std::unique_ptr<MatchingImgPair>> made(attempts.size());
    auto matchAttempt = [&](int t) {
        const int32_t a = attempts[static_cast<size_t>(t)].image;
        const bool aInGrid = inGrid(a);
        std::array<int32_t, 8> neighbours{};
        neighbours.fill(-1);
        if (aInGrid)
            neighbours = grid->surroundingCells(a, n);
        const LinkEntry& entry = links[static_cast<size_t>(a) * n + attempts[static_cast<size_t>(t)].slot];
        const int32_t e = entry.otherImage;
        int32_t code = gridPairNone;
        const bool bothInGrid = aInGrid && inGrid(e);
        if (bothInGrid) {
            if (std::find(neighbours.begin(), neighbours.end(), e) == neighbours.end())
                return;
            const GridPosition pa = grid->gridPosition(a, n), pe = grid->gridPosition(e, n);
            const int32_t columns = grid->columnCount(n);
            const bool left = pe.column == pa.column - 1 || (pa.column == 0 && pe.column == columns - 1);
            const bool right = pe.column == pa.column + 1 || (pa.column == columns - 1 && pe.column == 0);
            const bool sameColumn = pe.column == pa.column;
            const int32_t dr = pe.row - pa.row;
            const int rowClass = dr == 0 ? 0 : (dr == -1 ? 1 : (dr == 1 ? 2 : 3));
            static constexpr int32_t table[3][4] = {{0, 4, 6, 9}, {8, 2, 3, 9}, {1, 5, 7, 9}};
            if (sameColumn)
                code = table[1][rowClass];
            else if (left)
                code = table[0][rowClass];
            else if (right)
                code = table[2][rowClass];
            else
                code = gridPairNotAdjacent;
        }
        std::unique_ptr<MatchingImgPair> pair;
        {
            std::lock_guard<std::mutex> lock(mutex);
            pair = createPair(a, e, entry.linkCount);
            pair->gridRestricted = bothInGrid ? 1 : 0;
        }
        pair->ransacFilter(true, wide, config, code, expectedOverlap, grid ? grid->rollAngle : 0.0,
                           grid && grid->order == 0);
        const size_t c = pair->controlPoints.size();
        if (static_cast<double>(c) < 0.22 * pair->overlapCount + 5 || !spreadCheck(*pair))
            return;
        pair->referenceCount = static_cast<int32_t>(c);
        // Read before the thinning below: one view shot twice matches in
        // every detailed cell, but the points kept after thinning reach only
        // some of them, however many the pair holds.
        const bool oneView = showsOneView(*pair, (*images)[static_cast<size_t>(pair->index1)]->keypoints,
                                          (*images)[static_cast<size_t>(pair->index2)]->keypoints);
        pair->areaFilter(maxPairPoints);
        pair->stackPair = pair->isStackPair() ? 1 : 0;
        // Only the frames of one Exif bracket are known to show one view.
        // Any other two were shot at two camera places, but for a bracket
        // shot again at one place, or a set whose files tell no bracket
        // (no capture times, any names). Points that barely move between
        // them in one patch of the frame are a repeated structure (a
        // treetop, a window) met at about the same place in two views:
        // taken as a stack link, they would lay one camera place onto the
        // other. One view shot twice matches wherever both frames show
        // detail.
        if (pair->stackPair && !sameBracket(*images, pair->index1, pair->index2) && !oneView)
            return;
        made[static_cast<size_t>(t)] = std::move(pair);
    };
    ThreadPool::ProgressFn report;
    if (progress && progressInfo && progressInfo->scale > 0)
        report = [progress, info = *progressInfo](double f) {
            progress((info.start + (info.end - info.start) * f) / info.scale);
        };
    // One task per pair: pairs differ widely in cost (most of a row's
    // partners share few links and end early), so the queue hands them out
    // as workers become free instead of fixing rows to workers. A pair's
    // cost grows with its links, so the queue starts with the most linked
    // pairs: the last tasks handed out are short ones, and no worker is left
    // with a long pair while the others have ended. Each attempt seeds its
    // own draws and writes only its own entry, so the order changes nothing
    // but the time.
    std::vector<int32_t> byCost(attempts.size());
    for (size_t t = 0; t < byCost.size(); ++t)
        byCost[t] = static_cast<int32_t>(t);
    auto linksOf = [&](int32_t t) {
        const Attempt& at = attempts[static_cast<size_t>(t)];
        return links[static_cast<size_t>(at.image) * n + at.slot].linkCount;
    };
    std::stable_sort(byCost.begin(), byCost.end(), [&](int32_t x, int32_t y) { return linksOf(x) > linksOf(y); });
    if (!attempts.empty())
        mainPool.loop(
            0, static_cast<int>(attempts.size()), [&](int r) { matchAttempt(byCost[static_cast<size_t>(r)]); },
            LoopPerIndex, report, 0, 0, 0);
    for (auto& pair : made)
        if (pair)
            candidates.push_back(std::move(pair));

    // The candidates are in the order of the attempts, and the stable sort
    // keeps that order for equal reference counts, so the result does not
    // depend on how the tasks were spread over the workers.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a->index1 < b->index1 || (a->index1 == b->index1 && a->referenceCount > b->referenceCount);
    });
    std::vector<int32_t> stacks(static_cast<size_t>(std::max(n, 0)), -1);
    {
        std::vector<const MatchingImgPair*> view;
        for (const auto& c : candidates)
            view.push_back(c.get());
        assignStackNumbers(view, stacks, n, false);
    }
    std::vector<MatchingImgPair*> ordinary(static_cast<size_t>(std::max(n, 0) * std::max(maxPairsPerImage, 0)), nullptr);
    std::vector<MatchingImgPair*> stacked(static_cast<size_t>(std::max(n, 0) * std::max(maxStackPairsPerImage, 0)),
                                          nullptr);
    for (const auto& c : candidates) {
        if (c->stackPair)
            assignPairSlot(c.get(), maxStackPairsPerImage, stacked, false, stacks);
        else
            assignPairSlot(c.get(), maxPairsPerImage, ordinary, true, stacks);
    }
    std::unordered_set<const MatchingImgPair*> taken;
    std::vector<MatchingImgPair*> order;
    for (const auto* table : {&ordinary, &stacked})
        for (MatchingImgPair* p : *table)
            if (p && taken.insert(p).second)
                order.push_back(p);
    for (MatchingImgPair* p : order)
        for (auto& c : candidates)
            if (c.get() == p)
                pairs.append(std::move(c));
    candidates.clear();
    updateGroups();
    return 1;
}

} // namespace vdr::KvMatching
