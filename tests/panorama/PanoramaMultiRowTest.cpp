#include "panorama/PanoramaMultiRow.h"

#include <gtest/gtest.h>

#include <memory>

#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaState.h"
#include "panorama/RegistrationConfig.h"

namespace {

struct Records {
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
};

TEST(PanoramaMultiRowInterface, NewPanoramaIsMultiRowWithTheDetectionPresetApplied)
{
    Records r;
    r.options.detectionQuality = 3;
    r.options.registrationConfig.applyQualityPreset(0);
    auto p = std::make_unique<vdr::PanoramaMultiRow>(L"e2e", 1, &r.state, &r.options, &r.metadata,
                                                     vdr::PanoramaMultiRow::PreviewCallback{});
    EXPECT_EQ(p->kind, vdr::kPanoramaMultiRow);
    EXPECT_TRUE(p->images.empty());
    EXPECT_EQ(r.state.stage, 0);
    EXPECT_EQ(r.options.registrationConfig.qualityLevel, 3);
    EXPECT_EQ(r.options.registrationConfig.detectionSize, 680);
    EXPECT_FALSE(p->presetChanged);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p.get()) % 64, 0u);
    EXPECT_EQ(p->selectedImages.size(), 0u);
    EXPECT_EQ(p->thumbsPerRow, 4);
    EXPECT_DOUBLE_EQ(p->panoramaRange.extent[1], 360.0);
}

} // namespace
