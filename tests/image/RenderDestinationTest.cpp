#include "image/RenderDestination.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "color/InternalCMS.h"
#include "color/OutputDither.h"
#include "color/PostProcessTonemap.h"
#include "color/TonemapSettings.h"
#include "image/BaseImage.h"
#include "image/BlenderProgress.h"
#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "platform/FileSystem.h"

namespace vdr {
namespace {

using KvRenderer::StreamImage;

// Stream images need the image system; it is left running for the other
// tests of this executable.
class StreamDestination : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!isImageSystemInitialized())
            initImageSystem(platform::userTempFolder());
    }
};

// ---------------------------------------------------------------------------
// RenderInImgData

TEST(RenderInImgData, WithoutTargetReportsRgba8AndNoBytes)
{
    RenderInImgData destination;
    EXPECT_EQ(destination.pixelType(), 4);
    EXPECT_EQ(destination.bytesPerPixel(), 0);
}

TEST(RenderInImgData, HandsOutTargetAndMaskRows)
{
    tbaseImageData target(5, 3, kPixelRgba16);
    tbaseImageData mask(5, 3, kPixelGray8);

    RenderInImgData maskless(&target);
    EXPECT_EQ(maskless.pixelType(), kPixelRgba16);
    EXPECT_EQ(maskless.bytesPerPixel(), 8);
    EXPECT_EQ(maskless.width(), 5);
    EXPECT_EQ(maskless.height(), 3);
    EXPECT_EQ(maskless.lockRow(2, false), target.getRow(2));
    EXPECT_EQ(maskless.lockRow(1, true), target.getRow(1));
    EXPECT_EQ(maskless.lockMaskRow(0, true), nullptr) << "no mask: renderers treat it as maskless";

    RenderInImgData masked(&target, &mask);
    EXPECT_EQ(masked.lockMaskRow(2, false), mask.getRow(2));
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(masked.lockLayerRow(0, k), nullptr);
        EXPECT_EQ(masked.lockLayerMaskRow(0, k), nullptr);
    }
    masked.hook();
}

// ---------------------------------------------------------------------------
// RenderInStreamImage

TEST_F(StreamDestination, StreamTargetRowsKeepWhatIsWritten)
{
    StreamImage target(6, 4, kPixelRgba8, true, 0);
    RenderInStreamImage destination(&target);
    EXPECT_EQ(destination.pixelType(), kPixelRgba8);
    EXPECT_EQ(destination.bytesPerPixel(), 4);
    EXPECT_EQ(destination.width(), 6);
    EXPECT_EQ(destination.height(), 4);

    uint8_t* row = destination.lockRow(3, false);
    ASSERT_NE(row, nullptr);
    std::memset(row, 0x5A, 24);
    destination.unlockRow(3);

    const uint8_t* again = target.lockRow(3, true, 0);
    EXPECT_EQ(again[23], 0x5A);
    target.unlockRow(3);

    EXPECT_EQ(destination.lockMaskRow(0, true), nullptr);
}

TEST_F(StreamDestination, LayerMasksExistOnlyWithADestinationMask)
{
    StreamImage target(4, 2, kPixelRgbaHalf, true, 2);
    StreamImage mask(4, 2, kPixelGray8, true, 0);
    StreamImage layer(4, 2, kPixelRgbaHalf, true, 2);
    StreamImage layerMask(4, 2, kPixelGray8, true, 0);

    RenderInStreamImage destination(&target);
    for (int32_t k = 0; k < RenderInStreamImage::layerCount; ++k) {
        destination.layers[k] = &layer;
        destination.layerMasks[k] = &layerMask;
    }
    EXPECT_EQ(destination.lockLayerMaskRow(1, 0), nullptr) << "no destination mask";

    uint8_t* layerRow = destination.lockLayerRow(1, 2);
    ASSERT_NE(layerRow, nullptr);
    layerRow[0] = 0x77;
    destination.unlockLayerRow(1, 2);

    destination.mask = &mask;
    uint8_t* maskRow = destination.lockMaskRow(1, false);
    ASSERT_NE(maskRow, nullptr);
    destination.unlockMaskRow(1);
    uint8_t* layerMaskRow = destination.lockLayerMaskRow(1, 1);
    ASSERT_NE(layerMaskRow, nullptr);
    layerMaskRow[0] = 0x33;
    destination.unlockLayerMaskRow(1, 1);

    EXPECT_EQ(layer.readByte((int64_t(1) << 32) | 0), 0x77);
    EXPECT_EQ(layerMask.readByte((int64_t(1) << 32) | 0), 0x33);
}

