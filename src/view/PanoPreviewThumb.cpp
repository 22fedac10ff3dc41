#include "view/PanoPreviewThumb.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <new>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaState.h"
#include "render/PanoramaPreview.h"
#include "ui/CustomEvents.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "view/RenderInQImage.h"
#include "view/Renderer3D.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

std::function<MDIChildWin*()>& documentHook()
{
    static std::function<MDIChildWin*()> hook;
    return hook;
}

std::function<QObject*()>& mainWindowHook()
{
    static std::function<QObject*()> hook;
    return hook;
}

std::function<void(OverviewPopupRequest)>& popupHook()
{
    static std::function<void(OverviewPopupRequest)> hook;
    return hook;
}

MDIChildWin* currentWindow()
{
    return documentHook() ? documentHook()() : nullptr;
}

QObject* mainWindowObject()
{
    if (mainWindowHook())
        return mainWindowHook()();
    return mainWindow;
}

int32_t scrollBar(MDIChildWin* window, int32_t horizontal, int32_t operation, int32_t value = 0)
{
    if (!uiCallbacks || !uiCallbacks->ui.scrollBar)
        return 0;
    return uiCallbacks->ui.scrollBar(window, horizontal, operation, value);
}

int32_t stageOf(const MDIChildWin* window)
{
    const ProjectDocument* document = window->document();
    return document ? document->state.stage : 0;
}

int32_t viewTabOf(const MDIChildWin* window)
{
    const ProjectDocument* document = window->document();
    return document ? document->state.viewTab : 0;
}

// The scroll area less the visible scroll bars.
void viewportSize(const MDIChildWin* window, int32_t& width, int32_t& height)
{
    width = height = 0;
    const PanoScrollCanvas* canvas = window->canvas;
    if (!canvas)
        return;
    width = canvas->width();
    height = canvas->height();
    if (const QScrollBar* bar = canvas->verticalScrollBar(); bar && bar->isVisible())
        width -= bar->width();
    if (const QScrollBar* bar = canvas->horizontalScrollBar(); bar && bar->isVisible())
        height -= bar->height();
}

QRgb& pixelAt(QImage& image, int32_t x, int32_t y)
{
    return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
}

} // namespace

void setThumbnailDocumentHook(std::function<MDIChildWin*()> hook)
{
    documentHook() = std::move(hook);
}

void setThumbnailMainWindowHook(std::function<QObject*()> hook)
{
    mainWindowHook() = std::move(hook);
}

void setOverviewPopupHook(std::function<void(OverviewPopupRequest)> hook)
{
    popupHook() = std::move(hook);
}

void resetThumbnailHooks()
{
    documentHook() = nullptr;
    mainWindowHook() = nullptr;
    popupHook() = nullptr;
}

PanoPreviewThumb::PanoPreviewThumb(QWidget* parent, bool opensPopup) : QWidget(parent), opensPopup(opensPopup)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    darkModeSeen = appSettings.form.winDarkMode4;
}

PanoPreviewThumb::~PanoPreviewThumb() = default;

bool PanoPreviewThumb::fitContent()
{
    const int32_t oldWidth = contentWidth, oldHeight = contentHeight;
    MDIChildWin* window = currentWindow();
    PanoramaBase* panorama = window ? window->panorama() : nullptr;
    int64_t a = 0, b = 0;
    bool none = !panorama || panorama->images.empty();
    if (!none) {
        if (window->renderer3D()) {
            // The whole sphere, equirectangular.
            if (stageOf(window) < 2 || viewTabOf(window) == 0)
                none = true;
            a = 800;
            b = 400;
        } else {
            a = panorama->lastCanvasSize[0];
            b = panorama->lastCanvasSize[1];
        }
    }
    const int32_t cw = width() - 4, ch = height() - 4;
    bool changed = false;
    if (none || cw <= 0 || ch <= 0) {
        contentWidth = contentHeight = 0;
        changed = true;
    } else {
        if (!(a <= cw && b <= ch)) {
            if (double(a) * ch >= double(cw) * b) {
                b = a > 0 ? b * cw / a : 0;
                a = cw;
            } else {
                a = b > 0 ? a * ch / b : 0;
                b = ch;
            }
        }
        contentWidth = std::max<int32_t>(int32_t(std::min<int64_t>(cw, a)), 1);
        contentHeight = std::max<int32_t>(int32_t(std::min<int64_t>(ch, b)), 1);
        changed = contentWidth != oldWidth || contentHeight != oldHeight;
    }
    contentRect[0] = (width() - contentWidth) / 2;
    contentRect[1] = (height() - contentHeight) / 2;
    contentRect[2] = contentRect[0] + contentWidth;
    contentRect[3] = contentRect[1] + contentHeight;
    const bool dark = appSettings.form.winDarkMode4;
    if (dark != darkModeSeen) {
        darkModeSeen = dark;
        changed = true;
    }
    return changed;
}

