#include "ui/extraction/RectilinearDialog.h"

namespace vdr {

RectilinearDialog::RectilinearDialog(QWidget* parent) : QDialog(parent) {}

void RectilinearDialog::setSourcePanorama(KvRenderer::StreamImage* image, double horizontalExtent,
                                          double lowerEdge, double upperEdge, bool spherical, bool wraps,
                                          ColorManagement* colour, PanoramaBase* pano, ProjectDocument* doc,
                                          hdr::PostProcessTonemap* tone)
{
    sourcePanorama = image;
    yawMin = 0.0;
    yawMax = horizontalExtent;
    pitchMin = lowerEdge;
    pitchMax = upperEdge;
    sourceProjection = spherical ? 4 : 2;
    sourceWraps = wraps;
    colourManagement = colour;
    panorama = pano;
    document = doc;
    toneMapper = tone;
}

} // namespace vdr
