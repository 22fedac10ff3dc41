// The extraction dialog's overview strip: a scrollable grid of all fifteen
// output projections, each a thumbnail of the panorama in that projection
// with its name across the top. The grid is declared anew on every event
// through the layout layer, drawn into an RGBA 8-bit image and copied to
// the preview canvas; the thumbnails are rendered once per dialog.

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "color/PostProcessTonemap.h"
#include "image/BaseImage.h"
#include "image/ImageScaling.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "panorama/PanoramaBase.h"
#include "platform/ImmediateLayout.h"
#include "render/ProjectionWrap360.h"
#include "threading/ThreadPool.h"
#include "ui/extraction/OverviewDrawing.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/extraction/RectilinearDialogDetail.h"
#include "ui/widgets/DpiScale.h"
#include "view/ProjectionGrid.h"

namespace vdr {

using namespace extraction;
namespace layout = platform::layout;

namespace {

constexpr int kThumbnailSize = 512;
// Far off every element: the pointer has left the canvas.
constexpr layout::Vec2 kPointerAway{10000.0f, 10000.0f};

// The program's layout, made at start-up; a dialog run without the
// program's start-up makes it itself.
layout::ImmediateLayout& stripLayout()
{
    if (!layout::programLayout())
        layout::createProgramLayout({800.0f, 600.0f});
    return *layout::programLayout();
}

const layout::ElementId& mainId()
{
    static const layout::ElementId id = layout::elementId("main");
    return id;
}

layout::Colour opaque(uint32_t rgb)
{
    return {float((rgb >> 16) & 0xFF), float((rgb >> 8) & 0xFF), float(rgb & 0xFF), 255.0f};
}

constexpr layout::Colour kTransparent{0.0f, 0.0f, 0.0f, 0.0f};

QString descriptionHtml(const ProjectionEntry& e)
{
    return QStringLiteral("<h4>") + e.title + QStringLiteral("</h4><p>") + e.description + QStringLiteral("</p>");
}

layout::Vec2 pointOf(const QPoint& p) { return {float(p.x()), float(p.y())}; }

bool positiveFinite(float v) { return v > 0.0f && std::isfinite(v); }

std::unique_ptr<KvRenderer::StreamImage> newThumbnail(int width, int height)
{
    return std::make_unique<KvRenderer::StreamImage>(width, height, kPixelRgba8, true, 0);
}

} // namespace

OverviewEntry::OverviewEntry() = default;
OverviewEntry::OverviewEntry(int kind) : kind(kind) {}
OverviewEntry::~OverviewEntry() = default;
OverviewEntry::OverviewEntry(OverviewEntry&&) noexcept = default;
OverviewEntry& OverviewEntry::operator=(OverviewEntry&&) noexcept = default;

const std::vector<int>& overviewKinds()
{
    static const std::vector<int> kinds = {1,    64,   8,    0x10000, 0x20000, 4,      1024,  2048,
                                           16,   2,    4096, 0x4000,  0x8000,  32,     8192};
    return kinds;
}

// ---- Entries ---------------------------------------------------------------

void RectilinearDialog::fillOverviewEntries()
{
    clearOverviewEntries();
    for (const int kind : overviewKinds())
        overviewEntries.emplace_back(kind);
    // The layout outlives the dialogs: a new one shows its strip from the
    // top, not where the last one was left.
    stripLayout().setScrollPosition(mainId(), {0.0f, 0.0f});
}

void RectilinearDialog::clearOverviewEntries() { overviewEntries.clear(); }

const ProjectionEntry& RectilinearDialog::projectionForEntry(int index) const
{
    static const ProjectionEntry none;
    if (projections.empty())
        return none;
    if (index < 0 || index >= static_cast<int>(overviewEntries.size()))
        return projections.front();
    for (const ProjectionEntry& e : projections)
        if (static_cast<int>(e.kind) == overviewEntries[size_t(index)].kind)
            return e;
    return projections.front();
}

int RectilinearDialog::overviewColumns(int room, int padding)
{
    // Every cell keeps its padding on both sides: a column more than the
    // cells' least widths fit would push the last one past the canvas and
    // need a horizontal scroll bar.
    const int cell = std::max(2 * padding + 240, 1);
    return std::clamp(room / cell, 1, 5);
}

// ---- Thumbnails ------------------------------------------------------------

double RectilinearDialog::overviewReduction(KvRenderer::StreamImage* source, int sourceKind, const double* extent,
                                            ColorManagement* colour)
{
    if (!source)
        return 1.0;
    KvRenderer::ProjectionWrap360 wrap(source, 1, colour, extent, sourceKind, {}, nullptr);
    wrap.setKind(4);
    wrap.setOutputSize(kThumbnailSize, kThumbnailSize);
    bool vertical = false;
    const double f = wrap.fovScale(vertical) / 2048.0;
    return std::max(f, 1.0);
}

ViewSettings RectilinearDialog::overviewThumbnailView(int kind, double extent)
{
    ViewSettings view;
    view.reset();
    view.projection = kind;
    view.outputWidth = kThumbnailSize;
    view.outputHeight = kThumbnailSize;
    switch (kind) {
    case 1:
    case 256:
        view.hfov = std::min(120.0, std::max(80.0, extent));
        view.pan = extent / 2.0;
        break;
    case 64:
        view.hfov = std::min(180.0, std::max(80.0, extent));
        view.pan = extent / 2.0;
        break;
    case 8:
    case 0x10000:
    case 0x20000:
        view.pan = extent / 2.0;
        break;
    default:
        break;
    }
    return view;
}

void RectilinearDialog::compositeThumbnail(KvRenderer::StreamImage* rendering, KvRenderer::StreamImage* thumbnail,
                                           const hdr::PostProcessTonemap* toneMapper)
{
    if (!rendering || !thumbnail)
        return;
    const int width = std::min(rendering->width, thumbnail->width);
    const int rows = std::min(rendering->height, thumbnail->height);
    const uint32_t type = rendering->pixelType;
    mainPool.loop(
        0, rows,
        [&](int y) {
            const int slot = ThreadPool::currentWorkerSlot();
            const uint8_t* in = rendering->lockRow(y, true, slot);
            uint8_t* out = thumbnail->lockRow(y, false, slot);
            if (in && out) {
                for (int x = 0; x < width; ++x) {
                    uint8_t* o = out + size_t(x) * 4;
                    switch (type) {
                    case kPixelRgba8: {
                        const uint8_t* p = in + size_t(x) * 4;
                        if (p[3] != 255)
                            std::memcpy(o, p, 4);
                        break;
                    }
                    case kPixelRgba16: {
                        const auto* p = reinterpret_cast<const uint16_t*>(in) + size_t(x) * 4;
                        if (p[3] < 65280)
                            for (int k = 0; k < 4; ++k)
                                o[k] = uint8_t(p[k] >> 8);
                        break;
                    }
                    case kPixelRgba15: {
                        // Colour in 0 ... 32767, transparency in 16 bits.
                        const auto* p = reinterpret_cast<const uint16_t*>(in) + size_t(x) * 4;
                        if (p[3] < 65280) {
                            for (int k = 0; k < 3; ++k)
                                o[k] = uint8_t(std::min<int>(p[k], 32767) >> 7);
                            o[3] = uint8_t(p[3] >> 8);
                        }
                        break;
                    }
                    case kPixelRgbaHalf: {
                        const auto* p = reinterpret_cast<const uint16_t*>(in) + size_t(x) * 4;
                        if (toneMapper && positiveFinite(halfToFloatTable(p[3])))
                            toneMapper->pixelHalfToRgba8(p, o);
                        break;
                    }
                    case kPixelRgbaFloat: {
                        const auto* p = reinterpret_cast<const float*>(in) + size_t(x) * 4;
                        if (toneMapper && positiveFinite(p[3]))
                            toneMapper->pixelFloatToRgba8(p, o);
                        break;
                    }
                    default:
                        break;
                    }
                }
            }
            if (in)
                rendering->unlockRow(y);
            if (out)
                thumbnail->unlockRow(y);
        },
        LoopChunked, {}, 0, 0, 0);
}

void RectilinearDialog::updatePreviewProjections(bool cursorSet, ColorManagement* colour)
{
    const auto rendered = [](const OverviewEntry& e) { return e.thumbnail != nullptr; };
    if (!sourcePanorama || std::all_of(overviewEntries.begin(), overviewEntries.end(), rendered))
        return;
    if (uiCallbacks && uiCallbacks->progress.beginProgress)
        uiCallbacks->progress.beginProgress(0);
    uiProgressStatus(dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Projektion erstellen...")).toStdWString());
    bool cursor = cursorSet;
    bool ownCursor = false;
    auto setWaitCursor = [&] {
        if (!cursor) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            cursor = true;
            ownCursor = true;
        }
    };

    const double deg = M_PI / 180.0;
    const double extent[4] = {yawMin * deg, yawMax * deg, pitchMin * deg, pitchMax * deg};
    const double g = overviewReduction(sourcePanorama, sourceProjection, extent, colour);

    // A panorama far larger than the thumbnails need is reduced once, so
    // that every thumbnail samples a source near its own resolution.
    std::unique_ptr<KvRenderer::StreamImage> reduced;
    overviewReducedWidth = 0;
    if (sourcePanorama->width > kThumbnailSize * g) {
        setWaitCursor();
        const int rw = static_cast<int>(std::floor(sourcePanorama->width / g));
        const int rh = static_cast<int>(std::floor(sourcePanorama->height / g));
        const hdr::PostProcessTonemap* tone = toneMapper ? toneMapper
                                              : panoramaDocument ? &panoramaDocument->tonemap
                                                                 : &hdr::globalTonemap();
        // The converter of the tone mapper, else the document's, else the
        // program's.
        const InternalCMS* cms = &globalCMS();
        if (tone && tone->cms)
            cms = tone->cms;
        else if (panoramaDocument && panoramaDocument->colorManagement)
            cms = &panoramaDocument->colorManagement->cms;
        try {
            reduced = std::make_unique<KvRenderer::StreamImage>(std::max(rw, 1), std::max(rh, 1),
                                                                sourcePanorama->pixelType, true, 0);
            if (!tImageScale::downscaleStreamToStream(sourcePanorama, reduced.get(), *cms, nullptr, {}))
                reduced.reset();
        } catch (const std::bad_alloc&) {
            reduced.reset();
        } catch (const std::runtime_error&) {
            reduced.reset();
        }
        if (reduced)
            overviewReducedWidth = reduced->width;
    }
    KvRenderer::StreamImage* source = reduced ? reduced.get() : sourcePanorama;
    KvRenderer::ProjectionWrap360 wrap(source, 1, colour, extent, sourceProjection, {}, nullptr);

    const hdr::PostProcessTonemap* compositeTone = panoramaDocument ? &panoramaDocument->tonemap : toneMapper;
    const double span = yawMax - yawMin;
    const int n = static_cast<int>(overviewEntries.size());
    for (int i = 0; i < n; ++i) {
        OverviewEntry& entry = overviewEntries[size_t(i)];
        if (entry.thumbnail)
            continue;
        uiProgressFraction((double(i) / n + 1.0) / 2.0);
        setWaitCursor();
        ViewSettings view = overviewThumbnailView(entry.kind, span);
        wrap.setKind(entry.kind);
        wrap.setOutputSize(kThumbnailSize, kThumbnailSize);
        if (isMapProjection(entry.kind)) {
            int w = kThumbnailSize, h = kThumbnailSize;
            wrap.render(w, h, false, true);
            view.outputWidth = w;
            view.outputHeight = h;
        }
        if (!entry.thumbnail || entry.thumbnail->pixelType != kPixelRgba8)
            entry.thumbnail = newThumbnail(kThumbnailSize, kThumbnailSize);
        // Without a grid the thumbnail stays as made (black): an entry that
        // cannot be drawn is not tried again on every render.
        renderProjectionGrid(entry.thumbnail, entry.kind, view);
        KvRenderer::StreamImage* rendering = thumbnailRender.release();
        const bool rendered =
            renderExtraction(source, sourceProjection, extent, rendering, entry.kind, view, colour, false, {});
        thumbnailRender.reset(rendering);
        if (rendered && thumbnailRender) {
            if (entry.thumbnail->width != thumbnailRender->width || entry.thumbnail->height != thumbnailRender->height)
                entry.thumbnail = newThumbnail(thumbnailRender->width, thumbnailRender->height);
            compositeThumbnail(thumbnailRender.get(), entry.thumbnail.get(), compositeTone);
        }
        entry.x = 0;
        entry.y = 0;
        entry.width = entry.thumbnail->width;
        entry.height = entry.thumbnail->height;
    }
    reduced.reset();
    if (uiCallbacks && uiCallbacks->progress.endProgress)
        uiCallbacks->progress.endProgress();
    if (ownCursor)
        QApplication::restoreOverrideCursor();
}

// ---- Strip render ----------------------------------------------------------

void RectilinearDialog::renderOverview()
{
    PaintCanvas* canvas = ui->previewCanvas;
    // Nothing shows the strip of a dialog that is not on screen; its
    // thumbnails wait for the first render that does.
    if (!canvas->isVisible())
        return;
    canvas->ensureBufferSize();
    QImage& image = canvas->buffer;
    const int cw = image.width(), ch = image.height();
    if (cw <= 0 || ch <= 0)
        return;
    if (!overviewImage)
        overviewImage = std::make_unique<BaseImage>(cw, ch, kPixelRgba8);
    else
        overviewImage->setSize(cw, ch);

    updatePreviewProjections(false, panoramaDocument ? panoramaDocument->colorManagement.get() : nullptr);
    declareOverviewLayout(panoramaDocument ? &panoramaDocument->tonemap : toneMapper);

    const ProjectionEntry& e = projectionForEntry(overviewEntryAt());
    if (e.kind != 0) {
        ui->projectionDescription->show();
        if (static_cast<int>(e.kind) != hoveredProjection) {
            hoveredProjection = static_cast<int>(e.kind);
            ui->projectionDescription->setText(descriptionHtml(e));
        }
    } else {
        hoveredProjection = 0;
        ui->projectionDescription->hide();
    }
    // Showing or hiding the description can lay the dialog out again and
    // resize the canvas: the strip was made for the old size, and the next
    // paint makes it for the new one.
    if (image.width() != cw || image.height() != ch) {
        canvas->update();
        return;
    }

    // RGB32 wants its fourth byte set; the strip's pixels are opaque.
    BaseImage* strip = overviewImage.get();
    mainPool.loop(
        0, ch,
        [&](int y) {
            const auto* in = reinterpret_cast<const uint32_t*>(strip->getRow(y));
            auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < cw; ++x)
                out[x] = in[x] | 0xFF000000u;
        },
        LoopChunked, {}, 0, 0, 0);
    if (colourManagement) {
        cmsHTRANSFORM display = displayColorManagementEnabled.load() ? colourManagement->displayTransform : nullptr;
        ColorManagement::applyToQImageLocked(display, &image, 0, 0, image.width(), image.height());
    }
    canvas->repaint();
}

