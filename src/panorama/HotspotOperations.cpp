#include "panorama/HotspotOperations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/CoreUiCallbacks.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "io/HotspotBitmaps.h"
#include "io/ProjectHotspots.h"
#include "panorama/HotspotAnimations.h"
#include "panorama/ImageFileSource.h"
#include "panorama/InputImage.h"

namespace vdr {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

InputImage* bitmapOfPath(const std::wstring& path)
{
    if (path[0] == L':')
        return loadHotspotBitmap(path);
    // The header alone decides whether the file is an image and whether it
    // is small enough; the pixels are read only then.
    ImageFileSource source(path, nullptr, false, false, 0);
    if (!source.readHeader() || source.header.width <= 0 || source.header.height <= 0) {
        showCriticalBox(L"Fehler beim Laden als Bild von " + path + L" !", L"Fehler");
        return nullptr;
    }
    if (source.header.width > kHotspotBitmapLimit || source.header.height > kHotspotBitmapLimit) {
        showCriticalBox(L"Hotspot-Bitmaps dürfen nur eine maximale Breite oder Höhe von " +
                            std::to_wstring(kHotspotBitmapLimit) + L" Pixel aufweisen!",
                        L"Fehler");
        return nullptr;
    }
    return loadHotspotBitmapFile(path);
}

void copyPoints(const NodeList* from, HotspotEntry& to)
{
    if (!from)
        return;
    auto list = std::make_unique<NodeList>();
    for (const NodeList::Node* n = from->head; n; n = n->next) {
        auto* node = new NodeList::Node;
        node->x = n->x;
        node->y = n->y;
        list->append(node);
    }
    to.points = list.release();
}

void pointBounds(const NodeList& points, double& minX, double& minY, double& maxX, double& maxY)
{
    minX = minY = 10000.0;
    maxX = maxY = -10000.0;
    for (const NodeList::Node* n = points.head; n; n = n->next) {
        minX = std::min(minX, n->x);
        minY = std::min(minY, n->y);
        maxX = std::max(maxX, n->x);
        maxY = std::max(maxY, n->y);
    }
}

bool hasPoints(const HotspotEntry& entry) { return entry.points && entry.points->head; }

void fitRectangleToPoints(HotspotEntry& entry)
{
    double minX, minY, maxX, maxY;
    pointBounds(*entry.points, minX, minY, maxX, maxY);
    entry.x = minX;
    entry.y = minY;
    entry.width = maxX - minX;
    entry.height = maxY - minY;
}

bool placedOnPanorama(const HotspotEntry& entry)
{
    return (entry.kind == 6 || entry.kind == 14) && entry.embedded == 1;
}

} // namespace

std::unique_ptr<HotspotEntry> createHotspot(double x, double y, double width, double height, int32_t kind,
                                            int32_t fillColour, int32_t borderColour, int32_t blendEffect,
                                            const std::wstring& path, const int32_t* anchor)
{
    if (kind < 6)
        return nullptr;
    std::wstring file = path;
    InputImage* image = nullptr;
    if (kind >= 7 && kind <= 13) {
        image = defaultHotspotIcon();
    } else if (kind == 6 || kind == 14) {
        if (file.empty()) {
            ChooseFileFn choose = uiCallbacks ? uiCallbacks->ui.chooseHotspotBitmap : nullptr;
            if (!choose || choose(file) == 0 || file.empty())
                return nullptr;
        }
        image = bitmapOfPath(file);
        if (!image)
            return nullptr;
    }
    auto entry = std::make_unique<HotspotEntry>();
    entry->kind = entry->originalKind = kind;
    entry->x = x;
    entry->y = y;
    entry->width = width;
    entry->height = height;
    entry->embeddedWidth = 0.1f;
    entry->rotation = 0.0f;
    entry->lineColour = fillColour;
    entry->hoverColour = borderColour;
    entry->transitions = blendEffect;
    entry->anchorX = anchor ? anchor[0] : -1;
    entry->anchorY = anchor ? anchor[1] : -1;
    entry->bitmapPath = file;
    entry->bitmap = image;
    if (kind == 14) {
        const auto& list = hotspotAnimationList();
        const auto found = list.find(file);
        if (found != list.end()) {
            const HotspotAnimation& a = found->second;
            entry->frameWidth = a.frameWidth;
            entry->frameHeight = a.frameHeight;
            entry->animationValue = a.restFrame;
            entry->frameCount = a.frameCount;
            entry->iterations = a.loopLimit;
            entry->duration = a.loopDuration;
            entry->delay = a.startDelay;
            splitHotspotFrames(*entry);
        }
    }
    return entry;
}

