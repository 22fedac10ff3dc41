// The extraction dialog's pictures: the live preview of the view through the
// module's wrap projection, the result picture of the result tab, and the two
// buttons that fit a map projection to the panorama or to the whole sphere.

#include <QCheckBox>
#include <QImage>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "panorama/PanoramaBase.h"
#include "render/ProjectionWrap360.h"
#include "render/renderin/RenderPath.h"
#include "threading/ThreadPool.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/extraction/RectilinearDialogDetail.h"

namespace vdr {

using namespace extraction;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Height function of a map kind at latitude phi for r pixels per radian, and
// its latitude band in degrees.
struct MapLaw {
    double limit = 90.0;
    double (*y)(double phi, double r) = nullptr;
};

MapLaw mapLaw(int kind)
{
    switch (kind) {
    case 2:
    case 0x2000:
        return {80.0, [](double p, double r) { return r * std::tan(p); }};
    case 4:
    case 0x1000:
        return {90.0, [](double p, double r) { return r * p; }};
    case 16:
    case 32:
        return {85.05112877980659, [](double p, double r) { return r * std::log(std::tan(M_PI / 4.0 + p / 2.0)); }};
    case 1024:
    case 0x4000:
        return {90.0,
                [](double p, double r) { return 1.25 * r * std::log(std::tan(M_PI / 4.0 + 0.4 * p)); }};
    case 2048:
    case 0x8000:
        return {90.0, [](double p, double r) { return (1.0 + std::sqrt(2.0)) * r * std::tan(p / 2.0); }};
    default:
        return {};
    }
}

bool isTransverseMapKind(int kind)
{
    return kind == 32 || kind == 0x1000 || kind == 0x2000 || kind == 0x4000 || kind == 0x8000;
}

// The background the kernels write where the panorama does not reach, in
// every destination type, from the view scheme's colour word.
void setPreviewBackground(RenderInContext& context, uint32_t c, const InternalCMS* cms)
{
    const uint8_t b8[4] = {uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF),
                           uint8_t((c >> 24) & 0xFF)};
    setRenderBackground(context, b8, cms);
}

} // namespace

// ---- Output frame --------------------------------------------------------

QSize RectilinearDialog::previewSize() const
{
    const QWidget* canvas = ui->previewCanvas;
    if (canvas->width() <= 2 || canvas->height() <= 2 || !wrapProjection)
        return {0, 0};
    int w = 0, h = 0;
    wrapProjection->outputSize(w, h);
    const int aw = canvas->width() - 2, ah = canvas->height() - 2;
    if ((w > aw || h > ah) && w > 0 && h > 0) {
        const double s = std::min(double(ah) / h, double(aw) / w);
        w = static_cast<int>(w * s);
        h = static_cast<int>(h * s);
    }
    return {w, h};
}

bool RectilinearDialog::isInsideOutputFrame(int x, int y) const
{
    const QWidget* canvas = ui->previewCanvas;
    if (!wrapProjection || x < 0 || y < 0 || x >= canvas->width() || y >= canvas->height())
        return false;
    int w = 0, h = 0;
    wrapProjection->outputSize(w, h);
    int mx = (canvas->width() - w) / 2;
    int my = (canvas->height() - h) / 2;
    if (mx == 0)
        mx = 1;
    if (my == 0)
        my = 1;
    return mx <= x && x < mx + w && my < y && y < my + h;
}

// ---- Preview -------------------------------------------------------------

