#pragma once

// The dialog that makes further projections of a rendered panorama.
// Missing: its form, views, presets and output (projection-extraction
// work); until then it shows empty and keeps what it is handed, which a
// modal runner may look at.

#include <QDialog>

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class ColorManagement;
class PanoramaBase;
class ProjectDocument;
namespace hdr {
class PostProcessTonemap;
}

class RectilinearDialog : public QDialog {
    Q_OBJECT
public:
    explicit RectilinearDialog(QWidget* parent);

    // Hands the finished panorama to the dialog before it is shown: its
    // image, horizontal extent and vertical edges in degrees, whether it is
    // spherical (else cylindrical) and covers 360 degrees, and the nullable
    // colour management, panorama, document and tone mapper.
    void setSourcePanorama(KvRenderer::StreamImage* image, double horizontalExtent, double lowerEdge,
                           double upperEdge, bool spherical, bool wraps, ColorManagement* colour,
                           PanoramaBase* panorama, ProjectDocument* document, hdr::PostProcessTonemap* toneMapper);

    KvRenderer::StreamImage* sourcePanorama = nullptr;
    ColorManagement* colourManagement = nullptr;
    PanoramaBase* panorama = nullptr;
    ProjectDocument* document = nullptr;
    hdr::PostProcessTonemap* toneMapper = nullptr;
    double yawMin = 0.0;
    double yawMax = 0.0;
    double pitchMin = 0.0;
    double pitchMax = 0.0;
    // 2 cylindrical, 4 spherical.
    int sourceProjection = 2;
    bool sourceWraps = false;
};

} // namespace vdr
