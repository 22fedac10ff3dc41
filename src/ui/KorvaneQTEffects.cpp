// The effect command of the main window: an effect of the effects plug-in
// asks whether it may run, shows its settings over the rendered panorama
// and, when they are applied, runs over the whole result and records
// itself in the result's edit steps.

#include "ui/KorvaneQT.h"

#include <atomic>

#include <QAction>
#include <QApplication>

#include "image/StreamImage.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaState.h"
#include "threading/ThreadPool.h"
#include "ui/CommandScopes.h"
#include "ui/CommandSteps.h"
#include "ui/CustomEvents.h"
#include "ui/MDIChildWin.h"
#include "ui/PFilters.h"

namespace vdr {

namespace {

// The image of the most recent effect command; pool workers of the effect
// read it, so it is atomic.
std::atomic<KvRenderer::StreamImage*> effectImage{nullptr};

} // namespace

uint8_t* effectRowLock(int32_t row, int32_t flag)
{
    KvRenderer::StreamImage* image = effectImage.load(std::memory_order_acquire);
    if (!image || row < 0 || row >= image->height)
        return nullptr;
    // The protocol's flag is 0 for a row the effect writes.
    return image->lockRow(row, flag != 0, ThreadPool::currentWorkerSlot());
}

void effectRowUnlock(int32_t row)
{
    KvRenderer::StreamImage* image = effectImage.load(std::memory_order_acquire);
    if (image && row >= 0 && row < image->height)
        image->unlockRow(row);
}

void KorvaneQT::effect_triggered()
{
    effectTriggered(qobject_cast<QAction*>(sender()));
}

void KorvaneQT::effectTriggered(QAction* action)
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || !action || !effects)
        return;
    const int32_t actionId = action->data().toInt();
    const auto found = effects->entries.find(actionId - kFirstEffectAction);
    if (found == effects->entries.end() || found->second.kind != 1 || !found->second.entry)
        return;
    const EffectsEntryFunction entry = found->second.entry;
    int64_t go = 0;
    entry(effects_command::kConfirm, nullptr, &go);
    if (go == 0)
        return;
    KvRenderer::StreamImage* result = pano->result.get();
    if (!result)
        return;

    effectImage.store(result, std::memory_order_release);
    EffectsHostRecord job;
    job.width = result->width;
    job.height = result->height;
    job.width2 = result->width;
    job.lastRow = result->height - 1;
    job.pixelType = int32_t(result->pixelType);
    job.rowAccess = &effectRowLock;
    job.rowRelease = &effectRowUnlock;
    job.panorama = pano;
    effects->setHostRecord(&job);
    int32_t apply = 0;
    entry(effects_command::kRunDialog, &effects->hostRecord, &apply);
    if (apply != 1)
        return;
    {
        const OverrideCursorScope cursor;
        const ProgressScope progress(0, nullptr);
        setProgressStatus(L"Filter anwenden");
        effects->applyFilter(pano, result, nullptr, &pano->resultHistory, actionId);
        w->document()->state.modified = 1;
    }
    w->invalidateView(6);
    sendToMainWindow(*this, kThumbnailRenderEvent);
}

} // namespace vdr