// ---------------------------------------------------------------------------
// Save-row provider

// Restores the process-wide save context after each case.
class SaveRows : public StreamDestination {
protected:
    void TearDown() override { saveRowContext = SaveRowContext(); }

    // Points the context at a fresh output row of `count` pixels of `type`,
    // filled with a marker so that a row left unconverted shows.
    void prepareOutput(int32_t type, int32_t count)
    {
        output.assign(static_cast<size_t>(pixelTypeBytes(type)) * count, 0xCD);
        saveRowContext.outputRow = output.data();
        saveRowContext.outputPixelType = type;
        saveRowContext.pixelCount = count;
    }

    std::vector<uint8_t> output;
};

void writeFloatRow(StreamImage& image, int32_t row, const std::vector<float>& values)
{
    uint8_t* p = image.lockRow(row, false, 0);
    std::memcpy(p, values.data(), values.size() * sizeof(float));
    image.unlockRow(row);
}

TEST_F(SaveRows, WithoutConverterTheGlobalConverterEncodes)
{
    StreamImage image(2, 3, kPixelRgbaFloat, true, 0);
    writeFloatRow(image, 2, {0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.1f, 1.0f, 0.5f});
    prepareOutput(kPixelRgba8, 2);
    saveRowContext.rowOffset = 1;

    uint8_t* row = saveRowProvider(&image, 1, true);
    ASSERT_EQ(row, output.data());
    const float source[8] = {0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.1f, 1.0f, 0.5f};
    uint8_t expected[8];
    // Into 8 bits with the thresholds of the source's row 2.
    ASSERT_TRUE(convertRowDithered(&globalCMS(), nullptr, source, kPixelRgbaFloat, expected, kPixelRgba8, 0, 2,
                                   false, 2));
    EXPECT_EQ(std::vector<uint8_t>(row, row + 8), std::vector<uint8_t>(expected, expected + 8));
}

