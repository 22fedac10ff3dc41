#include "matching/FeatureMatch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "matching/CandidateInsertion.h"
#include "matching/KdTree.h"
#include "panorama/InputImage.h"
#include "panorama/RegistrationConfig.h"
#include "threading/ThreadPool.h"

namespace vdr::KvMatching {

namespace {

constexpr int32_t componentCount = Keypoint::descriptorLength;
constexpr double emptyDistance = 1000000.0;

void clearSlot(KeypointCandidate& slot)
{
    slot.match = nullptr;
    slot.matchImage = -1;
    slot.distance = emptyDistance;
    slot.ratio = 0.0;
}

bool inside(const trect* r, const Keypoint& k)
{
    return !r || (k.x >= r->left && k.x < r->right && k.y >= r->top && k.y < r->bottom);
}

const std::array<uint8_t, 65536>& bitCounts()
{
    static const std::array<uint8_t, 65536> table = [] {
        std::array<uint8_t, 65536> t{};
        for (uint32_t i = 0; i < 65536; ++i)
            t[i] = static_cast<uint8_t>(std::popcount(i));
        return t;
    }();
    return table;
}

// The 8-bit colour of one work-image pixel; false for pixel types without one.
bool rgb8At(const PanoImage& image, int32_t x, int32_t y, int32_t rgb[3])
{
    const uint8_t* row = image.getRow(y);
    switch (image.getPixelType()) {
    case kPixelRgba8:
        for (int c = 0; c < 3; ++c)
            rgb[c] = row[4 * x + c];
        return true;
    case kPixelRgba16: {
        const uint16_t* p = reinterpret_cast<const uint16_t*>(row) + 4 * x;
        for (int c = 0; c < 3; ++c)
            rgb[c] = p[c] >> 8;
        return true;
    }
    case kPixelRgbaHalf:
    case kPixelRgbaFloat: {
        float v[4];
        if (image.getPixelType() == kPixelRgbaHalf) {
            const uint16_t* p = reinterpret_cast<const uint16_t*>(row) + 4 * x;
            for (int c = 0; c < 4; ++c)
                v[c] = halfdetail::halfToFloatTable[p[c]];
        } else {
            std::memcpy(v, row + 16 * static_cast<size_t>(x), sizeof v);
        }
        uint8_t out[4];
        pixelFloatToRgba8(v, out);
        for (int c = 0; c < 3; ++c)
            rgb[c] = out[c];
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void markSkyKeypoints(const FeatureMatch& featureMatch, const InputImages& images)
{
    const double skyWeight = 0.5 * (featureMatch.config ? featureMatch.config->skyWeightFactor : 0.12);
    // Each keypoint reads its own image and writes only its own weight: the
    // images are marked side by side.
    mainPool.loop(0, static_cast<int>(images.size()), [&](int i) {
        const InputImage* image = images[static_cast<size_t>(i)];
        if (!image->image || !image->workImage)
            return;
        const PanoImage& work = *image->workImage;
        const double sx = static_cast<double>(image->image->width) / work.width;
        const double sy = static_cast<double>(image->image->height) / work.height;
        for (Keypoint* k : image->keypoints.keypoints) {
            const int32_t cx = static_cast<int32_t>(k->x / sx + 0.5), cy = static_cast<int32_t>(k->y / sy + 0.5);
            int64_t sum[3] = {0, 0, 0};
            int64_t n = 0;
            for (int32_t y = cy - 2; y <= cy + 2; ++y)
                for (int32_t x = cx - 2; x <= cx + 2; ++x) {
                    int32_t rgb[3];
                    if (x < 0 || y < 0 || x >= work.width || y >= work.height || !rgb8At(work, x, y, rgb))
                        continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += rgb[c];
                    ++n;
                }
            if (n == 0)
                continue;
            double rgb[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = static_cast<double>((sum[c] + n / 2) / n) / 255.0;
            const double v = std::max({rgb[0], rgb[1], rgb[2]});
            const double delta = v - std::min({rgb[0], rgb[1], rgb[2]});
            if (v == 0.0)
                continue;
            const double s = delta / v;
            if (s == 0.0)
                continue;
            double h;
            if (rgb[0] == v)
                h = 60.0 * (rgb[1] - rgb[2]) / delta;
            else if (rgb[1] == v)
                h = 60.0 * (rgb[2] - rgb[0]) / delta + 120.0;
            else
                h = 60.0 * (rgb[0] - rgb[1]) / delta + 240.0;
            if (h < 0.0)
                h += 360.0;
            else if (h > 360.0)
                h -= 360.0;
            if (h >= 190.0 && h <= 219.0 && s >= 0.05 && s <= 0.6 && v >= 0.3 && v <= 0.995)
                k->weight = static_cast<float>(skyWeight);
        }
    }, LoopPerIndex, {}, 0, 0, 0);
}

float descriptorDistance(const float* a, const float* b)
{
    float sum = 0.0f;
    for (int32_t i = 0; i < componentCount; i += 4) {
        const float d0 = a[i] - b[i], d1 = a[i + 1] - b[i + 1], d2 = a[i + 2] - b[i + 2], d3 = a[i + 3] - b[i + 3];
        sum += d0 * d0 + d1 * d1 + d2 * d2 + d3 * d3;
    }
    return std::sqrt(sum);
}

int32_t hammingDistance(const uint8_t* a, const uint8_t* b)
{
    const auto& counts = bitCounts();
    int32_t d = 0;
    for (int32_t i = 0; i < Keypoint::binaryDescriptorBytes; i += 2) {
        const uint32_t x = static_cast<uint32_t>(a[i] ^ b[i]) | (static_cast<uint32_t>(a[i + 1] ^ b[i + 1]) << 8);
        d += counts[x];
    }
    return d;
}

bool insertCandidate(Keypoint* p, double d, KeypointCandidate* entries, int32_t k)
{
    return insertCandidate(p, p->imageIndex, d, entries, k);
}

bool insertCandidate(Keypoint* p, int32_t image, double d, KeypointCandidate* entries, int32_t k)
{
    return insertCandidateInto(p, image, d, entries, k);
}

void resetCandidates(const InputImages& images)
{
    for (size_t i = 0; i < images.size(); ++i)
        for (Keypoint* k : images[i]->keypoints.keypoints) {
            for (KeypointCandidate& slot : k->candidates)
                clearSlot(slot);
            k->imageIndex = static_cast<int32_t>(i);
        }
}

void mirrorCandidates(const InputImages& images, int32_t k)
{
    for (size_t i = 0; i < images.size(); ++i)
        for (Keypoint* p : images[i]->keypoints.keypoints)
            for (int32_t j = 0; j < k; ++j) {
                const KeypointCandidate slot = p->candidates[j];
                if (slot.match)
                    insertCandidate(p, slot.distance, slot.match->candidates, k);
            }
}

void applyRatioTest(const InputImages& images, int32_t k, double threshold)
{
    for (size_t i = 0; i < images.size(); ++i)
        for (Keypoint* p : images[i]->keypoints.keypoints)
            for (int32_t j = 0; j < k; ++j)
                if (p->candidates[j].ratio > threshold) {
                    p->candidates[j].match = nullptr;
                    p->candidates[j].matchImage = -1;
                }
}

void FeatureMatch::findNeighbours(const InputImages& images, const std::vector<const trect*>* rects, int32_t unused,
                                  const _tprogress_info* progressInfo, const MatchingProgressFn& progress)
{
    bool binary = false;
    for (const InputImage* image : images)
        if (!image->keypoints.keypoints.empty()) {
            const Keypoint* first = image->keypoints.keypoints.front();
            binary = first->descriptorKind == 1 || (first->binaryDescriptor && !first->descriptor);
            break;
        }
    resetCandidates(images);
    if (binary) {
        findNeighboursBinary(images);
        return;
    }
    std::vector<int32_t> identities(images.size());
    for (size_t i = 0; i < identities.size(); ++i)
        identities[i] = static_cast<int32_t>(i);
    findNeighboursVector(images, identities, unused, rects, progressInfo, progress, false);
}

int32_t FeatureMatch::findNeighboursVector(const InputImages& images, const std::vector<int32_t>& identities,
                                           int32_t, const std::vector<const trect*>* rects,
                                           const _tprogress_info* progressInfo, const MatchingProgressFn& progress,
                                           bool)
{
    size_t total = 0;
    for (const InputImage* image : images)
        total += image->keypoints.keypoints.size();
    if (images.size() < 2 || total < 2)
        return 1;
    const int32_t k = std::min<int32_t>(static_cast<int32_t>(images.size()) - 1, 4);
    auto rectOf = [&](size_t i) -> const trect* {
        return rects && i < rects->size() ? (*rects)[i] : nullptr;
    };
    auto usable = [&](size_t i, const Keypoint& kp) {
        return !kp.masked && kp.descriptor && inside(rectOf(i), kp);
    };
    std::vector<Keypoint*> points;
    // The queries in image order; query i is the tree's point i.
    struct Query {
        Keypoint* point;
        int32_t identity;
    };
    std::vector<Query> queries;
    for (size_t i = 0; i < images.size(); ++i) {
        const int32_t identity = i < identities.size() ? identities[i] : static_cast<int32_t>(i);
        for (Keypoint* kp : images[i]->keypoints.keypoints)
            if (usable(i, *kp)) {
                points.push_back(kp);
                queries.push_back({kp, identity});
            }
    }
    ThreadPool& tasks = pool ? *pool : mainPool;
    const KdTree tree(points, config->ratioThreshold, config->maxDescriptorDistance, &tasks);
    const int32_t a = static_cast<int32_t>(std::min<size_t>(total, INT32_MAX / 8));
    const int32_t budget = std::min(config->maxSearchChecks, std::max(config->minSearchChecks, (8 * a) / 100));
    const double maxDistance = config->maxDescriptorDistance;
    const KdSearchFn search = kdSearchOfLevel(currentKdSearchLevel());
    // The queries run in the tree's leaf order: neighbours in a batch and
    // in a chunk then have like descriptors, walk the same branches and
    // offer the same leaves, so most of what a query reads is still in the
    // cache from the one before. Each query's results are its own, so the
    // order changes no candidate.
    std::vector<int32_t> byLeaf(queries.size());
    for (size_t i = 0; i < queries.size(); ++i)
        byLeaf[static_cast<size_t>(tree.leafOf(i))] = static_cast<int32_t>(i);

    ThreadPool::ProgressFn report;
    if (progress && progressInfo)
        report = [progress, info = *progressInfo](double f) {
            progress((info.start + (info.end - info.start) * f) / info.scale);
        };
    // Queries are independent and cost about the same: many more chunks than
    // workers keep every worker busy to the end whatever the images hold.
    const int32_t chunks = static_cast<int32_t>(
        std::min<size_t>(queries.size(), static_cast<size_t>(std::max(tasks.threadCount(), 1)) * 16));
    const size_t perChunk =
        chunks > 0 ? (queries.size() + static_cast<size_t>(chunks) - 1) / static_cast<size_t>(chunks) : 0;
    std::atomic<int64_t> leaves{0};
    const size_t lines = tree.queueLines(budget);
    // The branch queues of one worker, made on its first chunk and left
    // uninitialised: a query touches only the front of its queue, so the
    // pages of the rarely reached rest are never touched at all.
    std::vector<std::unique_ptr<KdQueueLine[]>> slotQueues(static_cast<size_t>(ThreadPool::workerSlotCount()));
    tasks.loop(
        0, chunks,
        [&](int c) {
            const int slot = ThreadPool::currentWorkerSlot();
            std::unique_ptr<KdQueueLine[]> spare;
            KdQueueLine* queues;
            if (slot >= 0 && static_cast<size_t>(slot) < slotQueues.size() && mayUseSlotScratch()) {
                std::unique_ptr<KdQueueLine[]>& own = slotQueues[static_cast<size_t>(slot)];
                if (!own)
                    own = std::make_unique_for_overwrite<KdQueueLine[]>(lines * kdSearchBatch);
                queues = own.get();
            } else {
                // A thread outside the slot table: rare, so its queues are made on the spot.
                spare = std::make_unique_for_overwrite<KdQueueLine[]>(lines * kdSearchBatch);
                queues = spare.get();
            }
            int64_t counted = 0;
            const size_t first = static_cast<size_t>(c) * perChunk;
            const size_t last = std::min(queries.size(), first + perChunk);
            for (size_t b = first; b < last; b += kdSearchBatch) {
                const int32_t n = static_cast<int32_t>(std::min<size_t>(kdSearchBatch, last - b));
                const float* descriptors[kdSearchBatch];
                int32_t owners[kdSearchBatch];
                KdCandidate results[kdSearchBatch * 4];
                size_t at[kdSearchBatch];
                for (int32_t i = 0; i < n; ++i) {
                    at[i] = static_cast<size_t>(byLeaf[b + static_cast<size_t>(i)]);
                    descriptors[i] = tree.descriptorOf(at[i]);
                    owners[i] = queries[at[i]].identity;
                }
                counted += search(tree.view(), n, descriptors, owners, k, budget, results, queues, lines);
                for (int32_t i = 0; i < n; ++i) {
                    Keypoint* q = queries[at[i]].point;
                    for (int32_t j = 0; j < k; ++j) {
                        const KdCandidate& r = results[4 * i + j];
                        if (r.match && r.distance < maxDistance) {
                            Keypoint* match = tree.view().leafPoint[r.match - 1];
                            q->candidates[j] = KeypointCandidate{match, match->imageIndex, r.distance, r.ratio};
                        }
                    }
                }
            }
            leaves.fetch_add(counted, std::memory_order_relaxed);
        },
        LoopPerIndex, report, 0, 0, 0);
    leafChecks = leaves.load();
    mirrorCandidates(images, k);
    applyRatioTest(images, k, config->ratioThreshold);
    return 1;
}

int32_t FeatureMatch::findNeighboursBinary(const InputImages& images)
{
    resetCandidates(images);
    std::vector<Keypoint*> points;
    for (const InputImage* image : images)
        for (Keypoint* kp : image->keypoints.keypoints)
            points.push_back(kp);
    if (images.size() < 2 || points.size() < 2)
        return 1;
    const int32_t k = images.size() >= 5 ? 4 : (images.size() == 4 ? 3 : 2);
    constexpr int32_t tables = 12, keyBits = 20, bitStep = (256 - keyBits) / tables;
    static const uint8_t zeros[Keypoint::binaryDescriptorBytes] = {};
    auto descriptorOf = [&](const Keypoint* p) { return p->binaryDescriptor ? p->binaryDescriptor.get() : zeros; };
    auto keyOf = [&](const uint8_t* d, int32_t table) {
        uint32_t key = 0;
        for (int32_t j = 0; j < keyBits; ++j) {
            const int32_t bit = table * bitStep + j;
            key |= static_cast<uint32_t>((d[bit >> 3] >> (bit & 7)) & 1) << j;
        }
        return key;
    };
    struct Table {
        std::unordered_map<uint32_t, std::vector<int32_t>> buckets;
        std::vector<uint64_t> occupied = std::vector<uint64_t>((1u << keyBits) / 64, 0);
    };
    std::vector<Table> index(tables);
    for (int32_t t = 0; t < tables; ++t)
        for (size_t i = 0; i < points.size(); ++i) {
            const uint32_t key = keyOf(descriptorOf(points[i]), t);
            index[static_cast<size_t>(t)].buckets[key].push_back(static_cast<int32_t>(i));
            index[static_cast<size_t>(t)].occupied[key >> 6] |= uint64_t(1) << (key & 63);
        }
    std::vector<uint32_t> masks{0};
    for (int32_t bit = keyBits - 1; bit >= 0; --bit) {
        masks.push_back(1u << bit);
        for (int32_t lower = bit - 1; lower >= 0; --lower)
            masks.push_back((1u << bit) | (1u << lower));
    }
    const int32_t maxHamming = config->maxHammingDistance;
    const int32_t h = k + 2;
    struct Entry {
        int32_t point;
        int32_t distance;
    };
    std::vector<Entry> entries(static_cast<size_t>(h));
    for (Keypoint* q : points) {
        std::fill(entries.begin(), entries.end(), Entry{-1, 257});
        const uint8_t* qd = descriptorOf(q);
        for (int32_t t = 0; t < tables; ++t) {
            const Table& table = index[static_cast<size_t>(t)];
            const uint32_t key = keyOf(qd, t);
            for (uint32_t mask : masks) {
                const uint32_t probe = key ^ mask;
                if (!(table.occupied[probe >> 6] & (uint64_t(1) << (probe & 63))))
                    continue;
                const auto bucket = table.buckets.find(probe);
                if (bucket == table.buckets.end())
                    continue;
                for (int32_t candidate : bucket->second) {
                    const Keypoint* p = points[static_cast<size_t>(candidate)];
                    if (p->imageIndex == q->imageIndex)
                        continue;
                    const int32_t d = hammingDistance(qd, descriptorOf(p));
                    size_t worst = 0;
                    bool held = false;
                    for (size_t e = 0; e < entries.size(); ++e) {
                        if (entries[e].point == candidate)
                            held = true;
                        if (entries[e].distance >= entries[worst].distance)
                            worst = e;
                    }
                    if (held || d > maxHamming || d > entries[worst].distance)
                        continue;
                    entries[worst] = Entry{candidate, d};
                }
            }
        }
        for (const Entry& e : entries) {
            if (e.point < 0 || e.distance >= maxHamming)
                continue;
            Keypoint* p = points[static_cast<size_t>(e.point)];
            if (p->imageIndex != q->imageIndex)
                insertCandidate(p, static_cast<double>(e.distance), q->candidates, 4);
        }
    }
    mirrorCandidates(images, k);
    applyRatioTest(images, k, config->binaryRatioThreshold);
    return 1;
}

} // namespace vdr::KvMatching
