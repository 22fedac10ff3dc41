// The control-point editor's matching of two areas the user drew: from
// the current alignment when it fits well, else by the features'
// descriptors, merged into the copy without doubling a listed point.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "io/PanoramaOptions.h"
#include "matching/ControlPointModel.h"
#include "matching/FeatureMatch.h"
#include "matching/ImageMatch.h"
#include "matching/MatchingImgPair.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "ui/ProgressDialog.h"
#include "ui/cpeditor/KeypointEditorDialog.h"
#include "view/renderers/EditorRenderer.h"

namespace vdr {

namespace {

trect orderedArea(const EditorRenderer& renderer)
{
    const tpoint a = renderer.areaStart;
    const tpoint b = renderer.areaEnd;
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool areaSet(const EditorRenderer& renderer)
{
    return !(renderer.areaStart.x == -1 && renderer.areaStart.y == -1 && renderer.areaEnd.x == -1 &&
             renderer.areaEnd.y == -1);
}

void resetArea(EditorRenderer& renderer)
{
    renderer.areaStart = {-1, -1};
    renderer.areaEnd = {-1, -1};
}

bool samePixel(double ax, double ay, double bx, double by)
{
    return int32_t(ax) == int32_t(bx) && int32_t(ay) == int32_t(by);
}

} // namespace

void KeypointEditorDialog::matchAreaRequest()
{
    if (!copy || !panorama || !areaSet(*leftRenderer) || !areaSet(*rightRenderer))
        return;
    const trect leftRect = orderedArea(*leftRenderer);
    const trect rightRect = orderedArea(*rightRenderer);
    resetArea(*leftRenderer);
    resetArea(*rightRenderer);
    // An image is not matched with itself: the areas only go.
    if (shownLeftImage == shownRightImage || shownLeftImage < 0 || shownRightImage < 0) {
        repaintViews();
        return;
    }
    beginProgress(0, this);
    matchArea(shownLeftImage, shownRightImage, leftRect, rightRect);
    endProgress();
    buildLinkList();
    fillLinkTable();
    buildPointList();
    onkpView_sortIndicatorChanged(pointSortColumn, pointSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    leftRenderer->pairIndex = rightRenderer->pairIndex = selectedPair;
    kpView->selectionModel()->clearSelection();
    delLinkButton->setEnabled(selectedPair >= 0);
    repaintViews();
    copy->modified = true;
}

std::unique_ptr<MatchingImgPair> KeypointEditorDialog::findAreaMatches(int32_t leftImage, int32_t rightImage,
                                                                       const trect& leftRect, const trect& rightRect)
{
    const bool geometric = geometricMatching();
    // The two-image list holds a reference on both images while they are matched.
    InputImages two;
    two.append(panorama->images[size_t(leftImage)]);
    two.append(panorama->images[size_t(rightImage)]);
    const InputImage& left = *two[0];
    const InputImage& right = *two[1];
    auto sizeOf = [](const InputImage& image) {
        const PanoImage* work = image.workImage ? image.workImage.get() : image.image.get();
        return work ? tpoint{work->width, work->height} : tpoint{};
    };
    auto focalOf = [](const InputImage& image) {
        if (!image.image)
            return 0.0;
        const int32_t lensKind = image.geometry.distortion ? image.geometry.distortion->lensKind : 0;
        return focalLengthPixels(*image.image, image.geometry.fieldOfView, lensKind);
    };
    const tpoint leftSize = sizeOf(left);
    const tpoint rightSize = sizeOf(right);
    const double leftFocal = focalOf(left);
    const double rightFocal = focalOf(right);
    auto hasKeypoints = [](const InputImage& image) {
        return image.keypoints.valid || !image.keypoints.keypoints.empty();
    };
    if (!hasKeypoints(left) || !hasKeypoints(right))
        panorama->featureExtractionAndDescription();

    const KvMatching::PairGroup* group = panorama->imageMatch.largestGroup();
    jobLog("RMSER: %.2f", group ? group->rmsError : -1.0);
    jobLog("Areas: [%d %d], [%d %d]  --  [%d %d], [%d %d]", leftRect.left, leftRect.top, leftRect.right,
           leftRect.bottom, rightRect.left, rightRect.top, rightRect.right, rightRect.bottom);

    const _REGISTRATION_CONFIG& config = panorama->options->registrationConfig;
    const bool fisheye = panorama->options->mrBarrelMode == 4;
    if (geometric) {
        auto pair = std::make_unique<MatchingImgPair>(panorama->images, leftImage, rightImage, leftSize, rightSize,
                                                      leftFocal, rightFocal, 0, left.geometry.distortion.get(),
                                                      right.geometry.distortion.get(), false);
        // Re-estimated only inside the two areas, by the distance alone.
        if (panorama->reestimatePair(*pair, &leftRect, &rightRect, {}, false, 0.02))
            return pair;
    }
    KvMatching::FeatureMatch search(&config);
    const std::vector<const trect*> rects{&leftRect, &rightRect};
    search.findNeighbours(two, &rects, 0, nullptr, nullptr);
    const int32_t links = KvMatching::countLinkedFeatures(two, 0, 1);
    auto pair = std::make_unique<MatchingImgPair>(two, 0, 1, leftSize, rightSize, leftFocal, rightFocal, links,
                                                  left.geometry.distortion.get(), right.geometry.distortion.get(),
                                                  false);
    pair->ransacFilter(false, fisheye, config, -1, _tpointd{-1.0, -1.0}, 0.0, false);
    pair->referenceCount = int32_t(pair->controlPoints.size());
    pair->areaFilter(config.maxPairControlPoints);
    return pair;
}

void KeypointEditorDialog::matchArea(int32_t leftImage, int32_t rightImage, const trect& leftRect,
                                     const trect& rightRect)
{
    const int32_t count = int32_t(panorama->images.size());
    if (leftImage < 0 || rightImage < 0 || leftImage >= count || rightImage >= count)
        return;
    mergeAreaPoints(*findAreaMatches(leftImage, rightImage, leftRect, rightRect));
}

void KeypointEditorDialog::mergeAreaPoints(const MatchingImgPair& found)
{
    if (!copy || shownLeftImage < 0 || shownRightImage < 0)
        return;
    selectedPair = findSelectedPair();
    for (const ControlPoint& p : found.controlPoints) {
        bool listed = false;
        if (selectedPair >= 0) {
            for (const PointListEntry& e : pointList) {
                // The entry's positions in the shown left and right image.
                const double lx = pairSwapped ? e.x2 : e.x1;
                const double ly = pairSwapped ? e.y2 : e.y1;
                const double rx = pairSwapped ? e.x1 : e.x2;
                const double ry = pairSwapped ? e.y1 : e.y2;
                if (samePixel(lx, ly, p.x1, p.y1) || samePixel(rx, ry, p.x2, p.y2)) {
                    listed = true;
                    break;
                }
            }
        }
        if (listed)
            continue;
        const int32_t index = copy->findOrCreatePair(shownLeftImage, shownRightImage);
        MatchingImgPair& target = *copy->pairs[size_t(index)];
        target.rmsError = -1.0;
        copy->modified = true;
        if (target.index1 == shownLeftImage)
            target.addControlPoint(p.x1, p.y1, p.x2, p.y2, false, 0);
        else
            target.addControlPoint(p.x2, p.y2, p.x1, p.y1, false, 0);
    }
}

} // namespace vdr
