// Lists with each kind of step, one kind at a time and all together.

#include <cstdint>
#include <sstream>

#include "image/ImgHistory.h"
#include "support/Seeds.h"

namespace {

std::string stored(const vdr::ImgHistory& list)
{
    std::ostringstream out;
    list.write(&out);
    return out.str();
}

} // namespace

KORVANE_FUZZ_SEEDS(img_history)
{
    const double corners[8] = {1.5, 2.0, 98.25, 2.0, 98.25, 60.0, 1.5, 60.0};
    const uint8_t settings[5] = {1, 2, 3, 4, 5};
    vdr::ImgHistory all;
    sink("empty", stored(all));
    {
        vdr::ImgHistory list;
        list.addRotation(90);
        sink("quarter-turn", stored(list));
    }
    {
        vdr::ImgHistory list;
        list.addAngleRotation(0.25, true);
        sink("rotation", stored(list));
    }
    {
        vdr::ImgHistory list;
        list.addCrop(corners);
        sink("crop", stored(list));
    }
    {
        vdr::ImgHistory list;
        list.addScaleStep(640, 480);
        sink("scale", stored(list));
    }
    {
        vdr::ImgHistory list;
        list.addEffect(42, settings, 5);
        sink("effect", stored(list));
    }
    {
        vdr::ImgHistory list;
        list.toggleMirror();
        sink("mirror", stored(list));
    }
    all.addRotation(270);
    all.addAngleRotation(-0.1, false);
    all.addCrop(corners);
    all.addScaleStep(320, 200);
    all.addEffect(7, settings, 3);
    all.addEffect(8, nullptr, 0);
    all.toggleMirror();
    sink("every-step", stored(all));
}
