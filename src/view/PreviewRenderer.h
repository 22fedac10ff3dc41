#pragma once

// The renderers of a document window's view: the flat PreviewRenderer, the
// spherical Renderer3D with its 2D view object FlatPanoramaView, each with
// the help overlay it owns.
// Missing: the drawing of the panorama, the overview grid, the 3D camera
// and its frames (preview and 3D view work); the paint fills the work-area
// colour under the help box, the 3D classes record their calls.

#include <cstdint>
#include <vector>

#include <QColor>
#include <QString>

#include "view/PreviewOverlay.h"

class QImage;
class QRect;

namespace vdr {

class MDIChildWin;
class PanoramaBase;
class ProjectDocument;
class ViewState;

class PreviewRenderer {
public:
    PreviewRenderer(ProjectDocument* document, MDIChildWin* window);
    virtual ~PreviewRenderer();

    // Paints the rectangle of the view into the target.
    virtual void paint(PanoramaBase* panorama, ViewState* view, QImage& target, const QRect& rect);
    // The content size of the view at the view state's zoom step.
    virtual void contentSize(ViewState* view);
    // Resets the render of the 3D view; nothing in the flat view.
    virtual void overview() {}
    // The pens and brushes from the current colour scheme.
    void updateColours();

    ProjectDocument* document = nullptr;
    MDIChildWin* window = nullptr;
    PreviewOverlay overlay;
    QColor workAreaColour;
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
};

// The 2D tab's view of the 3D renderer.
class FlatPanoramaView {
public:
    void currentView(double& yaw, double& pitch, double& horizontalFov, double& verticalFov) const;
    void setViewDirection(double yaw, double pitch, double horizontalFov, double verticalFov);

    int32_t updateLevel = 0;
    bool layoutMode = false;
    int32_t renderedFrames = 0;
    // Degrees.
    double yaw = 0.0;
    double pitch = 0.0;
    double horizontalFov = 360.0;
    double verticalFov = 180.0;
};

class Renderer3D : public PreviewRenderer {
public:
    Renderer3D(ProjectDocument* document, ViewState* view, MDIChildWin* window, int32_t* previewVariant);

    void overview() override { invalidate(); }
    // Clears the rendered-frame counters so that the next paint renders anew.
    void invalidate();
    // The direction of the view of the state's tab (2: the 2D view, else
    // the 3D camera), in degrees.
    void currentView(double& yaw, double& pitch, double& horizontalFov, double& verticalFov,
                     ViewState* view) const;
    // Turns the view of the state's tab; yaw and pitch in radians, the
    // fields of view in degrees (0: kept).
    void setViewDirection(double yaw, double pitch, ViewState* view, double horizontalFov = 0.0,
                          double verticalFov = 0.0);

    ViewState* view = nullptr;
    int32_t* previewVariant = nullptr;
    int32_t updateLevel = 0;
    bool layoutMode = false;
    int32_t renderedFrames = 0;
    FlatPanoramaView flatView;
    // The 3D camera, degrees.
    double cameraYaw = 0.0;
    double cameraPitch = 0.0;
    double cameraFov = 90.0;
    // "name (arguments)" of every call so far.
    std::vector<QString> calls;
};

} // namespace vdr
