#include "matching/KeypointSelection.h"

#include <algorithm>
#include <cmath>

#include "panorama/BitMask.h"
#include "panorama/CameraGeometry.h"

namespace vdr {

bool selectPerGridCell(KeypointList& list, float cellWidth, float cellHeight, int32_t count, float columnOffset,
                       float rowOffset)
{
    std::vector<Keypoint*>& points = list.keypoints;
    const size_t before = points.size();
    const float invW = 1.0f / cellWidth, invH = 1.0f / cellHeight;
    for (Keypoint* k : points) {
        int32_t row = static_cast<int32_t>(k->y * invH + rowOffset);
        int32_t column = static_cast<int32_t>(k->x * invW + columnOffset);
        row = std::max(row, 0);
        column = std::max(column, 0);
        k->cellKey = static_cast<int32_t>((static_cast<uint32_t>(row) << 16) | (static_cast<uint32_t>(column) & 0xFFFF));
        k->mark = 0;
    }
    if (count > 1)
        std::sort(points.begin(), points.end(), [](const Keypoint* a, const Keypoint* b) {
            return a->cellKey < b->cellKey || (a->cellKey == b->cellKey && a->response > b->response);
        });
    else
        std::sort(points.begin(), points.end(), [](const Keypoint* a, const Keypoint* b) { return a->cellKey < b->cellKey; });
    for (size_t i = 0; i < points.size();) {
        size_t end = i;
        while (end < points.size() && points[end]->cellKey == points[i]->cellKey)
            ++end;
        if (count > 1) {
            for (size_t j = i; j < end && j - i < static_cast<size_t>(count); ++j)
                points[j]->mark = 1;
        } else {
            size_t best = i;
            for (size_t j = i + 1; j < end; ++j)
                if (points[j]->response > points[best]->response)
                    best = j;
            points[best]->mark = 1;
        }
        i = end;
    }
    std::vector<Keypoint*> kept;
    kept.reserve(points.size());
    for (Keypoint* k : points) {
        if (k->mark)
            kept.push_back(k);
        else
            delete k;
    }
    points = std::move(kept);
    return points.size() != before;
}

void filterKeypointsToImageCircle(KeypointList& list, const CameraGeometry* circle, int32_t width, int32_t height)
{
    if (!circle || circle->circleCentreX < 0.0 || !(circle->circleDiameter > 0.0))
        return;
    const float cx = static_cast<float>(circle->circleCentreX), cy = static_cast<float>(circle->circleCentreY);
    const float f = static_cast<float>(circle->circleDiameter);
    const float r = (static_cast<float>(std::min(width, height)) * 0.5f) * f * 0.97f;
    // Near the bottom of the circle the tripod or the photographer's feet show.
    const float e = 0.18f * r;
    const float centreX = static_cast<float>(width) * cx, centreY = static_cast<float>(height) * cy;
    const float bottomY = centreY + r;
    std::vector<Keypoint*> kept;
    kept.reserve(list.keypoints.size());
    for (Keypoint* k : list.keypoints) {
        const float dc = std::hypot(k->x - centreX, k->y - centreY);
        const float db = std::hypot(k->x - centreX, k->y - bottomY);
        if (dc < r && db > e)
            kept.push_back(k);
        else
            delete k;
    }
    list.keypoints = std::move(kept);
}

void markMaskedKeypoints(KeypointList& list, const BitMask* mask, int32_t width, int32_t height, bool ignore)
{
    if (!mask || ignore || !mask->data) {
        for (Keypoint* k : list.keypoints)
            k->masked = 0;
        return;
    }
    const double sx = static_cast<double>(mask->width) / width, sy = static_cast<double>(mask->height) / height;
    for (Keypoint* k : list.keypoints) {
        const int32_t mx = static_cast<int32_t>(k->x * sx + 0.5), my = static_cast<int32_t>(k->y * sy + 0.5);
        const bool inside = mx >= 0 && mx < mask->width && my >= 0 && my < mask->height;
        k->masked = inside && mask->get(mx, my) ? 1 : 0;
    }
}

} // namespace vdr
