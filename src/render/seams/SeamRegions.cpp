#include "render/seams/SeamRegions.h"

#include <cmath>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "render/blend/LevelAccess.h"
#include "render/seams/DetailDifferenceRow.h"

namespace KvRenderer {

uint8_t SeamRegions::remapCost(uint8_t g)
{
    if (g == 255)
        return g;
    return uint8_t(int(std::pow(double(g) / 254.0, 0.7) * 254.0));
}

std::unique_ptr<StreamImage> SeamRegions::createCostImage(StreamImage* coverage, StreamImage* firstWeight,
                                                          StreamImage* secondWeight, StreamImage* firstCoarse,
                                                          StreamImage* secondCoarse, bool wrap,
                                                          const ProgressFn& progress)
{
    const int32_t w = coverage->getWidth();
    const int32_t h = coverage->getHeight();
    auto cost = std::make_unique<StreamImage>(w, h, vdr::kPixelGray8, true, 0);
    const int32_t coarseHeight = firstCoarse->getHeight();
    for (int32_t y = 0; y < h; ++y) {
        if (y % 30 == 0 && progress)
            progress(-1.0);
        LockedRow mask(coverage, y, true);
        LockedRow a(firstWeight, y, true);
        LockedRow b(secondWeight, y, true);
        LockedRow out(cost.get(), y, false);
        const double position = double(y) * coarseHeight / h;
        const auto l = int32_t(position);
        LockedRow aTop(firstCoarse, l, true);
        LockedRow aBottom(firstCoarse, l + 1, true);
        LockedRow bTop(secondCoarse, l, true);
        LockedRow bBottom(secondCoarse, l + 1, true);
        DetailDifferenceRowInputs in;
        in.mask = mask.get();
        in.first = a.get();
        in.second = b.get();
        in.firstCoarseTop = aTop.get();
        in.firstCoarseBottom = aBottom.get();
        in.secondCoarseTop = bTop.get();
        in.secondCoarseBottom = bBottom.get();
        in.width = w;
        in.coarseWidth = firstCoarse->getWidth();
        in.xscale = double(in.coarseWidth) / w;
        in.fy = float(position - l);
        in.pixelType = firstCoarse->getPixelType();
        in.wrap = wrap;
        detailDifferenceRow(in, out.get());
        for (int32_t x = 0; x < w; ++x)
            out.get()[x] = remapCost(out.get()[x]);
    }
    return cost;
}

} // namespace KvRenderer
