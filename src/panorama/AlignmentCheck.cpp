#include "panorama/AlignmentCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "interpolation/AutoCrop.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/Translate.h"
#include "panorama/PanoramaMultiRow.h"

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

} // namespace

AlignmentFailure checkAlignment(PanoramaMultiRow& p)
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
    if (group->rmsError > kPoorError)
        return failed(AlignmentFailure::kPoorFit, formatted("group error %.3f above %.1f", group->rmsError, kPoorError));

    const PanoramaOptions& options = *p.options;
    const InputImage* reference = p.selectedImages[0];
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
    return {};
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
