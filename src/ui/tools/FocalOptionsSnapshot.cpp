#include "ui/tools/FocalOptionsSnapshot.h"

#include <cstddef>
#include <cstring>

namespace vdr {

namespace {

// The camera group's bytes inside the layout block.
constexpr size_t kCameraFirst = offsetof(LayoutGroup, layoutFocalLength);
constexpr size_t kCameraEnd = offsetof(LayoutGroup, converterFactor) + sizeof(LayoutGroup::converterFactor);

} // namespace

void FocalOptionsSnapshot::take(const PanoramaOptions& o)
{
    layout = o.layout;
    extraValueA = o.extraValueA;
    focalLength = o.focalLength;
    focalMode = o.focalMode;
    detectionQuality = o.detectionQuality;
    cpOptimize = o.cpOptimize;
    srFalloffMode = o.srFalloffMode;
    correctionValue1 = o.correctionValue1;
    correctionValue2 = o.correctionValue2;
    mrFalloffMode = o.mrFalloffMode;
    srBarrelMode = o.srBarrelMode;
    barrelDistortion = o.barrelDistortion;
    mrBarrelMode = o.mrBarrelMode;
}

void FocalOptionsSnapshot::restore(PanoramaOptions& o) const
{
    std::memcpy(reinterpret_cast<unsigned char*>(&o.layout) + kCameraFirst,
                reinterpret_cast<const unsigned char*>(&layout) + kCameraFirst, kCameraEnd - kCameraFirst);
    o.extraValueA = extraValueA;
    o.focalLength = focalLength;
    o.focalMode = focalMode;
    o.detectionQuality = detectionQuality;
    o.cpOptimize = cpOptimize;
    o.srFalloffMode = srFalloffMode;
    o.correctionValue1 = correctionValue1;
    o.correctionValue2 = correctionValue2;
    o.mrFalloffMode = mrFalloffMode;
    o.srBarrelMode = srBarrelMode;
    o.barrelDistortion = barrelDistortion;
    o.mrBarrelMode = mrBarrelMode;
}

} // namespace vdr
