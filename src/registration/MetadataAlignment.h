#pragma once

// Orientation from the gimbal attitude drone cameras write into each photo's
// XMP packet. When every image carries it, the arranged (matched) images keep
// their relative arrangement and the whole set is turned by the one rotation
// that brings their centres closest to the directions the metadata gives;
// every other image is put at its metadata angles and joins the arranged list.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "panorama/CameraGeometry.h"
#include "registration/MinimizeTask.h"

namespace vdr {

class InputImage;
class InputImages;
class MetadataOrGridAlign;

// Where XMP packets and attitudes come from: the image plug-ins by default.
struct MetadataReader {
    std::function<bool(const std::wstring& path, std::wstring& xmp)> readXmp;
    std::function<bool(const std::wstring& xmp, double& yaw, double& pitch, double& roll)> readAttitude;

    MetadataReader();
};

// Texts longer than this are dropped from the image once read: a large
// packet is not worth keeping in memory, the file still holds it.
inline constexpr size_t largeMetadataText = 65536;

// Whether every image carries a gimbal attitude. Cached in the grid by a hash
// of the images' source file names: the same list is answered without
// reading any XMP.
bool hasOrientationMetadata(MetadataOrGridAlign& grid, InputImages& images, const MetadataReader& reader = {});

// The cache key: 64-bit FNV-1a of the UTF-16 bytes of all source file names
// in list order, truncated to its low 32 bits.
int32_t metadataListHash(const InputImages& images);

namespace KvRegistration {

// The residuals are the angles (radians) between the arranged images' centre
// directions turned by the parameters (yaw, pitch, roll in degrees) and their
// metadata directions.
class MinimizeMetadataAlign : public MinimizeTask {
public:
    MinimizeMetadataAlign(const Vector4* metadataDirections, const Vector4* currentDirections, int32_t count);

    void evaluate(const double* x, double* residuals, int32_t previousColumn, int32_t column,
                  const int32_t* runs) override;
    int32_t nonZeroCount() const override { return parameterCount() * residualCount; }

    // False (nothing changed) when not every image carries an attitude.
    static bool align(MetadataOrGridAlign& grid, InputImages& allImages, InputImages& arranged,
                      const MetadataReader& reader = {});

    const Vector4* metadataDirections = nullptr;
    const Vector4* currentDirections = nullptr;
    std::vector<double> scratch;
};

} // namespace KvRegistration

} // namespace vdr
