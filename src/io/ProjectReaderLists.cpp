#include <memory>
#include <vector>

#include "io/ProjectDocument.h"
#include "io/HotspotBitmaps.h"
#include "io/ProjectGraphicItems.h"
#include "io/ProjectHotspots.h"
#include "render/blend/InsertedGraphics.h"
#include "io/ProjectReader.h"
#include "io/ProjectReaderSteps.h"
#include "panorama/HotspotSet.h"
#include "panorama/PanoramaBase.h"

namespace vdr::projectread {

int32_t decodeSrBarrelMode(int32_t code)
{
    if (code == 2)
        return 128;
    if (code >= 3)
        return code - 1;
    return code;
}

void readCarriedValuesA(BodyReader& r)
{
    int32_t reserved = 0;
    r.get(reserved);
    for (double& value : r.options.carriedValuesA)
        r.get(value);
}

void readCarriedValuesB(BodyReader& r)
{
    // The stored order of the nine elements.
    static constexpr int kOrder[9] = {8, 2, 3, 6, 0, 1, 4, 5, 7};
    int32_t reserved = 0;
    r.get(reserved);
    for (int element : kOrder)
        r.get(r.options.carriedValuesB[element]);
}

void readCarriedValues(BodyReader& r)
{
    readCarriedValuesA(r);
    readCarriedValuesB(r);
}

bool readHotspotList(BodyReader& r)
{
    std::vector<std::unique_ptr<HotspotEntry>> read;
    const auto& hooks = loadHooks();
    const bool ok = readProjectHotspots(r.in, r.version, read,
                                        hooks.hotspotBitmaps ? hooks.hotspotBitmaps() : hotspotBitmapServices());
    // What was read before a bad record is kept, as with every section.
    for (auto& entry : read)
        r.panorama.hotspots->add(std::move(entry));
    return ok;
}

bool readGraphicList(BodyReader& r)
{
    std::vector<GraphicRecord> records;
    InsertedGraphics& graphics = *r.panorama.graphics;
    const auto& hooks = loadHooks();
    return readProjectGraphics(r.in, r.version, records, [&](const std::wstring& path, const GraphicRecord& record) {
        if (hooks.loadGraphic)
            return hooks.loadGraphic(r.panorama, path, record);
        return appendStoredGraphic(graphics, path, record);
    });
}

} // namespace vdr::projectread
