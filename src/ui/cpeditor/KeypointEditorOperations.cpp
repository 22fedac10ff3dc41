// The control-point editor's operations on whole links.

#include <algorithm>
#include <vector>

#include "app/TrFormat.h"
#include "io/PanoramaOptions.h"
#include "matching/ControlPointModel.h"
#include "matching/ControlPointStatistics.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/UiCallbacks.h"
#include "ui/cpeditor/KeypointEditorDialog.h"
#include "view/renderers/EditorRenderer.h"

namespace vdr {

namespace {

QString trText(const char* source)
{
    return QCoreApplication::translate("QObject", source);
}

void invalidateCurrentView(int32_t level)
{
    if (MDIChildWin* window = mainWindow ? mainWindow->currentDocumentWindow() : nullptr)
        window->invalidateView(level);
}

int32_t largestGroupLinks(const PanoramaMultiRow& panorama)
{
    const KvMatching::PairGroup* group = panorama.imageMatch.largestGroup();
    return group ? int32_t(group->pairs.size()) : 0;
}

} // namespace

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

void KeypointEditorDialog::restartAfterCommit()
{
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
        KvMatching::removeBadControlPoints(group, panorama->imageMatch, panorama->options->mrBarrelMode == 4);
    if (panorama->state)
        panorama->state->stage = 3;
    panorama->alignImages(false, false, false, true, false, true, true);
    restartAfterCommit();
}

bool KeypointEditorDialog::geometricMatching() const
{
    const KvMatching::PairGroup* group = panorama ? panorama->imageMatch.largestGroup() : nullptr;
    return group && !group->pairs.empty() && group->rmsError < 1.5;
}

void KeypointEditorDialog::commitAndRealign(bool registration, bool keepDistortion, bool skipLinkRound)
{
    if (!copy || !panorama)
        return;
    beginProgress(0, this);
    commitCopy();
    PanoramaOptions& options = *panorama->options;
    options.layout.focalSearch = options.focalMode;
    panorama->alignImages(false, registration, false, keepDistortion, false, skipLinkRound, true);
    restartAfterCommit();
    invalidateCurrentView(0);
}

void KeypointEditorDialog::on_alignButton_clicked()
{
    commitAndRealign(false, false, true);
}

void KeypointEditorDialog::redistributionProgress(double fraction)
{
    uiProgressFraction((redistributionPair + fraction) / std::max(redistributionCount, 1));
}

void KeypointEditorDialog::on_newControlPointsButton_clicked()
{
    if (!copy || !panorama)
        return;
    beginProgress(0, this);
    const bool geometric = geometricMatching();
    const size_t count = copy->pairs.size();
    if (count == 0) {
        endProgress();
        return;
    }
    std::vector<uint8_t> done(count, 0);
    redistributionCount = int32_t(count);
    if (geometric)
        panorama->GeometricRearrangeControlPoints(true, copy->pairs, done.data());
    for (size_t i = 0; i < count; ++i) {
        if (done[i] || !copy->pairs[i])
            continue;
        redistributionPair = int32_t(i);
        panorama->matchImagePair(*copy->pairs[i], [this](double f) { redistributionProgress(f); });
    }
    endProgress();
    buildLinkList();
    fillLinkTable();
    buildPointList();
    fillPointTable();
    repaintViews();
    copy->modified = true;
    commitAndRealign(true, true, false);
    removeBadCount = std::max(removeBadCount - 1, 0);
    removeBadButton->setEnabled(removeBadCount < 3);
}

QString KeypointEditorDialog::furtherLinksMessage(int32_t n)
{
    if (n == 1)
        return trText(QT_TRANSLATE_NOOP("QObject", "Es wurde eine Bildverknüpfung ergänzt."));
    if (n > 1)
        return QString::fromStdWString(
            trFormat("QObject", QT_TRANSLATE_NOOP("QObject", "Es wurden %d Bildverknüpfungen ergänzt."), 256, n));
    return trText(QT_TRANSLATE_NOOP("QObject", "Es konnten keine weiteren Bilder verknüpft werden."));
}

void KeypointEditorDialog::on_addImgLinksButton_clicked()
{
    if (!copy || !panorama)
        return;
    beginProgress(0, this);
    const int32_t linksBefore = largestGroupLinks(*panorama);
    const size_t pairsBefore = copy->pairs.size();
    const int32_t added =
        panorama->addImageLinks(copy->pairs, [](double f) { uiProgressFraction(f); }, false);
    endProgress();
    if (copy->pairs.size() > pairsBefore)
        copy->modified = true;
    if (added > 0)
        commitAndRealign(true, false, false);
    informationBox(this, trText(QT_TRANSLATE_NOOP("QObject", "Information")),
                   furtherLinksMessage(largestGroupLinks(*panorama) - linksBefore));
    buildLinkList();
    fillLinkTable();
    buildPointList();
    fillPointTable();
    repaintViews();
}

} // namespace vdr
