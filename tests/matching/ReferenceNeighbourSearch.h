#pragma once

// The float-descriptor neighbour search in its plainest form, kept as the
// reference the production search must match candidate for candidate: a
// pointer tree over the keypoints, a branch list kept sorted by binary
// insertion, the scalar distance, one image after another on one thread.

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "image/Random.h"
#include "matching/FeatureMatch.h"
#include "matching/KdTree.h"
#include "panorama/InputImage.h"
#include "panorama/RegistrationConfig.h"
#include "platform/CpuFeatures.h"

namespace korvane::test {

class ReferenceKdTree {
public:
    ReferenceKdTree(const vdr::_REGISTRATION_CONFIG& config, std::vector<vdr::Keypoint*>& points) : config_(config)
    {
        const size_t n = points.size();
        std::array<double, 64> mean{}, variance{};
        for (const vdr::Keypoint* k : points)
            for (int c = 0; c < 64; ++c)
                mean[c] += k->descriptor[c];
        for (double& m : mean)
            m /= static_cast<double>(std::max<size_t>(n, 1));
        for (const vdr::Keypoint* k : points)
            for (int c = 0; c < 64; ++c) {
                const double d = k->descriptor[c] - mean[c];
                variance[c] += d * d;
            }
        for (int c = 0; c < 64; ++c)
            order_[c] = {variance[c] / static_cast<double>(std::max<size_t>(n, 1)), c};
        std::stable_sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        nodes_.reserve(2 * n + 1);
        scratch_.resize(n);
        root_ = build(points.data(), static_cast<int32_t>(n), 0);
    }

    void search(const vdr::Keypoint& q, vdr::KeypointCandidate* results, int32_t k, int32_t ownImage,
                int32_t budget) const
    {
        if (!root_)
            return;
        if (root_->leaf) {
            if (root_->leaf->imageIndex != ownImage)
                vdr::KvMatching::insertCandidate(
                    root_->leaf, vdr::KvMatching::descriptorDistance(q.descriptor.get(), root_->leaf->descriptor.get()),
                    results, k);
            return;
        }
        struct Branch {
            const Node* node;
            double distance;
        };
        std::vector<Branch> queue;
        auto push = [&](const Node* node, double distance) {
            auto at = std::lower_bound(queue.begin(), queue.end(), distance,
                                       [](const Branch& b, double d) { return b.distance > d; });
            queue.insert(at, Branch{node, distance});
        };
        push(root_, std::fabs(q.descriptor[root_->component] - root_->split));
        int32_t checks = 0;
        while (!queue.empty()) {
            const Node* node = queue.back().node;
            queue.pop_back();
            double largest = 0.0;
            for (int32_t j = 0; j < k; ++j)
                largest = std::max(largest, results[j].distance);
            const double bound = std::min(largest / config_.ratioThreshold, config_.maxDescriptorDistance);
            while (!node->leaf) {
                const double v = q.descriptor[node->component];
                const double s = node->split;
                if (v > s) {
                    if (v - s <= bound)
                        push(node->left, std::fabs(v - s));
                    node = node->right;
                } else {
                    if (s - v < bound)
                        push(node->right, std::fabs(v - s));
                    node = node->left;
                }
            }
            if (node->leaf->imageIndex != ownImage)
                vdr::KvMatching::insertCandidate(
                    node->leaf, vdr::KvMatching::descriptorDistance(q.descriptor.get(), node->leaf->descriptor.get()),
                    results, k);
            if (++checks >= budget)
                return;
        }
    }

private:
    struct Node {
        double split = 0.0;
        int32_t component = 0;
        Node* left = nullptr;
        Node* right = nullptr;
        vdr::Keypoint* leaf = nullptr;
    };

