#pragma once

// The least panorama over the base model: the loaded image is its own work
// image, and the roll-backs only set the stage. It lets the base be tested
// on its own.

#include <string>

#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaState.h"

namespace korvane::test {

// The document's records, a base of its own so that they outlive the
// panorama's destructor, which resets the options.
struct TestPanoramaRecords {
    // hdrMode: the document's HDR mode as the panorama's constructor sees it.
    explicit TestPanoramaRecords(int32_t hdrMode) { documentOptions.hdrMode = hdrMode; }

    vdr::PanoramaState documentState;
    vdr::PanoramaOptions documentOptions;
    vdr::PanoramaMetadata documentMetadata;
};

class TestPanorama : private TestPanoramaRecords, public vdr::PanoramaBase {
public:
    explicit TestPanorama(int32_t number = 0, int32_t hdrMode = 0);

    bool backupWorkImages() override { return setStage(2); }
    bool rollBackToStage2() override { return setStage(2); }
    bool restorePairOverlap(int32_t) override { return true; }
    bool rollBackToStage5() override { return setStage(5); }
    bool rollBackToStage10() override { return setStage(10); }
    bool discardRenderedResult() override { return true; }
    bool outputSize(int& width, int& height, vdr::_tmapping*) override;
    bool renderToFile(const std::wstring&) override { return false; }
    bool saveAsImage(vdr::PluginEntryFunction, vdr::PluginParamBlock*, vdr::PluginOutSlot*, const ImageHandOff&, bool,
                     bool) override
    {
        return false;
    }
    bool updateExposureLUTs(int32_t) override { return true; }
    bool updateAllExposureLUTs() override { return true; }
    // An imported panorama image would answer true.
    bool isPanoramaAngleSet() override { return angleSet; }
    void updateBounds(int32_t) override {}
    // The work image is a copy of the loaded image.
    bool prepareWorkImage(vdr::InputImage* image, bool applyExifOrientation, bool convert) override;
    bool beginLayerRender() override { return false; }
    bool renderLayer(int32_t) override { return false; }
    bool endLayerRender() override { return false; }
    int32_t renderPanorama(vdr::StreamImage*&, bool, bool) override { return 0; }
    bool updateAngleRange(int32_t) override { return true; }

    bool angleSet = false;

private:
    bool setStage(int32_t stage)
    {
        state->stage = stage;
        return true;
    }
};

} // namespace korvane::test
