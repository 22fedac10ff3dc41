#include "render/blend/BlendMask.h"

#include <algorithm>
#include <utility>

#include "image/StreamImage.h"
#include "render/blend/LevelAccess.h"
#include "render/blend/PyramidOperations.h"

namespace KvRenderer {

BlendMask::BlendMask(std::unique_ptr<StreamImage> base, const vdr::trect& area, int32_t first, bool wraps)
    : baseMask(std::move(base)), region(area), firstLevel(first), wrap(wraps)
{
}

BlendMask::BlendMask(BlendMask&& other) noexcept
    : baseMask(std::move(other.baseMask)),
      region(std::exchange(other.region, vdr::trect{})),
      firstLevel(std::exchange(other.firstLevel, 0)),
      wrap(std::exchange(other.wrap, false)),
      levels(std::move(other.levels))
{
}

BlendMask::~BlendMask() { levels.clear(); }

void BlendMask::buildLevels(int32_t levelCount)
{
    if (!baseMask)
        return;
    const int32_t count = levelCount - firstLevel + 1;
    levels.allocateLevels(count, baseMask->getWidth(), baseMask->getHeight(), vdr::kPixelGray8, 0, -1, wrap, 0);
    if (levels.count() == 0)
        return;
    levels[0]->copyFrom(baseMask.get());
    for (int32_t i = 0; i + 1 < levels.count(); ++i) {
        StreamImage* fine = levels[size_t(i)];
        PyramidOperations::reduceGreyLevel(fine, levels[size_t(i + 1)],
                                           vdr::trect{0, 0, fine->getWidth(), fine->getHeight()}, wrap);
    }
}

float BlendMask::sample(float x, float y, int32_t level) const
{
    const int32_t count = levels.count();
    if (count == 0)
        return 0.0f;
    const int32_t idx = std::clamp(level - firstLevel - 1, 0, count - 1);
    StreamImage* image = levels[size_t(idx)];
    const int32_t W = image->getWidth();
    const int32_t H = image->getHeight();
    const float X = x * float(W);
    const float Y = y * float(H);
    // Positions lie inside the level; the clamps only catch a product that
    // rounded up to the size.
    const int32_t r0 = std::min(int32_t(Y), H - 1);
    const int32_t r1 = std::min(r0 + 1, H - 1);
    const int32_t c0 = std::min(int32_t(X), W - 1);
    const int32_t c1 = c0 + 1 < W ? c0 + 1 : (wrap ? 0 : W - 1);
    const float fx = X - float(c0);
    const float fy = Y - float(r0);
    float p00, p01, p10, p11;
    {
        LockedRow row(image, r0, true);
        p00 = float(row.get()[c0]);
        p01 = float(row.get()[c1]);
    }
    {
        LockedRow row(image, r1, true);
        p10 = float(row.get()[c0]);
        p11 = float(row.get()[c1]);
    }
    const float v = (fx * p01 + (1.0f - fx) * p00) * (1.0f - fy) + (fx * p11 + (1.0f - fx) * p10) * fy;
    const int32_t byte = v > 255.0f ? 255 : int32_t(std::max(v, 0.0f));
    return float(double(byte) * (1.0 / 255.0));
}

} // namespace KvRenderer
