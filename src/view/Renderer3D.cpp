#include "view/Renderer3D.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <span>
#include <vector>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/RenderDestination.h"
#include "interpolation/RenderImage.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/MoveCropEdge.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "render/Mapper.h"
#include "render/PreviewBuffer.h"
#include "render/SphericalPreview.h"
#include "render/ViewPointQueries.h"
#include "render/blend/GraphicCompositing.h"
#include "render/blend/InsertedGraphics.h"
#include "render/renderin/RenderPath.h"
#include "threading/ThreadPool.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/widgets/DpiScale.h"
#include "view/FlatViewGeometry.h"
#include "view/ImageSetOverview.h"
#include "view/LineDrawer.h"
#include "view/RenderInQImage.h"
#include "view/ThumbnailDrawing.h"
#include "view/ViewFonts.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

constexpr double kDegrees = 57.29577951308232;
constexpr double kPi = 3.14159265358979323846;

std::atomic<int32_t> requestCount{0};

PanoramaMultiRow* multiRowOf(PanoramaBase* panorama)
{
    return panorama && panorama->kind == kPanoramaMultiRow ? static_cast<PanoramaMultiRow*>(panorama) : nullptr;
}

int32_t viewTabOf(const ViewState* view)
{
    return view && view->document ? view->document->state.viewTab : 1;
}

int32_t stageOf(const PanoramaBase* panorama)
{
    return panorama && panorama->state ? panorama->state->stage : 0;
}

bool holdsPixels(const InputImage* image)
{
    return image && image->workImage && image->workImage->hasStorage();
}

bool firstSelectedLoaded(const PanoramaMultiRow* panorama)
{
    return !panorama->selectedImages.empty() && holdsPixels(panorama->selectedImages.front());
}

const InternalCMS* cmsOf(const PanoramaBase* panorama)
{
    return panorama->colorManagement ? &panorama->colorManagement->cms : &globalCMS();
}

int32_t toolModeOf(const ViewState* view)
{
    return view && view->document && view->document->modeController ? view->document->modeController->mode : 0;
}

bool sphericalLayout(const PanoramaBase* panorama)
{
    return panorama && panorama->options && panorama->options->layout.spherical;
}

// The current graphic thin in the highlight colour, then every graphic
// whose image is marked wide in the marker colour.
template <typename Draw>
void outlineGraphics(const InsertedGraphics& graphics, Draw&& draw)
{
    const int32_t current = graphics.currentIndex;
    if (current >= 0 && size_t(current) < graphics.items.size() && graphics.items[size_t(current)])
        draw(*graphics.items[size_t(current)], highlightColour(), false);
    for (const auto& item : graphics.items)
        if (item && item->image && item->image->selected)
            draw(*item, markerColour(), true);
}

bool hasPixelOp(const hdr::PostProcessTonemap& tonemap)
{
    return tonemap.pixelOp != &hdr::PostProcessTonemap::noPixelOp;
}

// The 8-bit and the half view buffer at the view's size.
void fitViewBuffers(std::unique_ptr<tbaseImageData>& buffer8, std::unique_ptr<tbaseImageData>& bufferHalf,
                    int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return;
    auto fit = [&](std::unique_ptr<tbaseImageData>& buffer, uint32_t type) {
        if (!buffer || buffer->width != width || buffer->height != height)
            buffer = std::make_unique<tbaseImageData>(width, height, type);
    };
    fit(buffer8, kPixelRgba8);
    fit(bufferHalf, kPixelRgbaHalf);
}

// The view-side clip block, the panorama-side block and the orientation
// of one view render.
struct ViewBlocks {
    tProjectionParams clip;
    tProjectionParams panorama;
    Matrix4 orientation = identityMatrix4;
};

// The selected images into the target's rectangle, bilinear, with
// photometric correction and no weights: averaged, or each pixel written
// once (the hovered image, taken last in every band, then the others in
// the order `reverse` gives).
void renderSelectedImages(PanoramaMultiRow& pano, ColorManagement* colorManagement, tbaseImageData& target,
                          const trect& rect, bool average, int32_t hovered, bool reverse,
                          KvRenderer::Projection& projection, const ViewBlocks& blocks)
{
    std::vector<RenderImage> samplers;
    buildInputSamplers(std::span<InputImage* const>(pano.selectedImages.data(), pano.selectedImages.size()),
                       samplers, Bilinear, colorManagement);
    for (RenderImage& r : samplers)
        r.highestRow = -100;
    RenderInImgData destination(&target);
    RenderInContext context;
    context.images = &samplers;
    context.destination = &destination;
    context.blendMode = average ? blendAverage : blendFillEmpty;
    context.weightMode = 0;
    context.colour = cmsOf(&pano);
    // Render type 0: photometric correction alone, no fade, no weights.
    RenderPath path(&samplers, &destination, 0, 0, &context);
    projection.setImages(samplers, target.width, target.height, blocks.clip, blocks.panorama, blocks.orientation,
                         false);
    projection.map(rect, &path, hovered, reverse, nullptr, nullptr, nullptr);
}

// The notice image, made once for the whole program.
QImage& noticeImage()
{
    static QImage image;
    return image;
}

} // namespace

namespace testing {
int32_t previewRequestCount()
{
    return requestCount.load();
}
} // namespace testing

namespace {

int32_t scrollOp(const ViewState* view, int32_t horizontal, int32_t operation, int32_t value = 0)
{
    if (!view || !uiCallbacks || !uiCallbacks->ui.scrollBar)
        return 0;
    return uiCallbacks->ui.scrollBar(view->window, horizontal, operation, value);
}

constexpr double kRadian = 1.0 / kDegrees;

} // namespace

FlatPanoramaView::FlatPanoramaView(PanoramaMultiRow* panorama, ViewState* view, int32_t* previewVariant,
                                   double scale)
    : panorama(panorama), view(view), scale(scale), previewVariant(previewVariant)
{
    projection.tileWidth = 64;
    projection.tileHeight = 64;
    projection.sampleStep = 8;
    initViewFonts(scale);
}

FlatPanoramaView::~FlatPanoramaView() = default;

int32_t FlatPanoramaView::kind() const
{
    return !panorama || panorama->spherical ? kProjectionSpherical : kProjectionCylindrical;
}

void FlatPanoramaView::viewSize(int32_t& width, int32_t& height) const
{
    width = viewWidth;
    height = viewHeight;
}

void FlatPanoramaView::ensureBuffers(int32_t width, int32_t height)
{
    fitViewBuffers(buffer8, bufferHalf, width, height);
}

