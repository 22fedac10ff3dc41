#include "view/ImageSetOverview.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "app/TrFormat.h"
#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "image/Random.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "matching/ImageMatch.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "platform/Locale.h"
#include "view/LineDrawer.h"
#include "view/RenderBuffer.h"
#include "view/ThumbnailDrawing.h"
#include "view/ViewFonts.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

constexpr const char* kContext = "ImageSetOverview";

std::wstring translated(const char* source)
{
    return translatedFormat(kContext, source);
}

QString wide(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// Text widths are measured with "xy" after the text.
int32_t advance(const QString& text)
{
    return QFontMetrics(viewBoldFont()).horizontalAdvance(text + QStringLiteral("xy"));
}

int32_t fontHeight()
{
    return QFontMetrics(viewBoldFont()).height();
}

QColor colourOf(uint32_t rgb)
{
    return QColor::fromRgb(QRgb(rgb & 0xFFFFFFu));
}

int32_t scrollOf(ViewState* view, int32_t horizontal)
{
    if (!view || !uiCallbacks || !uiCallbacks->ui.scrollBar)
        return 0;
    return uiCallbacks->ui.scrollBar(view->window, horizontal, 1, 0);
}

ViewPoint2 centreOf(const trect& r)
{
    return ViewPoint2{(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0};
}

// Where the segment from the rectangle's centre a to b leaves it: the
// edges tried left, top, right, bottom; the top-left corner when none is
// crossed.
ViewPoint2 edgeCrossing(const trect& r, ViewPoint2 a, ViewPoint2 b)
{
    const ViewPoint2 corners[4] = {{double(r.left), double(r.top)},
                                   {double(r.right), double(r.top)},
                                   {double(r.right), double(r.bottom)},
                                   {double(r.left), double(r.bottom)}};
    const int edges[4][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}};
    for (const auto& e : edges) {
        ViewPoint2 out;
        if (segmentIntersection(a, b, corners[e[0]], corners[e[1]], out))
            return out;
    }
    return corners[0];
}

trect moved(const trect& r, int32_t dx, int32_t dy)
{
    return trect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

} // namespace

uint32_t overviewErrorColour(double e)
{
    if (e < 0.4)
        return 0x00FF00u;
    if (e > 2.0)
        return 0xFF0000u;
    // Rounded to a millionth first: 1.2 - 0.4 is not 0.8 in binary, and the
    // colour at 1.2 must be the even mix (D = 127.5).
    const double d = std::round((e - 0.4) * 159.375 * 1e6) / 1e6;
    const uint32_t red = uint32_t(int32_t(d + 0.5)) & 0xFFu;
    const uint32_t green = uint32_t(int32_t(255.0 - d + 0.5)) & 0xFFu;
    return (red << 16) | (green << 8);
}

ImageSetOverview::ImageSetOverview(QImage* viewImage, double uiScale) : viewImage(viewImage), uiScale(uiScale)
{
    initViewFonts(uiScale);
    unassignedFormat = translated(QT_TRANSLATE_NOOP("ImageSetOverview", "Nicht zugeordnete Bilder: %d"));
    containedFormat = translated(QT_TRANSLATE_NOOP("ImageSetOverview", "Im Panorama enthaltene Bilder: %d -  "));
    qualityFormat = translated(
        QT_TRANSLATE_NOOP("ImageSetOverview", "Mittlere Abweichung %.2f %% / Qualität der Übereinstimmung: %ls"));
    const char* grades[5] = {QT_TRANSLATE_NOOP("ImageSetOverview", "Sehr gut"), QT_TRANSLATE_NOOP("ImageSetOverview", "Gut"), QT_TRANSLATE_NOOP("ImageSetOverview", "Relativ gut"), QT_TRANSLATE_NOOP("ImageSetOverview", "Nicht gut"), QT_TRANSLATE_NOOP("ImageSetOverview", "Schlecht")};
    for (int i = 0; i < 5; ++i)
        gradeTexts[i] = QCoreApplication::translate(kContext, grades[i]).toStdWString();
}

ImageSetOverview::~ImageSetOverview() = default;

int32_t ImageSetOverview::thumbnailSize() const
{
    return std::clamp(appSettings.form.thumbnailSize, 32, 512);
}

int32_t ImageSetOverview::margin() const
{
    return int32_t(4.0 * uiScale + 0.5);
}

int32_t ImageSetOverview::lineHeight() const
{
    return QFontMetrics(viewBoldFont()).lineSpacing();
}

int32_t ImageSetOverview::stage(PanoramaBase* panorama) const
{
    return panorama && panorama->state ? panorama->state->stage : 0;
}

int32_t ImageSetOverview::columns(PanoramaBase* panorama) const
{
    const auto* multi = dynamic_cast<const PanoramaMultiRow*>(panorama);
    return multi ? std::max(multi->thumbsPerRow, 1) : 4;
}

std::vector<int32_t> ImageSetOverview::containedImages(PanoramaBase* panorama) const
{
    const auto* multi = dynamic_cast<const PanoramaMultiRow*>(panorama);
    if (!multi)
        return {};
    std::vector<int32_t> images = KvMatching::ImageMatch::groupImages(multi->imageMatch.largestGroup());
    const int32_t n = int32_t(panorama->images.size());
    images.erase(std::remove_if(images.begin(), images.end(), [n](int32_t i) { return i < 0 || i >= n; }),
                 images.end());
    return images;
}

std::vector<LayoutLink> ImageSetOverview::currentLinks(PanoramaBase* panorama,
                                                      const std::vector<int32_t>& contained) const
{
    std::vector<LayoutLink> out;
    const auto* multi = dynamic_cast<const PanoramaMultiRow*>(panorama);
    const KvMatching::PairGroup* group = multi ? multi->imageMatch.largestGroup() : nullptr;
    if (!group)
        return out;
    auto position = [&](int32_t image) {
        const auto it = std::find(contained.begin(), contained.end(), image);
        return it == contained.end() ? -1 : int32_t(it - contained.begin());
    };
    for (const MatchingImgPair* pair : group->pairs)
        out.emplace_back(pair ? position(pair->index1) : -1, pair ? position(pair->index2) : -1);
    return out;
}

void ImageSetOverview::updateThumbnailScale(PanoramaBase* panorama)
{
    thumbnailScale = 1.0;
    if (!panorama)
        return;
    const double T = thumbnailSize();
    for (const InputImage* image : panorama->images) {
        const PanoImage* second = image ? image->workImage.get() : nullptr;
        if (!second || second->width <= 0 || second->height <= 0)
            continue;
        if (second->width * thumbnailScale > T)
            thumbnailScale = T / second->width;
        if (second->height * thumbnailScale > T)
            thumbnailScale = T / second->height;
    }
}

trect ImageSetOverview::thumbnailExtent(PanoramaBase* panorama, int32_t index) const
{
    const InputImage* image =
        index >= 0 && size_t(index) < panorama->images.size() ? panorama->images[size_t(index)] : nullptr;
    const PanoImage* second = image ? image->workImage.get() : nullptr;
    int32_t tw = second ? int32_t(second->width * thumbnailScale + 0.5) : 0;
    int32_t th = second ? int32_t(second->height * thumbnailScale + 0.5) : 0;
    const int32_t r = gridRotationIndex(panorama->gridAlign.rollAngle);
    if (r == 1 || r == 3)
        std::swap(tw, th);
    return trect{-(tw / 2), -(th / 2), tw - tw / 2, th - th / 2};
}

trect ImageSetOverview::thumbnailRect(PanoramaBase* panorama, int32_t i, int32_t inflate)
{
    if (!panorama)
        return trect{};
    const trect extent = thumbnailExtent(panorama, i);
    const int32_t f = margin(), T = thumbnailSize(), L = lineHeight(), cols = columns(panorama);
    int32_t cx = 0, cy = 0;
    const GridAlign& grid = panorama->gridAlign;
    const int32_t n = int32_t(panorama->images.size());
    if (stage(panorama) >= 5) {
        const std::vector<int32_t> contained = containedImages(panorama);
        const auto it = std::find(contained.begin(), contained.end(), i);
        const size_t k = size_t(it - contained.begin());
        if (it != contained.end() && k < groupPositions.size()) {
            cx = int32_t(groupPositions[k].x);
            cy = int32_t(groupPositions[k].y);
        } else if (i >= 0 && size_t(i) < unassignedIndex.size() && unassignedIndex[size_t(i)] >= 0 &&
                   size_t(unassignedIndex[size_t(i)]) < unassignedPositions.size()) {
            const LayoutPoint& p = unassignedPositions[size_t(unassignedIndex[size_t(i)])];
            cx = int32_t(p.x);
            cy = int32_t(p.y);
        }
    } else if (grid.enabled) {
        const int32_t bs = grid.imagesPerCellInUse();
        const int32_t c = f * (bs + 1);
        const GridPosition at = grid.gridPosition(i, n);
        if (at.row >= 0 && at.column >= 0) {
            const int32_t m = std::max(grid.stackPosition(i), 0);
            cx = c + at.column * (c + T) + T / 2 + m * f;
            cy = c + at.row * (c + T) + T / 2 + m * f + L;
        } else {
            const int32_t e = grid.indexOutsideGrid(i);
            if (e >= 0) {
                const int32_t R = grid.rowCount(n);
                cx = f + (e % cols) * (f + T) + T / 2;
                cy = c + f + 2 * L + 16 + R * (c + T) + (e / cols) * (f + T) + T / 2;
            }
        }
    } else if (i >= 0) {
        cx = f + (i % cols) * (f + T) + T / 2;
        cy = f + (i / cols) * (f + T) + T / 2;
    }
    return trect{extent.left + cx - inflate, extent.top + cy - inflate, extent.right + cx + inflate,
                 extent.bottom + cy + inflate};
}

bool ImageSetOverview::layoutIsCurrent(PanoramaBase* panorama)
{
    const std::vector<int32_t> contained = containedImages(panorama);
    return !layoutPositions.empty() && layoutImageCount == int32_t(contained.size()) &&
           currentLinks(panorama, contained) == links;
}

void ImageSetOverview::layoutAligned(PanoramaBase* panorama)
{
    if (!panorama)
        return;
    const std::vector<int32_t> contained = containedImages(panorama);
    const int32_t n = int32_t(contained.size());
    const int32_t f = margin(), T = thumbnailSize(), L = lineHeight(), cols = columns(panorama);
    if (!layoutIsCurrent(panorama)) {
        layoutImageCount = n;
        layoutPositions.assign(size_t(n), LayoutPoint{});
        std::vector<InputImage*> images;
        for (int32_t i : contained)
            images.push_back(panorama->images[size_t(i)]);
        std::vector<ImageNeighbours> table;
        nearestImageNeighbours(table, images);
        links = currentLinks(panorama, contained);
        linkCount = int32_t(links.size());
        if (n > 0) {
            double yawMin = 360.0, yawMax = 0.0, pitchMin = 90.0, pitchMax = -90.0;
            for (const InputImage* image : images) {
                yawMin = std::min(yawMin, image->geometry.yaw);
                yawMax = std::max(yawMax, image->geometry.yaw);
                pitchMin = std::min(pitchMin, image->geometry.pitch);
                pitchMax = std::max(pitchMax, image->geometry.pitch);
            }
            double v = images[0]->geometry.fieldOfView;
            // A group whose spans and field of view are all 0 takes a degree
            // for each, so the seed area keeps a size.
            double pitchSpan = pitchMax - pitchMin + v, yawSpan = yawMax - yawMin + v;
            if (!(pitchSpan > 0.0))
                pitchSpan = 1.0;
            if (!(yawSpan > 0.0))
                yawSpan = 1.0;
            double Hs = std::min(pitchSpan, 180.0) / 180.0 * 512.0;
            double Ws = std::min(yawSpan, 360.0) * 1024.0 / 360.0;
            const double q = std::sqrt(60000.0 / (Hs * Ws) * n);
            Hs *= q;
            Ws *= q;
            crtSrand(uint32_t(n));
            for (int32_t k = 0; k < n; ++k) {
                layoutPositions[size_t(k)].x = images[size_t(k)]->geometry.yaw / 360.0 * Ws;
                layoutPositions[size_t(k)].y = (0.25 - images[size_t(k)]->geometry.pitch / 360.0) * Hs;
            }
            const double K = 1024.0 / Ws;
            for (LayoutPoint& p : layoutPositions) {
                p.x *= K;
                p.y *= K;
            }
            forceDirectedLayout(Hs * K, layoutPositions.data(), table.data(), n, links.data(), linkCount, K * 100.0);
            for (LayoutPoint& p : layoutPositions) {
                p.x /= K;
                p.y /= K;
            }
        }
    }
    groupPositions.assign(size_t(n), LayoutPoint{});
    for (int32_t k = 0; k < n && size_t(k) < layoutPositions.size(); ++k) {
        groupPositions[size_t(k)].x = T / 2 * layoutPositions[size_t(k)].x * 0.01;
        groupPositions[size_t(k)].y = T / 2 * layoutPositions[size_t(k)].y * 0.01;
    }
    const int32_t Wt = int32_t(12.0 * uiScale + 0.5) + L;
    int32_t width = 0, height = 0;
    if (n > 0) {
        int64_t minX = 10000000, maxX = -10000000, minY = 10000000, maxY = -10000000;
        for (const LayoutPoint& p : groupPositions) {
            minX = std::min<int64_t>(minX, int64_t(p.x));
            maxX = std::max<int64_t>(maxX, int64_t(p.x));
            minY = std::min<int64_t>(minY, int64_t(p.y));
            maxY = std::max<int64_t>(maxY, int64_t(p.y));
        }
        const double P = f + T / 2.0;
        const int64_t shiftX = int64_t(double(minX) - P), shiftY = int64_t(double(minY) - P);
        for (LayoutPoint& p : groupPositions) {
            p.x -= double(shiftX);
            p.y = p.y - double(shiftY) + Wt;
        }
        width = int32_t(int64_t(double(maxX) + P) - shiftX);
        height = int32_t(int64_t(double(maxY) + P) - shiftY + Wt);
    }
    const int32_t total = int32_t(panorama->images.size());
    unassignedCount = total - n;
    unassignedImages.clear();
    unassignedIndex.clear();
    unassignedPositions.clear();
    if (unassignedCount > 0) {
        unassignedIndex.assign(size_t(total), -1);
        int32_t u = 0;
        for (int32_t i = 0; i < total; ++i) {
            if (std::find(contained.begin(), contained.end(), i) != contained.end())
                continue;
            unassignedImages.push_back(i);
            unassignedIndex[size_t(i)] = u;
            unassignedPositions.push_back(LayoutPoint{double(f + (u % cols) * (T + f) + (T + f) / 2),
                                                      double(2 * f + L + (u / cols) * (T + f) + (T + f) / 2)});
            ++u;
        }
        groupTop = T + ((unassignedCount - 1) / cols) * (T + f) + Wt + 2 * f;
        for (LayoutPoint& p : groupPositions)
            p.y += groupTop;
        height += groupTop;
        // Without a group the content is the block of unassigned images.
        if (n == 0)
            width = f + std::min(unassignedCount, cols) * (T + f);
    } else {
        groupTop = 0;
    }
    if (auto* multi = dynamic_cast<PanoramaMultiRow*>(panorama)) {
        multi->overviewWidth = std::max(width, 0);
        multi->overviewHeight = std::max(height, 0);
    }
}

int32_t ImageSetOverview::thumbnailAt(int32_t x, int32_t y, PanoramaBase* panorama, ViewState* view)
{
    if (!panorama)
        return -1;
    const int32_t sx = scrollOf(view, 1), sy = scrollOf(view, 0);
    auto inside = [&](const trect& r) { return r.left <= x && x < r.right && r.top <= y && y < r.bottom; };
    if (stage(panorama) >= 5) {
        const std::vector<int32_t> contained = containedImages(panorama);
        if (!contained.empty() && groupPositions.size() < contained.size())
            return -1;
        if (unassignedCount > 0) {
            if (unassignedPositions.size() < size_t(unassignedCount))
                return -1;
            for (int32_t u = 0; u < unassignedCount && size_t(u) < unassignedImages.size(); ++u) {
                const LayoutPoint& p = unassignedPositions[size_t(u)];
                const trect r = moved(thumbnailExtent(panorama, unassignedImages[size_t(u)]), int32_t(p.x) - sx,
                                      int32_t(p.y) - sy);
                if (inside(r))
                    return unassignedImages[size_t(u)];
            }
        }
        for (size_t k = 0; k < contained.size(); ++k) {
            const LayoutPoint& p = groupPositions[k];
            const trect r = moved(thumbnailExtent(panorama, contained[k]), int32_t(p.x) - sx, int32_t(p.y) - sy);
            if (inside(r))
                return contained[k];
        }
        return -1;
    }
    for (int32_t i = 0; i < int32_t(panorama->images.size()); ++i)
        if (inside(moved(thumbnailRect(panorama, i, 0), -sx, -sy)))
            return i;
    return -1;
}

int32_t ImageSetOverview::linkAt(int32_t x, int32_t y, PanoramaBase* panorama, int32_t& first, int32_t& second)
{
    first = second = -1;
    if (!panorama || stage(panorama) < 5)
        return -1;
    const std::vector<int32_t> contained = containedImages(panorama);
    for (int32_t l = linkLabelCount - 1; l >= 0; --l) {
        const LinkLabel& label = linkLabels[size_t(l)];
        if (label.left <= x && x <= label.right && label.top <= y && y <= label.bottom) {
            auto image = [&](int32_t k) { return k >= 0 && size_t(k) < contained.size() ? contained[size_t(k)] : -1; };
            first = image(label.first);
            second = image(label.second);
            return l;
        }
    }
    return -1;
}

std::wstring ImageSetOverview::gridCaption(int32_t g, int32_t R, int32_t C, bool brackets, int32_t bs)
{
    constexpr size_t kCapacity = 512;
    if (g == 1)
        return trFormat(kContext, QT_TRANSLATE_NOOP("ImageSetOverview", "1 Bild in 1 Reihe und 1 Spalte"), kCapacity);
    if (brackets && bs > 1) {
        if (R == 1)
            return trFormat(
                kContext,
                QT_TRANSLATE_NOOP("ImageSetOverview", "%d Belichtungsreihen (%d Bilder) in 1 Reihe und %d Spalten"),
                kCapacity, g / bs, g, C);
        if (C == 1)
            return trFormat(
                kContext,
                QT_TRANSLATE_NOOP("ImageSetOverview", "%d Belichtungsreihen (%d Bilder) in %d Reihen und 1 Spalte"),
                kCapacity, g / bs, g, R);
        return trFormat(
            kContext,
            QT_TRANSLATE_NOOP("ImageSetOverview", "%d Belichtungsreihen (%d Bilder) in %d Reihen und %d Spalten"),
            kCapacity, g / bs, g, R, C);
    }
    if (R == 1)
        return trFormat(kContext, QT_TRANSLATE_NOOP("ImageSetOverview", "%d Bilder in 1 Reihe und %d Spalten"),
                        kCapacity, g, C);
    if (C == 1)
        return trFormat(kContext, QT_TRANSLATE_NOOP("ImageSetOverview", "%d Bilder in %d Reihen und 1 Spalte"),
                        kCapacity, g, R);
    return trFormat(kContext, QT_TRANSLATE_NOOP("ImageSetOverview", "%d Bilder in %d Reihen und %d Spalten"), kCapacity,
                    g, R, C);
}

std::wstring ImageSetOverview::furtherImagesCaption(int32_t count)
{
    if (count == 1)
        return trFormat(kContext, QT_TRANSLATE_NOOP("ImageSetOverview", "1 weiteres Einzelbild"), 512);
    return trFormat(kContext, QT_TRANSLATE_NOOP("ImageSetOverview", "%d weitere Einzelbilder"), 512, count);
}

const std::wstring& ImageSetOverview::grade(double e) const
{
    if (e < 0.4)
        return gradeTexts[0];
    if (e < 0.8)
        return gradeTexts[1];
    if (e < 1.5)
        return gradeTexts[2];
    if (e < 2.0)
        return gradeTexts[3];
    return gradeTexts[4];
}

std::wstring ImageSetOverview::qualityText(bool hasGroup, double error) const
{
    static const std::wstring none = L"-";
    const platform::ScopedThreadLocale c(platform::ScopedThreadLocale::Kind::C);
    return formatBounded(1024, qualityFormat, hasGroup ? error : 0.0, (hasGroup ? grade(error) : none).c_str());
}

std::wstring ImageSetOverview::linkLabelText(double error)
{
    const platform::ScopedThreadLocale user(platform::ScopedThreadLocale::Kind::User);
    return formatBounded(64, std::wstring(L"%.2f%%"), error);
}

void ImageSetOverview::drawThumbnail(PanoramaBase* panorama, int32_t index, int32_t scrollX, int32_t scrollY)
{
    const InputImage* image = panorama->images[size_t(index)];
    const PanoImage* second = image ? image->workImage.get() : nullptr;
    if (!second || !second->hasStorage() || !buffer)
        return;
    const trect r = moved(thumbnailRect(panorama, index, 0), -scrollX, -scrollY);
    const int32_t rotation = gridRotationIndex(panorama->gridAlign.rollAngle);
    if (second->getPixelType() == kPixelRgba8) {
        drawThumbnailRgba8(*second, *buffer, r, rotation);
    } else if (second->getPixelType() == kPixelRgbaHalf) {
        const InternalCMS& cms = panorama->colorManagement ? panorama->colorManagement->cms : globalCMS();
        drawThumbnailHalf(*second, *buffer, r, rotation, cms);
    }
}

void ImageSetOverview::drawImageNumbers(PanoramaBase* panorama, QPainter& painter, LineDrawer* drawer,
                                        const std::vector<int32_t>& order, int32_t sx, int32_t sy)
{
    if (!appSettings.form.showImgNumber || !drawer)
        return;
    for (int32_t i : order)
        drawImageNumber(painter, *drawer, moved(thumbnailRect(panorama, i, 0), -sx, -sy), i);
}

void ImageSetOverview::drawImageFrame(PanoramaBase* panorama, ViewState* view, QPainter&, LineDrawer* drawer,
                                      int32_t index, uint32_t colour, bool full, int32_t scrollX, int32_t scrollY)
{
    if (!drawer)
        return;
    const trect r = moved(thumbnailRect(panorama, index, 0), -scrollX, -scrollY);
    const ViewPoint2 tl{double(r.left), double(r.top)}, tr{double(r.right), double(r.top)};
    const ViewPoint2 br{double(r.right), double(r.bottom)}, bl{double(r.left), double(r.bottom)};
    if (full) {
        drawer->drawWideLine(tl, tr, colour);
        drawer->drawWideLine(tr, br, colour);
        drawer->drawWideLine(br, bl, colour);
        drawer->drawWideLine(bl, tl, colour);
    }
    const ProjectDocument* doc = view ? view->document : nullptr;
    const int32_t current = doc && doc->modeController ? doc->modeController->currentIndex : -1;
    if (index == current) {
        const ViewPoint2 a{double(r.left), double(r.top)}, b{double(r.right - 1), double(r.top)};
        const ViewPoint2 c{double(r.right - 1), double(r.bottom - 1)}, d{double(r.left), double(r.bottom - 1)};
        drawer->drawDottedInvertedLine(a, b);
        drawer->drawDottedInvertedLine(b, c);
        drawer->drawDottedInvertedLine(c, d);
        drawer->drawDottedInvertedLine(d, a);
    }
}

void ImageSetOverview::paint(PanoramaBase* panorama, ViewState* view, QImage* target, const trect& rect,
                             LineDrawer* drawer)
{
    if (!panorama || !target || target->isNull())
        return;
    viewImage = target;
    updateThumbnailScale(panorama);
    if (!buffer)
        buffer = std::make_unique<RenderBuffer>(target->width(), target->height());
    buffer->resize(target->width(), target->height());
    {
        const uint32_t background = vdr::workAreaColour() & 0xFFFFFFu;
        const int32_t x0 = std::max(rect.left, 0), x1 = std::min(rect.right, buffer->width());
        for (int32_t y = std::max(rect.top, 0); y < std::min(rect.bottom, buffer->height()); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(buffer->lockRow(y, false));
            std::fill(row + x0, row + std::max(x0, x1), background);
        }
    }
    const int32_t T = thumbnailSize(), f = margin();
    const int32_t cols = std::max(4, target->width() / (T + f));
    if (auto* multi = dynamic_cast<PanoramaMultiRow*>(panorama))
        multi->thumbsPerRow = cols;
    int32_t cw = 0, ch = 0;
    panorama->canvasSize(cw, ch);
    const int32_t sx = scrollOf(view, 1), sy = scrollOf(view, 0);
    QPainter painter(target);
    painter.setFont(viewBoldFont());
    if (stage(panorama) >= 5)
        paintAligned(panorama, view, painter, drawer, rect, sx, sy);
    else if (panorama->gridAlign.enabled)
        paintGrid(panorama, painter, drawer, rect, sx, sy);
    else
        paintPlain(panorama, painter, drawer, rect, sx, sy);
    if (stage(panorama) < 5) {
        const ProjectDocument* doc = view ? view->document : nullptr;
        const int32_t current = doc && doc->modeController ? doc->modeController->currentIndex : -1;
        const uint32_t marker = vdr::markerColour() & 0xFFFFFFu;
        for (int32_t i = 0; i < int32_t(panorama->images.size()); ++i) {
            const InputImage* image = panorama->images[size_t(i)];
            if (image && image->selected)
                drawImageFrame(panorama, view, painter, drawer, i, marker, true, sx, sy);
            else if (i == current)
                drawImageFrame(panorama, view, painter, drawer, i, marker, false, sx, sy);
        }
    }
    painter.end();
}

void ImageSetOverview::paintPlain(PanoramaBase* panorama, QPainter& painter, LineDrawer* drawer, const trect& rect,
                                  int32_t sx, int32_t sy)
{
    std::vector<int32_t> all(panorama->images.size());
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = int32_t(i);
        drawThumbnail(panorama, int32_t(i), sx, sy);
    }
    trect r = rect;
    buffer->transferToScreen(viewImage, r, panorama->colorManagement.get());
    drawImageNumbers(panorama, painter, drawer, all, sx, sy);
}

