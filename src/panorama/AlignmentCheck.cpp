#include "panorama/AlignmentCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "interpolation/AutoCrop.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/Translate.h"
#include "matching/MatchingImgPair.h"
#include "panorama/PanoramaMultiRow.h"
#include "registration/InitialArrangement.h"
#include "render/Mapper.h"
#include "render/ViewPointQueries.h"

namespace vdr {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
// The focal prior's lower bound (millimetres): a regular lens fitted within
// a tenth of it has run into the bound, not found its focal length.
constexpr double kLowerFocalBound = 3.7;
constexpr double kAtLowerBound = 1.1;
// Within 2 % of a bound of the focal search range counts as at the bound.
constexpr double kAtRangeBound = 1.02;
// A fitted focal length this far from the Exif one (either way) is no
// misreading of the lens but a fit gone wrong.
constexpr double kExifFactor = 2.0;
// Spread views cover a quarter or more of their summed area even where
// each point is seen twice; a collapsed fit covers a few percent.
constexpr double kMinimumCoverage = 0.1;
// The main window's limit of a poor fit.
constexpr double kPoorError = 3.0;

const char* const kPoorFitText = QT_TRANSLATE_NOOP(
    "QObject",
    "Die Bilder im Panorama stimmen nur schlecht überein.\nMögliche Ursachen sind eine falsch bestimmte Brennweite, "
    "sehr große Linsenverzerrung\noder falsche Bildzuordnungen.\n\nSie sollten zunächst in der Bildübersicht "
    "prüfen, ob es sich nur um einzelne Bildverknüpfungen handelt,\ndiese können im Kontrollpunkteditor korrigiert "
    "werden,\noder ob unter \"Vorgaben\" die Brennweite oder Linsenkorrektur geändert werden muss.");

std::wstring formatted(const char* format, double a, double b)
{
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

AlignmentFailure failed(AlignmentFailure::Reason reason, std::wstring detail)
{
    return {reason, translatedText(kPoorFitText), std::move(detail)};
}

bool isFisheye(int32_t kind)
{
    return kind == 3 || kind == 4;
}

// Control points of a good pair meet within a pixel or two; this far apart
// (the pair's median, in pixels of the coarser of its two views, and at
// least this share of the shorter diagonal) the views are not where their
// matches put them. Both measures take the two views alike, so the pair's
// order in the list plays no part.
constexpr double kDisagreementPixels = 8.0;
constexpr double kDisagreementShare = 0.01;
// The coverage grid's step in degrees; a gap counts from two columns on.
constexpr double kCoverageStep = 0.5;
constexpr int32_t kGapColumns = 2;

const char* const kDisagreementText = QT_TRANSLATE_NOOP(
    "QObject", "Die Bilder %ls und %ls liegen nicht dort, wo ihre Kontrollpunkte sie hinlegen (im Mittel %.0f "
               "Pixel auseinander): die Ausrichtung ist fehlgeschlagen.");
const char* const kOnTopText = QT_TRANSLATE_NOOP(
    "QObject", "Die Bilder %ls und %ls liegen übereinander, doch keine Kontrollpunkte verbinden sie: die "
               "Ausrichtung ist fehlgeschlagen.");
const char* const kOtherPictureText = QT_TRANSLATE_NOOP(
    "QObject", "Die Bilder %ls und %ls liegen übereinander, zeigen aber nicht dasselbe: die Ausrichtung ist "
               "fehlgeschlagen.");
const char* const kSplitViewText = QT_TRANSLATE_NOOP(
    "QObject", "Die Bilder %ls und %ls zeigen dieselbe Ansicht, liegen im Panorama aber %.0f Grad auseinander: die "
               "Ausrichtung ist fehlgeschlagen.");
const char* const kGapText = QT_TRANSLATE_NOOP(
    "QObject", "Zwischen den Bildern %ls und %ls bleibt im Panorama eine Lücke von %.0f Grad, die kein Bild "
               "abdeckt: die Ausrichtung ist fehlgeschlagen.");

std::wstring withTwoViews(const char* text, const std::wstring& a, const std::wstring& b, double value)
{
    std::vector<wchar_t> buffer(a.size() + b.size() + 1024);
    std::swprintf(buffer.data(), buffer.size(), translatedText(text).c_str(), a.c_str(), b.c_str(), value);
    return buffer.data();
}

const tbaseImageProperties* mappedSize(const InputImage& image)
{
    return image.image ? static_cast<const tbaseImageProperties*>(image.image.get()) : orientationSize(image);
}

double angleBetween(const Vector4& a, const Vector4& b)
{
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (!(la > 0.0) || !(lb > 0.0))
        return kDegree * 180.0;
    const double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// The median distance, in pixels of the coarser view (the one with the
// shorter focal length in pixels), between where a pair's control points
// land in the panorama through the two views' geometry; -1 without points
// to measure.
double pairDisagreement(const MatchingImgPair& pair, const InputImage& a, const InputImage& b)
{
    if (!a.image || !b.image || pair.controlPoints.empty())
        return -1.0;
    const tbaseImageProperties& sa = *a.image;
    const tbaseImageProperties& sb = *b.image;
    std::vector<double> angles;
    angles.reserve(pair.controlPoints.size());
    for (const ControlPoint& cp : pair.controlPoints) {
        const Vector4 da = a.geometry.mapPoint(sa, cp.x1 - (sa.width - 1) * 0.5, cp.y1 - (sa.height - 1) * 0.5);
        const Vector4 db = b.geometry.mapPoint(sb, cp.x2 - (sb.width - 1) * 0.5, cp.y2 - (sb.height - 1) * 0.5);
        angles.push_back(angleBetween(da, db));
    }
    std::nth_element(angles.begin(), angles.begin() + std::ptrdiff_t(angles.size() / 2), angles.end());
    return angles[angles.size() / 2] * std::min(a.geometry.focalLengthPixels(sa), b.geometry.focalLengthPixels(sb));
}

// A view's backward mapping, built once: panorama directions into its pixels.
struct ViewFootprint {
    const InputImage* image = nullptr;
    const tbaseImageProperties* size = nullptr;
    KvRenderer::Mapper mapper;

    ViewFootprint(const InputImage& view, const tbaseImageProperties& s) : image(&view), size(&s)
    {
        KvRenderer::Mapper::setupProjection(mapper.backwardSource, false);
        view.geometry.mapperParametersInverse(mapper.backwardTarget, s, true);
        KvRenderer::Mapper::setupProjection(mapper.backwardTarget, true);
    }

    bool covers(double yaw, double pitch) const
    {
        MappedPoint p{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
        if (!mapper.mapBackward(p))
            return false;
        return p.x >= 0.0 && p.x < size->width && p.y >= 0.0 && p.y < size->height;
    }
};

// The grey detail of a thumbnail: each pixel's grey less the mean of its
// 3 x 3 neighbourhood, and whether that neighbourhood holds a clipped or
// black pixel (where an exposure shows no detail at all).
struct ThumbnailDetail {
    int32_t width = 0, height = 0;
    std::vector<float> detail;
    std::vector<uint8_t> usable;

    explicit ThumbnailDetail(const PanoImage& thumbnail)
    {
        if (thumbnail.pixelType != kPixelRgba8 || !thumbnail.hasStorage() || thumbnail.width < 3 ||
            thumbnail.height < 3)
            return;
        width = thumbnail.width;
        height = thumbnail.height;
        std::vector<float> grey(size_t(width) * size_t(height));
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* row = thumbnail.getRow(y);
            for (int32_t x = 0; x < width; ++x)
                grey[size_t(y) * size_t(width) + size_t(x)] =
                    0.114f * row[4 * x] + 0.587f * row[4 * x + 1] + 0.299f * row[4 * x + 2];
        }
        detail.assign(grey.size(), 0.0f);
        usable.assign(grey.size(), 0);
        for (int32_t y = 1; y + 1 < height; ++y)
            for (int32_t x = 1; x + 1 < width; ++x) {
                float sum = 0.0f;
                bool clipped = false;
                for (int32_t v = -1; v <= 1; ++v)
                    for (int32_t u = -1; u <= 1; ++u) {
                        const float g = grey[size_t(y + v) * size_t(width) + size_t(x + u)];
                        sum += g;
                        clipped = clipped || g >= 250.0f || g <= 5.0f;
                    }
                const size_t i = size_t(y) * size_t(width) + size_t(x);
                detail[i] = grey[i] - sum / 9.0f;
                usable[i] = clipped ? 0 : 1;
            }
    }
};

// Frames laid on one place show one picture, whatever their exposures: the
// detail of one lies where the other's does. The correlation of the two
// thumbnails' detail over the points where both show some; a stack laid on
// another camera place's shows unrelated detail there, near 0. Without
// enough detail to tell (a plain wall, fog) the answer is 1.
constexpr double kSamePictureCorrelation = 0.3;
constexpr int32_t kDetailSamples = 40;
constexpr float kDetailLevel = 1.5f;

// The correlation of two thumbnails' detail over the pixel pairs added
// where at least one of them shows some.
struct DetailCorrelation {
    double sa = 0.0, sb = 0.0, saa = 0.0, sbb = 0.0, sab = 0.0;
    int32_t count = 0;

    void add(double ea, double eb)
    {
        if (std::fabs(ea) < kDetailLevel && std::fabs(eb) < kDetailLevel)
            return;
        sa += ea;
        sb += eb;
        saa += ea * ea;
        sbb += eb * eb;
        sab += ea * eb;
        ++count;
    }

    // `none` without enough pairs or detail to tell.
    double value(double none) const
    {
        if (count < kDetailSamples)
            return none;
        const double va = saa - sa * sa / count, vb = sbb - sb * sb / count;
        if (!(va > 0.0) || !(vb > 0.0))
            return none;
        return (sab - sa * sb / count) / std::sqrt(va * vb);
    }
};

double pictureAgreement(const InputImage& a, const InputImage& b)
{
    if (!a.image || !b.image || !a.thumbnail || !b.thumbnail)
        return 1.0;
    const ThumbnailDetail da(*a.thumbnail), db(*b.thumbnail);
    if (da.detail.empty() || db.detail.empty())
        return 1.0;
    const ViewFootprint intoB(b, *b.image);
    const double toFullA = double(a.image->width) / da.width;
    const double toThumbB = double(db.width) / b.image->width;
    DetailCorrelation correlation;
    for (int32_t y = 1; y + 1 < da.height; ++y)
        for (int32_t x = 1; x + 1 < da.width; ++x) {
            const size_t i = size_t(y) * size_t(da.width) + size_t(x);
            if (!da.usable[i])
                continue;
            const Vector4 d = a.geometry.mapPoint(*a.image, (x + 0.5) * toFullA - a.image->width * 0.5,
                                                  (y + 0.5) * toFullA - a.image->height * 0.5);
            MappedPoint q{d[0], d[1], d[2]};
            if (!intoB.mapper.mapBackward(q))
                continue;
            const int32_t u = int32_t(std::floor(q.x * toThumbB)), v = int32_t(std::floor(q.y * toThumbB));
            if (u < 1 || v < 1 || u + 1 >= db.width || v + 1 >= db.height)
                continue;
            const size_t j = size_t(v) * size_t(db.width) + size_t(u);
            if (!db.usable[j])
                continue;
            correlation.add(da.detail[i], db.detail[j]);
        }
    return correlation.value(1.0);
}

// Frames of one view shot twice agree pixel for pixel on their own grid,
// whatever their exposures: their thumbnails' detail correlates by 0.95 and
// more, while two camera places a step apart correlate near 0. A frame
// whose detail correlates this well with another's was shot where the
// other was, wherever a false link has laid it.
constexpr double kSameViewCorrelation = 0.8;

// The correlation of two thumbnails' detail at the same pixels (every
// second pixel of every second row), over the points where both show
// some; 0 without enough of them to tell or for thumbnails of two sizes.
double sameGridAgreement(const ThumbnailDetail& a, const ThumbnailDetail& b)
{
    if (a.detail.empty() || a.width != b.width || a.height != b.height)
        return 0.0;
    DetailCorrelation correlation;
    for (int32_t y = 1; y + 1 < a.height; y += 2)
        for (int32_t x = 1; x + 1 < a.width; x += 2) {
            const size_t i = size_t(y) * size_t(a.width) + size_t(x);
            if (a.usable[i] && b.usable[i])
                correlation.add(a.detail[i], b.detail[i]);
        }
    return correlation.value(0.0);
}

} // namespace

AlignmentFailure checkConsistency(const PanoramaMultiRow& p)
{
    const KvMatching::PairGroup* group = p.imageMatch.largestGroup();
    if (group) {
        const MatchingImgPair* worst = nullptr;
        double worstPixels = 0.0;
        for (const MatchingImgPair* pair : group->pairs) {
            if (!pair || pair->index1 < 0 || pair->index2 < 0 || size_t(pair->index1) >= p.images.size() ||
                size_t(pair->index2) >= p.images.size())
                continue;
            const InputImage& a = *p.images[size_t(pair->index1)];
            const InputImage& b = *p.images[size_t(pair->index2)];
            const double pixels = pairDisagreement(*pair, a, b);
            const double diagonal = a.image && b.image ? std::min(std::hypot(a.image->width, a.image->height),
                                                                  std::hypot(b.image->width, b.image->height))
                                                       : 0.0;
            if (pixels > std::max(kDisagreementPixels, kDisagreementShare * diagonal) && pixels > worstPixels) {
                worst = pair;
                worstPixels = pixels;
            }
        }
        if (worst) {
            const std::wstring a = sourcePathOf(*p.images[size_t(worst->index1)]);
            const std::wstring b = sourcePathOf(*p.images[size_t(worst->index2)]);
            return {AlignmentFailure::kDisagreement, withTwoViews(kDisagreementText, a, b, worstPixels),
                    formatted("control points of a pair %.1f pixels apart (bound %.1f)", worstPixels,
                              kDisagreementPixels)};
        }
    }

    // Views laid on one place show one view, as the frames of a stack do:
    // their matches join them, directly or through the other frames there.
    // Two that no such chain joins show different content on top of each
    // other, and one of them is missing from its own place.
    {
        const size_t n = p.images.size();
        std::vector<size_t> root(n);
        for (size_t i = 0; i < n; ++i)
            root[i] = i;
        const auto find = [&](size_t i) {
            while (root[i] != i)
                i = root[i] = root[root[i]];
            return i;
        };
        const auto together = [&](const InputImage& a, const InputImage& b) {
            return a.image && b.image && a.geometry.viewOverlap(*a.image, b.geometry, *b.image) >= double(0.96f);
        };
        for (const auto& pair : p.imageMatch.pairs.pairs)
            if (pair && pair->index1 >= 0 && pair->index2 >= 0 && size_t(pair->index1) < n &&
                size_t(pair->index2) < n && !pair->controlPoints.empty() &&
                together(*p.images[size_t(pair->index1)], *p.images[size_t(pair->index2)]))
                root[find(size_t(pair->index1))] = find(size_t(pair->index2));
        std::vector<size_t> selected;
        std::vector<Vector4> centres;
        for (const InputImage* image : p.selectedImages) {
            const int32_t index = p.images.indexOf(image);
            if (index < 0 || !image->image)
                continue;
            selected.push_back(size_t(index));
            centres.push_back(image->geometry.mapPoint(*image->image, 0.0, 0.0));
        }
        for (size_t i = 0; i < selected.size(); ++i)
            for (size_t j = i + 1; j < selected.size(); ++j) {
                // Only views whose centres lie close can be laid on one place.
                if (angleBetween(centres[i], centres[j]) > 5.0 * kDegree)
                    continue;
                const InputImage& a = *p.images[selected[i]];
                const InputImage& b = *p.images[selected[j]];
                if (!together(a, b))
                    continue;
                if (find(selected[i]) != find(selected[j]))
                    return {AlignmentFailure::kOnTop, withTwoViews(kOnTopText, sourcePathOf(a), sourcePathOf(b), 0.0),
                            formatted("two views on one place without a control point chain (%.0f, %.0f)",
                                      double(selected[i]), double(selected[j]))};
                // A chain can hold a false link: a repeated structure met at
                // one place of two views, taken for one view shot twice.
                const double agreement = pictureAgreement(a, b);
                if (agreement < kSamePictureCorrelation)
                    return {AlignmentFailure::kOnTop,
                            withTwoViews(kOtherPictureText, sourcePathOf(a), sourcePathOf(b), 0.0),
                            formatted("two views on one place whose detail correlates by %.2f (bound %.2f)",
                                      agreement, kSamePictureCorrelation)};
            }
    }

    // A frame is never placed away from the frames its pixels say are the
    // same view: a false link that lays it elsewhere leaves its own place
    // covered by the others and no link that contradicts it, so only the
    // pixels tell.
    {
        std::vector<const InputImage*> frames;
        std::vector<ThumbnailDetail> details;
        for (const InputImage* image : p.selectedImages)
            if (image && image->image && image->thumbnail) {
                frames.push_back(image);
                details.emplace_back(*image->thumbnail);
            }
        for (size_t i = 0; i < frames.size(); ++i)
            for (size_t j = i + 1; j < frames.size(); ++j) {
                const InputImage& a = *frames[i];
                const InputImage& b = *frames[j];
                if (a.geometry.viewOverlap(*a.image, b.geometry, *b.image) >= double(0.96f))
                    continue;
                const double agreement = sameGridAgreement(details[i], details[j]);
                if (agreement < kSameViewCorrelation)
                    continue;
                const double apart = angleBetween(a.geometry.mapPoint(*a.image, 0.0, 0.0),
                                                  b.geometry.mapPoint(*b.image, 0.0, 0.0)) / kDegree;
                return {AlignmentFailure::kSplitView,
                        withTwoViews(kSplitViewText, sourcePathOf(a), sourcePathOf(b), apart),
                        formatted("two frames of one view %.1f degrees apart (their detail correlates by %.2f)",
                                  apart, agreement)};
            }
    }

    // Coverage over the views' own extent, column by column.
    std::vector<ViewFootprint> views;
    for (const InputImage* image : p.selectedImages)
        if (image)
            if (const tbaseImageProperties* size = mappedSize(*image))
                views.emplace_back(*image, *size);
    if (views.size() < 2)
        return {};
    PanoramaBounds bounds;
    p.arrangement.panoramaBounds(bounds, p.options->cylindricalOutput, p.colorManagement.get(), false);
    const double span = bounds.yawMax - bounds.yawMin;
    if (!(span > 2.0 * kGapColumns * kCoverageStep) || !(bounds.pitchMax > bounds.pitchMin))
        return {};
    const bool wraps = span >= 360.0 - kCoverageStep;
    const int32_t columns = int32_t(std::ceil(span / kCoverageStep));
    const int32_t rows = std::max(1, int32_t(std::ceil((bounds.pitchMax - bounds.pitchMin) / kCoverageStep)));
    // The view that covers each column (its first found), null for none.
    std::vector<const InputImage*> cover(size_t(columns), nullptr);
    for (int32_t c = 0; c < columns; ++c) {
        const double yaw = (bounds.yawMin + (c + 0.5) * kCoverageStep) * kDegree;
        for (int32_t r = 0; r < rows && !cover[size_t(c)]; ++r) {
            const double pitch = (bounds.pitchMin + (r + 0.5) * kCoverageStep) * kDegree;
            for (const ViewFootprint& v : views)
                if (v.covers(yaw, pitch)) {
                    cover[size_t(c)] = v.image;
                    break;
                }
        }
    }
    const auto first = std::find_if(cover.begin(), cover.end(), [](const InputImage* i) { return i != nullptr; });
    if (first == cover.end())
        return {};
    // Walk the columns from the first covered one, round the circle when
    // the span wraps; a run of empty columns between two covered ones is a
    // gap.
    const int32_t start = int32_t(first - cover.begin());
    const int32_t steps = wraps ? columns : columns - start;
    int32_t run = 0;
    const InputImage* before = cover[size_t(start)];
    for (int32_t k = 1; k <= steps; ++k) {
        if (!wraps && start + k >= columns)
            break;
        const InputImage* here = cover[size_t((start + k) % columns)];
        if (!here) {
            ++run;
            continue;
        }
        if (run >= kGapColumns) {
            const double degrees = run * kCoverageStep;
            return {AlignmentFailure::kGap,
                    withTwoViews(kGapText, sourcePathOf(*before), sourcePathOf(*here), degrees),
                    formatted("%.1f degrees of yaw inside the span covered by no view (span %.1f)", degrees, span)};
        }
        run = 0;
        before = here;
    }
    return {};
}

AlignmentFailure checkAlignment(PanoramaMultiRow& p, bool poorFitFails)
{
    const int32_t count = int32_t(p.images.size());
    const int32_t matched = int32_t(p.selectedImages.size());
    const KvMatching::PairGroup* group = p.imageMatch.largestGroup();
    if (!group || group->pairs.empty() || matched < 2) {
        wchar_t text[256];
        std::swprintf(
            text, 256,
            translatedText(
                QT_TRANSLATE_NOOP("QObject",
                                  "Es konnten nicht alle Einzelbilder im Panorama zugeordnet werden.\nFür %d von "
                                  "%d Bildern wurde keine Zuordnung gefunden!"))
                .c_str(),
            count - std::min(matched, count), count);
        return {AlignmentFailure::kNoMatches, text, L"no matched pair"};
    }
    if (poorFitFails && group->rmsError > kPoorError)
        return failed(AlignmentFailure::kPoorFit, formatted("group error %.3f above %.1f", group->rmsError, kPoorError));

    const PanoramaOptions& options = *p.options;
    // The view the registration held fixed, whose focal length the prior's
    // millimetres are counted in.
    const InputImage* reference = p.referenceImage();
    if (reference->image && !isFisheye(options.mrBarrelMode)) {
        std::vector<KvRegistration::FocalPrior> priors;
        const double pixelsPerMm = p.buildFocalPrior(priors, false);
        const KvRegistration::FocalPrior& prior = priors.front();
        const double focal = reference->geometry.focalLengthPixels(*reference->image);
        const double millimetres = focal / pixelsPerMm;
        if (millimetres < kAtLowerBound * kLowerFocalBound)
            return failed(AlignmentFailure::kFocalLength,
                          formatted("focal length %.2f mm at the lower bound %.1f mm", millimetres, kLowerFocalBound));
        // A search range the fit ran into: the views want a focal length
        // the range leaves out.
        if (options.layout.focalSearch == 1 && prior.lowerFocal > 0.0 && prior.upperFocal > prior.lowerFocal &&
            (focal < kAtRangeBound * prior.lowerFocal || focal * kAtRangeBound > prior.upperFocal))
            return failed(AlignmentFailure::kFocalLength,
                          formatted("focal length %.2f mm at a bound of the search range around %.2f mm",
                                    millimetres, options.focalLength));
        const double sensor = std::hypot(options.layout.filmWidth, options.layout.filmHeight);
        const double exif = p.metadata ? p.metadata->focalLength35mm : 0.0;
        const double equivalent = sensor > 0.0 ? millimetres * std::hypot(36.0, 24.0) / sensor : 0.0;
        if (exif > 0.0 && (equivalent > kExifFactor * exif || equivalent * kExifFactor < exif))
            return failed(AlignmentFailure::kFocalLength,
                          formatted("focal length %.2f mm against %.2f mm of the Exif data", equivalent, exif));
    }

    // The panorama's pixels at the reference's scale against the views'
    // own, each stack once (its frames show one view): a fit that swelled
    // the fields of view renders the views into a few pixels.
    double viewsArea = 0.0;
    std::set<int32_t> stacks;
    for (const InputImage* image : p.selectedImages) {
        if (image->stackIndex >= 0 && !stacks.insert(image->stackIndex).second)
            continue;
        if (image->image)
            viewsArea += double(image->image->width) * double(image->image->height);
    }
    PanoramaBounds bounds;
    p.arrangement.panoramaBounds(bounds, options.cylindricalOutput, p.colorManagement.get(), true);
    const double solidAngle = std::max(0.0, bounds.yawMax - bounds.yawMin) * kDegree *
                              std::max(0.0, std::sin(bounds.pitchMax * kDegree) - std::sin(bounds.pitchMin * kDegree));
    const double focal = reference->image ? reference->geometry.focalLengthPixels(*reference->image) : 0.0;
    const double covered = solidAngle * focal * focal;
    if (viewsArea > 0.0 && covered > 0.0 && covered < kMinimumCoverage * viewsArea)
        return failed(AlignmentFailure::kSmallCoverage,
                      formatted("the panorama covers %.1f %% of the views' area (%.0f pixels)",
                                100.0 * covered / viewsArea, viewsArea));
    return checkConsistency(p);
}

std::vector<const InputImage*> unconnectedImages(const PanoramaMultiRow& panorama)
{
    const bool stitched = panorama.selectedImages.size() >= 2;
    std::vector<const InputImage*> left;
    for (const InputImage* image : panorama.images)
        if (image && (!stitched || panorama.selectedImages.indexOf(image) < 0))
            left.push_back(image);
    return left;
}

std::wstring sourcePathOf(const InputImage& image)
{
    if (image.workImage && !image.workImage->sourceInfo.source.path.empty())
        return image.workImage->sourceInfo.source.path;
    return image.image ? image.image->sourceInfo.source.path : std::wstring();
}

} // namespace vdr
