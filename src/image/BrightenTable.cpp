#include "image/BrightenTable.h"

#include <array>
#include <cmath>

namespace vdr {

const uint8_t* brightenTable()
{
    // A function-local static: the first callers wait for one build.
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t {};
        for (int32_t i = 0; i < 256; ++i) {
            const double p = std::pow(double(i) * 0.00392156862745098, 0.5555555555555556);
            t[size_t(i)] = uint8_t(int32_t(255.0 * p + 0.5));
        }
        return t;
    }();
    return table.data();
}

} // namespace vdr
