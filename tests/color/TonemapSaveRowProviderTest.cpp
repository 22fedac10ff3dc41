#include "color/PostProcessTonemap.h"
#include "color/TonemapSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "color/InternalCMS.h"
#include "color/OutputDither.h"
#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "platform/FileSystem.h"

namespace {

using KvRenderer::StreamImage;

void ensureImageSystem()
{
    if (vdr::isImageSystemInitialized())
        return;
    const std::wstring base = vdr::platform::userTempFolder();
    ASSERT_FALSE(base.empty());
    const std::wstring folder = base + L"swap-colour-tests/";
    ASSERT_TRUE(vdr::platform::makePrivateFolder(folder));
    vdr::initImageSystem(folder);
}

class TonemapSaveRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureImageSystem();
        vdr::hdr::initHdrTables();
        settings.saturation = 1.3f;
        tm = std::make_unique<vdr::hdr::PostProcessTonemap>(&settings, &mode, &vdr::globalCMS());
    }
    void TearDown() override { vdr::saveRowContext = vdr::SaveRowContext(); }

    vdr::TonemapSettings settings;
    int32_t mode = 2;
    std::unique_ptr<vdr::hdr::PostProcessTonemap> tm;
};

uint16_t halfBits(float v) { return vdr::floatToHalf(v).bits; }

// A merged HDR row saved into integer outputs goes through the tone mapper,
// opacities above 1 included, and halving for the 15-bit type.
TEST_F(TonemapSaveRows, HalfRowsIntoIntegerOutputsAreToneMapped)
{
    const float pixels[][4] = {
        {0.2f, 0.5f, 3.0f, 1.0f}, {40.0f, 8.0f, 0.01f, 1.5f}, {0.1f, 0.1f, 0.1f, 0.4970703125f},
        {1e4f, 1e4f, 1e4f, 2.0f}, {0.3f, 0.2f, 0.1f, 0.0f},
    };
    const int n = 5;
    std::vector<uint16_t> source;
    for (const auto& p : pixels)
        for (float v : p)
            source.push_back(halfBits(v));
    StreamImage image(n, 2, vdr::kPixelRgbaHalf, true, 0);
    uint8_t* row = image.lockRow(1, false, 0);
    std::memcpy(row, source.data(), source.size() * 2);
    image.unlockRow(1);

    for (int32_t type : {int32_t(vdr::kPixelRgba8), int32_t(vdr::kPixelRgba16), int32_t(vdr::kPixelRgba15)}) {
        SCOPED_TRACE(type);
        const size_t bytes = size_t(vdr::pixelTypeBytes(type)) * n;
        std::vector<uint8_t> output(bytes, 0xCD), expected(bytes, 0xEE);
        // Into 8 bits with the thresholds of the source's row 1.
        if (type == vdr::kPixelRgba8)
            ASSERT_TRUE(vdr::convertRowDithered(&vdr::globalCMS(), tm.get(), source.data(), vdr::kPixelRgbaHalf,
                                                expected.data(), type, 0, n, false, 1));
        else
            tm->convertRow(source.data(), vdr::kPixelRgbaHalf, expected.data(), type, 0, n, false);
        vdr::saveRowContext.outputRow = output.data();
        vdr::saveRowContext.outputPixelType = type;
        vdr::saveRowContext.pixelCount = n;
        vdr::saveRowContext.converter = &vdr::globalCMS();
        vdr::saveRowContext.toneMapper = tm.get();
        vdr::saveRowContext.rowOffset = 1;
        uint8_t* out = vdr::saveRowProvider(&image, 0, true);
        ASSERT_EQ(out, output.data());
        EXPECT_EQ(output, expected);
        if (type == vdr::kPixelRgba15) {
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 3; ++c) {
                    uint16_t v;
                    std::memcpy(&v, &output[8 * i + 2 * c], 2);
                    EXPECT_LE(v, 32767) << i << "," << c;
                }
        }
        if (type == vdr::kPixelRgba8) {
            EXPECT_EQ(output[4 * 2 + 3], 127); // half opacity: truncated, not rounded
        }
    }
}

} // namespace