void PanoPreviewThumb::ensureImage()
{
    if (image.size() == size() && savedPixels)
        return;
    image = QImage(size(), QImage::Format_RGB32);
    if (image.isNull() && !size().isEmpty())
        throw std::bad_alloc();
    savedCapacity = (size_t(std::max(width(), 0)) + size_t(std::max(height(), 0))) * 4;
    savedPixels.reset();
    savedPixels.reset(new uint32_t[std::max<size_t>(savedCapacity, 1)]);
    savedCount = 0;
    rectangleDrawn = false;
    image.fill(QApplication::palette().color(QPalette::Window));
    imageFresh = true;
}

void PanoPreviewThumb::renderThumbnail()
{
    if (!mainWindowObject())
        return;
    bool changed = fitContent();
    if (image.size() != size() || !savedPixels || imageFresh)
        changed = true;
    if (changed) {
        ensureImage();
        imageFresh = false;
        image.fill(QApplication::palette().color(QPalette::Window));
    }
    rectangleDrawn = false;
    MDIChildWin* window = currentWindow();
    PanoramaBase* panorama = window ? window->panorama() : nullptr;
    if (window && panorama && hasContent()) {
        const int32_t left = contentRect[0], top = contentRect[1];
        const int32_t right = contentRect[2], bottom = contentRect[3];
        if (changed) {
            // A sunken frame one pixel outside the picture.
            QPainter painter(&image);
            const QColor dark = palette().color(QPalette::Dark);
            const QColor light = palette().color(QPalette::Light);
            painter.setPen(dark);
            painter.drawLine(left - 1, bottom, left - 1, top - 1);
            painter.drawLine(left - 1, top - 1, right, top - 1);
            painter.setPen(light);
            painter.drawLine(right, top - 1, right, bottom);
            painter.drawLine(right, bottom, left - 1, bottom);
        }
        RenderInQImage destination(&image);
        renderPanoramaPreview(*panorama, destination, trect{left, top, right, bottom}, kPreviewModeThumbnail);
        drawViewRectangle();
        return;
    }
    update();
}