void FlatPanoramaView::renderToBuffer(const trect& rect, tbaseImageData& target, const tFOVSection& section)
{
    if (!panorama || !view)
        return;
    const InternalCMS* cms = cmsOf(panorama);
    fillEmptyPixels(target, rect, uint32_t(workAreaColour.rgb()) & 0xFFFFFFu, cms);
    if (!firstSelectedLoaded(panorama))
        return;
    ViewBlocks blocks;
    flatViewParams(blocks.clip, section.kind, *view, target.width, target.height);
    blocks.panorama = blocks.clip;
    const int32_t type = previewVariant ? *previewVariant : 1;
    const int32_t hovered = view->hoveredImage;
    renderSelectedImages(*panorama, panorama->colorManagement.get(), target, rect, layoutMode && type == 1, hovered,
                         !layoutMode, projection, blocks);
    useHalfBuffer = target.pixelType != kPixelRgba8;
    cachedSection = section;
    cacheValid = true;
    cachedLayoutMode = layoutMode;
    cachedHoveredImage = hovered;
}

void FlatPanoramaView::takeDisplayedImage()
{
    if (!panorama->previewBuffer)
        return;
    KvRenderer::PreviewBuffer& preview = *panorama->previewBuffer;
    {
        std::lock_guard<std::mutex> lock(preview.mutex);
        if (preview.displayedImage && buffer8) {
            Renderer3D::imageToBuffer(*preview.displayedImage, *buffer8, cmsOf(panorama));
            cachedSection = preview.displayedRequest.section;
            useHalfBuffer = false;
            cacheValid = true;
        }
    }
    preview.dispatch(false);
}

bool FlatPanoramaView::paint(QImage& target, LineDrawer* drawer)
{
    const int32_t w = target.width(), h = target.height();
    viewWidth = w;
    viewHeight = h;
    if (!panorama || !view || w <= 0 || h <= 0 || (stageOf(panorama) < 5 && !panorama->gridAlign.enabled))
        return false;
    tFOVSection section;
    section.kind = kind();
    AngleRange extent;
    flatViewExtent(panorama, *view, w, h, extent);
    section.extent[0] = extent.panFrom;
    section.extent[1] = extent.panTo;
    section.extent[2] = extent.tiltFrom;
    section.extent[3] = extent.tiltTo;
    ensureBuffers(w, h);
    if (!buffer8)
        return false;
    const bool unchanged = cacheValid && buffer8->width == w && buffer8->height == h &&
                           cachedSection.extent[0] == section.extent[0] &&
                           cachedSection.extent[1] == section.extent[1] &&
                           cachedSection.extent[2] == section.extent[2] &&
                           cachedSection.extent[3] == section.extent[3] && cachedSection.kind == section.kind &&
                           layoutMode == cachedLayoutMode;
    const int32_t type = previewVariant ? *previewVariant : 1;
    if (!(unchanged && updateLevel == 6) && (type == 1 || type == 2)) {
        cacheValid = false;
        tbaseImageData* buffer = hasPixelOp(panorama->tonemap) ? bufferHalf.get() : buffer8.get();
        renderToBuffer(trect{0, 0, buffer->width, buffer->height}, *buffer, section);
    } else if (type == 4 || type == 8 || type == 16) {
        if (unchanged && updateLevel == 6) {
            takeDisplayedImage();
        } else {
            cachedSection = section;
            cacheValid = true;
            cachedLayoutMode = layoutMode;
            const int32_t level = unchanged ? updateLevel : std::min(updateLevel, 2);
            updateLevel = 6;
            int32_t status = 0;
            if (panorama->selectedImages.empty() || firstSelectedLoaded(panorama)) {
                if (panorama->previewBuffer) {
                    requestCount.fetch_add(1);
                    status = panorama->previewBuffer->renderNow(level, w, h, section, type,
                                                                panorama->colorManagement.get());
                }
            }
            cachedHoveredImage = view->hoveredImage;
            if (status == 0)
                takeDisplayedImage();
        }
    }
    Renderer3D::bufferToScreen(useHalfBuffer ? bufferHalf.get() : buffer8.get(), target, trect{0, 0, w, h},
                               panorama->tonemap);
    const int32_t mode = toolModeOf(view);
    if (mode == ToolMode::Graphics || mode == ToolMode::Render)
        renderGraphics(trect{0, 0, buffer8->width, buffer8->height}, extent, target);
    drawOverlays(target, drawer);
    return true;
}

void FlatPanoramaView::drawOverlays(QImage& target, LineDrawer* drawer)
{
    const int32_t w = target.width(), h = target.height();
    if (panorama->colorManagement)
        panorama->colorManagement->applyDisplayTransformLocked(&target, 0, 0, w, h, true);
    if (!drawer)
        return;
    const int32_t mode = view->document && view->document->modeController ? view->document->modeController->mode : 0;
    const int32_t k = kind();
    if (view->showGrid || mode == ToolMode::Horizon3D)
        drawAngleGrid(k, *view, mode == ToolMode::Horizon3D ? gridWarningColour() : gridColour(), *drawer, w, h,
                      nullptr);
    const std::vector<InputImage*>& selected = panorama->selectedImages;
    const int32_t hovered = view->hoveredImage;
    if (hovered >= 0 && size_t(hovered) < selected.size())
        drawImageOutline(k, fixedViewRange(k), *view, selected[size_t(hovered)], 1, highlightColour(), false,
                         *drawer, w, h);
    for (const InputImage* image : selected)
        if (image && image->selected)
            drawImageOutline(k, fixedViewRange(k), *view, image, 1, markerColour(), true, *drawer, w, h);
    if (mode == ToolMode::Graphics && panorama->graphics)
        outlineGraphics(*panorama->graphics, [&](const InsertedGraphic& item, uint32_t colour, bool wide) {
            drawGraphicsOutline(item, colour, wide, *drawer, w, h);
        });
    if (appSettings.form.showImgNumber && !selected.empty()) {
        QPainter painter(&target);
        for (const InputImage* image : selected) {
            int32_t x = 0, y = 0;
            if (imageCentreToView(*view, k == kProjectionSpherical, fixedViewRange(k), w, h, image, 1, x, y))
                drawImageNumber(painter, *drawer, trect{x - 10, y - 10, x + 10, y + 10},
                                panorama->images.indexOf(image));
        }
    }
    drawCropFrame(*drawer, w, h);
}

void FlatPanoramaView::renderGraphics(const trect& rect, const AngleRange& extent, QImage& target)
{
    if (!panorama || !view || !panorama->graphics || target.isNull())
        return;
    // A stable copy for the pass, its placements moved into the view.
    InsertedGraphics graphics;
    panorama->graphics->copyTo(graphics);
    const int32_t w = target.width(), h = target.height();
    const trect clip{rect.left, rect.top, std::min(int32_t(rect.right), w), std::min(int32_t(rect.bottom), h)};
    for (auto& item : graphics.items)
        if (item)
            placeGraphicInView(panorama, *view, *item, w, h);
    PanoramaProjection section;
    section.kind = kind();
    section.extent[0] = extent.panFrom;
    section.extent[1] = extent.panTo;
    section.extent[2] = extent.tiltFrom;
    section.extent[3] = extent.tiltTo;
    RenderInQImage destination(&target);
    for (const auto& item : graphics.items)
        if (item && item->image)
            compositeGraphic(&graphics, destination, 12, w, h, *item, false, section, 1.0, clip, false);
}

