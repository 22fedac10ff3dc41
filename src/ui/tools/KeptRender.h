#pragma once

// A rendered panorama set aside while the render panel is open over it.
// Entering the panel drops the render (its settings are to be chosen anew),
// yet a Cancel changes nothing: the panorama comes back as it was, with its
// hotspots, its edit history and the settings it was rendered with.

#include <memory>

#include <QPointer>

#include "image/ImgHistory.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"

namespace vdr {

class HotspotSet;
class MDIChildWin;

struct KeptRender {
    QPointer<MDIChildWin> window;
    PanoramaBase* panorama = nullptr;
    std::unique_ptr<StreamImage> result;
    ImgHistory history;
    std::unique_ptr<HotspotSet> hotspots;
    PanoramaState state;
    PanoramaOptions options;
    tFOVSection angleRange;
    tFOVSection multiRowRange;
    singlerow::CropQuad cropQuad = {};
    // The render panel showed over it: a second showing finds it stale.
    bool shown = false;

    KeptRender();
    ~KeptRender();
};

// Takes the rendered result out of the window's panorama, before the render
// tool drops it; null when the panorama holds no render.
std::unique_ptr<KeptRender> keepRender(MDIChildWin& window);

// Puts the kept render back into the window's panorama; false (nothing
// changed) for another window or panorama, or when the panorama was
// rendered anew since.
bool putBackRender(KeptRender& kept, MDIChildWin& window);

} // namespace vdr