void PanoPreviewThumb::drawViewRectangle()
{
    MDIChildWin* window = currentWindow();
    if (!window || !savedPixels || !hasContent())
        return;
    const int32_t left = contentRect[0], top = contentRect[1];
    const int32_t right = contentRect[2], bottom = contentRect[3];
    const double cw = contentWidth, ch = contentHeight;
    int32_t r[4] = {0, 0, 0, 0};
    if (Renderer3D* spherical = window->renderer3D()) {
        if (viewTabOf(window) == 0) {
            rectangleDrawn = false;
            return;
        }
        double yaw = 0.0, pitch = 0.0, hf = 0.0, vf = 0.0;
        if (!spherical->currentView(yaw, pitch, hf, vf, window->viewState.get()))
            yaw = pitch = hf = vf = 0.0;
        r[0] = std::clamp(int32_t((yaw - hf / 2.0) / 360.0 * cw + 0.5) + left, left, right);
        r[1] = std::clamp(int32_t((90.0 - (vf / 2.0 + pitch)) / 180.0 * ch + 0.5) + top, top, bottom);
        r[2] = int32_t((yaw + hf / 2.0) / 360.0 * cw + 0.5) + left;
        r[2] = r[2] >= right ? right - 1 : std::max(r[2], left);
        r[3] = int32_t((90.0 - (pitch - vf / 2.0)) / 180.0 * ch + 0.5) + top;
        if (r[3] >= bottom)
            r[3] = bottom - 1;
        r[3] = std::max(r[3], top);
    } else {
        const int32_t eh = scrollBar(window, 1, 3), ev = scrollBar(window, 0, 3);
        if (eh == 0 || ev == 0)
            return;
        int32_t vw = 0, vh = 0;
        viewportSize(window, vw, vh);
        const double sh = scrollBar(window, 1, 1), sv = scrollBar(window, 0, 1);
        r[0] = int32_t(left + sh * cw / eh + 0.5);
        r[1] = int32_t(top + sv * ch / ev + 0.5);
        r[2] = left + int32_t((sh + vw) * cw / eh + 0.5);
        r[3] = top + int32_t((sv + vh) * ch / ev + 0.5);
        if (r[2] >= right)
            r[2] = right - 1;
        if (r[3] >= bottom)
            r[3] = bottom - 1;
        r[0] = std::clamp(r[0], left, right - 1);
        r[1] = std::clamp(r[1], top, bottom - 1);
        r[2] = std::max(r[2], left);
        r[3] = std::max(r[3], top);
    }
    if (rectangleDrawn) {
        if (std::equal(r, r + 4, drawnRect))
            return;
        restoreRectangle();
    }
    paintRectangle(r);
    rectangleDrawn = true;
    std::copy(r, r + 4, drawnRect);
    update();
}

void PanoPreviewThumb::restoreRectangle()
{
    // The same walk as paintRectangle, writing back what it saved.
    const int32_t x0 = drawnRect[0], y0 = drawnRect[1], x1 = drawnRect[2], y1 = drawnRect[3];
    size_t k = 0;
    auto put = [&](int32_t x, int32_t y) {
        if (k >= savedCount)
            return;
        const uint32_t saved = savedPixels[k++];
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
            pixelAt(image, x, y) = saved;
    };
    for (int32_t y = y0 + 1; y < y1; ++y) {
        put(x0, y);
        put(x1, y);
    }
    for (int32_t x = x0; x <= x1; ++x) {
        put(x, y0);
        put(x, y1);
    }
    savedCount = 0;
}

void PanoPreviewThumb::paintRectangle(const int32_t (&rect)[4])
{
    const int32_t x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
    const QRgb marker = 0xFF000000u | (markerColour() & 0xFFFFFFu);
    savedCount = 0;
    auto read = [&](int32_t x, int32_t y) -> uint32_t {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() ? pixelAt(image, x, y) : 0u;
    };
    auto paint = [&](int32_t x, int32_t y) {
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
            pixelAt(image, x, y) = marker;
    };
    // Both pixels of a pair are read before either is painted: where the
    // two coincide (a rectangle one pixel wide) both copies hold the
    // picture's pixel.
    auto pair = [&](int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
        if (savedCount + 2 > savedCapacity)
            return;
        savedPixels[savedCount++] = read(xa, ya);
        savedPixels[savedCount++] = read(xb, yb);
        paint(xa, ya);
        paint(xb, yb);
    };
    for (int32_t y = y0 + 1; y < y1; ++y)
        pair(x0, y, x1, y);
    for (int32_t x = x0; x <= x1; ++x)
        pair(x, y0, x, y1);
}