void FlatPanoramaView::drawGraphicsOutline(const InsertedGraphic& item, uint32_t colour, bool wide,
                                           LineDrawer& drawer, int32_t width, int32_t height)
{
    if (!item.image || !panorama || !panorama->graphics || !view)
        return;
    const int32_t k = kind();
    if (item.projected()) {
        drawImageOutline(k, fixedViewRange(k), *view, item.image, 2, colour, wide, drawer, width, height);
        return;
    }
    InsertedGraphic placed;
    placed = item;
    placeGraphicInView(panorama, *view, placed, width, height);
    const std::array<ViewPoint2, 4> corners = flatGraphicCorners(placed, width, height);
    const ViewPoint2 points[4] = {corners[0], corners[1], corners[2], corners[3]};
    // Cylindrical views skip edges that run off towards the poles.
    drawer.drawQuadOutline(points, colour, wide, k != kProjectionSpherical);
}

void FlatPanoramaView::selectImage(int32_t index)
{
    if (!panorama || !view || !buffer8 || index < 0 || size_t(index) >= panorama->selectedImages.size())
        return;
    const int32_t k = kind();
    int32_t x = 0, y = 0;
    if (!imageCentreToView(*view, k == kProjectionSpherical, fixedViewRange(k), buffer8->width, buffer8->height,
                           panorama->selectedImages[size_t(index)], 1, x, y))
        return;
    scrollOp(view, 1, 0, scrollOp(view, 1, 1) + x - buffer8->width / 2);
    scrollOp(view, 0, 0, scrollOp(view, 0, 1) + y - buffer8->height / 2);
}

void FlatPanoramaView::setViewDirection(double yaw, double pitch)
{
    if (!panorama || !view)
        return;
    int32_t W = 0, H = 0;
    viewSize(W, H);
    const int32_t k = kind();
    const AngleRange& range = fixedViewRange(k);
    const double cw = std::max(scrollOp(view, 1, 3), 1), ch = std::max(scrollOp(view, 0, 3), 1);
    scrollOp(view, 1, 0, int32_t(cw * (yaw * kDegrees / (range.panTo - range.panFrom)) - W / 2));
    double row = 0.0;
    if (k == kProjectionSpherical) {
        row = ch * (1.0 - (pitch * kDegrees + 90.0) / (range.tiltTo - range.tiltFrom)) - H / 2;
    } else {
        // Straight up or down the tangent has no row: the pitch is held to
        // what the cylinder shows.
        const double limit = -cylindricalViewRangeRadians().tiltFrom;
        const double p = cw / (2.0 * kPi);
        row = p * (std::tan(limit) - std::tan(std::clamp(pitch, -limit, limit))) - 0.5 - H / 2;
    }
    scrollOp(view, 0, 0, int32_t(row));
}

bool FlatPanoramaView::currentView(double& yaw, double& pitch, double& horizontalExtent,
                                   double& verticalExtent) const
{
    if (!panorama)
        return false;
    int32_t W = 0, H = 0;
    viewSize(W, H);
    const int32_t k = kind();
    const AngleRange& range = fixedViewRange(k);
    const double sx = scrollOp(view, 1, 1), sy = scrollOp(view, 0, 1);
    // Before the first scroll-range update the sizes read 0.
    const double cw = std::max(scrollOp(view, 1, 3), 1), ch = std::max(scrollOp(view, 0, 3), 1);
    const double yawRange = range.panTo - range.panFrom, pitchRange = range.tiltTo - range.tiltFrom;
    const double h0 = sx / cw * yawRange;
    horizontalExtent = std::min((sx + W - 1) / cw * yawRange - h0, 360.0);
    yaw = h0 + horizontalExtent / 2.0;
    double top = 0.0, bottom = 0.0;
    if (k == kProjectionSpherical) {
        top = std::min((1.0 - sy / ch) * pitchRange - 90.0, 90.0);
        bottom = std::max((1.0 - (sy + H - 1) / ch) * pitchRange - 90.0, -90.0);
    } else {
        const double p = cw / (2.0 * kPi);
        const double d = std::tan(-80.0 * kRadian) * p;
        top = std::min(std::atan(-(sy + 0.5 + d) / p) * kDegrees, 80.0);
        bottom = std::max(std::atan(-(sy + H - 1 + 0.5 + d) / p) * kDegrees, -80.0);
    }
    verticalExtent = std::fabs(top - bottom);
    pitch = std::min(top, bottom) + verticalExtent / 2.0;
    return true;
}

namespace {

struct FlatExtent {
    double yaw0, yaw1, pitch0, pitch1;
};

// The visible extent in radians; false when it has no height.
bool flatExtentRadians(PanoramaMultiRow* panorama, const ViewState& view, int32_t kind, int32_t width,
                       int32_t height, FlatExtent& e)
{
    AngleRange extent;
    flatViewExtent(panorama, view, width, height, extent);
    e = {extent.panFrom * kRadian, extent.panTo * kRadian, extent.tiltFrom * kRadian, extent.tiltTo * kRadian};
    if (e.pitch0 >= e.pitch1)
        return false;
    if (kind == kProjectionSpherical && width > 0 && height > 0)
        e.pitch1 = e.pitch0 + (e.yaw1 - e.yaw0) / (double(width) / double(height));
    return true;
}

} // namespace

void FlatPanoramaView::cropEdgeSegment(int32_t width, int32_t height, ViewPoint2& a, ViewPoint2& b, int32_t i) const
{
    if (!panorama || !view || width <= 0 || height <= 0)
        return;
    const int32_t k = kind();
    FlatExtent e{};
    if (!flatExtentRadians(panorama, *view, k, width, height, e))
        return;
    // The record is packed: its doubles are copied out before use.
    const double c[4] = {panorama->panoramaRange.extent[0], panorama->panoramaRange.extent[1],
                         panorama->panoramaRange.extent[2], panorama->panoramaRange.extent[3]};
    const double corners[4][2] = {{c[0], c[3]}, {c[1], c[3]}, {c[1], c[2]}, {c[0], c[2]}};
    auto toView = [&](const double* corner) {
        const double yaw = corner[0] * kRadian, pitch = corner[1] * kRadian;
        ViewPoint2 p;
        p.x = (yaw - e.yaw0) * width / (e.yaw1 - e.yaw0);
        if (k == kProjectionSpherical) {
            const double step = (e.pitch1 - e.pitch0) / height;
            p.y = (pitch - e.pitch0 + step / 2.0) / step;
        } else {
            p.y = (std::tan(pitch) - std::tan(e.pitch0)) * width / (e.yaw1 - e.yaw0);
        }
        return p;
    };
    a = toView(corners[i & 3]);
    b = toView(corners[(i + 1) & 3]);
}

