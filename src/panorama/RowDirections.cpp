#include "panorama/RowDirections.h"

#include "image/PanoImage.h"
#include "panorama/InputImage.h"

namespace vdr::singlerow {

Vector3 directionOf(const InputImage& image, double dx, double dy)
{
    const PanoImage& frame = image.image ? *image.image : *image.workImage;
    const Vector4 d = image.geometry.mapPoint(frame, dx, dy);
    return unit({d[0], d[1], d[2]});
}

Vector3 chordNormal(const std::vector<Vector3>& axes)
{
    Vector3 normal{0.0, 0.0, 0.0};
    for (size_t i = 0; i + 2 < axes.size(); ++i) {
        const Vector3 c = cross(minus(axes[i + 1], axes[i]), minus(axes[i + 2], axes[i + 1]));
        normal = {normal[0] + c[0], normal[1] + c[1], normal[2] + c[2]};
    }
    return normal;
}

} // namespace vdr::singlerow
