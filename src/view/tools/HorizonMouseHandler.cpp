#include "view/tools/HorizonMouseHandler.h"

#include <algorithm>

#include <QFontMetrics>

#include "app/CoreUiCallbacks.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/SingleRowSettings.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"
#include "view/tools/PairToolSupport.h"

namespace vdr {

singlerow::PanoramaSingleRow* HorizonMouseHandler::single() const
{
    return singleRowOf(panorama);
}

int HorizonMouseHandler::mousePress(int x, int y, RepaintRect& rect, uint32_t, int button)
{
    if (helpBoxPress(x, y, rect, button) || !single() || !view || button != ButtonLeft)
        return 0;
    view->dragX = x;
    view->dragY = y;
    updateHorizon(y, rect);
    return 0;
}

int HorizonMouseHandler::mouseMove(int x, int y, RepaintRect& rect, uint32_t state)
{
    if (helpBoxMove(x, y) || !single() || !view)
        return 0;
    setCursor(CursorPointingHand);
    showStatus(statusText(QT_TRANSLATE_NOOP(
        "ViewTools", "Markieren Sie den Horizont. Schätzen Sie die Lage, falls Gebäude oder Berge den "
                     "Horizont verdecken.")));
    if (state & MouseLeftButton) {
        updateHorizon(y, rect);
        if (single()->importedPanorama && uiCallbacks && uiCallbacks->ui.repaintImportPreview)
            uiCallbacks->ui.repaintImportPreview();
    }
    return 0;
}

int HorizonMouseHandler::mouseRelease(int, int, RepaintRect&, uint32_t, int button)
{
    if (helpBoxRelease() || !single())
        return 0;
    if (button == ButtonLeft)
        endDrag();
    return 0;
}

void HorizonMouseHandler::updateHorizon(int y, RepaintRect& rect)
{
    singlerow::PanoramaSingleRow& pano = *single();
    int32_t w = 0, h = 0;
    pano.canvasSize(w, h);
    if (h == 0 || !pano.options)
        return;
    PanoramaOptions& options = *pano.options;
    const int32_t oldY = view->panoToScreenY(int32_t((h - 1) * singlerow::horizonOf(options)));
    const int32_t py = std::clamp(view->screenToPanoY(y), 0, h);
    const double f = double(py) / h;
    const int32_t newY = view->panoToScreenY(int32_t((h - 1) * f));
    const int32_t z = view->zoomStep;
    const int32_t t = z == 0 ? 1 : z < 0 ? 1 - z : 1 / (z + 1);
    const int32_t labelHeight = renderer ? QFontMetrics(renderer->font).height() : 0;
    const int32_t scroll = scrollValue(true);
    rect.top = std::min(oldY, newY) - t - 2;
    rect.bottom = std::max(oldY, newY) + 1 + t + labelHeight;
    rect.left = -scroll;
    rect.right = view->toScreen(w + 1) - scroll;
    // Without a marked horizon it stays in the middle.
    if (!options.layout.layoutFlagA)
        return;
    singlerow::setHorizon(options, f);
    if (pano.importedPanorama)
        pano.horizon = f;
    if (uiCallbacks && uiCallbacks->ui.isToolWindowVisible && uiCallbacks->ui.isToolWindowVisible()) {
        if (uiCallbacks->ui.updateToolNavigation)
            uiCallbacks->ui.updateToolNavigation();
    } else if (pano.importedPanorama && uiCallbacks && uiCallbacks->ui.isImportDialogVisible &&
               uiCallbacks->ui.isImportDialogVisible()) {
        pano.angleRange.extent[2] = 0.0;
        pano.angleRange.extent[3] = 0.0;
        pano.fitImportedRange(0);
        if (uiCallbacks && uiCallbacks->ui.refreshImportDialog)
            uiCallbacks->ui.refreshImportDialog();
    }
}

} // namespace vdr