int32_t FlatPanoramaView::dragCropEdge(int32_t coordinate, int32_t edge, int32_t width, int32_t height)
{
    // A minimised view has no scale: the crop range stays as it is.
    if (!panorama || !view || width <= 0 || height <= 0)
        return 0;
    const int32_t k = kind();
    FlatExtent e{};
    if (!flatExtentRadians(panorama, *view, k, width, height, e))
        return 0;
    // The record is packed: its doubles are copied out and written back.
    double c[4] = {panorama->panoramaRange.extent[0], panorama->panoramaRange.extent[1],
                   panorama->panoramaRange.extent[2], panorama->panoramaRange.extent[3]};
    const double yawValue = (e.yaw0 + (coordinate + 0.5) * (e.yaw1 - e.yaw0) / width) * kDegrees;
    double pitchValue = 0.0;
    if (k == kProjectionSpherical) {
        const double step = (e.pitch1 - e.pitch0) / height;
        pitchValue = (coordinate * step + e.pitch0 + step / 2.0) * kDegrees;
    } else {
        const double p = width / (e.yaw1 - e.yaw0);
        pitchValue = std::atan((coordinate + 0.5) / p + std::tan(e.pitch0)) * kDegrees;
    }
    switch (edge) {
    case 0:
        c[0] = std::min(yawValue, c[1] - 0.5);
        break;
    case 1:
        c[1] = std::max(yawValue, c[0] + 0.5);
        break;
    case 2:
        c[2] = std::min(pitchValue, c[3] - 0.5);
        break;
    case 3:
        c[3] = std::max(pitchValue, c[2] + 0.5);
        break;
    default:
        return 0;
    }
    c[0] = std::max(c[0], 0.0);
    c[1] = std::min(c[1], 360.0);
    if (k == kProjectionSpherical) {
        c[2] = std::max(c[2], -90.0);
        c[3] = std::min(c[3], 90.0);
    } else {
        c[2] = std::clamp(c[2], -70.0, 65.0);
        c[3] = std::clamp(c[3], -65.0, 70.0);
    }
    if (c[1] - c[0] < 0.5) {
        if (c[0] <= 180.0)
            c[1] = c[0] + 0.5;
        else
            c[0] = c[1] - 0.5;
    }
    if (c[3] - c[2] < 0.5) {
        if (c[2] <= 0.0)
            c[3] = c[2] + 0.5;
        else
            c[2] = c[3] - 0.5;
    }
    for (int i = 0; i < 4; ++i)
        panorama->panoramaRange.extent[i] = c[i];
    return 0;
}

void FlatPanoramaView::drawCropFrame(LineDrawer& drawer, int32_t width, int32_t height)
{
    const int32_t mode = view && view->document && view->document->modeController
                             ? view->document->modeController->mode
                             : 0;
    if (mode != ToolMode::Render)
        return;
    ViewPoint2 corner[4];
    for (int32_t i = 0; i < 4; ++i) {
        ViewPoint2 a, b;
        cropEdgeSegment(width, height, a, b, i);
        drawer.drawWideLine(a, b, markerColour());
        corner[i] = a;
    }
    // Guide ticks at the usual fractions along both directions of the
    // frame, the middle ones longer and joined by a faint dashed line.
    const double across = std::max(std::hypot(corner[2].x - corner[3].x, corner[2].y - corner[3].y), 1.0);
    const double along = std::max(std::hypot(corner[2].x - corner[1].x, corner[2].y - corner[1].y), 1.0);
    const double ratio = across / along;
    const double factor[2] = {std::min(ratio, 1.0), std::min(1.0 / ratio, 1.0)};
    const uint32_t faint = (markerColour() & 0xFFFFFFu) | 0x55000000u;
    const struct {
        double fraction, length;
    } guides[] = {{0.25, 0.012}, {0.33, 0.012}, {0.5, 0.03}, {0.67, 0.012}, {0.75, 0.012}};
    for (const auto& g : guides) {
        const bool middle = g.fraction == 0.5;
        for (int direction = 0; direction < 2; ++direction) {
            double q[8];
            for (int k = 0; k < 4; ++k) {
                q[2 * k] = corner[3 - k].x;
                q[2 * k + 1] = corner[3 - k].y;
            }
            if (direction == 0)
                moveCropEdge(g.fraction * across, kCropEdgeLeft, q);
            else
                moveCropEdge(g.fraction * along, kCropEdgeTop, q);
            const int far = direction == 0 ? 3 : 1;
            const ViewPoint2 root{q[0], q[1]}, other{q[2 * far], q[2 * far + 1]};
            const double l = g.length * factor[direction];
            const ViewPoint2 tick{(other.x - root.x) * l, (other.y - root.y) * l};
            const ViewPoint2 rootEnd{root.x + tick.x, root.y + tick.y}, otherEnd{other.x - tick.x, other.y - tick.y};
            if (middle) {
                drawer.drawWideLine(root, rootEnd, markerColour());
                drawer.drawWideLine(other, otherEnd, markerColour());
                drawer.drawDashedLine(root, other, faint);
            } else {
                drawer.drawLine(root, rootEnd, markerColour());
                drawer.drawLine(other, otherEnd, markerColour());
            }
        }
    }
}

Renderer3D::Renderer3D(ProjectDocument* document, ViewState* view, MDIChildWin* window, int32_t* previewVariant)
    : PreviewRenderer(document, window), view(view), previewVariant(previewVariant),
      flat(std::make_unique<FlatPanoramaView>(multiRowOf(view ? view->panorama : nullptr), view, previewVariant,
                                              uiScale)),
      flatView(*flat)
{
    if (view)
        panorama = view->panorama;
    projection.tileWidth = 64;
    projection.tileHeight = 64;
    projection.sampleStep = 8;
    initViewFonts(uiScale);
    buildSphereGrid();
    imageOverview = std::make_unique<ImageSetOverview>(nullptr, uiScale);
}

Renderer3D::~Renderer3D() = default;

void Renderer3D::invalidate()
{
    cacheValid = false;
    flatView.cacheValid = false;
}

void Renderer3D::syncFlatViewSize() const
{
    // Before its first paint the flat view takes the viewport's size.
    if (window && window->canvas && (flatView.viewWidth <= 0 || flatView.viewHeight <= 0)) {
        const QWidget* port = window->canvas->viewport();
        flatView.viewWidth = port->width();
        flatView.viewHeight = port->height();
    }
}

void Renderer3D::selectImage(ViewState* state, int32_t index)
{
    PanoramaMultiRow* pano = multiRowOf(state ? state->panorama : panorama);
    if (!pano)
        return;
    if (viewTabOf(state) == 2) {
        syncFlatViewSize();
        flatView.selectImage(index);
        return;
    }
    if (index < 0 || size_t(index) >= pano->selectedImages.size() || !pano->selectedImages[size_t(index)])
        return;
    const CameraGeometry& g = pano->selectedImages[size_t(index)]->geometry;
    camera.yaw = g.yaw;
    camera.pitch = g.pitch;
}