void PanoPreviewThumb::paintEvent(QPaintEvent*)
{
    if (image.size() != size()) {
        ensureImage();
        renderThumbnail();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void PanoPreviewThumb::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        renderThumbnail();
    QWidget::changeEvent(event);
}

void PanoPreviewThumb::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

bool PanoPreviewThumb::insideContent(int x, int y) const
{
    return hasContent() && x >= contentRect[0] && x < contentRect[2] && y >= contentRect[1] && y < contentRect[3];
}

void PanoPreviewThumb::notifyMainWindow()
{
    if (QObject* target = mainWindowObject()) {
        QEvent event(eventType(kThumbnailViewEvent));
        QCoreApplication::sendEvent(target, &event);
    }
}

void PanoPreviewThumb::togglePopup()
{
    if (popupHook())
        popupHook()(opensPopup ? OverviewPopupRequest::Show : OverviewPopupRequest::Close);
}

void PanoPreviewThumb::turnViewTo(int32_t px, int32_t py)
{
    MDIChildWin* window = currentWindow();
    Renderer3D* spherical = window ? window->renderer3D() : nullptr;
    if (!spherical)
        return;
    const double yaw = double(px) / contentWidth * 2.0 * std::numbers::pi;
    const double pitch = std::numbers::pi / 2.0 - double(py) / contentHeight * std::numbers::pi;
    spherical->setViewDirection(yaw, pitch, window->viewState.get());
    spherical->invalidate();
    window->invalidateView(2);
    notifyMainWindow();
}

void PanoPreviewThumb::centreViewOn(int32_t px, int32_t py)
{
    MDIChildWin* window = currentWindow();
    if (!window)
        return;
    const int32_t eh = scrollBar(window, 1, 3), ev = scrollBar(window, 0, 3);
    int32_t vw = 0, vh = 0;
    if (window->canvas) {
        vw = window->canvas->viewport()->width();
        vh = window->canvas->viewport()->height();
    }
    scrollBar(window, 1, 0, int32_t(double(eh) / contentWidth * px - vw / 2));
    scrollBar(window, 0, 0, int32_t(double(ev) / contentHeight * py - vh / 2));
    notifyMainWindow();
}

void PanoPreviewThumb::mousePressEvent(QMouseEvent* event)
{
    MDIChildWin* window = currentWindow();
    const int x = event->pos().x(), y = event->pos().y();
    if (!window || !hasContent() || x < contentRect[0] || x >= contentRect[2] || y < contentRect[1])
        return;
    const int32_t px = x - contentRect[0], py = y - contentRect[1];
    if (event->button() == Qt::LeftButton && insideContent(x, y)) {
        if (window->renderer3D()) {
            turnViewTo(px, py);
        } else {
            dragging = true;
            dragStart[0] = x;
            dragStart[1] = y;
            centreViewOn(px, py);
            dragScroll[0] = scrollBar(window, 1, 1);
            dragScroll[1] = scrollBar(window, 0, 1);
        }
    } else if (event->button() == Qt::RightButton && y < contentRect[3]) {
        togglePopup();
    }
}

void PanoPreviewThumb::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->pos().x(), y = event->pos().y();
    if (hasContent() && (insideContent(x, y) || dragging)) {
        setCursor(Qt::PointingHandCursor);
    } else {
        setCursor(Qt::ArrowCursor);
        return;
    }
    MDIChildWin* window = currentWindow();
    if (!(event->buttons() & Qt::LeftButton) || !window)
        return;
    const int32_t px = x - contentRect[0], py = y - contentRect[1];
    if (window->renderer3D()) {
        turnViewTo(px, py);
    } else if (dragStart[0] != INT32_MAX) {
        const double eh = scrollBar(window, 1, 3), ev = scrollBar(window, 0, 3);
        const int32_t dx = x - dragStart[0], dy = y - dragStart[1];
        scrollBar(window, 1, 0, int32_t(dx * eh / contentWidth + dragScroll[0]));
        scrollBar(window, 0, 0, int32_t(dy * ev / contentHeight + dragScroll[1]));
        if (window->canvas)
            window->canvas->viewport()->update();
        notifyMainWindow();
    } else {
        dragStart[0] = x;
        dragStart[1] = y;
        centreViewOn(px, py);
        dragScroll[0] = scrollBar(window, 1, 1);
        dragScroll[1] = scrollBar(window, 0, 1);
    }
}

void PanoPreviewThumb::mouseReleaseEvent(QMouseEvent*)
{
    dragging = false;
    dragStart[0] = dragStart[1] = INT32_MAX;
}

void PanoPreviewThumb::mouseDoubleClickEvent(QMouseEvent*)
{
    togglePopup();
}

} // namespace vdr
