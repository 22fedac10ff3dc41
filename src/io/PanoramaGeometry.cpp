#include "io/PanoramaGeometry.h"

#include "io/ProjectStream.h"

namespace vdr {

bool PanoramaGeometry::write(std::ostream& out) const
{
    for (int32_t v : {width, height, projection})
        writeProjectValue(out, v);
    for (double v : {panMin, panMax, tiltMin, tiltMax})
        writeProjectValue(out, static_cast<float>(v));
    return static_cast<bool>(out);
}

bool PanoramaGeometry::read(std::istream& in)
{
    for (int32_t* v : {&width, &height, &projection})
        if (!readProjectValue(in, *v))
            return false;
    for (double* v : {&panMin, &panMax, &tiltMin, &tiltMax}) {
        float stored;
        if (!readProjectValue(in, stored))
            return false;
        *v = stored;
    }
    return true;
}

} // namespace vdr