bool Renderer3D::currentView(double& yaw, double& pitch, double& horizontalFov, double& verticalFov,
                             ViewState* state) const
{
    if (!multiRowOf(state ? state->panorama : panorama))
        return false;
    const int32_t tab = viewTabOf(state);
    if (tab == 0)
        return false;
    if (tab == 2) {
        syncFlatViewSize();
        return flatView.currentView(yaw, pitch, horizontalFov, verticalFov);
    }
    yaw = camera.yaw;
    pitch = camera.pitch;
    horizontalFov = camera.fov;
    int32_t w = 0, h = 0;
    if (window && window->canvas) {
        const QWidget* port = window->canvas->viewport();
        w = port->width();
        h = port->height();
    }
    const double aspect = w > 0 ? double(h) / double(w) : 1.0;
    verticalFov = 2.0 * std::atan(std::tan(horizontalFov / 2.0 / kDegrees) * aspect) * kDegrees;
    return true;
}

void Renderer3D::setViewDirection(double yaw, double pitch, ViewState* state, double horizontalFov,
                                  double verticalFov)
{
    if (!multiRowOf(state ? state->panorama : panorama))
        return;
    const int32_t tab = viewTabOf(state);
    if (tab == 0)
        return;
    if (tab == 2) {
        syncFlatViewSize();
        flatView.setViewDirection(yaw, pitch);
        return;
    }
    camera.yaw = yaw * kDegrees;
    camera.pitch = pitch * kDegrees;
}

bool Renderer3D::needsRender(int32_t width, int32_t height, const trect& rect, bool compareCurrent) const
{
    if (!cacheValid || !buffer8 || buffer8->width != width || buffer8->height != height)
        return true;
    if (rect.left != cachedRect.left || rect.top != cachedRect.top || rect.right != cachedRect.right ||
        rect.bottom != cachedRect.bottom)
        return true;
    if (camera.pitch != cachedAngles[0] || camera.yaw != cachedAngles[1] || camera.roll != cachedAngles[2] ||
        camera.fov != cachedAngles[3])
        return true;
    if (layoutMode != cachedLayoutMode)
        return true;
    const int32_t hovered = view ? view->hoveredImage : -1;
    return compareCurrent && hovered != cachedHoveredImage;
}

void Renderer3D::ensureBuffers(int32_t width, int32_t height)
{
    fitViewBuffers(buffer8, bufferHalf, width, height);
}

void Renderer3D::cacheCamera(const trect& rect)
{
    cachedRect = rect;
    cachedAngles[0] = camera.pitch;
    cachedAngles[1] = camera.yaw;
    cachedAngles[2] = camera.roll;
    cachedAngles[3] = camera.fov;
}

void Renderer3D::renderToBuffer(const trect& rect, tbaseImageData& target)
{
    PanoramaMultiRow* pano = multiRowOf(panorama);
    if (!pano || !bufferHalf)
        return;
    const InternalCMS* cms = cmsOf(pano);
    fillEmptyPixels(target, trect{0, 0, target.width, target.height}, uint32_t(workAreaColour.rgb()) & 0xFFFFFFu, cms);

    const int32_t w = target.width, h = target.height;
    ViewBlocks blocks;
    camera.viewProjectionParams(blocks.clip, w, h, true);
    camera.panoramaProjectionParams(blocks.panorama, w, h);
    const double origin[3] = {0.0, 0.0, 0.0};
    blocks.orientation = viewTransform(origin, camera.yaw / kDegrees, camera.pitch / kDegrees, camera.roll / kDegrees);
    const int32_t type = previewVariant ? *previewVariant : 1;
    const int32_t hovered = view ? view->hoveredImage : -1;
    renderSelectedImages(*pano, nullptr, target, rect, layoutMode && type == 1, hovered, !layoutMode, projection,
                         blocks);
    useHalfBuffer = target.pixelType != kPixelRgba8;
    cacheValid = true;
    cachedHoveredImage = hovered;
    cachedLayoutMode = layoutMode;
    cacheCamera(rect);
}

void Renderer3D::bufferToScreen(const tbaseImageData* buffer, QImage& image, const trect& rect,
                                const hdr::PostProcessTonemap& tonemap)
{
    if (!buffer || !buffer->hasStorage() || buffer->width != image.width() || buffer->height != image.height())
        return;
    const int32_t left = std::max(rect.left, 0), right = std::min(rect.right, buffer->width);
    const int32_t top = std::max(rect.top, 0), bottom = std::min(rect.bottom, buffer->height);
    if (left >= right || top >= bottom || image.depth() != 32)
        return;
    const uint32_t type = buffer->pixelType;
    if (type != kPixelRgba8 && type != kPixelRgbaHalf && type != kPixelRgbaFloat)
        return;
    // Detach once here: scan lines must not copy the image on the workers.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto row = [&](int y) {
        uint8_t* out = bits + stride * y + size_t(left) * 4;
        const uint8_t* in = buffer->getRow(y);
        if (type == kPixelRgba8) {
            std::memcpy(out, in + size_t(left) * 4, size_t(right - left) * 4);
        } else if (type == kPixelRgbaHalf) {
            const uint16_t* p = reinterpret_cast<const uint16_t*>(in) + size_t(left) * 4;
            for (int32_t x = left; x < right; ++x, p += 4, out += 4)
                tonemap.pixelHalfToRgba8(p, out);
        } else {
            const float* p = reinterpret_cast<const float*>(in) + size_t(left) * 4;
            for (int32_t x = left; x < right; ++x, p += 4, out += 4)
                tonemap.pixelFloatToRgba8(p, out);
        }
    };
    mainPool.loop(top, bottom, row, LoopChunked, nullptr, 0, 0, 0);
}

void Renderer3D::imageToBuffer(const tbaseImageData& source, tbaseImageData& destination, const InternalCMS* cms)
{
    if (source.width != destination.width || source.height != destination.height ||
        destination.pixelType != kPixelRgba8 || !source.hasStorage() || !destination.hasStorage())
        return;
    const uint32_t type = source.pixelType;
    if (type != kPixelRgba8 && type != kPixelRgbaHalf && type != kPixelRgbaFloat)
        return;
    const int32_t w = source.width;
    auto row = [&](int y) {
        const uint8_t* in = source.getRow(y);
        uint8_t* out = destination.getRow(y);
        if (type == kPixelRgba8) {
            std::memcpy(out, in, size_t(w) * 4);
            return;
        }
        const size_t size = type == kPixelRgbaHalf ? 8 : 16;
        for (int32_t x = 0; x < w; ++x, in += size, out += 4) {
            if (type == kPixelRgbaHalf)
                InternalCMS::pixelHalfToRgba8(cms, in, out);
            else
                InternalCMS::pixelFloatToRgba8(cms, in, out);
        }
    };
    mainPool.loop(0, source.height, row, LoopChunked, nullptr, 0, 0, 0);
}

