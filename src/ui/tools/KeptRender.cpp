#include "ui/tools/KeptRender.h"

#include <algorithm>

#include "image/StreamImage.h"
#include "io/ProjectDocument.h"
#include "panorama/HotspotSet.h"
#include "panorama/PanoramaMultiRow.h"
#include "ui/MDIChildWin.h"

namespace vdr {

KeptRender::KeptRender() = default;
KeptRender::~KeptRender() = default;

std::unique_ptr<KeptRender> keepRender(MDIChildWin& window)
{
    PanoramaBase* panorama = window.panorama();
    if (!panorama || !panorama->result || !panorama->state || !panorama->options || panorama->state->stage < 12)
        return nullptr;
    auto kept = std::make_unique<KeptRender>();
    kept->window = &window;
    kept->panorama = panorama;
    kept->result = std::move(panorama->result);
    kept->history = panorama->resultHistory;
    // The tool clears the hotspots it finds: an empty set takes their place.
    if (panorama->hotspots) {
        kept->hotspots = std::move(panorama->hotspots);
        panorama->hotspots = std::make_unique<HotspotSet>();
    }
    kept->state = *panorama->state;
    kept->options = *panorama->options;
    kept->angleRange = panorama->angleRange;
    if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(panorama))
        kept->multiRowRange = multiRow->panoramaRange;
    if (auto* singleRow = dynamic_cast<singlerow::PanoramaSingleRow*>(panorama))
        std::copy(std::begin(singleRow->cropQuad), std::end(singleRow->cropQuad), std::begin(kept->cropQuad));
    return kept;
}

bool putBackRender(KeptRender& kept, MDIChildWin& window)
{
    PanoramaBase* panorama = window.panorama();
    if (kept.window != &window || kept.panorama != panorama || !panorama || !kept.result || panorama->result ||
        !panorama->state || !panorama->options || panorama->state->stage >= 12)
        return false;
    panorama->result = std::move(kept.result);
    panorama->resultHistory = kept.history;
    if (kept.hotspots)
        panorama->hotspots = std::move(kept.hotspots);
    *panorama->state = kept.state;
    *panorama->options = kept.options;
    panorama->angleRange = kept.angleRange;
    if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(panorama))
        multiRow->panoramaRange = kept.multiRowRange;
    if (auto* singleRow = dynamic_cast<singlerow::PanoramaSingleRow*>(panorama))
        std::copy(std::begin(kept.cropQuad), std::end(kept.cropQuad), std::begin(singleRow->cropQuad));
    // The tone mapping follows the settings it was rendered with.
    panorama->tonemap.update();
    window.updateRendererForStage();
    window.updateTitle();
    return true;
}

} // namespace vdr
