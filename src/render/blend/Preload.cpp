#include "render/blend/Preload.h"

namespace KvRenderer {

int64_t preloadCount(int64_t budget, int64_t imageBytes, size_t boxes)
{
    const auto all = int64_t(boxes);
    if (imageBytes <= 0)
        return all;
    const int64_t fit = std::max<int64_t>(1, budget * 45 / 100 / imageBytes);
    return std::min(fit, all);
}

} // namespace KvRenderer