std::unique_ptr<HotspotEntry> copyHotspot(const HotspotEntry& e)
{
    auto c = std::make_unique<HotspotEntry>();
    c->title = e.title;
    c->href = e.href;
    c->target = e.target;
    c->legacyText = e.legacyText;
    c->message = e.message;
    c->extraText = e.extraText;
    c->kind = e.kind;
    c->x = e.x;
    c->y = e.y;
    c->width = e.width;
    c->height = e.height;
    c->lineColour = e.lineColour;
    c->embedded = e.embedded;
    c->embeddedWidth = e.embeddedWidth;
    c->rotation = e.rotation;
    c->action = e.action;
    c->transparency = e.transparency;
    c->hoverTransparency = e.hoverTransparency;
    c->bitmapLoaded = e.bitmapLoaded;
    c->drawing = e.drawing;
    copyPoints(e.points, *c);
    c->hoverColour = e.hoverColour;
    c->transitions = e.transitions;
    c->hotspotValue = e.hotspotValue;
    c->originalKind = e.originalKind;
    c->bitmapPath = e.bitmapPath;
    c->frameWidth = e.frameWidth;
    c->frameHeight = e.frameHeight;
    c->frameCount = e.frameCount;
    c->iterations = e.iterations;
    c->animationValue = e.animationValue;
    c->duration = e.duration;
    c->delay = e.delay;
    c->mouseOverAnimation = e.mouseOverAnimation;
    c->frame = e.frame;
    c->framePeriod = e.framePeriod;
    c->delayLeft = e.delayLeft;
    c->elapsed = e.elapsed;
    c->loopsDone = e.loopsDone;
    c->anchorX = e.anchorX;
    c->anchorY = e.anchorY;
    if (e.sheet) {
        c->sheet = new InputImage(*e.sheet);
        c->sheet->addReference();
    }
    c->frames.reserve(e.frames.size());
    for (const auto& frame : e.frames)
        c->frames.push_back(std::make_unique<PanoImage>(*frame));
    if (!c->frames.empty()) {
        showHotspotFrame(*c, c->animationValue);
    } else if (e.bitmap && e.bitmap == e.sheet) {
        c->bitmap = c->sheet;
        if (c->bitmap)
            c->bitmap->addReference();
    } else if (e.bitmap && e.bitmap->image) {
        c->bitmap = new InputImage(std::make_unique<PanoImage>(*e.bitmap->image));
        c->bitmap->geometry = e.bitmap->geometry;
        c->bitmap->addReference();
    }
    return c;
}

void freeHotspotParts(HotspotEntry& entry)
{
    releaseHotspotParts(entry);
    entry.frames.clear();
}

void moveHotspot(double dx, double dy, int32_t W, int32_t H, HotspotEntry& entry)
{
    if (W <= 0 || H <= 0)
        return;
    const double mx = dx / W;
    const double my = dy / H;
    entry.x += mx;
    entry.y += my;
    if (placedOnPanorama(entry)) {
        entry.x = std::clamp(entry.x, 0.0, 1.0);
        entry.y = std::clamp(entry.y, 0.0, 1.0);
    }
    if (!hasPoints(entry))
        return;
    for (NodeList::Node* n = entry.points->head; n; n = n->next) {
        n->x += mx;
        n->y += my;
    }
    fitRectangleToPoints(entry);
}

void resizeHotspot(double px, double py, int32_t W, int32_t H, HotspotEntry& entry, int32_t handle)
{
    if (entry.kind < 0 || entry.kind > 5 || W <= 0 || H <= 0)
        return;
    if (hasPoints(entry))
        fitRectangleToPoints(entry);
    const double oldX = entry.x, oldY = entry.y, oldW = entry.width, oldH = entry.height;
    const double nx = px / W;
    const double ny = py / H;
    const double minW = 2.0 / W;
    const double minH = 2.0 / H;
    const bool left = handle == 0 || handle == 3 || handle == 4;
    const bool top = handle == 0 || handle == 1 || handle == 5;
    const bool right = handle == 1 || handle == 2 || handle == 6;
    const bool bottom = handle == 2 || handle == 3 || handle == 7;
    if (left) {
        const double edge = entry.x + entry.width;
        entry.x = std::min(nx, edge - minW);
        entry.width = edge - entry.x;
    }
    if (top) {
        const double edge = entry.y + entry.height;
        entry.y = std::min(ny, edge - minH);
        entry.height = edge - entry.y;
    }
    if (right) {
        entry.width = nx - entry.x;
        if (entry.width < 0.0)
            entry.width = minW;
    }
    if (bottom) {
        entry.height = ny - entry.y;
        if (entry.height < 0.0)
            entry.height = minH;
    }
    if (!hasPoints(entry))
        return;
    const double sx = std::max(oldW > 0.0 ? entry.width / oldW : 0.0, 0.001);
    const double sy = std::max(oldH > 0.0 ? entry.height / oldH : 0.0, 0.001);
    for (NodeList::Node* n = entry.points->head; n; n = n->next) {
        n->x = (n->x - oldX) * sx + entry.x;
        n->y = (n->y - oldY) * sy + entry.y;
    }
}