    int32_t partition(vdr::Keypoint** p, int32_t start, int32_t length, int32_t component)
    {
        const int32_t pivotAt = start + vdr::crtRand() % length;
        vdr::Keypoint* pivot = p[pivotAt];
        const float pivotValue = pivot->descriptor[component];
        int32_t out = 0;
        for (int32_t i = start; i < start + length; ++i)
            if (i != pivotAt && p[i]->descriptor[component] < pivotValue)
                scratch_[static_cast<size_t>(out++)] = p[i];
        const int32_t position = start + out;
        scratch_[static_cast<size_t>(out++)] = pivot;
        for (int32_t i = start; i < start + length; ++i)
            if (i != pivotAt && !(p[i]->descriptor[component] < pivotValue))
                scratch_[static_cast<size_t>(out++)] = p[i];
        std::copy(scratch_.begin(), scratch_.begin() + length, p + start);
        return position;
    }

    Node* build(vdr::Keypoint** p, int32_t n, int32_t depth)
    {
        if (n <= 0)
            return nullptr;
        nodes_.emplace_back();
        Node* node = &nodes_.back();
        if (n == 1) {
            node->leaf = p[0];
            return node;
        }
        const int32_t component = order_[static_cast<size_t>(depth % 64)].second;
        vdr::crtSrand(static_cast<uint32_t>(n + component + 12345678));
        // Quickselect of the median rank.
        for (int32_t lo = 0, hi = n, rank = n / 2; hi - lo > 1;) {
            const int32_t at = partition(p, lo, hi - lo, component);
            if (at == rank)
                break;
            if (rank < at)
                hi = at;
            else
                lo = at + 1;
        }
        node->component = component;
        node->split = p[n / 2]->descriptor[component];
        node->left = build(p, n / 2, depth + 1);
        node->right = build(p + n / 2, n - n / 2, depth + 1);
        return node;
    }

    const vdr::_REGISTRATION_CONFIG& config_;
    std::array<std::pair<double, int32_t>, 64> order_{};
    std::vector<Node> nodes_;
    std::vector<vdr::Keypoint*> scratch_;
    Node* root_ = nullptr;
};

// The whole float path over every image without rectangles: reset, tree,
// per-image queries, mirror pass, ratio test.
inline void referenceFindNeighbours(const vdr::_REGISTRATION_CONFIG& config, const vdr::InputImages& images)
{
    vdr::KvMatching::resetCandidates(images);
    size_t total = 0;
    for (const vdr::InputImage* image : images)
        total += image->keypoints.keypoints.size();
    if (images.size() < 2 || total < 2)
        return;
    const int32_t k = std::min<int32_t>(static_cast<int32_t>(images.size()) - 1, 4);
    std::vector<vdr::Keypoint*> points;
    for (const vdr::InputImage* image : images)
        for (vdr::Keypoint* p : image->keypoints.keypoints)
            if (!p->masked && p->descriptor)
                points.push_back(p);
    const ReferenceKdTree tree(config, points);
    const int32_t a = static_cast<int32_t>(std::min<size_t>(total, INT32_MAX / 8));
    const int32_t budget = std::min(config.maxSearchChecks, std::max(config.minSearchChecks, (8 * a) / 100));
    for (size_t i = 0; i < images.size(); ++i)
        for (vdr::Keypoint* q : images[i]->keypoints.keypoints) {
            if (q->masked || !q->descriptor)
                continue;
            vdr::KeypointCandidate results[4];
            tree.search(*q, results, k, static_cast<int32_t>(i), budget);
            for (int32_t j = 0; j < k; ++j)
                if (results[j].match && results[j].distance < config.maxDescriptorDistance) {
                    q->candidates[j] = results[j];
                    q->candidates[j].matchImage = results[j].match->imageIndex;
                }
        }
    vdr::KvMatching::mirrorCandidates(images, k);
    vdr::KvMatching::applyRatioTest(images, k, config.ratioThreshold);
}

// The processor flags under which the search runs at `level`: the levels
// above it switched off (readGuard keeps the flags from being read again).
inline vdr::CpuFeatureFlags kdSearchLevelFlags(vdr::KvMatching::KdSearchLevel level)
{
    vdr::CpuFeatureFlags flags = vdr::detectCpuFeatureFlags();
    if (level != vdr::KvMatching::KdSearchLevel::Fma)
        flags.fma = flags.sse41 = flags.f16c = 0;
    if (level == vdr::KvMatching::KdSearchLevel::Scalar)
        flags.sse = flags.sse2 = 0;
    flags.readGuard = 1;
    return flags;
}

} // namespace korvane::test