void RectilinearDialog::declareOverviewLayout(hdr::PostProcessTonemap* imageToneMapper)
{
    layout::ImmediateLayout& l = stripLayout();
    const int cw = overviewImage ? overviewImage->getWidth() : ui->previewCanvas->width();
    const int ch = overviewImage ? overviewImage->getHeight() : ui->previewCanvas->height();
    l.setLayoutSize({float(cw), float(ch)});
    l.beginLayout();

    const int m = static_cast<int>(dpiScaleFactor(this) * 18.0 + 0.5);
    l.setMeasureText(clayMeasureText, this);
    layout::TextConfig bold;
    bold.fontId = 1;
    // "yÄX": a descender, an accent and a capital give the full line.
    const int lineHeight = static_cast<int>(clayMeasureText("y\xC3\x84X", bold, this).height);
    const QScrollBar* vbar = ui->verticalScrollBar;
    const int room = cw - (vbar->isHidden() ? 0 : vbar->width());
    const int columns = overviewColumns(room, m);
    const int count = static_cast<int>(overviewKinds().size());
    const int rows = (count + columns - 1) / columns;

    using layout::SizingAxis;
    const float cellMin = float(2 * m + 240), cellMax = float(2 * m + 640);
    // What a caption's text has of a cell as wide as the columns share it:
    // less the cell's padding on both sides and the frame's and the
    // caption's 4 pixels on each side.
    const float captionRoom =
        std::clamp(float(room) / float(columns), cellMin, cellMax) - float(2 * m) - 16.0f;
    layout::ElementDeclaration main;
    main.id = mainId();
    main.layout.sizing = {SizingAxis::grow(), SizingAxis::grow()};
    main.layout.direction = layout::Direction::TopToBottom;
    main.rectangle = layout::RectangleConfig{opaque(uint32_t(viewSchemeBackground(viewColourScheme()))), {}, false};
    main.scroll = layout::ScrollConfig{true, true};
    l.openElement(main);
    {
        layout::ElementDeclaration wrapper;
        wrapper.id = layout::elementId("wrapper");
        wrapper.layout.sizing = {SizingAxis::grow(), SizingAxis::grow()};
        // A hidden bar takes no room.
        const QScrollBar* vb = ui->verticalScrollBar;
        const QScrollBar* hb = ui->horizontalScrollBar;
        wrapper.layout.padding = {0, uint16_t(vb->isHidden() ? 0 : vb->width()), 0,
                                  uint16_t(hb->isHidden() ? 0 : hb->height())};
        wrapper.rectangle = layout::RectangleConfig{kTransparent, {}, false};
        wrapper.scroll = layout::ScrollConfig{false, false};
        l.openElement(wrapper);
        layout::ElementDeclaration rowsElement;
        rowsElement.id = layout::elementId("rows");
        rowsElement.layout.sizing = {SizingAxis::grow(), SizingAxis::grow(rows * cellMin, rows * cellMax)};
        rowsElement.layout.direction = layout::Direction::TopToBottom;
        rowsElement.rectangle = layout::RectangleConfig{kTransparent, {}, false};
        rowsElement.scroll = layout::ScrollConfig{false, false};
        l.openElement(rowsElement);
        int hovered = -1;
        for (int r = 0; r < rows; ++r) {
            layout::ElementDeclaration row;
            row.id = layout::elementId("row", uint32_t(r));
            row.layout.sizing = {SizingAxis::grow(columns * cellMin, columns * cellMax), SizingAxis::grow()};
            row.rectangle = layout::RectangleConfig{kTransparent, {}, false};
            l.openElement(row);
            for (int c = 0; c < columns; ++c)
                declareOverviewEntry(r * columns + c, 240.0f, 640.0f, 240.0f, 640.0f, uint16_t(m), hovered,
                                     lineHeight, captionRoom);
            l.closeElement();
        }
        l.closeElement();
        l.closeElement();
        l.closeElement();
        l.endLayout();

        ui->previewCanvas->setCursor(hovered >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (hovered < 0)
            QToolTip::hideText();
    }

    if (!overviewImage)
        return;
    BaseImage* target = overviewImage.get();
    resetClipRect(*target);
    for (const layout::RenderCommand& c : l.commands()) {
        switch (c.type) {
        case layout::CommandType::Rectangle:
            clayDrawRectangle(target, c.box, c.rectangle);
            break;
        case layout::CommandType::Border:
            clayDrawBorder(target, c.box, c.border);
            break;
        case layout::CommandType::Text:
            clayDrawText(target, c.box, c.string, c.text, this);
            break;
        case layout::CommandType::Image:
            clayDrawImage(target, imageToneMapper, c.box, c.image);
            break;
        case layout::CommandType::ScissorStart:
            clipRect = {std::max(static_cast<int>(c.box.x), 0), std::max(static_cast<int>(c.box.y), 0),
                        std::min(static_cast<int>(c.box.x + c.box.width), target->getWidth()),
                        std::min(static_cast<int>(c.box.y + c.box.height), target->getHeight())};
            break;
        case layout::CommandType::ScissorEnd:
            resetClipRect(*target);
            break;
        }
    }
}

std::vector<std::string> RectilinearDialog::overviewCaptionLines(const QByteArray& name, float room) const
{
    layout::TextConfig bold;
    bold.fontId = 1;
    // The measure reads the dialog's font only.
    auto* self = const_cast<RectilinearDialog*>(this);
    const auto width = [self, &bold](std::string_view text) { return clayMeasureText(text, bold, self).width; };
    const std::string whole(name.constData(), size_t(name.size()));
    if (width(whole) <= room)
        return {whole};
    // The longest first line that fits, broken at a blank; what is left
    // goes on the second line (cut with an ellipsis if even that is too
    // wide).
    for (size_t blank = whole.rfind(' '); blank != std::string::npos && blank > 0;
         blank = whole.rfind(' ', blank - 1)) {
        const std::string first = whole.substr(0, blank);
        if (width(first) <= room)
            return {first, whole.substr(blank + 1)};
    }
    return {whole};
}

void RectilinearDialog::declareOverviewEntry(int index, float minWidth, float maxWidth, float minHeight,
                                             float maxHeight, uint16_t padding, int& hovered, int lineHeight,
                                             float captionRoom)
{
    layout::ImmediateLayout& l = stripLayout();
    using layout::SizingAxis;
    const float p2 = 2.0f * padding;
    layout::ElementDeclaration cell;
    cell.layout.sizing = {SizingAxis::grow(minWidth + p2, maxWidth + p2),
                          SizingAxis::grow(minHeight + p2, maxHeight + p2)};
    cell.layout.padding = layout::Padding::all(padding);
    cell.layout.alignX = layout::AlignX::Centre;
    cell.layout.alignY = layout::AlignY::Centre;
    layout::ElementDeclaration inner;
    inner.layout.sizing = {SizingAxis::grow(minWidth - 4, maxWidth - 4),
                           SizingAxis::grow(minHeight - 4, maxHeight - 4)};
    inner.layout.alignX = layout::AlignX::Centre;

    const bool present = index >= 0 && index < static_cast<int>(overviewEntries.size()) &&
                         overviewEntries[size_t(index)].thumbnail != nullptr;
    if (!present) {
        // A spacer keeps the last row's grid regular.
        cell.id = layout::elementId("spacer", uint32_t(index));
        cell.rectangle = layout::RectangleConfig{kTransparent, {}, false};
        l.openElement(cell);
        layout::ImageConfig shape;
        if (!overviewEntries.empty() && overviewEntries[0].thumbnail)
            shape.sourceSize = {float(overviewEntries[0].thumbnail->width),
                                float(overviewEntries[0].thumbnail->height)};
        inner.image = shape;
        l.openElement(inner);
        l.closeElement();
        l.closeElement();
        return;
    }

    const OverviewEntry& entry = overviewEntries[size_t(index)];
    cell.id = layout::elementId("thumb", uint32_t(index));
    // An empty square picture keeps the cell square.
    cell.image = layout::ImageConfig{nullptr, {100.0f, 100.0f}, false};
    l.openElement(cell);

    layout::ElementDeclaration frame;
    frame.layout.sizing = {SizingAxis::grow(minWidth, maxWidth), SizingAxis::grow(minHeight, maxHeight)};
    frame.layout.padding = layout::Padding::all(4);
    frame.layout.alignX = layout::AlignX::Centre;
    frame.layout.alignY = layout::AlignY::Bottom;
    l.openElement(frame);
    if (l.hovered()) {
        const QColor h = palette().color(QPalette::Highlight);
        frame.border = layout::BorderConfig{{float(h.red()), float(h.green()), float(h.blue()), 255.0f},
                                            layout::BorderWidth::all(4), {}};
    } else {
        frame.border = layout::BorderConfig{{0.0f, 0.0f, 0.0f, 255.0f}, layout::BorderWidth::all(2), {}};
    }
    l.configureOpenElement(frame);

    inner.id = layout::elementId("thumb_inner", uint32_t(index));
    inner.layout.alignY = layout::AlignY::Top;
    const float s = float(std::max(entry.thumbnail->width, entry.thumbnail->height));
    inner.image = layout::ImageConfig{&entry, {s, s}, false};
    l.openElement(inner);
    if (l.hovered())
        hovered = index;

    layout::ElementDeclaration caption;
    caption.id = layout::elementId("text_rc", uint32_t(index));
    caption.layout.sizing = {SizingAxis::ofParent(1.0f), SizingAxis::fixed(3.0f * lineHeight)};
    caption.layout.padding = layout::Padding::all(4);
    caption.layout.direction = layout::Direction::TopToBottom;
    caption.layout.alignX = layout::AlignX::Centre;
    caption.rectangle = layout::RectangleConfig{{0.0f, 0.0f, 0.0f, 204.0f}, {}, true};
    l.openElement(caption);
    layout::TextConfig text;
    text.colour = {255.0f, 255.0f, 255.0f, 255.0f};
    text.fontId = 1;
    text.elideTo = caption.id;
    // A name too wide for its cell takes the caption's second line rather
    // than being cut.
    for (const std::string& line : overviewCaptionLines(projectionForEntry(index).nameUtf8, captionRoom))
        l.text(line, text);
    l.closeElement();

    l.closeElement();
    l.closeElement();
    l.closeElement();
}

// ---- Hit test, mode and scroll bars ----------------------------------------

int RectilinearDialog::overviewEntryAt() const
{
    const layout::ImmediateLayout* l = layout::programLayout();
    if (!l)
        return -1;
    const int n = static_cast<int>(overviewEntries.size());
    for (int i = 0; i < n; ++i)
        if (l->pointerOver(layout::elementId("thumb_inner", uint32_t(i))))
            return i;
    return -1;
}

void RectilinearDialog::setOverviewMode(bool on)
{
    const bool e = !on;
    if (on) {
        for (QWidget* w : std::initializer_list<QWidget*>{ui->viewAccordion, ui->viewContentWidget,
                                                          ui->transformationAccordion, ui->transformationContentWidget,
                                                          ui->outputAccordion, ui->outputContentWidget,
                                                          viewResetButton, transformResetButton, outputResetButton}) {
            w->hide();
            w->setEnabled(false);
        }
    } else {
        // A folded section's content is shown too: its heading holds it at
        // no height, and opens it without showing it again.
        for (QWidget* w : std::initializer_list<QWidget*>{ui->viewAccordion, ui->viewContentWidget,
                                                          ui->transformationAccordion, ui->transformationContentWidget,
                                                          ui->outputAccordion, ui->outputContentWidget,
                                                          viewResetButton, transformResetButton, outputResetButton}) {
            w->setEnabled(true);
            // The start-view selection keeps only the view section.
            if (!fieldOfViewSelection || w == ui->viewAccordion || w == ui->viewContentWidget)
                w->show();
        }
    }
    ui->renderButton->setEnabled(e);
    ui->projectionDescription->hide();
}

void RectilinearDialog::syncOverviewScrollBars()
{
    const ControlsGuard guard;
    QScrollBar* hb = ui->horizontalScrollBar;
    QScrollBar* vb = ui->verticalScrollBar;
    hb->setToolTip(QString());
    vb->setToolTip(QString());
    const bool hadH = hb->maximum() > hb->minimum();
    const bool hadV = vb->maximum() > vb->minimum();
    layout::ImmediateLayout& l = stripLayout();
    layout::ScrollData s = l.scrollData(mainId());
    if (!s.found)
        return;
    if (s.config.horizontal && s.containerSize.width > s.contentSize.width + s.position.x) {
        l.setScrollPosition(mainId(), {std::min(s.containerSize.width - s.contentSize.width, 0.0f), s.position.y});
        s = l.scrollData(mainId());
    }
    if (s.config.vertical && s.containerSize.height > s.contentSize.height + s.position.y) {
        l.setScrollPosition(mainId(), {s.position.x, std::min(s.containerSize.height - s.contentSize.height, 0.0f)});
        s = l.scrollData(mainId());
    }
    const float dw = s.contentSize.width - s.containerSize.width;
    const float dh = s.contentSize.height - s.containerSize.height;
    setupCentreScrollBar(hb, static_cast<int>(s.containerSize.width), static_cast<int>(s.contentSize.width),
                         dw > 0 ? -s.position.x / dw : 0.0);
    setupCentreScrollBar(vb, static_cast<int>(s.containerSize.height), static_cast<int>(s.contentSize.height),
                         dh > 0 ? -s.position.y / dh : 0.0);
    if (s.config.horizontal != hadH || s.config.vertical != hadV)
        renderOverview();
}

// ---- Pointer ---------------------------------------------------------------

void RectilinearDialog::overviewMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    stripLayout().setPointer(pointOf(event->pos()), true);
    pressedEntry = overviewEntryAt();
    renderOverview();
}