void Renderer3D::drawLowQualityNotice(QPainter& painter, int32_t height)
{
    QImage& notice = noticeImage();
    if (notice.isNull()) {
        const QFont& font = viewBoldFont();
        const QFontMetrics metrics(font);
        const int32_t h = metrics.height();
        const QString text = QCoreApplication::translate("Renderer3D", "Vorschau mit geringer Qualität/niedriger Auflösung!");
        const QRect box = metrics.boundingRect(QRect(0, 0, 2048, 2 * h), Qt::AlignLeft, text);
        const int32_t b = int32_t(overlay.s * 4.0 + 0.5) + h / 3;
        notice = QImage(box.width() + 2 * b, box.height() + 2 * b, QImage::Format_ARGB32);
        notice.fill(0);
        QPainter p(&notice);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(b + 1, notice.height() - b + 1, text);
        p.setPen(Qt::white);
        p.drawText(b, notice.height() - b, text);
    }
    painter.drawImage(0, height - notice.height(), notice);
}

void Renderer3D::takeDisplayedImage(PanoramaBase* pano, const trect& rect)
{
    PanoramaMultiRow* multi = multiRowOf(pano);
    if (!multi || !multi->previewBuffer)
        return;
    KvRenderer::PreviewBuffer& preview = *multi->previewBuffer;
    {
        std::lock_guard<std::mutex> lock(preview.mutex);
        if (preview.displayedImage && buffer8) {
            imageToBuffer(*preview.displayedImage, *buffer8, cmsOf(pano));
            shownLevel = preview.displayedRequest.startLevel;
            useHalfBuffer = false;
            cacheCamera(rect);
            cacheValid = true;
        }
    }
    preview.dispatch(false);
}

void Renderer3D::paint3D(PanoramaBase* pano, ViewState* state, QImage& target, const trect& r)
{
    PanoramaMultiRow* multi = static_cast<PanoramaMultiRow*>(pano);
    const int32_t w = target.width(), h = target.height();
    camera.width = w;
    camera.height = h;
    const int32_t type = previewVariant ? *previewVariant : 1;
    const bool changed = needsRender(w, h, r, true);
    if ((!changed && updateLevel == 6) || (type != 1 && type != 2)) {
        if (type == 4 || type == 8 || type == 16) {
            const bool changed2 = needsRender(w, h, r, false);
            if (!changed2 && updateLevel == 6) {
                takeDisplayedImage(pano, r);
            } else {
                cachedLayoutMode = layoutMode;
                cachedHoveredImage = state->hoveredImage;
                int32_t level = updateLevel;
                if (changed2)
                    level = std::min(level, 2);
                updateLevel = 6;
                const bool skip = w <= 0 || h <= 0 || (stageOf(pano) < 5 && !pano->gridAlign.enabled);
                if (!skip) {
                    int32_t status = 0;
                    if (multi->previewBuffer && (multi->selectedImages.empty() || firstSelectedLoaded(multi))) {
                        tFOVSection section;
                        section.kind = projectionRectilinear;
                        section.extent[0] = camera.yaw;
                        section.extent[1] = camera.pitch;
                        section.extent[2] = camera.roll;
                        section.extent[3] = camera.fov;
                        requestCount.fetch_add(1);
                        status = multi->previewBuffer->renderNow(level, w, h, section, type,
                                                                 pano->colorManagement.get());
                    }
                    if (status == 0)
                        takeDisplayedImage(pano, r);
                }
            }
        }
    } else {
        invalidate();
        tbaseImageData* buffer = hasPixelOp(pano->tonemap) ? bufferHalf.get() : buffer8.get();
        if (buffer)
            renderToBuffer(trect{0, 0, buffer->width, buffer->height}, *buffer);
    }
    bufferToScreen(useHalfBuffer ? bufferHalf.get() : buffer8.get(), target, r, pano->tonemap);
    const bool graphicsMode = toolModeOf(state) == ToolMode::Graphics;
    if (graphicsMode)
        renderGraphicsLayer(camera, state->document, target);
    if (pano->colorManagement && r.left < r.right && r.top < r.bottom)
        pano->colorManagement->applyDisplayTransformLocked(&target, r.left, r.top, r.right, r.bottom, true);
    const std::vector<InputImage*>& selected = multi->selectedImages;
    const int32_t hovered = state->hoveredImage;
    if (hovered >= 0 && size_t(hovered) < selected.size() && selected[size_t(hovered)])
        drawImageOutline(*selected[size_t(hovered)], 1, highlightColour(), false, w, h);
    for (const InputImage* image : selected)
        if (image && image->selected)
            drawImageOutline(*image, 1, markerColour(), true, w, h);
    if (graphicsMode && pano->graphics)
        outlineGraphics(*pano->graphics, [&](const InsertedGraphic& item, uint32_t colour, bool wide) {
            drawGraphicsOutline(pano, item, colour, wide, w, h);
        });
    if (appSettings.form.showImgNumber && lineDrawer && !selected.empty())
        drawImageNumbers(target, w, h);
    if (state->showGrid)
        drawSphereGrid(w, h);
    QPainter painter(&target);
    drawLowQualityNotice(painter, h);
}

bool projectImageOutline(const InputImage& image, int32_t version, const ViewCamera& camera, Vec4* points)
{
    const PanoImage* level = imageOfLevel(image, version);
    if (!level)
        return false;
    KvRenderer::Mapper mapper;
    image.geometry.mapperParameters(mapper.forwardSource, *level);
    KvRenderer::Mapper::setupProjection(mapper.forwardSource, true);
    mapper.forwardTarget.init(projectionNone, 1.0, 1.0, 1.0, -kPi / 2.0, kPi / 2.0, nullptr, nullptr, nullptr, 0.0,
                              2.0 * kPi, 0.0, nullptr);
    KvRenderer::Mapper::setupProjection(mapper.forwardTarget, false);
    std::vector<BorderPoint> border;
    sampleImageBorder(12, border, level->width, level->height, image.geometry.distortion.get(), image.geometry);
    const double origin[3] = {0.0, 0.0, 0.0};
    const Mat4 V = viewTransform(origin, camera.yaw / kDegrees, camera.pitch / kDegrees, camera.roll / kDegrees);
    for (size_t i = 0; i < 48; ++i) {
        const BorderPoint& b = border[std::min(i, border.size() - 1)];
        MappedPoint p{b[0], b[1], b[2]};
        mapper.mapForward(p);
        const double d[3] = {p.x, p.y, p.radius};
        for (int r = 0; r < 3; ++r)
            points[i][size_t(r)] = V[size_t(4 * r)] * d[0] + V[size_t(4 * r + 1)] * d[1] + V[size_t(4 * r + 2)] * d[2];
        points[i][3] = 1.0;
    }
    return !border.empty();
}

