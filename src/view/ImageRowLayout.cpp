#include "view/ImageRowLayout.h"

#include "panorama/PanoramaBase.h"

namespace vdr {

void layoutImageRow(trect& total, trect*, PanoramaBase* panorama, ViewState&)
{
    total = trect{};
    if (panorama)
        panorama->canvasSize(total.right, total.bottom);
}

} // namespace vdr