void RectilinearDialog::overviewMouseMove(QMouseEvent* event)
{
    stripLayout().setPointer(pointOf(event->pos()), (event->buttons() & Qt::LeftButton) != 0);
    if (overviewEntryAt() == -1)
        QToolTip::hideText();
    renderOverview();
}

void RectilinearDialog::overviewMouseUp(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    stripLayout().setPointer(pointOf(event->pos()), false);
    const int entry = overviewEntryAt();
    if (entry >= 0 && entry == pressedEntry) {
        const int kind = overviewEntries[size_t(entry)].kind;
        for (size_t i = 0; i < projections.size(); ++i) {
            if (static_cast<int>(projections[i].kind) != kind)
                continue;
            pressedEntry = -1;
            ui->projectionBox->setCurrentIndex(int(i));
            setOutputSizePercent(100.0);
            ui->projectionBox->setCurrentIndex(int(i));
            updateControlsFromView();
            ui->outputSizeEdit->setValue(100.0);
            setOutputSizePercent(100.0);
            editTimerTimer(false);
            return;
        }
    }
    renderOverview();
}

void RectilinearDialog::overviewMouseWheel(QWheelEvent* event)
{
    layout::ImmediateLayout& l = stripLayout();
    const layout::ScrollData s = l.scrollData(mainId());
    if (s.found) {
        const float lowest = std::min(0.0f, -(s.contentSize.height - s.containerSize.height));
        const float y = std::clamp(s.position.y + 0.5f * float(event->angleDelta().y()), lowest, 0.0f);
        l.setScrollPosition(mainId(), {s.position.x, y});
    }
    updatePreviewScrollBars();
    renderOverview();
}

bool RectilinearDialog::overviewCanvasEvent(QEvent* event)
{
    layout::ImmediateLayout& l = stripLayout();
    switch (event->type()) {
    case QEvent::Enter: {
        const auto* enter = dynamic_cast<QEnterEvent*>(event);
        const QPoint p = enter ? enter->pos() : ui->previewCanvas->mapFromGlobal(globalPointer());
        l.setPointer(pointOf(p), (heldButtons() & Qt::LeftButton) != 0);
        if (overviewEntryAt() == -1)
            QToolTip::hideText();
        renderOverview();
        return false;
    }
    case QEvent::Leave:
        if (!QToolTip::isVisible()) {
            l.setPointer(kPointerAway, false);
            renderOverview();
        }
        return false;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const int entry = overviewEntryAt();
        if (entry >= 0) {
            QToolTip::showText(help->globalPos(), descriptionHtml(projectionForEntry(entry)), ui->previewCanvas);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace vdr
