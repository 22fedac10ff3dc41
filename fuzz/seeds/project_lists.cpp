// Hotspot lists of the current and older forms, a graphic list, masks of
// two images and both viewer blocks with three image centres, each behind
// the bytes that pick the list and its version or count.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "io/OlderHotspotRecords.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectHotspots.h"
#include "io/ProjectImageRecords.h"
#include "io/ProjectMasks.h"
#include "io/ProjectStream.h"
#include "panorama/BitMask.h"
#include "panorama/InputImage.h"
#include "support/Seeds.h"

namespace {

std::string picked(char list, char versionOrCount, const std::string& bytes)
{
    return std::string{list, versionOrCount} + bytes;
}

} // namespace

KORVANE_FUZZ_SEEDS(project_lists)
{
    korvane::test::OlderHotspot shape;
    shape.kind = 3;
    shape.x = 0.25;
    shape.width = 0.1;
    shape.height = 0.1;
    shape.title = "Titel";
    shape.href = "https://example.org/";
    korvane::test::OlderHotspot polygon;
    polygon.kind = 5;
    polygon.points = {{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.1}};
    korvane::test::OlderHotspot bitmap;
    bitmap.kind = 6;
    bitmap.bitmapPath = ":/bitmaps/pin.png";
    korvane::test::OlderHotspot icon;
    icon.kind = 9;
    for (int version : {53, 46, 36, 35, 23, 12, 4})
        sink("hotspots-v" + std::to_string(version),
             picked(0, static_cast<char>(version),
                    korvane::test::olderHotspotList({shape, polygon, bitmap, icon}, version)));

    vdr::GraphicRecord graphic;
    graphic.graphicFlag = 1;
    graphic.yaw = 160;
    graphic.pitch = -10;
    graphic.fieldOfView = 40;
    graphic.fileName = L"logo.png";
    std::ostringstream graphics;
    vdr::writeProjectGraphics(graphics, {graphic}, L"/p/p.krv");
    sink("graphics", picked(1, 53, graphics.str()));

    vdr::InputImages images;
    for (int i = 0; i < 2; ++i)
        images.append(new vdr::InputImage());
    auto mask = vdr::bitMask(37, 9);
    for (int32_t x = 0; x < 20; ++x)
        mask->set(x, x % 9, true);
    images[1]->mask.setBits(std::move(mask));
    std::ostringstream masks;
    vdr::writeMasksRLE(masks, images, 2);
    sink("masks", picked(2, 2, masks.str()));

    vdr::PanoramaOptions options;
    std::string settings(20, '\x07');
    settings[0] = 20;
    settings[1] = settings[2] = settings[3] = 0;
    options.viewerSettings.assign(settings.begin(), settings.end());
    options.viewerStartView.assign(48, 0);
    options.viewerStartView[0] = 48;
    std::ostringstream blocks;
    vdr::writeViewerBlocks(blocks, options);
    for (int i = 0; i < 3; ++i)
        for (double v : {0.5, 0.5, -1.0})
            vdr::writeProjectValue(blocks, v);
    sink("viewer-blocks-centres", picked(3, 3, blocks.str()));
}
