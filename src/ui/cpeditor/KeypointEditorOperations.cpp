// The control-point editor's operations on whole links.

#include <algorithm>

#include "matching/ControlPointModel.h"
#include "matching/ControlPointStatistics.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "ui/ProgressDialog.h"
#include "ui/cpeditor/KeypointEditorDialog.h"
#include "view/renderers/EditorRenderer.h"

namespace vdr {

void KeypointEditorDialog::on_delLinkButton_clicked()
{
    if (!copy || selectedPair < 0 || size_t(selectedPair) >= copy->pairs.size())
        return;
    copy->pairs.remove(copy->pairs[size_t(selectedPair)]);
    copy->modified = true;
    selectedPair = -1;
    openedLink = -1;
    selectedLink = -1;
    leftRenderer->pairIndex = rightRenderer->pairIndex = -1;
    linkView->selectionModel()->clearSelection();
    buildLinkList();
    fillLinkTable();
    kpView->selectionModel()->clearSelection();
    // The images stay shown; a pair of the same two images would be found
    // again here.
    buildPointList();
    fillPointTable();
    delLinkButton->setEnabled(selectedPair >= 0);
    leftRenderer->pairIndex = rightRenderer->pairIndex = selectedPair;
    repaintViews();
}

void KeypointEditorDialog::commitCopy()
{
    copy->removeEmptyPairs();
    copy->copyImagePairs(copy->pairs, panorama->imageMatch.pairs);
    // Changed points: orientation, optimisation and exposure fit run again.
    if (copy->modified && panorama->state)
        panorama->state->stage = 3;
    leftRenderer->model = rightRenderer->model = nullptr;
    copy.reset();
}

void KeypointEditorDialog::startFreshCopy()
{
    copy = panorama->controlPointModel();
    copy->copyImagePairs(panorama->imageMatch.pairs, copy->pairs);
    copy->modified = false;
    leftRenderer->model = rightRenderer->model = copy.get();
}

void KeypointEditorDialog::reselectShownImages()
{
    on_rightImgRow_currentCellChanged(0, rightImgRow->currentColumn(), -1, -1);
    on_leftImgRow_currentCellChanged(0, leftImgRow->currentColumn(), -1, -1);
}

void KeypointEditorDialog::on_removeBadButton_clicked()
{
    if (!copy || !panorama)
        return;
    if (++removeBadCount >= 3)
        removeBadButton->setEnabled(false);
    beginProgress(0, this);
    commitCopy();
    // The committed edits are aligned first, so that the removal judges
    // the points by the current fit.
    panorama->alignImages(false, false, false, false, false, true, true);
    if (KvMatching::PairGroup* group = panorama->imageMatch.largestGroup())
        KvMatching::removeBadControlPoints(group, panorama->imageMatch, false);
    if (panorama->state)
        panorama->state->stage = 3;
    panorama->alignImages(false, false, false, true, false, true, true);
    changed = false;
    startFreshCopy();
    buildLinkList();
    fillLinkTable();
    buildPointList();
    fillPointTable();
    endProgress();
    reselectShownImages();
    show();
}

} // namespace vdr
