#include "render/blend/LaplacePyramid.h"

#include <memory>

#include "image/StreamImage.h"

namespace KvRenderer {

template <class Level>
void LaplacePyramidT<Level>::allocateLevels(int32_t levelCount, int32_t width, int32_t height, uint32_t pixelType,
                                            int32_t firstLevel, int32_t stripeHeight, bool wrap,
                                            int32_t background)
{
    const bool stripes = stripeHeight > 0;
    if (!levels.empty()) {
        bool same = levelCount - firstLevel == int32_t(levels.size());
        int32_t w = width;
        int32_t h = stripes ? stripeHeight : height;
        for (int32_t n = 0; same && n < levelCount; ++n) {
            if (n >= firstLevel) {
                const StreamImage* level = levels[size_t(n - firstLevel)];
                // The type counts too: a reused level keeps its own type and
                // block size, and merges expect the type they asked for.
                same = level != nullptr && level->getWidth() == w && level->getHeight() == h &&
                       level->getPixelType() == pixelType;
            }
            w = nextLevelWidth(w, wrap);
            h = nextLevelHeight(h, stripes);
        }
        if (same)
            return;
        clear();
    }
    firstLevelBorrowed = false;
    int32_t w = width;
    int32_t h = stripes ? stripeHeight : height;
    for (int32_t n = 0; n < levelCount; ++n) {
        if (n >= firstLevel) {
            auto level = std::make_unique<StreamImage>(w, h, pixelType, true, background);
            levels.push_back(level.get());
            level.release();
        }
        w = nextLevelWidth(w, wrap);
        h = nextLevelHeight(h, stripes);
    }
}

template <class Level>
bool LaplacePyramidT<Level>::clear()
{
    bool error = false;
    for (size_t i = 0; i < levels.size(); ++i) {
        StreamImage* level = levels[i];
        if (level == nullptr)
            continue;
        if (level->hasIoError())
            error = true;
        if (i != 0 || !firstLevelBorrowed)
            delete level;
    }
    levels.clear();
    firstLevelBorrowed = false;
    return error;
}

template class LaplacePyramidT<StreamImage*>;

} // namespace KvRenderer
