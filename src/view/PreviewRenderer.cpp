#include "view/PreviewRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "io/DocumentModeController.h"
#include "io/HotspotEntry.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/HotspotOperations.h"
#include "panorama/HotspotSet.h"
#include "panorama/MoveCropEdge.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/SingleRowSettings.h"
#include "platform/SystemInfo.h"
#include "render/ImageRenderer.h"
#include "render/PanoramaProjection.h"
#include "render/blend/GraphicCompositing.h"
#include "render/blend/InsertedGraphics.h"
#include "render/renderin/RenderPath.h"
#include "threading/ThreadPool.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/widgets/DpiScale.h"
#include "view/FlatViewGeometry.h"
#include "view/ImageRowLayout.h"
#include "view/LineDrawer.h"
#include "view/RenderInQImage.h"
#include "view/ThumbnailDrawing.h"
#include "view/ViewState.h"

namespace vdr {

std::string horizonLabel = "Horizont";
int hideImageFrames = 0;

namespace {

// The panorama's pan and tilt range in degrees; for a document panorama
// (kind 512) its canvas in pixels. False without a range.
bool panoramaRange(PanoramaBase* pano, int32_t kind, AngleRange& range)
{
    if (kind == kProjectionPlanar) {
        int32_t cw = 0, ch = 0;
        pano->canvasSize(cw, ch);
        range = AngleRange{0.0, double(cw), 0.0, double(ch)};
    } else {
        // The section is packed: its fields are read one by one.
        const tFOVSection& e = pano->angleRange;
        range = AngleRange{e.extent[0], e.extent[1], e.extent[2], e.extent[3]};
    }
    return range.panTo > range.panFrom && range.tiltTo > range.tiltFrom;
}

// The part of `range` a width x height view image shows at the window's
// scroll position; pixel (0, 0) of the image is screen point (ox, oy) of
// the scrolled content.
PanoramaProjection visibleSection(ViewState* view, int32_t kind, const AngleRange& range, int32_t width,
                                  int32_t height, int32_t ox, int32_t oy)
{
    auto scroll = [view](int32_t horizontal, int32_t operation) {
        if (!uiCallbacks || !uiCallbacks->ui.scrollBar)
            return 0;
        return uiCallbacks->ui.scrollBar(view->window, horizontal, operation, 0);
    };
    AngleRange shown;
    extentFromScroll(kind, scroll(1, 3), scroll(0, 3), scroll(1, 1) + ox, scroll(0, 1) + oy, width, height, shown,
                     range);
    PanoramaProjection section;
    section.kind = kind;
    section.extent[0] = shown.panFrom;
    section.extent[1] = shown.panTo;
    section.extent[2] = shown.tiltFrom;
    section.extent[3] = shown.tiltTo;
    return section;
}

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

int32_t toolModeOf(const ViewState* view)
{
    const ProjectDocument* doc = view ? view->document : nullptr;
    return doc && doc->modeController ? doc->modeController->mode : 0;
}

int32_t currentIndexOf(const ViewState* view)
{
    const ProjectDocument* doc = view ? view->document : nullptr;
    return doc && doc->modeController ? doc->modeController->currentIndex : -1;
}

int32_t panoramaStageOf(const PanoramaBase* panorama)
{
    return panorama && panorama->state ? panorama->state->stage : 0;
}

const PanoImage* workImageOf(const PanoramaBase* panorama, size_t i)
{
    const InputImage* image = i < panorama->images.size() ? panorama->images[i] : nullptr;
    return image ? image->workImage.get() : nullptr;
}

bool loaded(const PanoImage* image)
{
    return image && image->hasStorage();
}

QColor penColour(uint32_t word, int alpha = -1)
{
    QColor c = QColor::fromRgb(QRgb(word & 0xFFFFFFu));
    // Scheme colours carry an opacity in the top byte where the table gives
    // one (0 there means none was given).
    if (alpha >= 0)
        c.setAlpha(alpha);
    else if (word >> 24)
        c.setAlpha(int(word >> 24));
    return c;
}

QPen makePen(const QColor& colour, double width, Qt::PenStyle style)
{
    QPen pen(colour, width, style, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

// The screen bounds, in doubles, of a source of w x h panorama pixels at
// (x, y) inside the dirty rectangle R: an edge outside R stays at R's
// left or top, so an invisible source gives an empty span.
struct ScreenSpan {
    double left, top, right, bottom;
};

ScreenSpan screenSpan(const ViewState& view, double x, double y, double w, double h, const trect& r)
{
    ScreenSpan s{double(r.left), double(r.top), double(r.left), double(r.top)};
    const double sx = view.scaleLength(x), sy = view.scaleLength(y);
    const double ex = view.scaleLength(x + w), ey = view.scaleLength(y + h);
    if (sx > r.left)
        s.left = std::min(sx, double(r.right));
    if (sy > r.top)
        s.top = std::min(sy, double(r.bottom));
    if (ex > r.left)
        s.right = std::min(ex, double(r.right));
    if (ey > r.top)
        s.bottom = std::min(ey, double(r.bottom));
    return s;
}

// Panorama pixels per screen pixel.
double panoramaStep(int32_t s)
{
    if (s > 0)
        return double(s + 1);
    if (s < 0)
        return 1.0 / double(1 - s);
    return 1.0;
}

int32_t fixedStep(int32_t s)
{
    if (s > 0)
        return (s + 1) * 4096;
    if (s < 0)
        return 4096 / (1 - s);
    return 4096;
}

// A panorama rectangle (right and bottom exclusive) on the screen.
QRect screenRect(const ViewState& view, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    trect r{left, top, right, bottom};
    view.panoRectToScreen(r);
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The overlap of the pair ending at image `second` in panorama pixels, or
// false when either image is missing.
bool pairOverlap(const PanoramaBase* panorama, size_t second, int32_t from, int32_t to, trect& out)
{
    const PanoImage* a = workImageOf(panorama, second - 1);
    const PanoImage* b = workImageOf(panorama, second);
    if (!a || !b)
        return false;
    out.left = b->positionX + from;
    out.right = b->positionX + to;
    out.top = std::max(a->positionY, b->positionY);
    out.bottom = std::min(a->positionY + a->height, b->positionY + b->height);
    return true;
}

// The source ranges the projection member starts with; it renders only
// through the blocks each paint gives it.
constexpr double kWholeSphere[4] = {0.0, 2.0 * 3.14159265358979323846, -3.14159265358979323846 / 2.0,
                                    3.14159265358979323846 / 2.0};

std::function<void()>& contentHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

namespace testing {
void setPreviewContentHook(std::function<void()> hook)
{
    contentHook() = std::move(hook);
}
} // namespace testing

std::vector<int32_t> horizonLabelPositions(int32_t canvasWidth, double uiScale, int32_t hScroll,
                                           int32_t textWidth, int32_t viewWidth)
{
    std::vector<int32_t> out;
    const int32_t spacing = std::max(int32_t(uiScale * 300.0), 1);
    for (int64_t m = 0; m < canvasWidth; m += spacing) {
        const int64_t x = m - hScroll + 4;
        if (x + textWidth + 6 >= 0 && x <= viewWidth)
            out.push_back(int32_t(x));
    }
    return out;
}

PreviewRenderer::PreviewRenderer(ProjectDocument* document, MDIChildWin* window)
    : document(document),
      window(window),
      overlay(window ? window->canvas : nullptr),
      projection(nullptr, 0, nullptr, kWholeSphere, kProjectionSpherical, nullptr, nullptr)
{
    projection.sampled = true;
    projection.tileWidth = 64;
    projection.tileHeight = 64;
    projection.sampleStep = 8;
    horizonLabel = QCoreApplication::translate("PreviewRenderer", "Horizont").toStdString();
    panorama = document ? document->panorama.get() : nullptr;
    uiScale = window ? dpiScaleFactor(window) : 1.0;
    if (!(uiScale > 0.0))
        uiScale = 1.0;
    updateColours();
    font = QFont(QStringLiteral("Tahoma"), 7, 75, false);
    font.setPixelSize(int(uiScale * 11.0 + 0.5));
}

PreviewRenderer::~PreviewRenderer() = default;

void PreviewRenderer::updateColours()
{
    workAreaColour = QColor(QRgb(vdr::workAreaColour()));
    const double w1 = double(int(uiScale + 0.5));
    const double w2 = double(int(2.0 * uiScale + 0.5));
    const uint32_t marker = vdr::markerColour();
    markerPen = makePen(penColour(marker), w1, Qt::SolidLine);
    markerPenWide = makePen(penColour(marker), w2, Qt::SolidLine);
    connectorPen = makePen(penColour(vdr::connectorColour()), w1, Qt::SolidLine);
    otherHotspotPen = makePen(penColour(0xB0B0B0, 0x7F), w1, Qt::SolidLine);
    markerPenFaint = makePen(penColour(marker, 0x55), w1, Qt::DashLine);
    selectedTilePen = makePen(penColour(vdr::selectedTileColour()), w1, Qt::SolidLine);
    tileShiftPen = makePen(penColour(vdr::tileShiftColour()), w1, Qt::SolidLine);
    otherItemPen = makePen(penColour(vdr::otherItemColour()), w1, Qt::SolidLine);
    otherItemPenDashed = makePen(penColour(vdr::otherItemColour()), w1, Qt::DashLine);
    markerPenDotted = makePen(penColour(marker), w2, Qt::DotLine);
    textShadowPen = makePen(QColor(0, 0, 0), w1, Qt::SolidLine);
    focusPen = makePen(QColor(255, 255, 255), 1.0, Qt::DotLine);
    textPen = makePen(QColor(255, 255, 255), w1, Qt::SolidLine);
    connectorBrush = QBrush(penColour(vdr::connectorColour()), Qt::SolidPattern);
}

void PreviewRenderer::paint(PanoramaBase* pano, ViewState* view, QImage& target, const QRect& rect)
{
    viewWidth = target.width();
    viewHeight = target.height();
    if (!pano || !view || !view->document)
        return;
    if (!lineDrawer || lineDrawerTarget != &target) {
        lineDrawer = std::make_unique<LineDrawerQt>(&target, true);
        lineDrawerTarget = &target;
    }
    // The event's rectangle has inclusive right and bottom edges.
    trect r{std::max(rect.left(), 0), std::max(rect.top(), 0), std::min(rect.right() + 1, viewWidth),
            std::min(rect.bottom() + 1, viewHeight)};
    const uint32_t background = (uint32_t(workAreaColour.rgb()) & 0xFFFFFFu) | 0xFF000000u;
    try {
        resetBackground(background, target, r);
        drawContent(pano, view, target, r, background);
        const int32_t mode = toolModeOf(view);
        if (mode == ToolMode::Graphics || mode == ToolMode::Render)
            renderGraphics(target, pano, view);
        // Only the dirty rectangle is shown by this paint, and every later
        // paint redraws its own rectangle first: transforming the rest
        // again would only repeat work.
        if (pano->colorManagement && r.left < r.right && r.top < r.bottom)
            pano->colorManagement->applyDisplayTransformLocked(&target, r.left, r.top, r.right, r.bottom, true);
        if ((pano->result && appSettings.form.showHotspotsPermanently) || mode == ToolMode::Hotspots)
            renderHotspots(target, pano, view, 0, 0);
    } catch (...) {
        // A failing content source leaves the background; the outlines and
        // the help still draw.
    }
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawOverlays(pano, view, painter, viewWidth, viewHeight);
    painter.end();
    overlay.paint(document, target, rect);
}

void PreviewRenderer::drawContent(PanoramaBase* pano, ViewState* view, QImage& target, const trect& r,
                                  uint32_t background)
{
    if (contentHook())
        contentHook()();
    const int32_t mode = toolModeOf(view);
    if (pano->result)
        drawRenderedResult(pano, view, target, r, background);
    else if (mode == ToolMode::ImageSelection)
        drawImageRow(pano, view, target);
    else if (mode == ToolMode::Horizon3D)
        drawImportedPanorama(pano, view, target, r);
    else
        drawSingleRowImages(pano, view, target, r, background);
}

void PreviewRenderer::drawRenderedResult(PanoramaBase* pano, ViewState* view, QImage& target, const trect& r,
                                         uint32_t background)
{
    const int64_t started = platform::performanceCounter();
    StreamImage* image = pano->result.get();
    const int32_t W = image->width, H = image->height;
    const double f = panoramaStep(view->zoomStep);
    const int32_t X = -view->screenToPanoX(0);
    const int32_t Y = -view->screenToPanoY(0);
    if (view->toScreen(X + W) < r.left || view->toScreen(X) > r.right)
        return;
    const ScreenSpan s = screenSpan(*view, X, Y, W, H, r);
    _renderUpdateInfo info;
    info.tonemap = &pano->tonemap;
    info.background = background;
    info.step = f;
    info.sourceLeft = int32_t((s.left - view->scaleLength(X)) * f);
    info.sourceTop = int32_t((s.top - view->scaleLength(Y)) * f);
    info.top = int32_t(s.top);
    info.bottom = int32_t(s.bottom);
    info.left = int32_t(s.left);
    info.right = int32_t(s.right);
    info.sourceWidth = W;
    info.sourceHeight = H;
    info.sourceType = image->pixelType;
    info.view = &target;
    info.image = image;
    renderImage(info);
    const int64_t frequency = std::max<int64_t>(platform::performanceFrequency(), 1);
    const int64_t nanoseconds = int64_t(double(platform::performanceCounter() - started) * 1e9 / double(frequency));
    jobLogAnyThread("previewRender %.0f ms", double(nanoseconds / 1000000));
}

void PreviewRenderer::drawSingleRowImages(PanoramaBase* pano, ViewState* view, QImage& target, const trect& r,
                                          uint32_t background)
{
    const int32_t step = fixedStep(view->zoomStep);
    const int32_t hP = view->toPanorama(-view->panoToScreenX(0));
    const int32_t vP = view->toPanorama(-view->panoToScreenY(0));
    const int32_t stage = panoramaStageOf(pano);
    const InternalCMS* cms = pano->colorManagement ? &pano->colorManagement->cms : nullptr;
    const size_t count = pano->images.size();
    for (size_t i = 0; i < count; ++i) {
        const InputImage* input = pano->images[i];
        const PanoImage* work = input ? input->workImage.get() : nullptr;
        if (!loaded(work))
            continue;
        const bool last = i + 1 == count;
        const PanoImage* next = last ? work : workImageOf(pano, i + 1);
        const int32_t X = work->positionX - hP;
        const int32_t Y = work->positionY - vP;
        if (view->toScreen(X + work->width) < r.left || view->toScreen(X) > r.right)
            continue;
        const ScreenSpan s = screenSpan(*view, X, Y, work->width, work->height, r);
        _srUpdateInfo info;
        info.sourceWidth = work->width;
        info.sourceHeight = work->height;
        info.step = step;
        info.sourceLeft = int32_t((s.left - view->scaleLength(X)) * step + 0.5);
        info.sourceTop = int32_t((s.top - view->scaleLength(Y)) * step + 0.5);
        info.left = int32_t(s.left + 0.5);
        info.top = int32_t(s.top + 0.5);
        info.right = int32_t(s.right + 0.5);
        info.bottom = int32_t(s.bottom + 0.5);
        info.view = &target;
        info.background = background;
        info.adjustColours = work->toneTableValid;
        info.image = work;
        info.next = next ? next : work;
        info.blendWithNext = !last && stage > 8;
        info.keepDrawn = stage > 8;
        updateSRImage(info, input->geometry.correction(), cms, pano->tonemap);
    }
}

void PreviewRenderer::drawImageRow(PanoramaBase* pano, ViewState* view, QImage& target)
{
    std::vector<trect> rects(pano->images.size());
    trect total;
    layoutImageRow(total, rects.data(), pano, *view);
    for (size_t i = 0; i < rects.size(); ++i)
        if (loaded(workImageOf(pano, i)))
            drawThumbnailToImage(pano, target, int32_t(i), rects[i]);
}

void PreviewRenderer::drawImportedPanorama(PanoramaBase* pano, ViewState* view, QImage& target, const trect& r)
{
    // The only input image is itself a finished panorama; with any other
    // count there is nothing to show.
    if (pano->images.size() != 1 || !pano->options || r.left >= r.right || r.top >= r.bottom)
        return;
    InputImage* input = pano->images[0];
    PanoImage* work = input ? input->workImage.get() : nullptr;
    if (!loaded(work))
        return;
    const bool spherical = pano->options->layout.spherical != 0;
    const int32_t kind = spherical ? kProjectionSpherical : kProjectionCylindrical;
    AngleRange range;
    if (!panoramaRange(pano, kind, range))
        return;
    const int32_t width = target.width(), height = target.height();

    // View side: the part of the panorama's range the scroll position shows.
    tProjectionParams viewBlock;
    flatViewParamsInRange(viewBlock, kind, *view, width, height, range);

    // Image side: the image spans the pan range at k pixels a radian, its
    // horizon at the options' fraction of its height; the vertical offset
    // is the elevation of its centre row. Its camera rotation places it on
    // the sphere (neutral: yaw at the middle of the pan range), so the
    // horizon tool's turns show as they are made.
    const double w = work->width, h = work->height;
    const double k = w / ((range.panTo - range.panFrom) / kDegrees);
    const double p = singlerow::horizonOf(*pano->options);
    const double offset = spherical ? (range.tiltTo - range.tiltFrom) / kDegrees * (p - 0.5)
                                    : std::atan((p - 0.5) * h / k);
    Matrix4 forwardRotation{}, backwardRotation{};
    input->geometry.rotationMatrix(forwardRotation, *work, 0.0, true);
    input->geometry.inverseRotationMatrix(backwardRotation, *work);
    KvRenderer::Projection::BlockList forward(1), backward(1);
    forward[0].init(kind, w, h, k, 0.0, offset, forwardRotation.data(), nullptr, nullptr, 1.0 / k, 0.0, 0.0,
                    nullptr);
    backward[0].init(kind, w, h, k, 0.0, offset, backwardRotation.data(), nullptr, nullptr, 1.0 / k, 0.0, 0.0,
                     nullptr);
    KvRenderer::Projection::OutlineList outlines(1);
    sampleImageBorder(32, outlines[0], work->width, work->height, nullptr, input->geometry);
    // The image's own yaw runs from minus to plus half its pan range about
    // its centre: the backward map folds yaw into (-pi, pi] to keep it whole.
    projection.setImagesPreview(outlines, forward, backward, width, height, viewBlock, viewBlock, 1, true);

    std::vector<RenderImage> samplers(1);
    RenderImage& sampler = samplers[0];
    sampler.attach(input, 1, false, false, Nearest, pano->colorManagement.get());
    sampler.geometry = &input->geometry;
    sampler.setInterpolation(Nearest, pano->options->layout.fullCircle != 0);
    sampler.highestRow = -100;

    RenderInQImage destination(&target);
    RenderInContext context;
    context.images = &samplers;
    context.destination = &destination;
    const InternalCMS* cms = pano->colorManagement ? &pano->colorManagement->cms : &globalCMS();
    context.colour = cms;
    const uint32_t area = uint32_t(workAreaColour.rgb()) & 0xFFFFFFu;
    const uint8_t b8[4] = {uint8_t(area), uint8_t(area >> 8), uint8_t(area >> 16), 0};
    setRenderBackground(context, b8, cms);
    // Render type 2: photometric correction and the image's transparency,
    // no weights; drawn into the background left by the reset.
    RenderPath path(&samplers, &destination, 2, 0, &context);
    if (path.kernels.empty() || !path.kernels[0])
        return;
    projection.map(r, &path, -1, false, nullptr, nullptr, nullptr);

    if (lineDrawer)
        drawAngleGrid(kind, *view, gridWarningColour(), *lineDrawer, width, height, &range);
}

void PreviewRenderer::renderHotspots(QImage& target, PanoramaBase* pano, ViewState* view, int32_t ox, int32_t oy)
{
    if (!pano || !view || !pano->hotspots || target.depth() != 32)
        return;
    int32_t cw = 0, ch = 0;
    pano->canvasSize(cw, ch);
    for (const auto& item : pano->hotspots->items) {
        const HotspotEntry* entry = item.get();
        const PanoImage* bitmap = entry && entry->bitmap ? entry->bitmap->image.get() : nullptr;
        if (!bitmap || !bitmap->hasStorage())
            continue;
        const int32_t t = entry == view->hoveredHotspot ? entry->hoverTransparency : entry->transparency;
        if (entry->embedded == 1) {
            renderPlacedHotspot(target, pano, view, *item, t, ox, oy);
            continue;
        }
        if (bitmap->getPixelType() != kPixelRgba8)
            continue;
        const int32_t px = view->panoToScreenX(int32_t(cw * entry->x));
        const int32_t py = view->panoToScreenY(int32_t(ch * entry->y));
        const bool anchored = entry->anchorX >= 0 && entry->anchorY >= 0;
        const double ax = anchored ? entry->anchorX : bitmap->width / 2.0;
        const double ay = anchored ? entry->anchorY : bitmap->height / 2.0;
        const int32_t x0 = int32_t(px - ax), y0 = int32_t(py - ay);
        const int32_t J = int32_t((100 - t) * 2.55 + 0.5);
        for (int32_t by = 0; by < bitmap->height; ++by) {
            const int32_t sy = y0 + by;
            if (sy < oy || sy >= oy + target.height())
                continue;
            const uint8_t* src = bitmap->getRow(by);
            uint8_t* dst = target.scanLine(sy - oy);
            for (int32_t bx = 0; bx < bitmap->width; ++bx) {
                const int32_t sx = x0 + bx;
                if (sx < ox || sx >= ox + target.width())
                    continue;
                const uint8_t* s = src + 4 * bx;
                uint32_t a = s[3];
                if (t > 0)
                    a = 255 - ((uint32_t(255 - a) * uint32_t(std::max(J, 0)) + 127) >> 8);
                uint8_t* d = dst + 4 * (sx - ox);
                for (int c = 0; c < 3; ++c)
                    d[c] = uint8_t((s[c] * (255 - a) + d[c] * a + 127) / 255);
            }
        }
    }
}

void PreviewRenderer::renderPlacedHotspot(QImage& target, PanoramaBase* pano, ViewState* view, HotspotEntry& entry,
                                          int32_t transparency, int32_t ox, int32_t oy)
{
    InputImage* holder = entry.bitmap;
    if (!holder || !holder->image || !holder->image->hasStorage() || target.isNull())
        return;
    const int32_t kind = pano->outputProjection();
    AngleRange range;
    // Without an angle range there is no surface to lay the bitmap on.
    if (!panoramaRange(pano, kind, range))
        return;
    int32_t cw = 0, ch = 0;
    pano->canvasSize(cw, ch);
    holder->geometry.transparency = float(transparency / 100.0);
    const double placement[4] = {range.panFrom, range.panTo, range.tiltFrom, range.tiltTo};
    placeHotspotBitmap(*holder, entry, placement, kind, cw, ch);
    const PanoramaProjection section = visibleSection(view, kind, range, target.width(), target.height(), ox, oy);
    std::vector<RenderImage> samplers(1);
    samplers[0].attach(holder, 2, false, false, CubicSkipEmpty, pano->colorManagement.get());
    samplers[0].setInterpolation(CubicSkipEmpty, false);
    RenderInQImage destination(&target);
    KvRenderer::renderImagesSimple(samplers, &destination, target.width(), target.height(), nullptr, section,
                                   nullptr, pano->colorManagement.get(), 3, 0, 0, 0);
}

void PreviewRenderer::renderGraphics(QImage& target, PanoramaBase* pano, ViewState* view)
{
    if (!pano || !view || !pano->graphics || pano->graphics->items.empty() || target.isNull())
        return;
    // A stable copy for the pass, its placements moved into the visible view.
    InsertedGraphics graphics;
    pano->graphics->copyTo(graphics);
    const int32_t w = target.width(), h = target.height();
    for (auto& entry : graphics.items)
        if (entry)
            placeGraphicInView(pano, *view, *entry, w, h);
    // Projected graphics are rendered into the part of the panorama the view
    // shows; the flat ones were placed in the view above.
    const int32_t kind =
        pano->options && pano->options->layout.spherical ? kProjectionSpherical : kProjectionCylindrical;
    const tFOVSection& e = pano->angleRange;
    const PanoramaProjection section = visibleSection(
        view, kind, AngleRange{e.extent[0], e.extent[1], e.extent[2], e.extent[3]}, w, h, 0, 0);
    RenderInQImage destination(&target);
    for (const auto& entry : graphics.items)
        if (entry && entry->image)
            compositeGraphic(&graphics, destination, 12, w, h, *entry, false, section, 1.0, trect{0, 0, w, h},
                             false);
}

void PreviewRenderer::drawOverlays(PanoramaBase* pano, ViewState* view, QPainter& painter, int32_t width,
                                   int32_t height)
{
    if (!pano || !view)
        return;
    const int32_t c = currentIndexOf(view);
    const int32_t n = int32_t(pano->images.size());
    switch (toolModeOf(view)) {
    case ToolMode::ImageSelection:
        drawImageSelection(pano, view, painter);
        break;
    case ToolMode::FocalLength:
        drawHorizon(pano, view, painter, width);
        break;
    case ToolMode::Alignment:
        if (c + 1 < n)
            drawPairOverlaps(pano, view, painter, c, false);
        break;
    case ToolMode::Exposure:
        if (!hideImageFrames && c >= 0 && c < n)
            drawImageFrames(pano, view, painter, c);
        break;
    case ToolMode::Render:
    case ToolMode::ImageCrop:
        drawCropFrame(pano, view, painter, toolModeOf(view) == ToolMode::Render);
        break;
    case ToolMode::Hotspots:
        drawHotspotOutlines(pano, view, painter, width, height);
        break;
    case ToolMode::Graphics:
        if (pano->graphics && lineDrawer) {
            const InsertedGraphics& list = *pano->graphics;
            const int32_t current = list.currentIndex;
            if (current >= 0 && size_t(current) < list.items.size() && list.items[size_t(current)])
                drawGraphicOutline(pano, view, *list.items[size_t(current)], vdr::highlightColour() & 0xFFFFFFu,
                                   false, *lineDrawer, width, height);
            for (const auto& item : list.items)
                if (item && item->image && item->image->selected)
                    drawGraphicOutline(pano, view, *item, vdr::markerColour() & 0xFFFFFFu, true, *lineDrawer,
                                       width, height);
        }
        break;
    case ToolMode::Details:
        if (c >= 0 && c + 1 < n)
            drawDetailTiles(pano, view, painter, c);
        break;
    case ToolMode::Blending:
        if (c >= 0 && c + 1 < n)
            drawPairOverlaps(pano, view, painter, c, true);
        break;
    default:
        break;
    }
}

void PreviewRenderer::drawImageSelection(PanoramaBase* pano, ViewState* view, QPainter& painter)
{
    const size_t n = pano->images.size();
    std::vector<trect> rects(n);
    trect total;
    layoutImageRow(total, rects.data(), pano, *view);
    painter.save();
    painter.setPen(markerPen);
    painter.setBrush(Qt::NoBrush);
    for (size_t i = 0; i < n; ++i) {
        const InputImage* image = pano->images[i];
        if (!image || !image->workImage || !image->selected)
            continue;
        const trect& q = rects[i];
        // A two-pixel frame: the edges and a second ring one pixel outside.
        painter.drawRect(QRect(q.left, q.top, q.right - q.left - 1, q.bottom - q.top - 1));
        painter.drawRect(QRect(q.left - 1, q.top - 1, q.right - q.left + 1, q.bottom - q.top + 1));
    }
    const int32_t current = currentIndexOf(view);
    if (current >= 0 && size_t(current) < n) {
        const trect& q = rects[size_t(current)];
        painter.setPen(focusPen);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.drawRect(QRect(q.left, q.top, q.right - q.left, q.bottom - q.top));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    const uint32_t connector = vdr::connectorColour() & 0xFFFFFFu;
    for (size_t i = 0; i + 1 < n; ++i) {
        const trect& a = rects[i];
        const trect& b = rects[i + 1];
        const ViewPoint2 p0{double(a.right), double(a.top + (a.bottom - a.top) / 2)};
        const ViewPoint2 p1{double(b.left), double(b.top + (b.bottom - b.top) / 2)};
        lineDrawer->drawWideLine(p0, p1, connector);
        lineDrawer->drawDiamond(p0.x, p0.y, connector);
        lineDrawer->drawDiamond(p1.x, p1.y, connector);
    }
    const ProjectDocument* doc = view->document;
    const bool dragging = doc && doc->modeController && doc->modeController->dragging;
    const int32_t index = view->insertIndex;
    if (dragging && index >= 0 && size_t(index) <= n) {
        int32_t x = 0;
        if (index == 0)
            x = 0;
        else if (size_t(index) < n)
            x = rects[size_t(index)].left - 8;
        else
            x = rects[n - 1].right + 2;
        const int32_t vScroll = -view->panoToScreenY(0);
        const int32_t y0 = 4 - vScroll;
        const int32_t y1 = total.bottom - 4 - vScroll;
        painter.setPen(connectorPen);
        painter.setBrush(connectorBrush);
        painter.drawRect(QRect(x - 1, y0, 1, y1 - y0 - 1));
        painter.drawRect(QRect(x - 2, y0, 3, y1 - y0 - 1));
        painter.drawRect(QRect(x - 4, y0, 7, 1));
        painter.drawRect(QRect(x - 4, y1 - 2, 7, 1));
    }
    painter.restore();
}

void PreviewRenderer::drawHorizon(PanoramaBase* pano, ViewState* view, QPainter& painter, int32_t width)
{
    int32_t cw = 0, ch = 0;
    pano->canvasSize(cw, ch);
    const auto* single = dynamic_cast<const singlerow::PanoramaSingleRow*>(pano);
    const bool set = pano->isPanoramaAngleSet();
    const double position = single ? single->horizon : 0.5;
    const int32_t y = set ? int32_t((ch - 1) * position) : (ch - 1) / 2;
    painter.save();
    painter.setPen(set ? markerPen : otherItemPenDashed);
    const int32_t sy = view->panoToScreenY(y);
    const int32_t x0 = view->panoToScreenX(0);
    const int32_t x1 = view->panoToScreenX(cw);
    painter.drawLine(x0, sy, x1, sy);
    painter.drawLine(x0, sy - 1, x1, sy - 1);
    if (uiScale >= 1.5)
        painter.drawLine(x0, sy + 1, x1, sy + 1);
    const QString label = QString::fromStdString(horizonLabel);
    painter.setFont(font);
    const int32_t textWidth = QFontMetrics(font).horizontalAdvance(label);
    const int32_t hScroll = -x0;
    for (int32_t x : horizonLabelPositions(view->toScreen(cw), uiScale, hScroll, textWidth, width)) {
        const int32_t boxWidth = std::max(x1 - x, 1);
        painter.setPen(textShadowPen);
        painter.drawText(QRect(x, sy + 1, boxWidth, 49), Qt::AlignLeft | Qt::AlignTop, label);
        painter.setPen(textPen);
        painter.drawText(QRect(x, sy, boxWidth, 50), Qt::AlignLeft | Qt::AlignTop, label);
    }
    painter.restore();
}

void PreviewRenderer::drawPairOverlaps(PanoramaBase* pano, ViewState* view, QPainter& painter, int32_t current,
                                       bool bands)
{
    const auto* single = dynamic_cast<const singlerow::PanoramaSingleRow*>(pano);
    if (bands && !single)
        return;
    const size_t n = pano->images.size();
    auto draw = [&](size_t first, const QPen& pen) {
        int32_t from = 0, to = 0;
        if (bands) {
            if (first >= single->pairs.size() || !single->pairs[first])
                return;
            from = single->pairs[first]->blendStart;
            to = single->pairs[first]->blendEnd;
        } else {
            const PanoImage* b = workImageOf(pano, first + 1);
            to = b ? b->overlapWidth : 0;
        }
        trect o;
        if (!pairOverlap(pano, first + 1, from, to, o))
            return;
        const QRect q = screenRect(*view, o.left, o.top, o.right, o.bottom);
        painter.setPen(pen);
        painter.drawRect(QRect(q.left(), q.top(), q.width(), q.height() - 1));
    };
    painter.save();
    painter.setBrush(Qt::NoBrush);
    if (current >= 0)
        draw(size_t(current), markerPen);
    for (size_t i = 0; i + 1 < n; ++i)
        if (int32_t(i) != current)
            draw(i, otherItemPenDashed);
    painter.restore();
}

void PreviewRenderer::drawImageFrames(PanoramaBase* pano, ViewState* view, QPainter& painter, int32_t current)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    auto draw = [&](size_t i, const QPen& pen) {
        const PanoImage* w = workImageOf(pano, i);
        if (!w)
            return;
        const QRect q = screenRect(*view, w->positionX, w->positionY, w->positionX + w->width,
                                   w->positionY + w->height);
        painter.setPen(pen);
        painter.drawRect(QRect(q.left(), q.top(), q.width() - 1, q.height() - 1));
    };
    draw(size_t(current), markerPen);
    for (size_t i = 0; i < pano->images.size(); ++i)
        if (int32_t(i) != current)
            draw(i, otherItemPenDashed);
    painter.restore();
}

void PreviewRenderer::drawDetailTiles(PanoramaBase* pano, ViewState* view, QPainter& painter, int32_t current)
{
    const auto* single = dynamic_cast<const singlerow::PanoramaSingleRow*>(pano);
    if (!single || size_t(current) >= single->pairs.size() || !single->pairs[size_t(current)])
        return;
    const singlerow::PairDetails& pair = *single->pairs[size_t(current)];
    const PanoImage* a = workImageOf(pano, size_t(current));
    const PanoImage* b = workImageOf(pano, size_t(current) + 1);
    if (pair.tiles.empty() || pair.overlapWidth == 0 || !a || !b)
        return;
    const int32_t xOffset = b->positionX;
    const int32_t yOffset = std::max(a->positionY, b->positionY);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (size_t t = 0; t < pair.tiles.size(); ++t) {
        const singlerow::DetailTile& tile = pair.tiles[t];
        const bool selected = pair.isTileSelected(int32_t(t));
        const QPen& pen = selected ? markerPen : otherItemPen;
        const QRect q = screenRect(*view, tile.x0 + xOffset, tile.y0 + yOffset, tile.x1 + xOffset,
                                   tile.y1 + yOffset);
        painter.setPen(pen);
        painter.drawRect(q);
        const double f = double((tile.x1 - tile.x0) / 2 + tile.x0) / double(pair.overlapWidth);
        const double cx = q.left() + q.width() / 2.0;
        const double cy = q.top() + q.height() / 2.0;
        const double sx = view->scaleLength(tile.dx), sy = view->scaleLength(tile.dy);
        painter.drawLine(QPointF(cx, cy), QPointF(cx + (1.0 - f) * sx, cy + (1.0 - f) * sy));
        painter.setPen(selected ? selectedTilePen : tileShiftPen);
        painter.drawLine(QPointF(cx, cy), QPointF(cx - f * sx, cy - f * sy));
    }
    painter.restore();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(otherItemPenDashed);
    for (size_t i = 0; i + 1 < pano->images.size(); ++i) {
        if (int32_t(i) == current)
            continue;
        const PanoImage* second = workImageOf(pano, i + 1);
        trect o;
        if (!second || !pairOverlap(pano, i + 1, 0, second->overlapWidth, o))
            continue;
        const QRect q = screenRect(*view, o.left, o.top, o.right, o.bottom);
        painter.drawRect(QRect(q.left(), q.top(), q.width(), q.height() - 1));
    }
    painter.restore();
}

void PreviewRenderer::drawCropFrame(PanoramaBase* pano, ViewState* view, QPainter& painter, bool renderTool)
{
    auto* single = dynamic_cast<singlerow::PanoramaSingleRow*>(pano);
    if (!single)
        return;
    const singlerow::CropQuad& crop = single->cropQuad;
    if (crop[2].x == 0.0 && crop[2].y == 0.0)
        return;
    const int32_t o = single->outputShift;
    const bool fullCircle = pano->options && pano->options->layout.fullCircle && !single->importedPanorama;
    auto screen = [&](double x, double y) {
        view->panoPointToScreen(x, y);
        return QPointF(x, y);
    };
    auto corners = [&](double (&q)[8]) {
        for (int k = 0; k < 4; ++k) {
            q[2 * k] = crop[k].x;
            q[2 * k + 1] = crop[k].y;
        }
    };
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(markerPenWide);
    for (int k = 0; k < 4; ++k)
        painter.drawLine(screen(crop[k].x, crop[k].y), screen(crop[(k + 1) % 4].x, crop[(k + 1) % 4].y));
    if (renderTool && fullCircle && o != 0) {
        double q[8];
        corners(q);
        moveCropEdge(o, kCropEdgeLeft, q);
        painter.setPen(markerPenDotted);
        painter.drawLine(screen(q[0], q[1]), screen(q[6], q[7]));
    }
    const double len1 = std::max(std::hypot(crop[2].x - crop[1].x, crop[2].y - crop[1].y), 1.0);
    const double len2 = std::max(std::hypot(crop[1].x - crop[0].x, crop[1].y - crop[0].y), 1.0);
    const double ratio = len2 / len1;
    const double factor1 = std::min(ratio, 1.0), factor2 = std::min(1.0 / ratio, 1.0);
    const struct {
        double fraction, length;
    } guides[] = {{0.25, 0.012}, {0.33, 0.012}, {0.5, 0.04}, {0.67, 0.012}, {0.75, 0.012}};
    for (const auto& g : guides) {
        const bool middle = g.fraction == 0.5;
        // Down from the top edge at the fraction of the width (shifted with
        // the output start of a full circle), then in from the left edge at
        // the fraction of the height.
        double d = len2 * g.fraction + o;
        while (d > len2)
            d -= len2;
        for (int direction = 0; direction < 2; ++direction) {
            double q[8];
            corners(q);
            if (direction == 0)
                moveCropEdge(d, kCropEdgeLeft, q);
            else
                moveCropEdge(len1 * g.fraction, kCropEdgeTop, q);
            const int far = direction == 0 ? 3 : 1;
            const QPointF root = screen(q[0], q[1]);
            const QPointF other = screen(q[2 * far], q[2 * far + 1]);
            const double factor = direction == 0 ? factor1 : factor2;
            const QPointF tick = (other - root) * (g.length * factor);
            painter.setPen(middle ? markerPenWide : markerPen);
            painter.drawLine(root, root + tick);
            painter.drawLine(other, other - tick);
            if (middle) {
                painter.setPen(markerPenFaint);
                painter.drawLine(root, other);
            }
        }
    }
    if (!fullCircle) {
        painter.setPen(markerPen);
        for (int k = 0; k < 4; ++k) {
            const QPointF p = screen(crop[k].x, crop[k].y);
            painter.drawRect(QRectF(p.x() - 3, p.y() - 3, 5, 5));
        }
    }
    painter.restore();
}

void PreviewRenderer::drawHotspotOutlines(PanoramaBase* pano, ViewState* view, QPainter& painter, int32_t width,
                                          int32_t height)
{
    if (!pano->hotspots)
        return;
    const HotspotEntry* current = pano->hotspots->current;
    if (current)
        drawHotspotOutline(*current, pano, view, painter, width, height, markerPen);
    for (const auto& item : pano->hotspots->items)
        if (item && item.get() != current && item->kind == 6 && item->points)
            drawHotspotOutline(*item, pano, view, painter, width, height, otherHotspotPen);
}

void drawGraphicOutline(PanoramaBase* pano, ViewState* view, const InsertedGraphic& entry, uint32_t colour,
                        bool wide, LineDrawer& drawer, int32_t width, int32_t height)
{
    if (!pano || !view || !entry.image || !pano->graphics)
        return;
    if (entry.projected()) {
        // The image's border mapped through the panorama's projection.
        const int32_t kind = pano->outputProjection();
        AngleRange range;
        if (panoramaRange(pano, kind, range))
            drawImageOutline(kind, range, *view, entry.image, 2, colour, wide, drawer, width, height);
        return;
    }
    InsertedGraphic placed;
    placed = entry;
    placeGraphicInView(pano, *view, placed, width, height);
    const std::array<ViewPoint2, 4> corners = flatGraphicCorners(placed, width, height);
    const ViewPoint2 points[4] = {corners[0], corners[1], corners[2], corners[3]};
    const bool spherical = pano->options && pano->options->layout.spherical;
    drawer.drawQuadOutline(points, colour, wide, !spherical);
}

void drawHotspotOutline(const HotspotEntry& hotspot, PanoramaBase* pano, ViewState* view, QPainter& painter,
                        int32_t width, int32_t height, const QPen& pen)
{
    if (!pano || !view)
        return;
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const int32_t s = view->zoomStep;
    const double z = s > 0 ? 1.0 / (s + 1) : (s < 0 ? double(1 - s) : 1.0);
    int32_t cw = 0, ch = 0;
    pano->canvasSize(cw, ch);
    double rx = hotspot.x, ry = hotspot.y, rw = hotspot.width, rh = hotspot.height;
    if (hotspot.points) {
        double b[4];
        hotspotBounds(hotspot, b);
        rx = b[0];
        ry = b[1];
        rw = b[2] - b[0];
        rh = b[3] - b[1];
    }
    double x, y, w, h;
    if (hotspot.kind < 6) {
        x = cw * rx;
        y = ch * ry;
        w = cw * rw;
        h = ch * rh;
    } else {
        if (!hotspot.bitmap || !hotspot.bitmap->image) {
            painter.restore();
            return;
        }
        trect r;
        hotspotRepaintRect(hotspot, cw, ch, r, z);
        x = r.left;
        y = r.top;
        w = r.right - r.left;
        h = r.bottom - r.top;
    }
    if ((hotspot.kind == 6 || hotspot.kind == 14) && hotspot.embedded != 0) {
        // A bitmap laid on the panorama: its border mapped through the
        // panorama's projection, with a square at every eighth point.
        auto* image = dynamic_cast<QImage*>(painter.device());
        const int32_t kind = pano->outputProjection();
        AngleRange range;
        if (hotspot.embedded == 1 && image && hotspot.bitmap && panoramaRange(pano, kind, range)) {
            const QColor c = pen.color();
            const uint32_t colour = (uint32_t(c.rgb()) & 0xFFFFFFu) | (uint32_t(255 - c.alpha()) << 24);
            // The pens are two pixels wide from a scale of 1.5 on.
            const bool wide = pen.widthF() >= 2.0;
            LineDrawerQt drawer(image, true);
            std::vector<PolylinePoint> points;
            collectImageOutline(kind, range, *view, hotspot.bitmap, 2, colour, wide, drawer, width, height, points);
            for (size_t i = 0, n = 0; i < points.size() && n < 8; i += 8, ++n)
                painter.drawRect(QRectF(points[i].x - 2, points[i].y - 2, 3, 3));
        }
        painter.restore();
        return;
    }
    auto screen = [&](double px, double py) {
        view->panoPointToScreen(px, py);
        return QPointF(double(int64_t(px + 0.5)), double(int64_t(py + 0.5)));
    };
    const QPointF tl = screen(x, y), tr = screen(x + w, y), br = screen(x + w, y + h), bl = screen(x, y + h);
    const bool animation = hotspot.kind >= 7 && hotspot.kind <= 13;
    const bool flatBitmap = hotspot.kind == 6 || hotspot.kind == 14;
    if (!animation && !flatBitmap) {
        const QPointF handles[8] = {tl, tr, br, bl, screen(x + w / 2, y), screen(x + w, y + h / 2),
                                    screen(x + w / 2, y + h), screen(x, y + h / 2)};
        for (const QPointF& p : handles)
            painter.drawRect(QRectF(p.x() - 2, p.y() - 2, 3, 3));
    }
    painter.drawLine(tl, tr);
    painter.drawLine(tr, br);
    painter.drawLine(br, bl);
    painter.drawLine(bl, tl);
    painter.restore();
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

} // namespace vdr