namespace {

// View space to view pixels with the camera's perspective factors; depth 0
// gives (-1, -1).
ViewPoint2 toPixel(const Vec4& p, double sx, double sy, int32_t width, int32_t height)
{
    if (p[2] == 0.0)
        return {-1.0, -1.0};
    return {(p[0] / p[2] * sx + 1.0) * width / 2.0, (p[1] / p[2] * sy + 1.0) * height / 2.0};
}

void perspectiveFactors(const ViewCamera& camera, int32_t width, int32_t height, double& sx, double& sy)
{
    const double t = std::tan(camera.fov / 2.0 / kDegrees);
    sx = 1.0 / t;
    sy = 1.0 / (t * double(height) / double(std::max(width, 1)));
}

} // namespace

void Renderer3D::drawImageOutline(const InputImage& image, int32_t version, uint32_t colour, bool wide,
                                  int32_t width, int32_t height)
{
    Vec4 points[48];
    if (!lineDrawer || !projectImageOutline(image, version, camera, points))
        return;
    double sx = 0.0, sy = 0.0;
    perspectiveFactors(camera, width, height, sx, sy);
    for (int i = 0; i < 48; ++i) {
        Vec4 a = points[i], b = points[(i + 1) % 48];
        if (!clipSegmentDepth(a, b))
            continue;
        ViewPoint2 p = toPixel(a, sx, sy, width, height), q = toPixel(b, sx, sy, width, height);
        if (!clipSegmentToViewport(p, q, width, height))
            continue;
        if (wide)
            lineDrawer->drawWideLine(p, q, colour);
        else
            lineDrawer->drawLine(p, q, colour);
    }
}

void Renderer3D::drawGraphicsOutline(PanoramaBase* pano, const InsertedGraphic& item, uint32_t colour, bool wide,
                                     int32_t width, int32_t height)
{
    if (!lineDrawer || !item.image)
        return;
    if (item.projected()) {
        drawImageOutline(*item.image, 2, colour, wide, width, height);
        return;
    }
    std::array<Vec4, 32> directions;
    graphicOutline3D(camera, item, directions, sphericalLayout(pano));
    const Mat4 P = perspectiveMatrix(camera.fov / kDegrees, double(height) / double(std::max(width, 1)));
    ViewCamera viewport = camera;
    viewport.width = width;
    viewport.height = height;
    std::array<Vec4, 32> points;
    for (size_t i = 0; i < 32; ++i) {
        // Unit directions never reach the near depth: each is taken at a
        // distance the depth range accepts, as the image numbers are.
        const Vec4& d = directions[i];
        const double v[4] = {d[0] * 1000.0, d[1] * 1000.0, d[2] * 1000.0, 1.0};
        for (int r = 0; r < 4; ++r)
            points[i][size_t(r)] = P[size_t(4 * r)] * v[0] + P[size_t(4 * r + 1)] * v[1] +
                                   P[size_t(4 * r + 2)] * v[2] + P[size_t(4 * r + 3)] * v[3];
    }
    for (size_t i = 0; i < 32; ++i) {
        Vec4 a = points[i], b = points[(i + 1) % 32];
        if (!clipSegmentDepth(a, b))
            continue;
        viewport.projectToPixel(a);
        viewport.projectToPixel(b);
        ViewPoint2 p{a[0], a[1]}, q{b[0], b[1]};
        if (!clipSegmentToViewport(p, q, width, height))
            continue;
        if (wide)
            lineDrawer->drawWideLine(p, q, colour);
        else
            lineDrawer->drawLine(p, q, colour);
    }
}

void Renderer3D::renderGraphicsLayer(const ViewCamera& view3D, ProjectDocument* doc, QImage& target)
{
    PanoramaBase* pano = doc ? doc->panorama.get() : panorama;
    if (!pano || !pano->graphics || pano->graphics->items.empty() || target.isNull())
        return;
    const int32_t w = target.width(), h = target.height();
    RenderInQImage destination(&target);
    const bool spherical = sphericalLayout(pano);
    for (const auto& item : pano->graphics->items) {
        if (!item || !item->image || !item->image->image)
            continue;
        if (!item->projected()) {
            renderGraphic3D(&view3D, &destination, *item, spherical);
            continue;
        }
        std::vector<RenderImage> samplers(1);
        samplers[0].attach(item->image, 2, false, false, Nearest, nullptr);
        samplers[0].geometry = &item->image->geometry;
        samplers[0].setInterpolation(Nearest, false);
        samplers[0].highestRow = -100;
        RenderInContext context;
        context.images = &samplers;
        context.destination = &destination;
        context.blendMode = blendOver;
        context.weightMode = 0;
        context.colour = &globalCMS();
        RenderPath path(&samplers, &destination, 0, 0, &context);
        if (path.kernels.empty() || !path.kernels[0])
            continue;
        tProjectionParams clip, panoramaBlock;
        view3D.viewProjectionParams(clip, w, h, true);
        view3D.panoramaProjectionParams(panoramaBlock, w, h);
        const double origin[3] = {0.0, 0.0, 0.0};
        const Matrix4 orientation =
            viewTransform(origin, view3D.yaw / kDegrees, view3D.pitch / kDegrees, view3D.roll / kDegrees);
        projection.setImages(samplers, w, h, clip, panoramaBlock, orientation, false);
        projection.map(trect{0, 0, w, h}, &path, -1, true, nullptr, nullptr, nullptr);
    }
}

void Renderer3D::drawImageNumbers(QImage& target, int32_t width, int32_t height)
{
    PanoramaMultiRow* pano = multiRowOf(panorama);
    if (!pano || !lineDrawer)
        return;
    double sx = 0.0, sy = 0.0;
    perspectiveFactors(camera, width, height, sx, sy);
    const double origin[3] = {0.0, 0.0, 0.0};
    const Mat4 V = viewTransform(origin, camera.yaw / kDegrees, camera.pitch / kDegrees, camera.roll / kDegrees);
    QPainter painter(&target);
    for (const InputImage* image : pano->selectedImages) {
        const PanoImage* level = image ? imageOfLevel(*image, 1) : nullptr;
        if (!level)
            continue;
        KvRenderer::Mapper mapper;
        image->geometry.mapperParameters(mapper.forwardSource, *level);
        KvRenderer::Mapper::setupProjection(mapper.forwardSource, true);
        mapper.forwardTarget.init(projectionNone, 1.0, 1.0, 1.0, -kPi / 2.0, kPi / 2.0, nullptr, nullptr, nullptr,
                                  0.0, 2.0 * kPi, 0.0, nullptr);
        KvRenderer::Mapper::setupProjection(mapper.forwardTarget, false);
        MappedPoint c{level->width / 2.0, level->height / 2.0, 0.0};
        mapper.mapForward(c);
        const double d[3] = {c.x, c.y, c.radius};
        Vec4 v{};
        for (int r = 0; r < 3; ++r)
            v[size_t(r)] = V[size_t(4 * r)] * d[0] + V[size_t(4 * r + 1)] * d[1] + V[size_t(4 * r + 2)] * d[2];
        // On the unit sphere the depth never reaches the near plane: the
        // direction is taken at a distance the depth range accepts.
        for (int r = 0; r < 3; ++r)
            v[size_t(r)] *= 1000.0;
        if (!(v[2] > 1.0 && v[2] < viewFarPlane))
            continue;
        const ViewPoint2 p = toPixel(v, sx, sy, width, height);
        if (!(p.x >= 0.0 && p.x < width && p.y >= 0.0 && p.y < height))
            continue;
        const int32_t x = int32_t(p.x), y = int32_t(p.y);
        drawImageNumber(painter, *lineDrawer, trect{x - 10, y - 10, x + 10, y + 10}, pano->images.indexOf(image));
    }
}

