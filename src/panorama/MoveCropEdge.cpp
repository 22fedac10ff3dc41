#include "panorama/MoveCropEdge.h"

#include <utility>

namespace vdr {

int32_t moveCropEdge(double distance, int32_t edge, double q[8])
{
    double& x0 = q[0];
    double& y0 = q[1];
    double& x1 = q[2];
    double& y1 = q[3];
    double& x2 = q[4];
    double& y2 = q[5];
    double& x3 = q[6];
    double& y3 = q[7];
    // A vertical top edge has no slope; nudging it keeps the lines defined.
    if (x1 == x0)
        x1 = x1 + 1.0;
    const double e = (y1 - y0) / (x1 - x0);
    const double qn = 1.0 + e * e;
    const auto project = [&](double& x, double& y, double m) {
        const double px = (x + e * (y - m)) / qn;
        const double py = (e * x + e * e * y + m) / qn;
        x = px;
        y = py;
    };
    const auto intersect = [&](double& x, double& y, double k, double m) {
        x = (k - e * m) / qn;
        y = (e * k + m) / qn;
    };
    switch (edge) {
    case kCropEdgeTop: {
        const double m = y0 - e * x0 + distance;
        project(x0, y0, m);
        project(x1, y1, m);
        break;
    }
    case kCropEdgeBottom: {
        const double m = y3 - e * x3 + distance;
        project(x3, y3, m);
        project(x2, y2, m);
        break;
    }
    case kCropEdgeLeft: {
        const double k = x3 + e * y3 + distance;
        const double top = y0 - e * x0;
        const double bottom = y2 - e * x2;
        intersect(x0, y0, k, top);
        intersect(x3, y3, k, bottom);
        break;
    }
    case kCropEdgeRight: {
        const double k = x2 + e * y2 + distance;
        const double top = y0 - e * x0;
        const double bottom = y2 - e * x2;
        intersect(x1, y1, k, top);
        intersect(x2, y2, k, bottom);
        break;
    }
    default:
        break;
    }
    if (y0 >= y3) {
        std::swap(x0, x3);
        std::swap(y0, y3);
        std::swap(x1, x2);
        std::swap(y1, y2);
        return 2;
    }
    if (x1 <= x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        std::swap(x2, x3);
        std::swap(y2, y3);
        return 1;
    }
    return 0;
}

} // namespace vdr
