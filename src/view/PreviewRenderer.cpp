#include "view/PreviewRenderer.h"

#include <cmath>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "app/AppSettings.h"
#include "io/ProjectDocument.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

QString number(double value)
{
    return QString::number(value, 'g', 10);
}

} // namespace

PreviewRenderer::PreviewRenderer(ProjectDocument* document, MDIChildWin* window)
    : document(document), window(window), overlay(window ? window->canvas : nullptr)
{
    updateColours();
}

PreviewRenderer::~PreviewRenderer() = default;

void PreviewRenderer::paint(PanoramaBase*, ViewState*, QImage& target, const QRect& rect)
{
    {
        QPainter painter(&target);
        painter.fillRect(rect, workAreaColour);
    }
    overlay.paint(document, target, rect);
}

void PreviewRenderer::contentSize(ViewState* view)
{
    contentWidth = contentHeight = 0;
    if (view && view->panorama) {
        view->panorama->canvasSize(contentWidth, contentHeight);
        contentWidth = view->toScreen(contentWidth);
        contentHeight = view->toScreen(contentHeight);
    }
}

void PreviewRenderer::updateColours()
{
    workAreaColour = QColor(QRgb(vdr::workAreaColour()));
}

void FlatPanoramaView::currentView(double& yawOut, double& pitchOut, double& horizontalOut,
                                   double& verticalOut) const
{
    yawOut = yaw;
    pitchOut = pitch;
    horizontalOut = horizontalFov;
    verticalOut = verticalFov;
}

void FlatPanoramaView::setViewDirection(double yawIn, double pitchIn, double horizontalIn, double verticalIn)
{
    yaw = yawIn;
    pitch = pitchIn;
    if (horizontalIn > 0.0)
        horizontalFov = horizontalIn;
    if (verticalIn > 0.0)
        verticalFov = verticalIn;
}

Renderer3D::Renderer3D(ProjectDocument* document, ViewState* view, MDIChildWin* window, int32_t* previewVariant)
    : PreviewRenderer(document, window), view(view), previewVariant(previewVariant)
{
}

void Renderer3D::invalidate()
{
    renderedFrames = 0;
    flatView.renderedFrames = 0;
    calls.push_back(QStringLiteral("invalidate"));
}

void Renderer3D::currentView(double& yaw, double& pitch, double& horizontalFov, double& verticalFov,
                             ViewState* state) const
{
    const int32_t tab = state && state->document ? state->document->state.viewTab : 1;
    if (tab == 2) {
        flatView.currentView(yaw, pitch, horizontalFov, verticalFov);
        return;
    }
    yaw = cameraYaw;
    pitch = cameraPitch;
    horizontalFov = cameraFov;
    verticalFov = cameraFov;
}

void Renderer3D::setViewDirection(double yaw, double pitch, ViewState* state, double horizontalFov,
                                  double verticalFov)
{
    const int32_t tab = state && state->document ? state->document->state.viewTab : 1;
    calls.push_back(QStringLiteral("setViewDirection (%1, %2, %3, %4, %5)")
                        .arg(tab)
                        .arg(number(yaw * kDegrees), number(pitch * kDegrees), number(horizontalFov),
                             number(verticalFov)));
    if (tab == 2) {
        flatView.setViewDirection(yaw * kDegrees, pitch * kDegrees, horizontalFov, verticalFov);
        return;
    }
    cameraYaw = yaw * kDegrees;
    cameraPitch = pitch * kDegrees;
    if (horizontalFov > 0.0)
        cameraFov = horizontalFov;
}

} // namespace vdr
