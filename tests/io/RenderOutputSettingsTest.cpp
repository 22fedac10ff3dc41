#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "io/GoldenBytes.h"
#include "io/RenderOutputSettings.h"

namespace {

using korvane::test::bytesOf;
using korvane::test::hexOf;
using korvane::test::storedForm;
using vdr::RenderOutputSettings;

RenderOutputSettings filled()
{
    RenderOutputSettings s;
    s.imagePath = L"/out/pano.jpg";
    s.html5Path = L"/out/\u00fc.html";
    s.ldrFormat = 2;
    s.hdrFormat = 1;
    s.ldrPixelType = 4096;
    s.hdrPixelType = 0x400000;
    s.ldrColorSpace = 11;
    s.hdrColorSpace = 5;
    s.keepExif = false;
    s.resolution = 72;
    return s;
}

constexpr const char* kDefaultBytes = "00 00 00 00  00 00 00 00  04 00 00 00  00 00 10 00 "
                                      "00 00 00 00  00 00 00 00  01 00 00 00  00 00 96 43 "
                                      "00 00 00 00 00  00 00 00 00 00  00 00 00 00 00";

TEST(RenderOutputSettings, DefaultsAreStoredAsFixedBytes)
{
    EXPECT_EQ(hexOf(storedForm(RenderOutputSettings())), hexOf(bytesOf(kDefaultBytes)));
}

TEST(RenderOutputSettings, FilledRecordIsStoredAsFixedBytes)
{
    const std::string expected = bytesOf("02 00 00 00  01 00 00 00  00 10 00 00  00 00 40 00 "
                                         "0B 00 00 00  05 00 00 00  00 00 00 00  00 00 90 42 "
                                         "0D 00 00 00") +
                                 "/out/pano.jpg" + bytesOf("00  00 00 00 00 00  0C 00 00 00") +
                                 "/out/\xC3\xBC.html" + bytesOf("00");
    EXPECT_EQ(hexOf(storedForm(filled())), hexOf(expected));
}

TEST(RenderOutputSettings, ReadsBackWhatWasWritten)
{
    std::istringstream in(storedForm(filled()));
    RenderOutputSettings back;
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(storedForm(back), storedForm(filled()));
    EXPECT_EQ(back.html5Path, L"/out/\u00fc.html");
}

TEST(RenderOutputSettings, ResolutionIsTruncatedAndAnyKeepExifIsTrue)
{
    // keepExif 7 and the resolution 299.9f.
    std::string bytes = bytesOf(kDefaultBytes);
    bytes.replace(24, 8, bytesOf("07 00 00 00  33 F3 95 43"));
    std::istringstream in(bytes);
    RenderOutputSettings s;
    s.keepExif = false;
    ASSERT_TRUE(s.read(in));
    EXPECT_TRUE(s.keepExif);
    EXPECT_EQ(s.resolution, 299);
    EXPECT_EQ(hexOf(storedForm(s).substr(24, 4)), "01 00 00 00");
}

// A damaged record changes nothing: the document keeps its outputs.
TEST(RenderOutputSettings, FailedReadLeavesTheRecordAsItWas)
{
    const std::string good = storedForm(filled());
    std::string nanResolution = bytesOf(kDefaultBytes);
    nanResolution.replace(28, 4, bytesOf("00 00 C0 7F"));
    std::string hugeResolution = bytesOf(kDefaultBytes);
    hugeResolution.replace(28, 4, bytesOf("00 00 00 4F")); // 2^31
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut inside the numbers", good.substr(0, 20)},
        {"cut inside the last path", good.substr(0, good.size() - 3)},
        {"a NaN resolution", nanResolution},
        {"a resolution beyond int32", hugeResolution},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.bytes);
        RenderOutputSettings s;
        s.imagePath = L"/kept.tif";
        s.resolution = 150;
        EXPECT_FALSE(s.read(in)) << c.name;
        EXPECT_TRUE(in.fail()) << c.name;
        EXPECT_EQ(s.imagePath, L"/kept.tif") << c.name;
        EXPECT_EQ(s.resolution, 150) << c.name;
    }
}

TEST(RenderOutputSettings, ResetAndAssign)
{
    RenderOutputSettings s = filled();
    s.reset();
    EXPECT_EQ(storedForm(s), storedForm(RenderOutputSettings()));

    RenderOutputSettings copy;
    copy.assign(filled());
    EXPECT_EQ(storedForm(copy), storedForm(filled()));
    copy.assign(copy);
    EXPECT_EQ(copy.imagePath, L"/out/pano.jpg");
}

} // namespace