void rotateHotspot(double cx1, double cy1, double cx0, double cy0, double startRotation, HotspotEntry& entry,
                   double aspect)
{
    auto wrap = [](double d) {
        while (d > 0.5)
            d -= 1.0;
        while (d < -0.5)
            d += 1.0;
        return d;
    };
    const double k = aspect != 0.0 ? 1.0 / aspect : 1.0;
    const double ax = wrap(cx1 - entry.x), ay = (cy1 - entry.y) * k;
    const double bx = wrap(cx0 - entry.x), by = (cy0 - entry.y) * k;
    auto angle = [](double dx, double dy) {
        const double length = std::hypot(dx, dy);
        if (length <= 0.0)
            return 0.0;
        return std::acos(std::min(dy / length, 1.0));
    };
    double current = angle(ax, ay);
    const double press = angle(bx, by);
    if ((ax < 0.0) != (bx < 0.0))
        current = 2.0 * std::numbers::pi - current;
    double rotation = startRotation + (bx >= 0.0 ? press - current : current - press) / kDegree;
    while (rotation < 0.0)
        rotation += 360.0;
    while (rotation > 360.0)
        rotation -= 360.0;
    entry.rotation = static_cast<float>(rotation);
}

void hotspotRepaintRect(const HotspotEntry& entry, int32_t W, int32_t H, trect& rect, double viewScale)
{
    if (hasPoints(entry)) {
        double b[4];
        hotspotBounds(entry, b);
        rect.left = int32_t(W * b[0] - 0.5);
        rect.top = int32_t(H * b[1] - 0.5);
        rect.right = int32_t(W * b[2] + 0.5);
        rect.bottom = int32_t(H * b[3] + 0.5);
        return;
    }
    if (!entry.bitmap || !entry.bitmap->image || !(viewScale > 0.0))
        return;
    const double bw = entry.bitmap->image->width;
    const double bh = entry.bitmap->image->height;
    const bool anchored = entry.anchorX >= 0 && entry.anchorY >= 0;
    const double ax = anchored ? entry.anchorX : bw / 2.0;
    const double ay = anchored ? entry.anchorY : bh / 2.0;
    const double r = 1.0 / viewScale;
    rect.left = int32_t(W * entry.x - r * ax - 0.5);
    rect.right = int32_t((bw - ax) * r + W * entry.x + 0.5);
    rect.top = int32_t(H * entry.y - r * ay - 0.5);
    rect.bottom = int32_t((bh - ay) * r + H * entry.y + 0.5);
}

void hotspotBounds(const HotspotEntry& entry, double (&out)[4])
{
    if (hasPoints(entry)) {
        pointBounds(*entry.points, out[0], out[1], out[2], out[3]);
        if (out[2] - out[0] < 0.0001)
            out[2] = out[0] + 0.0001;
        if (out[3] - out[1] < 0.0001)
            out[3] = out[1] + 0.0001;
        return;
    }
    out[0] = int32_t(entry.x - 0.5);
    out[1] = int32_t(entry.y - 0.5);
    out[2] = int32_t(entry.x + 1.0);
    out[3] = int32_t(entry.y + 1.0);
}

void placeHotspotBitmap(InputImage& holder, HotspotEntry& entry, const double (&range)[4], int32_t outputKind,
                        int32_t W, int32_t H)
{
    CameraGeometry& g = holder.geometry;
    const double panRange = range[1] - range[0];
    g.fieldOfView = std::min(panRange * entry.embeddedWidth, 140.0);
    g.roll = entry.rotation;
    g.yaw = panRange * entry.x + range[0];
    entry.x = std::clamp(entry.x, 0.0, 1.0);
    entry.y = std::clamp(entry.y, 0.0, 1.0);
    if (outputKind == 4) {
        g.pitch = -((range[3] - range[2]) * entry.y + range[2]);
    } else if (outputKind == 2) {
        const double tMax = std::min(range[3], 89.999) * kDegree;
        const double tMin = std::max(range[2], -89.999) * kDegree;
        const double tanMin = std::tan(tMin);
        const double h = tanMin != 0.0 ? 1.0 / (1.0 - std::tan(tMax) / tanMin) : 0.5;
        const double k = W > 0 ? panRange / (W * 180.0 / std::numbers::pi) : 0.0;
        if (entry.y < h)
            g.pitch = std::atan((H * h - H * entry.y) * k) / kDegree;
        else
            g.pitch = -std::atan((H * entry.y - H * h) * k) / kDegree;
    } else if (outputKind == 512 && holder.image && holder.image->width > 0 && holder.image->height > 0) {
        g.kind = imageKindPlanar;
        const double s = double(W) / holder.image->width;
        g.yaw = s * entry.x - 0.5;
        g.pitch = double(H) / holder.image->height * entry.y - 0.5;
        g.fieldOfView = entry.embeddedWidth * s;
        g.roll = -entry.rotation;
    }
}

} // namespace vdr
