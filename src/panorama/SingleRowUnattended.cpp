#include "panorama/SingleRowUnattended.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <numbers>
#include <limits>
#include <numeric>
#include <vector>

#include "app/AppSettings.h"
#include "image/PanoImage.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/RowDirections.h"
#include "panorama/SingleRowAlign.h"
#include "panorama/SingleRowSettings.h"

namespace vdr::singlerow {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// Directions closer than this (radians) are one camera position, as the
// frames of a bracket are.
constexpr double kDistinctDirection = 1.0 * kDegree;
// Frames whose textures correlate above this show one view: the frames of
// a bracket 2 EV apart correlate at 0.8 to 0.99 (also where the longer one
// clips its sky and most of its ground), neighbouring views a quarter of a
// frame apart below 0.2.
constexpr double kSameView = 0.6;
// Below this tilt (degrees) a row counts as level.
constexpr double kLevelTilt = 0.5;
// A tilted row's horizon stays on the row where the alignment before placed
// it unless it moves by this many pixels or more: a smaller move changes
// the strips by no more than their resampling, yet shifts the placements
// by which the closing measures the turn, so that the turn no longer
// follows the focal length alone and the closing misses again (0.3 pixels
// of horizon a pass cost a bracketed row two closing alignments).
constexpr double kHorizonStep = 0.5;
// A circle within this share of 360 degrees needs no second stitch.
constexpr double kClosedCircle = 0.001;
// How far the first measure of a closed row may miss a full turn (a lens
// estimate without the lens's distortion, or the overlap comparison's
// estimate where no feature fit could be trusted: a soft ring measured
// 286 degrees at the focal length it found, and closed at 360 from there),
// and how often the focal length is scaled to close it. The closing passes
// after the first must then land within the closing tolerance.
constexpr double kClosingReach = 0.3;
constexpr int kClosingPasses = 3;
// The focal mode of a row's first alignment as a full circle: the lens is
// fitted on the whole ring within the search range round the estimate of
// the row's middle views, which a lens's distortion may have led astray.
constexpr int32_t kRingFit = 1;

// How far (degrees of turn) the overlap search's placement of a pair may
// lie from where the lens fit placed the pair's cameras and still be the
// same placement: on rings of 8 to 12 views the search and a trusted fit
// of the ring agreed within 0.5 degrees (7 pixels at a focal length of 914
// pixels, 4 at 626), the search's own error on views rolled against each
// other.
constexpr double kFitAgreement = 0.75;
// A placement of the search this far (degrees) from the fit's contradicts
// it, however well it scores: over near fields of little texture, dark
// under an open sky, a pair's search found a place 23 degrees from the
// fit's that scored as well as a textured overlap, and the ring measured
// 384 degrees.
constexpr double kFitContradiction = 3.0;

// The horizontal centre of an image on the canvas, as the full-circle crop
// takes it.
double centreX(const PanoImage& image)
{
    const int32_t full = image.width + image.cutLeft + image.cutRight;
    return double(image.positionX + full / 2 - image.cutLeft);
}

// A frame's grey levels at the overlap search's scale, with the pixels
// that show the scene and those of them that are not clipped either.
struct Texture {
    int32_t width = 0, height = 0;
    std::vector<double> grey;
    std::vector<uint8_t> shown, unclipped;
    double brightness = 0.0;
};

// A reduced pixel at or beyond these levels is clipped: its level tells
// nothing of the scene's texture.
constexpr int kClippedHigh = 250;
constexpr int kClippedLow = 5;
// The share of the pixels two frames show below which too few steps are
// left unclipped in both to tell their likeness by.
constexpr double kFewUnclipped = 0.05;

Texture textureOf(const PanoImage& image)
{
    Texture t;
    std::unique_ptr<PanoImage> reduced;
    try {
        reduced = image.createReducedCopy(reductionStep(image, image, appSettings.stitch.singleRowAlignment[2]));
    } catch (const std::bad_alloc&) {
        return t;
    }
    if (!reduced)
        return t;
    t.width = reduced->width;
    t.height = reduced->height;
    t.grey.assign(size_t(t.width) * size_t(t.height), 0.0);
    t.shown.assign(t.grey.size(), 0);
    t.unclipped.assign(t.grey.size(), 0);
    double total = 0.0, counted = 0.0;
    for (int32_t y = 0; y < t.height; ++y) {
        const uint8_t* row = reduced->getRow(y);
        const size_t start = size_t(y) * size_t(t.width);
        for (int32_t x = 0; x < t.width; ++x) {
            const uint8_t* px = row + 4 * x;
            if (px[3] == 255)
                continue;
            const size_t i = start + size_t(x);
            t.grey[i] = (double(px[0]) + px[1] + px[2]) / 3.0;
            t.shown[i] = 1;
            t.unclipped[i] =
                std::max({px[0], px[1], px[2]}) < kClippedHigh && std::min({px[0], px[1], px[2]}) > kClippedLow;
            total += t.grey[i];
            counted += 1.0;
        }
    }
    t.brightness = counted > 0.0 ? total / counted : 0.0;
    return t;
}

// The likeness of two frames' textures: the correlation of their steps
// from each pixel to the next along the rows, where both frames show both
// pixels unclipped. The frames of a bracket step alike whatever their
// exposure; neighbouring views share little more than their rows' levels
// (sky above ground), which the steps along the rows do not see, and the
// lens's vignetting, whose steps are slight. Counted on clipped pixels, the
// longest frame of a bracket 2 EV over an open sky, which clips the sky
// and the bright band of hills below it where the middle frame holds most
// of its texture, was less like the middle frame (0.57) than the two
// frames of one view must be. Where too few steps are left unclipped, the
// frames' levels with their rows' means taken out are correlated over all
// the pixels they show: where they clip then tells where the scene is
// bright. 0 when their sizes differ or either has no pixels.
double textureCorrelation(const Texture& a, const Texture& b)
{
    if (a.width != b.width || a.height != b.height || a.grey.empty())
        return 0.0;
    const auto w = size_t(a.width), h = size_t(a.height);
    if (w < 2)
        return 0.0;
    const size_t columns = w - 1;
    std::vector<uint8_t> mask(columns * h, 0);
    std::vector<double> da(mask.size(), 0.0), db(mask.size(), 0.0);
    double steps = 0.0, shown = 0.0;
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < columns; ++x) {
            const size_t i = y * w + x, k = y * columns + x;
            shown += a.shown[i] && b.shown[i] ? 1.0 : 0.0;
            if (!a.unclipped[i] || !a.unclipped[i + 1] || !b.unclipped[i] || !b.unclipped[i + 1])
                continue;
            mask[k] = 1;
            da[k] = a.grey[i + 1] - a.grey[i];
            db[k] = b.grey[i + 1] - b.grey[i];
            steps += 1.0;
        }
    double ab = 0.0, aa = 0.0, bb = 0.0;
    if (steps >= kFewUnclipped * shown) {
        // The mean step of each column and then of each row taken out: what
        // is left is the texture's.
        for (std::vector<double>* d : {&da, &db}) {
            for (size_t x = 0; x < columns; ++x) {
                double sum = 0.0, n = 0.0;
                for (size_t y = 0; y < h; ++y)
                    if (mask[y * columns + x])
                        sum += (*d)[y * columns + x], n += 1.0;
                for (size_t y = 0; n > 0.0 && y < h; ++y)
                    (*d)[y * columns + x] -= sum / n;
            }
            for (size_t y = 0; y < h; ++y) {
                double sum = 0.0, n = 0.0;
                for (size_t x = 0; x < columns; ++x)
                    if (mask[y * columns + x])
                        sum += (*d)[y * columns + x], n += 1.0;
                for (size_t x = 0; n > 0.0 && x < columns; ++x)
                    (*d)[y * columns + x] -= sum / n;
            }
        }
        for (size_t k = 0; k < mask.size(); ++k)
            if (mask[k]) {
                ab += da[k] * db[k];
                aa += da[k] * da[k];
                bb += db[k] * db[k];
            }
        return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
    }
    for (size_t y = 0; y < h; ++y) {
        double sa = 0.0, sb = 0.0, n = 0.0;
        for (size_t x = 0; x < w; ++x)
            if (a.shown[y * w + x] && b.shown[y * w + x]) {
                sa += a.grey[y * w + x];
                sb += b.grey[y * w + x];
                n += 1.0;
            }
        for (size_t x = 0; n > 0.0 && x < w; ++x)
            if (a.shown[y * w + x] && b.shown[y * w + x]) {
                const double ca = a.grey[y * w + x] - sa / n, cb = b.grey[y * w + x] - sb / n;
                ab += ca * cb;
                aa += ca * ca;
                bb += cb * cb;
            }
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

template <typename... Values>
std::wstring format(const wchar_t* pattern, Values... values)
{
    wchar_t buffer[512];
    std::swprintf(buffer, 512, pattern, values...);
    return buffer;
}

} // namespace

std::vector<int32_t> oneFramePerView(const PanoramaSingleRow& panorama)
{
    const InputImages& images = panorama.images;
    std::vector<Texture> textures;
    for (const InputImage* image : images)
        textures.push_back(image && image->workImage ? textureOf(*image->workImage) : Texture{});
    std::vector<int32_t> keep;
    for (size_t first = 0; first < images.size();) {
        size_t end = first + 1;
        while (end < images.size() && textureCorrelation(textures[end - 1], textures[end]) > kSameView)
            ++end;
        std::vector<int32_t> run(end - first);
        std::iota(run.begin(), run.end(), int32_t(first));
        std::nth_element(run.begin(), run.begin() + (run.size() - 1) / 2, run.end(), [&](int32_t a, int32_t b) {
            return textures[size_t(a)].brightness < textures[size_t(b)].brightness;
        });
        keep.push_back(run[(run.size() - 1) / 2]);
        first = end;
    }
    std::sort(keep.begin(), keep.end());
    return keep;
}

double rowTiltFromEstimate(const PanoramaSingleRow& panorama)
{
    // The images the focal estimate fitted: at most five from the middle.
    int32_t first = 0;
    int32_t last = int32_t(panorama.images.size()) - 1;
    if (last - first + 1 > 5) {
        first += (last - first - 4) / 2;
        last = first + 4;
    }
    // A bracketed row shows each direction several times: only distinct
    // directions tell how the row turns.
    std::vector<Vector3> axes, rights;
    Vector3 up{0.0, 0.0, 0.0};
    for (int32_t i = first; i <= last; ++i) {
        const InputImage* image = panorama.images[size_t(i)];
        if (!image || (!image->image && !image->workImage))
            continue;
        const PanoImage& frame = image->image ? *image->image : *image->workImage;
        const Vector3 d = directionOf(*image, 0.0, 0.0);
        const Vector3 above = minus(directionOf(*image, 0.0, -frame.height / 4.0), d);
        up = {up[0] + above[0], up[1] + above[1], up[2] + above[2]};
        const bool seen = std::any_of(axes.begin(), axes.end(),
                                      [&](const Vector3& a) { return dot(a, d) > std::cos(kDistinctDirection); });
        if (seen)
            continue;
        axes.push_back(d);
        rights.push_back(unit(minus(directionOf(*image, frame.width / 4.0, 0.0), d)));
    }
    // Two directions alone have one chord: the axis is then the one that
    // both cameras' horizontal image axes are square to (a camera not rolled
    // about the turn).
    Vector3 normal = chordNormal(axes);
    if (axes.size() == 2)
        normal = cross(rights[0], rights[1]);
    if (std::sqrt(dot(normal, normal)) < 1e-9)
        return 0.0;
    Vector3 axis = unit(normal);
    if (dot(axis, up) < 0.0)
        axis = {-axis[0], -axis[1], -axis[2]};
    double elevation = 0.0;
    for (const Vector3& d : axes)
        elevation += dot(d, axis);
    elevation /= double(axes.size());
    return -std::asin(std::clamp(elevation, -1.0, 1.0)) / kDegree;
}

std::vector<double> fittedTurns(const PanoramaSingleRow& panorama, bool closingCopy)
{
    const InputImages& images = panorama.images;
    const size_t n = images.size();
    std::vector<double> turns(n > 0 ? n - 1 : 0, std::numeric_limits<double>::quiet_NaN());
    // The closing copy of the first image was not fitted: it stands where
    // the first one does.
    const auto fitted = [&](size_t i) -> const InputImage* {
        const InputImage* image = images[closingCopy && i + 1 == n ? 0 : i];
        if (!image || (!image->image && !image->workImage))
            return nullptr;
        const CameraGeometry& g = image->geometry;
        return g.yaw != 0.0 || g.pitch != 0.0 || g.roll != 0.0 ? image : nullptr;
    };
    std::vector<Vector3> axes;
    for (size_t i = 0; i < n; ++i)
        if (const InputImage* image = fitted(i); image && !(closingCopy && i + 1 == n))
            axes.push_back(directionOf(*image, 0.0, 0.0));
    const Vector3 normal = chordNormal(axes);
    if (std::sqrt(dot(normal, normal)) < 1e-9)
        return turns;
    const Vector3 axis = unit(normal);
    const auto across = [&](const Vector3& d) {
        const double along = dot(d, axis);
        return unit(Vector3{d[0] - along * axis[0], d[1] - along * axis[1], d[2] - along * axis[2]});
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        const InputImage* a = fitted(i);
        const InputImage* b = fitted(i + 1);
        if (!a || !b)
            continue;
        const PanoImage& frame = a->image ? *a->image : *a->workImage;
        const Vector3 da = directionOf(*a, 0.0, 0.0);
        const Vector3 pa = across(da), pb = across(directionOf(*b, 0.0, 0.0));
        const Vector3 right = minus(directionOf(*a, frame.width / 4.0, 0.0), da);
        double turn = std::atan2(std::sqrt(dot(cross(pa, pb), cross(pa, pb))), dot(pa, pb));
        if (closingCopy && i + 2 == n && turn < 1e-9)
            continue;
        if (dot(pb, right) < 0.0)
            turn = 2.0 * std::numbers::pi - turn;
        turns[i] = turn;
    }
    return turns;
}

bool horizonForTilt(double tilt, double focal, int32_t height, double& horizon)
{
    if (height < 2 || !(focal > 0.0))
        return false;
    // The strip model tilts by atan((t - H/2) / f) with t = (1 - horizon) H
    // limited to H - 1: the horizon's row must lie inside the picture.
    const double t = height / 2.0 + focal * std::tan(tilt * kDegree);
    if (t < 1.0 || t > height - 1.0)
        return false;
    horizon = 1.0 - t / height;
    return true;
}

UnattendedStitch stitchUnattended(PanoramaSingleRow& p, const PanoramaMetadata& metadata)
{
    UnattendedStitch r;
    PanoramaOptions& o = *p.options;
    const auto fail = [&](std::wstring message) {
        if (p.state->stage > 1)
            p.reset();
        r.ok = false;
        r.message = std::move(message);
        return r;
    };
    // Each alignment starts from a new document's settings (a reset puts
    // them back): camera kind 0, whose 36 x 24 mm film makes a 35 mm
    // equivalent the focal length itself. Only the alignment runs until the
    // row's shape is known; the stitch then continues from it.
    // A tilted row's horizon is the row at which the strip model tilts by
    // the camera's tilt at the focal length it warps with, and the tilt
    // must be measured at that focal length too: an estimate 2 % short
    // measures a 15 degree tilt 0.35 degrees short, and a strip warped for
    // another focal length's tilt strays from the scene's heights (the
    // ground rising towards the bottom, the horizon a bright line below
    // where the ground puts it). Every tilted alignment therefore places
    // its horizon between its own lens estimate and its warps, for the tilt
    // that estimate measured: one alignment both measures and uses it.
    bool level = true;
    // The horizon of the last tilted alignment (negative before the first).
    double placed = -1.0;
    // Whether a ring's fit with its focal length free has told the tilt.
    bool ringTilt = false;
    // The turns of the real views, each to the next round the ring (NaN
    // where unknown), from the last alignment whose lens fit placed the
    // cameras: a closing alignment that forces the focal length may fit
    // none, and the views turn by the same angles at any focal length.
    std::vector<double> viewTurns;
    // The pairs (by the right image) whose placement the lens fit confirms.
    std::vector<uint8_t> confirmed;
    // The overlap search scores a pair of soft views low in contrast also
    // where it places them right (a hazy pair rolled 1.5 degrees against
    // each other scored 0.72 at its true place), and over fields of little
    // texture it may find a far place that scores as well as the true one.
    // A trusted lens fit has placed the cameras from their matched
    // features: a pair that the search cannot tell, or whose place
    // contradicts the fit's, is taken where the fit puts it, the search held
    // within the fit's reach of that place. Pairs that agree with the fit,
    // or score well and lie near its place, keep the search's own place.
    const auto placeByFit = [&](bool fullCircle, bool warpedForTilt) {
        const size_t n = p.images.size();
        const size_t views = fullCircle ? n - 1 : n;
        confirmed.assign(n, 0);
        if (n < 2)
            return;
        const std::vector<double> turns = fittedTurns(p, fullCircle);
        if (std::any_of(turns.begin(), turns.end(), [](double t) { return !std::isnan(t); })) {
            viewTurns.assign(views, std::numeric_limits<double>::quiet_NaN());
            std::copy(turns.begin(), turns.begin() + std::ptrdiff_t(std::min(turns.size(), views)),
                      viewTurns.begin());
        }
        if (viewTurns.size() != views || !warpedForTilt)
            return;
        const double focal = p.workFocalPixels();
        if (!(focal > 0.0))
            return;
        const double reach = kFitAgreement * kDegree * focal;
        bool moved = false;
        for (size_t i = 1; i < n; ++i) {
            PanoImage* left = p.images[i - 1]->workImage.get();
            PanoImage* right = p.images[i]->workImage.get();
            const double turn = viewTurns[(i - 1) % views];
            if (!left || !right || std::isnan(turn))
                continue;
            const double step = turn * focal;
            const double miss = std::abs(double(left->width - right->overlapWidth) - step);
            if (right->overlapContrast <= kMaximumOverlapContrast && miss <= kFitContradiction * kDegree * focal)
                continue;
            const double overlap = left->width - step;
            if (!(overlap - reach > 0.0) || !(overlap + reach < std::min(left->width, right->width)))
                continue;
            if (miss > reach) {
                // A search that does not land within the reach keeps the
                // pair as it was, to be judged by its own score.
                const int32_t width = right->overlapWidth, offset = right->offsetY;
                const double contrast = right->overlapContrast;
                const bool found = findPairOverlapWithin(left, right, int32_t(std::floor(overlap - reach)),
                                                         int32_t(std::ceil(overlap + reach))) == 1;
                if (!found || std::abs(double(left->width - right->overlapWidth) - step) > reach) {
                    right->overlapWidth = width;
                    right->offsetY = offset;
                    right->overlapContrast = contrast;
                    right->overlapFound = true;
                    continue;
                }
                moved = true;
            }
            confirmed[i] = 1;
        }
        if (moved) {
            int32_t w = 0, h = 0;
            p.canvasSize(w, h);
        }
    };
    const auto align = [&](bool fullCircle, double focal, int32_t mode) {
        if (p.state->stage > 1)
            p.reset();
        o.layout.focalType = 0;
        userFocalOf(o) = focal > 0.0 ? focal : userFocalOf(o);
        focalModeOf(o) = focal > 0.0 ? mode : 0;
        p.sixteenBit = p.countUsableImages() > 0;
        if (level) {
            const bool aligned = p.stitchToAlignment(fullCircle, false, true);
            // Strips warped level step by the fit's turns only where the
            // row is level: a tilted row's steps there are shorter.
            if (aligned)
                placeByFit(fullCircle, std::abs(rowTiltFromEstimate(p)) <= kLevelTilt);
            return aligned;
        }
        // The fit of a whole ring with its focal length free measures the
        // tilt best; the closing alignments that force the focal length only
        // place the horizon for it at their focal length (their fits make up
        // for the forced focal length with the tilt: a 15 degree ring drifted
        // to 15.6 degrees over four closing alignments, its horizon 4 pixels
        // a pass, and never closed).
        const bool measure = !(ringTilt && mode == 2 && fullCircle);
        if (fullCircle && mode == kRingFit)
            ringTilt = true;
        const bool aligned = p.stitchToAlignment(fullCircle, false, true, [&, measure] {
            // An estimate that fitted no cameras (the overlap comparison's
            // fallback) tells no tilt and keeps the tilt measured before; a
            // fit that finds the row level says so.
            if (const double t = rowTiltFromEstimate(p); measure && t != 0.0)
                r.tilt = t;
            const int32_t height = p.images[0]->workImage->height;
            double horizon = 0.5;
            if (!horizonForTilt(r.tilt, p.workFocalPixels(), height, horizon))
                return false;
            if (placed >= 0.0 && std::abs(horizon - placed) * height < kHorizonStep)
                horizon = placed;
            placed = horizon;
            setHorizon(o, horizon);
            return true;
        });
        if (aligned)
            placeByFit(fullCircle, true);
        return aligned;
    };
    const auto unmatchedPair = [&]() -> int32_t {
        for (size_t i = 1; i < p.images.size(); ++i) {
            const PanoImage* work = p.images[i]->workImage.get();
            if (work && work->overlapContrast > kMaximumOverlapContrast && !(i < confirmed.size() && confirmed[i] != 0))
                return int32_t(i);
        }
        return 0;
    };
    const auto canvasAngle = [&] {
        int32_t w = 0, h = 0;
        p.canvasSize(w, h);
        const double focal = p.workFocalPixels();
        return focal > 0.0 ? w / focal / kDegree : 0.0;
    };
    // Whether the last image overlaps the first: a row that shows its start
    // again at its end is a full circle whatever the focal estimate makes of
    // its angle (a lens estimate a few percent off, or one missing the
    // lens's distortion, measures a full turn anywhere from 320 to 390
    // degrees). Compared on a copy, so that the first image keeps its own
    // overlap. Over a nearly uniform meadow under a far ridge the last view
    // of a part of a row lies on the first almost anywhere along the ridge's
    // height, scoring 0.6 to 0.7 where no stretch of the two is shared, as
    // well as a weak true overlap: the closing pair must look at least as
    // much alike as the least alike of the row's own neighbours (on rings of
    // 8 to 12 views the true closing scored below the least alike neighbour,
    // on parts of those rings the closing scored above it), and the turn the
    // overlap leaves for the rest of the row must lie within the closing's
    // reach of a full turn. `turnScale` makes the canvas's angle the row's
    // turn (a tilted row warped level measures short).
    const auto closesOnItself = [&](double turnScale) {
        PanoImage* last = p.images.back()->workImage.get();
        const PanoImage* first = p.images.front()->workImage.get();
        if (p.images.size() < 3 || !last || !first || !last->hasStorage() || !first->hasStorage())
            return false;
        PanoImage copy(*first);
        if (findPairOverlap(last, &copy, false) != 1 || copy.overlapWidth <= 0 ||
            copy.overlapContrast > kMaximumOverlapContrast)
            return false;
        double leastAlike = 0.0;
        for (size_t i = 1; i < p.images.size(); ++i)
            if (const PanoImage* work = p.images[i]->workImage.get())
                leastAlike = std::max(leastAlike, work->overlapContrast);
        if (copy.overlapContrast > leastAlike)
            return false;
        const double focal = p.workFocalPixels();
        if (!(focal > 0.0))
            return false;
        const double turn = (canvasAngle() - copy.overlapWidth / focal / kDegree) * turnScale;
        return std::abs(turn / 360.0 - 1.0) <= kClosingReach;
    };
    // Whether a full circle's lens fit, where it placed every view, leaves
    // the last view no overlap with the first: its turn from the last view
    // back to the first is wider than a strip. Such a row is a part of a
    // ring that the closing test took for a whole one.
    const auto ringLeavesAGap = [&] {
        const size_t n = p.images.size();
        const double focal = p.workFocalPixels();
        if (n < 3 || viewTurns.size() != n - 1 || !(focal > 0.0))
            return false;
        if (std::any_of(viewTurns.begin(), viewTurns.end(), [](double t) { return std::isnan(t); }))
            return false;
        const PanoImage* last = p.images[n - 2]->workImage.get();
        if (!last)
            return false;
        return viewTurns.back() >= double(last->width + last->cutLeft + last->cutRight) / focal;
    };
    if (p.state->stage <= 1) {
        const std::vector<int32_t> keep = oneFramePerView(p);
        if (!keep.empty() && keep.size() < p.images.size()) {
            r.framesPerView = int32_t(std::lround(double(p.images.size()) / double(keep.size())));
            for (size_t i = p.images.size(); i-- > 0;)
                if (!std::binary_search(keep.begin(), keep.end(), int32_t(i)))
                    p.images.removeAt(i);
        }
    }
    if (p.images.size() < 2)
        return fail(L"A single-row panorama needs at least two images.");

    const double pastFullCircle = 360.0 * (1.0 + kClosingTolerance);
    // The focal length from which a row found to be a full circle is fitted
    // on its whole ring: the estimate scaled so that the row's steps, the
    // step from the last view back to the first included, add up to a full
    // turn (a barrel lens's middle views fit a focal length 37 % long, far
    // from where the ring's fit can find its way back). A row of images the
    // turn cannot be read from keeps the estimate.
    const auto ringFocal = [&](double cosTilt) {
        const double focal = focalLengthOf(o);
        const size_t n = p.images.size();
        const double pixels = p.workFocalPixels();
        if (n < 3 || !(pixels > 0.0) || !(cosTilt > 0.0))
            return focal;
        const PanoImage& a = *p.images.front()->workImage;
        const PanoImage& z = *p.images.back()->workImage;
        const double turn = (centreX(z) - centreX(a)) / pixels / kDegree * double(n) / double(n - 1) / cosTilt;
        if (!(turn > 0.0) || std::abs(turn / 360.0 - 1.0) > 0.5)
            return focal;
        return focal * turn / 360.0;
    };

    // The lens from the photos, refined by the focal estimate within its
    // range; without one the estimate searches freely.
    if (!align(false, metadata.focalLength35mm, 1))
        return fail(L"The images could not be aligned.");
    r.tilt = rowTiltFromEstimate(p);
    // A tilt the strip model cannot hold ends the stitch with its reason.
    const auto tiltBeyondReach = [&] {
        double horizon = 0.5;
        return !horizonForTilt(r.tilt, p.workFocalPixels(), p.images[0]->workImage->height, horizon);
    };
    const auto tiltRefused = [&] {
        const double focal = p.workFocalPixels();
        const int32_t height = p.images[0]->workImage->height;
        const double limit = std::atan((height / 2.0 - 1.0) / std::max(focal, 1.0)) / kDegree;
        return fail(format(L"The camera is tilted %.1f degrees %ls; a single row holds tilts of up to %.1f "
                           L"degrees (the horizon must lie in the pictures).",
                           std::abs(r.tilt), r.tilt > 0.0 ? L"down" : L"up", limit));
    };
    double turned = 0.0;
    if (std::abs(r.tilt) > kLevelTilt) {
        if (tiltBeyondReach())
            return tiltRefused();
        level = false;
        // Warped as if level, a tilted row's turn measures short by the
        // cosine of the tilt: enough to tell a full circle before it is
        // aligned again with its horizon.
        turned = canvasAngle() / std::cos(r.tilt * kDegree);
        r.fullCircle = turned > pastFullCircle || closesOnItself(1.0 / std::cos(r.tilt * kDegree));
        if (!align(r.fullCircle, r.fullCircle ? ringFocal(std::cos(r.tilt * kDegree)) : focalLengthOf(o),
                   r.fullCircle ? kRingFit : 2))
            return fail(L"The images could not be aligned.");
        if (r.fullCircle && ringLeavesAGap()) {
            r.fullCircle = false;
            if (!align(false, focalLengthOf(o), 2))
                return fail(L"The images could not be aligned.");
        }
    }
    if (!r.fullCircle) {
        if (const int32_t i = unmatchedPair())
            return fail(format(L"Images %d and %d do not overlap.", int(i), int(i + 1)));
        r.angle = canvasAngle();
        if (!(r.angle > 0.0))
            return fail(L"The images could not be aligned.");
        // A row that turns past a full circle shows its start again at its
        // end: aligned as a full circle, the last image's pair with the
        // first closes it.
        r.fullCircle = r.angle > pastFullCircle || closesOnItself(1.0);
        turned = r.angle;
        if (r.fullCircle && !align(true, ringFocal(1.0), kRingFit))
            return fail(format(L"The row turns by %.0f degrees but could not be closed to a full circle.", turned));
        if (r.fullCircle && ringLeavesAGap()) {
            // A part of a ring: stitched as the row it is, with the tilt and
            // the lens its fit measured.
            r.fullCircle = false;
            if (const double t = rowTiltFromEstimate(p); level && std::abs(t) > kLevelTilt) {
                r.tilt = t;
                if (tiltBeyondReach())
                    return tiltRefused();
                level = false;
            }
            if (!align(false, focalLengthOf(o), 2))
                return fail(L"The images could not be aligned.");
            if (const int32_t i = unmatchedPair())
                return fail(format(L"Images %d and %d do not overlap.", int(i), int(i + 1)));
            r.angle = canvasAngle();
        }
        // The ring's fit tells the tilt also where the middle views' estimate
        // could not be trusted and told none: a tilted ring is aligned again
        // with its horizon.
        if (r.fullCircle) {
            if (const double t = rowTiltFromEstimate(p); std::abs(t) > kLevelTilt) {
                r.tilt = t;
                ringTilt = true;
                if (tiltBeyondReach())
                    return tiltRefused();
                level = false;
                if (!align(true, focalLengthOf(o), 2))
                    return fail(
                        format(L"The row turns by %.0f degrees but could not be closed to a full circle.", turned));
            }
        }
    }
    // The closed circle measures the lens better than any estimate: one that
    // misses 360 degrees is aligned again with the focal length scaled to
    // close it, until it closes.
    for (int pass = 0; r.fullCircle; ++pass) {
        const int32_t closing = int32_t(p.images.size()) - 1;
        if (const int32_t i = unmatchedPair(); i > 0 && i < closing)
            return fail(format(L"Images %d and %d do not overlap.", int(i), int(i + 1)));
        const PanoImage& a = *p.images.front()->workImage;
        const PanoImage& z = *p.images.back()->workImage;
        r.angle = (centreX(z) - centreX(a)) / p.workFocalPixels() / kDegree;
        const double miss = std::abs(r.angle - 360.0) / 360.0;
        if (unmatchedPair() || miss > (pass == 0 ? kClosingReach : kClosingTolerance))
            return fail(format(L"The row turns by %.0f degrees but does not close to a full circle (%.1f degrees).",
                               turned, r.angle));
        if (miss < kClosedCircle || pass == kClosingPasses)
            break;
        if (!align(true, focalLengthOf(o) * r.angle / 360.0, 2))
            return fail(format(L"The row turns by %.0f degrees but could not be closed to a full circle.", turned));
    }
    if (!p.stitch(r.fullCircle, false, nullptr, nullptr, true))
        return fail(L"The aligned images could not be blended.");
    r.ok = true;
    return r;
}

} // namespace vdr::singlerow