void RectilinearDialog::renderPreview()
{
    if (renderingOutput)
        return;
    PaintCanvas* canvas = ui->previewCanvas;
    canvas->ensureBufferSize();
    const QSize frame = previewSize();
    if (frame.width() < 10 || frame.height() < 10 || !sourcePanorama)
        return;
    const int cw = canvas->width(), ch = canvas->height();
    bool resized = false;
    if (!previewImage) {
        previewImage = std::make_unique<PanoImage>(cw, ch, kPixelRgbaHalf);
    } else if (previewImage->width != cw || previewImage->height != ch) {
        previewImage->setSize(cw, ch);
        resized = true;
    }

    const int k = currentProjectionKind();
    const bool round = !fieldOfViewSelection && k != 0;
    for (QToolButton* b : {overviewButton, previousButton, nextButton})
        b->setVisible(round);
    if (resized && !fieldOfViewSelection) {
        canvas->updateGeometry();
        placeOverlayButton(overviewButton, canvas, overviewButtonPlacement);
        placeOverlayButton(previousButton, canvas, previousButtonPlacement);
        placeOverlayButton(nextButton, canvas, nextButtonPlacement);
    }
    if (k == 0) {
        renderOverview();
        canvas->setToolTip(dialogText(""));
        return;
    }
    canvas->setToolTip(dialogText(QT_TRANSLATE_NOOP(
        "RectilinearDialog", "Wählen Sie per Maus den gewünschten Bildausschnitt. Mit dem Mausrad kann im Bild "
                             "gezoomt werden.")));
    KvRenderer::ProjectionWrap360& wrap = *wrapProjection;
    wrap.setProjection(viewSettings, k == 1 && viewSettings.projection == 256 ? 256 : k,
                       ui->planarValidBox->isChecked());

    // The preview rectangle: the output's aspect inside the canvas less the
    // frame.
    const int aw = cw - 2, ah = ch - 2;
    const int ow = std::max(1, static_cast<int>(viewSettings.outputWidth));
    const int oh = std::max(1, static_cast<int>(viewSettings.outputHeight));
    const double a = double(ow) / double(oh);
    int w, h;
    if (double(aw) / ah > a) {
        w = static_cast<int>(a * ah + 0.5);
        h = ah;
    } else {
        w = aw;
        h = static_cast<int>(aw / a + 0.5);
    }
    wrap.setOutputSize(w, h);
    // The rows (or the extent) that hold panorama data, as a render gives.
    finalOutputSize(wrap, w, h);
    h = std::min(h, ah);
    w = std::min(w, aw);
    int x0 = (aw - w + 1) / 2 + 1;
    int y0 = (ah - h + 1) / 2 + 1;

    // White canvas, the frame around the preview rectangle (RGB32 keeps its
    // fourth byte at 0xFF).
    QImage& image = canvas->buffer;
    const uint32_t white = 0xFF000000u | kWhite;
    const uint32_t frameColour = 0xFF000000u | (previewBackgroundRgb & 0xFFFFFF);
    const int iw = image.width(), ih = image.height();
    for (int y = 0; y < ih; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        std::fill(row, row + iw, white);
        if (y < y0 - 1 || y > y0 + h)
            continue;
        if (y == y0 - 1 || y == y0 + h)
            std::fill(row + std::clamp(x0, 0, iw), row + std::clamp(x0 + w, 0, iw), frameColour);
        if (x0 - 1 >= 0 && x0 - 1 < iw)
            row[x0 - 1] = frameColour;
        if (x0 + w >= 0 && x0 + w < iw)
            row[x0 + w] = frameColour;
    }

    // One sampler over the panorama, nearest neighbour while dragging.
    std::vector<RenderImage> samplers(1);
    RenderImage& sampler = samplers[0];
    sampler.level = 2;
    sampler.streamBacked = true;
    sampler.streamImage.store(sourcePanorama, std::memory_order_release);
    sampler.ownsStreamImage = false;
    const int interpolation = previewDragging ? 12 : viewSettings.interpolation;
    sourcePanorama->table.setStreamMode(interpolation);
    sampler.setInterpolation(interpolation, false);
    sampler.setInterpolation(interpolation, sourceWraps);

    const InternalCMS* cms = toneMapper && toneMapper->cms ? toneMapper->cms
                             : panoramaDocument && panoramaDocument->colorManagement
                                 ? &panoramaDocument->colorManagement->cms
                             : hdr::globalTonemap().cms ? hdr::globalTonemap().cms
                                                   : &globalCMS();
    RenderInImgData destination(previewImage.get());
    RenderInContext context;
    context.images = &samplers;
    context.destination = &destination;
    context.offsetX = std::max(x0, 0);
    context.offsetY = std::max(y0, 0);
    context.blendMode = blendReplace;
    context.weightMode = 0;
    context.colour = cms;
    setPreviewBackground(context, uint32_t(viewSchemeBackground(viewColourScheme())) | 0xFF000000u, cms);
    {
        RenderPath path(&samplers, &destination, 5, 0, &context);
        wrap.renderPath(&path, w, h, true, true);
    }
    sampler.streamImage.store(nullptr, std::memory_order_release);

    // Into the canvas through the tone mapping.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    const hdr::PostProcessTonemap* tone = panoramaDocument ? &panoramaDocument->tonemap : toneMapper;
    if (tone) {
        const int rows = std::min(h, previewImage->height - y0);
        const int cols = std::min(w, previewImage->width - x0);
        PanoImage* source = previewImage.get();
        mainPool.loop(
            0, rows,
            [&](int r) {
                const auto* in = reinterpret_cast<const uint16_t*>(source->getRow(y0 + r)) + size_t(x0) * 4;
                auto* out = reinterpret_cast<uint8_t*>(image.scanLine(y0 + r)) + size_t(x0) * 4;
                for (int i = 0; i < cols; ++i)
                    tone->pixelHalfToRgba8(in + size_t(i) * 4, out + size_t(i) * 4);
            },
            LoopChunked, {}, 0, 0, 0);
    }
    previewRect = QRect(x0, y0, w, h);

    if (colourManagement) {
        cmsHTRANSFORM display = displayColorManagementEnabled.load() ? colourManagement->displayTransform : nullptr;
        ColorManagement::applyToQImageLocked(display, &image, 0, 0, image.width(), image.height());
    }
    canvas->repaint();
}

