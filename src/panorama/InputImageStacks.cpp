// Exposure brackets and image stacks of input image lists.

#include <algorithm>
#include <cmath>
#include <map>

#include "panorama/InputImage.h"
#include "panorama/PanoHdrProperties.h"
#include "registration/GridAlign.h"

namespace vdr {

namespace {

// Exposure values closer than this are one level (a third of a stop, less a margin).
constexpr float levelTolerance = 0.26f;
constexpr double maxShotPause = 2.0; // seconds between the end of one shot and the next

double exposureValueOf(const InputImage* image)
{
    double ev = -1000.0;
    image->metadata.exposureValue(ev);
    return ev;
}

void clearStacks(InputImages& images)
{
    for (InputImage* image : images) {
        image->stackIndex = -1;
        image->stackMember = 0;
    }
}

} // namespace

bool InputImages::detectBrackets(int32_t& bracketCount, int32_t& exposuresPerBracket)
{
    bracketCount = 0;
    exposuresPerBracket = 1;
    clearStacks(*this);
    for (InputImage* image : *this)
        image->exifBracket = -1;
    std::vector<InputImage*> v(begin(), end());
    std::vector<double> evs;
    auto evOf = [](InputImage* image) { return exposureValueOf(image); };
    std::sort(v.begin(), v.end(), [&](InputImage* a, InputImage* b) { return evOf(a) < evOf(b); });
    if (v.size() < 5)
        return false;

    struct Level {
        double ev;
        int32_t count;
    };
    std::vector<Level> levels;
    bool invalid = false;
    double previous = -1000.0;
    for (InputImage* image : v) {
        const double ev = evOf(image);
        if (ev == -1000.0)
            invalid = true;
        if (levels.empty() || std::fabs(ev - previous) > levelTolerance) {
            levels.push_back({ev, 1});
            previous = ev;
        } else {
            ++levels.back().count;
        }
    }
    if (invalid || levels.size() < 3)
        return false;
    const int32_t c = levels[0].count;
    for (const Level& level : levels)
        if (level.count != c)
            return false;
    const int32_t levelCount = static_cast<int32_t>(levels.size());

    std::sort(v.begin(), v.end(),
              [](InputImage* a, InputImage* b) { return a->metadata.captureTime() < b->metadata.captureTime(); });
    std::vector<double> gaps;
    for (size_t i = 1; i < v.size(); ++i)
        if (evOf(v[i]) != -1000.0 && v[i - 1]->metadata.captureTime() > 0)
            gaps.push_back(static_cast<double>(v[i]->metadata.captureTime() - v[i - 1]->metadata.captureTime()));

    if (static_cast<size_t>(levelCount) * static_cast<size_t>(c) != v.size())
        return false;
    // Brackets are runs of the capture order. Without a capture time of
    // every shot that order is only the order the files came in (their
    // names, a copy's), which may mix the shots of different camera places
    // into one bracket; the stacks are then found from what the views show.
    for (InputImage* image : v)
        if (image->metadata.captureTime() <= 0)
            return false;

    for (int32_t m = 0; m < c; ++m) {
        std::vector<int32_t> hits(levels.size(), 0);
        for (int32_t p = 0; p < levelCount; ++p) {
            const double ev = evOf(v[static_cast<size_t>(m * levelCount + p)]);
            for (size_t l = 0; l < levels.size(); ++l)
                if (std::fabs(ev - levels[l].ev) <= levelTolerance) {
                    ++hits[l];
                    break;
                }
        }
        for (int32_t h : hits)
            if (h != 1)
                return false;
    }

    size_t gap = 0;
    for (int32_t m = 0; m < c; ++m) {
        for (int32_t p = 0; p < levelCount - 1 && gap < gaps.size(); ++p, ++gap) {
            const double t = v[static_cast<size_t>(m * levelCount + p)]->metadata.exposureTime();
            if (!(t > 0.0) || gaps[gap] - t > maxShotPause)
                return false;
        }
        ++gap; // the pause between two brackets is free
    }

    bracketCount = c;
    int32_t largest = 0;
    for (int32_t m = 0; m < c; ++m)
        for (int32_t p = 0; p < levelCount; ++p) {
            InputImage* image = v[static_cast<size_t>(m * levelCount + p)];
            image->stackIndex = m;
            image->stackMember = p;
            image->exifBracket = m;
            largest = std::max(largest, p);
        }
    exposuresPerBracket = largest + 1;
    return true;
}

bool InputImage::sameStackAs(const InputImage& other, const GridAlign* grid, int32_t index, int32_t otherIndex) const
{
    if (image && other.image) {
        const double overlap = geometry.viewOverlap(*image, other.geometry, *other.image);
        if (overlap >= static_cast<double>(0.96f))
            return true;
    }
    if (!grid || !grid->enabled || !grid->imageList)
        return false;
    const int32_t n = static_cast<int32_t>(grid->imageList->size());
    if (index < 0 || otherIndex < 0 || index >= n || otherIndex >= n)
        return false;
    const int32_t a = grid->imageList->indexOf(this);
    const int32_t b = grid->imageList->indexOf(&other);
    const GridPosition pa = grid->gridPosition(a, n);
    const GridPosition pb = grid->gridPosition(b, n);
    return pa.row >= 0 && pa.column >= 0 && pb.row >= 0 && pb.column >= 0 && pa.row == pb.row &&
           pa.column == pb.column;
}

bool InputImages::buildStacks(const InputImages& list, const GridAlign* grid, int32_t& stackCount,
                              int32_t& maxStackSize, bool keepAll)
{
    stackCount = 0;
    maxStackSize = 1;
    if (list.size() < 2)
        return false;
    clearStacks(*this);
    for (InputImage* image : list) {
        image->stackIndex = -1;
        image->stackMember = 0;
    }
    int32_t stack = 0;
    for (size_t s = 0; s < list.size(); ++s) {
        InputImage* first = list[s];
        if (first->stackIndex >= 0)
            continue;
        int32_t member = 0;
        bool joined = false;
        for (size_t t = s + 1; t < list.size(); ++t) {
            InputImage* candidate = list[t];
            if (candidate->stackIndex >= 0)
                continue;
            if (!first->sameStackAs(*candidate, grid, static_cast<int32_t>(s), static_cast<int32_t>(t)))
                continue;
            if (!joined) {
                first->stackIndex = stack;
                first->stackMember = member++;
                joined = true;
            }
            candidate->stackIndex = stack;
            candidate->stackMember = member++;
        }
        if (joined) {
            ++stackCount;
            ++stack;
        }
    }
    if (!keepAll && stackCount >= 1)
        refineStacks(list, stackCount);
    for (InputImage* image : list)
        if (image->stackIndex >= 0)
            maxStackSize = std::max(maxStackSize, image->stackMember + 1);
    return stackCount > 0;
}

void InputImages::refineStacks(const InputImages& list, int32_t& stackCount)
{
    std::map<int32_t, std::vector<InputImage*>> stacks;
    for (InputImage* image : list)
        if (image->stackIndex >= 0)
            stacks[image->stackIndex].push_back(image);
    auto factor = [](const InputImage* image) {
        return image->geometry.exposure ? static_cast<double>(image->geometry.exposure->exposure) : 0.0;
    };
    bool removed = false;
    for (auto it = stacks.rbegin(); it != stacks.rend();) {
        auto& members = it->second;
        std::stable_sort(members.begin(), members.end(), [&](const InputImage* a, const InputImage* b) {
            // Images without a correction never compare as smaller.
            return a->geometry.exposure && b->geometry.exposure && factor(a) < factor(b);
        });
        const double spread = std::fabs(std::log2(factor(members.front())) - std::log2(factor(members.back())));
        if (!(spread >= static_cast<double>(levelTolerance))) {
            for (InputImage* image : members) {
                image->stackIndex = -1;
                image->stackMember = 0;
            }
            it = decltype(it)(stacks.erase(std::next(it).base()));
            --stackCount;
            removed = true;
        } else {
            ++it;
        }
    }
    int32_t number = 0;
    for (auto& [index, members] : stacks) {
        for (size_t p = 0; p < members.size(); ++p) {
            if (removed)
                members[p]->stackIndex = number;
            members[p]->stackMember = static_cast<int32_t>(p);
        }
        ++number;
    }
}

bool InputImages::stackLists(const InputImages& list, const GridAlign* grid, int32_t& stackCount,
                             std::vector<std::vector<int32_t>>& lists, int32_t& maxListSize)
{
    lists.clear();
    maxListSize = 1;
    int32_t maxStack = 1;
    if (!buildStacks(list, grid, stackCount, maxStack, false))
        return false;
    lists.assign(static_cast<size_t>(stackCount), {});
    for (size_t b = 0; b < list.size(); ++b) {
        const int32_t k = list[b]->stackIndex;
        if (k >= 0 && k < stackCount)
            lists[static_cast<size_t>(k)].push_back(static_cast<int32_t>(b));
        else
            lists.push_back({static_cast<int32_t>(b)});
    }
    for (const auto& l : lists)
        maxListSize = std::max(maxListSize, static_cast<int32_t>(l.size()));
    return true;
}

bool updateBlendStacks(hdr::PanoHdrProperties& stacks, InputImages& all, const InputImages& list,
                       const GridAlign* grid, int32_t& hdrMode)
{
    std::lock_guard<std::mutex> lock(stacks.mutex);
    auto singleImages = [&] {
        stacks.bracketSize = 3;
        stacks.bracketSetCount = 0;
        stacks.stacks.clear();
    };
    if (hdrMode == 3) {
        singleImages();
        return false;
    }
    int32_t largest = 1;
    all.stackLists(list, grid, stacks.bracketSetCount, stacks.stacks, largest);
    stacks.bracketSize = largest;
    if (hdrMode != 1 || (stacks.bracketSetCount != 0 && stacks.bracketSize > 1))
        return false;
    hdrMode = 3;
    singleImages();
    return true;
}

} // namespace vdr