TEST_F(SaveRows, ConverterPathsByPixelTypePair)
{
    struct Case {
        const char* name;
        uint32_t sourceType;
        int32_t outputType;
        std::vector<uint8_t> sourcePixel;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"8-bit to 8-bit copies", kPixelRgba8, kPixelRgba8, {1, 2, 3, 4}, {1, 2, 3, 4}},
        // 0x5500 x 255 / 65535 = 84.67 and 0x56FF: 86.66, each rounded up
        // when pixel (0, 0)'s threshold passes the rest of its code.
        {"16-bit to 8-bit rounds with the pixel's threshold", kPixelRgba16, kPixelRgba8,
         {0x12, 0x12, 0x00, 0x55, 0xFF, 0x56, 0x00, 0x00},
         {0x12, uint8_t(ditherThreshold(0, 0) >= 65535 - 0x5500 * 255 % 65535 ? 0x55 : 0x54),
          uint8_t(ditherThreshold(0, 0) >= 65535 - 0x56FF * 255 % 65535 ? 0x57 : 0x56), 0x00}},
        {"16-bit to 8-bit keeps an 8-bit value", kPixelRgba16, kPixelRgba8,
         {0x12, 0x12, 0x34, 0x34, 0xFF, 0xFF, 0x00, 0x00}, {0x12, 0x34, 0xFF, 0x00}},
        {"8-bit to 16-bit multiplies by 257", kPixelRgba8, kPixelRgba16, {0x12, 0, 255, 255},
         {0x12, 0x12, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamImage image(1, 1, c.sourceType, true, 0);
        uint8_t* p = image.lockRow(0, false, 0);
        std::memcpy(p, c.sourcePixel.data(), c.sourcePixel.size());
        image.unlockRow(0);
        prepareOutput(c.outputType, 1);
        saveRowContext.converter = &globalCMS();
        uint8_t* row = saveRowProvider(&image, 0, true);
        EXPECT_EQ(std::vector<uint8_t>(row, row + c.expected.size()), c.expected);
    }
}

TEST_F(SaveRows, ToneMapperOnlyForFloatIntoInteger)
{
    // A tone mapper that really maps (merged-HDR mode) and encodes into
    // another colour space than the converter, so the two paths differ.
    auto settings = std::make_unique<TonemapSettings>();
    settings->setDefaults();
    int32_t hdrMode = 2;
    auto toneCms = std::make_unique<InternalCMS>();
    toneCms->selectColorSpace(1);
    auto toneMapper = std::make_unique<hdr::PostProcessTonemap>(settings.get(), &hdrMode, toneCms.get());

    const std::vector<float> pixel = {0.3f, 2.5f, 0.05f, 1.0f};
    StreamImage image(1, 1, kPixelRgbaFloat, true, 0);
    writeFloatRow(image, 0, pixel);

    // Both into 8 bits with the thresholds of row 0.
    uint8_t toneMapped[4];
    ASSERT_TRUE(convertRowDithered(&globalCMS(), toneMapper.get(), pixel.data(), kPixelRgbaFloat, toneMapped,
                                   kPixelRgba8, 0, 1, false, 0));
    uint8_t converted[4];
    ASSERT_TRUE(convertRowDithered(&globalCMS(), nullptr, pixel.data(), kPixelRgbaFloat, converted, kPixelRgba8, 0,
                                   1, false, 0));
    ASSERT_NE(std::memcmp(toneMapped, converted, 4), 0) << "the fixture must tell the paths apart";

    prepareOutput(kPixelRgba8, 1);
    saveRowContext.converter = &globalCMS();
    saveRowContext.toneMapper = toneMapper.get();
    uint8_t* row = saveRowProvider(&image, 0, true);
    EXPECT_EQ(std::memcmp(row, toneMapped, 4), 0) << "float into 8-bit is tone mapped";

    prepareOutput(kPixelRgbaFloat, 1);
    saveRowContext.converter = &globalCMS();
    saveRowContext.toneMapper = toneMapper.get();
    row = saveRowProvider(&image, 0, true);
    EXPECT_EQ(std::memcmp(row, pixel.data(), 16), 0) << "float into float goes through the converter";
}

TEST_F(SaveRows, InvertsTheFourthChannelByOutputType)
{
    struct Case {
        const char* name;
        int32_t outputType;
        float opacity;        // fourth channel of the float source
        uint32_t expected;    // fourth channel of the output, raw bits
    };
    const float threeQuarters = 0.75f;
    uint32_t threeQuartersBits;
    std::memcpy(&threeQuartersBits, &threeQuarters, 4);
    const Case cases[] = {
        // Opacity 0 encodes as transparency 255, which inverts to 0 ... and
        // opacity 1 encodes as 0, which inverts to 255.
        {"8-bit opaque becomes 255", kPixelRgba8, 1.0f, 255},
        {"8-bit empty becomes 0", kPixelRgba8, 0.0f, 0},
        {"16-bit opaque becomes 65535", kPixelRgba16, 1.0f, 65535},
        {"half 0.25 becomes 0.75", kPixelRgbaHalf, 0.25f, 0x3A00},
        {"float 0.25 becomes 0.75", kPixelRgbaFloat, 0.25f, threeQuartersBits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamImage image(2, 1, kPixelRgbaFloat, true, 0);
        writeFloatRow(image, 0, {0.5f, 0.5f, 0.5f, c.opacity, 0.5f, 0.5f, 0.5f, c.opacity});
        prepareOutput(c.outputType, 2);
        saveRowContext.converter = &globalCMS();
        saveRowContext.invertFourthChannel = true;
        const uint8_t* row = saveRowProvider(&image, 0, true);
        const int32_t bpp = pixelTypeBytes(c.outputType);
        const int32_t channelBytes = bpp / 4;
        for (int32_t i = 0; i < 2; ++i) {
            uint32_t fourth = 0;
            std::memcpy(&fourth, row + i * bpp + 3 * channelBytes, channelBytes);
            EXPECT_EQ(fourth, c.expected) << "pixel " << i;
        }
    }
}

TEST_F(SaveRows, InvertsAnEightBitTransparency)
{
    // The fourth byte 0 of an RGBA 8-bit output leaves the provider as 255.
    StreamImage image(1, 1, kPixelRgba8, true, 0);
    prepareOutput(kPixelRgba8, 1);
    saveRowContext.converter = &globalCMS();
    saveRowContext.invertFourthChannel = true;
    const uint8_t* row = saveRowProvider(&image, 0, true); // background 0: opaque black
    EXPECT_EQ(row[3], 255);
    EXPECT_EQ(row[0], 0);
}

// ---------------------------------------------------------------------------
// Blender status and progress

TEST(BlenderStatus, FreshRecordReportsThroughItsRangeAndIsNotFailed)
{
    std::vector<double> reports;
    KvRenderer::BlenderStatus status([&](double f) { reports.push_back(f); }, {});
    EXPECT_FALSE(status.cancelled);
    EXPECT_EQ(status.progress.offset, 0.0);
    EXPECT_EQ(status.progress.scale, 1.0);
    EXPECT_FALSE(status.cancelRequested()) << "an empty cancel query never cancels";
    status.progress.report(0.3);
    status.progress.offset = 0.5;
    status.progress.scale = 0.25;
    status.progress.report(0.5);
    // A keep-alive passes unchanged whatever the range.
    status.progress.report(-1.0);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_DOUBLE_EQ(reports[0], 0.3);
    EXPECT_DOUBLE_EQ(reports[1], 0.625);
    EXPECT_EQ(reports[2], -1.0);
}

TEST(BlenderStatus, RecordWithoutCallbacksReportsNothingAndNeverStops)
{
    KvRenderer::BlenderStatus status;
    EXPECT_FALSE(status.cancelled);
    EXPECT_EQ(status.progress.offset, 0.0);
    EXPECT_EQ(status.progress.scale, 1.0);
    status.progress.report(0.5); // must not throw without a callback
    status.progress.report(-1.0);
    EXPECT_FALSE(status.cancelRequested());
    EXPECT_FALSE(static_cast<bool>(status.isCancelled));
}

TEST(BlenderStatus, ResetDropsTheRangeButKeepsFailureMarkAndCancelQuery)
{
    int reports = 0;
    KvRenderer::BlenderStatus status([&](double) { ++reports; }, [] { return true; });
    status.progress.offset = 0.4;
    status.progress.scale = 0.2;
    status.cancelled = true;
    status.progress.resetProgressRange();
    status.progress.report(0.5);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(status.progress.offset, 0.0);
    EXPECT_EQ(status.progress.scale, 1.0);
    EXPECT_TRUE(status.cancelled);
    EXPECT_TRUE(status.cancelRequested());

    KvRenderer::BlenderProgress empty;
    empty.resetProgressRange();
    EXPECT_FALSE(static_cast<bool>(empty.callback));
    EXPECT_EQ(empty.scale, 1.0);
}

TEST(BlenderStatus, ApplicationRecordForwardsAndCopiesTheCancelQuery)
{
    const UiProgressCallbacks saved = coreUiCallbacks.progress;
    CoreUiCallbacks* savedPointer = uiCallbacks;
    uiCallbacks = &coreUiCallbacks;
    double shown = -1.0;
    bool cancelRequested = true;
    coreUiCallbacks.progress.setProgressFraction = [&](double f) { shown = f; };
    coreUiCallbacks.progress.isCancelled = [&] { return cancelRequested; };

    KvRenderer::BlenderStatus status = KvRenderer::BlenderStatus::forApplication();
    // Replacing the application's entry later does not change the record's copy.
    coreUiCallbacks.progress.isCancelled = [] { return false; };
    status.progress.report(0.75);
    EXPECT_DOUBLE_EQ(shown, 0.75);
    EXPECT_TRUE(status.cancelRequested());
    cancelRequested = false;
    EXPECT_FALSE(status.cancelRequested());

    coreUiCallbacks.progress = saved;
    uiCallbacks = savedPointer;
}

} // namespace
} // namespace vdr
