#include "panorama/HotspotAnimations.h"

namespace vdr {

const std::map<std::wstring, HotspotAnimation>& hotspotAnimationList()
{
    static const std::map<std::wstring, HotspotAnimation> list = [] {
        std::map<std::wstring, HotspotAnimation> m;
        struct Row {
            const wchar_t* single;
            const wchar_t* twice;
            int32_t width, height, rest, frames;
            double duration;
        };
        const Row rows[] = {
            {L":/anims/BMPS/animations/1x/circles.png", L":/anims/BMPS/animations/2x/circles_2x.png", 64, 64, 0,
             23, 0.92},
            {L":/anims/BMPS/animations/1x/rings.png", L":/anims/BMPS/animations/2x/rings_2x.png", 64, 64, 9, 32,
             1.28},
            {L":/anims/BMPS/animations/1x/perspectiveArrow.png",
             L":/anims/BMPS/animations/2x/perspectiveArrow2x.png", 102, 42, 10, 32, 1.0667},
            {L":/anims/BMPS/animations/1x/runningArrowLeft.png",
             L":/anims/BMPS/animations/2x/runningArrowLeft2x.png", 72, 34, 14, 32, 1.0667},
            {L":/anims/BMPS/animations/1x/runningArrowRight.png",
             L":/anims/BMPS/animations/2x/runningArrowRight2x.png", 72, 34, 14, 32, 1.0667},
        };
        for (const Row& r : rows) {
            m[r.single] = HotspotAnimation{r.width, r.height, r.rest, r.frames, 0, r.duration, 0.0};
            m[r.twice] = HotspotAnimation{2 * r.width, 2 * r.height, r.rest, r.frames, 0, r.duration, 0.0};
        }
        return m;
    }();
    return list;
}

} // namespace vdr