void ImageSetOverview::paintGrid(PanoramaBase* panorama, QPainter& painter, LineDrawer* drawer, const trect& rect,
                                 int32_t sx, int32_t sy)
{
    const GridAlign& grid = panorama->gridAlign;
    const int32_t n = int32_t(panorama->images.size());
    const int32_t bs = grid.imagesPerCellInUse();
    const int32_t cells = grid.rows * grid.columns;
    const int32_t first = std::max(grid.firstImage, 0);
    const int32_t last = std::min(n, first + cells * bs);
    for (int32_t i = first; i < last; ++i)
        drawThumbnail(panorama, i, sx, sy);
    for (int32_t i = 0; i < n; ++i)
        if (i < first || i >= last)
            drawThumbnail(panorama, i, sx, sy);
    trect r = rect;
    buffer->transferToScreen(viewImage, r, panorama->colorManagement.get());
    std::vector<int32_t> all(size_t(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i)
        all[size_t(i)] = i;
    drawImageNumbers(panorama, painter, drawer, all, sx, sy);

    const int32_t g = std::max(0, std::min(n - first, cells * bs));
    const int32_t stacks = bs > 0 ? (n - first + bs - 1) / bs : 0;
    const int32_t used = std::min(cells, std::max(stacks, 0));
    const int32_t R = grid.order == 0 ? (used + grid.columns - 1) / std::max(grid.columns, 1)
                                      : std::min(std::max(stacks, 0), grid.rows);
    const int32_t C = grid.order == 1 ? (used + grid.rows - 1) / std::max(grid.rows, 1)
                                      : std::min(std::max(stacks, 0), grid.columns);
    const QColor caption = colourOf(vdr::captionColour());
    painter.setPen(caption);
    const QString text = wide(gridCaption(g, R, C, grid.bracketed != 0, bs));
    painter.drawText(QRect(4 - sx, 4 - sy, advance(text), fontHeight()), 0x84, text);
    const int32_t f = margin(), T = thumbnailSize(), L = lineHeight();
    if (g < n) {
        const QString further = wide(furtherImagesCaption(n - g));
        const int32_t W = L + 8 + 2 * f + R * (T + 2 * f);
        painter.drawText(QRect(4 - sx, W + 4 - sy, advance(further), fontHeight()), 0x84, further);
        const int32_t x1 = std::max(C * (T + 2 * f) + 2 * f - 8, advance(further) - 8);
        painter.drawLine(4 - sx, W - 1 - sy, x1 - sx, W - 1 - sy);
    }
    if (!drawer)
        return;
    const uint32_t connector = vdr::connectorColour() & 0xFFFFFFu;
    for (int32_t i = first; i < last; ++i) {
        const std::array<int32_t, 4> neighbours = grid.adjacentCells(i, n);
        const trect ri = moved(thumbnailRect(panorama, i, 0), -sx, -sy);
        for (int32_t j : neighbours) {
            if (j < 0 || j >= i)
                continue;
            const trect rj = moved(thumbnailRect(panorama, j, 0), -sx, -sy);
            const ViewPoint2 a = centreOf(ri), b = centreOf(rj);
            const ViewPoint2 p = edgeCrossing(ri, a, b), q = edgeCrossing(rj, b, a);
            drawer->drawWideLine(p, q, connector);
            drawer->drawDiamond(p.x, p.y, connector);
            drawer->drawDiamond(q.x, q.y, connector);
        }
    }
}

void ImageSetOverview::drawLinkLabel(QPainter& painter, double cx, double cy, uint32_t colour, double error,
                                     int32_t link, int32_t first, int32_t second)
{
    const QString text = wide(linkLabelText(error));
    const int32_t d = int32_t(8.0 * uiScale + 0.5);
    const int32_t w = QFontMetrics(viewBoldFont()).horizontalAdvance(text);
    const int32_t h = fontHeight();
    const int32_t hw = std::max(d + w, 30) / 2, hh = std::max(d + h, 10) / 2;
    LinkLabel& label = linkLabels[size_t(link)];
    label.first = first;
    label.second = second;
    label.left = int32_t(cx - hw);
    label.right = int32_t(cx + hw);
    label.top = int32_t(cy - hh);
    label.bottom = int32_t(cy + hh);
    painter.fillRect(QRect(QPoint(label.left, label.top), QPoint(label.right, label.bottom)), QColor(255, 255, 255));
    painter.setPen(QColor(0, 0, 0));
    const int32_t tx = label.left + (w < 30 ? (30 - w) / 2 + 4 : 4);
    const int32_t ty = label.top + (h < 10 ? (10 - h) / 2 + 4 : 4);
    painter.drawText(QRect(tx, ty, w + 1, h), 0x80 | Qt::AlignLeft, text);
    painter.setPen(colourOf(colour));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(label.left, label.top), QPoint(label.right - 1, label.bottom - 1)));
}