// ---- Result picture ------------------------------------------------------

void UpdatePreviewPic(const QtBitmapUpdateInfo& info, uint32_t pixelType, const hdr::PostProcessTonemap& toneMapper)
{
    QImage* canvas = info.canvas;
    if (!canvas)
        return;
    const int cx1 = std::min(info.x1, canvas->width());
    const int cy1 = std::min(info.y1, canvas->height());
    KvRenderer::StreamImage* image = info.image;
    auto fillWhite = [&] {
        for (int y = std::max(info.y0, 0); y < cy1; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(canvas->scanLine(y));
            for (int x = std::max(info.x0, 0); x < cx1; ++x)
                row[x] = (row[x] & 0xFF000000u) | kWhite;
        }
    };
    if (!image || image->height <= 0 || image->width <= 0) {
        fillWhite();
        return;
    }
    try {
        if (!image->lockRow(0, true, ThreadPool::currentWorkerSlot())) {
            fillWhite();
            return;
        }
    } catch (const std::bad_alloc&) {
        fillWhite();
        return;
    }
    const int step = info.step;
    int x0 = info.x0, y0 = info.y0;
    int64_t xStart = 0, yStart = 0;
    if (y0 < 0) {
        yStart = int64_t(-y0) * step;
        y0 = 0;
    }
    if (x0 < 0) {
        xStart = int64_t(-x0) * step;
        x0 = 0;
    }
    const int width = image->width, height = image->height;
    mainPool.loop(
        y0, cy1,
        [&](int r) {
            auto* out = reinterpret_cast<uint32_t*>(canvas->scanLine(r));
            const int64_t sy64 = ((int64_t(r - y0) * step + info.originY + yStart) >> 12);
            const uint8_t* row = nullptr;
            if (sy64 >= 0 && sy64 < height)
                row = image->lockRow(int32_t(sy64), true, ThreadPool::currentWorkerSlot());
            int64_t acc = xStart;
            for (int x = x0; x < cx1; ++x, acc += step) {
                const int64_t pos = acc + info.originX;
                const int64_t sx = pos >> 12;
                uint32_t value = kWhite;
                if (row && pos >= 0 && sx < width) {
                    uint8_t bgra[4] = {255, 255, 255, 255};
                    switch (pixelType) {
                    case kPixelRgba8: {
                        const uint8_t* p = row + sx * 4;
                        bgra[0] = p[0];
                        bgra[1] = p[1];
                        bgra[2] = p[2];
                        break;
                    }
                    case kPixelRgba16: {
                        const auto* p = reinterpret_cast<const uint16_t*>(row) + sx * 4;
                        bgra[0] = uint8_t(p[0] >> 8);
                        bgra[1] = uint8_t(p[1] >> 8);
                        bgra[2] = uint8_t(p[2] >> 8);
                        break;
                    }
                    case kPixelRgbaHalf:
                        toneMapper.pixelHalfToRgba8(reinterpret_cast<const uint16_t*>(row) + sx * 4, bgra);
                        break;
                    case kPixelRgbaFloat:
                        toneMapper.pixelFloatToRgba8(reinterpret_cast<const float*>(row) + sx * 4, bgra);
                        break;
                    default:
                        break;
                    }
                    value = uint32_t(bgra[0]) | uint32_t(bgra[1]) << 8 | uint32_t(bgra[2]) << 16;
                }
                out[x] = (out[x] & 0xFF000000u) | (value & 0xFFFFFF);
            }
            if (row)
                image->unlockRow(int32_t(sy64));
        },
        LoopChunked, {}, 0, 0, 0);
    image->unlockRow(0);
}

