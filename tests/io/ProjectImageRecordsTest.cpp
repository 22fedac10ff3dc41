#include <cstring>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "AllocationCap.h"
#include "GoldenBytes.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectImageRecords.h"
#include "io/ProjectStream.h"
#include "panorama/InputImage.h"

namespace {

using korvane::test::bytesOf;
using korvane::test::hexOf;

TEST(ImageCentres, RoundTripAndCutShort)
{
    vdr::InputImages images;
    for (int i = 0; i < 3; ++i) {
        auto* image = new vdr::InputImage();
        image->geometry.circleCentreX = 0.25 * i;
        image->geometry.circleCentreY = 0.5 + i;
        image->geometry.circleDiameter = -1.0 + i;
        images.append(image);
    }
    std::ostringstream out;
    ASSERT_TRUE(vdr::writeImageCentres(out, images, 3));
    const std::string stored = out.str();
    ASSERT_EQ(stored.size(), 3u * 24);
    std::ostringstream two;
    ASSERT_TRUE(vdr::writeImageCentres(two, images, 7)); // stops at the list's end
    EXPECT_EQ(two.str(), stored);

    vdr::InputImages back;
    for (int i = 0; i < 3; ++i)
        back.append(new vdr::InputImage());
    std::istringstream in(stored);
    ASSERT_TRUE(vdr::readImageCentres(in, back, 3));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i]->geometry.circleCentreX, 0.25 * i);
        EXPECT_EQ(back[i]->geometry.circleCentreY, 0.5 + i);
        EXPECT_EQ(back[i]->geometry.circleDiameter, -1.0 + i);
    }
    std::istringstream cut(stored.substr(0, stored.size() - 1));
    EXPECT_FALSE(vdr::readImageCentres(cut, back, 3));
}

std::string block(int32_t length)
{
    std::string bytes(static_cast<size_t>(length), '\0');
    std::memcpy(bytes.data(), &length, 4);
    for (int32_t i = 4; i < length; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(i);
    return bytes;
}

TEST(ViewerBlocks, LengthsAndRoundTrips)
{
    vdr::PanoramaOptions options;
    const std::string settings = block(20);
    options.viewerSettings.assign(settings.begin(), settings.end());
    options.viewerStartView.clear();
    std::ostringstream out;
    ASSERT_TRUE(vdr::writeViewerBlocks(out, options));
    EXPECT_EQ(out.str(), settings + bytesOf("00 00 00 00"));

    struct Case {
        const char* name;
        std::string stored;
        size_t settingsSize;
        size_t startSize;
        std::streamoff consumed;
    };
    const std::string startView = block(48);
    const Case cases[] = {
        {"both absent", bytesOf("00 00 00 00 00 00 00 00"), 0, 0, 8},
        {"lengths 1 to 3 consume only the length", bytesOf("01 00 00 00 03 00 00 00 FF"), 0, 0, 8},
        {"length 4 holds only its length", bytesOf("04 00 00 00 02 00 00 00"), 4, 0, 8},
        {"negative length is none", bytesOf("FF FF FF FF 00 00 00 00"), 0, 0, 8},
        {"both present", settings + startView, 20, 48, 68},
    };
    for (const Case& c : cases) {
        vdr::PanoramaOptions back;
        back.viewerSettings.assign(9, 1);
        back.viewerStartView.assign(9, 1);
        std::istringstream in(c.stored);
        ASSERT_TRUE(vdr::readViewerBlocks(in, back)) << c.name;
        EXPECT_EQ(back.viewerSettings.size(), c.settingsSize) << c.name;
        EXPECT_EQ(back.viewerStartView.size(), c.startSize) << c.name;
        EXPECT_EQ(in.tellg(), c.consumed) << c.name;
        if (c.settingsSize == 4) {
            EXPECT_EQ(hexOf(std::string(back.viewerSettings.begin(), back.viewerSettings.end())), "04 00 00 00");
        }
    }
    vdr::PanoramaOptions back;
    std::istringstream in(settings + startView);
    ASSERT_TRUE(vdr::readViewerBlocks(in, back));
    std::ostringstream again;
    ASSERT_TRUE(vdr::writeViewerBlocks(again, back));
    EXPECT_EQ(again.str(), settings + startView);
}

TEST(ViewerBlocks, HostileLengthsAndCutShortBlocksAnswerFalse)
{
    const std::string cases[] = {
        bytesOf("FF FF FF 7F 00 00 00 00"),          // length far beyond the bytes left
        block(20).substr(0, 19),                      // block cut short
        block(8) + bytesOf("10 00"),                  // second length cut short
        bytesOf("00 00"),                             // first length cut short
        block(8) + bytesOf("00 00 00 40") + std::string(8, '\0'),
    };
    for (const std::string& stored : cases) {
        vdr::PanoramaOptions back;
        korvane::test::ScopedAllocationCap cap(1 << 20);
        std::istringstream in(stored);
        EXPECT_FALSE(vdr::readViewerBlocks(in, back)) << hexOf(stored.substr(0, 8));
        EXPECT_FALSE(cap.refused());
    }
}

} // namespace