void ImageSetOverview::paintAligned(PanoramaBase* panorama, ViewState* view, QPainter& painter, LineDrawer* drawer,
                                    const trect& rect, int32_t sx, int32_t sy)
{
    const int32_t p2 = int32_t(2.0 * uiScale + 0.5), p3 = int32_t(3.0 * uiScale + 0.5);
    const int32_t p4 = int32_t(4.0 * uiScale + 0.5), p8 = int32_t(8.0 * uiScale + 0.5);
    layoutAligned(panorama);
    const std::vector<int32_t> contained = containedImages(panorama);
    for (int32_t i : contained)
        drawThumbnail(panorama, i, sx, sy);
    for (int32_t i : unassignedImages)
        drawThumbnail(panorama, i, sx, sy);
    trect r = rect;
    buffer->transferToScreen(viewImage, r, panorama->colorManagement.get());
    drawImageNumbers(panorama, painter, drawer, contained, sx, sy);
    drawImageNumbers(panorama, painter, drawer, unassignedImages, sx, sy);

    const QColor caption = colourOf(vdr::captionColour());
    painter.setPen(caption);
    if (unassignedCount >= 1) {
        const QString text = wide(formatBounded(1024, unassignedFormat, unassignedCount));
        painter.drawText(QRect(p4 - sx, p4 - sy, advance(text), fontHeight()), 0x84, text);
    }
    const auto* multi = dynamic_cast<const PanoramaMultiRow*>(panorama);
    const KvMatching::PairGroup* group = multi ? multi->imageMatch.largestGroup() : nullptr;
    const double mean = group ? group->rmsError : 0.0;
    const int32_t y = groupTop + p8 - sy;
    const QString containedText = wide(formatBounded(1024, containedFormat, int32_t(contained.size())));
    const int32_t w1 = advance(containedText);
    painter.drawText(QRect(p4 - sx, y, w1, fontHeight()), 0x84, containedText);
    const QString quality = wide(qualityText(group != nullptr, mean));
    const int32_t w2 = advance(quality);
    const int32_t qx = w1 + 2 * p4 - sx;
    const QRect box(QPoint(qx - p4, y - p2), QPoint(qx + w2 + p4 - 1, y + fontHeight() + p2 - 1));
    painter.fillRect(box, colourOf(overviewErrorColour(group ? mean : 0.0)));
    const QColor work = colourOf(vdr::workAreaColour());
    for (const QPoint& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        painter.setPen(work);
        painter.drawPoint(corner);
    }
    painter.setPen(QColor(8, 8, 8));
    painter.drawText(QRect(qx, y, w2, fontHeight()), 0x84, quality);
    if (unassignedCount >= 1) {
        const int32_t width = multi ? multi->overviewWidth : 0;
        painter.setPen(caption);
        painter.drawLine(p4 - sx, groupTop + p3 - sy, std::max(width - p4, w2 - p8) - sx, groupTop + p3 - sy);
    }
    const uint32_t highlight = vdr::highlightColour() & 0xFFFFFFu;
    auto pairError = [&](int32_t l) {
        return group && size_t(l) < group->pairs.size() && group->pairs[size_t(l)] ? group->pairs[size_t(l)]->rmsError
                                                                                      : 0.0;
    };
    auto centre = [&](int32_t k) {
        return ViewPoint2{groupPositions[size_t(k)].x - sx, groupPositions[size_t(k)].y - sy};
    };
    auto valid = [&](const LayoutLink& link) {
        return link.first >= 0 && link.second >= 0 && size_t(link.first) < groupPositions.size() &&
               size_t(link.second) < groupPositions.size();
    };
    for (int32_t l = 0; l < linkCount && drawer; ++l) {
        const LayoutLink& link = links[size_t(l)];
        if (!valid(link))
            continue;
        const int32_t a = contained[size_t(link.first)], b = contained[size_t(link.second)];
        const trect ra = moved(thumbnailRect(panorama, a, 0), -sx, -sy);
        const trect rb = moved(thumbnailRect(panorama, b, 0), -sx, -sy);
        const ViewPoint2 A = centre(link.first), B = centre(link.second);
        const ViewPoint2 P = edgeCrossing(ra, A, B), Q = edgeCrossing(rb, B, A);
        const uint32_t colour = l == hoveredLink ? highlight : overviewErrorColour(pairError(l));
        const InputImage* ia = panorama->images[size_t(a)];
        const InputImage* ib = panorama->images[size_t(b)];
        if (ia && ib && ia->stackIndex >= 0 && ia->stackIndex == ib->stackIndex)
            drawer->drawDashedWideLine(P, Q, colour);
        else
            drawer->drawWideLine(P, Q, colour);
        drawer->drawDiamond(P.x, P.y, colour);
        drawer->drawDiamond(Q.x, Q.y, colour);
    }
    if (hoveredImage >= 0 && size_t(hoveredImage) < panorama->images.size())
        drawImageFrame(panorama, view, painter, drawer, hoveredImage, highlight, true, sx, sy);
    if (hoveredLink >= 0 && hoveredLink < linkLabelCount && size_t(hoveredLink) < links.size() &&
        valid(links[size_t(hoveredLink)])) {
        drawImageFrame(panorama, view, painter, drawer, contained[size_t(links[size_t(hoveredLink)].first)],
                       highlight, true, sx, sy);
        drawImageFrame(panorama, view, painter, drawer, contained[size_t(links[size_t(hoveredLink)].second)],
                       highlight, true, sx, sy);
    }
    if (linkLabelCount != linkCount) {
        linkLabels.assign(size_t(linkCount), LinkLabel{});
        linkLabelCount = linkCount;
    }
    // The labels' numbers follow the user's format per call; the process
    // locale is never switched.
    for (int32_t l = 0; l < linkCount; ++l) {
        const LayoutLink& link = links[size_t(l)];
        if (!valid(link))
            continue;
        const ViewPoint2 A = centre(link.first), B = centre(link.second);
        drawLinkLabel(painter, (A.x + B.x) / 2.0, (A.y + B.y) / 2.0, overviewErrorColour(pairError(l)),
                      pairError(l), l, link.first, link.second);
    }
    if (hoveredLink >= 0 && hoveredLink < linkLabelCount && valid(links[size_t(hoveredLink)])) {
        const LayoutLink& link = links[size_t(hoveredLink)];
        const ViewPoint2 A = centre(link.first), B = centre(link.second);
        drawLinkLabel(painter, (A.x + B.x) / 2.0, (A.y + B.y) / 2.0, overviewErrorColour(pairError(hoveredLink)),
                      pairError(hoveredLink), hoveredLink, link.first, link.second);
        const LinkLabel& label = linkLabels[size_t(hoveredLink)];
        if (drawer) {
            const ViewPoint2 tl{double(label.left), double(label.top)}, tr{double(label.right), double(label.top)};
            const ViewPoint2 br{double(label.right), double(label.bottom)};
            const ViewPoint2 bl{double(label.left), double(label.bottom)};
            drawer->drawWideLine(tl, tr, highlight);
            drawer->drawWideLine(tr, br, highlight);
            drawer->drawWideLine(br, bl, highlight);
            drawer->drawWideLine(bl, tl, highlight);
        }
    }
}

} // namespace vdr
