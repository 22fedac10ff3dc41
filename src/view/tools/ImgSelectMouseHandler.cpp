#include "view/tools/ImgSelectMouseHandler.h"

#include <algorithm>
#include <climits>

#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "ui/MDIChildWin.h"
#include "view/ImageRowLayout.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

// Half the width of the strip the view's insertion marker covers.
constexpr int32_t kGapMarkerHalfWidth = 8;

bool holds(const trect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void uniteRepaint(RepaintRect& rect, const trect& r)
{
    rect.left = std::min(rect.left, r.left);
    rect.top = std::min(rect.top, r.top);
    rect.right = std::max(rect.right, r.right);
    rect.bottom = std::max(rect.bottom, r.bottom);
}

// Widened by 2 pixels left and right, or empty when nothing joined it.
void finish(RepaintRect& rect)
{
    if (rect.right != 0) {
        rect.left -= 2;
        rect.right += 2;
    } else {
        rect = RepaintRect{};
    }
}

} // namespace

DocumentModeController* ImgSelectMouseHandler::controller() const
{
    return document ? document->modeController.get() : nullptr;
}

std::vector<trect> ImgSelectMouseHandler::layout() const
{
    std::vector<trect> rects(panorama ? panorama->images.size() : 0);
    if (rects.empty() || !view)
        return rects;
    trect total;
    layoutImageRow(total, rects.data(), panorama, *view);
    return rects;
}

void ImgSelectMouseHandler::selectionChanged() const
{
    refreshWorkflow();
    if (window)
        window->syncImageManagerSelection();
}

int ImgSelectMouseHandler::mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button)
{
    if (helpBoxPress(x, y, rect, button))
        return 0;
    DocumentModeController* mc = controller();
    if (button != ButtonLeft || !panorama || panorama->images.empty() || !view || !mc)
        return 0;
    view->insertIndex = -1;
    view->dragX = view->pressX = x;
    view->dragY = view->pressY = y;
    rect = RepaintRect{10000, 10000, 0, 0};
    const std::vector<trect> rects = layout();
    InputImages& images = panorama->images;
    const int32_t n = int32_t(images.size());
    const bool shift = state & MouseShift;
    const bool ctrl = state & MouseControl;
    bool changed = false;
    const int32_t before = mc->currentIndex;
    int32_t hit = -1;
    for (int32_t i = 0; i < n; ++i) {
        if (!holds(rects[size_t(i)], x, y))
            continue;
        hit = i;
        if (shift)
            continue;
        InputImage* image = images[size_t(i)];
        if (ctrl) {
            image->selected = !image->selected;
            mc->currentIndex = image->selected ? i : -1;
        } else {
            image->selected = true;
            mc->currentIndex = i;
        }
        uniteRepaint(rect, rects[size_t(i)]);
        changed = true;
    }
    if (hit < 0 && mc->currentIndex != -1) {
        mc->currentIndex = -1;
        changed = true;
    }
    if (before != mc->currentIndex && before >= 0 && before < n)
        uniteRepaint(rect, rects[size_t(before)]);
    if (!shift && !ctrl) {
        for (int32_t i = 0; i < n; ++i)
            if (i != hit && images[size_t(i)]->selected) {
                images[size_t(i)]->selected = false;
                uniteRepaint(rect, rects[size_t(i)]);
                changed = true;
            }
    }
    if (shift && hit >= 0) {
        const int32_t current = mc->currentIndex;
        int32_t anchor = hit;
        const int32_t candidate = current >= 0 && current < n ? current : 0;
        if (images[size_t(candidate)]->selected)
            anchor = candidate;
        const int32_t lo = std::min(anchor, hit), hi = std::max(anchor, hit);
        for (int32_t i = 0; i < n; ++i) {
            const bool inside = i >= lo && i <= hi;
            if (images[size_t(i)]->selected != inside) {
                images[size_t(i)]->selected = inside;
                uniteRepaint(rect, rects[size_t(i)]);
                changed = true;
            }
        }
    }
    if (mc->selectedImageCount() == 0 && mc->currentIndex != -1) {
        mc->currentIndex = -1;
        changed = true;
    }
    finish(rect);
    if (changed)
        selectionChanged();
    return 0;
}

int ImgSelectMouseHandler::mouseMove(int x, int y, RepaintRect& rect, uint32_t state)
{
    if (helpBoxMove(x, y))
        return 0;
    showStatus(statusText(
        QT_TRANSLATE_NOOP("ViewTools", "Mehrere Bilder durch linke Maustaste + Umschalt- oder Strg-Taste markieren")));
    setCursor(CursorArrowPlain);
    DocumentModeController* mc = controller();
    if (!(state & MouseLeftButton) || !panorama || panorama->images.empty() || !view || !mc || !mc->enabled)
        return 0;
    const std::vector<trect> rects = layout();
    const int32_t n = int32_t(rects.size());
    int32_t under = -1;
    for (int32_t i = 0; i < n && under < 0; ++i)
        if (x >= rects[size_t(i)].left && x < rects[size_t(i)].right)
            under = i;
    if (under < 0)
        return 0;
    const trect& r = rects[size_t(under)];
    const int32_t width = r.right - r.left;
    if (std::abs(x - view->pressX) < width / 16 + 1)
        return 0;
    const int32_t position = x - r.left <= width / 2 ? under : under + 1;
    const int32_t old = view->insertIndex;
    if (position == old)
        return 0;
    rect = RepaintRect{10000, 10000, 0, 0};
    bool changed = false;
    if (old == -1) {
        mc->dragging = 1;
        InputImage* image = panorama->images[size_t(under)];
        if (!image->selected) {
            image->selected = true;
            uniteRepaint(rect, r);
            changed = true;
        }
        if (mc->currentIndex < 0) {
            mc->currentIndex = under;
            changed = true;
        }
    }
    view->insertIndex = position;
    // The marker sits in the gap before image `gap` (after the last one for
    // the count).
    auto marker = [&](int32_t gap) {
        if (gap < 0)
            return;
        const int32_t top = rects.empty() ? 0 : rects.front().top;
        int32_t bottom = top;
        for (const trect& each : rects)
            bottom = std::max(bottom, each.bottom);
        const int32_t cx = gap < n ? rects[size_t(gap)].left - 8 : rects[size_t(n - 1)].right + 8;
        uniteRepaint(rect, trect{cx - kGapMarkerHalfWidth, top - 4, cx + kGapMarkerHalfWidth, bottom + 4});
    };
    marker(old);
    marker(position);
    finish(rect);
    if (changed)
        selectionChanged();
    return 0;
}

int ImgSelectMouseHandler::mouseRelease(int, int, RepaintRect& rect, uint32_t, int button)
{
    if (helpBoxRelease())
        return 0;
    DocumentModeController* mc = controller();
    if (view) {
        if (button == ButtonLeft && mc && mc->enabled && view->insertIndex != -1) {
            mc->moveSelectedTo(view->insertIndex);
            wholeViewRect(rect);
            if (window)
                window->refreshImageManager();
        }
        view->insertIndex = -1;
        endDrag();
    }
    if (mc)
        mc->dragging = 0;
    return 0;
}

} // namespace vdr