void Renderer3D::buildSphereGrid()
{
    sphereGrid.assign(size_t(sphereRings * (sphereSegments + 1)), Vec4{0.0, 0.0, 0.0, 1.0});
    for (int32_t i = 0; i < sphereRings; ++i) {
        const double theta = kPi * i / sphereRings;
        for (int32_t j = 0; j <= sphereSegments; ++j) {
            const double phi = 2.0 * kPi * j / sphereSegments - 2.0 * kPi;
            sphereGrid[size_t(i * (sphereSegments + 1) + j)] = {std::sin(phi) * std::sin(theta), -std::cos(theta),
                                                               std::cos(phi) * std::sin(theta), 1.0};
        }
    }
}

void Renderer3D::drawSphereGrid(int32_t width, int32_t height)
{
    if (!lineDrawer || sphereGrid.empty() || width <= 0 || height <= 0)
        return;
    double sx = 0.0, sy = 0.0;
    perspectiveFactors(camera, width, height, sx, sy);
    const double origin[3] = {0.0, 0.0, 0.0};
    const Mat4 V = viewTransform(origin, camera.yaw / kDegrees, camera.pitch / kDegrees, camera.roll / kDegrees);
    std::vector<Vec4> view(sphereGrid.size());
    for (size_t k = 0; k < sphereGrid.size(); ++k) {
        const Vec4& p = sphereGrid[k];
        for (int r = 0; r < 4; ++r)
            view[k][size_t(r)] = V[size_t(4 * r)] * p[0] + V[size_t(4 * r + 1)] * p[1] +
                                 V[size_t(4 * r + 2)] * p[2] + V[size_t(4 * r + 3)] * p[3];
    }
    const uint32_t colour = gridColour();
    constexpr double kLimit = 2147483647.0;
    auto segment = [&](const Vec4& a, const Vec4& b, bool wide) {
        if (a[2] < 0.01 || b[2] < 0.01)
            return;
        ViewPoint2 p = toPixel(a, sx, sy, width, height), q = toPixel(b, sx, sy, width, height);
        if (!clipSegmentToViewport(p, q, width, height))
            return;
        p = {std::clamp(p.x, -kLimit, kLimit), std::clamp(p.y, -kLimit, kLimit)};
        q = {std::clamp(q.x, -kLimit, kLimit), std::clamp(q.y, -kLimit, kLimit)};
        if ((p.x < 0 && q.x < 0) || (p.x > width && q.x > width) || (p.y < 0 && q.y < 0) ||
            (p.y > height && q.y > height))
            return;
        if (wide)
            lineDrawer->drawWideLine(p, q, colour);
        else
            lineDrawer->drawLine(p, q, colour);
    };
    const int32_t n = sphereSegments + 1;
    for (int32_t i = 0; i < sphereRings; ++i)
        for (int32_t j = 0; j < n; ++j)
            segment(view[size_t(i * n + j)], view[size_t(i * n + (j + 1) % n)], i == sphereRings / 2);
    for (int32_t v = 1; v <= sphereRings - 2; ++v)
        for (int32_t j = 0; j < n; ++j)
            segment(view[size_t(v * n + j)], view[size_t((v + 1) * n + j)], false);
}

void Renderer3D::contentSize(ViewState* state)
{
    PanoramaMultiRow* multi = state ? multiRowOf(state->panorama) : nullptr;
    if (!multi) {
        contentWidth = contentHeight = 0;
        return;
    }
    if (viewTabOf(state) == 0 && imageOverview) {
        imageOverview->updateThumbnailScale(multi);
        const int32_t cell = imageOverview->margin() + imageOverview->thumbnailSize();
        multi->thumbsPerRow = std::max(4, viewWidth / cell);
        int32_t w = 0, h = 0;
        multi->canvasSize(w, h);
        if (stageOf(multi) >= 5)
            imageOverview->layoutAligned(multi);
    }
    PreviewRenderer::contentSize(state);
}

void Renderer3D::paint(PanoramaBase* pano, ViewState* state, QImage& target, const QRect& rect)
{
    viewWidth = target.width();
    viewHeight = target.height();
    if (!pano || !state || !state->document)
        return;
    PanoramaMultiRow* multi = multiRowOf(pano);
    if (!multi || multi->busy)
        return;
    panorama = pano;
    if (!lineDrawer || lineDrawerTarget != &target) {
        lineDrawer = std::make_unique<LineDrawerQt>(&target, true);
        lineDrawerTarget = &target;
    }
    const trect r{std::max(rect.left(), 0), std::max(rect.top(), 0), std::min(rect.right() + 1, viewWidth),
                  std::min(rect.bottom() + 1, viewHeight)};
    ensureBuffers(viewWidth, viewHeight);
    if (!buffer8)
        return;
    const int32_t tab = viewTabOf(state);
    const bool hasImages = !pano->images.empty();
    if (tab == 0 && hasImages && holdsPixels(pano->images.front())) {
        imageOverview->paint(pano, state, &target, r, lineDrawer.get());
    } else if (tab == 2 && hasImages && (pano->gridAlign.enabled || firstSelectedLoaded(multi))) {
        flatView.panorama = multi;
        flatView.view = state;
        flatView.workAreaColour = workAreaColour;
        flatView.paint(target, lineDrawer.get());
        QPainter painter(&target);
        drawLowQualityNotice(painter, viewHeight);
    } else if (hasImages && firstSelectedLoaded(multi)) {
        paint3D(pano, state, target, r);
    } else {
        const uint32_t background = (uint32_t(workAreaColour.rgb()) & 0xFFFFFFu) | 0xFF000000u;
        resetBackground(background, target, r);
        if (pano->colorManagement && r.left < r.right && r.top < r.bottom)
            pano->colorManagement->applyDisplayTransformLocked(&target, r.left, r.top, r.right, r.bottom, true);
    }
    overlay.paint(document, target, rect);
}

} // namespace vdr
