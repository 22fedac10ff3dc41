#include "image/AcosTable.h"

#include <cmath>
#include <vector>

namespace vdr {

const double* acosTable()
{
    // A function-local static: the first callers wait for one build.
    static const std::vector<double> table = [] {
        std::vector<double> t(static_cast<size_t>(acosTableSteps) + 1);
        for (int32_t i = 0; i <= acosTableSteps; ++i)
            t[static_cast<size_t>(i)] = std::acos(static_cast<double>(i) / acosTableSteps);
        return t;
    }();
    return table.data();
}

} // namespace vdr
