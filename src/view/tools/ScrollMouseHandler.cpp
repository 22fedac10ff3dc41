#include "view/tools/ScrollMouseHandler.h"

#include <cmath>

#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaSingleRow.h"
#include "platform/Locale.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// The focal length in work pixels of a panorama that is not a full circle:
// the settings' focal length from the film diagonal to the mean image
// diagonal (widths with their cut columns).
double meanDiagonalFocal(const PanoramaBase& panorama)
{
    double w = 0.0, h = 0.0;
    int32_t n = 0;
    for (const InputImage* image : panorama.images) {
        const PanoImage* work = image ? image->workImage.get() : nullptr;
        if (!work)
            continue;
        w += work->width + work->cutLeft + work->cutRight;
        h += work->height;
        ++n;
    }
    if (n > 0) {
        w /= n;
        h /= n;
    }
    if (w == 0.0)
        w = 1.0;
    if (h == 0.0)
        h = 1.0;
    const PanoramaOptions& o = *panorama.options;
    const double film = std::sqrt(o.layout.filmWidth * o.layout.filmWidth + o.layout.filmHeight * o.layout.filmHeight);
    return o.layout.layoutFocalLength / std::max(film, 1.0) * std::sqrt(w * w + h * h);
}

} // namespace

int ScrollMouseHandler::mousePress(int x, int y, RepaintRect& rect, uint32_t, int button)
{
    if (helpBoxPress(x, y, rect, button) || !view)
        return 0;
    view->dragX = x + scrollValue(true);
    view->dragY = y + scrollValue(false);
    return 0;
}

int ScrollMouseHandler::mouseMove(int x, int y, RepaintRect&, uint32_t state)
{
    if (helpBoxMove(x, y) || !view)
        return 0;
    setCursor(CursorPointingHand);
    showStatus(angleText(view->screenToPanoX(x), view->screenToPanoY(y)));
    if ((state & MouseLeftButton) && view->dragX != INT32_MAX) {
        setScrollValue(true, view->dragX - x);
        setScrollValue(false, view->dragY - y);
    }
    return 0;
}

int ScrollMouseHandler::mouseRelease(int, int, RepaintRect&, uint32_t, int)
{
    if (helpBoxRelease())
        return 0;
    endDrag();
    return 0;
}

std::wstring ScrollMouseHandler::angleText(int32_t px, int32_t py) const
{
    if (!panorama || panorama->kind == kPanoramaPlanar)
        return {};
    int32_t w = 0, h = 0;
    panorama->canvasSize(w, h);
    if (px < 0 || px >= w || py < 0 || py >= h || !panorama->options)
        return statusText(QT_TRANSLATE_NOOP("ViewTools", "pan: -, tilt: -"));
    const PanoramaOptions& o = *panorama->options;
    double e[4];
    angleExtent(e);
    const double panSpan = e[1] - e[0];
    const double pan = panSpan * px / w;
    double f = 0.0;
    if (o.layout.fullCircle)
        f = panSpan != 0.0 ? w / panSpan * kDegreesPerRadian : 0.0;
    else
        f = meanDiagonalFocal(*panorama);
    if (f == 0.0 || !std::isfinite(f))
        f = 1.0;
    double tilt = 0.0;
    if (panorama->kind == kPanoramaMultiRow) {
        if (o.cylindricalOutput)
            tilt = std::atan((py + f * std::tan(e[2] / kDegreesPerRadian)) / f) * kDegreesPerRadian;
        else
            tilt = (e[3] - e[2]) * py / h + e[2];
    } else {
        double horizon = 0.5;
        if (panorama->kind == kPanoramaSingleRow)
            horizon = static_cast<const singlerow::PanoramaSingleRow*>(panorama)->horizon;
        const double d = py - horizon * h;
        tilt = o.layout.spherical ? d / f * kDegreesPerRadian : std::atan(d / f) * kDegreesPerRadian;
    }
    const platform::ScopedThreadLocale user(platform::ScopedThreadLocale::Kind::User);
    return statusText(QT_TRANSLATE_NOOP("ViewTools", "pan: %.2f°, tilt: %.2f°"), pan, tilt);
}

} // namespace vdr
