// Rendering, output, roll-back and work images of the multi-row panorama.
// Until the render lands these are placeholders: the renders answer their
// failure value; the work-image operations do the least the alignment
// needs (a work image per loaded image, the stage lowered by a roll-back).

#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "image/StreamImage.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"

namespace vdr {

void PreviewBufferRelease::operator()(KvRenderer::PreviewBuffer*) const {}

void PanoramaMultiRow::cancelLivePreview() {}
void PanoramaMultiRow::createPreviewBuffer(PreviewCallback) {}

int32_t PanoramaMultiRow::renderPanorama(StreamImage*& out, bool, bool)
{
    out = nullptr;
    return 1;
}

int32_t PanoramaMultiRow::render(StreamImage*& out, double, tFOVSection&, int32_t, bool, bool)
{
    out = nullptr;
    return 1;
}

bool PanoramaMultiRow::outputSizeFor(int32_t& width, int32_t& height, tFOVSection&, double, int32_t)
{
    width = height = 0;
    return false;
}

bool PanoramaMultiRow::outputSize(int& width, int& height, _tmapping*)
{
    width = height = 0;
    return false;
}

void PanoramaMultiRow::canvasSize(int32_t& width, int32_t& height) { PanoramaBase::canvasSize(width, height); }
double PanoramaMultiRow::fullCircleWidth() { return 10.0; }
bool PanoramaMultiRow::beginLayerRender() { return false; }
bool PanoramaMultiRow::beginLayerRender(PluginPageRecord*, int32_t*, int32_t*, int32_t, bool) { return false; }
bool PanoramaMultiRow::renderLayer(int32_t) { return false; }
bool PanoramaMultiRow::renderLayer(int32_t, PluginPageRecord*) { return false; }
bool PanoramaMultiRow::endLayerRender() { return false; }

bool PanoramaMultiRow::renderToFile(const std::wstring&) { return false; }
bool PanoramaMultiRow::saveAsImage(const std::wstring&) { return false; }

bool PanoramaMultiRow::saveAsImage(PluginEntryFunction, PluginParamBlock*, PluginOutSlot* out, const InteractiveExport&,
                                   bool, bool)
{
    if (out)
        *out = 0;
    return false;
}

bool PanoramaMultiRow::panoramaGeometry() { return false; }
void PanoramaMultiRow::panoramaGeometry(PanoramaGeometry& record) { record = PanoramaGeometry(); }

bool PanoramaMultiRow::backupWorkImages()
{
    state->stage = 2;
    return true;
}

bool PanoramaMultiRow::rollBackToStage2()
{
    if (state->stage < 3)
        return true;
    result.reset();
    state->stage = 2;
    return true;
}

bool PanoramaMultiRow::rollBackToStage5()
{
    if (state->stage < 5)
        return true;
    result.reset();
    state->stage = 5;
    return true;
}

bool PanoramaMultiRow::rollBackToStage10()
{
    if (state->stage < 10)
        return true;
    result.reset();
    state->stage = 10;
    return true;
}

bool PanoramaMultiRow::discardRenderedResult()
{
    if (state->stage < 10)
        return true;
    result.reset();
    if (state->stage != 11)
        state->stage = 10;
    return true;
}

bool PanoramaMultiRow::prepareWorkImage(InputImage* image, bool, bool)
{
    return image && image->makeWorkImage(options->previewScale, &colorManagement->cms);
}

int32_t PanoramaMultiRow::replaceImage(InputImage*, int32_t, bool, std::vector<int32_t>*) { return -1; }
bool PanoramaMultiRow::reloadWorkImages() { return true; }
void PanoramaMultiRow::releaseFullImage(int32_t) {}
void PanoramaMultiRow::loadFullImage(int32_t) {}
InputImage* PanoramaMultiRow::nextSelectedImage(int32_t) { return nullptr; }
InputImage* PanoramaMultiRow::previousSelectedImage(int32_t) { return nullptr; }

int32_t PanoramaMultiRow::indexOfImage(const InputImage* image) const
{
    const int32_t index = images.indexOf(image);
    return index < 0 ? 0 : index;
}

bool isCylindricalFamilyKind(int32_t) { return false; }
uint8_t* convertOutputRow(int32_t) { return nullptr; }

} // namespace vdr