// ---- Map fitting ---------------------------------------------------------

void RectilinearDialog::on_mapValidButton_clicked()
{
    const int kind = viewSettings.projection;
    const MapLaw law = mapLaw(kind);
    if (!law.y)
        return;
    updatingControls = true;
    const double extent = yawMax - yawMin;
    const double top = std::min(pitchMax, law.limit);
    const double bottom = std::max(pitchMin, -law.limit);
    if (isTransverseMapKind(kind)) {
        ui->mapFovEdit->setValue(top - bottom);
        ui->mapHorzEdit->setValue(50.0);
        ui->mapVertEdit->setValue(50.0);
        updatingControls = false;
        editTimerTimer(true);
        return;
    }
    ui->mapFovEdit->setValue(extent);
    viewSettings.mapFov = extent;
    updatingControls = false;
    editTimerTimer(false);
    setOutputSizePercent(100.0);
    if (ui->outputSizeEdit->value() != 100.0)
        ui->lockSizeButton->setChecked(false);
    ui->outputSizeEdit->setValue(100.0);
    updatingControls = true;

    const int width = ui->widthEdit->value();
    const double e = extent * M_PI / 180.0;
    const double r = width / e;
    int full[2] = {0, 0};
    fitViewToExtent(kind, e, width, 0, full);
    const double f = full[1];
    const double t = law.y(top * M_PI / 180.0, r);
    const double b = -law.y(bottom * M_PI / 180.0, r);
    ui->heightEdit->setValue(static_cast<int>(t + b + 0.1));
    ui->mapHorzEdit->setValue(50.0);
    const double d = f - (t + b);
    // A band that fills the whole map height has no room to move: centred.
    ui->mapVertEdit->setValue(d != 0.0 ? 100.0 * (d / 2.0 - (b - t) / 2.0) / d : 50.0);
    if (ui->outputSizeEdit->value() != 100.0)
        ui->lockSizeButton->setChecked(false);
    ui->outputSizeEdit->setValue(100.0);
    updatingControls = false;
    editTimerTimer(true);
}

void RectilinearDialog::on_mapFullButton_clicked()
{
    const int kind = viewSettings.projection;
    const MapLaw law = mapLaw(kind);
    if (!law.y)
        return;
    updatingControls = true;
    ui->mapHorzEdit->setValue(50.0);
    ui->mapVertEdit->setValue(50.0);
    ui->mapFovEdit->setValue(360.0);
    updatingControls = false;
    viewSettings.mapFov = 360.0;
    editTimerTimer(false);
    setOutputSizePercent(100.0);
    ui->outputSizeEdit->setValue(100.0);

    updatingControls = true;
    ViewSettings& v = viewSettings;
    const double band = law.limit * M_PI / 180.0;
    if (!isTransverseMapKind(kind)) {
        const double r = v.outputWidth * (360.0 / v.mapFov) / (2.0 * M_PI);
        const double h = kind == 4 ? std::trunc(v.outputWidth * 360.0 / v.mapFov) / 2.0
                                   : law.y(band, r) - law.y(-band, r);
        ui->heightEdit->setValue(static_cast<int>(h));
        v.outputHeight = h;
    } else {
        const double r = v.outputHeight * (360.0 / v.mapFov) / (2.0 * M_PI);
        const double w = kind == 0x1000 ? v.outputHeight * (360.0 / v.mapFov) / 2.0
                                        : law.y(band, r) - law.y(-band, r);
        ui->widthEdit->setValue(static_cast<int>(w));
        v.outputWidth = w;
    }
    updatingControls = false;
    setOutputSizePercent(100.0);
    updatingControls = true;
    if (ui->outputSizeEdit->value() != 100.0)
        ui->lockSizeButton->setChecked(false);
    ui->outputSizeEdit->setValue(100.0);
    updatingControls = false;
    editTimerTimer(true);
}

} // namespace vdr
